#include "Launcher/ZipEntryExtraction.h"

#include "Zek/Core/Utf8Validation.h"

#include <cstring>

namespace launcher
{

namespace
{
    bool hasControlCharacter (const juce::String& text)
    {
        for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
            if (*p < 0x20 || *p == 0x7f)
                return true;

        return false;
    }

    /** True when some existing part of the path from folder (excluded) to file (included) is a
        symbolic link. */
    bool passesThroughLink (const juce::File& folder, juce::File file)
    {
        for (; file != folder && file.isAChildOf (folder); file = file.getParentDirectory())
            if (file.isSymbolicLink())
                return true;

        return false;
    }
}

bool isWellFormedText (const juce::String& text)
{
    const auto* bytes = text.toRawUTF8();
    return zek::utf8::isWellFormed (bytes, std::strlen (bytes));
}

bool isSafePathComponent (const juce::String& name)
{
    return isWellFormedText (name) && name.isNotEmpty() && name != "." && name != ".."
        && ! name.containsAnyOf ("/\\:") && ! hasControlCharacter (name);
}

bool isSafeRelativePath (const juce::String& path)
{
    // Names from archives may hold any bytes: JUCE's text operations assume well-formed UTF-8.
    if (! isWellFormedText (path))
        return false;

    auto text = path.replaceCharacter ('\\', '/');

    if (text.endsWithChar ('/'))
        text = text.dropLastCharacters (1);

    if (text.isEmpty())
        return false;

    for (auto& part : juce::StringArray::fromTokens (text, "/", {}))
        if (! isSafePathComponent (part))
            return false;

    return true;
}

bool isSafeVersionForPaths (const zek::SoftwareVersion& version)
{
    for (auto* text : { &version.programName, &version.branchName, &version.commitHash, &version.targetPlatform })
        if (text->get().isNotEmpty() && ! isSafePathComponent (text->get()))
            return false;

    return true;
}

//==============================================================================
namespace
{
    constexpr size_t copyBlockSize = 1 << 20;
    constexpr int maxLinksFollowed = 40;

    juce::Result refuse (const juce::String& entryName, const juce::String& reason)
    {
        return juce::Result::fail ("Entry " + entryName + " " + reason);
    }

    juce::StringArray splitLinkText (const juce::String& text)
    {
        return juce::StringArray::fromTokens (text.replaceCharacter ('\\', '/'), "/", {});
    }

