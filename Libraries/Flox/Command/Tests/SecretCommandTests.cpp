/*
 * Tests a command that wraps another one and asks for confirmation in an alert box before running
 * it. A small command counts its runs in static fields, which the fixture clears, and a scripted
 * answerer is set up before run() because it has to answer the boxes while run() is still going.
 * The later tests move from running to display: a menu row is painted into an image and its orange
 * pixels are counted, and icon paths are looked up in a temporary skin. One test also unloads and
 * reloads the command library to show that its hook follows it.
 */
#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Command/SecretCommand.h"
#include "Flox/Core/ObjectMenu.h"
#include "Flox/Core/Tests/AlertBoxTestSupport.h"
#include "Flox/Utilities/Tests/SkinFolderTest.h"
#include "Flox/ValueWidget/CommandWithAuxialiaryMenuWidget.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Core/ExecutionContext.h"

#include <set>

namespace flox::test
{
namespace
{

/** A command over a Boolean that counts its runs and remembers the context it ran in. */
struct GuardedCommand : Command<zek::Boolean>
{
    using Command::Command;

    // Static, so a test can hand over an unnamed new GuardedCommand and still read what happened
    // without keeping a pointer to it.
    static inline int runs = 0;
    static inline zek::ExecutionContext* ranIn = nullptr;

    bool isTickable() override                  { return true; }
    bool worksOnReadOnlyTarget() override       { return true; }
    juce::KeyPress getDefaultKeyPress() override { return juce::KeyPress ('k', juce::ModifierKeys::ctrlModifier, 'k'); }
    // Copies nextEnabled into enabled, so a change a test makes to nextEnabled has no effect until
    // the next updateState().
    void updateState() override                 { enabled.setValue (nextEnabled); }

    void execute (zek::ExecutionContext& context) override
    {
        ++runs;
        ranIn = &context;
    }

    bool nextEnabled = true;
};

using SecretBoxAnswerer = AlertBoxAnswerer;

// AlertWindow declares keyPressed() as protected, so the call goes through the Component base,
// where it is public, and still reaches the override.
void pressReturn (juce::AlertWindow& box)     { static_cast<juce::Component&> (box).keyPressed (juce::KeyPress (juce::KeyPress::returnKey)); }
void useSecret (juce::AlertWindow& box)       { box.triggerButtonClick ("Use Secret command"); }

const juce::StringArray secretBoxButtons { "Cancel", "Use Secret command" };

class SecretCommandTest : public FloxModelTest
{
protected:
    // The statics outlive a test; without this reset a run counted in one test would show up in
    // the next.
    SecretCommandTest()     { GuardedCommand::runs = 0; GuardedCommand::ranIn = nullptr; }

