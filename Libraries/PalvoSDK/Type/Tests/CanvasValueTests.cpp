/*
 * Checks a value that is held as a fraction of its canvas's width or height but is typed, shown
 * and stepped in pixels, meters or percents. An amount that cannot be converted yet stays in the
 * value as pending, and a trigger retries it. The tests drive that trigger either by hand, through
 * deliverConversions, or through the updates of a current zek::Service. In between they change the
 * resolution and physical size that the holder's canvas reports, and the display unit that the
 * fixture sets.
 */
#include "MediaTypeTestSupport.h"

#include "PalvoSDK/Type/CanvasValue.h"
#include "Zek/Application/Program.h"
#include "Zek/Network/Service.h"

namespace palvo::mediatest
{
namespace
{

using MediaCanvasValueTest = MediaTypeTest;

/** Delivers the value's conversion trigger as the service would, while it is pending (at most
    limit times); returns the number of deliveries. */
int deliverConversions (CanvasValue& value, int limit = 1000)
{
    // A delivery that fails can leave the trigger pending again, so the loop needs its own bound.
    // The default of 1000 lies far above the hundred tries a value makes, so endless retrying
    // shows up as a wrong count instead of a hang.
    int deliveries = 0;

    while (value.getConversionTrigger().isPending() && deliveries < limit)
    {
        value.getConversionTrigger().perform (zek::Notify::yes);
        ++deliveries;
    }

    return deliveries;
}

TEST_F (MediaCanvasValueTest, TypedTextConvertsThroughTheCanvasOfItsElement)
{
    MediaTestCanvasHolder holder;
    juce::String message;

    struct Case { const char* text; double fraction; };
    // The canvas is 1920 pixels and 4 m wide: 960 / 1920 = 0.5, 1 / 4 = 0.25 and 480 / 1920 =
    // 0.25. "5mm" counts as 5 meters, 5 / 4 = 1.25, which also shows that parsing does not clamp
    // to 1. Text without a number parses as 0.
    const Case cases[] =
    {
        { "960px", 0.5 }, { "1m", 0.25 }, { "25%", 0.25 }, { " 480 px", 0.25 }, { "5mm", 1.25 }, { "abc", 0.0 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        // No case expects 0.75, so a parse that left the value alone would fail, "abc" included.
        holder.horizontal.setFraction (0.75);
        EXPECT_TRUE (holder.horizontal.parseText (c.text, message));
        EXPECT_DOUBLE_EQ (holder.horizontal.getValue(), c.fraction);
        EXPECT_FALSE (holder.horizontal.isConversionPending());
    }

    // Vertical values take the height; a bare number is read in the display unit.
    EXPECT_TRUE (holder.vertical.parseText ("540px", message));
    EXPECT_DOUBLE_EQ (holder.vertical.getValue(), 0.5);
    // From here the bare "0.45" means 0.45 m, and 0.45 / 0.2 gives the canvas height of 2.25 m.
    setDisplayUnit (canvasUnits::meters);
    EXPECT_TRUE (holder.vertical.parseText ("0.45", message));
    EXPECT_DOUBLE_EQ (holder.vertical.getValue(), 0.2);
}

TEST_F (MediaCanvasValueTest, ValuesShowInTheDisplayUnitTheCanvasSupports)
{
    MediaTestCanvasHolder holder;
    holder.horizontal.setFraction (0.5);

    EXPECT_EQ (holder.horizontal.toString(), "50");
    EXPECT_EQ (holder.horizontal.getUnit(), "%");

    // The fraction stays 0.5 throughout; only its presentation changes: 0.5 * 1920 = 960 pixels
    // here and 0.5 * 4 = 2 meters below.
    setDisplayUnit (canvasUnits::pixels);
    EXPECT_EQ (holder.horizontal.toString(), "960");
    EXPECT_EQ (holder.horizontal.getUnit(), "px");
    EXPECT_DOUBLE_EQ (holder.horizontal.getValueInPixels(), 960.0);

    setDisplayUnit (canvasUnits::meters);
    EXPECT_EQ (holder.horizontal.toString(), "2");
    EXPECT_EQ (holder.horizontal.getUnit(), "m");

    // A canvas without a physical size cannot show meters: percents instead.
    holder.canvasSize = { 4.0f, 0.0f };
    // The display unit is still meters here. The unit and the text fall back together, so a number
    // is not shown beside the wrong unit.
    EXPECT_EQ (holder.horizontal.getUnit(), "%");
    EXPECT_EQ (holder.horizontal.toString(), "50");
}

TEST_F (MediaCanvasValueTest, PendingAmountWaitsForTheCanvasAndGivesUpAfterAHundredTries)
{
    // This value has no parent and so no canvas: the 100 pixels cannot become a fraction, and the
    // old 0.3 stays readable while they wait.
    HorizontalCanvasValue loose (0.3);
    loose.setValueInPixels (100.0);
    EXPECT_DOUBLE_EQ (loose.getValue(), 0.3);
    EXPECT_TRUE (loose.isConversionPending());

    EXPECT_EQ (deliverConversions (loose), 100);
    EXPECT_FALSE (loose.isConversionPending());
    EXPECT_DOUBLE_EQ (loose.getValue(), 0.3);
    // Giving up ends the retries but does not drop the amount: the unit stays pixels, and the 100
    // can be read back without a canvas.
    EXPECT_EQ (loose.getPendingUnit(), canvasUnits::pixels);
    EXPECT_DOUBLE_EQ (loose.getValueInPixels(), 100.0);

    // A fraction set meanwhile wins and stops the retries.
    loose.setValueInPixels (100.0);
    loose.setValueFromDouble (0.6);
    EXPECT_FALSE (loose.isConversionPending());
    EXPECT_EQ (loose.getRetryCount(), 0);
    EXPECT_DOUBLE_EQ (loose.getValue(), 0.6);

    // A canvas that gets its resolution later converts on the next delivery.
    MediaTestCanvasHolder holder;
    // A canvas with an empty resolution counts as not ready, just like having no canvas.
    holder.canvasResolution = {};
    holder.horizontal.setValueInPixels (960.0);
    EXPECT_TRUE (holder.horizontal.isConversionPending());
    holder.canvasResolution = { 1920.0f, 1080.0f };
    // Changing the resolution converts nothing by itself; the next delivery does, as 960 / 1920 =
    // 0.5. The pending unit then returns to percents, which marks the value as resolved.
    EXPECT_EQ (deliverConversions (holder.horizontal), 1);
    EXPECT_DOUBLE_EQ (holder.horizontal.getValue(), 0.5);
    EXPECT_EQ (holder.horizontal.getPendingUnit(), canvasUnits::percents);
}

TEST_F (MediaCanvasValueTest, ServiceUpdatesRetryAPendingConversion)
{
    zek::Program program ("media tests");
    zek::Service service ("media");
    // The service has to be current before an amount is set, because setting it queues the trigger
    // there. The values are declared later and so are destroyed before the service.
    const zek::Service::ScopedCurrent current (&service);

    MediaTestCanvasHolder holder;
    holder.canvasResolution = {};
    holder.horizontal.setFraction (0.1);
    holder.horizontal.setValueInPixels (960.0);
    EXPECT_EQ (service.getNumQueuedAsyncTriggers(), 1);

    service.update();
    // The set and one failed update bring the count to 2, while the fraction keeps the 0.1 set
    // earlier.
    EXPECT_EQ (holder.horizontal.getRetryCount(), 2);
    EXPECT_DOUBLE_EQ (holder.horizontal.getValue(), 0.1);

    holder.canvasResolution = { 1920.0f, 1080.0f };
    service.update();
    EXPECT_DOUBLE_EQ (holder.horizontal.getValue(), 0.5);
    EXPECT_EQ (service.getNumQueuedAsyncTriggers(), 0);

    // Without a canvas the updates stop queueing the value after a hundred tries.
    HorizontalCanvasValue loose;
    loose.setValueInPixels (10.0);

    // 150 updates go well past the limit, so a value that kept queueing itself would show a count
    // above 100 or a trigger left in the queue.
    for (int i = 0; i < 150; ++i)
        service.update();

    EXPECT_EQ (loose.getRetryCount(), 100);
    EXPECT_EQ (service.getNumQueuedAsyncTriggers(), 0);
}

TEST_F (MediaCanvasValueTest, PendingCopyConvertsOnTheTargetsCanvas)
{
    HorizontalCanvasValue loose;
    loose.setValueInPixels (960.0);

    MediaTestCanvasHolder holder;
    holder.canvasResolution = { 3840.0f, 2160.0f };
    // The copy hands over the pending 960 pixels rather than a fraction, and the target resolves
    // them on its own canvas: 960 / 3840 = 0.25.
    EXPECT_TRUE (loose.copyTo (holder.horizontal));
    EXPECT_DOUBLE_EQ (holder.horizontal.getValue(), 0.25);

    // A resolved value copies its fraction.
    holder.vertical.setFraction (0.4);
    VerticalCanvasValue copy;
    EXPECT_TRUE (holder.vertical.copyTo (copy));
    EXPECT_DOUBLE_EQ (copy.getValue(), 0.4);
}

TEST_F (MediaCanvasValueTest, IncrementsComeFromTheTableOfTheDisplayUnit)
{
    MediaTestCanvasHolder holder;
    setDisplayUnit (canvasUnits::pixels);

    struct Case { double magnitude; double step; double factor; };
    // Magnitudes and steps are in the display unit, not in fractions. 1.0e9 gets the same entry as
    // 15000, and 0.001 gets a step larger than itself, so magnitudes outside the table still find
    // an entry.
    const Case pixelCases[] = { { 3.0, 1.0, 10.0 }, { 15000.0, 10000.0, 2.0 }, { 1.0e9, 10000.0, 2.0 }, { 0.001, 0.01, 10.0 } };

    for (auto& c : pixelCases)
    {
        double factor = 0.0;
        EXPECT_DOUBLE_EQ (holder.horizontal.getIncrement (c.magnitude, factor), c.step) << c.magnitude;
        EXPECT_DOUBLE_EQ (factor, c.factor) << c.magnitude;
    }

    // Unlike the increments, these are fractions of the canvas: one pixel of 1920, and a hundredth
    // of a pixel.
    EXPECT_DOUBLE_EQ (holder.horizontal.getDefaultStep(), 1.0 / 1920.0);
    EXPECT_DOUBLE_EQ (holder.horizontal.getResolution(), 0.01 / 1920.0);

    setDisplayUnit (canvasUnits::meters);
    double factor = 0.0;
    // The step may exceed the magnitude: 0.3 m gives 0.5 m, so the lookup is not a plain rounding
    // down.
    EXPECT_DOUBLE_EQ (holder.horizontal.getIncrement (0.3, factor), 0.5);
    EXPECT_DOUBLE_EQ (factor, 2.0);
    EXPECT_DOUBLE_EQ (holder.horizontal.getDefaultStep(), 0.01 / 4.0);
}

TEST_F (MediaCanvasValueTest, ClampingComesFromTheClassOrTheHoldersDeclaration)
{
    ClampedVerticalCanvasValue clamped;
    EXPECT_DOUBLE_EQ (clamped.constrain (1.3), 1.0);
    // constrain only returns the clamped number, while setConstrainedValue stores it.
    clamped.setConstrainedValue (-0.5);
    EXPECT_DOUBLE_EQ (clamped.getValue(), 0.0);

    MediaTestCanvasHolder holder;
    // The plain holder declares no limits for its position, so 1.3 passes unchanged; the bounds
    // holder below brings 1.3 down to 1 and -0.2 up to 0.
    EXPECT_DOUBLE_EQ (holder.position.y.constrain (1.3), 1.3);

    auto bounds = createMediaObject<MediaTestBoundsHolder> ("MediaTestBoundsHolder");
    ASSERT_NE (bounds, nullptr);
    EXPECT_DOUBLE_EQ (bounds->position.y.constrain (1.3), 1.0);
    EXPECT_DOUBLE_EQ (bounds->position.x.constrain (-0.2), 0.0);
}

} // namespace
} // namespace palvo::mediatest
