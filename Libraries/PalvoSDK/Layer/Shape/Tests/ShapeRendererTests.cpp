// Shape renderers drawing through a graphics renderer that draws nothing: what each shape is drawn
// with (context, opacity, placement, area, blending mode), the order of a group's children, the
// helpers, the variables a renderer shows, its target element, and the growth of a draw area.

#include "PalvoSDK/Layer/Shape/GroupShapeGenerator.h"
#include "PalvoSDK/Layer/Shape/GroupShapeRenderer.h"
#include "PalvoSDK/Layer/Shape/ShapeLayer.h"
#include "PalvoSDK/Layer/Shape/Tests/ShapeRendererTestClasses.h"
#include "PalvoSDK/Layer/Texture/Parametric2dPlacement.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"

#include <glm/gtc/matrix_transform.hpp>

namespace palvo
{
namespace
{

using test::ShapeTestDefaultRenderer;
using test::ShapeTestDraw;

// Drives shape renderers with lists of test circles and compares what reaches two logs: draws,
// filled by each ShapeTestDefaultRenderer in renderShape, and the spy's stacks and lists of
// matrices, quads and helpers. A test usually fills a group generator with addCircles, takes its
// list at the spy's resolution through listOf, and renders it with renderers from makeRenderer,
// which share the draws log and differ by tag. Both logs grow from one render to the next, so a
// test clears them or counts on from the earlier entries. The last tests leave drawing aside and
// check variable visibility, assignment and the margin arithmetic directly.
class PalvoSDKShapeRendererTest : public layertest::LayerTest
{
protected:
    /** A default renderer (the recording fill renderer) logging into draws under tag. */
    ShapeTestDefaultRenderer* makeRenderer (const std::string& tag)
    {
        auto* renderer = make<ShapeTestDefaultRenderer> (pluginClassNames::defaultShapeRenderer);
        EXPECT_NE (renderer, nullptr);

        if (renderer != nullptr)
        {
            renderer->tag = tag;
            renderer->draws = &draws;
        }

        return renderer;
    }

    /** Adds to shapes the circles of the given radii, side by side along the middle. */
    void addCircles (GroupShapeGenerator& into, std::initializer_list<double> radii)
    {
        // The centres lie at x = 0.2, 0.5 and 0.8, so three circles fit on the canvas; a fourth
        // would be centred beyond its right edge, at 1.1.
        float x = 0.2f;

        for (auto radius : radii)
        {
            auto* circle = make<ShaderBasedShapeGenerator> ("ShapeTestCircleGenerator");
            ASSERT_NE (circle, nullptr);
            test::setTestCircle (*circle, { x, 0.5f }, radius, { 1.0f, 0.0f, 0.0f, 1.0f });
            into.shapes.append (circle, false);
            x += 0.3f;
        }
    }

    ShapeList& listOf (GroupShapeGenerator& generator)
    {
        // The list is made for the spy's resolution, which is what puts shape lengths in pixels
        // and lets them be compared with edgeOf.
        auto* list = generator.getOutputList (glm::vec2 (spy.resolution), false);
        EXPECT_NE (list, nullptr);
        return *list;
    }

    /** The edge length in pixels of a test circle of radius on the spy's target. */
    double edgeOf (double radius) const     { return juce::MathConstants<double>::twoPi * radius * spy.resolution.x; }

