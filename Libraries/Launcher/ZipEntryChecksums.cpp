/*
 * Finds a zip archive's central directory through its end record, then walks the headers in step
 * with the entries that juce::ZipFile lists and gathers their CRC-32 values. The values are
 * published only when each header matches its entry, so a failed read leaves none. The static
 * update computes the same checksum over extracted data, in as many calls as needed, for
 * comparison with the recorded one.
 */
#include "Launcher/ZipEntryChecksums.h"

#include <zlib.h>

namespace launcher
{

namespace
{
    constexpr juce::uint32 endRecordSignature = 0x06054b50;
    constexpr juce::uint32 directoryHeaderSignature = 0x02014b50;
    constexpr int endRecordSize = 22;
    constexpr int directoryHeaderSize = 46;
    constexpr int maxCommentSize = 65535;

    juce::uint32 readUInt32 (const juce::uint8* bytes) noexcept   { return juce::ByteOrder::littleEndianInt (bytes); }
    int readUInt16 (const juce::uint8* bytes) noexcept             { return (int) juce::ByteOrder::littleEndianShort (bytes); }

    juce::Result unreadable (const juce::String& reason)
    {
        return juce::Result::fail ("The archive's central directory cannot be read: " + reason);
    }

    /** The signature at position, or 0 when it cannot be read. */
    juce::uint32 readSignatureAt (juce::InputStream& in, juce::int64 position)
    {
        juce::uint8 bytes[4];
        // Zero differs from both signatures, so a failed read simply counts as no match. The
        // position may be negative, as the caller also tries four bytes before an offset.
        return position >= 0 && in.setPosition (position) && in.read (bytes, 4) == 4 ? readUInt32 (bytes) : 0;
    }

    /** The directory's offset that the archive's end record gives, or -1. */
    juce::int64 findDirectory (juce::InputStream& in)
    {
        const auto total = in.getTotalLength();

        if (total < endRecordSize)
            return -1;

        // The end record is the last thing in the archive, followed only by its comment.
        const auto tailSize = (int) juce::jmin<juce::int64> (total, endRecordSize + maxCommentSize);
        juce::HeapBlock<juce::uint8> tail ((size_t) tailSize);

        if (! in.setPosition (total - tailSize) || in.read (tail.get(), tailSize) != tailSize)
            return -1;

        // Searches backwards from the last place where a whole record fits, so the match nearest
        // the end wins. In a 1000-byte archive i starts at 978, where the record lies if there is
        // no comment; a 10-byte comment puts it at 968.
        for (auto i = tailSize - endRecordSize; i >= 0; --i)
        {
            if (readUInt32 (tail + i) != endRecordSignature)
                continue;

            // The directory's offset is the four-byte field at byte 16 of the end record.
            auto offset = (juce::int64) readUInt32 (tail + i + 16);

            // Some archivers record the offset just past the first header's signature: juce::ZipFile
            // accepts that, and so must the checksums of its entries.
            if (readSignatureAt (in, offset) != directoryHeaderSignature
                 && readSignatureAt (in, offset - 4) == directoryHeaderSignature)
                offset -= 4;

            return offset;
        }

        return -1;
    }
}

juce::Result ZipEntryChecksums::read (juce::InputStream& source, const juce::ZipFile& zip)
{
    // Cleared first, so that a failure does not leave the checksums of an earlier archive.
    checksums.clear();

    const auto offset = findDirectory (source);

    if (offset < 0)
        return unreadable ("no end record");

    if (! source.setPosition (offset))
        return unreadable ("its offset " + juce::String (offset) + " lies outside the archive");

    // Buffering starts at the source's current position, so the source must already stand at the
    // directory.
    juce::BufferedInputStream in (source, 65536);
    std::vector<juce::uint32> read;
    // Large enough for any name, whose 16-bit length is at most 65535.
    juce::HeapBlock<char> name (65536);

    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        const auto* entry = zip.getEntry (i);
        juce::uint8 header[directoryHeaderSize];

        if (entry == nullptr || in.read (header, directoryHeaderSize) != directoryHeaderSize
             || readUInt32 (header) != directoryHeaderSignature)
            return unreadable ("header " + juce::String (i + 1) + " is missing");

        const auto nameLength = readUInt16 (header + 28);
        // The extra field and the comment follow the name; both must be skipped to reach the next
        // header, even when they are empty.
        const auto skipped = readUInt16 (header + 30) + readUInt16 (header + 32);

        // Name and size must both agree, or the checksum could be taken for another entry's.
        if (in.read (name.get(), nameLength) != nameLength
             || juce::String::fromUTF8 (name.get(), nameLength) != entry->filename
             || (juce::int64) readUInt32 (header + 24) != entry->uncompressedSize)
            return unreadable ("header " + juce::String (i + 1) + " does not describe entry " + entry->filename.substring (0, 256));

        in.skipNextBytes (skipped);
        read.push_back (readUInt32 (header + 16));
    }

    checksums = std::move (read);
    return juce::Result::ok();
}

bool ZipEntryChecksums::has (int index) const noexcept
{
    // The sign is tested before the cast, which would turn a negative index into a huge one.
    return index >= 0 && (size_t) index < checksums.size();
}

juce::uint32 ZipEntryChecksums::get (int index) const noexcept
{
    return has (index) ? checksums[(size_t) index] : 0;
}

juce::uint32 ZipEntryChecksums::update (juce::uint32 crc, const void* data, size_t size) noexcept
{
    // zlib takes at most a uInt at once.
    auto* bytes = static_cast<const Bytef*> (data);

    // 2.5 GiB go in three parts of 1, 1 and 0.5 GiB, each continuing the previous crc. With size 0
    // zlib is not called and crc comes back unchanged, even for null data.
    while (size > 0)
    {
        const auto part = (uInt) juce::jmin<size_t> (size, 1u << 30);
        crc = (juce::uint32) ::crc32 (crc, bytes, part);
        bytes += part;
        size -= part;
    }

    return crc;
}

juce::String ZipEntryChecksums::toText (juce::uint32 crc)
{
    // The hexadecimal text has no leading zeros of its own: 0xabc becomes "00000abc". Widening
    // from unsigned keeps a high top bit from being read as a sign.
    return juce::String::toHexString ((juce::int64) crc).paddedLeft ('0', 8);
}

} // namespace launcher
