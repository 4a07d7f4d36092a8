#!/usr/bin/env python3
"""The version is written once, in CMakeLists.txt's project(). The interface's
files that must carry it as text (the npm package and its lock file, the
release manifest published as releases/latest.json, the what's-new subtitle
and the key that remembers it was seen) are checked against it, and
rewritten from it:

    version.py SOURCE_DIR check   fails, naming each file that disagrees
    version.py SOURCE_DIR write   writes project()'s version (and the date of
                                  the newest AppStream release) into them

The newest release in desktop/dev.quillon.Quillon.metainfo.xml.in gives the date;
its version must be project()'s (changelog.py checks that too).
"""

import datetime
import json
import re
import sys
import xml.etree.ElementTree as ET
from pathlib import Path


def project_version(source):
    text = (source / "CMakeLists.txt").read_text(encoding="utf-8")
    match = re.search(r"^project\(quillon VERSION ([0-9.]+)", text, re.M)
    if not match:
        sys.exit("version.py: no project(quillon VERSION ...) in CMakeLists.txt")
    return match.group(1)


def newest_release(source):
    metainfo = source / "desktop" / "dev.quillon.Quillon.metainfo.xml.in"
    release = ET.parse(metainfo).getroot().find("./releases/release")
    return release.get("version"), datetime.date.fromisoformat(release.get("date"))


def long_date(day):
    return f"{day.strftime('%B')} {day.day}, {day.year}"


class Place:
    """The first `count` matches of `pattern` in one file: group 1 is the
    version text, and `wanted` what it should read."""

    def __init__(self, path, pattern, wanted, count=1):
        self.path, self.pattern, self.wanted, self.count = path, re.compile(pattern, re.M), wanted, count

    def found(self, text):
        return [m.group(1) for m in self.pattern.finditer(text)][: self.count]

    def write(self, text):
        return self.pattern.sub(lambda m: m.group(0).replace(m.group(1), self.wanted), text, count=self.count)


def places(source, version, day):
    iso = day.isoformat()
    deb = f"quillon_{version}_amd64.deb"
    return [
        Place(source / "interface/package.json", r'^  "version": "([^"]*)"', version),
        # The lock file's own two entries come before its dependencies'.
        Place(source / "interface/package-lock.json", r'^(?:  |      )"version": "([^"]*)"', version, 2),
        Place(source / "interface/public/releases/latest.json", r'^  "version": "([^"]*)"', version),
        Place(source / "interface/public/releases/latest.json", r'/releases/(quillon_[^"/]*_amd64\.deb)"', deb, 2),
        Place(source / "interface/src/i18n/en.ts", r"whatsNewSubtitle: '(.*?)'", f"{long_date(day)} \\u00b7 v{version}"),
        Place(source / "interface/src/workspace/layoutPrefs.ts", r"WHATS_NEW_KEY = 'quillon-whats-new-seen-([^']*)'",
              f"{iso}-{version}"),
    ]


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in ("check", "write"):
        sys.exit(__doc__)
    source, mode = Path(sys.argv[1]), sys.argv[2]
    version = project_version(source)
    release_version, day = newest_release(source)
    problems = []
    if release_version != version:
        problems.append(f"desktop/dev.quillon.Quillon.metainfo.xml.in: the newest release is {release_version}, "
                        f"project() says {version}")
    for place in places(source, version, day):
        text = place.path.read_text(encoding="utf-8")
        found = place.found(text)
        name = place.path.relative_to(source)
        if mode == "write" and len(found) == place.count:
            place.path.write_text(place.write(text), encoding="utf-8")
            continue
        if len(found) != place.count:
            problems.append(f"{name}: expected {place.count} version text(s) matching {place.pattern.pattern}, "
                            f"found {len(found)}")
        for value in found:
            if value != place.wanted:
                problems.append(f"{name}: reads {value!r}, project() gives {place.wanted!r}")
    for problem in problems:
        print(f"version.py: {problem}", file=sys.stderr)
    if problems:
        sys.exit(1)
    print(f"version {version} ({day.isoformat()}): every place {'written' if mode == 'write' else 'agrees'}")


if __name__ == "__main__":
    main()