    zek::Boolean value;
    zek::ToStringExecutionContext context;
};

TEST_F (SecretCommandTest, AnEmptyWrapperReadsEmptyCommandAndRunsWithoutABox)
{
    SecretCommand empty;
    // With no answers scripted, the answerer serves as a witness: its list of boxes must still be
    // empty after run().
    SecretBoxAnswerer answerer ({});

    EXPECT_EQ (empty.getCaption(), "Empty command");
    EXPECT_EQ (empty.getSummary(), "Empty command");
    EXPECT_EQ (empty.getMenuItemText(), "Empty command");
    EXPECT_EQ (empty.getCategory(), "General");
    EXPECT_FALSE (empty.isTickable());
    EXPECT_FALSE (empty.worksOnReadOnlyTarget());
    EXPECT_EQ (empty.createMenuItemWidget(), nullptr);

    empty.updateState();
    empty.run (context);

    EXPECT_FALSE (empty.ticked.getValue());
    EXPECT_TRUE (empty.enabled.getValue());
    EXPECT_TRUE (answerer.boxes.empty());
}

TEST_F (SecretCommandTest, TheWrapperShowsAsItsCommandButPublishesNoKeyAndFollowsItsEnablement)
{
    // The pointer stays in the test's hands just for comparison; the wrapper's own pointer becomes
    // the command's parent, and the wrapper the parent of that pointer.
    auto* wrapped = new GuardedCommand (&value, "Reset rig");
    SecretCommand secret (wrapped);

    EXPECT_EQ (secret.command.get(), wrapped);
    EXPECT_EQ (wrapped->getParent(), &secret.command);
    EXPECT_EQ (secret.command.getParent(), &secret);
    // Made without a target, the wrapper acts on its command's.
    EXPECT_EQ (secret.getTarget(), &value);
    EXPECT_EQ (secret.getCaption(), "Reset rig");
    EXPECT_EQ (secret.getMenuItemText(), "Reset rig");
    EXPECT_EQ (secret.getSummary(), wrapped->getSummary());
    EXPECT_TRUE (secret.isTickable());
    EXPECT_TRUE (secret.worksOnReadOnlyTarget());
    EXPECT_TRUE (wrapped->getDefaultKeyPress().isValid());
    EXPECT_FALSE (secret.getDefaultKeyPress().isValid());

    wrapped->nextEnabled = false;
    // Changing nextEnabled alone reaches neither command. The wrapper's updateState() has to
    // update the wrapped command first and then take over its result, which the next lines check
    // in both directions.
    EXPECT_TRUE (secret.enabled.getValue());
    secret.updateState();
    EXPECT_FALSE (wrapped->enabled.getValue());
    EXPECT_FALSE (secret.enabled.getValue());

    wrapped->nextEnabled = true;
    secret.updateState();
    EXPECT_TRUE (secret.enabled.getValue());
    EXPECT_FALSE (secret.ticked.getValue());
}

TEST_F (SecretCommandTest, ReturnCancelsThenASecondBoxTellsItAndNothingRuns)
{
    SecretCommand secret (new GuardedCommand (&value));
    // Two answers are needed: the first Return lands on Cancel, the second closes the notice that
    // follows. With one answer the notice would be left without a scripted reply.
    SecretBoxAnswerer answerer ({ pressReturn, pressReturn });

    secret.run (context);

    EXPECT_EQ (GuardedCommand::runs, 0);
    ASSERT_EQ (answerer.boxes.size(), 2u);
    EXPECT_TRUE (answerer.boxes[0].description.startsWith ("Secret command"));
    EXPECT_EQ (answerer.boxes[0].buttons, secretBoxButtons);
    EXPECT_EQ (answerer.boxes[1].description, "Secret command. You canceled the secret command.");
    EXPECT_EQ (answerer.boxes[1].buttons, juce::StringArray ({ "OK" }));
}

TEST_F (SecretCommandTest, ConfirmingRunsTheCommandInTheCallingThreadsContext)
{
    SecretCommand secret (new GuardedCommand (&value));
    SecretBoxAnswerer answerer ({ useSecret });

    secret.run (context);

    EXPECT_EQ (GuardedCommand::runs, 1);
    // The expected address is that of the thread's current context, not of the context member
    // passed to run().
    EXPECT_EQ (GuardedCommand::ranIn, &zek::getCurrentExecutionContext());
    ASSERT_EQ (answerer.boxes.size(), 1u);
    EXPECT_EQ (answerer.boxes[0].buttons, secretBoxButtons);
}

TEST_F (SecretCommandTest, WithoutCancelTheBoxOffersOnlyTheSecretButton)
{
    SecretBoxAnswerer answerer ({ useSecret });

    // Called directly, without a command: false leaves out the Cancel button, and pressing the
    // remaining one yields true.
    EXPECT_TRUE (confirmSecretCommand (false));

    ASSERT_EQ (answerer.boxes.size(), 1u);
    EXPECT_EQ (answerer.boxes[0].buttons, juce::StringArray ({ "Use Secret command" }));
}

/** The pixels of image that are orange (red well above green, green well above blue), as text
    drawn in secretCommandColour leaves them on black at any coverage. */
int countOrangePixels (const juce::Image& image)
{
    int count = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            const int r = c.getRed(), g = c.getGreen(), b = c.getBlue();

            // Integer arithmetic on one pixel: with r = 200, g must lie in 91..159 and b below 50.
            // Grey or white text fails because its g equals r, and the lower limit on r leaves out
            // the darkest edge pixels.
            if (r > 120 && g > r * 45 / 100 && g < r * 80 / 100 && b < r / 4)
                ++count;
        }

