#pragma once

#include "PalvoSDK/Tests/TestPlugin/TestPluginProbe.h"

#include <juce_core/juce_core.h>

namespace palvo::test
{

/** A plug-in module built for the tests, beside the test program: "PalvoTestPlugin" (the sound one),
    "PalvoTestPluginWithoutEntry", "PalvoTestPluginNullEntry" or "PalvoTestPluginForeignEntry". */
inline juce::File getTestPluginModule (const juce::String& name = "PalvoTestPlugin")
{
    return juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile (name + ".so");
}

/**
    Opens a copy of the test plug-in on its own, so that its record outlives the engine's unload until
    this goes, and clears the record. Make it before loading the plug-in from the same file: a copy
    under another file name is another module with a record of its own.
*/
class TestPluginProbeHandle
{
public:
    explicit TestPluginProbeHandle (const juce::File& module = getTestPluginModule())
    {
        if (handle.open (module.getFullPathName()))
            if (auto function = reinterpret_cast<PalvoTestPluginProbeFunction> (handle.getFunction (PALVO_TEST_PLUGIN_PROBE_FUNCTION)))
                probe = function();

        if (probe != nullptr)
            *probe = {};
    }

    /** The module's record; null when the module did not open. */
    PalvoTestPluginProbe* get() const noexcept      { return probe; }
    PalvoTestPluginProbe* operator->() const noexcept { return probe; }

private:
    juce::DynamicLibrary handle;
    PalvoTestPluginProbe* probe = nullptr;
};

} // namespace palvo::test
