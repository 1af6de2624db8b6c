#!/usr/bin/env python3
"""Sets one field of a fighter's career in a saved record, which is stored scrambled:
    save_record.py FILE FIELD FIGHTER VALUE
(scrambled as FW_SaveGame stores it: each byte shifted by the save shift, up at odd
positions and down at even ones, written as three digits)."""
import json
import sys

SHIFT = 73  # FW_Constants::SAVE_FILE_SHIFT


def wrap(s):
    return s + 255 if s < 0 else s - 255 if s > 255 else s


def decode(digits):
    out = bytearray()
    for j in range(0, len(digits), 3):
        v = int(digits[j:j + 3])
        out.append(wrap(v - SHIFT if (j // 3) % 2 == 0 else v + SHIFT))
    return out.decode("utf-8")


def encode(text):
    out = []
    for i, b in enumerate(text.encode("utf-8")):
        out.append("%03d" % wrap(b + SHIFT if i % 2 == 0 else b - SHIFT))
    return "".join(out)


def main():
    path, field, who, value = sys.argv[1:5]
    record = json.loads(decode(open(path).read()))
    record["charProgressData"][who][field] = json.loads(value)
    with open(path, "w") as f:
        f.write(encode(json.dumps(record, separators=(",", ":"), sort_keys=True, ensure_ascii=False)))


if __name__ == "__main__":
    main()