    return count;
}

TEST_F (SecretCommandTest, ACommandRowDrawsASecretCommandsNameInOrangeWhileTheLibraryIsLoaded)
{
    {
        auto* secret = new SecretCommand (new GuardedCommand (&value, "Reset rig"));
        auto* plain = new GuardedCommand (&value, "Reset rig");
        // The test's own references keep both commands alive while rows are made and released
        // around them.
        secret->addReference();
        plain->addReference();

        struct Case { const char* what; ObjectCommand* command; bool orange; };
        const Case cases[] = { { "secret", secret, true }, { "plain", plain, false } };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            // The fallback is the opposite of the expected answer, so an uninstalled hook fails
            // this check for both commands.
            EXPECT_EQ (isSecretCommand.callOr (! c.orange, *c.command), c.orange);

            auto* row = new CommandWithAuxialiaryMenuWidget (c.command, nullptr);
            row->addReference();
            // The qualified call picks JUCE's own setBounds(), giving the row a size before
            // initialize(); the size is set again through the row's type afterwards.
            row->juce::Component::setBounds (0, 0, 200, 17);
            row->initialize();
            row->setBounds (0, 0, 200, 17);

            ASSERT_NE (row->getLabel(), nullptr);
            EXPECT_EQ (row->getLabel()->getText(), "Reset rig");
            EXPECT_EQ (row->getLabel()->textColor.getColour() == secretCommandColour, c.orange);

            juce::Image image (juce::Image::ARGB, 200, 17, true);
            {
                juce::Graphics g (image);
                g.fillAll (juce::Colours::black);
                row->paintEntireComponent (g, true);
            }

            // Both rows show the same text, so the colour is what separates them. The margin of 10
            // tolerates a few stray pixels in the plain row.
            const auto orangePixels = countOrangePixels (image);
            EXPECT_EQ (orangePixels > 10, c.orange) << orangePixels << " orange pixels";
            row->releaseReference();
        }

        // Both commands are let go before the library is removed below.
        plain->releaseReference();
        secret->releaseReference();
    }

    // The command library lends the answer only while it is loaded.
    auto* topLevel = zek::TopLevelLibrary::getInstance();
    topLevel->resetDefaultObjects();
    topLevel->removeLibrary ("Flox");
    EXPECT_EQ (isSecretCommand.get(), nullptr);

    // A new library object is added in place of the removed one, and the hook must be filled
    // again.
    topLevel->addLibrary (std::make_unique<FloxLibrary>());
    EXPECT_NE (isSecretCommand.get(), nullptr);
}

//==============================================================================
using CommandIconTest = SkinFolderTest;

TEST_F (CommandIconTest, AMenusCommandTakesItsMenuItemImageElsewhereItsClassIcon)
{
    // The command library lends the core the skin's look-ups, which search up the bases.
    writeImage ("MenuItems/ObjectCommand.png", juce::Image (juce::Image::ARGB, 10, 10, true));
    writeImage ("Class/SecretCommand.png", juce::Image (juce::Image::ARGB, 16, 16, true));

    ObjectMenu menu;
    SecretCommand loose, held;
    held.setParent (&menu);

    EXPECT_EQ (loose.getIconPath(), "Class/SecretCommand.png");
    // No MenuItems image is written for SecretCommand itself, so the search has to climb to the
    // one for ObjectCommand.
    EXPECT_EQ (held.getIconPath(), "MenuItems/ObjectCommand.png");
    // Undoes the parent link before the menu and the commands go out of scope.
    held.setParent (nullptr);
}

} // namespace
} // namespace flox::test
