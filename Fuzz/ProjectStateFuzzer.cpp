// Reads arbitrary bytes as the State file of a project document (".project": a show copied from
// elsewhere may be anything, in its current or an older form) and opens it, as the engine does with
// the project of its session. It traps when:
// - the open succeeds without a project, or fails and leaves a project (even in part) behind;
// - a project opened does not have its loading state active;
// - what the project writes does not load back into a new project that writes the same State, or
//   still holds an entry of the older forms ("setup", "animation", "renderingStack", "currentSetup",
//   "setupContent");
// - the pre-pass over the master scene does not end, or the master scene's project is another one;
// - the file's bytes change;
// - closing the document leaves an object of the project in the document's object space.

#include "SdkFuzzSupport.h"

#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/File/Directory.h"
#include "PalvoSDK/Project/Project.h"
#include "PalvoSDK/Project/ProjectDocument.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/State.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Zek/Pointer/ObjectSpace.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace
{
    constexpr size_t maxProjectFuzzInput = 1 << 20;

    void check (bool condition, const char* what)
    {
        if (! condition)
        {
            std::fprintf (stderr, "ProjectStateFuzzer: %s\n", what);
            std::abort();
        }
    }

    /** A folder of the fuzzer's own with the file the inputs are written to, a rendering service
        current on the fuzzing thread and an object space whose root is the folder's directory, made
        once and deleted at the end of the run. */
    struct ProjectFuzzWorld
    {
        ProjectFuzzWorld()
        {
            folder.createDirectory();
            space.setRootObject (directory = new palvo::Directory (folder), true);
        }

        ~ProjectFuzzWorld()
        {
            space.clear();
            folder.deleteRecursively();
        }

        const juce::File folder { juce::File::getSpecialLocation (juce::File::tempDirectory)
                                      .getChildFile ("ProjectStateFuzzer_" + juce::String (getpid())) };
        palvo::RenderingService rendering { palvo::RenderingService::serviceName, palvo::RenderingService::Options() };
        zek::Service::ScopedCurrent current { &rendering };
        zek::ObjectSpace space { "data" };
        palvo::Directory* directory = nullptr;
    };

    ProjectFuzzWorld& getProjectFuzzWorld()
    {
        static ProjectFuzzWorld world;
        return world;
    }

    /** Loads what project writes into a new project, in a space of its own (uids and the weak
        pointers that use them are kept there), and compares what that one writes. */
    void checkRoundTrip (palvo::Project& project)
    {
        const auto written = zek::Object::exportState (project, true, true);
        check (written != nullptr, "a project writes no State");

        for (auto* legacyName : { "setup", "animation", "renderingStack", "currentSetup", "setupContent" })
            check (written->indexOfVariable (legacyName) < 0, "a project writes an entry of an older form");

        zek::ToStringExecutionContext context;
        zek::ObjectSpace copySpace { "copy" };
        auto* holder = new zek::ObjectOwnedPointer();
        copySpace.setRootObject (holder, true);
        auto pointer = zek::makeState();
        pointer->setOwnedState (written);
        zek::loadObjectFromState (*holder, context, pointer, false);
        auto* copy = dynamic_cast<palvo::Project*> (holder->get());
        check (copy != nullptr, "what a project writes loads no project");
        const auto again = zek::Object::exportState (*copy, true, true);
        copySpace.clear();
        if (again == nullptr || ! again->equals (*written))
        {
            std::fprintf (stderr, "written:\n%s\nloaded back:\n%s\n%s\n", written->toText().toRawUTF8(),
                          again != nullptr ? again->toText().toRawUTF8() : "none", context.getText().toRawUTF8());
            check (false, "what a project writes does not load back the same");
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    palvo::fuzz::initialiseSdkObjectModelOnce();

    if (size > maxProjectFuzzInput)
        return 0;

    auto& world = getProjectFuzzWorld();
    const auto path = world.folder.getChildFile ("Fuzz.project");

    if (! path.replaceWithData (data, size))
        return 0;

    auto* document = new palvo::ProjectDocument (path);
    world.directory->files.append (document, true);

    zek::SuccessStatus status;
    const bool opened = document->load (status);

    auto* project = dynamic_cast<palvo::Project*> (document->getContent());
    check (! opened || project != nullptr, "a project document opens without a project");
    check (! status.isError() || document->getContent() == nullptr, "a failed open leaves a content");
    check (status.isError() || ! document->isLoaded() || project != nullptr, "a project document holds another content");

    const auto uid = project != nullptr ? project->getUid() : 0;

    if (project != nullptr)
    {
        check (project->loading.getValue() == zek::ActivationState::active, "an opened project is not loading");
        checkRoundTrip (*project);
        project->masterScene.runPrePass (glm::mat4 (1.0f));
        check (palvo::findProject (project->masterScene) == project, "the master scene belongs to another project");
    }

    juce::MemoryBlock after;
    check (path.loadFileAsData (after) || size == 0, "the file cannot be read again");
    check (after.getSize() == size && (size == 0 || std::memcmp (after.getData(), data, size) == 0), "the file was written over");

    document->unload();
    check (uid == 0 || world.space.findObject (uid) == nullptr, "a closed project leaves objects behind");
    world.directory->files.remove (document, true);
    return 0;
}
