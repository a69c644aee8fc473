// What a stage display does without a GPU: the look-ups of its positions per UV over an image the
// test fills, the bound on their size, what it registers and draws in the stage view and in UV
// space, and the canvas its locators get.

#include "PalvoSDK/Graphics/Geometry/BufferArrayGeometry.h"
#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/Project/Stage/PointLocator.h"
#include "PalvoSDK/Project/Stage/StageDisplay.h"
#include "PalvoSDK/Project/Stage/StageDisplayColorizer.h"
#include "PalvoSDK/Project/Stage/StageRenderingContext.h"
#include "PalvoSDK/Project/Stage/StageRenderingOptions.h"
#include "PalvoSDK/Project/Stage/Tests/StageTestSupport.h"
#include "PalvoSDK/Tests/PglslTestClassOf.h"
#include "PalvoSDK/Type/Canvas.h"
#include "Graphics/Type/PixelColorSpace.h"
#include "Graphics/Type/PixelFormat.h"
#include "Graphics/Type/PrimitiveType.h"

#include <gtest/gtest.h>

#include <limits>

namespace palvo::stagetest
{
namespace
{

/** One triangle over half of the UV square. */
class StageDisplayTestsTriangle : public OwnedBufferArrayGeometry
{
public:
    // Each position equals its texture coordinate, with z = 0. The corners (0, 0), (1, 0) and (1,
    // 1) add one index each, which makes up the 3 declared for the primitive.
    StageDisplayTestsTriangle()
    {
        addPrimitive ("Triangles", graphics::PrimitiveType::triangles, 3);

        for (auto uv : { glm::vec2 (0, 0), glm::vec2 (1, 0), glm::vec2 (1, 1) })
            addVertexAndIndex ({ uv, 0.0f }, { 0.0f, 0.0f, 1.0f }, uv);
    }
};

// A display whose geometry the test can swap or remove, with a fixed side and version, so drawing
// depends only on shown and the source.
class StageDisplayTestsScreen : public StageDisplay
{
public:
    // Borrowed from the test and not deleted here. Null stands for a display without geometry.
    Geometry* shown = nullptr;
    Geometry* getGeometry() override                { return shown; }
    int getSide() override                          { return SurfaceSide::back; }
    juce::int64 getGeometryVersion() override       { return 1; }
};

class StageDisplayTestsScreenClass : public zek::CppClassOf<StageDisplayTestsScreen, StageDisplayTestsScreenClass>
{ public: StageDisplayTestsScreenClass() : CppClassOf ({ "StageDisplay", false, {}, {} }) {} };

// Stands in as a display's source with a fixed resolution of 8 x 4. It lives on the test's stack,
// so it is set as a source without ownership.
class StageDisplayTestsCanvas : public Element, public Canvas
{
public:
    glm::vec2 getResolution() const override        { return { 8.0f, 4.0f }; }
    glm::vec2 getSize() const override              { return { 8.0f, 4.0f }; }
    zek::Object& asObject() override                { return *this; }
};

/** The helpers renderer that also records the draws' pushes and pops. */
class StageDisplayTestsRenderer : public HelpersRecordingRenderer
{
public:
    // The answer of beginDraw. Set to false, it plays a renderer that refuses the draw.
    bool accepts = true;
    // The objects that calls are compared with. While one is null, the matching call is written
    // down as "other".
    const zek::Object* colorizer = nullptr;
    const zek::Object* alphaTest = nullptr;

