// Turns an X window dump (XWD, the format of Xvfb's -fbdir framebuffer file)
// into a PNG. Only the true-colour layouts Xvfb writes (24 or 32 bits per
// pixel, colour masks) are read; anything else is refused with a reason.
import { deflateSync } from 'node:zlib';

const XWD_VERSION = 7;
const Z_PIXMAP = 2;

function header(buf) {
  if (buf.length < 100) throw new Error('XWD: file too short for its header');
  const field = (i) => buf.readUInt32BE(i * 4);
  const h = {
    headerSize: field(0), version: field(1), format: field(2), depth: field(3),
    width: field(4), height: field(5), byteOrder: field(7), bitsPerPixel: field(11),
    bytesPerLine: field(12), redMask: field(14), greenMask: field(15), blueMask: field(16),
    ncolors: field(19),
  };
  if (h.version !== XWD_VERSION) throw new Error(`XWD: version ${h.version}, expected ${XWD_VERSION}`);
  if (h.format !== Z_PIXMAP) throw new Error(`XWD: pixmap format ${h.format} is not ZPixmap`);
  if (h.bitsPerPixel !== 24 && h.bitsPerPixel !== 32) throw new Error(`XWD: ${h.bitsPerPixel} bits per pixel`);
  if (!h.redMask || !h.greenMask || !h.blueMask) throw new Error('XWD: no colour masks (not true colour)');
  return h;
}

// Where a mask's lowest bit sits and how many bits it spans, to scale it to 8 bits.
function channel(mask) {
  let shift = 0;
  while (!((mask >>> shift) & 1)) shift++;
  let bits = 0;
  while ((mask >>> (shift + bits)) & 1) bits++;
  const max = 2 ** bits - 1;
  return (pixel) => Math.round((((pixel & mask) >>> shift) * 255) / max);
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const out = Buffer.alloc(12 + data.length);
  out.writeUInt32BE(data.length, 0);
  out.write(type, 4, 'ascii');
  data.copy(out, 8);
  out.writeUInt32BE(crc32(out.subarray(4, 8 + data.length)), 8 + data.length);
  return out;
}

export function xwdToPng(buf) {
  const h = header(buf);
  const start = h.headerSize + h.ncolors * 12;
  if (buf.length < start + h.bytesPerLine * h.height) throw new Error('XWD: pixel data cut short');
  const bytes = h.bitsPerPixel / 8;
  const red = channel(h.redMask), green = channel(h.greenMask), blue = channel(h.blueMask);
  // One filter byte (0, none) before each row of RGB.
  const raw = Buffer.alloc(h.height * (1 + h.width * 3));
  let o = 0;
  for (let y = 0; y < h.height; y++) {
    raw[o++] = 0;
    let p = start + y * h.bytesPerLine;
    for (let x = 0; x < h.width; x++, p += bytes) {
      let pixel = 0;
      for (let b = 0; b < bytes; b++) {
        // byteOrder 0: least significant byte first.
        const shift = h.byteOrder === 0 ? 8 * b : 8 * (bytes - 1 - b);
        pixel = (pixel | (buf[p + b] << shift)) >>> 0;
      }
      raw[o++] = red(pixel);
      raw[o++] = green(pixel);
      raw[o++] = blue(pixel);
    }
  }
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(h.width, 0);
  ihdr.writeUInt32BE(h.height, 4);
  ihdr[8] = 8; // bits per channel
  ihdr[9] = 2; // colour type: RGB
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', ihdr),
    chunk('IDAT', deflateSync(raw, { level: 6 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}
