// Reads a palette PNG (8-bit or packed indices, any filter) into its
// indices and palette, with node's own zlib: enough to compare pictures.
'use strict';
const zlib = require('zlib');

function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a);
  const pb = Math.abs(p - b);
  const pc = Math.abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

function decodePalettePng(bytes) {
  const signature = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
  signature.forEach((b, i) => { if (bytes[i] !== b) throw new Error('not a PNG'); });
  let at = 8;
  let width = 0;
  let height = 0;
  let depth = 0;
  let palette = [];
  const idat = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const data = bytes.subarray(at + 8, at + 8 + length);
    const crc = bytes.readUInt32BE(at + 8 + length);
    if (zlib.crc32 && zlib.crc32(bytes.subarray(at + 4, at + 8 + length)) !== crc) throw new Error('bad CRC in ' + type);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      depth = data[8];
      if (data[9] !== 3) throw new Error('not a palette PNG');
      if (data[12] !== 0) throw new Error('interlaced');
    } else if (type === 'PLTE') {
      palette = [];
      for (let i = 0; i + 2 < data.length; i += 3) palette.push([data[i], data[i + 1], data[i + 2]]);
    } else if (type === 'IDAT') {
      idat.push(data);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const rowBytes = Math.ceil(width * depth / 8);
  const bpp = Math.max(1, depth / 8);
  const indices = new Uint8Array(width * height);
  let previous = new Uint8Array(rowBytes);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (rowBytes + 1)];
    const line = Uint8Array.from(raw.subarray(y * (rowBytes + 1) + 1, (y + 1) * (rowBytes + 1)));
    for (let x = 0; x < rowBytes; ++x) {
      const a = x >= bpp ? line[x - bpp] : 0;
      const b = previous[x];
      const c = x >= bpp ? previous[x - bpp] : 0;
      if (filter === 1) line[x] = (line[x] + a) & 255;
      else if (filter === 2) line[x] = (line[x] + b) & 255;
      else if (filter === 3) line[x] = (line[x] + ((a + b) >> 1)) & 255;
      else if (filter === 4) line[x] = (line[x] + paeth(a, b, c)) & 255;
    }
    const perByte = 8 / depth;
    for (let x = 0; x < width; ++x) {
      const byte = line[Math.floor(x / perByte)];
      const shift = 8 - depth * (x % perByte + 1);
      indices[y * width + x] = (byte >> shift) & ((1 << depth) - 1);
    }
    previous = line;
  }
  return { width, height, palette, indices };
}

// The picture as the canvas holds it: R, G, B, A per pixel.
function rgbaOf(picture) {
  const out = new Uint8Array(picture.width * picture.height * 4);
  for (let i = 0; i < picture.indices.length; ++i) {
    const c = picture.palette[picture.indices[i]];
    out.set([c[0], c[1], c[2], 255], i * 4);
  }
  return out;
}

module.exports = { decodePalettePng, rgbaOf };