    // Declared ahead of circles, so it is constructed before that group and destroyed after it;
    // the group's children are instances of the classes registered here.
    const enginetest::ScopedTestClasses shapeClasses { "ShapeRendererTests", test::shapeRendererTestRegistrations() };
    test::ShapeTestSpyRenderer spy;
    std::vector<ShapeTestDraw> draws;
    GroupShapeGenerator circles;
};

TEST_F (PalvoSDKShapeRendererTest, EachShapeIsDrawnWithItsPlaceInTheListAndTheOpacityLimitedToOne)
{
    addCircles (circles, { 0.1, 0.05, 0.2 });
    std::unique_ptr<ShapeTestDefaultRenderer> renderer (makeRenderer ("A"));
    ASSERT_NE (renderer, nullptr);
    renderer->render (spy, listOf (circles), glm::mat4 (1.0f), 1.0);

    ASSERT_EQ (draws.size(), 3u);
    // On the 64 pixel wide target these are about 40.2, 20.1 and 80.4, so the shapes are expected
    // to start at 0, 40.2 and 60.3 of an overall 140.7.
    const double lengths[] = { edgeOf (0.1), edgeOf (0.05), edgeOf (0.2) };
    double before = 0.0;

    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (draws[(size_t) i].index, i);
        EXPECT_EQ (draws[(size_t) i].count, 3);
        EXPECT_NEAR (draws[(size_t) i].length, lengths[i], 1e-3);
        EXPECT_NEAR (draws[(size_t) i].edgePosition, before, 1e-3);
        EXPECT_NEAR (draws[(size_t) i].overall, lengths[0] + lengths[1] + lengths[2], 1e-3);
        EXPECT_DOUBLE_EQ (draws[(size_t) i].opacity, 1.0);
        before += lengths[i];
    }

    EXPECT_NE (draws[0].shape, draws[2].shape);
    EXPECT_EQ (spy.windows.size(), 1u) << "every matrix pushed is popped";

    // The given opacity times the renderer's, the colorizer's limited to [0, 1].
    struct Case { double given, own, drawn; };

