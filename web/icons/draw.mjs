// Draws the page's icons: a sine bar on its rolls, one roll on a stack of
// gage blocks, in the page's bright yellow on green. The PNGs are kept in
// the tree; this writes them again, byte for byte the same:
//   node web/icons/draw.mjs web/icons
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { deflateSync } from 'node:zlib';

const green = [0x00, 0x80, 0x00];
const yellow = [0xff, 0xff, 0x55];

// The drawing in a unit square, y downwards.
const roll = 0.05;
const left = [0.24, 0.73]; // resting on the plate
const right = [0.7, 0.43]; // resting on the stack
const dx = right[0] - left[0];
const dy = right[1] - left[1];
const span = Math.hypot(dx, dy);
const along = [dx / span, dy / span];
const up = [along[1], -along[0]]; // the bar's side away from the rolls

function inside(x, y) {
  if (y >= 0.78 && y <= 0.84 && x >= 0.1 && x <= 0.9) return true; // plate
  // Three blocks, a green seam between each two.
  if (x >= 0.63 && x <= 0.77 && y >= 0.48 && y <= 0.78) {
    return Math.abs(y - 0.58) > 0.006 && Math.abs(y - 0.68) > 0.006;
  }
  for (const c of [left, right]) {
    if (Math.hypot(x - c[0], y - c[1]) <= roll) return true;
  }
  const px = x - left[0];
  const py = y - left[1];
  const a = px * along[0] + py * along[1];
  const n = px * up[0] + py * up[1];
  return n >= roll && n <= roll + 0.08 && a >= -0.1 && a <= span + 0.1;
}

// size px square; the drawing shrunk to scale of the square about its
// centre. Each pixel is the mean of 4 x 4 samples, for smooth edges.
function render(size, scale) {
  const rows = [];
  for (let j = 0; j < size; j++) {
    const row = Buffer.alloc(1 + 3 * size); // filter byte 0: none
    for (let i = 0; i < size; i++) {
      let hits = 0;
      for (let s = 0; s < 16; s++) {
        const x = 0.5 + ((i + ((s % 4) + 0.5) / 4) / size - 0.5) / scale;
        const y = 0.5 + ((j + (Math.floor(s / 4) + 0.5) / 4) / size - 0.5) / scale;
        if (inside(x, y + 0.06)) hits++; // the drawing's middle at 0.56
      }
      for (let k = 0; k < 3; k++) {
        row[1 + 3 * i + k] = Math.round(green[k] + ((yellow[k] - green[k]) * hits) / 16);
      }
    }
    rows.push(row);
  }
  return png(size, Buffer.concat(rows));
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(buf) {
  let c = 0xffffffff;
  for (const b of buf) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'latin1');
  const tail = Buffer.alloc(4);
  tail.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, tail]);
}
function png(size, raw) {
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(size, 0);
  ihdr.writeUInt32BE(size, 4);
  ihdr[8] = 8; // bits per channel
  ihdr[9] = 2; // RGB
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', ihdr),
    chunk('IDAT', deflateSync(raw, { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

const dir = process.argv[2] || '.';
// A launcher shows an "any" icon whole; it crops a maskable one to as
// little as the circle of 80% of its width, so that one keeps its drawing
// inside that circle.
writeFileSync(join(dir, 'icon-192.png'), render(192, 0.95));
writeFileSync(join(dir, 'icon-512.png'), render(512, 0.95));
writeFileSync(join(dir, 'maskable-512.png'), render(512, 0.62));
