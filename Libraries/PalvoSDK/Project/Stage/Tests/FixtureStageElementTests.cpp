// What a fixture checks of its DMX address: its footprint must end inside its universe.

#include "PalvoSDK/Project/Stage/Tests/StageTestSupport.h"
#include "PalvoSDK/Project/Stage/Tests/TestFixtureType.h"

#include <gtest/gtest.h>

namespace palvo::stagetest
{
namespace
{

// Runs one fixture through a table of DMX addresses and footprints and expects checkStatus to
// accept just those that end inside their universe. The fixture class registers the test types,
// which the test then creates by name. One type, one fixture and one address serve the whole
// table, so each case writes all the fields it depends on before it checks.
class PalvoSDKFixtureStageElementTest : public StageTest
{
protected:
    const enginetest::ScopedTestClasses fixtureClasses { "FixtureStageElementTests", test::testFixtureRegistrations() };
};

TEST_F (PalvoSDKFixtureStageElementTest, AFootprintPastTheLastChannelOfItsUniverseIsAnErrorNotAWrap)
{
    std::unique_ptr<test::TestFixtureType> type (make<test::TestFixtureType> ("TestFixtureType", "Type"));
    std::unique_ptr<test::TestFixture> fixture (makeElement<test::TestFixture> ("TestFixture", "Spot"));
    ASSERT_NE (type, nullptr);
    ASSERT_NE (fixture, nullptr);
    fixture->type.set (type.get(), false);

    auto* address = fixture->dmxAddress.getTypedValue();
    ASSERT_NE (address, nullptr);

    // channel is 0-based (shown from 1); the universe has channels 0 to 511.
    struct Case { const char* name; bool enabled; int channel; int universe; int footprint; bool fits; };
    // An enabled address fits when channel plus footprint is at most 512: 500 + 12 = 512 passes,
    // 500 + 13 = 513 does not. The first row would reach 540 but passes because its address is
    // disabled.
    const Case cases[] = {
        { "no address: nothing to check", false, 500, 0, 40, true },
        { "no footprint", true, 511, 0, 0, true },
        { "the whole universe", true, 0, 0, 512, true },
        { "ends on channel 512", true, 500, 3, 12, true },
        { "one channel past 512", true, 500, 3, 13, false },
        { "last channel, one wide", true, 511, 0, 1, true },
        { "last channel, two wide", true, 511, 0, 2, false },
        { "wider than a universe", true, 0, 1, 513, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        fixture->dmxAddress.enabled.setValue (c.enabled);
        address->channel.setValue (c.channel);
        address->universe.setValue (c.universe);
        type->setFootprint (c.footprint);
        // The new footprint is set on the type, so the fixture has to take it over before the
        // check. The assertion stops the test if it did not arrive.
        fixture->takeFootprintFromType();
        ASSERT_EQ (fixture->dmxFootprint.getValue(), c.footprint);

        // A fresh status for each case keeps an earlier error from leaking into the next.
        zek::SuccessStatus status;
        EXPECT_EQ (fixture->checkStatus (status), c.fits) << status.getMessage();
        EXPECT_EQ (status.isError(), ! c.fits);

        if (! c.fits)
        {
            // The message has to name both the limit and the offending footprint, such as 512 and
            // 13.
            EXPECT_TRUE (status.getMessage().contains ("512")) << status.getMessage();
            EXPECT_TRUE (status.getMessage().contains (juce::String (c.footprint))) << status.getMessage();
        }

        // The check reads the address; it never moves the fixture into the next universe.
        EXPECT_EQ (address->channel.getValue(), c.channel);
        EXPECT_EQ (address->universe.getValue(), c.universe);
    }
}

} // namespace
} // namespace palvo::stagetest
