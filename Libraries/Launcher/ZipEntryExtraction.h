#pragma once

#include "Launcher/ZipEntryChecksums.h"
#include "Zek/Application/SoftwareVersion.h"

#include <functional>
#include <vector>

namespace launcher
{

//==============================================================================
/*
    Extraction of archive entries and the checks on names that come from outside (archives,
    install file names, remote calls): nothing they name may land outside its folder.
*/

/** Whether text holds well-formed UTF-8 (names from archives and peers may hold any bytes). */
bool isWellFormedText (const juce::String& text);

/** A name usable as one file or folder name: well-formed, not empty, not "." or "..", no "/" or "\", no ":"
    and no control character. */
bool isSafePathComponent (const juce::String& name);

/** A relative path ("/" or "\" between its parts) whose every part is a safe path component (a
    trailing separator is allowed, as archives name their folders). */
bool isSafeRelativePath (const juce::String& path);

/** True when every text of the version (program, branch, commit, platform) is empty or a safe path
    component, so that names built from it stay inside their folder. */
bool isSafeVersionForPaths (const zek::SoftwareVersion& version);

//==============================================================================
/**
    The extraction of one archive into a destination folder, entry by entry.

    Refused, with the reason: an absolute entry, one that climbs out with "..", one whose path
    passes through a symbolic link (already on disk, or one that the archive names before it), a
    symbolic link whose target, resolved against what is on disk, leaves the destination, an entry
    that inflates to more (or fewer) bytes than it declares, an entry whose bytes do not have the
    CRC-32 that the archive records for it (its file is removed), and an archive whose entries
    declare more bytes in all than the limit or than the free space of the destination's disk.
    Nothing is extracted before readChecksums has read those CRC-32s.

    Symbolic links are created last, once every file and folder is written, each one resolved
    through the folders and links then on disk: a link can neither be followed by a later entry nor
    be made to lead elsewhere by what is written after it.
*/
class ZipEntryExtraction
{
public:
    /** With stripRootFolder each entry's first folder is left out of its path (an entry that is
        only that folder is skipped; a file outside any folder keeps its name). */
    ZipEntryExtraction (juce::ZipFile& zip, const juce::File& destination, bool stripRootFolder);

    /** The sum of the sizes that the entries declare. */
    juce::int64 getDeclaredTotal() const;

    /** Fails, writing nothing, when the entries declare more than maxTotalBytes in all or more than
        the free space of the destination's disk (less a reserve). */
    juce::Result checkTotalSize (juce::int64 maxTotalBytes) const;

    /** The check of checkTotalSize on given figures. */
    static juce::Result checkTotalSize (juce::int64 declaredTotal, juce::int64 maxTotalBytes, juce::int64 freeBytes);

    /** Reads the CRC-32 of every entry from the archive's bytes (what zip was opened from), which
        the entries extracted are then checked against. Its failure (see ZipEntryChecksums) is
        the archive's: an archive whose checksums cannot be read is not extracted. */
    juce::Result readChecksums (juce::InputStream& archiveBytes);

    /** Extracts entry index, replacing an existing file; a symbolic link is checked and held back
        for createLinks. A file stored with an execute permission gets it back. extracted is the
        path written, or to be written for a link (none for a skipped entry). */
    juce::Result extractEntry (int index, juce::File& extracted);

    /** Creates the symbolic links held back by extractEntry, in archive order. */
    juce::Result createLinks();

    /** Every entry, then the links: the first failure ends it. progress (when given) hears each
        entry extracted, with its index and path. */
    juce::Result extractAll (const std::function<void (int, const juce::File&)>& progress = {});

    /** Asked between blocks while an entry is written: true ends the extraction with the error
        "Thread has been interrupted before end" (the entry's file is removed). */
    std::function<bool()> shouldStop;

    /** Bytes of free space that an extraction leaves on the destination's disk. */
    static constexpr juce::int64 freeSpaceReserve = 64 * 1024 * 1024;
    /** The longest link target an archive may hold. */
    static constexpr int maxLinkBytes = 4096;

private:
    struct PendingLink
    {
        juce::File file;
        juce::String target, entryName;
    };

    juce::Result writeFile (int index, const juce::ZipFile::ZipEntry& entry, const juce::File& target);
    /** A refusal when crc is not the checksum recorded for entry index. */
    juce::Result checkCrc (int index, const juce::ZipFile::ZipEntry& entry, juce::uint32 crc) const;
    juce::Result readLink (int index, const juce::ZipFile::ZipEntry& entry, const juce::File& file, juce::String& link);
    bool resolvesInside (const juce::File& linkFile, const juce::String& link) const;
    bool isUnderPendingLink (const juce::File& file) const;

    juce::ZipFile& zip;
    juce::File destination;
    bool stripRootFolder;
    ZipEntryChecksums checksums;
    std::vector<PendingLink> pendingLinks;
    juce::HeapBlock<char> buffer;
};

} // namespace launcher
