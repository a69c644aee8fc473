// Content areas as a content map's walk and its scene draw them: the resolution each area inherits
// and the transform it composes through its ancestors, the draw of a layer into an area, the names
// it goes by, and how the editor hits, frames and drags it.

#include "PalvoSDK/Element/Tests/ElementTestSupport.h"
#include "PalvoSDK/Graphics/DummyGraphicsRenderer.h"
#include "PalvoSDK/Graphics/FloatSegment3d.h"
#include "PalvoSDK/Layer/Texture/FragmentModifier.h"
#include "PalvoSDK/Layer/Texture/Parametric2dPlacement.h"
#include "PalvoSDK/Layer/Texture/TextureGenerationResult.h"
#include "PalvoSDK/Layer/TextureRenderer.h"
#include "PalvoSDK/Project/Pipeline/ContentArea.h"
#include "PalvoSDK/Project/Pipeline/ContentMap.h"
#include "PalvoSDK/Type/Canvas2dPosition.h"
#include "PalvoSDK/Type/MediaEnumerations.h"
#include "PalvoSDK/Type/Tests/RecordingGraphicsRenderer.h"

#include <gtest/gtest.h>

#include <glm/mat3x3.hpp>

namespace palvo
{
namespace
{

/** Records the calls a draw into an area makes, with the window matrix pushed. */
class ContentAreaTestRenderer : public DummyGraphicsRenderer
{
public:
    // The matrix outlives the pop, so a test can read the last one pushed after the draw has
    // ended.
    void pushWindowMatrix (const glm::mat4& matrix) override        { calls.add ("push window"); window = matrix; }
    void popWindowMatrix() override                                 { calls.add ("pop window"); }
    // Keeps the address and not a copy, so a test can tell whether the very modifier the area owns
    // was pushed.
    void pushFragmentModifier (FragmentModifier& modifier) override { calls.add ("push modifier"); pushed = &modifier; }
    void popFragmentModifier() override                             { calls.add ("pop modifier"); }

    juce::StringArray calls;
    glm::mat4 window { 1.0f };
    FragmentModifier* pushed = nullptr;
};

/** Records the helpers registered with it and the window matrices they were registered under. */
class ContentAreaTestHelpersHost : public HelpersHost
{
public:
    // The matrix is dropped: the calls only show how pushes, pops and helpers nest.
    void pushWindowMatrix (const glm::mat4&) override   { calls.add ("push"); }
    void popWindowMatrix() override                     { calls.add ("pop"); }
    void addHelper (Element& element) override          { calls.add (element.getName()); }
    void addHelpersOf (HelpersHost*) override           {}
    void clearHelpers() override                        {}
    const HelpersVector& getHelpers() const override    { return none; }

    juce::StringArray calls;
    // Stays empty; it is a member because getHelpers returns a reference, which needs something
    // that lives as long as the host.
    HelpersVector none;
};

/** A leaf renderer that records its draws into the calls of the renderer it draws with. */
class ContentAreaTestLeafRenderer : public TextureRenderer
{
public:
    // Records nothing, so a draw that came through here would leave no "draw" entry in the list
    // the tests compare.
    bool render (GraphicsRenderer&, const TextureGenerationResult&, double, LayerInterpreter&) override { return false; }

    void drawTexture (GraphicsRenderer& renderer, const TextureGenerationResult&, double opacityFactor) override
    {
        // The opacity becomes part of the entry, so 0.5 handed down unchanged reads "draw 0.5".
        // With any other kind of renderer the draw goes unrecorded.
        if (auto* recording = dynamic_cast<ContentAreaTestRenderer*> (&renderer))
            recording->calls.add ("draw " + juce::String (opacityFactor));
    }
};

/** A placement that has no "position": it places the whole parent. */
class ContentAreaTestFixedPlacement : public Placement2d
{
public:
    void setFromMatrix (const glm::mat4&) override      {}
    void fillTransform (Transform2d&) override          {}
    // Together with the empty overrides above, this leaves the placement with nothing to set or
    // hand on, so a drag has nothing to change in it.
    zek::Class* getTransformClass() const override      { return nullptr; }
};

// Each test starts with a fresh map named "Front" and adds its own areas below the map's root
// area. Nothing is inherited or composed until updateContentAreas has walked the tree, so tests
// that read resolutions or transforms call it after every change.
class PalvoSDKContentAreaTest : public elementtest::ElementTest
{
protected:
    void SetUp() override
    {
        map.reset (make<ContentMap> ("ContentMap", "Front"));
        ASSERT_NE (map, nullptr);
        // The sizes expected in the tests below are fractions of this one.
        map->rasterizer.resolution.setSize (1920, 1080);
    }

