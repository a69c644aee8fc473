#include "Zek/Application/FirmwareTables.h"

#include "Zek/Application/native/SystemInformation.h"

#include <cstring>

namespace zek
{

uint8_t SmbiosStructure::getByte (size_t offset) const noexcept
{
    return has (offset) ? formatted[offset] : 0;
}

uint16_t SmbiosStructure::getWord (size_t offset) const noexcept
{
    return has (offset, 2) ? (uint16_t) (formatted[offset] | (formatted[offset + 1] << 8)) : 0;
}

juce::String SmbiosStructure::getString (size_t offset) const
{
    // A field beyond the formatted area reads as "no string".
    return smbiosString (*this, getByte (offset));
}

juce::String smbiosString (const SmbiosStructure& structure, int number)
{
    const juce::String unknown ("Unknown");

    if (number <= 0 || structure.strings == nullptr || structure.stringsLength == 0 || structure.strings[0] == 0)
        return unknown;

    const auto* p = structure.strings;
    const auto* end = p + structure.stringsLength;

    for (int i = 1; p < end; ++i)
    {
        const auto* zero = static_cast<const uint8_t*> (std::memchr (p, 0, (size_t) (end - p)));
        const auto* stringEnd = zero != nullptr ? zero : end;

        if (i == number)
        {
            // Firmware strings are 8-bit text: each byte is one character.
            juce::String text;
            text.preallocateBytes ((size_t) (stringEnd - p) * 2);

            for (auto* c = p; c < stringEnd; ++c)
                text += (juce::juce_wchar) *c;

            return text;
        }

        // An empty string ends the set.
        if (zero == nullptr || zero == p)
            break;

        p = zero + 1;
    }

    return unknown;
}

int forEachSmbiosStructure (const void* data, size_t size, const std::function<void (const SmbiosStructure&)>& visit)
{
    const auto* bytes = static_cast<const uint8_t*> (data);
    size_t position = 0;
    int count = 0;

    if (bytes == nullptr)
        return 0;

    while (position + 4 <= size)
    {
        SmbiosStructure structure;
        structure.type = bytes[position];
        structure.length = bytes[position + 1];
        structure.formatted = bytes + position;

        // A declared length below the header cannot be skipped meaningfully (0 would loop forever).
        if (structure.length < 4 || position + structure.length > size)
            break;

        // The string set ends at the first double zero after the formatted area.
        const size_t stringsStart = position + structure.length;
        size_t end = stringsStart;

        while (end + 1 < size && ! (bytes[end] == 0 && bytes[end + 1] == 0))
            ++end;

        if (end + 1 >= size)
            break;

        structure.strings = bytes + stringsStart;
        // The set's text without the final terminator: when it is empty (two zero bytes) the length is 0.
        structure.stringsLength = end - stringsStart;

        // The end-of-table structure is exactly a header.
        if (structure.type == 127 && structure.length == 4)
            break;

        visit (structure);
        ++count;

        position = end + 2;
    }

    return count;
}

bool readSmbiosTable (juce::MemoryBlock& table)
{
    return native::readFirmwareTable (table, maxSmbiosTableSize);
}

} // namespace zek
