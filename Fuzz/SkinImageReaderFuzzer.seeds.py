#!/usr/bin/env python3
# Writes the seed corpus of SkinImageReaderFuzzer: tiny valid PNG, GIF and JPEG files, a few bytes
# each, in Corpus/SkinImageReaderFuzzer/. Run it again after changing it and commit what it writes.
import os
import struct
import zlib

folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "Corpus", "SkinImageReaderFuzzer")


def write(name, data):
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


# ---- PNG: 8-bit RGB and RGBA, one filter byte (none) before each row.
def png(width, height, colour_type, pixel):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff)

    rows = b"".join(b"\0" + pixel * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows, 9))
            + chunk(b"IEND", b""))


# ---- GIF: a palette of four colours, LZW with the code size growing and a clear code when full.
def lzw(indexes, min_code_size):
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    codes, table, code_size, next_code = [], {}, min_code_size + 1, end + 1
    out = [(clear, code_size)]
    current = (indexes[0],)
    for index in indexes[1:]:
        extended = current + (index,)
        if len(extended) == 1 or extended in table:
            current = extended
            continue
        out.append((table[current] if len(current) > 1 else current[0], code_size))
        if next_code < 4096:
            table[extended] = next_code
            next_code += 1
            if next_code > (1 << code_size) and code_size < 12:
                code_size += 1
        current = (index,)
    out.append((table[current] if len(current) > 1 else current[0], code_size))
    if next_code >= (1 << code_size) and code_size < 12:   # the decoder's entry for the last code
        code_size += 1
    out.append((end, code_size))

    value, bits, data = 0, 0, bytearray()
    for code, size in out:
        value |= code << bits
        bits += size
        while bits >= 8:
            data.append(value & 0xff)
            value >>= 8
            bits -= 8
    if bits:
        data.append(value & 0xff)
    blocks = b"".join(bytes([len(data[i:i + 255])]) + bytes(data[i:i + 255]) for i in range(0, len(data), 255))
    return bytes([min_code_size]) + blocks + b"\0"


def gif(width, height, interlaced, transparent):
    palette = b"\x00\x00\x00" b"\xff\x00\x00" b"\x00\xff\x00" b"\x00\x00\xff"
    indexes = [(x + y) % 4 for y in range(height) for x in range(width)]
    data = b"GIF89a" + struct.pack("<HHBBB", width, height, 0x81, 0, 0) + palette
    if transparent is not None:
        data += b"!\xf9\x04" + bytes([1, 0, 0, transparent]) + b"\0"
    data += b"!\xfe\x05skin!\0"   # a comment, skipped
    data += b"," + struct.pack("<HHHHB", 0, 0, width, height, 0x40 if interlaced else 0)
    data += lzw(indexes, 2) + b";"
    return data


# ---- JPEG: baseline, quantisation all 1, Huffman tables of one code each ("0": DC difference 0,
# then end of block), so every block is two bits and the image is flat grey.
def jpeg(width, height, components):
    def segment(marker, body):
        return b"\xff" + bytes([marker]) + struct.pack(">H", len(body) + 2) + body

    ids = range(1, components + 1)
    one_code = bytes([1] + [0] * 15) + b"\0"
    blocks = ((width + 7) // 8) * ((height + 7) // 8) * components
    bits = "00" * blocks
    bits += "1" * (-len(bits) % 8)
    scan = bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8)).replace(b"\xff", b"\xff\0")
    return (b"\xff\xd8"
            + segment(0xe0, b"JFIF\0\x01\x01\0\0\x01\0\x01\0\0")
            + segment(0xdb, b"\0" + b"\x01" * 64)
            + segment(0xc0, struct.pack(">BHHB", 8, height, width, components) + b"".join(bytes([i, 0x11, 0]) for i in ids))
            + segment(0xc4, b"\x00" + one_code)
            + segment(0xc4, b"\x10" + one_code)
            + segment(0xda, bytes([components]) + b"".join(bytes([i, 0]) for i in ids) + b"\x00\x3f\x00")
            + scan + b"\xff\xd9")


os.makedirs(folder, exist_ok=True)
write("rgb-3x2.png", png(3, 2, 2, b"\x20\x40\xc0"))
write("rgba-4x4.png", png(4, 4, 6, b"\xc0\x20\x40\x80"))
write("plain-4x3.gif", gif(4, 3, False, None))
write("interlaced-transparent-5x9.gif", gif(5, 9, True, 2))
write("grey-8x8.jpg", jpeg(8, 8, 1))
write("colour-16x8.jpg", jpeg(16, 8, 3))