    /** A new area in parent whose top-left corner lies at position, scaled by scale (factors). */
    static ContentArea* addContentArea (ContentArea& parent, const juce::String& name, glm::vec2 position, glm::vec2 scale)
    {
        auto* area = make<ContentArea> ("ContentArea", name);
        parent.areas.append (area, false);
        // The anchor (0, 0) is what makes position the top-left corner; an anchor of (0.5, 0.5)
        // would make it the centre. Position (0.25, 0.25) with scale (0.5, 0.5) thus covers 0.25
        // to 0.75 of the parent on both axes.
        setParametricPlacement (area->placement, glm::vec2 (0.0f), position, scale, PlacementScaleKind::factors);
        return area;
    }

    /** Where the area's transform takes the point of its unit square. */
    static glm::vec2 placeInMap (const ContentArea& area, glm::vec2 point)
    {
        // The third coordinate is 1 so that the matrix's translation applies to the point;
        // dividing by the mapped one brings the result back to plain 2D coordinates.
        const auto mapped = area.placementTransform.matrix.getMatrix() * glm::vec3 (point, 1.0f);
        return glm::vec2 (mapped) / mapped.z;
    }

    /** updateFromParent down the tree below area, parents first. */
    static void updateContentAreas (ContentArea& area, ContentArea* parent)
    {
        // The area must be updated before its children, since they read its resolution and
        // transform. The other way round, a change would reach them one walk late. The root is
        // passed a null parent and takes its size from the map's rasterizer.
        area.updateFromParent (parent);

        for (int i = 0; i < area.areas.getNumElements(); ++i)
            updateContentAreas (*area.areas.getTypedElement (i), &area);
    }

