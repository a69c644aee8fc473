/*
 * Checks a pair of down-sampling factors, held as element numbers that follow each other while
 * linked, and the table that turns an element number into a scale.
 */
#include "MediaTypeTestSupport.h"

#include "PalvoSDK/Type/DownSamplingFactors.h"

namespace palvo::mediatest
{
namespace
{

using MediaDownSamplingTest = MediaTypeTest;

TEST_F (MediaDownSamplingTest, LinkedFactorsStayEqualAtTheStrongerOne)
{
    auto factors = createMediaObject<DownSamplingFactors> ("DownSamplingFactors");
    ASSERT_NE (factors, nullptr);
    EXPECT_TRUE (factors->link.getValue());

    // While linked, the latest change wins even if it is weaker: height 2 brings width back down
    // from 3.
    factors->width.setValue (3);
    EXPECT_EQ (factors->height.getValue(), 3);
    factors->height.setValue (2);
    EXPECT_EQ (factors->width.getValue(), 2);

    factors->link.setValue (false);
    factors->width.setValue (1);
    factors->height.setValue (4);
    EXPECT_EQ (factors->width.getValue(), 1);

    // Turning the link on has no latest change to follow, so the larger of 1 and 4 wins.
    factors->link.setValue (true);
    EXPECT_EQ (factors->width.getValue(), 4);
    EXPECT_EQ (factors->height.getValue(), 4);

    // A loaded pair is taken as stored.
    EXPECT_TRUE (loadText (*factors, "{width = \"one\", height = 2, link = true}"));
    EXPECT_EQ (factors->width.getValue(), 0);
    EXPECT_EQ (factors->height.getValue(), 2);
}

TEST_F (MediaDownSamplingTest, FactorsHalveForEachElementAndStayInTheirTable)
{
    struct Case { int element; double factor; };
    // Each element halves the one before, down to 1 / 64 at element 6. Numbers outside the table,
    // negative or huge, give 1.0.
    const Case cases[] = { { 0, 1.0 }, { 1, 0.5 }, { 5, 0.03125 }, { 6, 1.0 / 64.0 }, { 7, 1.0 }, { -1, 1.0 }, { 1 << 30, 1.0 } };

    for (auto& c : cases)
        EXPECT_EQ (getDownSamplingFactor (c.element), c.factor) << c.element;
}

} // namespace
} // namespace palvo::mediatest