    bool beginDraw (FragmentColorShader* shader, graphics::GeometryShader*) override
    {
        // The call is written down before the answer is given, so a refused draw still leaves its
        // "begin" in the list.
        calls.add (juce::String ("begin ") + (shader != nullptr && shader == colorizer ? "colorizer" : "other"));
        return accepts;
    }
    void endDraw() override                                         { calls.add ("end"); }
    void pushVertexModifier (VertexModifier& m) override
    {
        // Told apart by address: only the standard resources' own render-to-UV modifier counts as
        // "standard uv".
        calls.add (juce::String ("vertex ") + (&m == &getStandardResources()->getRenderToUVVertexModifier() ? "standard uv" : "other"));
    }
    void popVertexModifier() override                               { calls.add ("pop vertex"); }
    void pushFragmentModifier (FragmentModifier& m) override        { calls.add (juce::String ("fragment ") + (&m == alphaTest ? "alpha test" : "other")); }
    void popFragmentModifier() override                             { calls.add ("pop fragment"); }
    // Window matrices are recorded although no expected list names them, so a drawing that pushed
    // one would fail the comparison.
    void pushWindowMatrix (const glm::mat4&) override               { calls.add ("push window"); }
    void popWindowMatrix() override                                 { calls.add ("pop window"); }
};

/** A colorizer of the display's interface, for the UV drawing. */
class StageDisplayTestsColorizer : public StageDisplayColorizer {};

/** A point locator that says when the stage view asks it to draw itself. */
class StageDisplayTestsDrawnLocator : public PointLocator
{
public:
    void renderOnStage (GraphicsRenderer& renderer) override
    {
        // Writes into the renderer's own list of calls, so the order between the locators' drawing
        // and the helpers can be checked in one string.
        if (auto* recording = dynamic_cast<HelpersRecordingRenderer*> (&renderer))
            recording->calls.add ("stage " + getName());
    }
};

class StageDisplayTestsColorizerClass : public zek::CppClassOf<StageDisplayTestsColorizer, StageDisplayTestsColorizerClass>
{ public: StageDisplayTestsColorizerClass() : CppClassOf ({ "StageDisplayColorizer", false, {}, {} }) {} };

/** The positions of an image of width × height texels: texel (x, y from the top) holds (x, y,
    10 x + y, 1), except the texels listed in empty, which hold zeros. */
void fillStageDisplayTestsImage (StageDisplay::PositionsPerUVCache& cache, int width, int height,
                                 std::vector<glm::ivec2> empty = {})
{
    const graphics::PixelFormat format (graphics::PixelColorSpace::rgba, 0, 0, (juce::int64) zek::BufferComponentType::float32, 0);
    // The old mapping goes before the image is given a new size, as the interpolation test fills
    // the same cache again and again.
    cache.unmapPixels();
    cache.image.setFormatAndSize (format, width, height);
    auto* values = reinterpret_cast<float*> (cache.image.lockForWriting());

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Rows are stored from the bottom up, four floats to a texel. In a 3 x 2 image the top
            // left texel (0, 0) starts at float 4 * (0 + 3 * 1) = 12, and (2, 1) in the bottom row
            // at 4 * 2 = 8.
            auto* p = values + 4 * (x + width * (height - 1 - y));
            const auto isEmpty = std::find (empty.begin(), empty.end(), glm::ivec2 (x, y)) != empty.end();
            // w is 1 for a filled texel and 0 for an empty one, which is how the look-ups tell
            // them apart. 10 x + y differs for each texel of these small images, so swapped
            // coordinates show.
            const glm::vec4 value = isEmpty ? glm::vec4 (0.0f) : glm::vec4 ((float) x, (float) y, (float) (10 * x + y), 1.0f);
            std::copy (&value[0], &value[0] + 4, p);
        }

    cache.image.unlockWriting (reinterpret_cast<juce::uint8*> (values));
    // Mapped only after the writing lock is given back. The look-ups read through the mapped
    // pixels and answer zeros without them.
    cache.mapPixels();
}

// Turns a position into text, so one comparison covers all four components and a failure prints
// them readably.
juce::String stageDisplayTestsText (glm::vec4 v)
{
    return juce::String (v.x) + " " + juce::String (v.y) + " " + juce::String (v.z) + " " + juce::String (v.w);
}

class PalvoSDKStageDisplayTest : public StageTest
{
protected:
    // An installed display goes before its class does.
    ~PalvoSDKStageDisplayTest() override       { service.dataSpace.clear(); }

    // The destructor's body runs before the members are destroyed, so these classes are still
    // registered while it clears the data space.
    const enginetest::ScopedTestClasses displayClasses { "StageDisplayTests",
        { zek::registerClass<StageDisplayTestsScreenClass> ("StageDisplayTestsScreen"),
          zek::registerClass<StageDisplayTestsColorizerClass> ("StageDisplayTestsColorizer") } };

    // Hands out a raw pointer that the caller must look after: the tests install the screen, hold
    // it in a unique_ptr or delete it.
    StageDisplayTestsScreen* makeScreen (const juce::String& name)
    {
        return makeElement<StageDisplayTestsScreen> ("StageDisplayTestsScreen", name);
    }

