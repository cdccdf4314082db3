#!/usr/bin/env python3
"""Turns an xwd dump of a 24/32-bit TrueColor window (stdin) into a PNG (argv[1]); prints how many
distinct colours it holds and the share of the most common one, so a caller can tell a blank window.
Also the PNG writer of the other tools that save a window's pixels (`write_png`)."""
import struct
import sys
import zlib
from collections import Counter


def write_png(path, w, h, rows, level=6):
    """Writes an RGB PNG (8 bits a channel, no filter) of `h` rows of `w * 3` bytes each."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(b"".join(b"\0" + bytes(r) for r in rows), level)) +
                chunk(b"IEND", b""))


def main():
    data = sys.stdin.buffer.read()
    h = struct.unpack(">25I", data[:100])
    header, w, hgt, order, bpp, bpl, ncolors = h[0], h[4], h[5], h[7], h[11], h[12], h[19]
    if bpp != 32:
        sys.exit(f"{bpp} bits a pixel: not handled")
    pix = data[header + ncolors * 12:]
    rows = []
    count = Counter()
    for y in range(hgt):
        line = pix[y * bpl:y * bpl + w * 4]
        out = bytearray(w * 3)
        if order == 0:  # LSBFirst: B G R X
            out[0::3], out[1::3], out[2::3] = line[2::4], line[1::4], line[0::4]
        else:
            out[0::3], out[1::3], out[2::3] = line[1::4], line[2::4], line[3::4]
        count.update(bytes(out[i:i + 3]) for i in range(0, len(out), 3 * 7))
        rows.append(out)
    write_png(sys.argv[1], w, hgt, rows)
    top = count.most_common(1)[0][1] / max(1, sum(count.values()))
    print(f"{w}x{hgt}, {len(count)} colours sampled, most common {top:.0%}")


if __name__ == "__main__":
    main()