    /** The free bytes of the disk that holds file, found through its nearest existing folder. */
    juce::int64 getFreeBytesFor (juce::File file)
    {
        while (! file.exists() && file.getParentDirectory() != file)
            file = file.getParentDirectory();

        return file.getBytesFreeOnVolume();
    }
}

ZipEntryExtraction::ZipEntryExtraction (juce::ZipFile& z, const juce::File& d, bool strip)
    : zip (z), destination (d), stripRootFolder (strip)
{
}

juce::int64 ZipEntryExtraction::getDeclaredTotal() const
{
    juce::int64 total = 0;

    for (int i = 0; i < zip.getNumEntries(); ++i)
        if (const auto* entry = zip.getEntry (i))
            total += juce::jmax<juce::int64> (0, entry->uncompressedSize);

    return total;
}

juce::Result ZipEntryExtraction::checkTotalSize (juce::int64 declaredTotal, juce::int64 maxTotalBytes, juce::int64 freeBytes)
{
    const auto total = juce::String (declaredTotal);

    if (declaredTotal > maxTotalBytes)
        return juce::Result::fail ("The archive holds " + total + " bytes, more than the limit of "
                                   + juce::String (maxTotalBytes) + " bytes (setting maxExtractedSize)");

    // A disk whose free space cannot be read (0) is left to the writes to find full.
    if (freeBytes > 0 && declaredTotal > freeBytes - freeSpaceReserve)
        return juce::Result::fail ("The archive holds " + total + " bytes, more than the free space of the disk ("
                                   + juce::String (freeBytes) + " bytes)");

    return juce::Result::ok();
}

juce::Result ZipEntryExtraction::checkTotalSize (juce::int64 maxTotalBytes) const
{
    return checkTotalSize (getDeclaredTotal(), maxTotalBytes, getFreeBytesFor (destination));
}

juce::Result ZipEntryExtraction::readChecksums (juce::InputStream& archiveBytes)
{
    return checksums.read (archiveBytes, zip);
}

juce::Result ZipEntryExtraction::checkCrc (int index, const juce::ZipFile::ZipEntry& entry, juce::uint32 crc) const
{
    const auto recorded = checksums.get (index);

    if (crc == recorded)
        return juce::Result::ok();

    return refuse (entry.filename, "is damaged: its bytes have the CRC-32 " + ZipEntryChecksums::toText (crc)
                                     + ", the archive records " + ZipEntryChecksums::toText (recorded));
}

bool ZipEntryExtraction::isUnderPendingLink (const juce::File& file) const
{
    for (auto& link : pendingLinks)
        if (file == link.file || file.isAChildOf (link.file))
            return true;

    return false;
}

juce::Result ZipEntryExtraction::extractEntry (int index, juce::File& extracted)
{
    extracted = juce::File();

    if (shouldStop && shouldStop())
        return juce::Result::fail ("Thread has been interrupted before end");

    const auto* entry = zip.getEntry (index);

    if (entry == nullptr)
        return juce::Result::fail ("No entry " + juce::String (index) + " in the archive");

    const auto originalName = entry->filename;
    auto name = originalName.replaceCharacter ('\\', '/');

    if (! isSafeRelativePath (name))
        return refuse (originalName, "is outside the target directory");

    // Every byte written is checked against the archive's record of it.
    jassert (checksums.has (index));   // readChecksums first: nothing is extracted unchecked

    if (! checksums.has (index))
        return juce::Result::fail ("The archive's checksums were not read: entry " + originalName + " is not extracted");

    if (stripRootFolder && name.containsChar ('/'))
    {
        name = name.fromFirstOccurrenceOf ("/", false, false);

        if (name.isEmpty())
            return juce::Result::ok();     // the root folder itself
    }

    const auto isFolder = name.endsWithChar ('/');
    const auto target = destination.getChildFile (isFolder ? name.dropLastCharacters (1) : name);

    if (! target.isAChildOf (destination))
        return refuse (originalName, "is outside the target directory");

    if (passesThroughLink (destination, target) || isUnderPendingLink (target))
        return refuse (originalName, "passes through a symbolic link");

    if (entry->isSymbolicLink)
    {
        juce::String link;
        const auto read = readLink (index, *entry, target, link);

        if (read.failed())
            return read;

        pendingLinks.push_back ({ target, link, originalName });
        extracted = target;
        return juce::Result::ok();
    }

    if (isFolder)
    {
        if (target.existsAsFile() && ! target.deleteFile())
            return juce::Result::fail ("Failed to write to target folder: " + target.getFullPathName());

        const auto created = target.createDirectory();

        if (created.wasOk())
            extracted = target;

        return created;
    }

    if (! target.getParentDirectory().createDirectory())
        return juce::Result::fail ("Failed to create target folder: " + target.getParentDirectory().getFullPathName());

    const auto written = writeFile (index, *entry, target);

    if (written.failed())
        return written;

    // Unix modes are stored in the high half of the external attributes.
    const auto mode = entry->externalFileAttributes >> 16;

    if ((mode & 0111) != 0)
        target.setExecutePermission (true);

    target.setLastModificationTime (entry->fileTime);
    extracted = target;
    return juce::Result::ok();
}

juce::Result ZipEntryExtraction::writeFile (int index, const juce::ZipFile::ZipEntry& entry, const juce::File& target)
{
    std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (index));

    if (in == nullptr)
        return juce::Result::fail ("Failed to open the zip file for reading");

    if (target.exists() && ! target.deleteRecursively())
        return juce::Result::fail ("Failed to write to target file: " + target.getFullPathName());

    if (buffer.get() == nullptr)
        buffer.malloc (copyBlockSize);

    // The archive's own word on the size is the bound: what inflates beyond it is refused at the
    // first byte too many, so that no entry writes more than it declares.
    const auto declared = juce::jmax<juce::int64> (0, entry.uncompressedSize);
    juce::int64 written = 0;
    juce::uint32 crc = 0;
    auto result = juce::Result::ok();

    {
        // Unbuffered: each block goes straight to the file, and a failed write is seen at once.
        // No flush(): it would sync every file to the disk, which makes an install three times
        // slower; what an interrupted extraction leaves is never used (the staging folder becomes
        // "current" only once complete) and is extracted again from its archive.
        juce::FileOutputStream out (target, 0);

        if (out.failedToOpen())
            return juce::Result::fail ("Failed to write to target file: " + target.getFullPathName());

        for (;;)
        {
            if (shouldStop && shouldStop())
            {
                result = juce::Result::fail ("Thread has been interrupted before end");
                break;
            }

            const auto wanted = (int) juce::jmin<juce::int64> ((juce::int64) copyBlockSize, declared - written + 1);
            const auto numRead = in->read (buffer.get(), wanted);

            if (numRead <= 0)
                break;

            if (written + numRead > declared)
            {
                result = refuse (entry.filename, "holds more than the " + juce::String (declared) + " bytes it declares");
                break;
            }

            if (! out.write (buffer.get(), (size_t) numRead))
            {
                result = juce::Result::fail ("Failed to write to target file: " + target.getFullPathName());
                break;
            }

            written += numRead;
            crc = ZipEntryChecksums::update (crc, buffer.get(), (size_t) numRead);
        }

        if (result.wasOk() && written < declared)
            result = refuse (entry.filename, "holds fewer than the " + juce::String (declared) + " bytes it declares");

        if (result.wasOk())
            result = checkCrc (index, entry, crc);

        if (result.wasOk() && out.getStatus().failed())
            result = juce::Result::fail ("Failed to write to target file: " + target.getFullPathName());
    }

