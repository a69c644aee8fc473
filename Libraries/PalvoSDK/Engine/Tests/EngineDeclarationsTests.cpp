/*
 * Checks the engine's registered class declarations against a copy written out by hand, so that a
 * renamed, retyped or moved variable fails a test. A table of expected classes goes row by row
 * through the shared declaration checker. A second, shorter table then looks up single variables
 * by class and name and compares their read-only flag, and a last check reads one display name. A
 * deliberate change to a declaration therefore has to be made in these tables too.
 */
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "Zek/Network/Tests/DeclarationsTestSupport.h"

namespace palvo::enginetest
{
namespace
{

using zek::declarationstest::ExpectedClass;
using zek::declarationstest::expectDeclaration;
using PalvoSDKEngineDeclarationsTest = EngineModelTest;

// The test makes no engine object of its own: it works on class names and on what zek::findClass
// returns for them, so the classes must be registered before the body runs.
TEST_F (PalvoSDKEngineDeclarationsTest, EngineClassesDeclareTheirVariablesInOrderWithTheirTypes)
{
    // A row holds the class name, its base type, a flag that is false throughout, and the
    // variables as name and type in declaration order. Types are written with their parameters, as
    // in "Option(ProcessAffinityMask)" or "OwnedVector(Device)", so a changed element type counts
    // as a difference. ProcessAffinityMask has an empty list because it is expected to add nothing
    // to MemorySize. Names must follow the declared spelling exactly, frameTimeMesurementAfterSwap
    // included.
    const ExpectedClass table[] =
    {
        { "FrameInformation", "Object", false,
          { { "time", "Seconds" }, { "deltaTime", "Seconds" }, { "number", "PositiveInteger" }, { "rate", "FramePerSecond" },
            { "imperfectRate", "FramePerSecond" }, { "rateCurveHistorySize", "PositiveInteger" }, { "rateCurve", "SampledRealFunction" },
            { "synchronous", "Boolean" }, { "clockSync", "Boolean" }, { "outputToLog", "Boolean" }, { "logTrig", "Trigger" },
            { "profile", "Boolean" }, { "lastUnsyncTime", "Seconds" } } },
        { "PalvoServer", "NetworkServer", false, { { "running", "Boolean" }, { "connections", "OwnedVector(NetworkConnection)" } } },
        { "RenderingClockAdvancedParameters", "Object", false,
          { { "frameTimeMesurementAfterSwap", "Boolean" }, { "updateAfterRender", "Boolean" }, { "useImperfectClock", "Boolean" },
            { "externalClockSource", "DeviceSelector" }, { "externalClockTimeBase", "VideoTimeBase" } } },
        { "ProcessAffinityMask", "MemorySize", false, {} },
        { "EngineGeneralConfiguration", "Object", false,
          { { "profile", "Boolean" }, { "wasProfiling", "Boolean" }, { "outputStatus", "EngineOutputStatus" }, { "onAir", "Boolean" },
            { "disableAeroOnStartup", "Boolean" }, { "graphicsContextConfiguration", "GraphicsContextConfiguration" },
            { "requestedFrameRate", "VideoTimeBase" }, { "enableAutomaticPreviews", "Boolean" },
            { "automaticPreviewsWhenOnAir", "Boolean" }, { "currentCanvasUnit", "CanvasUnit" }, { "currentUniverseUnit", "UniverseUnit" },
            { "disableEdidManagement", "Boolean" }, { "flushStrategy", "FlushStrategy" },
            { "renderingClockAdvancedParameters", "RenderingClockAdvancedParameters" }, { "enableProcessLauncher", "Boolean" },
            { "customProcessAffinityMask", "Option(ProcessAffinityMask)" } } },
        { "EngineNetworkConfiguration", "Object", false,
          { { "runServer", "Boolean" }, { "address", "LocalNetworkAddress" }, { "disablePerServerContentLoading", "Boolean" },
            { "disablePerServerToolsLoading", "Boolean" }, { "detachedFromSession", "Boolean" }, { "enableNDIRemoteViewport", "Boolean" },
            { "ndiRemoteViewportAsynchronous", "Boolean" }, { "ndiRemoteViewportGroup", "String" }, { "ndiSourceGroup", "String" },
            { "customNdiSourceIps", "OwnedVector(HostIdentifier)" } } },
        { "EngineConfiguration", "Object", false,
          { { "general", "EngineGeneralConfiguration" }, { "builtinVideoOutputs", "OwnedVector(VideoOutputDeviceConfiguration)" },
            { "additionalVideoOutputs", "OwnedVector(VideoOutputDeviceConfiguration)" },
            { "graphicsWindows", "OwnedVector(GraphicsWindowConfiguration)" }, { "videoInputs", "OwnedVector(VideoInputDeviceConfiguration)" },
            { "controlDevices", "OwnedVector(ControlDeviceConfiguration)" }, { "audioInput", "AudioInputConfiguration" },
            { "audioOutput", "AudioOutputConfiguration" }, { "clockInputs", "OwnedVector(ClockInputConfiguration)" },
            { "network", "EngineNetworkConfiguration" } } },
        { "RenderingContext", "Object", false, { { "frameInformation", "FrameInformation" } } },
        { "Engine", "Object", false,
          { { "configuration", "EngineConfiguration" }, { "systemStats", "SystemStats" },
            { "graphicsContextProperties", "GraphicsContextProperties" }, { "server", "PalvoServer" },
            { "deviceFactories", "OwnedVector(DeviceFactory)" }, { "devices", "OwnedVector(Device)" },
            { "graphicsWindows", "OwnedVector(GraphicsWindow)" }, { "pipeGraphicsOutputs", "OwnedVector(GraphicsOutput)" },
            { "renderingContext", "RenderingContext" }, { "flushUnreferencedObjects", "Trigger" }, { "shouldRestart", "Trigger" },
            { "invalidateConfiguration", "Trigger" }, { "enforceAutoSave", "Boolean" }, { "working", "Boolean" },
            { "tasks", "RootGroupTask" }, { "issues", "GroupIssue" }, { "memoryBlockDescription", "MemoryBlockDescription" },
            { "currentlyDiffusedTextureGenerator", "ObjectWeakPointer" }, { "mirroringTimeCurve", "SampledRealFunction" },
            { "updateTimeCurve", "SampledRealFunction" }, { "renderTimeCurve", "SampledRealFunction" },
            { "ioChannel", "IOChannelAssignment" }, { "objectsChangedWhileDetached", "ObjectSelection" } } },
        { "SampledRealFunction", "ScalarFunction({input=PositiveInteger,output=Real})", false, { { "values", "Float32Buffer" } } },
    };

    // Nothing here returns early, so one run reports the differences of every row and not just
    // those of the first class that fails.
    for (auto& row : table)
        expectDeclaration (row);

    // Measured values and reports are read-only; settings are not.
    struct ReadOnly { const char* className; const char* variable; bool readOnly; };
    // A sample, not a full list. FrameInformation and Engine appear with both values (time is
    // read-only, outputToLog is not; systemStats is, devices is not), which shows that the flag
    // belongs to the variable and not to its class.
    const ReadOnly readOnly[] =
    {
        { "FrameInformation", "time", true }, { "FrameInformation", "clockSync", true }, { "FrameInformation", "lastUnsyncTime", true },
        { "FrameInformation", "outputToLog", false }, { "RenderingClockAdvancedParameters", "externalClockTimeBase", true },
        { "Engine", "systemStats", true }, { "Engine", "working", true }, { "Engine", "devices", false },
        { "EngineGeneralConfiguration", "profile", false },
    };

    for (auto& c : readOnly)
    {
        auto* cls = zek::findClass (c.className);
        // Fatal, because the pointer is used on the next line. An unknown class name ends the
        // whole test here, so the remaining rows and the display name below go unchecked.
        ASSERT_NE (cls, nullptr);
        auto* declaration = cls->getVariableDeclaration (c.variable);
        ASSERT_NE (declaration, nullptr) << c.className << "." << c.variable;
        // Not fatal: a wrong flag is noted and the loop goes on. The message carries class and
        // variable because all rows fail on this same line.
        EXPECT_EQ (declaration->isReadOnly(), c.readOnly) << c.className << "." << c.variable;
    }

    // The GPU settings are named for the operator; the builtin outputs are not edited by hand.
    auto* configurationClass = zek::findClass ("EngineConfiguration");
    // The expected text differs from the variable's name, so it can only come from the
    // friendlyName attribute of the declaration.
    EXPECT_EQ (configurationClass->getStringAttribute (configurationClass->getVariableDeclaration ("graphicsWindows"), "friendlyName", {}),
               "GPU Settings");
}

} // namespace
} // namespace palvo::enginetest
