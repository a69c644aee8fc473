// The versions of a document kept on disk beside it or in the per-user folder "autosaves", the
// automatic versions of edited documents and the tracking of unsaved changes.

#include "PalvoSDK/File/CompositeFile.h"
#include "PalvoSDK/File/Document.h"

#include "PalvoSDK/EngineLookups.h"
#include "Zek/Network/Service.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/File/Message/FileMessage.h"
#include "PalvoSDK/File/NativeFileOperations.h"
#include "Zek/Application/Program.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Network/Service.h"

#include <algorithm>

namespace palvo
{

namespace
{
    /** The folder of the versions below the per-user data folder. */
    constexpr const char* autoSavesFolderName = "autosaves";
    /** The preview file of documents of old: 320 by 180 pixels of 8-bit RGBA, beside the folder. */
    constexpr int oldPreviewWidth = 320, oldPreviewHeight = 180;
    constexpr juce::int64 oldPreviewSize = (juce::int64) oldPreviewWidth * oldPreviewHeight * 4;

    /** The files directly inside folder whose names start with prefix, without ".bin" companions
        and without what a save leaves while it runs or when it is cut ("_temp_" names: its
        temporaries and backups), oldest first (equal times in the order of the listing). */
    juce::Array<juce::File> listVersionFiles (const juce::File& folder, const juce::String& prefix)
    {
        juce::Array<juce::File> found;

        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFiles))
        {
            const auto& file = entry.getFile();

            const auto name = file.getFileName();

            if (name.startsWith (prefix) && ! name.startsWith ("_temp_") && ! file.hasFileExtension (".bin"))
                found.add (file);
        }

        std::vector<std::pair<juce::int64, juce::File>> timed;

        for (const auto& file : found)
            timed.emplace_back (file.getLastModificationTime().toMilliseconds(), file);

        std::stable_sort (timed.begin(), timed.end(), [] (const auto& a, const auto& b) { return a.first < b.first; });

        juce::Array<juce::File> ordered;

        for (const auto& [time, file] : timed)
            ordered.add (file);

        return ordered;
    }
}

//==============================================================================
juce::File Document::getVersionFolder (juce::String& fileNamePrefix)
{
    fileNamePrefix = {};
    const auto path = nativeFile.getFile();

    if (isModifiable())
    {
        if (path.isDirectory())
            return path.getChildFile (".versions");

        fileNamePrefix = path.getFileName() + ".";
        return path.getSiblingFile (".versions");
    }

    if (hasNativeFile() && path.exists())
        fileNamePrefix = path.getFileNameWithoutExtension() + "_";

    auto* program = zek::Program::getInstance();
    return program != nullptr ? program->getDataDirectory().getChildFile (autoSavesFolderName) : juce::File();
}

juce::File Document::getVersionFile (const juce::String& versionName)
{
    // A version names one file of its folder, never a path that leads elsewhere.
    if (! NativeFileOperations::isPlainFileName (versionName))
        return {};

    juce::String prefix;
    const auto folder = getVersionFolder (prefix);

    if (folder == juce::File())
        return {};

    if (! folder.isDirectory())
    {
        if (folder.exists())
            folder.deleteRecursively();

        if (const auto created = folder.createDirectory(); created.failed())
        {
            zek::getCurrentExecutionContext().error ("Could not create directory " + folder.getFullPathName() + ": "
                                                     + created.getErrorMessage());
            return {};
        }
    }

    // Taken literally: a name that starts with "~" is no home folder.
    const auto file = isModifiable() ? NativeFileOperations::getChildPath (folder, prefix + versionName)
                                     : NativeFileOperations::getChildPath (folder, prefix + versionName + "_" + juce::String::toHexString ((juce::int64) getUid())
                                                                 + "." + getDocumentExtension (*this));

    // A name the file system cannot hold as one entry (bytes that are no text) names nothing.
    return file.getParentDirectory() == folder ? file : juce::File();
}

void Document::saveVersion (const juce::String& versionName)
{
    if (routedAwayFrom<SaveVersionDocumentMessage> (*this, versionName))
        return;

    const auto file = getVersionFile (versionName);
    auto& context = zek::getCurrentExecutionContext();
    const zek::ScopedExecutionSection section (context, "Saving " + getName() + " " + versionName);

    if (file != juce::File() && writeDocumentState (context, file) && ! versions.containsText (versionName))
    {
        auto names = versions.toStringArray();
        names.add (versionName);
        versions.setStrings (names, true);
    }
}

