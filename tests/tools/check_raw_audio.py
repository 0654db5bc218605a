#!/usr/bin/env python3
"""Checks the sample's raw images: raw Mode 1 sectors (sync, address, EDC, P/Q parity) of
a raw file, and the tones bchunk extracted. Usage:
  check_raw_audio.py sectors BIN COUNT
  check_raw_audio.py tone WAV HERTZ [deemphasis]
"""
import math
import struct
import sys
import wave

AMPLITUDE = 12000

# GF(2^8) with x^8 + x^4 + x^3 + x^2 + 1, as the CD's parity uses.
EXP, LOG = [0] * 512, [0] * 256
x = 1
for i in range(255):
    EXP[i] = x
    LOG[x] = i
    x <<= 1
    if x & 0x100:
        x ^= 0x11D
for i in range(255, 512):
    EXP[i] = EXP[i - 255]


def times_alpha_power(byte, power):
    return 0 if byte == 0 else EXP[LOG[byte] + power % 255]


def syndromes_zero(word):
    """A Reed-Solomon word with roots 1 and alpha: first byte the highest power."""
    s0 = s1 = 0
    n = len(word)
    for k, byte in enumerate(word):
        s0 ^= byte
        s1 ^= times_alpha_power(byte, n - 1 - k)
    return s0 == 0 and s1 == 0


def edc(data):
    crc = 0
    for byte in data:
        crc ^= byte
        for _ in range(8):
            crc = (crc >> 1) ^ (0xD8018001 if crc & 1 else 0)
    return crc


def bcd(v):
    return (v // 10) << 4 | (v % 10)


def check_sector(sector, lba):
    problems = []
    if sector[:12] != b"\x00" + b"\xff" * 10 + b"\x00":
        problems.append("sync")
    a = lba + 150
    if sector[12:16] != bytes([bcd(a // 4500), bcd(a // 75 % 60), bcd(a % 75), 1]):
        problems.append("header %s" % sector[12:16].hex())
    if struct.unpack("<I", sector[2064:2068])[0] != edc(sector[:2064]):
        problems.append("EDC")
    if sector[2068:2076] != bytes(8):
        problems.append("reserved bytes")
    body = sector[12:]
    for column in range(86):  # P: 24 bytes down each column, then its 2 parity bytes
        if not syndromes_zero([body[column + 86 * k] for k in range(26)]):
            problems.append("P parity of column %d" % column)
            break
    for diagonal in range(52):  # Q: 43 bytes along each diagonal, then its 2 parity bytes
        index, word = (diagonal >> 1) * 86 + (diagonal & 1), []
        for _ in range(43):
            word.append(body[index])
            index = (index + 88) % 2236
        word += [body[2236 + diagonal], body[2236 + 52 + diagonal]]
        if not syndromes_zero(word):
            problems.append("Q parity of diagonal %d" % diagonal)
            break
    return problems


def check_sectors(path, count):
    with open(path, "rb") as f:
        raw = f.read(count * 2352)
    if len(raw) != count * 2352:
        sys.exit("%s: fewer than %d raw sectors" % (path, count))
    # EDC and parity in pure Python are slow: the first sectors (volume descriptors),
    # a spread, and the last.
    lbas = sorted(set(list(range(20)) + list(range(20, count, 61)) + [count - 1]))
    for lba in lbas:
        problems = check_sector(raw[lba * 2352:(lba + 1) * 2352], lba)
        if problems:
            sys.exit("%s: sector %d: bad %s" % (path, lba, ", ".join(problems)))


def check_tone(path, hertz, deemphasis):
    with wave.open(path) as w:
        if (w.getnchannels(), w.getsampwidth(), w.getframerate()) != (2, 2, 44100):
            sys.exit("%s: not 16-bit stereo 44.1 kHz" % path)
        frames = w.readframes(w.getnframes())
    samples = struct.unpack("<%dh" % (len(frames) // 2), frames)
    left, right = samples[0::2], samples[1::2]
    if left != right:
        sys.exit("%s: channels differ" % path)
    if len(left) != 2 * 44100:
        sys.exit("%s: %d frames, not 2 s" % (path, len(left)))
    expected = [AMPLITUDE * math.sin(2 * math.pi * hertz * n / 44100) for n in range(len(left))]
    if not deemphasis:
        worst = max(abs(a - round(b)) for a, b in zip(left, expected))
        if worst:
            sys.exit("%s: differs from the %g Hz tone by up to %d" % (path, hertz, worst))
        return
    # De-emphasis, the 15/50 us shelf by the bilinear transform; its start settles within
    # a few samples.
    k = 2 * 44100
    b0, b1, a0, a1 = 1 + k * 15e-6, 1 - k * 15e-6, 1 + k * 50e-6, 1 - k * 50e-6
    y, previous_x, previous_y = [], 0.0, 0.0
    for v in left:
        previous_y = (b0 * v + b1 * previous_x - a1 * previous_y) / a0
        previous_x = v
        y.append(previous_y)
    worst = max(abs(a - b) for a, b in zip(y[200:], expected[200:]))
    if worst > 40:
        sys.exit("%s: de-emphasised, differs from the %g Hz tone by up to %.0f" % (path, hertz, worst))


if __name__ == "__main__":
    if sys.argv[1] == "sectors":
        check_sectors(sys.argv[2], int(sys.argv[3]))
    else:
        check_tone(sys.argv[2], float(sys.argv[3]), len(sys.argv) > 4)
