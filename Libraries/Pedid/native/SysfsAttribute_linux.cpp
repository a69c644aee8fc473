/*
 * Reads attribute files up to a limit and turns their text into numbers or names. readBytes does
 * the reading, readText trims the result, and the number readers accept it only when each
 * character is a digit of their base. A failed read arrives there as empty text and so gives the
 * same answer as malformed content.
 */
#include "Pedid/native/SysfsAttribute.h"

namespace pedid
{

juce::MemoryBlock SysfsAttribute::readBytes (const juce::File& file, size_t limit)
{
    juce::MemoryBlock bytes;
    juce::FileInputStream stream (file);

    if (! stream.openedOk() || limit == 0)
        return bytes;

    bytes.setSize (limit);
    size_t filled = 0;

    while (filled < limit)
    {
        // One read may bring less than was asked for, hence the loop. The cap of 65536 keeps the
        // request within an int for a limit of any size.
        const int chunk = stream.read (static_cast<char*> (bytes.getData()) + filled,
                                       (int) std::min<size_t> (limit - filled, 65536));

        if (chunk <= 0)
            break;

        filled += (size_t) chunk;
    }

    bytes.setSize (filled);
    return bytes;
}

juce::String SysfsAttribute::readText (const juce::File& file)
{
    const auto bytes = readBytes (file, maximumTextSize);
    return juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), (int) bytes.getSize()).trim();
}

uint64_t SysfsAttribute::readUnsigned (const juce::File& file)
{
    const auto text = readText (file);

    // Twenty digits is the length of the largest 64-bit value; a greater number of that length is
    // held at that maximum by strtoull.
    if (text.isEmpty() || text.length() > 20 || ! text.containsOnly ("0123456789"))
        return 0;

    return std::strtoull (text.toRawUTF8(), nullptr, 10);
}

int64_t SysfsAttribute::readHexadecimal (const juce::File& file)
{
    auto text = readText (file);

    if (text.startsWithIgnoreCase ("0x"))
        text = text.substring (2);

    if (text.isEmpty() || text.length() > 8 || ! text.containsOnly ("0123456789abcdefABCDEF"))
        return -1;

    // The step through uint32_t keeps the sign bit from spreading: "ffffffff" gives 4294967295,
    // not the -1 that means failure.
    return (int64_t) (uint32_t) text.getHexValue32();
}

juce::String SysfsAttribute::readLinkName (const juce::File& file)
{
    if (! file.isSymbolicLink())
        return {};

    // A target without a slash is returned whole.
    return file.getNativeLinkedTarget().fromLastOccurrenceOf ("/", false, false);
}

} // namespace pedid
