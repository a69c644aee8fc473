#include "Zek/Core/Utf8Validation.h"

#include <cstdint>
#include <cstring>

namespace zek::utf8
{

size_t findInvalidByte (const char* text, size_t size) noexcept
{
    const auto* bytes = reinterpret_cast<const unsigned char*> (text);
    size_t i = 0;

    while (i < size)
    {
        // Plain ASCII, 32 and then eight bytes at a time: documents are mostly ASCII, with a few
        // other characters spread through them, after each of which this picks up speed again.
        constexpr std::uint64_t highBits = 0x8080808080808080ull;

        if (i + 32 <= size)
        {
            std::uint64_t words[4];
            std::memcpy (words, bytes + i, sizeof (words));

            if (((words[0] | words[1] | words[2] | words[3]) & highBits) == 0)
            {
                i += 32;
                continue;
            }
        }

        if (i + 8 <= size)
        {
            std::uint64_t word;
            std::memcpy (&word, bytes + i, 8);

            if ((word & highBits) == 0)
            {
                i += 8;
                continue;
            }
        }
        else if (size >= 8)
        {
            // Fewer than eight bytes left: the last eight of the text (some checked already) are read
            // at once, and when all are ASCII, so is the rest. Short texts end here.
            std::uint64_t word;
            std::memcpy (&word, bytes + size - 8, 8);

            if ((word & highBits) == 0)
                return size;
        }

        const auto lead = bytes[i];

        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        size_t length = 0;
        unsigned char low = 0x80, high = 0xbf;  // the range of the second byte

        if (lead >= 0xc2 && lead <= 0xdf)       { length = 2; }
        else if (lead == 0xe0)                  { length = 3; low = 0xa0; }
        else if (lead == 0xed)                  { length = 3; high = 0x9f; }
        else if (lead >= 0xe1 && lead <= 0xef)  { length = 3; }
        else if (lead == 0xf0)                  { length = 4; low = 0x90; }
        else if (lead >= 0xf1 && lead <= 0xf3)  { length = 4; }
        else if (lead == 0xf4)                  { length = 4; high = 0x8f; }
        else                                    { return i; }

        if (size - i < length || bytes[i + 1] < low || bytes[i + 1] > high)
            return i;

        for (size_t k = 2; k < length; ++k)
            if ((bytes[i + k] & 0xc0) != 0x80)
                return i;

        i += length;
    }

    return size;
}

} // namespace zek::utf8
