/*
 * Follows a skin choice through a UI service: from the choice's value to the skin file, from there
 * into skinConfiguration and on to the look-and-feel. The base fixture writes the "Default" skin
 * and makes a service that is not started yet, and this one adds "Night", so each test decides
 * what is set before start. The skins differ in background, which tells the tests which file was
 * loaded.
 */
#include "Flox/Application/Tests/FloxServiceTestSupport.h"

namespace flox::test
{
namespace
{

/** A UI service whose installation has the skins "Default" and "Night", and whose user folder is
    the test program's. */
class FloxServiceSkinsTest : public SkinsServiceTest
{
protected:
    FloxServiceSkinsTest()
        : SkinsServiceTest ("FloxServiceSkinsTest")
    {
        program.softwareVersion.set (program.getProgramName(), "1.0", 1, 0, 3, "abc");
        // The base constructor has set resources by now, which skinFile needs. Grey 0.05 is far
        // from the 0.25 of "Default", so the two cannot be mistaken for each other.
        writeSkin (skinFile ("Night"), greyOf (0.05f));
    }

    // Reads the colour back from the look-and-feel, which shows that a skin was applied and not
    // just loaded into skinConfiguration.
    juce::Colour appliedSelection() const
    {
        return service->getLookAndFeel().findColour (FloxLookAndFeel::selectionColourId);
    }
};

TEST_F (FloxServiceSkinsTest, AChoiceOfAMissingSkinFallsBackToDefaultAtStart)
{
    service->getSkinChoice().setValue ("Gone");
    ASSERT_TRUE (service->start());

    // The fallback also rewrites the choice itself, so "Gone" does not stay selected.
    EXPECT_EQ (service->getSkinChoice().getValue(), "Default");
    EXPECT_EQ (service->skinConfiguration.name.getValue(), "Default");
    EXPECT_EQ (service->skinConfiguration.background.getColour(), greyOf (0.25f));
    EXPECT_EQ (appliedSelection(), service->skinConfiguration.selection.getColour());
    service->stop (0);
}

TEST_F (FloxServiceSkinsTest, ChangingTheChoiceLoadsAndAppliesTheSkin)
{
    struct Counting : juce::Component
    {
        void lookAndFeelChanged() override   { ++changes; }
        int changes = 0;
    };

    ASSERT_TRUE (service->start());
    Counting onDesktop;
    onDesktop.setBounds (0, 0, 20, 20);
    onDesktop.addToDesktop (0);
    // Taken after the start and the move to the desktop, so that notifications from those do not
    // count.
    const auto before = onDesktop.changes;

    service->getSkinChoice().setValue ("Night");

    EXPECT_EQ (service->skinConfiguration.name.getValue(), "Night");
    EXPECT_EQ (service->skinConfiguration.background.getColour(), greyOf (0.05f));
    // writeSkin stores the selection as the background at half opacity, hence the alpha.
    EXPECT_EQ (appliedSelection(), greyOf (0.05f).withAlpha (0.5f));
    EXPECT_GT (onDesktop.changes, before);

    // An emptied choice reads, and loads, as "Default".
    service->getSkinChoice().setValue ({});
    EXPECT_EQ (service->getSkinChoice().getValue(), "Default");
    EXPECT_EQ (service->skinConfiguration.name.getValue(), "Default");

    onDesktop.removeFromDesktop();
    service->stop (0);
}

TEST_F (FloxServiceSkinsTest, ASkinSavedByTheUserIsListedAndApplied)
{
    // The installation counts as installed software: saved skins go to the user's folder.
    service->getSkinStore().setProgramFolders ({ resources.getParentDirectory() });
    ASSERT_TRUE (service->start());

    const auto mine = juce::Colour::fromFloatRGBA (0.2f, 0.6f, 0.3f, 1.0f);
    service->skinConfiguration.background.setColour (mine);
    service->skinConfiguration.selection.setColour (mine.withAlpha (0.5f));
    ASSERT_TRUE (service->saveSkin ("Mine"));
    EXPECT_TRUE (service->isUserSkin ("Mine"));
    EXPECT_TRUE (program.getDataDirectory ("Skins").getChildFile ("Mine.skin").existsAsFile());

    juce::StringArray listed, offered;
    service->listSkins (listed);
    // Sorted because the test does not depend on the order in which skins are listed.
    listed.sort (false);
    EXPECT_EQ (listed, juce::StringArray ("Default", "Mine", "Night"));
    service->getSkinChoice().getChoices (offered);
    offered.sort (false);
    EXPECT_EQ (offered, listed);

    // Leaves the edited colours first. Otherwise skinConfiguration would still hold them, and the
    // checks on "Mine" would pass without its file being read.
    service->getSkinChoice().setValue ("Night");
    ASSERT_EQ (service->skinConfiguration.background.getColour(), greyOf (0.05f));

    service->getSkinChoice().setValue ("Mine");
    EXPECT_EQ (service->skinConfiguration.name.getValue(), "Mine");
    EXPECT_EQ (service->skinConfiguration.background.getColour(), mine);
    EXPECT_EQ (appliedSelection(), mine.withAlpha (0.5f));

    // "Default" stays as it is; the refusals go to the service's context (its boxes kept shut here).
    juce::StringArray errors;

    {
        // The view it adds writes into errors, so errors is declared outside this block and read
        // after the capture has ended.
        const ServiceErrorCapture capture (*service, errors);
        EXPECT_FALSE (service->saveSkin ("Default"));
        EXPECT_FALSE (service->eraseSkin ("Default"));
    }

    EXPECT_EQ (errors, juce::StringArray ("Modifying the default skin is forbidden.", "Deleting the default skin is forbidden."));
    EXPECT_TRUE (skinFile ("Default").existsAsFile());
    service->stop (0);
}

} // namespace
} // namespace flox::test
