// Reads arbitrary text as a stored file path, as documents, sessions and file messages carry it: as
// the plain string State of a file reference, as a path the data root resolves from the media
// directories or from a document, and as the path of a new file to write. It traps when:
// - a relative path finds a file, or names a place to write, outside the media directory's folder;
// - a file found is not one of the data root's tree;
// - a reference does not keep the text it was loaded from as its path.

#include "SdkFuzzSupport.h"

#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/File/CompositeFile.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/File/Reference/FileReference.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Network/Service.h"

#include <unistd.h>

namespace
{
    constexpr size_t maxDataTreePathFuzzInput = 4096;

    void checkDataTreePath (bool condition)
    {
        if (! condition)
            std::abort();
    }

    /** The rendering service the lookups run on, reporting nowhere. */
    class DataTreePathFuzzService : public palvo::RenderingService
    {
    public:
        DataTreePathFuzzService() : RenderingService (palvo::RenderingService::serviceName, {}) {}
        zek::ExecutionContext& getExecutionContext() noexcept override  { return quiet; }

        zek::ToStringExecutionContext quiet { nullptr };
    };

    /** A data tree of the fuzzer's own, made once, with its media directory "Media" holding two
        folders of files, beside a folder outside it; deleted at the end of the run. */
    struct DataTreePathFuzzTree
    {
        DataTreePathFuzzTree()
        {
            for (auto* path : { "Media/Shows/a.png", "Media/Shows/Intro.compo", "Media/Common/b.png", "Outside/c.txt" })
            {
                const auto file = folder.getChildFile (path);
                file.getParentDirectory().createDirectory();
                file.replaceWithText ("x");
            }

            zek::Service::ScopedCurrent current (&rendering);
            root.configuration.addMediaDirectory ("Media", getMediaFolder(), false);
            root.applyMediaDirectoriesConfiguration();
        }

        ~DataTreePathFuzzTree()     { folder.deleteRecursively(); }

        juce::File getMediaFolder() const   { return folder.getChildFile ("Media"); }

        const juce::File folder { juce::File::getSpecialLocation (juce::File::tempDirectory)
                                      .getChildFile ("DataTreePathFuzzer_" + juce::String (getpid())) };
        DataTreePathFuzzService rendering;
        palvo::DataRootDirectory root;
    };

    DataTreePathFuzzTree& getDataTreePathFuzzTree()
    {
        static DataTreePathFuzzTree made;
        return made;
    }

    bool isInDataTree (const palvo::File& file, const palvo::DataRootDirectory& root)
    {
        for (auto* o = file.getParent(); o != nullptr; o = o->getParent())
            if (o == &root)
                return true;

        return false;
    }

    /** A file found for a relative path lies in the tree and, unless a placeholder, in the media folder. */
    void checkFound (palvo::File* found, DataTreePathFuzzTree& tree, bool relative)
    {
        if (found == nullptr)
            return;

        checkDataTreePath (isInDataTree (*found, tree.root));

        if (! relative || dynamic_cast<palvo::MissingFile*> (found) != nullptr || found == &tree.root.mediaDirectories)
            return;

        const auto native = found->nativeFile.getFile();
        checkDataTreePath (native == tree.getMediaFolder() || native.isAChildOf (tree.getMediaFolder()));
    }

    /** Empties what lookups made on demand, so that a run does not keep growing. */
    void forgetMadeFiles (palvo::DataRootDirectory& root)
    {
        root.missingFiles.files.setElements ({}, true);
        root.externalFiles.files.setElements ({}, true);
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    palvo::fuzz::initialiseSdkObjectModelOnce();

    const auto text = zek::fuzz::inputAsText (data, size, maxDataTreePathFuzzInput);

    if (! text.has_value())
        return 0;

    auto& tree = getDataTreePathFuzzTree();
    const zek::Service::ScopedCurrent current (&tree.rendering);
    auto& context = tree.rendering.getExecutionContext();
    const auto relative = ! juce::File::isAbsolutePath (*text);
    auto& root = tree.root;

    auto* shows = root.findFile ("Media/Shows", nullptr, true, false);
    auto* intro = root.findFile ("Media/Shows/Intro.compo", nullptr, true, false);
    checkDataTreePath (shows != nullptr && intro != nullptr);

    checkFound (root.findFile (*text, nullptr, true, true), tree, relative);
    checkFound (root.findFile (*text, intro, true, true), tree, relative);
    checkFound (root.findFile (*text, shows, false, false), tree, relative);

    // A place to write: inside the media folder for a relative path, or nowhere.
    palvo::CompositeFile* composite = nullptr;
    const auto target = root.getNativeFileForPath (*text, "compo", composite);

    if (relative && target != juce::File())
        checkDataTreePath (target.isAChildOf (tree.getMediaFolder()) && composite != nullptr);

    // A reference stored as a plain string.
    root.session.set (new palvo::Session(), true);
    auto& reference = root.getSession()->projectFile;
    zek::loadObjectFromState (reference, context, zek::makeState (*text), false);
    checkDataTreePath (reference.getPath() == *text);
    checkFound (reference.getFile (true), tree, relative);
    juce::ignoreUnused (reference.getFileName(), reference.toString());

    const auto native = reference.getNativeFile();

    if (relative && native != juce::File() && reference.getFile (false) == nullptr)
        checkDataTreePath (native.isAChildOf (tree.getMediaFolder()));

    root.session.set (nullptr, true);
    forgetMadeFiles (root);
    return 0;
}