    // 4.0 x 0.5 gives 2.0 and is cut to 1.0. With an opacity of zero the shapes are still handed
    // to renderShape, as the count of three below requires.
    for (auto c : { Case { 1.0, 0.5, 0.5 }, Case { 0.5, 0.5, 0.25 }, Case { 4.0, 0.5, 1.0 }, Case { 1.0, 0.0, 0.0 } })
    {
        SCOPED_TRACE (juce::String (c.given) + " x " + juce::String (c.own));
        draws.clear();
        renderer->opacity.setValue (c.own);
        renderer->render (spy, listOf (circles), glm::mat4 (1.0f), c.given);
        ASSERT_EQ (draws.size(), 3u);
        // The last shape is the one looked at, so an opacity applied to the first shape alone
        // would not pass.
        EXPECT_DOUBLE_EQ (draws[2].opacity, c.drawn);
    }
}

TEST_F (PalvoSDKShapeRendererTest, TheAreaOfEachShapeIsDrawnInTargetPixelsWhateverTheWalkPushedAndUnderTheBlendingMode)
{
    addCircles (circles, { 0.1 });
    std::unique_ptr<ShapeTestDefaultRenderer> renderer (makeRenderer ("A"));
    ASSERT_NE (renderer, nullptr);
    renderer->blendingMode.setValue (BlendingMode::linearDodge);
    std::vector<juce::int64> blending;

    struct BlendingSpy : test::ShapeTestSpyRenderer
    {
        std::vector<juce::int64>* seen = nullptr;
        // Reads the top of the blending stack while the quad is being drawn, because after render
        // returns the stack no longer tells which mode the quad had.
        void drawQuad() override    { ShapeTestSpyRenderer::drawQuad(); seen->push_back (blendingModes.back()); }
    } walk;
    walk.seen = &blending;

    // The walk drew this layer half a canvas to the right, at half the size.
    walk.pushWindowMatrix (glm::translate (glm::mat4 (1.0f), { 0.5f, 0.0f, 0.0f }) * glm::scale (glm::mat4 (1.0f), { 0.5f, 0.5f, 1.0f }));
    // Leaves out the division by w, which is fine here because the window matrices in this test
    // are affine and keep w at 1.
    const auto clip = [] (const glm::mat4& m, glm::vec2 p) { return glm::vec2 (m * glm::vec4 (p, 0.0f, 1.0f)); };

    // The zero area: the unit square lands on the whole target.
    renderer->render (walk, listOf (circles), glm::mat4 (1.0f), 1.0);
    ASSERT_EQ (walk.quads.size(), 1u);
    // Canvas y runs down and clip y up, so the canvas origin is the top left corner (-1, 1). Had
    // the walk's matrix stayed in effect, the origin would have gone to canvas (0.5, 0) and come
    // out as (0, 1).
    EXPECT_EQ (clip (walk.quads[0], { 0.0f, 0.0f }), glm::vec2 (-1.0f, 1.0f));
    EXPECT_EQ (clip (walk.quads[0], { 1.0f, 1.0f }), glm::vec2 (1.0f, -1.0f));
    EXPECT_EQ (blending, std::vector<juce::int64> { (juce::int64) BlendingMode::linearDodge });

    // The shape itself is placed where the walk put it: its centre at 0.5 + 0.2 / 2 of 64 pixels.
    ASSERT_EQ (draws.size(), 1u);
    auto* circle = dynamic_cast<test::TestCircleShape*> (draws[0].shape);
    ASSERT_NE (circle, nullptr);
    // The walk maps x to 0.5 + x / 2 and y to y / 2, so the centre (0.2, 0.5) goes to (0.6, 0.25)
    // of the canvas, which is pixel (38.4, 8).
    const auto centre = glm::vec2 (circle->placement.getMatrix() * glm::vec4 (0.2f, 0.5f, 0.0f, 1.0f));
    EXPECT_NEAR (centre.x, 0.6f * 64.0f, 1e-3f);
    EXPECT_NEAR (centre.y, 0.25f * 32.0f, 1e-3f);

    // A pixel rectangle from (16, 8) to (24, 12) of the 64 x 32 target.
    renderer->area = glm::translate (glm::mat4 (1.0f), { 16.0f, 8.0f, 0.0f }) * glm::scale (glm::mat4 (1.0f), { 8.0f, 4.0f, 1.0f });
    renderer->render (walk, listOf (circles), glm::mat4 (1.0f), 1.0);
    ASSERT_EQ (walk.quads.size(), 2u);
    // Pixel 16 of 64 is 0.25 of the width and so -0.5 in clip space; pixel 8 of 32 is 0.25 of the
    // height and so 0.5. The far corner (24, 12) is 0.375 of both, hence (-0.25, 0.25).
    EXPECT_EQ (clip (walk.quads[1], { 0.0f, 0.0f }), glm::vec2 (-0.5f, 0.5f));
    EXPECT_EQ (clip (walk.quads[1], { 1.0f, 1.0f }), glm::vec2 (-0.25f, 0.25f));
    EXPECT_EQ (walk.windows.size(), 2u) << "only the walk's own matrix is left";

    // A walk that squashes the canvas flat shows nothing of it (and divides by no zero).
    walk.pushWindowMatrix (glm::scale (glm::mat4 (1.0f), { 0.0f, 1.0f, 1.0f }));
    // With x scaled to zero the window matrix has no inverse. The renderer must return without
    // drawing, so the number of quads stays at the two drawn before.
    renderer->render (walk, listOf (circles), glm::mat4 (1.0f), 1.0);
    EXPECT_EQ (walk.quads.size(), 2u);
}

TEST_F (PalvoSDKShapeRendererTest, AGroupsChildrenDrawShapeByShapeOrRendererByRendererAtTheProductOfTheOpacities)
{
    addCircles (circles, { 0.1, 0.05 });
    GroupShapeRenderer group;
    auto* a = makeRenderer ("A");
    auto* b = makeRenderer ("B");
    auto* off = makeRenderer ("off");
    ASSERT_TRUE (a != nullptr && b != nullptr && off != nullptr);
    group.renderers.append (a, false);
    // The inactive renderer is put between the other two, so the expected orders also show that
    // skipping it leaves its neighbours in sequence.
    group.renderers.append (off, false);
    group.renderers.append (b, false);
    off->activation.setValue (zek::ActivationState::inactive);
    group.opacity.setValue (0.5);
    a->opacity.setValue (0.5);

    /** Who drew which shape, where, at what opacity. */
    const auto drawn = [this] (bool interleaved, GroupShapeRenderer& g)
    {
        // The shared log is emptied first and returned by value, so that the result of one mode
        // survives the run of the other.
        draws.clear();
        g.interleaveRenderers.setValue (interleaved);
        g.render (spy, listOf (circles), glm::mat4 (1.0f), 1.0);
        return draws;
    };

    // Passing false draws all renderers for one shape before going on to the next shape; passing
    // true lets each renderer finish the whole list first.
    const auto byShape = drawn (false, group);
    const auto byRenderer = drawn (true, group);
    ASSERT_EQ (byShape.size(), 4u);
    ASSERT_EQ (byRenderer.size(), 4u);

    // Renderer by renderer, the first two entries are A's pass over the list, so they name both
    // shapes in list order. The comparison below also needs both runs to see the same Shape
    // objects, although listOf asks for the list anew each time.
    auto* first = byRenderer[0].shape;
    auto* second = byRenderer[1].shape;
    ASSERT_NE (first, second);
    const std::pair<std::string, Shape*> shapeOrder[] = { { "A", first }, { "B", first }, { "A", second }, { "B", second } };
    const std::pair<std::string, Shape*> rendererOrder[] = { { "A", first }, { "A", second }, { "B", first }, { "B", second } };

    for (size_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (byShape[i].renderer, shapeOrder[i].first);
        EXPECT_EQ (byShape[i].shape, shapeOrder[i].second);
        EXPECT_EQ (byRenderer[i].renderer, rendererOrder[i].first);
        EXPECT_EQ (byRenderer[i].shape, rendererOrder[i].second);
        // A's own 0.5 times the group's 0.5 gives 0.25; B keeps its default opacity and draws at
        // the group's 0.5.
        EXPECT_DOUBLE_EQ (byShape[i].opacity, byShape[i].renderer == "A" ? 0.25 : 0.5);
        EXPECT_DOUBLE_EQ (byRenderer[i].opacity, byRenderer[i].renderer == "A" ? 0.25 : 0.5);
    }

    // Shape by shape, each child sees a list of that shape alone, placed where the whole list puts it.
    EXPECT_EQ (byShape[2].count, 1);
    // Entry 2 is A drawing the second shape, which is index 0 of a list of one; in the other mode
    // A's second draw is entry 1, and there the same shape is index 1 of 2.
    EXPECT_EQ (byShape[2].index, 0);
    EXPECT_EQ (byRenderer[1].count, 2);
    EXPECT_EQ (byRenderer[1].index, 1);

    // The group's placement moves its children's shapes once, in both modes: a quarter to the right.
    setParametricPlacement (group.placement, { 0.5f, 0.5f }, { 0.75f, 0.5f }, { 1.0f, 1.0f }, PlacementScaleKind::factors);

    for (auto interleaved : { false, true })
    {
        SCOPED_TRACE (interleaved ? "interleaved" : "shape by shape");
        const auto moved = drawn (interleaved, group);
        ASSERT_FALSE (moved.empty());
        auto* circle = dynamic_cast<test::TestCircleShape*> (moved[0].shape);
        ASSERT_NE (circle, nullptr);
        const auto centre = glm::vec2 (circle->placement.getMatrix() * glm::vec4 (0.2f, 0.5f, 0.0f, 1.0f));
        // 0.2 + 0.25 is 0.45 of the width, or pixel 28.8. A placement applied by both the group
        // and the child would give 0.7, or pixel 44.8.
        EXPECT_NEAR (centre.x, 0.45f * 64.0f, 1e-3f);
        EXPECT_NEAR (centre.y, 16.0f, 1e-3f);
    }

    // Nested in a group at 50 %, a group of one child at 50 % draws at 25 %.
    GroupShapeRenderer outer;
    auto* inner = new GroupShapeRenderer();
    auto* only = makeRenderer ("only");
    ASSERT_NE (only, nullptr);
    only->opacity.setValue (0.5);
    inner->renderers.append (only, false);
    outer.renderers.append (inner, false);
    outer.opacity.setValue (0.5);
    const auto nested = drawn (false, outer);
    // One child draws the two circles, hence two entries. The inner group keeps its default
    // opacity, so only the outer group and the child lower the result.
    ASSERT_EQ (nested.size(), 2u);
    EXPECT_DOUBLE_EQ (nested[0].opacity, 0.25);
    EXPECT_DOUBLE_EQ (nested[1].opacity, 0.25);
}

TEST_F (PalvoSDKShapeRendererTest, RenderersRecordTheirHelpersAndThoseOfTheirActiveModifiersUnderTheMatrix)
{
    addCircles (circles, { 0.1 });
    // The group is given no renderers, so this render concerns helpers and matrices alone and adds
    // nothing to draws.
    GroupShapeRenderer group;
    auto* active = make<test::ShapeTestRecordingModifier> ("ShapeTestRecordingModifier");
    auto* inactive = make<test::ShapeTestRecordingModifier> ("ShapeTestRecordingModifier");
    ASSERT_TRUE (active != nullptr && inactive != nullptr);
    group.modifiers.append (active, false);
    group.modifiers.append (inactive, false);
    inactive->activation.setValue (zek::ActivationState::inactive);

    const auto matrix = glm::translate (glm::mat4 (1.0f), { 0.25f, 0.0f, 0.0f });
    group.render (spy, listOf (circles), matrix, 1.0);
    // The order counts: the group records itself first and its active modifier after it, while the
    // inactive modifier records nothing.
    EXPECT_EQ (spy.helpers, (std::vector<Element*> { &group, active }));
    ASSERT_EQ (spy.helperWindows.size(), 2u);
    // The spy notes its current window matrix inside addHelper, so this shows that the given
    // matrix was pushed by then; the window count below shows that it was popped again.
    EXPECT_EQ (spy.helperWindows[0], test::shapeTestCanvasToClip() * matrix);
    EXPECT_EQ (spy.windows.size(), 1u);

    // An atomic renderer records itself before it draws.
    std::unique_ptr<ShapeTestDefaultRenderer> renderer (makeRenderer ("A"));
    ASSERT_NE (renderer, nullptr);
    // Only the helper list is emptied; helperWindows keeps its earlier entries and is not looked
    // at again in this test.
    spy.helpers.clear();
    renderer->render (spy, listOf (circles), matrix, 1.0);
    EXPECT_EQ (spy.helpers, std::vector<Element*> { renderer.get() });
    EXPECT_EQ (draws.size(), 1u);
}

TEST_F (PalvoSDKShapeRendererTest, OnlyRenderersInsideAGroupShowTheirPlacementAndEmptyModifiers)
{
    std::unique_ptr<ShapeLayer> layer (make<ShapeLayer> ("ShapeLayer"));
    ASSERT_NE (layer, nullptr);
    // The fixture registers the recording fill renderer under the default renderer's class name,
    // and that is what lets a new layer create one here.
    auto* top = layer->getRenderer();
    ASSERT_NE (top, nullptr) << "a new layer makes a default renderer";
    auto* group = new GroupShapeRenderer();
    auto* child = makeRenderer ("child");
    ASSERT_NE (child, nullptr);
    group->renderers.append (child, false);

    zek::IgnoreVariableDependenciesDeclarator ignore;
    // Visibility queries take a declarator to report dependencies to; this one discards them,
    // since most checks here are about the answer alone.
    const auto visible = [&ignore] (ShapeRenderer& r, zek::Object& variable) { return r.isVariableVisible (variable, ignore); };

    EXPECT_FALSE (visible (*top, top->placement));
    EXPECT_FALSE (visible (*top, top->modifiers));
    EXPECT_FALSE (visible (*top, top->tools));
    EXPECT_TRUE (visible (*top, top->opacity));
    // The group belongs to no layer yet, so being a child of a group is enough for a renderer to
    // show its placement, and its modifiers even while there are none.
    EXPECT_TRUE (visible (*child, child->placement));
    EXPECT_TRUE (visible (*child, child->modifiers));

    // Modifiers once there are some; the dependency on the vector is declared.
    struct Collect : zek::VariableDependenciesDeclarator
    {
        std::vector<zek::Object*> seen;
        void declareDependency (zek::Object& variable) override     { seen.push_back (&variable); }
    } collect;

    top->modifiers.append (make<test::ShapeTestRecordingModifier> ("ShapeTestRecordingModifier"), false);
    // The answer changed only because the vector is no longer empty, so the query has to report
    // that vector as something its answer depends on.
    EXPECT_TRUE (top->isVariableVisible (top->modifiers, collect));
    EXPECT_NE (std::find (collect.seen.begin(), collect.seen.end(), &top->modifiers), collect.seen.end());
    EXPECT_FALSE (visible (*top, top->placement));

    // This replaces the layer's renderer, and top is not used from here on. As the layer's own
    // renderer the group hides its placement, while its child, one level further down, goes on
    // showing it.
    layer->setRenderer (group);
    EXPECT_FALSE (visible (*group, group->placement));
    EXPECT_TRUE (visible (*child, child->placement));
}

TEST_F (PalvoSDKShapeRendererTest, AGroupTakesCopiesOfRenderersThatAreNoGroupsAndHandsItsTargetToThem)
{
    GroupShapeRenderer group, otherGroup;
    std::unique_ptr<ShapeTestDefaultRenderer> dropped (makeRenderer ("dropped"));
    ASSERT_NE (dropped, nullptr);
    dropped->opacity.setValue (0.25);

    EXPECT_TRUE (group.canAssignFrom (*dropped));
    EXPECT_FALSE (group.canAssignFrom (otherGroup));
    // This group holds shape generators rather than renderers, so it is refused for its kind and
    // not just for being a group.
    EXPECT_FALSE (group.canAssignFrom (circles));
    // A refused assignment returns false and must leave the list of renderers as it was, here
    // empty.
    EXPECT_FALSE (group.assignFrom (otherGroup));
    EXPECT_EQ (group.renderers.getNumElements(), 0);

    ASSERT_TRUE (group.assignFrom (*dropped));
    ASSERT_EQ (group.renderers.getNumElements(), 1);
    auto* appended = dynamic_cast<ShapeTestDefaultRenderer*> (group.renderers.getTypedElement (0));
    ASSERT_NE (appended, nullptr);
    // The group keeps a copy: a different object of the same class that carries over the opacity
    // of 0.25, while the dropped renderer stays with the test.
    EXPECT_NE (appended, dropped.get());
    EXPECT_DOUBLE_EQ (appended->opacity.getValue(), 0.25);

    // The target element reaches every child, active or not.
    appended->activation.setValue (zek::ActivationState::inactive);
    group.setTargetElement (&circles);
    // The copy logs every call of setTargetElement, so this also checks that the group passes the
    // target on exactly once and that assigning set none before. The circles group merely serves
    // as some element to point at.
    EXPECT_EQ (appended->targets, std::vector<Element*> { &circles });
}

TEST_F (PalvoSDKShapeRendererTest, ADrawAreaGrowsByTheMarginOnEverySide)
{
    // Bounding box of the four transformed corners of the unit square. It tells how far an area
    // reaches but not which corner went where, so a flipped area looks the same as an unflipped
    // one.
    const auto rectangle = [] (const glm::mat4& m)
    {
        Box2d box;

        for (auto corner : { glm::vec2 (0.0f), glm::vec2 (1.0f, 0.0f), glm::vec2 (1.0f), glm::vec2 (0.0f, 1.0f) })
        {
            const auto p = m * glm::vec4 (corner, 0.0f, 1.0f);
            box.addPoint (glm::vec2 (p) / p.w);
        }

        return box;
    };

    const auto pixels = [] (glm::vec2 at, glm::vec2 size, float angle = 0.0f)
    {
        // Applied from right to left: the unit square is scaled, turned about its first corner by
        // an angle in radians, then moved so that this corner lies at the given point.
        return glm::translate (glm::mat4 (1.0f), glm::vec3 (at, 0.0f)) * glm::rotate (glm::mat4 (1.0f), angle, { 0.0f, 0.0f, 1.0f })
             * glm::scale (glm::mat4 (1.0f), glm::vec3 (size, 1.0f));
    };

    struct Case { const char* name; glm::mat4 matrix; float margin; glm::vec2 minimum, maximum; };
    // The line and the point have sides of length zero, which no scale factor could widen, yet
    // they must still grow to twice the margin. The quarter turn maps (x, y) to (50 - 10y, 10 +
    // 20x), covering 40 to 50 by 10 to 30, and a margin of 1 makes that 39 to 51 by 9 to 31.
    const Case cases[] =
    {
        { "rectangle",        pixels ({ 10.0f, 20.0f }, { 30.0f, 40.0f }), 2.0f, { 8.0f, 18.0f }, { 42.0f, 62.0f } },
        { "flipped",          pixels ({ 40.0f, 60.0f }, { -30.0f, -40.0f }), 1.0f, { 9.0f, 19.0f }, { 41.0f, 61.0f } },
        { "no margin",        pixels ({ 10.0f, 20.0f }, { 30.0f, 40.0f }), 0.0f, { 10.0f, 20.0f }, { 40.0f, 60.0f } },
        { "a line",           pixels ({ 10.0f, 20.0f }, { 0.0f, 40.0f }), 3.0f, { 7.0f, 17.0f }, { 13.0f, 63.0f } },
        { "a point",          glm::translate (glm::mat4 (1.0f), { 5.0f, 6.0f, 0.0f }) * glm::scale (glm::mat4 (1.0f), glm::vec3 (0.0f)),
                              1.0f, { 4.0f, 5.0f }, { 6.0f, 7.0f } },
        { "quarter turn",     pixels ({ 50.0f, 10.0f }, { 20.0f, 10.0f }, juce::MathConstants<float>::halfPi), 1.0f, { 39.0f, 9.0f }, { 51.0f, 31.0f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto grown = rectangle (expandPlacementByMargin (c.matrix, c.margin));

        for (int axis = 0; axis < 2; ++axis)
        {
            EXPECT_NEAR (grown.minimum[axis], c.minimum[axis], 1e-4f);
            EXPECT_NEAR (grown.maximum[axis], c.maximum[axis], 1e-4f);
        }
    }

    // Grown about its centre, a rectangle keeps its orientation: the first corner stays the first.
    const auto flipped = expandPlacementByMargin (pixels ({ 40.0f, 60.0f }, { -30.0f, -40.0f }), 1.0f) * glm::vec4 (0.0f, 0.0f, 0.0f, 1.0f);
    // The first corner starts at (40, 60), the far end of the flipped rectangle, and moves away
    // from the centre (25, 40) to (41, 61). A result that lost the flip would put it at (9, 19),
    // which the bounding boxes above could not reveal.
    EXPECT_NEAR (flipped.x, 41.0f, 1e-4f);
    EXPECT_NEAR (flipped.y, 61.0f, 1e-4f);
}

} // namespace
} // namespace palvo
