/*
 * Checks the layout arithmetic of LayoutGeometry on plain numbers, without a real widget. The
 * table-driven tests share one pattern: a row's settings and a fresh FakeSubject go into a
 * LayoutGeometry, one method is called, and the result is compared with a size, margin set or
 * rectangle worked out by hand. The subject also records what it was asked, so several tests check
 * the path to a result as well as the result itself. The parent's size may be looked up just where
 * a percent unit needs it, and the natural size must not be requested where it cannot matter.
 */
#include "Flox/Core/Alignment.h"
#include "Flox/Core/LayoutGeometry.h"
#include "Flox/Core/SizeDependency.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace flox::test
{
namespace
{

/** A widget reduced to numbers: a natural size, a size dependency with a fixed ratio, and a parent
    whose size lookups are counted. */
struct FakeSubject : public LayoutSubject
{
    bool hidden = false;
    LayoutSize natural { 100, 100 };
    // Stays a plain int so that a table row can hold any of the SizeDependency values.
    int dependency = SizeDependency::noSizeDependency;
    double ratio = 0.5;                     // dependent = other x ratio
    LayoutSize parent { 100, 100 };

    // Counts lookups instead of noting a yes or no, so a test can also catch the parent being
    // asked twice for one result.
    int parentLookups = 0;
    // Stays -1 until getDependentSize is called. The value is what the geometry passed on after
    // applying limits, which can differ from what the test passed in.
    int lastDependentRequest = -1;
    // Negative sizes mark that computeDefaultSize has not run, since no test here offers a
    // negative area.
    LayoutSize lastStartingValues { -1, -1 };

    bool isHidden() override                { return hidden; }

    void computeDefaultSize (int& width, int& height) override
    {
        // The incoming values must be saved before the next two lines overwrite them, because
        // width and height are both input and output.
        lastStartingValues = { width, height };
        width = natural.width;
        height = natural.height;
    }

    int getSizeDependency() override        { return dependency; }

    int getDependentSize (int other) override
    {
        lastDependentRequest = other;
        // The cast drops any fraction, so with the default ratio an odd request such as 75 gives
        // 37.
        return (int) (other * ratio);
    }

    LayoutSize getParentSize() override
    {
        ++parentLookups;
        return parent;
    }
};

// Leaves marginsInPercent at its default, under which the values are read as pixels.
LayoutSettings pixelMargins (double left, double right, double top, double bottom)
{
    LayoutSettings s;
    s.leftMargin = left;
    s.rightMargin = right;
    s.topMargin = top;
    s.bottomMargin = bottom;
    return s;
}

LayoutSettings percentMargins (double left, double right, double top, double bottom)
{
    // The values are whole percents of the reference for both sides together, so one side gets
    // half: 10 of a width of 400 is 40, hence 20 on that side. Size limits in percent use a
    // different scale, where 0.5 means half.
    auto s = pixelMargins (left, right, top, bottom);
    s.marginsInPercent = true;
    return s;
}

//==============================================================================
TEST (FloxLayoutGeometry, MarginsInPixelsAndInHalvesOfAPercent)
{
    // The reference is the size that percent margins are taken from. Rows in pixels pass zeros or
    // an arbitrary size to show that it has no influence there.
    struct Case { const char* what; LayoutSettings settings; LayoutSize reference; LayoutMargins expected; };

    const auto nan = std::numeric_limits<double>::quiet_NaN();
    // The 58 percent row guards the order of the arithmetic: 0.58 x 100 comes out slightly below
    // 58 in a double, so halving and truncating it would give 28. The 3 percent row does truncate,
    // as 99 x 3 / 100 / 2 is 1.485, giving 1. The 1e300 row needs its bound applied before the
    // conversion, because converting a double that does not fit into an int is undefined.
    const Case cases[] =
    {
        { "pixels as given",             pixelMargins (3, 4, 5, 6),          { 0, 0 },     { 3, 4, 5, 6 } },
        { "pixels truncate toward zero", pixelMargins (2.9, -2.9, 0.5, 7.99), { 0, 0 },    { 2, -2, 0, 7 } },
        { "pixels ignore the reference", pixelMargins (3, 4, 5, 6),          { 400, 300 }, { 3, 4, 5, 6 } },
        { "10 percent of 400 wide",      percentMargins (10, 10, 0, 0),      { 400, 300 }, { 20, 20, 0, 0 } },
        { "top and bottom use height",   percentMargins (0, 0, 10, 20),      { 400, 300 }, { 0, 0, 15, 30 } },
        { "58 of 100 is 29, not 28",     percentMargins (58, 0, 0, 0),       { 100, 100 }, { 29, 0, 0, 0 } },
        { "percent truncates",           percentMargins (3, 0, 0, 0),        { 99, 0 },    { 1, 0, 0, 0 } },
        { "NaN reads as nothing",        pixelMargins (nan, 1, nan, 1),      { 0, 0 },     { 0, 1, 0, 1 } },
        { "absurd values are bounded",   pixelMargins (1e300, -1e300, 0, 0), { 0, 0 },
          { LayoutGeometry::maxPixels, -LayoutGeometry::maxPixels, 0, 0 } },
    };

    for (auto& c : cases)
    {
        FakeSubject subject;
        const auto m = LayoutGeometry (c.settings, subject).computeMargins (c.reference);
        EXPECT_EQ (m.left, c.expected.left) << c.what;
        EXPECT_EQ (m.right, c.expected.right) << c.what;
        EXPECT_EQ (m.top, c.expected.top) << c.what;
        EXPECT_EQ (m.bottom, c.expected.bottom) << c.what;
        // The reference is passed in by the caller, so computing margins must not go to the
        // parent, even for percent rows.
        EXPECT_EQ (subject.parentLookups, 0) << c.what;
    }
}

TEST (FloxLayoutGeometry, SizeLimitsMinimumFirstMaximumWins)
{
    struct Case
    {
        const char* what;
        bool percent;
        // An empty optional means the limit is switched off, which differs from a limit of zero.
        std::optional<double> minWidth, maxWidth, minHeight, maxHeight;
        LayoutSize size, reference, expected;
    };

    // The minimum is applied before the maximum, so the maximum has the last word when they cross:
    // 150 is raised to 300 and then lowered to 200. Limits truncate to whole pixels before use, so
    // 79.9 lowers a height of 80 to 79. Percent limits are fractions of the reference on the same
    // axis: 0.75 of a height of 300 is 225.
    const Case cases[] =
    {
        { "no limits",                       false, {}, {}, {}, {},          { 150, 80 }, { 0, 0 },     { 150, 80 } },
        { "minimum raises",                  false, 200.0, {}, 90.0, {},     { 150, 80 }, { 0, 0 },     { 200, 90 } },
        { "maximum lowers",                  false, {}, 120.0, {}, 50.0,     { 150, 80 }, { 0, 0 },     { 120, 50 } },
        { "pixel limits truncate",           false, 150.7, {}, {}, 79.9,     { 150, 80 }, { 0, 0 },     { 150, 79 } },
        { "crossed limits: maximum wins",    false, 300.0, 200.0, {}, {},    { 150, 80 }, { 0, 0 },     { 200, 80 } },
        { "percent is a fraction: 0.5 x 400", true, {}, 0.5, {}, {},         { 300, 80 }, { 400, 300 }, { 200, 80 } },
        { "percent heights use the height",  true, {}, {}, 0.5, 0.75,        { 10, 300 }, { 400, 300 }, { 10, 225 } },
        { "percent minimum",                 true, 0.25, {}, {}, {},         { 10, 10 },  { 400, 300 }, { 100, 10 } },
    };

    for (auto& c : cases)
    {
        LayoutSettings s;
        s.sizeConstraintsInPercent = c.percent;
        s.minWidth = c.minWidth;
        s.maxWidth = c.maxWidth;
        s.minHeight = c.minHeight;
        s.maxHeight = c.maxHeight;

        FakeSubject subject;
        EXPECT_EQ (LayoutGeometry (s, subject).clampSize (c.size, c.reference), c.expected) << c.what;
    }
}

TEST (FloxLayoutGeometry, DefaultSizeAddsMarginsThenLimitsTheWhole)
{
    struct Case
    {
        const char* what;
        LayoutSettings settings;
        bool hidden;
        LayoutSize natural, parent, expected;
        // Expected number of parent lookups. It is 0 unless a percent unit has a nonzero margin or
        // an enabled limit to work on, and 1 otherwise.
        int parentLookups;
    };

    // Changes a copy of the settings, so margins made by the helpers above can be combined with
    // limits in one table row.
    auto limited = [] (LayoutSettings s, bool percent, std::optional<double> maxWidth, std::optional<double> minHeight)
    {
        s.sizeConstraintsInPercent = percent;
        s.maxWidth = maxWidth;
        s.minHeight = minHeight;
        return s;
    };

    // Margins are added first and the limits bound the sum: a width of 100 with margins 10 and 10
    // becomes 120, then the maximum cuts it to 110. The percent margins row adds 20 + 20 to the
    // width and 15 to the height, from a parent of 400 x 300. The hidden row has both margins and
    // a minimum height of 50 and must still give zero, so the hidden check has to come before
    // either is applied.
    const Case cases[] =
    {
        { "natural size",                     LayoutSettings(),                { false }, { 100, 60 }, { 400, 300 }, { 100, 60 }, 0 },
        { "pixel margins added",              pixelMargins (5, 7, 1, 2),       false, { 100, 60 }, { 400, 300 }, { 112, 63 }, 0 },
        { "percent margins from the parent",  percentMargins (10, 10, 10, 0),  false, { 100, 60 }, { 400, 300 }, { 140, 75 }, 1 },
        { "zero percent margins: no lookup",  percentMargins (0, 0, 0, 0),     false, { 100, 60 }, { 400, 300 }, { 100, 60 }, 0 },
        { "limits bound margins included",    limited (pixelMargins (10, 10, 0, 0), false, 110.0, {}),
                                              false, { 100, 60 }, { 400, 300 }, { 110, 60 }, 0 },
        { "percent limit from the parent",    limited (LayoutSettings(), true, 0.5, {}),
                                              false, { 300, 60 }, { 400, 300 }, { 200, 60 }, 1 },
        { "percent unit, no limit enabled",   limited (LayoutSettings(), true, {}, {}),
                                              false, { 300, 60 }, { 400, 300 }, { 300, 60 }, 0 },
        { "hidden: nothing at all",           limited (pixelMargins (10, 10, 10, 10), false, {}, 50.0),
                                              true,  { 300, 60 }, { 400, 300 }, { 0, 0 }, 0 },
    };

    for (auto& c : cases)
    {
        FakeSubject subject;
        subject.hidden = c.hidden;
        subject.natural = c.natural;
        subject.parent = c.parent;

        EXPECT_EQ (LayoutGeometry (c.settings, subject).getDefaultSize(), c.expected) << c.what;
        EXPECT_EQ (subject.parentLookups, c.parentLookups) << c.what;
    }
}

TEST (FloxLayoutGeometry, EqualLimitsFixADimensionAndRemoveTheDependency)
{
    FakeSubject subject;
    subject.dependency = SizeDependency::heightDependsOnWidth;

    LayoutSettings s;
    EXPECT_EQ (LayoutGeometry (s, subject).getSizeDependency(), SizeDependency::heightDependsOnWidth);

    // Two different limits still leave the width free to vary between 120 and 150, so the height
    // can go on following it.
    s.minWidth = 120.0;
    s.maxWidth = 150.0;
    EXPECT_EQ (LayoutGeometry (s, subject).getSizeDependency(), SizeDependency::heightDependsOnWidth);

    // With both limits at 120 the width has one possible value, and the dependency is dropped.
    s.maxWidth = 120.0;
    EXPECT_EQ (LayoutGeometry (s, subject).getSizeDependency(), SizeDependency::noSizeDependency);

    // Starts from fresh settings, because the equal width limits from above would otherwise remain
    // and could hide a failure in the height check.
    s = LayoutSettings();
    s.minHeight = 40.0;
    s.maxHeight = 40.0;
    subject.dependency = SizeDependency::widthDependsOnHeight;
    EXPECT_EQ (LayoutGeometry (s, subject).getSizeDependency(), SizeDependency::noSizeDependency);
}

TEST (FloxLayoutGeometry, DependentSizeLimitsTheGivenDimensionAndAddsTheOtherMargins)
{
    struct Case
    {
        const char* what;
        int dependency;
        LayoutSettings settings;
        int given;
        // Differs from the given size when a limit on the driving dimension applies.
        int expectedRequest;        // what the widget is asked for
        int expected;
    };

    auto limits = [] (LayoutSettings s, std::optional<double> maxWidth, std::optional<double> minHeight)
    {
        s.maxWidth = maxWidth;
        s.minHeight = minHeight;
        return s;
    };

    // The driving size is limited, handed to the widget, and the margins of the other axis are
    // added to the answer. For the first row a width of 200 gives 100, plus 4 + 6 is 110; the side
    // margins 3 and 3 are not taken from the 200. Without a dependency the widget is still asked,
    // but no margins are added. The percent row adds 15 twice, half of 10 percent of the parent
    // height of 300.
    const Case cases[] =
    {
        { "height follows width",           SizeDependency::heightDependsOnWidth, pixelMargins (3, 3, 4, 6), 200, 200, 110 },
        { "the width is limited first",     SizeDependency::heightDependsOnWidth, limits (LayoutSettings(), 150.0, {}), 200, 150, 75 },
        { "width follows height",           SizeDependency::widthDependsOnHeight, pixelMargins (3, 5, 4, 6), 200, 200, 108 },
        { "the height is limited first",    SizeDependency::widthDependsOnHeight, limits (LayoutSettings(), {}, 300.0), 200, 300, 150 },
        { "no dependency: no margins",      SizeDependency::noSizeDependency,     pixelMargins (3, 3, 4, 6), 200, 200, 100 },
        { "percent margins of the parent",  SizeDependency::heightDependsOnWidth, percentMargins (0, 0, 10, 10), 200, 200, 130 },
    };

    for (auto& c : cases)
    {
        FakeSubject subject;
        subject.dependency = c.dependency;
        // Width and height differ here, so taking a percentage from the wrong axis would change
        // the result.
        subject.parent = { 400, 300 };

        EXPECT_EQ (LayoutGeometry (c.settings, subject).getDependentSize (c.given), c.expected) << c.what;
        EXPECT_EQ (subject.lastDependentRequest, c.expectedRequest) << c.what;
    }
}

TEST (FloxLayoutGeometry, SizeInAnOfferedArea)
{
    struct Case
    {
        const char* what;
        LayoutSettings settings;
        int dependency;
        LayoutSize natural, area, expected;
    };

    // The flags ask for the size of the offered area. They are separate from Alignment::stretch,
    // which acts when a widget is placed in its bounds.
    auto stretched = [] (LayoutSettings s, bool horizontal, bool vertical)
    {
        s.stretchInParentHorizontal = horizontal;
        s.stretchInParentVertical = vertical;
        return s;
    };

    auto limited = [] (LayoutSettings s, bool percent, std::optional<double> maxWidth)
    {
        s.sizeConstraintsInPercent = percent;
        s.maxWidth = maxWidth;
        return s;
    };

    constexpr auto none = SizeDependency::noSizeDependency;
    constexpr auto heightOnWidth = SizeDependency::heightDependsOnWidth;
    constexpr auto widthOnHeight = SizeDependency::widthDependsOnHeight;

    // A stretched axis starts from the area and the other from the natural size, then a dependent
    // size is worked out, margins are added and limits applied. Margins enlarge the result beyond
    // the area: 500 + 5 + 5 is 510. A natural width of zero is replaced by the area's width before
    // the height is derived, 500 giving 250. In the last row the height comes from the stretched
    // 500 and stays 250 after the width is cut to 100; it is not derived again.
    const Case cases[] =
    {
        { "natural size, area ignored",       LayoutSettings(),                       none, { 80, 30 }, { 500, 400 }, { 80, 30 } },
        { "stretches across",                 stretched ({}, true, false),            none, { 80, 30 }, { 500, 400 }, { 500, 30 } },
        { "stretches down",                   stretched ({}, false, true),            none, { 80, 30 }, { 500, 400 }, { 80, 400 } },
        { "margins come on top of the area",  stretched (pixelMargins (5, 5, 2, 2), true, true),
                                                                                      none, { 80, 30 }, { 500, 400 }, { 510, 404 } },
        { "percent margins from the area",    percentMargins (10, 10, 0, 0),          none, { 80, 30 }, { 500, 400 }, { 130, 30 } },
        { "percent limit from the area",      limited (stretched ({}, true, false), true, 0.5),
                                                                                      none, { 80, 30 }, { 500, 400 }, { 250, 30 } },
        { "height follows natural width",     LayoutSettings(),                       heightOnWidth, { 80, 30 }, { 500, 400 }, { 80, 40 } },
        { "height follows stretched width",   stretched ({}, true, false),            heightOnWidth, { 80, 30 }, { 500, 400 }, { 500, 250 } },
        { "zero natural width takes the area", LayoutSettings(),                      heightOnWidth, { 0, 30 },  { 500, 400 }, { 500, 250 } },
        { "width follows natural height",     LayoutSettings(),                       widthOnHeight, { 80, 30 }, { 500, 400 }, { 15, 30 } },
        { "width follows stretched height",   stretched ({}, false, true),            widthOnHeight, { 80, 30 }, { 500, 400 }, { 200, 400 } },
        { "dependent size is then limited",   limited (stretched ({}, true, false), false, 100.0),
                                                                                      heightOnWidth, { 80, 30 }, { 500, 400 }, { 100, 250 } },
    };

    for (auto& c : cases)
    {
        FakeSubject subject;
        subject.dependency = c.dependency;
        subject.natural = c.natural;

        EXPECT_EQ (LayoutGeometry (c.settings, subject).getSizeInArea (c.area), c.expected) << c.what;
        // In this call the offered area is the reference for percentages, so the parent must stay
        // out of it. In the percent margins row 10 percent of 500 is 50, which turns 80 into 130.
        EXPECT_EQ (subject.parentLookups, 0) << c.what;
    }

    // Stretched both ways, a size-dependent widget is not asked for its natural size.
    FakeSubject subject;
    subject.dependency = heightOnWidth;
    const auto settings = stretched ({}, true, true);
    EXPECT_EQ (LayoutGeometry (settings, subject).getSizeInArea ({ 300, 400 }), (LayoutSize { 300, 150 }));
    // The sentinel is still there, which proves that computeDefaultSize was not called. The width
    // of 300 alone led to the height of 150, so the area's height of 400 did not count either.
    EXPECT_EQ (subject.lastStartingValues, (LayoutSize { -1, -1 }));
}

TEST (FloxLayoutGeometry, PlacementInsideTheGrantedBounds)
{
    struct Case
    {
        const char* what;
        LayoutSettings settings;
        LayoutSize natural;
        juce::Rectangle<int> bounds, expected;
    };

    auto aligned = [] (LayoutSettings s, int horizontal, int vertical)
    {
        s.horizontalAlignment = horizontal;
        s.verticalAlignment = vertical;
        return s;
    };

    // Margins shrink the bounds first, an oversized pair leaving width 0 rather than -40, and
    // alignment works in what remains. Centring halves the spare space rounding down, also below
    // zero: 7 spare gives an offset of 3, but -3 gives -2, so x goes from 10 to 8, where
    // truncation would give 9. With margins 10 and 30 in a width of 100, 60 remain, so a width of
    // 20 starts at 10 + 20 = 30.
    const Case cases[] =
    {
        { "stretch fills the bounds",          LayoutSettings(),                      { 50, 20 }, { 10, 20, 100, 60 }, { 10, 20, 100, 60 } },
        { "margins are taken off",             pixelMargins (5, 15, 2, 8),            { 50, 20 }, { 10, 20, 100, 60 }, { 15, 22, 80, 50 } },
        { "margins larger than the bounds",    pixelMargins (70, 70, 0, 0),           { 50, 20 }, { 10, 20, 100, 60 }, { 80, 20, 0, 60 } },
        { "origin keeps the natural size",     aligned ({}, Alignment::origin, Alignment::origin),
                                                                                      { 50, 20 }, { 10, 20, 100, 60 }, { 10, 20, 50, 20 } },
        { "end",                               aligned ({}, Alignment::end, Alignment::end),
                                                                                      { 50, 20 }, { 10, 20, 100, 60 }, { 60, 60, 50, 20 } },
        { "7 to spare: 3 in",                  aligned ({}, Alignment::center, Alignment::stretch),
                                                                                      { 50, 20 }, { 0, 0, 57, 60 },    { 3, 0, 50, 60 } },
        { "3 too wide: 2 to the left",         aligned ({}, Alignment::center, Alignment::stretch),
                                                                                      { 60, 20 }, { 10, 0, 57, 60 },   { 8, 0, 60, 60 } },
        { "one axis aligned, other stretched", aligned ({}, Alignment::stretch, Alignment::center),
                                                                                      { 50, 20 }, { 10, 20, 100, 60 }, { 10, 40, 100, 20 } },
        { "centred between the margins",       aligned (pixelMargins (10, 30, 0, 0), Alignment::center, Alignment::stretch),
                                                                                      { 20, 20 }, { 0, 0, 100, 60 },   { 30, 0, 20, 60 } },
    };

    for (auto& c : cases)
    {
        FakeSubject subject;
        subject.natural = c.natural;
        EXPECT_EQ (LayoutGeometry (c.settings, subject).placeInBounds (c.bounds), c.expected) << c.what;
        // The rows use pixel units, for which a parent lookup would be wasted work.
        EXPECT_EQ (subject.parentLookups, 0) << c.what;
    }
}

TEST (FloxLayoutGeometry, PlacementAsksTheParentOnlyForPercentUnits)
{
    // Percent margins come from the parent's size, not from the bounds.
    {
        FakeSubject subject;
        subject.parent = { 400, 200 };
        const auto settings = percentMargins (10, 0, 10, 0);
        // 10 percent of the parent's 400 x 200, halved, gives 20 on the left and 10 on top. Taken
        // from the bounds of 100 x 100, both would have been 5.
        EXPECT_EQ (LayoutGeometry (settings, subject).placeInBounds ({ 0, 0, 100, 100 }), juce::Rectangle<int> (20, 10, 80, 90));
        EXPECT_EQ (subject.parentLookups, 1);
    }

    // Percent limits of an aligned widget are taken against the parent.
    {
        FakeSubject subject;
        subject.parent = { 400, 200 };
        subject.natural = { 300, 20 };
        LayoutSettings settings;
        settings.horizontalAlignment = Alignment::origin;
        settings.sizeConstraintsInPercent = true;
        settings.maxWidth = 0.25;
        // The limit is 0.25 x 400 = 100, which cuts the natural width of 300. Measured against the
        // bounds it would have been 125. The height stretches, so the natural 20 plays no part.
        EXPECT_EQ (LayoutGeometry (settings, subject).placeInBounds ({ 0, 0, 500, 100 }), juce::Rectangle<int> (0, 0, 100, 100));
        EXPECT_EQ (subject.parentLookups, 1);
    }

    // The widget gets the available area as its starting values.
    {
        FakeSubject subject;
        LayoutSettings settings;
        settings.verticalAlignment = Alignment::end;
        // One aligned axis is enough for the widget to be asked for its size, although the width
        // is stretched here.
        LayoutGeometry (settings, subject).placeInBounds ({ 0, 0, 90, 70 });
        EXPECT_EQ (subject.lastStartingValues, (LayoutSize { 90, 70 }));
    }
}

} // namespace
} // namespace flox::test
