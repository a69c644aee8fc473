/*
 * Checks the value types whose parts depend on one another: a resolution with a link between its
 * sides, precisions with a uniform switch, and intervals held both as center and size and as begin
 * and end. The tests edit one part, then read the others back, so each expected number shows which
 * part gives way. Limits come from the class an object is made through or from the declaration in
 * its holder, which is why several tests create their object by class name. State carries over
 * from step to step within a test, so moving an edit changes the numbers expected after it.
 */
#include "MediaTypeTestSupport.h"

#include "Graphics/Type/IVector2d.h"
#include "Graphics/Type/Vector2d.h"
#include "Graphics/Type/Vector3d.h"
#include "PalvoSDK/Type/Interval.h"
#include "PalvoSDK/Type/NumberComponents.h"
#include "PalvoSDK/Type/PowerOfTwoResolution.h"
#include "Zek/Atomic/Real.h"

namespace palvo::mediatest
{
namespace
{

using MediaPowerOfTwoTest = MediaTypeTest;
using MediaPrecisionTest = MediaTypeTest;
using MediaIntervalTest = MediaTypeTest;

TEST_F (MediaPowerOfTwoTest, ResolutionStartsAt2048AndLinksTheHeightToTheWidth)
{
    auto resolution = createMediaObject<PowerOfTwoResolution> ("PowerOfTwoResolution");
    // ASSERT rather than EXPECT, because a null object must end the test before it is dereferenced
    // below.
    ASSERT_NE (resolution, nullptr);
    // The stored value is the exponent: 2^11 = 2048. The limits 7 and 13 below therefore stand for
    // 128 and 8192.
    EXPECT_EQ (resolution->width.getValue(), 11);
    EXPECT_EQ (resolution->height.getValue(), 11);
    EXPECT_FALSE (resolution->linked.getValue());
    EXPECT_EQ (resolution->width.getMaximum(), 13.0);
    EXPECT_EQ (resolution->height.getMinimum(), 7.0);
    EXPECT_EQ (PowerOfTwoInteger().getValue(), 0);

    // Still unlinked, so the width stays at 11. The two sides must differ here, or the check after
    // linking could not tell that the height was overwritten.
    resolution->height.setValue (8);
    resolution->linked.setValue (true);
    EXPECT_EQ (resolution->height.getValue(), 11);         // linking takes the width at once

    resolution->width.setValue (9);
    EXPECT_EQ (resolution->height.getValue(), 9);
    // The link works in both directions: an edit of the height now moves the width, although
    // linking itself copied the width to the height.
    resolution->height.setValue (12);
    EXPECT_EQ (resolution->width.getValue(), 12);
}

TEST_F (MediaPrecisionTest, DeclaredMaximumAndUniformKeepTheCounts)
{
    auto holder = createMediaObject<MediaTestBoundsHolder> ("MediaTestBoundsHolder");
    ASSERT_NE (holder, nullptr);
    auto& precision = holder->precision;
    EXPECT_TRUE (precision.uniform.getValue());

    // With uniform on, y has to receive the limited 64 and not the raw 100.
    precision.x.setValue (100);
    EXPECT_EQ (precision.x.getValue(), 64);
    EXPECT_EQ (precision.y.getValue(), 64);

    precision.set (3, 6, false);
    EXPECT_EQ (precision.x.getValue(), 3);
    EXPECT_EQ (precision.y.getValue(), 6);
    // Turning uniform on replaces both counts with one that keeps their product about the same: 3
    // × 6 = 18, and 4 × 4 = 16 is the closest square. Taking over x or y would give 3 or 6.
    precision.uniform.setValue (true);
    EXPECT_EQ (precision.x.getValue(), 4);
    EXPECT_EQ (precision.y.getValue(), 4);

    auto precision3d = createMediaObject<Precision3d> ("Precision3d");
    ASSERT_NE (precision3d, nullptr);
    EXPECT_EQ (precision3d->z.getValue(), 10);
    precision3d->uniform.setValue (false);
    precision3d->x.setValue (3);
    precision3d->y.setValue (4);
    precision3d->z.setValue (6);
    // The same in three dimensions: 3 × 4 × 6 = 72, whose cube root of about 4.16 rounds to 4.
    precision3d->uniform.setValue (true);
    EXPECT_EQ (precision3d->x.getValue(), 4);
    EXPECT_EQ (precision3d->z.getValue(), 4);
    precision3d->y.setValue (200);                          // no declared maximum here
    EXPECT_EQ (precision3d->x.getValue(), 200);
    EXPECT_EQ (precision3d->z.getValue(), 200);

    // The constructor derives uniform from whether the counts are equal.
    EXPECT_TRUE (Precision2d (10, 10).uniform.getValue());
    EXPECT_FALSE (Precision2d (10, 20).uniform.getValue());
}

TEST_F (MediaPrecisionTest, VectorsRoundToCountsOfAtLeastOne)
{
    struct Case { double x, y; int expectedX, expectedY; bool uniform; };
    // Counts round to the nearest integer and are lifted to 1, so 0.3 and -5.0 both give 1.
    // Uniform is judged on the rounded counts: 0.6 and 1.4 differ, but both become 1.
    const Case cases[] = { { 2.4, 0.3, 2, 1, false }, { 0.6, 1.4, 1, 1, true }, { -5.0, 7.5, 1, 8, false } };

    for (auto& c : cases)
    {
        // Starts from unequal counts in each round, so a uniform result must come from the
        // assignment.
        Precision2d precision (5, 9);
        EXPECT_TRUE (precision.assignFrom (graphics::Vector2d (c.x, c.y)));
        EXPECT_EQ (precision.x.getValue(), c.expectedX) << c.x;
        EXPECT_EQ (precision.y.getValue(), c.expectedY) << c.y;
        EXPECT_EQ (precision.uniform.getValue(), c.uniform) << c.x;
    }

    Precision2d precision (3, 7);
    graphics::IVector2d integers;
    EXPECT_TRUE (precision.assignTo (integers));
    EXPECT_EQ (integers.y.getValue(), 7);

    Precision3d precision3d;
    EXPECT_TRUE (precision3d.assignFrom (graphics::Vector3d (zek::RealClass::getInstance(), 2.0, 2.2, 1.6)));
    EXPECT_EQ (precision3d.z.getValue(), 2);
    EXPECT_TRUE (precision3d.uniform.getValue());
}

// Compares both forms of the interval, so a test fails if an edit updates one and leaves the other
// behind. The size is signed: begin is center - size / 2 and end is center + size / 2. The
// tolerance absorbs the rounding of fractions such as 0.4.
void expectInterval (const Interval& interval, double center, double size, double begin, double end)
{
    EXPECT_NEAR (interval.getCenterValue(), center, 1.0e-12);
    EXPECT_NEAR (interval.getSizeValue(), size, 1.0e-12);
    EXPECT_NEAR (interval.getBeginValue(), begin, 1.0e-12);
    EXPECT_NEAR (interval.getEndValue(), end, 1.0e-12);
}

TEST_F (MediaIntervalTest, EditsKeepBothFormsAndTheCenterInsideItsBounds)
{
    auto interval = createMediaObject<Interval> ("Interval(Percentage)");
    ASSERT_NE (interval, nullptr);
    expectInterval (*interval, 0.5, 1.0, 0.0, 1.0);

    setComponentValue (interval->getSize(), 0.4);
    expectInterval (*interval, 0.5, 0.4, 0.3, 0.7);

    // The size wins over the requested center. With size 0.4 the center can lie between 0.2 and
    // 0.8, so 0.9 stops at 0.8 and 0.1 at 0.2.
    setComponentValue (interval->getCenter(), 0.9);
    expectInterval (*interval, 0.8, 0.4, 0.6, 1.0);
    setComponentValue (interval->getCenter(), 0.1);
    expectInterval (*interval, 0.2, 0.4, 0.0, 0.4);

    setComponentValue (interval->getCenter(), 0.8);
    // Here the center wins over the requested size: from 0.8 there is 0.2 left up to the bound 1,
    // so the size stops at 2 × 0.2 = 0.4.
    setComponentValue (interval->getSize(), 0.6);
    expectInterval (*interval, 0.8, 0.4, 0.6, 1.0);

    // Begin and end stop at each other.
    setComponentValue (interval->getBegin(), 1.0);
    expectInterval (*interval, 1.0, 0.0, 1.0, 1.0);
    // Moving begin holds the end at 1.0, which gives 0.2 to 1.0. The end is then asked to go below
    // begin and stops at 0.2, leaving a size of zero.
    setComponentValue (interval->getBegin(), 0.2);
    setComponentValue (interval->getEnd(), 0.1);
    expectInterval (*interval, 0.2, 0.0, 0.2, 0.2);

    // Meters have no bounds.
    auto meters = createMediaObject<Interval> ("Interval(Meters)");
    ASSERT_NE (meters, nullptr);
    setComponentValue (meters->getCenter(), 100.0);
    // A negative size is kept as it is and puts begin above end: 100 + 2 = 102 and 100 - 2 = 98.
    setComponentValue (meters->getSize(), -4.0);
    expectInterval (*meters, 100.0, -4.0, 102.0, 98.0);
}

TEST_F (MediaIntervalTest, LoadingTakesBeginAndEndAndOlderNames)
{
    auto interval = createMediaObject<Interval> ("Interval(Real)");
    ASSERT_NE (interval, nullptr);
    // The older x and y load as begin and end, giving center (2 + 5) / 2 = 3.5 and size 3. The
    // older uniform entry has to be accepted without a report.
    EXPECT_TRUE (loadText (*interval, "{x = 2, y = 5, uniform = true}"));
    expectInterval (*interval, 3.5, 3.0, 2.0, 5.0);
    EXPECT_TRUE (reports.isEmpty()) << reports;

    // Setting the same ends signals nothing.
    const auto changes = interval->getNumChanges();
    interval->setBeginEnd (2.0, 5.0);
    EXPECT_EQ (interval->getNumChanges(), changes);
    interval->setBeginEnd (1.0, 2.0);
    expectInterval (*interval, 1.5, 1.0, 1.0, 2.0);
    // Normalizing gives the position between begin and end: (1.25 - 1) / (2 - 1) = 0.25. With true
    // the result is clamped, so 3.0 gives 1 instead of 2.
    EXPECT_DOUBLE_EQ (interval->normalize (1.25, false), 0.25);
    EXPECT_DOUBLE_EQ (interval->normalize (3.0, true), 1.0);

    graphics::Vector2d vector;
    EXPECT_TRUE (interval->assignTo (vector));
    EXPECT_DOUBLE_EQ (vector.y.getValue(), 2.0);
    // A pair beyond the current end is taken whole; a reversed pair stops at the end.
    EXPECT_TRUE (interval->assignFrom (graphics::Vector2d (4.0, 6.0)));
    // Setting begin on its own first would stop 4 at the old end 2, so both ends have to be taken
    // together.
    expectInterval (*interval, 5.0, 2.0, 4.0, 6.0);
    EXPECT_TRUE (interval->assignFrom (graphics::Vector2d (1.0, 3.0)));
    expectInterval (*interval, 2.0, 2.0, 1.0, 3.0);
    EXPECT_TRUE (interval->assignFrom (graphics::Vector2d (5.0, 4.0)));
    expectInterval (*interval, 4.0, 0.0, 4.0, 4.0);
}

} // namespace
} // namespace palvo::mediatest
