#!/usr/bin/env python3
"""find_picture.py SHOT PICTURE [MAXDIFF]: prints "X Y" where PICTURE shows whole in SHOT.

A compositor may put a window anywhere, and under XWayland the X side does not learn
where; so look for the picture itself. Sampled pixels decide (within 3% per channel);
up to MAXDIFF (a fraction, default 0.01) of them may differ, for buttons drawn over a
background. Exits 1 when the picture is nowhere.
"""
import subprocess
import sys

TOLERANCE = 8  # about 3% of 255
GRID = 12  # samples per side


def rgb(path):
    size = subprocess.run(["identify", "-format", "%w %h", path + "[0]"], check=True,
                          capture_output=True, text=True).stdout.split()
    data = subprocess.run(["convert", path + "[0]", "-depth", "8", "rgb:-"], check=True,
                          capture_output=True).stdout
    return int(size[0]), int(size[1]), data


def main():
    shot_w, shot_h, shot = rgb(sys.argv[1])
    pic_w, pic_h, pic = rgb(sys.argv[2])
    max_diff = float(sys.argv[3]) if len(sys.argv) > 3 else 0.01
    samples = [((pic_w - 1) * i // (GRID - 1), (pic_h - 1) * j // (GRID - 1))
               for j in range(GRID) for i in range(GRID)]
    expected = [pic[(y * pic_w + x) * 3:(y * pic_w + x) * 3 + 3] for x, y in samples]
    allowed = int(max_diff * len(samples))
    # The offset where the fewest samples differ: with buttons over a dark picture, a
    # wrong offset can pass the threshold too.
    best = None
    for oy in range(shot_h - pic_h + 1):
        for ox in range(shot_w - pic_w + 1):
            limit = allowed if best is None else best[0] - 1
            misses = 0
            for (x, y), want in zip(samples, expected):
                at = ((oy + y) * shot_w + ox + x) * 3
                got = shot[at:at + 3]
                if any(abs(a - b) > TOLERANCE for a, b in zip(got, want)):
                    misses += 1
                    if misses > limit:
                        break
            if misses <= limit:
                best = (misses, ox, oy)
    if best is None:
        return 1
    print(*refine(shot, shot_w, shot_h, pic, pic_w, pic_h, best[1], best[2]))
    return 0


def refine(shot, shot_w, shot_h, pic, pic_w, pic_h, ox, oy):
    """The sparse samples of a smooth picture also fit a pixel off: take the offset
    nearby whose dense samples differ least."""
    dense = [((pic_w - 1) * i // 63, (pic_h - 1) * j // 63) for j in range(64) for i in range(64)]

    def distance(cx, cy):
        total = 0
        for x, y in dense:
            at, want = ((cy + y) * shot_w + cx + x) * 3, (y * pic_w + x) * 3
            total += sum(abs(a - b) for a, b in zip(shot[at:at + 3], pic[want:want + 3]))
        return total

    around = [(cx, cy) for cy in range(oy - 3, oy + 4) for cx in range(ox - 3, ox + 4)
              if 0 <= cx <= shot_w - pic_w and 0 <= cy <= shot_h - pic_h]
    return min(around, key=lambda c: distance(*c))


if __name__ == "__main__":
    sys.exit(main())
