#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace launcher
{

//==============================================================================
/**
    The CRC-32 that an archive's central directory records for each of its entries, in the order in
    which juce::ZipFile lists them, so that an extraction can tell a damaged entry: a flipped byte
    in a stored entry, or in a deflated one that still inflates, gives the declared size all the
    same.

    The directory is read from the archive's bytes at the place its end record names (the end record
    lies in the last 65557 bytes, the longest comment included). Each header is checked against the
    entry that juce::ZipFile lists at its index (its name and size): a directory that does not
    describe those entries, one cut short or without its end record fails to read, and its archive is
    then not to be extracted. At most one name (65535 bytes) is held at a time, and nothing is kept
    but the checksums.

    Not thread-safe; an object is read once and then only asked.
*/
class ZipEntryChecksums
{
public:
    /** Reads the checksums of the entries of zip from bytes, the archive zip was opened from (any
        position: it is moved). Fails, with the reason and without checksums, when the directory
        cannot be read or does not list zip's entries. */
    juce::Result read (juce::InputStream& bytes, const juce::ZipFile& zip);

    /** True once read() succeeded for an archive with an entry at index. */
    bool has (int index) const noexcept;
    /** The CRC-32 recorded for entry index (0 when has (index) is false). */
    juce::uint32 get (int index) const noexcept;

    /** Continues crc (0 to begin) over size bytes of data: the zip format's CRC-32. */
    static juce::uint32 update (juce::uint32 crc, const void* data, size_t size) noexcept;

    /** The text by which a checksum is named in messages: eight lower-case hexadecimal digits. */
    static juce::String toText (juce::uint32 crc);

private:
    std::vector<juce::uint32> checksums;
};

} // namespace launcher
