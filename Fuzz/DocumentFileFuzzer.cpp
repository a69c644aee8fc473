// Reads arbitrary bytes as the State file of a composition document (a copy from elsewhere may be
// anything) and opens it, as the data tree does when the document gains its first user. It traps
// when:
// - the open fails yet the document holds a content, or succeeds without one;
// - a content element opened does not have its loading state active;
// - opening the same file again while its content is open takes the content over instead of being
//   refused (for a content that carries its uid);
// - closing the document leaves an object of its content in the document's object space.

#include "SdkFuzzSupport.h"

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/File/Directory.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/File/File.h"
#include "Zek/Pointer/ObjectSpace.h"

#include <unistd.h>

namespace
{
    constexpr size_t maxDocumentFuzzInput = 1 << 20;

    void checkDocument (bool condition)
    {
        if (! condition)
            std::abort();
    }

    /** A folder of the fuzzer's own with the file the inputs are written to, a rendering service
        current on the fuzzing thread and an object space whose root is the folder's directory, made
        once and deleted at the end of the run. */
    struct DocumentFuzzWorld
    {
        DocumentFuzzWorld()
        {
            folder.createDirectory();
            space.setRootObject (directory = new palvo::Directory (folder), true);
        }

        ~DocumentFuzzWorld()
        {
            space.clear();
            folder.deleteRecursively();
        }

        const juce::File folder { juce::File::getSpecialLocation (juce::File::tempDirectory)
                                      .getChildFile ("DocumentFileFuzzer_" + juce::String (getpid())) };
        palvo::RenderingService rendering { palvo::RenderingService::serviceName, palvo::RenderingService::Options() };
        zek::Service::ScopedCurrent current { &rendering };
        zek::ObjectSpace space { "data" };
        palvo::Directory* directory = nullptr;
    };

    DocumentFuzzWorld& getDocumentFuzzWorld()
    {
        static DocumentFuzzWorld world;
        return world;
    }

    /** A new document of the folder for the input's file, held by the folder's directory. */
    palvo::Document& addDocument (DocumentFuzzWorld& world, const juce::File& path)
    {
        auto document = palvo::Document::createForExtension (path, ".compo");
        checkDocument (document != nullptr);
        auto* added = document.release();
        world.directory->files.append (added, true);
        return *added;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    palvo::fuzz::initialiseSdkObjectModelOnce();

    if (size > maxDocumentFuzzInput)
        return 0;

    auto& world = getDocumentFuzzWorld();
    const auto path = world.folder.getChildFile ("Fuzz.compo");

    if (! path.replaceWithData (data, size))
        return 0;

    auto& document = addDocument (world, path);
    zek::SuccessStatus status;
    const bool opened = document.open (status, {});

    checkDocument (! (opened && ! document.isLoaded()));
    checkDocument (! (status.isError() && document.isLoaded()));

    if (auto* element = dynamic_cast<palvo::Element*> (document.getContent()))
        checkDocument (element->loading.getValue() == zek::ActivationState::active);

    const auto uid = document.isLoaded() ? document.getContent()->getUid() : 0;

    // A second document of the same file is a copy of an open one when the content keeps its uid.
    if (document.isLoaded())
    {
        auto* before = document.getContent();
        auto& copy = addDocument (world, path);
        zek::SuccessStatus copyStatus;
        const bool copyOpened = copy.open (copyStatus, {});

        if (world.space.findObject (uid) == document.getContent())
            checkDocument (! copyOpened || copy.getContent() != document.getContent());

        checkDocument (document.getContent() == before);

        world.directory->files.remove (&copy, true);
    }

    document.unload();
    checkDocument (uid == 0 || world.space.findObject (uid) == nullptr);
    world.directory->files.remove (&document, true);
    return 0;
}
