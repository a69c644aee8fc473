// Channels: the full name of nested channels, the sub-channels that answer with their top 3D
// channel's camera and matrices, the oversize and deprojection, the tracked view, and the channel
// data a pipeline renderer makes by the channel's class and renders down the active sub-channels.

#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/Graphics/DummyGraphicsRenderer.h"
#include "PalvoSDK/Layer/Geometry/AffineCamera.h"
#include "PalvoSDK/Layer/Geometry/PositionOrientation3dPlacement.h"
#include "PalvoSDK/PluginClassNames.h"
#include "PalvoSDK/Project/Pipeline/Channel3d.h"
#include "PalvoSDK/Project/Pipeline/ChannelData.h"
#include "PalvoSDK/Project/Pipeline/ModifierStackChannel.h"
#include "PalvoSDK/Project/Pipeline/PipelineRenderer.h"
#include "PalvoSDK/Project/Stage/Tracker.h"
#include "PalvoSDK/Project/Stage/TrackingSystem.h"
#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace palvo
{
namespace
{

//==============================================================================
/** Stands in for the tracker link of the plug-ins: its own matrix is a stale copy of the tracker. */
class ChannelTestsTrackerLink : public Placement3d
{
public:
    ChannelTestsTrackerLink()                           { tracker.setParent (this); }

    zek::WeakPointer<Tracker> tracker;

    // A matrix written to the link is dropped, so its pose stays the constant one below.
    void setFromMatrix (const glm::mat4&) override      {}
    // The pose lies 100 units along z, far from the tracker's (1, 5, 2) in the test below, so a
    // view built from the link's own matrix cannot pass for the tracked one.
    glm::mat4 computeMatrix() override                  { return glm::translate (glm::mat4 (1.0f), { 0.0f, 0.0f, 100.0f }); }

    static zek::Class* getStaticClass() noexcept;
};

// Registered by the tracker test under pluginClassNames::linkToTracker3dPlacement, not under the
// C++ name of the class.
class ChannelTestsTrackerLinkClass : public zek::CppClassOf<ChannelTestsTrackerLink, ChannelTestsTrackerLinkClass>
{
public:
    ChannelTestsTrackerLinkClass()
        : CppClassOf ({ "Placement3d", false, {}, { ZEK_VARIABLE (ChannelTestsTrackerLink, tracker, "WeakPointer(Tracker)", false) } })
    {
    }
};

PALVO_DEFINE_STATIC_CLASS (ChannelTestsTrackerLink)

//==============================================================================
/** What the channel data of the tests saw: each render with the channel stack of that moment. */
struct ChannelTestsLog
{
    // The stack is stored as a copy, because the channels change it again after the render being
    // logged.
    std::vector<std::pair<juce::String, std::vector<Channel*>>> renders;
    std::vector<juce::int64> resets;
    // Counts each constructed instance, including one the class system keeps for itself, so tests
    // compare it with an earlier count and not with zero.
    int alive = 0;
};

// Data objects are created through their class and cannot be handed a log, so they all share this
// one. The fixture's constructor empties it.
ChannelTestsLog& getChannelTestsLog()
{
    static ChannelTestsLog log;
    return log;
}

// Writes down calls instead of drawing. Its meta-class is registered as "Channel3dData" by the
// tests that need data for their 3D channels.
class ChannelTestsData : public ChannelData
{
public:
    ChannelTestsData()              { ++getChannelTestsLog().alive; }
    ~ChannelTestsData() override    { --getChannelTestsLog().alive; }

    void resetForFrame (juce::int64 frameNumber) override   { getChannelTestsLog().resets.push_back (frameNumber); }

    void render (GraphicsRenderer&, PipelineRenderer& pipelineRenderer) override
    {
        // If the channel is already gone, the render is logged under an empty name.
        auto* owner = channel.get();
        getChannelTestsLog().renders.emplace_back (owner != nullptr ? owner->getFullName() : juce::String(), pipelineRenderer.channelStack);
    }

    static zek::Class* getStaticClass() noexcept;
};

class ChannelTestsDataClass : public zek::CppClassOf<ChannelTestsData, ChannelTestsDataClass>
{
public:
    ChannelTestsDataClass() : CppClassOf ({ "ChannelData" }) {}
};

PALVO_DEFINE_STATIC_CLASS (ChannelTestsData)

//==============================================================================
class PalvoSDKChannelTest : public test::SdkObjectModelTest
{
protected:
    // GoogleTest builds a new fixture for each test, so entries logged by an earlier test do not
    // reach the next one.
    PalvoSDKChannelTest()   { getChannelTestsLog() = {}; }

    // Creates an object by its registered class name and narrows it to T. The result is null for
    // an unknown class or another type, and belongs to the caller until an owning object takes it.
    template <class T>
    static T* make (const juce::String& className)
    {
        auto* cls = zek::findClass (className);
        return cls != nullptr ? dynamic_cast<T*> (cls->createObject()) : nullptr;
    }

    /** A new 3D channel labelled name, appended to the sub-channels of parent when there is one. */
    static Channel3d* makeChannel (const juce::String& name, Channel3d* parent = nullptr)
    {
        auto* channel = make<Channel3d> ("Channel3d");
        channel->label.setValue (name, zek::Notify::no);

        // The parent's list owns the channel from here on. The tests therefore keep a unique_ptr
        // to the top channel only and plain pointers to the nested ones.
        if (parent != nullptr)
            parent->channels.append (channel, false);

        return channel;
    }

    static bool isVisible (const zek::Object& object, const zek::Object& variable)
    {
        // The query wants a declarator for whatever its answer depends on. The tests need the
        // answer alone, so this one discards what it is told.
        struct Ignore : zek::VariableDependenciesDeclarator { void declareDependency (zek::Object&) override {} } ignore;
        return object.isVariableVisible (variable, ignore);
    }

    // The amount is the extra share, not the factor: 0.5 stands for a factor of 1.5.
    static void setOversize (Channel3d& channel, bool enabled, double amount)
    {
        channel.additionalOversize.enabled.setValue (enabled);
        channel.additionalOversize.getTypedValue()->setValue (amount);
    }

    // Compares with an absolute tolerance, as matrix products differ by rounding. The first index
    // is the column and the second the row, which is how glm stores a matrix.
    static void expectMatricesNear (const glm::mat4& actual, const glm::mat4& expected, float tolerance = 1.0e-5f)
    {
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                EXPECT_NEAR (actual[c][r], expected[c][r], tolerance) << "column " << c << " row " << r;
    }
};

/** Texture to normalised device coordinates, as the channels widen projections with it. */
const glm::mat4 channelTestsTextureToDevice { 2, 0, 0, 0, 0, -2, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1 };

/** A projection with no zero element, so that any element that moves shows. */
glm::mat4 makeChannelTestsProjection()
{
    // The elements rise in steps of 0.37 from 0.25 to 5.8, so no two are equal and a swapped pair
    // would show as well.
    glm::mat4 m;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            m[c][r] = 0.25f + (float) (c * 4 + r) * 0.37f;
    return m;
}

//==============================================================================
TEST_F (PalvoSDKChannelTest, TheFullNameJoinsTheNamesOfTheNestingChannels)
{
    std::unique_ptr<Channel3d> top (makeChannel ("A"));
    auto* middle = makeChannel ("B", top.get());
    auto* inner = makeChannel ("C", middle);

    EXPECT_EQ (top->getFullName(), "A");
    EXPECT_EQ (middle->getFullName(), "A/B");
    EXPECT_EQ (inner->getFullName(), "A/B/C");

    // A channel of another class that is nested in nothing answers with its label alone.
    std::unique_ptr<ModifierStackChannel> stack (make<ModifierStackChannel> ("ModifierStackChannel"));
    stack->label.setValue ("Stack", zek::Notify::no);
    EXPECT_EQ (stack->getFullName(), "Stack");
}

// Gives each level different settings, then expects the nested channels to answer with the values
// of the outermost one at both depths.
TEST_F (PalvoSDKChannelTest, ASubChannelAnswersWithItsTopChannelsCameraAndMatricesAndHidesTheirSettings)
{
    // The cameras are declared before the channels, so they are destroyed after the channels that
    // point at them.
    std::unique_ptr<AffineCamera> topCamera (make<AffineCamera> ("AffineCamera"));
    std::unique_ptr<AffineCamera> ownCamera (make<AffineCamera> ("AffineCamera"));
    std::unique_ptr<Channel3d> top (makeChannel ("A"));
    auto* middle = makeChannel ("B", top.get());
    auto* inner = makeChannel ("C", middle);

    top->currentCamera.set (topCamera.get(), false);
    setOversize (*top, true, 0.5);
    top->deprojectionDistance.setValue (10.0);
    // The sub-channels' own settings differ, and must not count.
    for (auto* sub : { middle, inner })
    {
        sub->currentCamera.set (ownCamera.get(), false);
        setOversize (*sub, true, 2.0);
        sub->deprojectionDistance.setValue (3.0);
    }
    middle->discardCameraDataDelay.setValue (false);

    const auto projection = glm::perspective (glm::radians (50.0f), 1.5f, 0.1f, 100.0f);
    const auto view = glm::translate (glm::mat4 (1.0f), { 1.0f, -2.0f, -4.0f });

    EXPECT_EQ (top->getCurrentCamera(), topCamera.get());
    EXPECT_EQ (top->getOuterChannel(), nullptr);
    // The outer channel is the direct parent: it is B for C, although C takes its camera from A.
    EXPECT_EQ (inner->getOuterChannel(), middle);

    for (auto* sub : { middle, inner })
    {
        SCOPED_TRACE (sub->getFullName());
        EXPECT_EQ (sub->getCurrentCamera(), topCamera.get());
        // Exact comparison is meant here: a nested channel has to do the same arithmetic on the
        // same values as the top one, which leaves no room for rounding.
        EXPECT_EQ (sub->applyOversize (projection), top->applyOversize (projection));
        EXPECT_EQ (sub->computeDeprojectionMatrix (projection, view), top->computeDeprojectionMatrix (projection, view));
        // The camera is passed in, so this compares how the two channels treat one camera and not
        // which camera each would choose.
        EXPECT_EQ (sub->computeViewMatrix (*ownCamera), top->computeViewMatrix (*ownCamera));
        // The factor alone is the channel's own.
        EXPECT_FLOAT_EQ (sub->getOversizeFactor(), 3.0f);

        for (auto* variable : std::initializer_list<zek::Object*> { &sub->currentCamera, &sub->additionalOversize,
                                                                    &sub->discardCameraDataDelay, &sub->deprojectionDistance })
            EXPECT_FALSE (isVisible (*sub, *variable));

        // These two must stay visible on a nested channel, which rules out an implementation that
        // hides everything.
        EXPECT_TRUE (isVisible (*sub, sub->opacity));
        EXPECT_TRUE (isVisible (*sub, sub->channels));
    }

    // The same four variables must show on the top channel, so a query that hid them everywhere
    // would fail here.
    for (auto* variable : std::initializer_list<zek::Object*> { &top->currentCamera, &top->additionalOversize,
                                                                &top->discardCameraDataDelay, &top->deprojectionDistance })
        EXPECT_TRUE (isVisible (*top, *variable));

    // A 3D channel without camera has none.
    top->currentCamera.set (nullptr, false);
    // C still has a camera of its own set, so null proves that it does not fall back to it when
    // the top channel has none.
    EXPECT_EQ (inner->getCurrentCamera(), nullptr);
}

// Checks the factor and the widened projection separately, first on an arbitrary matrix and then
// on a point seen through a real camera.
TEST_F (PalvoSDKChannelTest, TheOversizeDividesTheScalesInDeviceCoordinatesByItsFactor)
{
    std::unique_ptr<Channel3d> channel (makeChannel ("A"));
    const auto projection = makeChannelTestsProjection();

    // The factor is 1 plus the amount when enabled and 1 when disabled, so -1.0 gives 0 and -3.0
    // gives -2.
    struct Case { bool enabled; double amount; float factor; };
    // A factor of 0 or below (a value below -100 % set by code) cannot widen anything: no oversize.
    for (const auto& c : { Case { false, 0.5, 1.0f }, Case { true, 0.0, 1.0f }, Case { true, 0.5, 1.5f }, Case { true, 1.0, 2.0f },
                           Case { true, -1.0, 0.0f }, Case { true, -3.0, -2.0f } })
    {
        SCOPED_TRACE (juce::String (c.enabled ? "enabled " : "disabled ") + juce::String (c.amount));
        setOversize (*channel, c.enabled, c.amount);
        EXPECT_EQ (channel->getOversizeFactor(), c.factor);

        const auto widened = channel->applyOversize (projection);

        // getOversizeFactor still reports a factor of 0 or -2, but applyOversize must ignore it
        // and return the projection unchanged.
        if (c.factor == 1.0f || c.factor <= 0.0f)
        {
            EXPECT_EQ (widened, projection) << "exactly the input";
            continue;
        }

        // Both sides are taken to device coordinates, where the image centre is 0 and a smaller
        // scale leaves it in place. In texture coordinates the centre is 0.5, so the widened
        // matrix differs in more than its two scales.
        auto expected = channelTestsTextureToDevice * projection;
        const auto actual = channelTestsTextureToDevice * widened;
        expected[0][0] /= c.factor;
        expected[1][1] /= c.factor;
        expectMatricesNear (actual, expected, 1.0e-4f);
    }

    // Through a real camera projection: the right edge of the camera's field lands at f times less
    // than half the image from the centre.
    setOversize (*channel, true, 0.5);
    // glm::perspective produces device coordinates, while applyOversize works on a projection to
    // texture coordinates, so the inverse mapping goes in front.
    const glm::mat4 deviceToTexture = glm::inverse (channelTestsTextureToDevice);
    const auto cameraProjection = deviceToTexture * glm::perspective (glm::radians (60.0f), 1.0f, 0.1f, 100.0f);
    // Half of the 60 degree field is 30 degrees, so at depth 5 the right edge lies at x = 5 tan
    // 30, with the same extent in x and y as the aspect is 1.
    const glm::vec4 rightEdge (std::tan (glm::radians (30.0f)) * 5.0f, 0.0f, -5.0f, 1.0f);
    const auto plain = cameraProjection * rightEdge;
    const auto wide = channel->applyOversize (cameraProjection) * rightEdge;
    // Device x = 1 is texture x = 1. With the factor 1.5 it becomes 1 / 1.5 = 0.667, which is 0.5
    // + 0.333 = 0.833 in texture coordinates, while y stays at the centre.
    EXPECT_NEAR (plain.x / plain.w, 1.0f, 1.0e-5f);
    EXPECT_NEAR (wide.x / wide.w, 0.5f + 0.5f / 1.5f, 1.0e-5f);
    EXPECT_NEAR (wide.y / wide.w, 0.5f, 1.0e-5f);
}

TEST_F (PalvoSDKChannelTest, TheDeprojectionTakesImagePointsToThePlaneAtTheDistanceInFrontOfTheCamera)
{
    std::unique_ptr<Channel3d> channel (makeChannel ("A"));
    channel->deprojectionDistance.setValue (10.0);

    // halfHeight is half the 50 degree field at distance 1, about 0.466. At distance 10 the image
    // corner is thus about 4.66 up and, times the aspect, 6.99 to the right.
    const float aspect = 1.5f, halfHeight = std::tan (glm::radians (25.0f));
    const auto projection = glm::perspective (glm::radians (50.0f), aspect, 0.1f, 100.0f);
    // The camera is moved but not turned, so it looks along -z and the plane at distance 10 lies
    // at z = 3 - 10 = -7.
    const glm::vec3 eye (1.0f, 2.0f, 3.0f);
    const auto view = glm::inverse (glm::translate (glm::mat4 (1.0f), eye));
    const auto deprojection = channel->computeDeprojectionMatrix (projection, view);

    struct Case { glm::vec2 device; glm::vec3 world; };
    for (const auto& c : { Case { { 0.0f, 0.0f }, eye + glm::vec3 (0.0f, 0.0f, -10.0f) },
                           Case { { 1.0f, 1.0f }, eye + glm::vec3 (10.0f * halfHeight * aspect, 10.0f * halfHeight, -10.0f) },
                           Case { { -1.0f, 0.5f }, eye + glm::vec3 (-10.0f * halfHeight * aspect, 5.0f * halfHeight, -10.0f) } })
    {
        // The product is homogeneous: only after the division by w is it a position in the world.
        const auto point = deprojection * glm::vec4 (c.device, 0.0f, 1.0f);
        const auto world = glm::vec3 (point) / point.w;
        EXPECT_NEAR (world.x, c.world.x, 1.0e-3f);
        EXPECT_NEAR (world.y, c.world.y, 1.0e-3f);
        EXPECT_NEAR (world.z, c.world.z, 1.0e-3f);
    }
}

TEST_F (PalvoSDKChannelTest, TheViewFollowsTheTrackerItselfWhenTheCameraDataDelayIsDiscarded)
{
    // Declared first and so destroyed last: the class stays registered until the link made from it
    // is gone.
    enginetest::ScopedTestClasses classes ("ChannelTests", { zek::registerClass<ChannelTestsTrackerLinkClass> (pluginClassNames::linkToTracker3dPlacement) });

    std::unique_ptr<TrackingSystem> system (make<TrackingSystem> ("TrackingSystem"));
    system->worldMatrix.setMatrix (glm::translate (glm::mat4 (1.0f), { 0.0f, 5.0f, 0.0f }));
    auto* tracker = make<Tracker> ("Tracker");
    system->trackers.append (tracker, false);
    // Nothing before the correction's turn rotates, so the offsets simply add up: (0, 5, 0) + (1,
    // 0, 0) + (0, 0, 2) = (1, 5, 2).
    tracker->placement.get()->setPosition ({ 1.0f, 0.0f, 0.0f });
    tracker->correctionPosition.setVector ({ 0.0f, 0.0f, 2.0f });
    tracker->correctionOrientation.y.setValue (glm::half_pi<double>());

    std::unique_ptr<AffineCamera> camera (make<AffineCamera> ("AffineCamera"));
    auto* link = make<ChannelTestsTrackerLink> (pluginClassNames::linkToTracker3dPlacement);
    ASSERT_NE (link, nullptr);
    // The camera takes over the link, whereas the link only watches the tracker, which belongs to
    // the tracking system.
    camera->placement.set (link, false);
    link->tracker.set (tracker, false);

    std::unique_ptr<Channel3d> top (makeChannel ("A"));
    auto* sub = makeChannel ("B", top.get());
    // The nested channel's own switch is off, yet its view must still follow the tracker, because
    // the top channel's switch decides.
    sub->discardCameraDataDelay.setValue (false);

    // The tracking system, the tracker's placement, then its correction (a translation, then a turn).
    const auto pose = glm::translate (glm::mat4 (1.0f), { 1.0f, 5.0f, 2.0f })
                    * glm::rotate (glm::mat4 (1.0f), glm::half_pi<float>(), { 0.0f, 1.0f, 0.0f });
    // The pose places the camera in the world and a view matrix goes the other way, hence the
    // inverse.
    expectMatricesNear (top->computeViewMatrix (*camera), glm::inverse (pose));
    expectMatricesNear (sub->computeViewMatrix (*camera), glm::inverse (pose));
    EXPECT_NE (camera->getViewMatrix(), top->computeViewMatrix (*camera)) << "the link's own matrix is not used";

    // Otherwise the camera's own view: the delay kept, no tracker, or a placement of another class.
    top->discardCameraDataDelay.setValue (false);
    EXPECT_EQ (top->computeViewMatrix (*camera), camera->getViewMatrix());
    // Switched on again, so that the missing tracker alone explains the next result.
    top->discardCameraDataDelay.setValue (true);

    link->tracker.set (nullptr, false);
    EXPECT_EQ (top->computeViewMatrix (*camera), camera->getViewMatrix());

    camera->placement.set (make<PositionOrientation3dPlacement> ("PositionOrientation3dPlacement"), false);
    dynamic_cast<PositionOrientation3dPlacement&> (*camera->placement.get()).position.setVector ({ 0.0f, 0.0f, 4.0f });
    // A camera standing at z = 4 sees the world shifted by -4.
    expectMatricesNear (top->computeViewMatrix (*camera), glm::translate (glm::mat4 (1.0f), { 0.0f, 0.0f, -4.0f }));
    camera.reset();
}

// Follows channel data from a request that finds no class, through creation and resets, to their
// removal after the channel is destroyed.
TEST_F (PalvoSDKChannelTest, ChannelDataAreMadeByTheClassTheChannelNamesAndResetEveryFrame)
{
    EXPECT_EQ (create ("Channel"), nullptr);
    EXPECT_EQ (create ("ChannelData"), nullptr);

    // Neither a graphics context nor a root layer is needed to make channel data or to reset them
    // in processFrame.
    PipelineRenderer renderer (nullptr, nullptr);
    std::unique_ptr<Channel3d> channel (makeChannel ("A"));

    // No library brings "Channel3dData": no data, and nothing to render.
    EXPECT_EQ (renderer.getChannelData (*channel), nullptr);
    EXPECT_EQ (renderer.findChannelData (*channel), nullptr);
    DummyGraphicsRenderer graphics;
    EXPECT_EQ (channel->renderChannelData (graphics, renderer, true), nullptr);

    {
        enginetest::ScopedTestClasses classes ("ChannelTests", { zek::registerClass<ChannelTestsDataClass> ("Channel3dData") });

        EXPECT_EQ (renderer.findChannelData (*channel), nullptr) << "finding makes nothing";
        // The request that failed before the class was registered must not be remembered: the same
        // channel now gets its data.
        auto* data = renderer.getChannelData (*channel);
        ASSERT_NE (data, nullptr);
        EXPECT_NE (dynamic_cast<ChannelTestsData*> (data), nullptr);
        EXPECT_EQ (data->channel.get(), channel.get());
        // A second request returns the object already made, and so does the lookup that makes
        // nothing.
        EXPECT_EQ (renderer.getChannelData (*channel), data);
        EXPECT_EQ (renderer.findChannelData (*channel), data);

        // The modifier-stack channel names a class no one registers.
        std::unique_ptr<ModifierStackChannel> stack (make<ModifierStackChannel> ("ModifierStackChannel"));
        EXPECT_EQ (renderer.getChannelData (*stack), nullptr);

        // The class keeps a default instance besides: count from here.
        const int aliveWithData = getChannelTestsLog().alive;
        renderer.processFrame (7, false);
        renderer.processFrame (8, false);
        EXPECT_EQ (getChannelTestsLog().resets, (std::vector<juce::int64> { 7, 8 }));

        // The data go with their channel.
        channel.reset();
        renderer.processFrame (9, false);
        EXPECT_EQ (getChannelTestsLog().alive, aliveWithData - 1);
        // Still the two resets of frames 7 and 8: frame 9 must not reset data whose channel has
        // gone.
        EXPECT_EQ (getChannelTestsLog().resets.size(), 2u);
    }
}

// Builds branches that are active, without data, inactive and merely requested, then compares the
// logged renders and stacks with the expected walk.
TEST_F (PalvoSDKChannelTest, RenderingChannelDataWalksTheActiveSubChannelsWithTheChannelOnTheStack)
{
    enginetest::ScopedTestClasses classes ("ChannelTests", { zek::registerClass<ChannelTestsDataClass> ("Channel3dData") });
    {
        // The inner block destroys the renderer and its data before the class registration above
        // ends.
        PipelineRenderer renderer (nullptr, nullptr);
        std::unique_ptr<Channel3d> top (makeChannel ("A"));
        auto* active = makeChannel ("B", top.get());
        auto* activeInner = makeChannel ("B1", active);
        auto* bare = makeChannel ("N", top.get());
        auto* bareInner = makeChannel ("N1", bare);
        auto* off = makeChannel ("C", top.get());
        auto* offInner = makeChannel ("C1", off);
        auto* requested = makeChannel ("D", top.get());
        auto* requestedInner = makeChannel ("D1", requested);
        // Neither state counts as active, so C and D are left out together with C1 and D1,
        // although all four have data.
        off->activation.setValue (zek::ActivationState::inactive);
        requested->activation.setValue (zek::ActivationState::activationRequested);

        // N has no data: it renders nothing and still leads to N1.
        for (auto* channel : { top.get(), active, activeInner, bareInner, off, offInner, requested, requestedInner })
            ASSERT_NE (renderer.getChannelData (*channel), nullptr);

        DummyGraphicsRenderer graphics;
        // The call returns the data of the channel it was made on, not those of the last
        // sub-channel rendered.
        EXPECT_EQ (top->renderChannelData (graphics, renderer, true), renderer.findChannelData (*top));

        using Render = std::pair<juce::String, std::vector<Channel*>>;
        // A channel renders before its sub-channels, and siblings follow in list order. Each stack
        // holds a single channel, so a parent has left the stack before its sub-channels render.
        EXPECT_EQ (getChannelTestsLog().renders, (std::vector<Render> { { "A", { top.get() } }, { "A/B", { active } },
                                                                         { "A/B/B1", { activeInner } }, { "A/N/N1", { bareInner } } }));
        EXPECT_TRUE (renderer.channelStack.empty());

        getChannelTestsLog().renders.clear();
        // With false as the last argument the walk stops at B, so B1 is missing from the log.
        EXPECT_EQ (active->renderChannelData (graphics, renderer, false), renderer.findChannelData (*active));
        EXPECT_EQ (getChannelTestsLog().renders, (std::vector<Render> { { "A/B", { active } } }));

        getChannelTestsLog().renders.clear();
        // Null says only that N has no data; the sub-channel N1 is rendered all the same.
        EXPECT_EQ (bare->renderChannelData (graphics, renderer, true), nullptr);
        EXPECT_EQ (getChannelTestsLog().renders, (std::vector<Render> { { "A/N/N1", { bareInner } } }));
    }
}

} // namespace
} // namespace palvo
