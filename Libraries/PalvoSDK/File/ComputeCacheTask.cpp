/*
 * Walks directories of the data tree and brings each file found up to date, a step at a time.
 * initialize resolves the paths against the data root and fills `files` through listBelow, then
 * drops what isMetadataFile recognizes. Each step handles the file at nextIndex; when the list is
 * used up, further steps wait for the engine's preview queue to empty. initialize must run before
 * step, since it sets the root, the list and the index that step relies on.
 */
#include "PalvoSDK/File/ComputeCacheTask.h"

#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/Engine/RenderingEngine/ComputeFilePreviewsTask.h"
#include "PalvoSDK/File/DataFile.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/File/Directory.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/ExecutionContext.h"

#include <algorithm>

namespace palvo
{

bool isMetadataFile (const juce::String& nativePath)
{
    // Catches whatever lies inside such a folder, whatever its name. The folder itself has no
    // separator after it and is caught by name below.
    if (nativePath.contains ("/.palvo/") || nativePath.contains ("\\.palvo\\"))
        return true;

    // Without a separator both searches give -1, so the name starts at 0 and is the whole path.
    // Cutting the folders off first keeps their dots out of the extension: "/m/a.b/kick" gives
    // "kick", which has none.
    const auto nameStart = juce::jmax (nativePath.lastIndexOfChar ('/'), nativePath.lastIndexOfChar ('\\')) + 1;
    const auto name = nativePath.substring (nameStart);

    if (name == ".content" || name == ".palvo")
        return true;

    const auto dot = name.lastIndexOfChar ('.');

    if (dot < 0)
        return false;

    // The text from the last dot counts, so the companion "kick.wav.bin" has ".bin" and is
    // metadata, while "kick.wav" is not.
    const auto extension = name.substring (dot);
    return extension == ".bin" || extension == ".preset" || extension == ".zek";
}

//==============================================================================
ComputeCacheTask::ComputeCacheTask()
{
    directories.setParent (this);
}

ComputeCacheTask::ComputeCacheTask (MediaDirectory& mediaDirectory)
    : ComputeCacheTask()
{
    name.set ("Cache " + mediaDirectory.directoryLabel.get());

    const auto* root = getDataRootDirectory (&mediaDirectory);
    // Taken relative to the data root where there is one, because initialize looks the entry up
    // from that root.
    const auto path = root != nullptr ? root->getRelativePath (mediaDirectory, nullptr) : mediaDirectory.getRelativePath();
    directories.setStrings (juce::StringArray (path), false);
}

bool ComputeCacheTask::initialize (juce::String& errorText)
{
    if (directories.getNumElements() == 0)
    {
        errorText = "No specified directory";
        return false;
    }

    auto* root = getDataRootDirectory (this);
    dataRoot.set (root, false);

    if (root == nullptr)
    {
        errorText = "Could not find data root directory";
        return false;
    }

    // Starting again lists afresh and does not add to the files of an earlier run.
    files.clear();

    for (const auto& entry : directories.toStringList())
    {
        auto* directory = root->findFile (entry, nullptr, true, false);

        if (directory == nullptr)
            continue;

        const auto folder = directory->nativeFile.getFile();

        if (! folder.exists())
        {
            errorText = "Directory " + folder.getFullPathName() + " does not exists";
            return false;
        }

        listBelow (folder, Directory::maxLoadDepth);
    }

    // Tested before the metadata is removed: that can bring the count back under the limit and
    // hide that the walk stopped early. Metadata entries therefore use up part of maxFiles too.
    if (files.size() >= maxFiles)
        zek::getCurrentExecutionContext().warning ("Only the first " + juce::String ((juce::int64) maxFiles)
                                                   + " files are cached by " + name.get());

    files.erase (std::remove_if (files.begin(), files.end(),
                                 [] (const juce::File& f) { return isMetadataFile (f.getFullPathName()); }),
                 files.end());
    nextIndex = 0;
    return true;
}

void ComputeCacheTask::listBelow (const juce::File& folder, int depthLeft)
{
    // The depth falls by one per level, so the recursion ends even in a very deep tree.
    if (depthLeft <= 0)
        return;

    // Hidden entries are listed too: the metadata among them is left out afterwards, by name.
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
    {
        // Leaves this level only; each caller meets the same test at its next entry, so the whole
        // walk unwinds without adding more.
        if (files.size() >= maxFiles)
            return;

        const auto path = entry.getFile();
        // Added before its contents are walked, so a folder is brought up to date ahead of what
        // lies in it.
        files.push_back (path);

        // A linked folder may lead back up the tree: it is listed, not entered.
        if (entry.isDirectory() && ! path.isSymbolicLink())
            listBelow (path, depthLeft - 1);
    }
}

bool ComputeCacheTask::step (double& progression, juce::String& text)
{
    const auto size = (juce::int64) files.size();
    auto* root = dataRoot.get();

    // The root is held weakly. If it goes away during the run, the files left are skipped and the
    // task moves on to the previews.
    if (nextIndex < size && root != nullptr)
    {
        if (auto* file = root->getFile (files[(size_t) nextIndex], true))
            file->ensureIsUpToDate();

        // Advances even when the tree gives no file for the path, so such an entry cannot hold the
        // task up. With 200 files the third step shows "3/200 Files" and a progression of 0.015.
        ++nextIndex;
        progression = (double) nextIndex / (double) size;
        text = juce::String (nextIndex) + "/" + juce::String (size) + " Files";
        return true;
    }

    if (auto* engine = findEngine (*this))
    {
        if (auto* previews = findComputeFilePreviewsTask (engine->tasks))
        {
            const auto queued = (double) previews->filesToPreview.size();

            if (queued > 0)
            {
                // The queue belongs to the engine and can be longer than this task's list: 150
                // queued against 100 files gives -0.5, which is limited to 0. The lower bound of 1
                // avoids dividing by zero when nothing was listed.
                progression = juce::jlimit (0.0, 1.0, 1.0 - queued / (double) juce::jmax ((juce::int64) 1, size));
                text = "Making previews...";
                return true;
            }
        }
    }

    // Also reached at once when there is no engine or no preview task, since there is then no
    // queue to wait for.
    progression = 1.0;
    text = "Done";
    return false;
}

PALVO_DEFINE_STATIC_CLASS (ComputeCacheTask)

ComputeCacheTaskClass::ComputeCacheTaskClass()
    : CppClassOf ({ "PalvoTask", false, {}, { ZEK_VARIABLE (ComputeCacheTask, directories, "StringVector", false) } })
{
}

} // namespace palvo
