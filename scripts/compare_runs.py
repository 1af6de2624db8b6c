#!/usr/bin/env python3
"""Compares two run folders of scripts/compare-builds.sh: every saved record and every
screenshot byte for byte; pictures that differ are decoded and their pixel differences
reported (how many pixels, the largest difference of a channel, the box they fall in).
    compare_runs.py BASE_DIR HEAD_DIR
Exit 0 when all is identical, 1 otherwise."""
import multiprocessing
import os
import struct
import sys
import zlib


def png_pixels(path):
    """(width, height, channels, rows) of an 8-bit PNG, rows as bytes without filters."""
    data = open(path, "rb").read()
    pos, idat, w = 8, b"", None
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, color = struct.unpack(">IIBB", body[:10])
            if depth != 8 or color not in (2, 6):
                raise ValueError("%s: depth %d colour %d not read here" % (path, depth, color))
            ch = 3 if color == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = w * ch
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - ch] if x >= ch else 0
            b = prev[x]
            c = prev[x - ch] if x >= ch else 0
            if f == 1:
                line[x] = (line[x] + a) & 255
            elif f == 2:
                line[x] = (line[x] + b) & 255
            elif f == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return w, h, ch, rows


def pixel_delta(a, b):
    wa, ha, ca, ra = png_pixels(a)
    wb, hb, cb, rb = png_pixels(b)
    if (wa, ha, ca) != (wb, hb, cb):
        return "sizes differ: %dx%dx%d against %dx%dx%d" % (wa, ha, ca, wb, hb, cb)
    count, worst, box = 0, 0, [wa, ha, -1, -1]
    for y in range(ha):
        if ra[y] == rb[y]:
            continue
        xs = set()
        for i, (p, q) in enumerate(zip(ra[y], rb[y])):
            if p != q:
                xs.add(i // ca)
                worst = max(worst, abs(p - q))
        count += len(xs)
        box = [min(box[0], min(xs)), min(box[1], y), max(box[2], max(xs)), max(box[3], y)]
    if count == 0:
        return "same pixels, other bytes"
    return "%d pixels differ, by at most %d, in x %d..%d y %d..%d" % (count, worst, box[0], box[2], box[1], box[3])


def describe(job):
    rel, a, b = job
    return pixel_delta(a, b) if rel.endswith(".png") else "differs"


def files(top):
    out = set()
    for d, _, names in os.walk(top):
        for n in names:
            # The final-blow picture and its twin stay in the documents folder after a match.
            if n.endswith(".png") or n in ("themainstate.json", "finalHit.jpg", "finalHit.igo"):
                out.add(os.path.relpath(os.path.join(d, n), top))
    return out


def main():
    base, head = sys.argv[1:3]
    fb, fh = files(base), files(head)
    bad = 0
    for missing in sorted(fb ^ fh):
        print("only in %s: %s" % ("base" if missing in fb else "head", missing))
        bad += 1
    differing = []
    for rel in sorted(fb & fh):
        a, b = os.path.join(base, rel), os.path.join(head, rel)
        if open(a, "rb").read() != open(b, "rb").read():
            differing.append((rel, a, b))
    same = len(fb & fh) - len(differing)
    with multiprocessing.Pool(min(4, os.cpu_count() or 1)) as pool:
        reports = pool.map(describe, differing)
    for rel, text in zip((d[0] for d in differing), reports):
        bad += 1
        print("%s: %s" % (rel, text))
    print("%d files compared, %d identical, %d differ or missing" % (len(fb | fh), same, bad))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
