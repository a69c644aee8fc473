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

juce::Result extractZipEntry (juce::ZipFile& zip, int index, const juce::File& destination,
                              bool stripRootFolder, juce::File& extracted)
{
    extracted = juce::File();
    const auto* entry = zip.getEntry (index);

    if (entry == nullptr)
        return juce::Result::fail ("No entry " + juce::String (index) + " in the archive");

    const auto originalName = entry->filename;
    auto name = originalName.replaceCharacter ('\\', '/');

    if (! isSafeRelativePath (name))
        return juce::Result::fail ("Entry " + originalName + " is outside the target directory");

    if (stripRootFolder && name.containsChar ('/'))
    {
        name = name.fromFirstOccurrenceOf ("/", false, false);

        if (name.isEmpty())
            return juce::Result::ok();     // the root folder itself
    }

    const auto isFolder = name.endsWithChar ('/');
    const auto target = destination.getChildFile (isFolder ? name.dropLastCharacters (1) : name);

    if (! target.isAChildOf (destination))
        return juce::Result::fail ("Entry " + originalName + " is outside the target directory");

    if (passesThroughLink (destination, target))
        return juce::Result::fail ("Entry " + originalName + " passes through a symbolic link");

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

    std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (index));

    if (in == nullptr)
        return juce::Result::fail ("Failed to open the zip file for reading");

    if (target.exists() && ! target.deleteRecursively())
        return juce::Result::fail ("Failed to write to target file: " + target.getFullPathName());

    if (entry->isSymbolicLink)
    {
        // A link's target is a short path: a longer one (whatever size the archive announces) or
        // one that is not well-formed text is refused before it is read whole or taken apart.
        constexpr int maxLinkBytes = 4096;
        juce::MemoryBlock bytes;
        const auto numRead = in->readIntoMemoryBlock (bytes, maxLinkBytes + 1);

        if (numRead <= 0 || numRead > maxLinkBytes
             || ! zek::utf8::isWellFormed (static_cast<const char*> (bytes.getData()), bytes.getSize())
             || std::memchr (bytes.getData(), 0, bytes.getSize()) != nullptr)
            return juce::Result::fail ("Entry " + originalName + " links outside the target directory");

        const auto link = bytes.toString();

        if (link.isEmpty() || juce::File::isAbsolutePath (link) || link.startsWithChar ('/') || link.startsWithChar ('\\')
             || hasControlCharacter (link)
             || ! target.getParentDirectory().getChildFile (link).isAChildOf (destination))
            return juce::Result::fail ("Entry " + originalName + " links outside the target directory");

        if (! juce::File::createSymbolicLink (target, link, true))
            return juce::Result::fail ("Failed to create symbolic link: " + link);
    }
    else
    {
        {
            juce::FileOutputStream out (target, 65536);

            if (out.failedToOpen())
                return juce::Result::fail ("Failed to write to target file: " + target.getFullPathName());

            out << *in;
            out.flush();

            if (out.getStatus().failed())
                return juce::Result::fail ("Failed to write to target file: " + target.getFullPathName());
        }

        // Unix modes are stored in the high half of the external attributes.
        const auto mode = entry->externalFileAttributes >> 16;

        if ((mode & 0111) != 0)
            target.setExecutePermission (true);

        target.setLastModificationTime (entry->fileTime);
    }

    extracted = target;
    return juce::Result::ok();
}

} // namespace launcher