    if (result.failed())
        target.deleteFile();

    return result;
}

juce::Result ZipEntryExtraction::readLink (int index, const juce::ZipFile::ZipEntry& entry, const juce::File& file,
                                           juce::String& link)
{
    std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (index));

    if (in == nullptr)
        return juce::Result::fail ("Failed to open the zip file for reading");

    // A link's target is a short path: a longer one (whatever size the archive announces) or one
    // that is not well-formed text is refused before it is read whole or taken apart.
    juce::MemoryBlock bytes;
    const auto numRead = in->readIntoMemoryBlock (bytes, maxLinkBytes + 1);

    if (numRead <= 0 || numRead > maxLinkBytes
         || ! zek::utf8::isWellFormed (static_cast<const char*> (bytes.getData()), bytes.getSize())
         || std::memchr (bytes.getData(), 0, bytes.getSize()) != nullptr)
        return refuse (entry.filename, "links outside the target directory");

    if (const auto checked = checkCrc (index, entry, ZipEntryChecksums::update (0, bytes.getData(), bytes.getSize())); checked.failed())
        return checked;

    link = bytes.toString();

    // The text alone already tells the plainest escapes; the links on disk are followed later.
    if (link.isEmpty() || juce::File::isAbsolutePath (link) || link.startsWithChar ('/') || link.startsWithChar ('\\')
         || hasControlCharacter (link)
         || ! file.getParentDirectory().getChildFile (link).isAChildOf (destination))
        return refuse (entry.filename, "links outside the target directory");

    return juce::Result::ok();
}

bool ZipEntryExtraction::resolvesInside (const juce::File& linkFile, const juce::String& link) const
{
    // The path is followed part by part from the link's folder, through the folders and links on
    // disk, as the system will follow it. ".." is taken only from a folder that exists (past a
    // missing part, what ".." reaches would depend on what is written there later), and never
    // above the destination.
    juce::StringArray current;

    for (auto folder = linkFile.getParentDirectory(); folder != destination; folder = folder.getParentDirectory())
    {
        if (! folder.isAChildOf (destination))
            return false;

        current.insert (0, folder.getFileName());
    }

    auto pending = splitLinkText (link);
    auto missing = false;
    int linksFollowed = 0;

    while (! pending.isEmpty())
    {
        const auto part = pending[0];
        pending.remove (0);

        if (part.isEmpty() || part == ".")
            continue;

        if (part == "..")
        {
            if (missing || current.isEmpty())
                return false;

            current.remove (current.size() - 1);
            continue;
        }

        if (! isSafePathComponent (part))
            return false;

        if (missing)
        {
            current.add (part);
            continue;
        }

        auto here = destination;

        for (auto& folder : current)
            here = here.getChildFile (folder);

        const auto next = here.getChildFile (part);

        if (next.isSymbolicLink())
        {
            const auto text = next.getNativeLinkedTarget();

            if (++linksFollowed > maxLinksFollowed || text.isEmpty() || juce::File::isAbsolutePath (text)
                 || text.startsWithChar ('/') || text.startsWithChar ('\\'))
                return false;

            auto parts = splitLinkText (text);
            parts.addArray (pending);
            pending = parts;
            continue;
        }

        current.add (part);
        missing = ! next.isDirectory();
    }

    return ! current.isEmpty();
}

juce::Result ZipEntryExtraction::createLinks()
{
    for (auto& link : pendingLinks)
    {
        if (passesThroughLink (destination, link.file.getParentDirectory()))
            return refuse (link.entryName, "passes through a symbolic link");

        if (link.file.isSymbolicLink() || link.file.isDirectory())
            return refuse (link.entryName, "would replace a folder or a link");

        // The link's folder is made first, so that its ".." is the folder on disk.
        if (! link.file.getParentDirectory().createDirectory())
            return juce::Result::fail ("Failed to create target folder: " + link.file.getParentDirectory().getFullPathName());

        if (! resolvesInside (link.file, link.target))
            return refuse (link.entryName, "links outside the target directory");

        if (link.file.exists() && ! link.file.deleteFile())
            return juce::Result::fail ("Failed to write to target file: " + link.file.getFullPathName());

        if (! juce::File::createSymbolicLink (link.file, link.target, true))
            return juce::Result::fail ("Failed to create symbolic link: " + link.target);
    }

    pendingLinks.clear();
    return juce::Result::ok();
}

juce::Result ZipEntryExtraction::extractAll (const std::function<void (int, const juce::File&)>& progress)
{
    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        juce::File extracted;
        const auto result = extractEntry (i, extracted);

        if (result.failed())
            return result;

        if (progress)
            progress (i, extracted);
    }

    return createLinks();
}

} // namespace launcher
