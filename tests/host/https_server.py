#!/usr/bin/env python3
"""A local HTTPS server answering fixed release manifests, for update-check tests.
Usage: https_server.py CERT KEY  -- prints the port it listens on, then serves."""
import http.server
import ssl
import sys
import time

ROUTES = {
    "/newer.json": (200, "application/json", '{"version":"v0.2.0","notes":"Faster tree","url":"https://downloads.example/x","extra":1}'.encode()),
    "/same.json": (200, "application/json", b'{"version":"0.1.8"}'),
    "/bom.json": (200, "application/json", b'\xef\xbb\xbf{"version":"0.1.9","pageUrl":null}'),
    "/missing-version.json": (200, "application/json", b'{"notes":"no version"}'),
    "/malformed.json": (200, "application/json", b'{"version": '),
    "/latin1.json": (200, "application/json; charset=ISO-8859-1", '{"version":"0.2.0","notes":"caf\u00e9"}'.encode("latin-1")),
    "/huge.json": (200, "application/json", b'{"version":"0.2.0","notes":"' + b"x" * (2 << 20) + b'"}'),
}


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        if self.path == "/slow.json":
            time.sleep(3)
        if self.path == "/error.json":
            self.send_response(500)
            self.end_headers()
            return
        if self.path == "/to-http.json":
            self.send_response(302)
            self.send_header("Location", "http://127.0.0.1:%d/same.json" % self.server.server_port)
            self.end_headers()
            return
        status, content_type, body = ROUTES.get(self.path, (404, "text/plain", b"not found"))
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        try:
            self.wfile.write(body)
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
            pass


def main():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(sys.argv[1], sys.argv[2])
    server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_port, flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