void Document::loadVersion (const juce::String& versionName)
{
    if (routedAwayFrom<LoadVersionDocumentMessage> (*this, versionName))
        return;

    // What went wrong reaches the context through the readers; the caller is told nothing.
    zek::SuccessStatus status;
    open (status, versionName);
}

void Document::discardChanges()
{
    if (routedAwayFrom<DiscardChangesDocumentMessage> (*this))
        return;

    if (isLoaded())
    {
        unload();

        // The copies must see the document closed before it opens again.
        if (auto* service = zek::Service::getCurrent())
            service->mirrorSpacesNow();

        juce::Thread::sleep (200);
        load (openingStatus);
    }

    hasUnsavedChanges.setValue (false);
}

void Document::markEdited()
{
    const zek::VolatileTransactionScope scope (hasUnsavedChanges);
    hasUnsavedChanges.setValue (true);
    hasBeenEdited.trig();
}

juce::String Document::getAutoSaveName (juce::Time time)
{
    return "AutoSave" + juce::String (time.getYear()) + "-" + juce::String (time.getMonth() + 1) + "-"
         + juce::String (time.getDayOfMonth()) + "_" + juce::String (time.getHours()) + "-"
         + juce::String (time.getMinutes()) + "-" + juce::String (time.getSeconds());
}

void Document::autoSave()
{
    if (! isLoaded())
        return;

    saveVersion (getAutoSaveName (juce::Time::getCurrentTime()));

    juce::String prefix;
    const auto folder = getVersionFolder (prefix);
    auto maximum = defaultMaxAutoSaves;

    // The data root that holds the document; a document elsewhere keeps the default.
    for (auto* o = getParent(); o != nullptr; o = o->getParent())
    {
        if (auto* root = dynamic_cast<DataRootDirectory*> (o))
        {
            maximum = root->configuration.autoSave.maxNumberOfVersions.getValue();
            break;
        }
    }

    pruneAutoSaves (folder, maximum, prefix);
}

void Document::pruneAutoSaves (const juce::File& folder, int maximum, const juce::String& namePrefix)
{
    if (! folder.isDirectory())
        return;

    const auto autoSaves = listVersionFiles (folder, namePrefix + "AutoSave");
    auto& context = zek::getCurrentExecutionContext();

    for (int i = 0; i < autoSaves.size() - juce::jmax (0, maximum); ++i)
    {
        const auto& file = autoSaves.getReference (i);
        NativeFileOperations::deleteNativeFile (context, file);

        if (const auto companion = file.getSiblingFile (file.getFileName() + ".bin"); companion.existsAsFile())
            NativeFileOperations::deleteNativeFile (context, companion);
    }
}

//==============================================================================
bool Document::readVersionsFromDisk()
{
    const auto path = nativeFile.getFile();
    const auto asFolder = path.isDirectory();
    const auto folder = asFolder ? path.getChildFile (".versions") : path.getSiblingFile (".versions");

    if (! folder.isDirectory())
        return false;

    // Beside a single file the folder is shared: a document's own versions carry its file name.
    const auto prefix = asFolder ? juce::String() : path.getFileName() + ".";
    juce::StringArray names;

    for (const auto& file : listVersionFiles (folder, prefix))
        names.add (file.getFileName().substring (prefix.length()));

    versions.setStrings (names, true);
    return true;
}

void Document::convertOldPreview (zek::ExecutionContext& context)
{
    const auto path = nativeFile.getFile();

    if (! path.isDirectory() || ! preview.isEmpty())
        return;

    const auto old = path.getSiblingFile (path.getFileName() + ".bin");

    if (! old.existsAsFile() || old.getSize() != oldPreviewSize)
        return;

    juce::MemoryBlock bytes;

    if (! old.loadFileAsData (bytes) || (juce::int64) bytes.getSize() != oldPreviewSize)
        return;

    const graphics::PixelFormat rgba (graphics::PixelColorSpace::rgba, graphics::PixelFormat::premultipliedAlpha);
    preview.setFlag (loadingMark);
    preview.setFormatAndSize (rgba, oldPreviewWidth, oldPreviewHeight);

    if (auto* target = preview.lockForWriting())
    {
        std::memcpy (target, bytes.getData(), bytes.getSize());
        preview.unlockWriting (target);
    }

    preview.setFlag (loadingMark, false);
    preview.changed();

    if (savePreview (context))
        old.deleteFile();
}

void Document::updateContent (zek::ExecutionContext& context)
{
    if (nativeFile.getFile() == juce::File())
        return;

    CompositeFile::updateContent (context);
    readVersionsFromDisk();
    convertOldPreview (context);
}

} // namespace palvo
