#pragma once

// A display's EDID base block for the tests: a 1920x1080 display named "TESTDISPLAY" whose preferred
// timing is the common 60 Hz one (148.5 MHz, blanking 280 x 45), with three established timings, no
// standard timings, a range-limits descriptor (170 MHz), its name, a dummy descriptor and a right
// checksum.

#include <array>
#include <cstdint>
#include <numeric>

namespace pedid::testblock
{

inline std::array<uint8_t, 128> makeTestEdidBlock()
{
    std::array<uint8_t, 128> b {};

    const uint8_t header[] = { 0x00, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x00 };
    std::copy (std::begin (header), std::end (header), b.begin());

    b[8] = 0x40; b[9] = 0x2c;                     // manufacturer "PAL"
    b[10] = 0x34; b[11] = 0x12;                   // product code
    b[12] = 0x01; b[13] = 0x00; b[14] = 0x00; b[15] = 0x00;
    b[16] = 30; b[17] = 30;                       // week 30 of 2020
    b[18] = 1; b[19] = 3;                         // version 1.3
    b[20] = 0x80; b[21] = 51; b[22] = 29;         // digital, 51 x 29 cm
    b[23] = 120;                                  // gamma 2.2
    b[24] = 0x0a;                                 // RGB, preferred timing is native

    const uint8_t colour[] = { 0xee, 0x91, 0xa3, 0x54, 0x4c, 0x99, 0x26, 0x0f, 0x50, 0x54 };
    std::copy (std::begin (colour), std::end (colour), b.begin() + 25);

    b[35] = 0x21; b[36] = 0x08; b[37] = 0x00;     // 800x600@60, 640x480@60, 1024x768@60

    for (int i = 38; i < 54; ++i)
        b[(size_t) i] = 1;                        // no standard timing

    const uint8_t preferred[] = { 0x02, 0x3a, 0x80, 0x18, 0x71, 0x38, 0x2d, 0x40, 0x58,
                                  0x2c, 0x45, 0x00, 0xfe, 0x1f, 0x11, 0x00, 0x00, 0x1e };
    std::copy (std::begin (preferred), std::end (preferred), b.begin() + 54);

    const uint8_t limits[] = { 0x00, 0x00, 0x00, 0xfd, 0x00, 0x38, 0x4c, 0x1e, 0x53,
                               0x11, 0x00, 0x0a, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20 };
    std::copy (std::begin (limits), std::end (limits), b.begin() + 72);

    const uint8_t name[] = { 0x00, 0x00, 0x00, 0xfc, 0x00, 'T', 'E', 'S', 'T', 'D', 'I', 'S', 'P', 'L', 'A', 'Y', 0x0a, 0x20 };
    std::copy (std::begin (name), std::end (name), b.begin() + 90);

    const uint8_t dummy[] = { 0x00, 0x00, 0x00, 0x10, 0x00 };
    std::copy (std::begin (dummy), std::end (dummy), b.begin() + 108);

    b[126] = 0;                                   // no extension
    const unsigned sum = std::accumulate (b.begin(), b.begin() + 127, 0u);
    b[127] = (uint8_t) ((256 - sum % 256) % 256);
    return b;
}

/** The sum of the base block's 128 bytes modulo 256: 0 for a block with a right checksum. */
inline unsigned sumOfBlock (const uint8_t* bytes)
{
    return std::accumulate (bytes, bytes + 128, 0u) % 256;
}

} // namespace pedid::testblock
