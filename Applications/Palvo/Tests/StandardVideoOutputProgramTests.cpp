// The window's video output in the engine program: the plug-in built into the program's "Plugins"
// folder loads with it, and the outputs configured of its factory size the program's window.

#include "EngineProcessRun.h"

namespace
{

using namespace palvoprogramtest;

/** An engine configuration with one window, its output on, and an output of the window plug-in's
    factory at each rectangle ("name x y width height"). */
juce::String windowOutputsConfiguration (const juce::StringArray& outputs)
{
    juce::String text ("'EngineConfiguration\n{\n  graphicsWindows = {=> {name = \"Window\", enableOutput = true}},\n"
                       "  additionalVideoOutputs =\n  {\n");

    for (int i = 0; i < outputs.size(); ++i)
    {
        const auto fields = juce::StringArray::fromTokens (outputs[i], " ", {});
        text << "    => {name = \"" << fields[0] << "\", "
             << "deviceIdentifier = => 'StringDeviceIdentifier {factory = \"Standard Video Output\", value = \"" << fields[0] << "\"}, "
             << "deviceVariables = => {position = {x = " << fields[1] << ", y = " << fields[2] << "}, "
             << "resolution = {width = " << fields[3] << ", height = " << fields[4] << "}}}"
             << (i + 1 < outputs.size() ? ",\n" : "\n");
    }

    return text + "  }\n}\n";
}

TEST (PalvoProgram, TheWindowOutputPluginLoadsFromThePluginsFolderAndItsOutputsSpanTheWindow)
{
    auto* display = XOpenDisplay (nullptr);
    ASSERT_NE (display, nullptr) << "the test runs under a virtual X server";

    // The plug-ins as the build put them beside the program (and its install file holds them).
    EngineRun run;
    const auto builtPlugins = juce::File (PALVO_EXECUTABLE).getSiblingFile ("Plugins");
    ASSERT_TRUE (builtPlugins.getChildFile ("StandardVideoOutput.so").existsAsFile()) << builtPlugins.getFullPathName();
    ASSERT_TRUE (builtPlugins.copyDirectoryTo (run.getPluginsFolder()));

    const auto file = run.getEngineConfiguration();
    ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (file.replaceWithText (windowOutputsConfiguration ({ "Main 40 30 320 200", "Side 360 50 160 120" })));

    ASSERT_TRUE (run.start ({ "--address", "127.0.0.1", "--port", juce::String (findFreeTcpPort()) }, true));
    ASSERT_TRUE (run.waitForLog (runningMark, 60000)) << run.getOutput() << run.getLogs();

    // Window 0 spans both outputs: from (40, 30) to (520, 230).
    juce::StringArray windows;
    const auto deadline = juce::Time::getMillisecondCounter() + 20000;

    while (juce::Time::getMillisecondCounter() < deadline && (windows.size() != 1 || windows[0] != "40 30 480 200"))
    {
        juce::Thread::sleep (20);
        windows = findWindowAreas (display, "Window");
    }

    EXPECT_EQ (windows.joinIntoString (", "), "40 30 480 200") << run.getOutput() << run.getLogs();
    expectCleanStop (run);

    const auto logs = run.getLogs();
    EXPECT_TRUE (logs.contains ("Loading " + run.getPluginsFolder().getChildFile ("StandardVideoOutput.so").getFullPathName())) << logs;
    EXPECT_TRUE (logs.contains ("Registering device factory Standard Video Output")) << logs;
    EXPECT_FALSE (logs.contains ("Devices of type Standard Video Output are unavailable")) << logs;
    EXPECT_FALSE (logs.contains ("Could not create device")) << logs;

    // The configuration keeps each output's settings as the device has them.
    const auto saved = file.loadFileAsString();
    EXPECT_TRUE (saved.contains ("position = {x = 360, y = 50}")) << saved;
    XCloseDisplay (display);
}

} // namespace
