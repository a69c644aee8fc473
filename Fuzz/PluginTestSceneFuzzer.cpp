// Feeds arbitrary bytes to the test plug-in's reader of tiny text scenes, as a media folder may hold
// any file named ".tscene". It traps when:
// - nothing comes out and no error was reported, or a scene comes out with an error reported;
// - the statistics of a scene that came out count more meshes than the text has lines.

#include "SdkFuzzSupport.h"

#include "PalvoSDK/File/Scene3d/Scene3dFile.h"
#include "PalvoSDK/Tests/TestPlugin/PluginTestSceneFileFormat.h"

#include <cstdlib>

namespace
{
    constexpr size_t maxPluginTestSceneFuzzInput = 1 << 16;

    void checkPluginTestScene (bool condition)
    {
        if (! condition)
            std::abort();
    }

    /** Counts the errors it is told. */
    class PluginTestSceneFuzzErrors : public zek::ExecutionContextView
    {
    public:
        explicit PluginTestSceneFuzzErrors (int& target) : count (target) {}
        void error (const juce::String&) override   { ++count; }

    private:
        int& count;
    };
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > maxPluginTestSceneFuzzInput)
        return 0;

    palvo::fuzz::initialiseSdkObjectModelOnce();

    int errors = 0;
    zek::ExecutionContext context;
    context.addView (std::make_unique<PluginTestSceneFuzzErrors> (errors));

    juce::String codec, author;
    const auto scene = palvotestplugin::readPluginTestScene (reinterpret_cast<const char*> (data), size, context, codec, author);

    if (scene == nullptr)
    {
        checkPluginTestScene (errors > 0);
        return 0;
    }

    checkPluginTestScene (errors == 0);

    palvo::Scene3dFile file;
    file.computeStatistics (*scene);
    checkPluginTestScene ((size_t) file.meshes.getValue() <= size / 4 + 1);
    return 0;
}