    PointLocator* addLocator (StageDisplay& display, const juce::String& name, bool active = true)
    {
        auto* locator = make<PointLocator> ("PointLocator", name);
        EXPECT_NE (locator, nullptr);
        if (! active)
            locator->activation.setValue (zek::ActivationState::inactive);
        // The locator is appended last, fully set up, because appending to a loaded display makes
        // it act at once, as a test below shows. The display owns it from here.
        display.locators.append (locator, true);
        return locator;
    }
};

//==============================================================================
TEST_F (PalvoSDKStageDisplayTest, PixelsAreReadFromTheTopRowDownAndAnswerZerosOutsideTheImage)
{
    StageDisplay::PositionsPerUVCache cache;
    EXPECT_EQ (stageDisplayTestsText (cache.getPixel (0, 0)), "0 0 0 0") << "nothing mapped";
    EXPECT_EQ (stageDisplayTestsText (cache.getInterpolated (0.0f, 0.0f)), "0 0 0 0") << "nothing mapped";

    fillStageDisplayTestsImage (cache, 3, 2);
    ASSERT_NE (cache.pixels, nullptr);

    // The first stored row is the bottom one.
    EXPECT_EQ (cache.pixels[0], 0.0f);
    // The first four floats are the texel at x = 0 in the lower of two rows, so its y component is
    // 1 and not 0.
    EXPECT_EQ (cache.pixels[1], 1.0f);

    struct Case { int x, y; const char* expected; };
    // The filled cases follow the rule of the image: (2, 1) gives 10 * 2 + 1 = 21. The others lie
    // one step outside each edge or at the ends of int, where computing an index before checking
    // the range would overflow.
    const Case cases[] = { { 0, 0, "0 0 0 1" }, { 2, 1, "2 1 21 1" }, { 1, 1, "1 1 11 1" },
                           { -1, 0, "0 0 0 0" }, { 3, 0, "0 0 0 0" }, { 0, -1, "0 0 0 0" }, { 0, 2, "0 0 0 0" },
                           { std::numeric_limits<int>::min(), 0, "0 0 0 0" }, { 0, std::numeric_limits<int>::max(), "0 0 0 0" } };

    for (const auto& c : cases)
        EXPECT_EQ (stageDisplayTestsText (cache.getPixel (c.x, c.y)), c.expected) << c.x << ", " << c.y;

    cache.unmapPixels();
    EXPECT_EQ (cache.pixels, nullptr);
    EXPECT_EQ (stageDisplayTestsText (cache.getPixel (1, 1)), "0 0 0 0") << "unmapped";
}

TEST_F (PalvoSDKStageDisplayTest, InterpolationBlendsFourFilledTexelsAndKeepsTheTexelBesideAnEmptyOne)
{
    StageDisplay::PositionsPerUVCache cache;
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto infinity = std::numeric_limits<float>::infinity();

    struct Case { std::vector<glm::ivec2> empty; float x, y; const char* expected; };
    // At (0.5, 0.5) the four texels' z values 0, 10, 1 and 11 average to 5.5. If the texel itself
    // is empty, w becomes 3 / 4 = 0.75, while an empty neighbour stops the blend. At -0.5 a plain
    // cast to int would give column 0, so the range must be checked before the cast, as it must
    // for values no int can hold.
    const Case cases[] = {
        { {}, 1.0f, 1.0f, "1 1 11 1" },                  // integer: the texel
        { {}, 0.5f, 0.5f, "0.5 0.5 5.5 1" },             // between four
        { {}, 0.25f, 0.0f, "0.25 0 2.5 1" },
        { { { 1, 0 } }, 0.5f, 0.5f, "0 0 0 1" },         // right neighbour empty
        { { { 0, 1 } }, 0.5f, 0.5f, "0 0 0 1" },         // next row's neighbour empty
        { { { 1, 1 } }, 0.5f, 0.5f, "0 0 0 1" },         // diagonal empty
        { { { 0, 0 } }, 0.5f, 0.5f, "0.5 0.5 5.5 0.75" }, // the texel's own w is not tested
        { {}, 2.5f, 0.5f, "2 0 20 1" },                  // the last column has no right neighbour
        { {}, -0.5f, 0.5f, "0 0 0 0" },                  // outside
        { {}, 0.5f, 3.0f, "0 0 0 0" },
        { {}, 3.0f, 0.0f, "0 0 0 0" },
        { {}, nan, 0.5f, "0 0 0 0" },                    // not finite
        { {}, 0.5f, infinity, "0 0 0 0" },
        { {}, -infinity, 0.5f, "0 0 0 0" },
        { {}, 1.0e30f, 1.0e30f, "0 0 0 0" },
    };

    for (const auto& c : cases)
    {
        // Filled anew for each case, because the empty texels differ from one case to the next.
        fillStageDisplayTestsImage (cache, 3, 3, c.empty);
        EXPECT_EQ (stageDisplayTestsText (cache.getInterpolated (c.x, c.y)), c.expected) << c.x << ", " << c.y;
    }
}

TEST_F (PalvoSDKStageDisplayTest, AResolutionIsBroughtWithinTheLargestSideWithItsAspect)
{
    struct Case { glm::ivec2 asked, used; };
    // The longer side becomes 8192 and the other follows, rounded to nearest: 100 * 8192 / 9000 =
    // 91.02 gives 91, and 100 * 8192 / 20000 = 40.96 gives 41. A side that would round to 0 stays
    // at 1, but an empty resolution stays empty.
    const Case cases[] = { { { 8192, 8192 }, { 8192, 8192 } }, { { 1920, 1080 }, { 1920, 1080 } },
                           { { 16384, 8192 }, { 8192, 4096 } }, { { 9000, 100 }, { 8192, 91 } },
                           { { 100, 20000 }, { 41, 8192 } }, { { 1000000, 1 }, { 8192, 1 } },
                           { { 0, 0 }, { 0, 0 } } };

    for (const auto& c : cases)
        EXPECT_EQ (StageDisplay::PositionsPerUVCache::limitResolution (c.asked), c.used) << c.asked.x << " x " << c.asked.y;
}

TEST_F (PalvoSDKStageDisplayTest, TheStageViewRegistersTheActiveLocatorsUnderTheWorldMatrixWhenHelpersAreShown)
{
    auto* screen = makeScreen ("Screen");
    place (*screen, { 1.0f, 2.0f, 3.0f });
    // Needed because placing the screen does not change its world matrix, and the matrix pushed
    // around the helpers is the world matrix.
    screen->updateWorldMatrices();
    for (auto* name : { "A", "Off", "B" })
    {
        // Made directly with new, as this locator class is not registered and cannot be created by
        // name.
        auto* locator = new StageDisplayTestsDrawnLocator();
        locator->label.set (name);

        if (juce::String (name) == "Off")
            locator->activation.setValue (zek::ActivationState::inactive);

        // The inactive locator sits between the two active ones, so the lists below show that it
        // is skipped and that the order of the others is kept.
        screen->locators.append (locator, true);
    }

    StageDisplayTestsRenderer renderer;
    StageRenderingOptions options;
    StageRenderingContext context (options);
    screen->renderOnStage (renderer, context);
    EXPECT_EQ (renderer.calls.joinIntoString (", "), "push 1 2 3, helper A, helper B, pop");

    // Displayed, the active locators draw themselves first; registered whether or not displayed.
    screen->displayLocators.setValue (true);
    // The renderer keeps adding to its list, so it is emptied before each drawing that is
    // compared.
    renderer.calls.clear();
    screen->renderOnStage (renderer, context);
    EXPECT_EQ (renderer.calls.joinIntoString (", "), "stage A, stage B, push 1 2 3, helper A, helper B, pop");

    // Without helpers, only the displayed locators' own drawing.
    renderer.showsHelpers = false;
    renderer.calls.clear();
    screen->renderOnStage (renderer, context);
    EXPECT_EQ (renderer.calls.joinIntoString (", "), "stage A, stage B");
    // This screen was not installed, so the test deletes it, and the locators appended to it go
    // with it.
    delete screen;
}

TEST_F (PalvoSDKStageDisplayTest, ANewLocatorOfALoadedDisplayRecomputesItsWorldMatrix)
{
    auto* screen = install (makeScreen ("Screen"));
    ASSERT_TRUE (screen->isLoaded());
    place (*screen, { 7.0f, 0.0f, 0.0f });
    EXPECT_EQ (worldOf (*screen)[3].x, 0.0f) << "a placement alone leaves the world matrix to the stage";

    // Appending is the only step between the two checks, so it must be what brings the world
    // matrix from 0 to 7. The last column of a glm matrix holds the translation.
    addLocator (*screen, "A");
    EXPECT_EQ (worldOf (*screen)[3].x, 7.0f);
}

TEST_F (PalvoSDKStageDisplayTest, LocatorsTakeTheSourceAsTheirCanvas)
{
    std::unique_ptr<StageDisplayTestsScreen> screen (makeScreen ("Screen"));
    auto* locator = addLocator (*screen, "A");
    EXPECT_EQ (screen->getCanvasOfChild (*locator), nullptr) << "no source";

    StageDisplayTestsCanvas canvas;
    screen->source.set (&canvas, false);
    // The same locator now answers differently, so the canvas is looked up from the source when
    // asked and not fixed when the locator is added.
    EXPECT_EQ (screen->getCanvasOfChild (*locator), &canvas);
    // The placement is not itself in the list of locators, so the display must recognise a locator
    // among its parents.
    EXPECT_EQ (screen->getCanvasOfChild (*locator->placement.get()), &canvas) << "below a locator";

    // Any other child asks above the display, and there is nothing above it here.
    EXPECT_EQ (screen->getCanvasOfChild (screen->processor), nullptr);
}

TEST_F (PalvoSDKStageDisplayTest, UVDrawingsPlaceTheGeometryAtItsTextureCoordinatesOrCutTheQuadWithoutOne)
{
    std::unique_ptr<StageDisplayTestsScreen> screen (makeScreen ("Screen"));
    place (*screen, { 4.0f, 5.0f, 6.0f });
    screen->updateWorldMatrices();
    auto colorizer = test::makeTestObject<StageDisplayTestsColorizer> ("StageDisplayTestsColorizer");
    ASSERT_NE (colorizer, nullptr);
    StageDisplayTestsRenderer renderer;
    // Gives the recorder the objects to recognise, so that the lists below name the colorizer and
    // the alpha test.
    renderer.colorizer = colorizer.get();
    renderer.alphaTest = &screen->alphaTest;

    // No source, no drawing.
    screen->renderColorizedUV (renderer, *colorizer);
    EXPECT_TRUE (renderer.calls.isEmpty()) << renderer.calls.joinIntoString (", ");

    StageDisplayTestsCanvas canvas;
    screen->source.set (&canvas, false);
    StageDisplayTestsTriangle triangle;
    screen->shown = &triangle;
    screen->renderColorizedUV (renderer, *colorizer);
    // The steps nest: the world matrix inside the vertex modifier inside the draw, each undone in
    // reverse. The UV modifier sets where the geometry lands, while the world matrix is still
    // pushed.
    EXPECT_EQ (renderer.calls.joinIntoString (", "),
               "begin colorizer, vertex standard uv, push 4 5 6, pop, pop vertex, end");
    // The drawing also prepares the colorizer, handing it the display's positions locator and its
    // world matrix, whose last column is the placement 4, 5, 6.
    EXPECT_EQ (colorizer->pixelLocator.get(), &screen->positionsLocator);
    EXPECT_EQ (colorizer->displayMatrix.getMatrix()[3], glm::vec4 (4.0f, 5.0f, 6.0f, 1.0f));

    // Without geometry: the unit quad through the alpha test.
    screen->shown = nullptr;
    renderer.calls.clear();
    screen->renderColorizedUV (renderer, *colorizer);
    // The quad is drawn without a world matrix or a UV modifier. The fragment modifier replaces
    // them and is popped before the draw ends.
    EXPECT_EQ (renderer.calls.joinIntoString (", "), "begin colorizer, fragment alpha test, pop fragment, end");

    // A refused draw draws nothing more.
    renderer.accepts = false;
    renderer.calls.clear();
    screen->renderColorizedUV (renderer, *colorizer);
    // A refused draw is not ended either: endDraw belongs only to a beginDraw that returned true.
    EXPECT_EQ (renderer.calls.joinIntoString (", "), "begin colorizer");
}

} // namespace
} // namespace palvo::stagetest
