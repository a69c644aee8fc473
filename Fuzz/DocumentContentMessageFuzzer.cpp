// Reads arbitrary State text as a document content message that a peer of the session sent, and
// executes it on a rendering service whose data root has one media directory "Media" in a temporary
// folder (a document, a folder with a document, an empty folder and a plain file in it), beside a
// folder "Outside". It traps when:
// - anything is made, changed or removed in the temporary folder other than inside "Media";
// - a file of the data tree has its native file outside "Media";
// - the data root is no longer the root of the data space.
// The media folder and the data root are made again for each input.

#include "SdkFuzzSupport.h"

#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/File/Message/DocumentContentMessage.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Network/Service.h"

#include <unistd.h>

#include <cstdlib>

namespace
{
    constexpr size_t maxDocumentContentFuzzInput = 1u << 14;

    void checkDocumentContent (bool condition)
    {
        if (! condition)
            std::abort();
    }

    /** The rendering service the message runs on, reporting nowhere. */
    class DocumentContentFuzzService : public palvo::RenderingService
    {
    public:
        DocumentContentFuzzService() : RenderingService (palvo::RenderingService::serviceName, {}) {}
        zek::ExecutionContext& getExecutionContext() noexcept override  { return quiet; }

        zek::ToStringExecutionContext quiet { nullptr };
    };

    /** Every file and folder below folder with its size (-1 for a folder), sorted. */
    juce::StringArray listDocumentContentFolder (const juce::File& folder)
    {
        juce::StringArray entries;

        for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories))
            entries.add (entry.getFile().getRelativePathFrom (folder) + " " + juce::String (entry.isDirectory() ? -1 : entry.getFileSize()));

        entries.sort (false);
        return entries;
    }

    struct DocumentContentFuzzWorld
    {
        DocumentContentFuzzWorld()
        {
            const auto outside = folder.getChildFile ("Outside/c.txt");
            outside.getParentDirectory().createDirectory();
            outside.replaceWithText ("x");
            outsideListing = listDocumentContentFolder (getOutsideFolder());
        }

        ~DocumentContentFuzzWorld()
        {
            const zek::Service::ScopedCurrent current (&rendering);
            rendering.dataSpace.clear();
            folder.deleteRecursively();
        }

        juce::File getMediaFolder() const       { return folder.getChildFile ("Media"); }
        juce::File getOutsideFolder() const     { return folder.getChildFile ("Outside"); }

        /** The media folder as each input finds it, and a new data root over it. */
        palvo::DataRootDirectory& makeDataRoot()
        {
            rendering.dataSpace.clear();
            getMediaFolder().deleteRecursively (false);

            const std::pair<const char*, const char*> files[] =
            {
                { "Shows/Intro.compo", "{content = => 'Compo {label = \"intro\"}}" },
                { "Shows/Notes.txt",   "notes" },
                { "Show.project/.content", "{content = => 'Project {label = \"show\"}}" },
                { "Empty/.palvo/cache.dat", "" },
            };

            for (auto& [path, text] : files)
            {
                const auto file = getMediaFolder().getChildFile (path);
                file.getParentDirectory().createDirectory();
                file.replaceWithText (text);
            }

            auto* root = new palvo::DataRootDirectory();
            rendering.dataSpace.setRootObject (root, true);
            root->configuration.addMediaDirectory ("Media", getMediaFolder(), false);
            root->applyMediaDirectoriesConfiguration();
            return *root;
        }

        const juce::File folder { juce::File::getSpecialLocation (juce::File::tempDirectory)
                                      .getChildFile ("DocumentContentMessageFuzzer_" + juce::String (getpid())) };
        DocumentContentFuzzService rendering;
        juce::StringArray outsideListing;
    };

    DocumentContentFuzzWorld& getDocumentContentFuzzWorld()
    {
        static DocumentContentFuzzWorld made;
        return made;
    }

    /** Every file below start has its native file in the media folder (or none). */
    void checkNativeFilesInside (palvo::File& start, const juce::File& mediaFolder)
    {
        std::vector<palvo::File*> pending { &start };

        while (! pending.empty())
        {
            auto* file = pending.back();
            pending.pop_back();
            const auto native = file->nativeFile.getFile();
            checkDocumentContent (native == juce::File() || native == mediaFolder || native.isAChildOf (mediaFolder));

            for (int i = 0; i < file->getNumSubFiles(); ++i)
                if (auto* sub = file->getSubFile (i))
                    pending.push_back (sub);
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    palvo::fuzz::initialiseSdkObjectModelOnce();

    const auto text = zek::fuzz::inputAsText (data, size, maxDocumentContentFuzzInput);

    if (! text.has_value())
        return 0;

    auto& world = getDocumentContentFuzzWorld();
    const zek::Service::ScopedCurrent current (&world.rendering);
    auto& context = world.rendering.getExecutionContext();
    auto state = zek::State::readFromText (context, *text, "fuzz");

    if (state == nullptr)
        return 0;

    auto& root = world.makeDataRoot();

    {
        palvo::DocumentContentMessage message;
        zek::loadObjectFromState (message, context, state, false);
        message.execute (context);
    }

    checkDocumentContent (world.rendering.dataSpace.getRoot() == &root);
    checkDocumentContent (world.folder.findChildFiles (juce::File::findFilesAndDirectories, false).size() == 2);
    checkDocumentContent (listDocumentContentFolder (world.getOutsideFolder()) == world.outsideListing);
    checkNativeFilesInside (root.mediaDirectories, world.getMediaFolder());
    return 0;
}
