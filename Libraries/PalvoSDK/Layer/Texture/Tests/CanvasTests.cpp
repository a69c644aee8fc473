// The canvas interface's answers for the three small canvases and the extractor canvas, and the
// lookups of an element's canvas through the canvas providers above it.

#include "PalvoSDK/Layer/Texture/CanvasProviderInvalidator.h"
#include "PalvoSDK/Layer/Texture/ExtractorCanvas.h"
#include "PalvoSDK/Layer/Texture/SimpleCanvas.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"
#include "PalvoSDK/Type/MediaEnumerations.h"
#include "Zek/Atomic/Trigger.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>
#include <vector>

namespace palvo
{
namespace
{

/** What a canvas answers, for a table of cases. */
struct CanvasAnswers
{
    double aspectRatio;
    int mostPreciseUnit;
    glm::vec2 pixelSize, metricSize;
    bool supportsPixels, supportsMeters;
};

/** The SDK's object model, which the elements of the tests need. */
class PalvoSDKCanvasTest : public test::SdkObjectModelTest {};

void expectAnswers (const Canvas& canvas, const CanvasAnswers& expected)
{
    EXPECT_NEAR (canvas.getAspectRatio(), expected.aspectRatio, 1.0e-9);
    EXPECT_EQ (canvas.getMostPreciseUnit(), expected.mostPreciseUnit);
    EXPECT_NEAR (canvas.getPixelSize().x, expected.pixelSize.x, 1.0e-7f);
    EXPECT_NEAR (canvas.getPixelSize().y, expected.pixelSize.y, 1.0e-7f);
    EXPECT_NEAR (canvas.getMetricSize().x, expected.metricSize.x, 1.0e-6f);
    EXPECT_NEAR (canvas.getMetricSize().y, expected.metricSize.y, 1.0e-6f);
    EXPECT_TRUE (canvas.supportsUnit (canvasUnits::percents));
    EXPECT_EQ (canvas.supportsUnit (canvasUnits::pixels), expected.supportsPixels);
    EXPECT_EQ (canvas.supportsUnit (canvasUnits::meters), expected.supportsMeters);
    EXPECT_FALSE (canvas.supportsUnit (7));
    EXPECT_EQ (canvas.getSizeInUnit (canvasUnits::percents), glm::vec2 (100.0f, 100.0f));
    EXPECT_EQ (canvas.getSizeInUnit (canvasUnits::pixels), canvas.getResolution());
    EXPECT_EQ (canvas.getSizeInUnit (canvasUnits::meters), canvas.getSize());
    EXPECT_EQ (canvas.getSizeInUnit (7), glm::vec2());
    EXPECT_EQ (canvas.getBounds(), Box2d (Box2d::Initial::unit));
}

TEST_F (PalvoSDKCanvasTest, TheSizeDecidesBeforeTheResolutionAndAValueIsSetOnlyWhenNeitherSideIsZero)
{
    struct Case
    {
        const char* name;
        glm::vec2 size, resolution;
        CanvasAnswers expected;
    };

    const float nan = std::nanf ("");
    const Case cases[] =
    {
        { "nothing set", { 0, 0 }, { 0, 0 }, { 1.0, canvasUnits::percents, { 0.001f, 0.001f }, { 1, 1 }, false, false } },
        { "a full HD resolution", { 0, 0 }, { 1920, 1080 }, { 1920.0 / 1080.0, canvasUnits::pixels, { 0.001f, 0.001f }, { 1.92f, 1.08f }, true, false } },
        { "a size with a zero side", { 2, 0 }, { 100, 50 }, { 2.0, canvasUnits::pixels, { 0.001f, 0.001f }, { 0.1f, 0.05f }, true, false } },
        { "size and resolution", { 4, 3 }, { 800, 600 }, { 4.0 / 3.0, canvasUnits::meters, { 0.005f, 0.005f }, { 4, 3 }, true, true } },
        { "a size of another shape than the resolution", { 2, 1 }, { 300, 300 },
          { 2.0, canvasUnits::meters, { 2.0f / 300.0f, 1.0f / 300.0f }, { 2, 1 }, true, true } },
        { "a size alone", { 3, 2 }, { 0, 0 }, { 1.5, canvasUnits::meters, { 0.001f, 0.001f }, { 3, 2 }, false, true } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SimpleCanvas canvas;
        canvas.size = c.size;
        canvas.resolution = c.resolution;
        expectAnswers (canvas, c.expected);
    }

    // A NaN is not zero: such a resolution is set (and gives what it gives).
    SimpleCanvas odd;
    odd.resolution = { nan, 10.0f };
    EXPECT_TRUE (odd.hasResolution());
    EXPECT_EQ (odd.getMostPreciseUnit(), canvasUnits::pixels);
}

TEST_F (PalvoSDKCanvasTest, TheEmptyCanvasIsOneSharedCanvasOfNothing)
{
    auto& empty = EmptyCanvas::getInstance();
    EXPECT_EQ (empty.getSize(), glm::vec2());
    EXPECT_EQ (empty.getResolution(), glm::vec2());
    EXPECT_EQ (empty.getRenderingParameters(), nullptr);
    expectAnswers (empty, { 1.0, canvasUnits::percents, { 0.001f, 0.001f }, { 1, 1 }, false, false });

    // Threads asking for it at once all get the one instance.
    std::vector<EmptyCanvas*> seen (8, nullptr);
    std::vector<std::thread> threads;

    for (auto& slot : seen)
        threads.emplace_back ([&slot] { slot = &EmptyCanvas::getInstance(); });

    for (auto& thread : threads)
        thread.join();

    for (auto* instance : seen)
        EXPECT_EQ (instance, &empty);
}

//==============================================================================
/** A placement that keeps a part of its canvas, scaled by scale. */
class CanvasTestExtractor : public Placement2d
{
public:
    glm::vec2 getScaleFactor() const override           { return scale; }
    void setFromMatrix (const glm::mat4&) override      {}
    void fillTransform (Transform2d&) override          {}
    zek::Class* getTransformClass() const override      { return nullptr; }

    glm::vec2 scale { 0.5f, 0.25f };
};

/** A canvas following source through extractor (either may be null). */
class CanvasTestExtractedCanvas : public zek::Object,
                                  public ExtractorCanvas<Canvas>
{
public:
    Placement2d* getExtractor() const override      { return extractor; }
    Canvas* getSourceCanvas() const override        { return source; }
    zek::Object& asObject() override                { return *this; }

    Placement2d* extractor = nullptr;
    Canvas* source = nullptr;
};

TEST_F (PalvoSDKCanvasTest, AnExtractedCanvasFollowsItsSourceThroughTheExtractorsScale)
{
    SimpleCanvas source;
    source.size = { 4.0f, 3.0f };
    source.resolution = { 800.0f, 600.0f };
    CanvasTestExtractor extractor;
    CanvasTestExtractedCanvas extracted;

    // Without a source: nothing set, a square.
    EXPECT_EQ (extracted.getSize(), glm::vec2());
    EXPECT_EQ (extracted.getResolution(), glm::vec2());
    EXPECT_EQ (extracted.getAspectRatio(), 1.0);

    // Without an extractor it equals its source.
    extracted.source = &source;
    EXPECT_EQ (extracted.getSize(), source.getSize());
    EXPECT_EQ (extracted.getResolution(), source.getResolution());
    EXPECT_DOUBLE_EQ (extracted.getAspectRatio(), source.getAspectRatio());

    // Through the extractor: both scaled, the ratio by scale x / scale y.
    extracted.extractor = &extractor;
    EXPECT_EQ (extracted.getSize(), glm::vec2 (2.0f, 0.75f));
    EXPECT_EQ (extracted.getResolution(), glm::vec2 (400.0f, 150.0f));
    EXPECT_DOUBLE_EQ (extracted.getAspectRatio(), 4.0 / 3.0 * 2.0);

    // An extractor that keeps nothing along an axis extracts the empty canvas, never a NaN ratio.
    for (const auto scale : { glm::vec2 (0.5f, 0.0f), glm::vec2 (0.0f, 0.5f), glm::vec2 (0.0f),
                              glm::vec2 (std::numeric_limits<float>::infinity(), 1.0f) })
    {
        SCOPED_TRACE (scale.x);
        extractor.scale = scale;
        EXPECT_EQ (extracted.getSize(), glm::vec2());
        EXPECT_EQ (extracted.getResolution(), glm::vec2());
        EXPECT_EQ (extracted.getAspectRatio(), 1.0);
    }
}

TEST_F (PalvoSDKCanvasTest, AMirroringExtractorKeepsAsMuchAndAnExtractBeyondTheFloatsIsNotSet)
{
    SimpleCanvas source;
    source.size = { 4.0f, 3.0f };
    source.resolution = { 800.0f, 600.0f };
    CanvasTestExtractor extractor;
    CanvasTestExtractedCanvas extracted;
    extracted.source = &source;
    extracted.extractor = &extractor;

    // A negative factor mirrors the part: the canvas is as large as with the positive one.
    for (const auto scale : { glm::vec2 (-0.5f, 0.25f), glm::vec2 (0.5f, -0.25f), glm::vec2 (-0.5f, -0.25f) })
    {
        SCOPED_TRACE (scale.x);
        SCOPED_TRACE (scale.y);
        extractor.scale = scale;
        EXPECT_EQ (extracted.getSize(), glm::vec2 (2.0f, 0.75f));
        EXPECT_EQ (extracted.getResolution(), glm::vec2 (400.0f, 150.0f));
        EXPECT_DOUBLE_EQ (extracted.getAspectRatio(), 4.0 / 3.0 * 2.0);
    }

    // A finite factor whose product leaves the floats gives a side that is not set, never an infinity.
    extractor.scale = { 1.0e38f, 1.0f };
    EXPECT_EQ (extracted.getSize(), glm::vec2());
    EXPECT_EQ (extracted.getResolution(), glm::vec2());
    EXPECT_TRUE (std::isfinite (extracted.getAspectRatio()));
    EXPECT_GT (extracted.getAspectRatio(), 0.0);
}

//==============================================================================
/** A canvas provider that answers its own canvases (either may be null) and records who asked. */
class CanvasTestProvider : public zek::Object,
                           public CanvasProvider
{
public:
    CanvasTestProvider()                                            { trigger.setParent (this); child.setParent (this); }

    Canvas* getCanvasOfChild (zek::Object& asking) override         { askedBy = &asking; return canvas; }
    Canvas* getSecondCanvasOfChild (zek::Object& asking) override   { askedBy = &asking; return source; }
    zek::Trigger* getCanvasChangedTrigger() override                { return &trigger; }

    Canvas* canvas = nullptr;
    Canvas* source = nullptr;
    zek::Object* askedBy = nullptr;
    zek::Trigger trigger;
    zek::Object child;
};

TEST_F (PalvoSDKCanvasTest, AnElementsCanvasComesFromTheFirstProviderAboveIt)
{
    SimpleCanvas canvas, source;
    CanvasTestProvider outer, inner;
    outer.canvas = &canvas;
    inner.child.setParent (&inner);
    zek::Object element;
    element.setParent (&inner.child);
    inner.setParent (&outer.child);

    // The inner provider is asked, for the child through which it was reached, and answers none:
    // the empty canvas, not the outer provider's, for both outputs.
    Canvas* sourceCanvas = nullptr;
    EXPECT_EQ (&getElementCanvas (element, sourceCanvas), &EmptyCanvas::getInstance());
    EXPECT_EQ (sourceCanvas, &EmptyCanvas::getInstance());
    EXPECT_EQ (inner.askedBy, &inner.child);
    EXPECT_EQ (outer.askedBy, nullptr);

    inner.canvas = &canvas;
    inner.source = &source;
    EXPECT_EQ (&getElementCanvas (element, sourceCanvas), &canvas);
    EXPECT_EQ (sourceCanvas, &source);
    EXPECT_EQ (&getElementCanvas (element), &canvas);

    // Without any provider above: the empty canvas for both.
    zek::Object loose;
    EXPECT_EQ (&getElementCanvas (loose, sourceCanvas), &EmptyCanvas::getInstance());
    EXPECT_EQ (sourceCanvas, &EmptyCanvas::getInstance());

    // The parent search: 0 levels finds nothing, even right below a provider; -2 any number up.
    EXPECT_EQ (findParentCanvasProvider (inner.child, 0), nullptr);
    EXPECT_EQ (findParentCanvasProvider (inner.child, 1), &inner);
    EXPECT_EQ (findParentCanvasProvider (element, 1), nullptr);
    EXPECT_EQ (findParentCanvasProvider (element, -2), &inner);
    EXPECT_EQ (findParentCanvasProvider (inner, -2), &outer);

    // A provider's canvases changing trips its trigger once.
    const auto before = inner.trigger.getCount();
    inner.signalCanvasChanged();
    EXPECT_EQ (inner.trigger.getCount(), before + 1);

    // An invalidator tells its provider of every change of what it watches.
    CanvasProviderInvalidator invalidator (inner);
    zek::Trigger watched;
    invalidator.attach (watched);
    const auto beforeChange = inner.trigger.getCount();
    watched.trig();
    watched.trig();
    EXPECT_EQ (inner.trigger.getCount(), beforeChange + 2);
    invalidator.detachAll();

    element.setParent (nullptr);
    inner.setParent (nullptr);
}

} // namespace
} // namespace palvo