    std::unique_ptr<ContentMap> map;
};

//==============================================================================
TEST_F (PalvoSDKContentAreaTest, AnAreaInheritsItsParentsResolutionScaledByItsPlacement)
{
    // Each side is the parent's side times the size of the scale, without its sign, rounded to the
    // nearest pixel: 1920 × 0.2503 = 480.576 gives 481, and 1920 × -0.5 gives 960.
    struct Case { const char* name; glm::vec2 scale; int width, height; };
    const Case cases[] =
    {
        { "the whole parent", { 1.0f, 1.0f }, 1920, 1080 },
        { "a half by a quarter", { 0.5f, 0.25f }, 960, 270 },
        { "480.58 pixels rounded to the nearest", { 0.2503f, 0.5f }, 481, 540 },
        { "a mirrored half stays as large", { -0.5f, 0.5f }, 960, 540 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto* area = addContentArea (map->rootArea, "A", {}, c.scale);
        updateContentAreas (map->rootArea, nullptr);

        EXPECT_EQ (map->rootArea.resolution.width.getValue(), 1920);
        EXPECT_EQ (map->rootArea.resolution.height.getValue(), 1080);
        EXPECT_EQ (map->rootArea.resolution.sourceResolutionName.get(), "Content Map Resolution");
        EXPECT_EQ (area->resolution.width.getValue(), c.width);
        EXPECT_EQ (area->resolution.height.getValue(), c.height);
        EXPECT_EQ (area->getResolution(), glm::vec2 ((float) c.width, (float) c.height));
        EXPECT_EQ (area->resolution.sourceResolutionName.get(), "Extracted Resolution");
        // The inherited resolution names the area itself as its source canvas, not the parent it
        // was scaled from.
        EXPECT_EQ (area->resolution.sourceResolutionCanvas.get(), area);

        // Empties the root again, so that the next case's area is also at index 0 and the walk
        // meets no area but that one.
        map->rootArea.areas.removeAt (0, false);
    }
}

TEST_F (PalvoSDKContentAreaTest, AFixedResolutionStaysAndTheChildrenFollowTheParentsOwn)
{
    auto* fixed = addContentArea (map->rootArea, "Fixed", {}, { 0.5f, 0.5f });
    // With the custom preset the size set below survives the walk; inheriting would have made it
    // 960 × 540. The inner area then scales from 100 × 80, which gives 100 × 0.5 = 50 by 80 × 0.25
    // = 20, not from the map's 1920 × 1080.
    fixed->resolution.preset.setValue (imageResolutionPresets::custom);
    fixed->resolution.setSize (100, 80);
    auto* inner = addContentArea (*fixed, "Inner", {}, { 0.5f, 0.25f });

    updateContentAreas (map->rootArea, nullptr);
    EXPECT_EQ (fixed->resolution.width.getValue(), 100);
    EXPECT_EQ (fixed->resolution.height.getValue(), 80);
    EXPECT_EQ (inner->resolution.width.getValue(), 50);
    EXPECT_EQ (inner->resolution.height.getValue(), 20);

    // A map whose rasterizer has no size yet gives nothing to inherit: the last size stays.
    map->rasterizer.resolution.width.setValue (0);
    // Only the width is 0 here, the height is still 1080: one missing side is enough for the root
    // to keep its old size.
    updateContentAreas (map->rootArea, nullptr);
    EXPECT_EQ (map->rootArea.resolution.width.getValue(), 1920);
}

TEST_F (PalvoSDKContentAreaTest, ThePlacementTransformTakesTheUnitSquareThroughEveryAncestor)
{
    // The outer area covers 0.25 to 0.75 of the map. The inner one starts halfway into it, at 0.25
    // + 0.5 × 0.5 = 0.5, and is half as large, 0.25 of the map, so it ends at 0.75, on the outer
    // area's own far corner.
    auto* outer = addContentArea (map->rootArea, "Outer", { 0.25f, 0.25f }, { 0.5f, 0.5f });
    auto* inner = addContentArea (*outer, "Inner", { 0.5f, 0.5f }, { 0.5f, 0.5f });
    updateContentAreas (map->rootArea, nullptr);

    struct Case { const ContentArea* area; glm::vec2 point, expected; };
    const Case cases[] =
    {
        { &map->rootArea, { 1.0f, 1.0f }, { 1.0f, 1.0f } },
        { outer, { 0.0f, 0.0f }, { 0.25f, 0.25f } },
        { outer, { 1.0f, 1.0f }, { 0.75f, 0.75f } },
        { inner, { 0.0f, 0.0f }, { 0.5f, 0.5f } },
        { inner, { 1.0f, 1.0f }, { 0.75f, 0.75f } },
    };

    for (const auto& c : cases)
    {
        const auto placed = placeInMap (*c.area, c.point);
        EXPECT_NEAR (placed.x, c.expected.x, 1.0e-6) << c.area->getName() << " at " << c.point.x;
        EXPECT_NEAR (placed.y, c.expected.y, 1.0e-6) << c.area->getName() << " at " << c.point.y;
    }

    // The outer area moves: the inner one follows in the same walk.
    outer->moveBy ({ 0.25f, 0.0f });
    // The inner area's own placement is untouched. Its corner moves because the outer one now
    // starts at 0.25 + 0.25 = 0.5, and 0.5 + 0.5 × 0.5 = 0.75.
    updateContentAreas (map->rootArea, nullptr);
    EXPECT_NEAR (placeInMap (*inner, { 0.0f, 0.0f }).x, 0.75f, 1.0e-6);
}

//==============================================================================
TEST_F (PalvoSDKContentAreaTest, ALayerIsDrawnIntoTheAreaOfItsOwnMapOnly)
{
    auto* area = addContentArea (map->rootArea, "A", { 0.25f, 0.25f }, { 0.5f, 0.5f });
    updateContentAreas (map->rootArea, nullptr);
    std::unique_ptr<ContentMap> other (make<ContentMap> ("ContentMap", "Back"));
    ContentAreaTestRenderer renderer;
    ContentAreaTestLeafRenderer leaf;
    TextureGenerationResult result;

    // The area is not in the other map's tree, so the draw is refused before the renderer is
    // touched: no push is left without its pop.
    EXPECT_FALSE (area->render (renderer, nullptr, *other, leaf, result, 0.5));
    EXPECT_TRUE (renderer.calls.isEmpty()) << renderer.calls.joinIntoString (", ");

    ContentArea alone;
    EXPECT_FALSE (alone.renderToTarget (renderer, nullptr, *map, leaf, result, 0.5)) << "an area outside the map";
    EXPECT_TRUE (renderer.calls.isEmpty());

    EXPECT_TRUE (area->render (renderer, nullptr, *map, leaf, result, 0.5));
    // The pairs nest strictly, the modifier inside the window matrix, and both are undone after
    // the leaf's draw, so the caller gets its renderer back as it was.
    EXPECT_EQ (renderer.calls.joinIntoString (", "), "push window, push modifier, draw 0.5, pop modifier, pop window");
    EXPECT_EQ (renderer.pushed, &area->getTargetModifier());

    // The window goes through the area's transform; the modifier brings the window's normalised
    // coordinates back onto the area's unit square (v downwards: the top-left corner is at y 0.5).
    EXPECT_NEAR (renderer.window[0][0], 0.5f, 1.0e-6);
    // glm indexes the column first: [0][0] is the scale along x and [3][0] the shift along x, here
    // the placement's 0.5 and 0.25.
    EXPECT_NEAR (renderer.window[3][0], 0.25f, 1.0e-6);
    // Traced for the first corner: device x -0.5 lies at (-0.5 + 1) / 2 = 0.25 of the window, and
    // (0.25 - 0.25) / 0.5 = 0 in the area. Device y 0.5 is flipped, (1 - 0.5) / 2 = 0.25, which
    // also gives 0.
    const auto inverse = area->getTargetModifier().inverseWindowMatrix.getMatrix();

    struct Corner { glm::vec2 device, unit; };
    for (const auto& corner : { Corner { { -0.5f, 0.5f }, { 0.0f, 0.0f } }, Corner { { 0.5f, -0.5f }, { 1.0f, 1.0f } },
                                Corner { { 0.0f, 0.0f }, { 0.5f, 0.5f } } })
    {
        const auto p = inverse * glm::vec4 (corner.device, 0.0f, 1.0f);
        EXPECT_NEAR (p.x / p.w, corner.unit.x, 1.0e-6) << corner.device.x << ", " << corner.device.y;
        EXPECT_NEAR (p.y / p.w, corner.unit.y, 1.0e-6) << corner.device.x << ", " << corner.device.y;
    }

    // Not loaded: no mask renderer, the white texture keeps everything.
    EXPECT_EQ (area->getTargetModifier().maskTexture.get(), area->getMaskTexture (result));
}

TEST_F (PalvoSDKContentAreaTest, AnAreaIsNamedThroughItsMapAndParents)
{
    auto* a = addContentArea (map->rootArea, "A", {}, { 1.0f, 1.0f });
    auto* b = addContentArea (*a, "B", {}, { 1.0f, 1.0f });
    ContentArea alone;
    alone.label.set ("Alone");

    // The root area goes by its map's name, so the path starts with "Front" and has no extra step
    // for the root. An area outside any map falls back on its own label.
    EXPECT_EQ (map->rootArea.getTargetName(), "Front");
    EXPECT_EQ (b->getTargetName(), "Front -> A -> B");
    EXPECT_EQ (b->getFullName(), "Front -> A -> B");
    EXPECT_EQ (alone.getTargetName(), "Alone");
}

TEST_F (PalvoSDKContentAreaTest, AnAreaIsACanvasCutFromItsParentAndPlacesItsPlacementInTheParents)
{
    auto* area = addContentArea (map->rootArea, "A", {}, { 0.5f, 0.25f });
    updateContentAreas (map->rootArea, nullptr);

    EXPECT_EQ (area->getParentCanvas(), &map->rootArea);
    EXPECT_EQ (map->rootArea.getParentCanvas(), &map->rasterizer);
    // The area is 960 × 270 pixels. Its ratio is the parent's times 0.5 / 0.25 = 2, so an uneven
    // scale changes the aspect ratio as well as the size.
    EXPECT_NEAR (area->getAspectRatio(), 1920.0 / 1080.0 * 2.0, 1.0e-5);
    EXPECT_EQ (area->getRenderingParameters(), &map->rasterizer.quality);

    // A placement says where the area lies in its parent, so its coordinates belong to the
    // parent's canvas. The masks and the child areas lie within the area and use its own.
    EXPECT_EQ (area->getCanvasOfChild (area->placement), &map->rootArea);
    EXPECT_EQ (map->rootArea.getCanvasOfChild (map->rootArea.placement), &map->rasterizer);
    EXPECT_EQ (area->getCanvasOfChild (area->masks), area);
    EXPECT_EQ (area->getCanvasOfChild (area->areas), area);

    ContentArea alone;
    EXPECT_EQ (alone.getParentCanvas(), nullptr);
    EXPECT_EQ (alone.getSize(), glm::vec2());
    // With a size of zero there is no ratio to compute; 1 is the fallback.
    EXPECT_EQ (alone.getAspectRatio(), 1.0);
    EXPECT_EQ (alone.getRenderingParameters(), nullptr);
}

//==============================================================================
TEST_F (PalvoSDKContentAreaTest, ASegmentHitsTheAreaInsideItsSquareAndNeverAlongIt)
{
    // No walk is run in this test: hits and bounding box follow from the placement alone, without
    // updateFromParent.
    auto* area = addContentArea (map->rootArea, "A", { 0.25f, 0.25f }, { 0.5f, 0.5f });

    // The segment stands for the whole line through its two points: the corner cases run from z 1
    // to 3 and from -2 to -1, never reaching the plane z = 0, and still hit. The point comes back
    // in the area's unit square, not in the parent's: x = 0.75 gives (0.75 - 0.25) / 0.5 = 1,
    // still a hit, while x = 0.8 gives 1.1 and misses.
    struct Case { const char* name; glm::vec3 start, end; bool hits; glm::vec2 point; };
    const Case cases[] =
    {
        { "the centre", { 0.5f, 0.5f, 1.0f }, { 0.5f, 0.5f, -1.0f }, true, { 0.5f, 0.5f } },
        { "the far corner, edges included", { 0.75f, 0.75f, 1.0f }, { 0.75f, 0.75f, 3.0f }, true, { 1.0f, 1.0f } },
        { "the near corner", { 0.25f, 0.25f, -2.0f }, { 0.25f, 0.25f, -1.0f }, true, { 0.0f, 0.0f } },
        { "outside the square", { 0.8f, 0.5f, 1.0f }, { 0.8f, 0.5f, -1.0f }, false, {} },
        { "slanting in", { 0.3f, 0.5f, 1.0f }, { 0.5f, 0.5f, 0.0f }, true, { 0.5f, 0.5f } },
        { "along the plane, |z| under 1e-4", { 0.0f, 0.5f, 0.00005f }, { 1.0f, 0.5f, 0.0f }, false, {} },
        { "a segment of no length", { 0.5f, 0.5f, 0.0f }, { 0.5f, 0.5f, 0.0f }, false, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A value no hit can give, so that a write to the point on a miss would show.
        glm::vec3 point (-7.0f);
        EXPECT_EQ (area->rayHitTest (FloatSegment3d (c.start, c.end), point), c.hits);

        if (c.hits)
        {
            EXPECT_NEAR (point.x, c.point.x, 1.0e-5);
            EXPECT_NEAR (point.y, c.point.y, 1.0e-5);
            EXPECT_EQ (point.z, 0.0f);
        }
        else
        {
            EXPECT_EQ (point, glm::vec3 (-7.0f)) << "a miss leaves the point";
        }
    }

    // Unlike the hit point, the box is in the parent's coordinates: 0.25 to 0.25 + 0.5 = 0.75.
    const auto box = area->getBoundingBox();
    EXPECT_TRUE (area->hasBoundingBox());
    EXPECT_NEAR (box.minimum.x, 0.25f, 1.0e-6);
    EXPECT_NEAR (box.maximum.y, 0.75f, 1.0e-6);
}

TEST_F (PalvoSDKContentAreaTest, DraggingMovesThePlacementsPositionWhenItHasOne)
{
    auto* area = addContentArea (map->rootArea, "A", { 0.25f, 0.25f }, { 0.5f, 0.5f });
    EXPECT_TRUE (area->isInteractivelyMovable());
    auto* position = dynamic_cast<Canvas2dPosition*> (area->placement->findVariable ("position"));
    ASSERT_NE (position, nullptr);

    area->moveBy ({ 0.125f, -0.25f });
    // The offset is added in the parent's units and is not scaled by the area's 0.5: 0.25 + 0.125
    // = 0.375, and 0.25 - 0.25 = 0.
    EXPECT_NEAR (position->toVec2().x, 0.375f, 1.0e-6);
    EXPECT_NEAR (position->toVec2().y, 0.0f, 1.0e-6);

    // A placement without a position, and no placement at all: nothing moves, nothing breaks.
    auto* fixed = new ContentAreaTestFixedPlacement();
    // Replaces the placement that position points into, so position must not be read from here on.
    area->placement.set (fixed, false);
    // A copy, even if getMatrix returns a reference; otherwise the comparison after the drag would
    // set the matrix against itself.
    const auto before = fixed->getMatrix();
    area->moveBy ({ 0.5f, 0.5f });
    EXPECT_EQ (fixed->getMatrix(), before);

    area->placement.set (nullptr, false);
    area->moveBy ({ 0.5f, 0.5f });
    EXPECT_EQ (area->getPlacement(), nullptr);
}

TEST_F (PalvoSDKContentAreaTest, TheAreaDrawsItsOutlineAndACrossWhenHighlighted)
{
    auto* area = addContentArea (map->rootArea, "A", { 0.25f, 0.25f }, { 0.5f, 0.5f });
    // Both are given in the area's unit square; the window matrix pushed around the drawing puts
    // them in place. The four lines run round the square and end where they began.
    const juce::String outline = "line 0 0 0 1 0 0, line 1 0 0 1 1 0, line 1 1 0 0 1 0, line 0 1 0 0 0 0";
    const juce::String cross = "line 0 0 0 1 1 0, line 0 1 0 1 0 0";

    // Highlighting brings the outline with it even when the wireframe is switched off.
    struct Case { const char* name; bool wireframe, highlighted; juce::String lines; };
    const Case cases[] =
    {
        { "the wireframe alone", true, false, outline },
        { "highlighted: the cross, then the outline", false, true, cross + ", " + outline },
        { "neither", false, false, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        area->displayHelperWireframe.setValue (c.wireframe);
        mediatest::RecordingRenderer renderer;
        area->drawHelpers (renderer, c.highlighted);

        juce::StringArray lines;
        // Keeps only the lines; the matrix calls around them are checked separately below.
        for (const auto& call : renderer.calls)
            if (call.startsWith ("line"))
                lines.add (call);

        EXPECT_EQ (lines.joinIntoString (", "), c.lines);
        // The push and the pop are there in the "neither" case too, where no line is drawn.
        // Without them the list could be empty and there would be no first or last call to look
        // at.
        EXPECT_EQ (renderer.calls[0], "push window 0.5 0.25") << "under the placement's matrix";
        EXPECT_EQ (renderer.calls[renderer.calls.size() - 1], "pop window");
    }
}

TEST_F (PalvoSDKContentAreaTest, HelpersAreRegisteredForTheActiveAreasDownTheTreeUnderEachPlacement)
{
    auto* a = addContentArea (map->rootArea, "A", {}, { 0.5f, 0.5f });
    addContentArea (*a, "AA", {}, { 0.5f, 0.5f });
    // Would come between A and B if it were registered; being inactive, it leaves neither its name
    // nor a push.
    addContentArea (map->rootArea, "Off", {}, { 0.5f, 0.5f })->activation.setValue (zek::ActivationState::inactive);
    addContentArea (map->rootArea, "B", {}, { 0.5f, 0.5f });
    map->rootArea.label.set ("Root");

    ContentAreaTestHelpersHost host;
    map->rootArea.collectHelpers (host);
    // Each area is registered before its own push, so its helper lies under its ancestors'
    // placements only, and its children come between its push and pop. After AA the two pops close
    // AA and A; after B they close B and the root. An area without children still pushes and pops.
    EXPECT_EQ (host.calls.joinIntoString (" "), "Root push A push AA push pop pop B push pop pop");
}

TEST_F (PalvoSDKContentAreaTest, AnAreaCountsAsChangedOnlyWhenItOrAnAncestorMoved)
{
    // The fixture's map pointer is null from here on, so the test goes through installed instead.
    auto* installed = install (map.release());
    auto* area = addContentArea (installed->rootArea, "A", {}, { 0.5f, 0.5f });

    // Its map renders again only when this count moves: a still area must not move it.
    runFrame();
    // The first frames bring the new area up to date, which may itself count as a change; the
    // counts are read only after that.
    runFrame();
    const auto still = area->getChangeCount();
    const auto stillMap = installed->getChangeCount();
    runFrame();
    EXPECT_EQ (area->getChangeCount(), still) << "the frame number is no change";
    EXPECT_EQ (installed->getChangeCount(), stillMap);

    // Only the position differs from before. The scale stays at 0.5, and with it the inherited 960
    // × 540, so the new count comes from the placement and not from the resolution.
    setParametricPlacement (area->placement, glm::vec2 (0.0f), { 0.25f, 0.0f }, { 0.5f, 0.5f }, PlacementScaleKind::factors);
    runFrame();
    EXPECT_NE (area->getChangeCount(), still) << "its own placement moved";
    EXPECT_NE (installed->getChangeCount(), stillMap) << "and so the map's picture changed";

    const auto moved = area->getChangeCount();
    // Now the placement stays and the inherited size alone changes, from 960 × 540 to 640 × 360.
    installed->rasterizer.resolution.setSize (1280, 720);
    runFrame();
    EXPECT_NE (area->getChangeCount(), moved) << "the parent's resolution it inherits changed";
}

} // namespace
} // namespace palvo
