// Reads arbitrary text as the name of a document version, as a version message from another
// service or machine carries it (well-formed UTF-8, as the State readers give it), and asks a folder document and a single-file document for the
// version's file and reads the version's State. It traps when:
// - a version file is anywhere but directly inside the document's ".versions" folder, or, for the
//   single-file document, is not named after the document's file;
// - a version that was never written reads as a State (a name that climbs out of the folder and
//   finds the document's own State would).

#include "SdkFuzzSupport.h"

#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/File/Directory.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/File/File.h"
#include "Zek/Core/Utf8Validation.h"
#include "Zek/Pointer/ObjectSpace.h"

#include <cstring>

#include <unistd.h>

namespace
{
    constexpr size_t maxVersionNameFuzzInput = 4096;

    void checkVersion (bool condition)
    {
        if (! condition)
            std::abort();
    }

    /** A folder of the fuzzer's own holding a folder document and a single-file document, both
        readable, in an object space of a rendering service current on the fuzzing thread. */
    struct VersionFuzzWorld
    {
        VersionFuzzWorld()
        {
            folder.createDirectory();
            folderDocumentPath.createDirectory();
            folderDocumentPath.getChildFile (".content").replaceWithText ("{content = => 'Scene {}}");
            singleDocumentPath.replaceWithText ("{content = => 'Scene {}}");
            space.setRootObject (directory = new palvo::Directory (folder), true);

            for (const auto& path : { folderDocumentPath, singleDocumentPath })
            {
                auto document = palvo::Document::createForExtension (path, ".compo");
                checkVersion (document != nullptr);
                documents.push_back (document.get());
                directory->files.append (document.release(), true);
            }
        }

        ~VersionFuzzWorld()
        {
            space.clear();
            folder.deleteRecursively();
        }

        const juce::File folder { juce::File::getSpecialLocation (juce::File::tempDirectory)
                                      .getChildFile ("DocumentVersionNameFuzzer_" + juce::String (getpid())) };
        const juce::File folderDocumentPath { folder.getChildFile ("Folder.compo") };
        const juce::File singleDocumentPath { folder.getChildFile ("Single.compo") };
        palvo::RenderingService rendering { palvo::RenderingService::serviceName, palvo::RenderingService::Options() };
        zek::Service::ScopedCurrent current { &rendering };
        zek::ObjectSpace space { "data" };
        palvo::Directory* directory = nullptr;
        std::vector<palvo::Document*> documents;
    };

    VersionFuzzWorld& getVersionFuzzWorld()
    {
        static VersionFuzzWorld world;
        return world;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    palvo::fuzz::initialiseSdkObjectModelOnce();

    if (size > maxVersionNameFuzzInput)
        return 0;

    // The State readers that bring messages give well-formed UTF-8 only (no overlong form, which
    // JUCE's own check lets through), and a text holds no zero byte.
    const auto* bytes = reinterpret_cast<const char*> (data);

    if (! zek::utf8::isWellFormed (bytes, size) || std::memchr (bytes, 0, size) != nullptr)
        return 0;

    auto& world = getVersionFuzzWorld();
    const auto name = juce::String::fromUTF8 (reinterpret_cast<const char*> (data), (int) size);

    for (auto* document : world.documents)
    {
        const auto path = document->nativeFile.getFile();
        const auto asFolder = path.isDirectory();
        const auto versions = asFolder ? path.getChildFile (".versions") : path.getSiblingFile (".versions");
        const auto file = document->getVersionFile (name);

        if (file != juce::File() && document->isModifiable())
        {
            checkVersion (file.getParentDirectory() == versions);
            checkVersion (asFolder || file.getFileName().startsWith (path.getFileName() + "."));
        }

        // Nothing was ever written as a version: no name reads a State.
        if (name.isNotEmpty())
            checkVersion (palvo::Document::readDocumentState (path, name) == nullptr);
    }

    return 0;
}
