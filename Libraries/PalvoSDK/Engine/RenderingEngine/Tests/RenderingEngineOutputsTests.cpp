/*
 * Checks how the rendering engine turns devices and configurations into window bounds, channel
 * totals and factory refreshes. Configurations are the source and windows the copy: fitting writes
 * the union of the output rectangles into the first window configuration, and
 * configureGraphicsWindows then copies each configuration to the window at the same index, after
 * clamping it. Each test builds its own engine with test devices and calls one step directly
 * instead of running whole frames, so the steps can be checked apart.
 */
#include "PalvoSDK/Engine/RenderingEngine/RenderingEngine.h"
#include "PalvoSDK/Engine/RenderingEngine/Tests/RenderingEngineTestDevices.h"

namespace palvo::enginetest
{
namespace
{

//==============================================================================
using PalvoSDKRenderingEngineOutputsTest = RenderingEngineDevicesTest;

// These are the bounds of the first configuration, not of a window, and the reference shows later
// changes. At least one configuration must have been added before.
zek::PixelRectangle& firstWindowBounds (RenderingEngine& engine)
{
    return engine.configuration.graphicsWindows.getTypedElement (0)->bounds;
}

TEST_F (PalvoSDKRenderingEngineOutputsTest, TheFirstWindowSpansTheUnmutedStandardAndVantorOutputs)
{
    // The last flag says whether the device is bound as an additional output or as a built-in one;
    // both kinds are meant to count.
    struct Output { const char* className; VideoOutputRectangle r; bool muted; bool additional; };

    struct Case
    {
        const char* name;
        std::vector<Output> outputs;
        VideoOutputRectangle expected;
    };

    // The result is the smallest rectangle around all outputs that count. For the one left of the
    // origin, x runs from -1920 to 1280, so 3200 wide, and y from 0 to 100 + 1080 = 1180. The
    // empty output would stretch the bounds down to 1580 if it counted. The oversized one is
    // scaled by 32768 / 40000 = 0.8192, which makes its height 30000 x 0.8192 = 24576 and leaves
    // its position alone.
    const Case cases[] =
    {
        { "side by side", { { "StandardVideoOutputDevice", { 0, 0, 1920, 1080 }, false, false },
                            { "StandardVideoOutputDevice", { 1920, 0, 1920, 1080 }, false, false } },
          { 0, 0, 3840, 1080 } },
        { "a muted one is left out", { { "StandardVideoOutputDevice", { 0, 0, 1920, 1080 }, false, false },
                                       { "StandardVideoOutputDevice", { 1920, 0, 1920, 1080 }, false, false },
                                       { "StandardVideoOutputDevice", { 3840, 0, 1920, 1080 }, true, false } },
          { 0, 0, 3840, 1080 } },
        { "another video output never counts", { { "StandardVideoOutputDevice", { 0, 0, 1920, 1080 }, false, false },
                                                 { "OtherVideoOutputDevice", { 0, 0, 8000, 8000 }, false, false } },
          { 0, 0, 1920, 1080 } },
        { "vantor and additional outputs, left of the origin", { { "VantorVideoOutputDevice", { -1920, 100, 1920, 1080 }, false, true },
                                                                 { "StandardVideoOutputDevice", { 0, 0, 1280, 720 }, false, false } },
          { -1920, 0, 3200, 1180 } },
        { "an empty output adds nothing", { { "StandardVideoOutputDevice", { 500, 500, 0, 1080 }, false, false },
                                            { "StandardVideoOutputDevice", { 10, 20, 640, 480 }, false, false } },
          { 10, 20, 640, 480 } },
        { "too large: scaled down uniformly", { { "StandardVideoOutputDevice", { 10, 20, 40000, 30000 }, false, false } },
          { 10, 20, 32768, 24576 } },
        { "none: nothing wide where it stands", {}, { 300, 200, 0, 0 } },
        { "only muted: as none", { { "StandardVideoOutputDevice", { 0, 0, 1920, 1080 }, true, false } }, { 300, 200, 0, 0 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        RenderingEngine engine;
        // The position 300, 200 reappears only in the cases where no output counts: the size drops
        // to 0 by 0 and the place is kept.
        addWindowConfiguration (engine, { 300, 200, 640, 480 });

        for (const auto& o : c.outputs)
        {
            auto& device = addDevice<TestRectangleOutput> (engine, o.className);
            device.setRectangle (o.r);
            device.mute.setValue (o.muted);
            bindVideoOutput (engine, device, o.additional);
        }

        // A configuration without a device contributes nothing.
        engine.configuration.builtinVideoOutputs.append (new VideoOutputDeviceConfiguration(), true);

        engine.deviceReconciliation.fitMainWindowToVideoOutputs();
        expectBounds (firstWindowBounds (engine), c.expected);
    }
}

TEST_F (PalvoSDKRenderingEngineOutputsTest, AnOutputRectangleComesOnlyFromStandardAndVantorOutputs)
{
    RenderingEngine engine;
    // Both devices are the same C++ type registered under two class names, so nothing but the
    // object model class can decide which of them has a rectangle.
    auto& standard = addDevice<TestRectangleOutput> (engine, "StandardVideoOutputDevice");
    auto& other = addDevice<TestRectangleOutput> (engine, "OtherVideoOutputDevice");
    standard.setRectangle ({ -5, 7, 720, 576 });
    other.setRectangle ({ 1, 2, 3, 4 });

    const auto r = getVideoOutputRectangle (&standard);
    EXPECT_EQ (r.x, -5);
    EXPECT_EQ (r.y, 7);
    EXPECT_EQ (r.width, 720);
    EXPECT_EQ (r.height, 576);
    EXPECT_TRUE (getVideoOutputRectangle (&other).isEmpty());
    // Null gives an empty rectangle, so a configuration without a device can be passed on
    // unchecked and adds nothing to the bounds.
    EXPECT_TRUE (getVideoOutputRectangle (nullptr).isEmpty());
}

TEST_F (PalvoSDKRenderingEngineOutputsTest, ChannelTotalsAreTheLargestSumOfAKindAndMutedDevicesOnlyUpdate)
{
    RenderingEngine engine;
    auto& input1 = addDevice<TestVideoInput> (engine, "TestVideoInput");
    auto& input2 = addDevice<TestVideoInput> (engine, "TestVideoInput");
    auto& output = addDevice<TestRectangleOutput> (engine, "StandardVideoOutputDevice");
    auto& muted = addDevice<TestRectangleOutput> (engine, "StandardVideoOutputDevice");
    auto& control = addDevice<TestControl> (engine, "TestControl");

    for (auto* device : std::initializer_list<Device*> { &input1, &input2, &output, &muted, &control })
        device->openIfClosed();

    // Sums are made per kind and the largest is then taken for each column on its own: allocated
    // is the largest of 5, 4 and 1, consumed the largest of 4, 6 and 0. The two totals may
    // therefore come from different kinds, here from the inputs and the outputs.
    setChannels (input1, 2, 1);
    setChannels (input2, 3, 3);     // inputs: 5, 4
    setChannels (output, 4, 6);     // outputs: 4, 6
    setChannels (muted, 100, 100);  // left out
    muted.mute.setValue (true);
    setChannels (control, 1, 0);    // others: 1, 0

    engine.deviceReconciliation.updateDevicesAndChannels (engine, engine.renderingContext.frameInformation);

    EXPECT_EQ (engine.ioChannel.allocated.getValue(), 5);
    EXPECT_EQ (engine.ioChannel.consumed.getValue(), 6);

    // The muted device is counted too: muting takes its channels out of the totals but does not
    // stop its update.
    for (auto* device : std::initializer_list<UpdateCounter*> { &input1, &input2, &output, &muted, &control })
        EXPECT_EQ (device->updates, 1);

    // Nothing left: back to zero.
    for (auto* device : std::initializer_list<Device*> { &input1, &input2, &output, &control })
        device->mute.setValue (true);

    // The totals are worked out anew on each call and not only ever raised, so they fall to zero
    // once all devices are muted.
    engine.deviceReconciliation.updateDevicesAndChannels (engine, engine.renderingContext.frameInformation);
    EXPECT_EQ (engine.ioChannel.allocated.getValue(), 0);
    EXPECT_EQ (engine.ioChannel.consumed.getValue(), 0);
    EXPECT_EQ (muted.updates, 2);
}

TEST_F (PalvoSDKRenderingEngineOutputsTest, AChangedConfigurationRefreshesListingFactoriesAndAppliesVantorOutputsOnce)
{
    for (const bool edidManagementDisabled : { false, true })
    {
        SCOPED_TRACE (edidManagementDisabled ? "EDID management disabled" : "EDID management on");
        RenderingEngine engine;
        engine.configuration.general.disableEdidManagement.setValue (edidManagementDisabled);
        addWindowConfiguration (engine, { 0, 0, 640, 480 });

        auto* vantor = new TestFactory ("Vantor Video Output", true);
        auto* silent = new TestFactory ("Standard Video Output", false);
        engine.deviceFactories.append (vantor, false);
        engine.deviceFactories.append (silent, false);

        // No device: the reconciliation is free to remove any that no configuration asks for.
        zek::ToStringExecutionContext context;
        auto& frame = engine.renderingContext.frameInformation;

        // The set-up may have changed the device configuration: the first frame applies it.
        engine.deviceReconciliation.applyOutputConfiguration (context, engine, nullptr, frame);
        EXPECT_FALSE (engine.deviceReconciliation.configurationChanged);
        vantor->refreshes = vantor->applied = 0;
        // Created after the first call, so a section reported during the set-up cannot satisfy the
        // check further down.
        graphics::test::ReportCollector report (context);

        // Unchanged: the factories are left alone.
        engine.deviceReconciliation.applyOutputConfiguration (context, engine, nullptr, frame);
        EXPECT_EQ (vantor->refreshes + silent->refreshes + vantor->applied, 0);

        engine.deviceReconciliation.configurationChanged = true;
        engine.deviceReconciliation.applyOutputConfiguration (context, engine, nullptr, frame);
        EXPECT_FALSE (engine.deviceReconciliation.configurationChanged);
        EXPECT_EQ (vantor->refreshes, 1);
        EXPECT_EQ (silent->refreshes, 0);     // it lists no devices
        // Disabling EDID management stops the outputs from being applied but not the devices from
        // being listed again, which is why the refresh above is expected in both rounds.
        EXPECT_EQ (vantor->applied, edidManagementDisabled ? 0 : 1);
        EXPECT_EQ (report.sections.contains ("Apply vantor outputs configuration"), ! edidManagementDisabled);

        // Cleared: the next frame does it again only after another change.
        engine.deviceReconciliation.applyOutputConfiguration (context, engine, nullptr, frame);
        EXPECT_EQ (vantor->refreshes, 1);
    }
}

TEST_F (PalvoSDKRenderingEngineOutputsTest, EachWindowTakesItsConfigurationAndOversizedBoundsAreClampedAtTheSource)
{
    RenderingEngine engine;
    // The width is over the limit, so both sides are scaled by 0.8192: 40000 becomes 32768 and
    // 30000 becomes 24576. The position 5, 6 is not scaled.
    auto& c = addWindowConfiguration (engine, { 5, 6, 40000, 30000 });
    c.name.set ("Main");
    c.verticalSynchronization.setValue (graphics::VerticalSynchronizationInterval::half);
    c.ejectMouseCursor.setValue (true);

    // Windows and configurations are matched by index: this one takes configuration 0, while the
    // next has no counterpart.
    auto& window = addWindow (engine);
    auto& extra = addWindow (engine);
    extra.configuration.name.set ("Own");
    extra.configuration.bounds.size.width.setValue (99);

    engine.configureGraphicsWindows();

    auto& k = window.configuration;
    EXPECT_EQ (k.name.get(), "Main");
    expectBounds (k.bounds, { 5, 6, 32768, 24576 });
    // Rewriting the source means that configuration and window agree, and that the next frame
    // finds bounds already within the limits.
    expectBounds (c.bounds, { 5, 6, 32768, 24576 });    // the configuration itself is rewritten
    EXPECT_EQ (k.verticalSynchronization.getValue(), graphics::VerticalSynchronizationInterval::half);
    EXPECT_TRUE (k.ejectMouseCursor.getValue());

    // A window beyond the configurations keeps its own.
    EXPECT_EQ (extra.configuration.name.get(), "Own");
    EXPECT_EQ (extra.configuration.bounds.size.width.getValue(), 99);

    // Within the limits: copied as it stands.
    writeBounds (c.bounds, { -10, 0, 1920, 1080 });
    engine.configureGraphicsWindows();
    expectBounds (k.bounds, { -10, 0, 1920, 1080 });
    expectBounds (c.bounds, { -10, 0, 1920, 1080 });
}

TEST_F (PalvoSDKRenderingEngineOutputsTest, SwitchingTheOutputOnGoesFullScreenAndOnlyAChangeTouchesFullScreen)
{
    RenderingEngine engine;
    auto& c = addWindowConfiguration (engine, { 0, 0, 640, 480 });
    auto& k = addWindow (engine).configuration;
    // The window's full screen setting is written only when its copy of enableOutput differs from
    // the configuration. The steps below go through off, a change to on, no change, and a change
    // to off.
    auto& fullScreen = k.graphicsDeviceParameters.fullScreen;

    engine.configureGraphicsWindows();
    EXPECT_FALSE (k.enableOutput.getValue());
    EXPECT_FALSE (fullScreen.getValue());

    c.enableOutput.setValue (true);
    engine.configureGraphicsWindows();
    EXPECT_TRUE (k.enableOutput.getValue());
    EXPECT_TRUE (fullScreen.getValue());

    // Unchanged output: full screen is left as someone else set it.
    fullScreen.setValue (false);
    engine.configureGraphicsWindows();
    EXPECT_FALSE (fullScreen.getValue());

    c.enableOutput.setValue (false);
    // Set by hand because the previous step left it false; otherwise the check could not show that
    // switching the output off leaves full screen.
    fullScreen.setValue (true);
    engine.configureGraphicsWindows();
    EXPECT_FALSE (k.enableOutput.getValue());
    EXPECT_FALSE (fullScreen.getValue());
}

} // namespace
} // namespace palvo::enginetest
