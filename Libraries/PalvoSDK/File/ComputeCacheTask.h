#pragma once

#include "PalvoSDK/Type/PalvoTask.h"
#include "Zek/Container/StringVector.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <vector>

namespace palvo
{

class DataRootDirectory;
class MediaDirectory;

/** Whether a path of the machine is one of the data tree's own cache, companion and metadata files:
    the file name is ".content" or ".palvo", the extension (after the name's last ".") is ".bin",
    ".preset" or ".zek", or the path goes through a folder ".palvo" ("/.palvo/" or "\.palvo\").
    Compared case-sensitively. Any thread. */
bool isMetadataFile (const juce::String& nativePath);

//==============================================================================
/**
    The engine task that brings every file and folder below some directories of the data tree up to
    date, which writes their folder caches and queues the previews they lack, then waits until the
    engine's preview task has made those previews. One file per step, so that a large media folder is
    spread over many frames.

    Its declared variable `directories` holds the data-tree paths of the directories to walk. The
    walk is listed once, by initialize: every entry below each directory at any depth (the listing
    order of the file system), the data tree's own metadata files left out (isMetadataFile). Linked
    folders are not followed, and the walk goes at most Directory::maxLoadDepth levels down and lists
    at most maxFiles entries.

    Runs on the thread that updates the engine's task group (the rendering service's), where the data
    tree lives.
*/
class ComputeCacheTask : public PalvoTask
{
public:
    /** No directory: the creator fills `directories`. */
    ComputeCacheTask();
    /** The task of one media directory: named "Cache " + its label, its one directory the media
        directory's data-tree path. */
    explicit ComputeCacheTask (MediaDirectory& mediaDirectory);

    zek::StringVector directories;

    /** The entries one task lists at most; the rest of a larger tree is left out, with a warning. */
    static constexpr size_t maxFiles = 4 * 1024 * 1024;

    /** Lists the files to process. False with "No specified directory" (no entry), "Could not find
        data root directory", or "Directory " + path + " does not exists" (an entry whose file object
        has no folder on the disk). An entry that names nothing in the tree is skipped. */
    bool initialize (juce::String& errorText) override;
    /** Brings the next file up to date ("n/size Files"); once all are, "Making previews..." while
        the engine's preview task still has files queued; then "Done" and the task ends. */
    bool step (double& progression, juce::String& text) override;

    /** The files still listed for processing (for the views and the tests). */
    size_t getNumListedFiles() const noexcept       { return files.size(); }

    static zek::Class* getStaticClass() noexcept;

private:
    zek::WeakPointer<DataRootDirectory> dataRoot;
    std::vector<juce::File> files;
    juce::int64 nextIndex = 0;

    /** Appends what lies below folder, depthLeft levels down. */
    void listBelow (const juce::File& folder, int depthLeft);
};

/** The meta-class "ComputeCacheTask": base "PalvoTask", variable directories ("StringVector"). */
class ComputeCacheTaskClass : public zek::CppClassOf<ComputeCacheTask, ComputeCacheTaskClass>
{
public:
    ComputeCacheTaskClass();
};

} // namespace palvo
