#!/usr/bin/env python3
# Writes the seed corpus of VideoFrameMetadataFuzzer: frames that carry valid metadata in 8-bit RGBA
# (one and two rows), uyvy422rgba, float32 grey and 10-bit words, and one whose stride is too short,
# in Corpus/VideoFrameMetadataFuzzer/. Run it again after changing it and commit what it writes.
import os
import struct

folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "Corpus", "VideoFrameMetadataFuzzer")
os.makedirs(folder, exist_ok=True)

RGBA, GREY, YUV709 = 5, 0, 16
UINT8, FLOAT32, UINT2_10_10_10 = 1, 11, 7
NONE, UYVY422RGBA = 0, 4


def words():
    identity = [1.0 if r == c else 0.0 for r in range(4) for c in range(4)]
    matrix = [struct.unpack("<I", struct.pack("<f", v))[0] for v in identity]
    return [4321, 2] + matrix + matrix + [1664]


def frame(name, space, sub, ctype, width, height, stride, cell_size, offset, cells_per_row, lit, unlit, threshold=0.5):
    rows = -(-1120 // cells_per_row)
    pixels = bytearray(stride * height)
    bits = words()
    for n in range(1120):
        value = lit if (bits[n // 32] >> (n % 32)) & 1 else unlit
        at = stride * (height - rows + n // cells_per_row) + cell_size * (n % cells_per_row) + offset
        pixels[at:at + len(value)] = value
    header = struct.pack("<BBBBBHHif", space, 0, sub, ctype, 0, width, height, stride, threshold)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(header + bytes(pixels))


frame("rgba8-one-row", RGBA, NONE, UINT8, 1120, 1, 1120 * 4, 4, 0, 1120, b"\xff", b"\x00")
frame("rgba8-two-rows", RGBA, NONE, UINT8, 640, 3, 640 * 4, 4, 0, 640, b"\xff", b"\x00")
frame("uyvy422rgba", YUV709, UYVY422RGBA, UINT8, 560, 1, 560 * 4, 2, 1, 1120, b"\xeb", b"\x10")
frame("float32-grey", GREY, NONE, FLOAT32, 1120, 1, 1120 * 4, 4, 0, 1120, struct.pack("<f", 1.0), struct.pack("<f", 0.0))
frame("packed-words", RGBA, NONE, UINT2_10_10_10, 1120, 1, 1120 * 4, 4, 0, 1120, b"\x04\x00\x00\x00", b"\x03\x00\x00\x00")

with open(os.path.join(folder, "short-stride"), "wb") as f:
    f.write(struct.pack("<BBBBBHHif", RGBA, 0, NONE, UINT8, 0, 1120, 2, 1000, 0.5) + bytes(2000))
