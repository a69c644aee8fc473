// 2D placements map the content's normalised coordinates onto their canvas: position, anchor,
// scale, rotation kept undistorted by the canvas's aspect, flips about the content's axes, the
// cached matrix, the scale's older stored forms, and links to another renderer's placement.

#include "Graphics/Type/Vector2d.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/Layer/SingleTextureRenderer.h"
#include "PalvoSDK/Layer/Texture/Parametric2dPlacement.h"
#include "PalvoSDK/Layer/Texture/ScaleFactorPlacement2dScale.h"
#include "PalvoSDK/Layer/Texture/SimpleCanvas.h"
#include "PalvoSDK/Layer/Texture/SizePlacement2dScale.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/State.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace palvo
{
namespace
{

/** An element that holds a placement and gives it a canvas to live in and a canvas of content. */
class Placement2dTestHolder : public Element,
                              public CanvasProvider
{
public:
    // Parents the pointer to this holder, so that a placement put into it finds its canvases here,
    // through the two provider methods below.
    Placement2dTestHolder()                                             { placement.setParent (this); }

    // Answers every child with the same member. The tests write to canvas.resolution directly, and
    // the placement sees the new value at its next request because it gets a pointer and not a
    // copy.
    Canvas* getCanvasOfChild (zek::Object&) override                    { return &canvas; }
    Canvas* getSecondCanvasOfChild (zek::Object&) override              { return &source; }

    // Owns the placement under test. The fixture keeps only a raw pointer to the same object.
    zek::OwnedPointer<Placement2d> placement;
    SimpleCanvas canvas, source;
};

class Placement2dTestHolderClass : public zek::CppClassOf<Placement2dTestHolder, Placement2dTestHolderClass>
{
public:
    Placement2dTestHolderClass()
        : CppClassOf ({ "Element", false, {}, { ZEK_VARIABLE (Placement2dTestHolder, placement, "OwnedPointer(Placement2d)", false) } }) {}
};

/** The image of a content point through matrix. */
glm::vec2 placePoint (const glm::mat4& matrix, const glm::vec2& point)
{
    // The 1 in w lets the matrix's translation act on the point.
    const auto placed = matrix * glm::vec4 (point, 0.0f, 1.0f);
    // An affine matrix leaves w at 1, where the division changes nothing. It matters only for a
    // matrix with a projective row.
    return glm::vec2 (placed) / placed.w;
}

/** The image of a content direction through matrix. */
glm::vec2 placeDirection (const glm::mat4& matrix, const glm::vec2& direction)
{
    // With w at 0 the translation drops out and only scale, rotation and flips remain. The result
    // isn't divided by w, which is 0 here for an affine matrix.
    return glm::vec2 (matrix * glm::vec4 (direction, 0.0f, 0.0f));
}

// Visits all sixteen entries and gives up at the first one that is NaN or infinite.
bool isFinite (const glm::mat4& matrix)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (! std::isfinite (matrix[i][j]))
                return false;

    return true;
}

// Compares each component by absolute difference. A NaN fails too, since no comparison with it
// holds. The default tolerance suits coordinates around 1; pass a wider one where a value has been
// through a decomposition.
void expectNear (const glm::vec2& actual, const glm::vec2& expected, float tolerance = 1.0e-5f)
{
    EXPECT_NEAR (actual.x, expected.x, tolerance);
    EXPECT_NEAR (actual.y, expected.y, tolerance);
}

// Gives each test a new holder with one parametric placement, in a 1920 × 1080 canvas unless the
// test changes it.
class PalvoSDKPlacement2dTest : public test::SdkObjectModelTest
{
protected:
    // The member initialisers have run before this body, so the holder's class is already
    // registered when it is asked for by name.
    PalvoSDKPlacement2dTest()
    {
        holder = std::unique_ptr<Placement2dTestHolder> (make<Placement2dTestHolder> ("Placement2dTestHolder"));
        holder->canvas.resolution = { 1920.0f, 1080.0f };
        holder->source.resolution = { 640.0f, 480.0f };
        placement = make<Parametric2dPlacement> ("Parametric2dPlacement");
        // The holder's pointer owns the placement from here on, so nothing else may delete it.
        holder->placement.set (placement, true);
    }

    // Creates an object through its registered class, not with new, so that it has its meta class.
    // Gives null when the name is unknown or the object made is not a T.
    template <class T>
    static T* make (const juce::String& className)
    {
        auto* cls = zek::findClass (className);
        return cls != nullptr ? dynamic_cast<T*> (cls->createObject()) : nullptr;
    }

    /** Loads the scale pointer from text; whether the load succeeded, with what it reported. */
    bool loadScale (const juce::String& text, juce::String& reported)
    {
        // Writes whatever the load reports into the caller's string, which must outlive this
        // context.
        zek::ToStringExecutionContext context (reported);
        auto state = zek::State::readFromText (context, text, "Placement2dTests");
        zek::ObjectImporter importer (context, state, false);
        // Imports into the pointer, not into the scale it holds, so that a load can replace the
        // scale with one of another class.
        return importer.importObject (placement->scale);
    }

    // Works on whichever kind of scale is held, factors or size. The fatal assertion returns from
    // this helper only, so the calling test goes on after a failure.
    void setScale (float x, float y)
    {
        ASSERT_NE (placement->scale.get(), nullptr);
        placement->scale->setScaleFactor ({ x, y });
    }

    // Declared before the holder and therefore destroyed after it: the holder and its placement
    // are gone before their test class is unregistered.
    const enginetest::ScopedTestClasses testClasses { "Placement2dTests",
        { zek::registerClass<Placement2dTestHolderClass> ("Placement2dTestHolder") } };

    std::unique_ptr<Placement2dTestHolder> holder;
    // Not owned; valid as long as the holder keeps this placement in its pointer.
    Parametric2dPlacement* placement = nullptr;
};

//==============================================================================
TEST_F (PalvoSDKPlacement2dTest, ADefaultPlacementIsTheIdentityInAnyCanvas)
{
    ASSERT_NE (placement, nullptr);
    EXPECT_NE (dynamic_cast<ScaleFactorPlacement2dScale*> (placement->scale.get()), nullptr) << "factors by default";
    EXPECT_EQ (placement->getScaleFactor(), glm::vec2 (1.0f));

    // Wide, tall and empty. The empty canvas has an aspect of 0 / 0, which must not reach the
    // matrix.
    const glm::vec2 resolutions[] = { { 1920.0f, 1080.0f }, { 100.0f, 400.0f }, { 0.0f, 0.0f } };

    for (const auto resolution : resolutions)
    {
        SCOPED_TRACE (resolution.x);
        // Nothing tells the placement about this write, so getMatrix has to notice the new canvas
        // by itself.
        holder->canvas.resolution = resolution;
        const auto matrix = placement->getMatrix();

        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                EXPECT_NEAR (matrix[i][j], i == j ? 1.0f : 0.0f, 1.0e-6f);
    }
}

TEST_F (PalvoSDKPlacement2dTest, TheAnchorLandsAtThePositionAndTheScaleSizesTheContent)
{
    // With anchor and position both at the origin, a content point p lands at scale × p, so (1, 1)
    // goes to (0.5, 0.5).
    placement->anchor.setVec2 ({ 0.0f, 0.0f });
    placement->position.setVec2 ({ 0.0f, 0.0f });
    setScale (0.5f, 0.5f);
    const auto matrix = placement->getMatrix();

    expectNear (placePoint (matrix, { 0.0f, 0.0f }), { 0.0f, 0.0f });
    expectNear (placePoint (matrix, { 1.0f, 1.0f }), { 0.5f, 0.5f });
    // The point is given in canvas coordinates. The content covers 0 to 0.5 on both axes, so 0.25
    // is inside and an x of 0.6 is outside.
    EXPECT_TRUE (placement->containsPoint ({ 0.25f, 0.25f, 0.0f }));
    EXPECT_FALSE (placement->containsPoint ({ 0.6f, 0.25f, 0.0f }));

    // The same scale given as a size on the canvas: half its width and height in pixels.
    placement->scale.set (createSizeScale (0.0, 0.0), true);
    auto* size = dynamic_cast<SizePlacement2dScale*> (placement->scale.get());
    ASSERT_NE (size, nullptr);
    // Pixels are measured against the holder's canvas: 960 / 1920 and 540 / 1080 are both 0.5, the
    // factors used above.
    size->size.getWidthValueObject().setValueInPixels (960.0);
    size->size.getHeightValueObject().setValueInPixels (540.0);
    expectNear (placement->getScaleFactor(), { 0.5f, 0.5f });
    expectNear (placePoint (placement->getMatrix(), { 1.0f, 1.0f }), { 0.5f, 0.5f });
}

TEST_F (PalvoSDKPlacement2dTest, RotationKeepsShapesOnANonSquareCanvasAndNoRotationSkipsTheAspect)
{
    holder->canvas.resolution = { 200.0f, 100.0f };
    // A quarter turn sends each axis wholly onto the other, so the expected directions show the
    // aspect of 2 alone.
    placement->rotation.setValue (juce::MathConstants<double>::halfPi);

    // A unit of x is twice as long as a unit of y here: the content's x axis turns to (0, 2).
    expectNear (placeDirection (placement->getMatrix(), { 1.0f, 0.0f }), { 0.0f, 2.0f });
    // The y axis is 100 pixels long. Turned onto x, where the canvas is 200 pixels wide, it covers
    // 100 / 200 = 0.5.
    expectNear (placeDirection (placement->getMatrix(), { 0.0f, 1.0f }), { -0.5f, 0.0f });

    // An orientation adds its quarter turns to the rotation.
    placement->rotation.setValue (0.0);
    // The rotation is back at 0, so the turn comes from the orientation alone. It gives the same
    // direction as a rotation of +π/2 did.
    placement->orientation.setValue (Placement2dOrientation::rotated90Cw);
    expectNear (placeDirection (placement->getMatrix(), { 1.0f, 0.0f }), { 0.0f, 2.0f });

    // An aspect that is no number spreads only through a turn: without one it is never read.
    holder->canvas.resolution = { std::numeric_limits<float>::quiet_NaN(), 100.0f };
    // The quarter turn has to go first, since an orientation reads the aspect just as a rotation
    // does.
    placement->orientation.setValue (Placement2dOrientation::normal);
    EXPECT_TRUE (isFinite (placement->getMatrix()));
    // The angle mixes the two axes through the aspect, and NaN / 100 is still NaN, so it now shows
    // up in the matrix.
    placement->rotation.setValue (0.25);
    EXPECT_FALSE (isFinite (placement->getMatrix()));
}

TEST_F (PalvoSDKPlacement2dTest, AHorizontalFlipMirrorsAboutTheContentsOwnAxis)
{
    // A square canvas has an aspect of 1, which leaves the directions unscaled: turned, x goes to
    // (0, 1) and y to (-1, 0).
    holder->canvas.resolution = { 100.0f, 100.0f };
    placement->rotation.setValue (juce::MathConstants<double>::halfPi);
    const auto turned = placement->getMatrix();

    // The quarter turn tells the two possible mirrors apart. About the content's axis, x becomes
    // (0, -1) and y stays (-1, 0); about the canvas's axis, x would stay (0, 1) and y would become
    // (1, 0).
    placement->horizontalFlip.setValue (true);
    const auto flipped = placement->getMatrix();

    // The content's x axis is reversed, its y axis kept: the mirror follows the turned content.
    expectNear (placeDirection (flipped, { 1.0f, 0.0f }), -placeDirection (turned, { 1.0f, 0.0f }));
    expectNear (placeDirection (flipped, { 0.0f, 1.0f }), placeDirection (turned, { 0.0f, 1.0f }));
    // Anchor and position are at the centre by default, so the centre stays put under both the
    // turn and the flip.
    expectNear (placePoint (flipped, { 0.5f, 0.5f }), { 0.5f, 0.5f });
}

TEST_F (PalvoSDKPlacement2dTest, SetFromItsOwnMatrixGivesBackPositionScaleAndRotation)
{
    // Scales are positive and rotations lie within a quarter turn either way. Flipping both axes
    // gives the same matrix as half a turn, so a matrix alone can't tell those two apart.
    struct Case { glm::vec2 position, scale; double rotation; };
    const Case cases[] =
    {
        { { 0.5f, 0.5f }, { 1.0f, 1.0f }, 0.0 },
        { { 0.25f, 0.75f }, { 0.5f, 2.0f }, 0.7 },
        { { -0.1f, 0.3f }, { 1.5f, 0.25f }, -1.2 },
        { { 0.9f, 0.1f }, { 0.3f, 0.3f }, 1.5 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rotation);
        placement->position.setVec2 (c.position);
        setScale (c.scale.x, c.scale.y);
        placement->rotation.setValue (c.rotation);
        // A copy, so the resets below don't change it.
        const auto matrix = placement->getMatrix();

        // Clears what was set, so that the values compared afterwards can only have come from the
        // matrix.
        placement->position.setVec2 ({ 0.0f, 0.0f });
        setScale (1.0f, 1.0f);
        placement->rotation.setValue (0.0);
        placement->setFromMatrix (matrix);

        // The wider tolerance leaves room for float error in taking the matrix apart. The canvas
        // is not square, so the rotation comes back right only if its aspect is undone as well.
        expectNear (placement->position.toVec2(), c.position, 1.0e-4f);
        expectNear (placement->getScaleFactor(), c.scale, 1.0e-4f);
        EXPECT_NEAR (placement->rotation.getValue(), c.rotation, 1.0e-4);
        EXPECT_FALSE (placement->horizontalFlip.getValue());
        EXPECT_FALSE (placement->verticalFlip.getValue());
    }
}

TEST_F (PalvoSDKPlacement2dTest, ContainsPointCountsTheEdgesAndNothingBeyond)
{
    // The content covers 0.25 to 0.75 on both axes.
    placement->anchor.setVec2 ({ 0.0f, 0.0f });
    placement->position.setVec2 ({ 0.25f, 0.25f });
    setScale (0.5f, 0.5f);

    struct Case { glm::vec2 point; bool inside; };
    // The edge values 0.25, 0.5 and 0.75 are exact in binary, so rounding in the literals can't
    // push a point off the edge. The outside points miss it by 0.0001.
    const Case cases[] =
    {
        { { 0.25f, 0.25f }, true }, { { 0.75f, 0.75f }, true }, { { 0.25f, 0.75f }, true }, { { 0.5f, 0.5f }, true },
        { { 0.2499f, 0.5f }, false }, { { 0.7501f, 0.5f }, false }, { { 0.5f, 0.2499f }, false }, { { 0.5f, 0.7501f }, false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (placement->containsPoint ({ c.point, 0.0f }), c.inside) << c.point.x << ", " << c.point.y;
}

TEST_F (PalvoSDKPlacement2dTest, APositionSnapsToWholePixelsOfItsCanvas)
{
    // 0.50013 × 1920 = 960.25, which rounds to pixel 960. 0.2 × 1080 is already pixel 216.
    expectNear (placement->snapPositionToPixels ({ 0.50013f, 0.2f }), { 960.0f / 1920.0f, 216.0f / 1080.0f });

    // An identity transform relative to the placement itself leaves only the snapping to move it,
    // and 0.5 already lies on pixels 960 and 540.
    placement->applyTransform (*placement, glm::mat3 (1.0f), Placement2d::SnapToPixels::yes);
    expectNear (placement->position.toVec2(), { 0.5f, 0.5f });

    // An empty canvas has no pixels to snap to, so the position comes back exactly as given.
    holder->canvas.resolution = { 0.0f, 0.0f };
    EXPECT_EQ (placement->snapPositionToPixels ({ 0.50013f, 0.2f }), glm::vec2 (0.50013f, 0.2f));
}

TEST_F (PalvoSDKPlacement2dTest, TheScaleReadsItsOlderStoredForms)
{
    struct Case { const char* text; const char* scaleClass; glm::vec2 factors; };
    // A ratio whose units agree is read as factors, and a stretched or absolute size as a size.
    // With stretch off the stored size is ignored and the factors are 1.
    const Case cases[] =
    {
        { "{mode=\"relative\", ratio={width=2, height=3, targetUnit=\"pixels\", sourceUnit=\"pixels\"}}",
          "ScaleFactorPlacement2dScale", { 2.0f, 3.0f } },
        { "{stretch=true, size={width=0.5, height=0.25}}", "SizePlacement2dScale", { 0.5f, 0.25f } },
        { "{scaleFactor={width=2, height=2}}", "ScaleFactorPlacement2dScale", { 2.0f, 2.0f } },
        { "{stretch=false, size={width=0.5, height=0.5}}", "ScaleFactorPlacement2dScale", { 1.0f, 1.0f } },
        { "{mode=\"absolute\", size={width=0.5, height=0.75}}", "SizePlacement2dScale", { 0.5f, 0.75f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        // No case expects 7, so a load that left the scale untouched would show.
        setScale (7.0f, 7.0f);
        juce::String reported;
        EXPECT_TRUE (loadScale (c.text, reported)) << reported;
        ASSERT_NE (placement->scale.get(), nullptr);
        EXPECT_EQ (placement->scale->getClassName(), c.scaleClass);
        expectNear (placement->getScaleFactor(), c.factors);
    }

    // Two different units cannot be read as factors: the load fails, says why, and keeps the scale.
    setScale (0.5f, 0.5f);
    // Kept to check that the failed load leaves the very same object in place, not just an equal
    // one.
    auto* before = placement->scale.get();
    juce::String reported;
    EXPECT_FALSE (loadScale ("{mode=\"relative\", ratio={width=2, height=3, targetUnit=\"percents\", sourceUnit=\"pixels\"}}",
                             reported));
    EXPECT_TRUE (reported.contains ("percents") && reported.contains ("pixels")) << reported;
    EXPECT_EQ (placement->scale.get(), before);
    expectNear (placement->getScaleFactor(), { 0.5f, 0.5f });

    // The current form names the scale's class.
    EXPECT_TRUE (loadScale ("=> 'SizePlacement2dScale {size={width=0.125, height=0.5}}", reported)) << reported;
    EXPECT_NE (dynamic_cast<SizePlacement2dScale*> (placement->scale.get()), nullptr);
    expectNear (placement->getScaleFactor(), { 0.125f, 0.5f });
}

TEST_F (PalvoSDKPlacement2dTest, AVectorGoesInAndOutOfTheScalePointerAsTheFactors)
{
    graphics::Vector2d in (glm::vec2 (3.0f, 4.0f)), out;
    // Conversion is asked about in both directions before the assignments below rely on it.
    ASSERT_TRUE (in.isConvertibleTo (placement->scale));
    ASSERT_TRUE (placement->scale.isConvertibleTo (out));

    EXPECT_TRUE (in.assignTo (placement->scale));
    EXPECT_EQ (placement->getScaleFactor(), glm::vec2 (3.0f, 4.0f));
    EXPECT_TRUE (placement->scale.assignTo (out));
    EXPECT_EQ (out.getVector(), glm::vec2 (3.0f, 4.0f));

    // Older addresses name the scale's variables on the placement.
    EXPECT_EQ (placement->scale.findVariable ("scaleFactor"), placement->scale->findVariable ("scaleFactor"));
    EXPECT_EQ (placement->scale.findVariable ("stretch"), nullptr);

    // An empty pointer still converts, to (0, 0), and finds no variable, so neither call may reach
    // through the null.
    placement->scale.set (nullptr, true);
    EXPECT_TRUE (placement->scale.assignTo (out));
    EXPECT_EQ (out.getVector(), glm::vec2 (0.0f, 0.0f));
    EXPECT_EQ (placement->scale.findVariable ("size"), nullptr);
}

TEST_F (PalvoSDKPlacement2dTest, TheMatrixIsBuiltOnceAChangeOrANewCanvasAsksForIt)
{
    // The canvas's aspect enters the matrix only through a turn. Without this rotation the new
    // canvas at the end would give the same matrix, and the rebuild could not be seen.
    placement->rotation.setValue (0.5);
    const auto first = placement->getMatrix();
    // Kept to check later that a rebuild changes this object and doesn't replace it, so that
    // whoever holds it sees the new matrix.
    const auto transform = placement->getTransform();
    EXPECT_FALSE (placement->isMatrixStale());
    EXPECT_EQ (placement->getMatrix(), first);

    // A change inside the scale, through its pointer, makes it stale; so does any writable variable.
    setScale (0.5f, 0.5f);
    EXPECT_TRUE (placement->isMatrixStale());
    // Reading the matrix also rebuilds it and clears the stale mark, so the next check answers for
    // the anchor alone.
    EXPECT_NE (placement->getMatrix(), first);
    placement->anchor.x.setFraction (0.25);
    EXPECT_TRUE (placement->isMatrixStale());
    const auto changed = placement->getMatrix();

    // A canvas of another shape rebuilds it too, in the same transform object.
    holder->canvas.resolution = { 1000.0f, 1000.0f };
    // Writing the resolution marks nothing stale; getMatrix itself must notice that the aspect
    // went from 16:9 to 1.
    EXPECT_NE (placement->getMatrix(), changed);
    EXPECT_EQ (placement->getTransform(), transform);
    EXPECT_EQ (placement->previousMatrix.getMatrix(), placement->getMatrix());
}

TEST_F (PalvoSDKPlacement2dTest, ALinkedPlacementFollowsTheOtherOneAndAZeroScaleExtractsTheEmptyCanvas)
{
    std::unique_ptr<SingleTextureRenderer> other (make<SingleTextureRenderer> ("SingleTextureRenderer"));
    ASSERT_NE (other, nullptr);
    // The renderer comes with a placement of its own, which starts as the identity.
    auto* linked = dynamic_cast<Parametric2dPlacement*> (other->placement.get());
    ASSERT_NE (linked, nullptr);
    EXPECT_EQ (linked->getMatrix(), glm::mat4 (1.0f));

    // Linked to an identity placement of scale 1 the placement stays where it was.
    placement->position.setVec2 ({ 0.3f, 0.6f });
    placement->rotation.setValue (0.4);
    const auto before = placement->getMatrix();
    // The link names the renderer; getLinkedPlacement goes on from there to that renderer's
    // placement.
    placement->linkTo.set (other.get(), true);
    EXPECT_EQ (placement->getLinkedPlacement(), linked);
    // Takes the linked placement into account before the matrix is read again.
    placement->updateLinkToMatrix();
    const auto after = placement->getMatrix();

    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR (after[i][j], before[i][j], 1.0e-5f);

    // Its children live in the canvas it extracts through the linked placement's scale.
    EXPECT_EQ (&getElementCanvas (placement->position), static_cast<Canvas*> (placement));
    // The extract is 1920 × 0.5 = 960 by 1080 × 0.25 = 270. Its aspect is 960 / 270, twice that of
    // the canvas because the height shrinks twice as much as the width.
    linked->scale->setScaleFactor ({ 0.5f, 0.25f });
    EXPECT_EQ (placement->getResolution(), glm::vec2 (960.0f, 270.0f));
    EXPECT_DOUBLE_EQ (placement->getAspectRatio(), 1920.0 / 1080.0 * 2.0);

    // A linked scale that keeps nothing along an axis extracts nothing: no division by it.
    linked->scale->setScaleFactor ({ 0.5f, 0.0f });
    // Forces a rebuild with the zero factor, so that the last check sees a matrix built from it.
    placement->invalidateMatrix();
    EXPECT_EQ (placement->getResolution(), glm::vec2 (0.0f));
    EXPECT_EQ (placement->getSize(), glm::vec2 (0.0f));
    // An empty extract falls back to an aspect of 1, which keeps 0 / 0 out of the matrix.
    EXPECT_EQ (placement->getAspectRatio(), 1.0);
    EXPECT_TRUE (isFinite (placement->getMatrix()));
}

} // namespace
} // namespace palvo
