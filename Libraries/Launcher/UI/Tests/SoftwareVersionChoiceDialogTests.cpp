#include "Flox/Utilities/TreeStructuredComboBox.h"
#include "Launcher/UI/SoftwareVersionChoiceDialog.h"
#include "Launcher/UI/Tests/SoftwareVersionTestSupport.h"

#include <functional>
#include <vector>

namespace launcher
{
namespace
{

/** A key pressed in the dialog's window as its peer takes a user's: to the focused component and
    its parents (key listeners first), or to the modal component on top when that one blocks them;
    then the key-state change that buttons poll their shortcuts on. */
bool pressKey (juce::AlertWindow& dialog, int keyCode)
{
    auto* peer = dialog.getPeer();

    if (peer == nullptr)
        return false;

    peer->handleKeyUpOrDown (true);
    peer->handleKeyPress (juce::KeyPress (keyCode));
    return true;
}

/** Plays steps on the version dialog from a timer while it runs. A step answers true when it is
    done, false to be tried again at the next tick. After about five seconds the dialog is ended
    with -1, so that a test never hangs. */
class VersionDialogDriver : private juce::Timer
{
public:
    using Step = std::function<bool (juce::AlertWindow& dialog, flox::TreeStructuredComboBox& box)>;

    explicit VersionDialogDriver (std::vector<Step> stepsToPlay) : steps (std::move (stepsToPlay))   { startTimer (20); }
    ~VersionDialogDriver() override     { stopTimer(); }

    /** The open version list (the popup above the dialog), or null. */
    static juce::Component* openList()
    {
        auto& modal = *juce::ModalComponentManager::getInstance();

        for (int i = 0; i < modal.getNumModalComponents(); ++i)
            if (auto* component = modal.getModalComponent (i); dynamic_cast<juce::AlertWindow*> (component) == nullptr)
                return component;

        return nullptr;
    }

    /** Steps that focus the closed box, then press the key on it. */
    static std::vector<Step> onTheBox (int key)
    {
        return { [] (juce::AlertWindow& dialog, flox::TreeStructuredComboBox& box)
                 {
                     box.grabKeyboardFocus();
                     return box.hasKeyboardFocus (false);
                 },
                 [key] (juce::AlertWindow& dialog, flox::TreeStructuredComboBox&)
                 {
                     return pressKey (dialog, key);
                 } };
    }

    /** Steps that focus the dialog's button captioned caption, then press the key on it. */
    static std::vector<Step> onTheButton (const juce::String& caption, int key)
    {
        return { [caption] (juce::AlertWindow& dialog, flox::TreeStructuredComboBox&)
                 {
                     juce::Button* button = nullptr;

                     for (auto* child : dialog.getChildren())
                         if (auto* found = dynamic_cast<juce::Button*> (child); found != nullptr && found->getButtonText() == caption)
                             button = found;

                     if (button == nullptr)
                         return false;

                     button->setWantsKeyboardFocus (true);
                     button->grabKeyboardFocus();
                     return button->hasKeyboardFocus (false);
                 },
                 [key] (juce::AlertWindow& dialog, flox::TreeStructuredComboBox&)
                 {
                     return pressKey (dialog, key);
                 } };
    }

    /** Steps that open the list and press the keys in it, one a tick, then wait until it closed. */
    static std::vector<Step> inTheList (std::vector<int> keys)
    {
        std::vector<Step> result { [] (juce::AlertWindow&, flox::TreeStructuredComboBox& box)
                                   {
                                       box.showPopup();
                                       return true;
                                   } };

        for (auto key : keys)
            // The list's window takes no keys itself: they reach the focused dialog's window, whose
            // peer hands them to the list, the modal component on top.
            result.push_back ([key] (juce::AlertWindow& dialog, flox::TreeStructuredComboBox&)
                              {
                                  return openList() != nullptr && pressKey (dialog, key);
                              });

        result.push_back ([] (juce::AlertWindow&, flox::TreeStructuredComboBox&) { return openList() == nullptr; });
        return result;
    }

    std::vector<Step> steps;
    size_t done = 0;
    bool listSeenAfterTheSteps = false;
    bool timedOut = false;

private:
    int ticks = 0;

    void timerCallback() override
    {
        auto& modal = *juce::ModalComponentManager::getInstance();
        juce::AlertWindow* dialog = nullptr;

        for (int i = 0; i < modal.getNumModalComponents() && dialog == nullptr; ++i)
            dialog = dynamic_cast<juce::AlertWindow*> (modal.getModalComponent (i));

        if (dialog == nullptr)
            return;

        if (++ticks > 250)
        {
            timedOut = true;
            juce::PopupMenu::dismissAllActiveMenus();
            dialog->exitModalState (-1);
            return;
        }

        if (done >= steps.size())
        {
            listSeenAfterTheSteps = listSeenAfterTheSteps || openList() != nullptr;
            return;
        }

        flox::TreeStructuredComboBox* box = nullptr;
        std::function<void (juce::Component&)> find = [&] (juce::Component& component)
        {
            if (auto* found = dynamic_cast<flox::TreeStructuredComboBox*> (&component))
                box = found;

            for (auto* child : component.getChildren())
                find (*child);
        };
        find (*dialog);

        if (box != nullptr && dialog->getPeer() != nullptr && steps[done] (*dialog, *box))
            ++done;
    }
};

class VersionChoiceDialogTest : public test::ConsoleVersionsModel
{
protected:
    VersionChoiceDialogTest()
    {
        versions = dynamic_cast<SoftwareVersionDatabase*> (zek::findClass ("SoftwareVersionDatabase")->createObject());
        versions->addReference();
        versions->stableVersions.append (test::makeTestVersion (9, 1, 8), false);
        versions->stableVersions.append (test::makeTestVersion (9, 1, 7), false);
        versions->betaVersions.append (test::makeTestVersion (9, 2, 1, "9.2"), false);
    }

    ~VersionChoiceDialogTest() override
    {
        choice.set (nullptr, false);
        versions->releaseReference();
    }

    /** Runs the dialog with the first version chosen, played by driver; its answer, or -1 when it
        ended otherwise than by Ok or Cancel. Any list still opening afterwards is noted. */
    int run (VersionDialogDriver& driver)
    {
        choice.set (versions->stableVersions.getTypedElement (0), false);
        const bool ok = runSoftwareVersionChoiceDialog ("Version to use", *versions, choice);
        const bool ended = driver.done == driver.steps.size() && ! driver.timedOut;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
        listAfterwards = juce::PopupMenu::dismissAllActiveMenus();
        return ended ? (ok ? 1 : 0) : -1;
    }

    juce::String chosen()     { return choice.get() != nullptr ? choice.get()->toString() : juce::String ("none"); }

    SoftwareVersionDatabase* versions = nullptr;
    zek::WeakPointer<zek::SoftwareVersion> choice;
    bool listAfterwards = false;
};

TEST_F (VersionChoiceDialogTest, ReturnOnTheClosedBoxConfirmsAndEscapeCancelsWithoutOpeningTheList)
{
    struct Case { int key; const char* name; int answer; };

    for (auto c : { Case { juce::KeyPress::returnKey, "Return", 1 }, Case { juce::KeyPress::escapeKey, "Escape", 0 } })
    {
        SCOPED_TRACE (c.name);
        VersionDialogDriver driver (VersionDialogDriver::onTheBox (c.key));
        EXPECT_EQ (run (driver), c.answer);
        EXPECT_FALSE (driver.listSeenAfterTheSteps);
        EXPECT_FALSE (listAfterwards);
        EXPECT_EQ (chosen(), versions->stableVersions.getTypedElement (0)->toString());
    }
}

TEST_F (VersionChoiceDialogTest, KeysInTheOpenListActOnTheListAloneThenTheDialogTakesThemAgain)
{
    // Return in the list picks the highlighted version and closes the list, not the dialog; Return
    // on the box then confirms that version.
    {
        auto steps = VersionDialogDriver::inTheList ({ juce::KeyPress::downKey, juce::KeyPress::downKey, juce::KeyPress::returnKey });

        for (auto& step : VersionDialogDriver::onTheBox (juce::KeyPress::returnKey))
            steps.push_back (step);

        VersionDialogDriver driver (steps);
        EXPECT_EQ (run (driver), 1);
        EXPECT_FALSE (driver.listSeenAfterTheSteps);
        EXPECT_EQ (chosen(), versions->stableVersions.getTypedElement (1)->toString());
    }

    // Escape in the list closes the list alone; Escape on the box then cancels.
    {
        auto steps = VersionDialogDriver::inTheList ({ juce::KeyPress::escapeKey });

        for (auto& step : VersionDialogDriver::onTheBox (juce::KeyPress::escapeKey))
            steps.push_back (step);

        VersionDialogDriver driver (steps);
        EXPECT_EQ (run (driver), 0);
        EXPECT_FALSE (listAfterwards);
        EXPECT_EQ (chosen(), versions->stableVersions.getTypedElement (0)->toString());
    }
}

TEST_F (VersionChoiceDialogTest, EscapeCancelsWhereverTheFocusIsAndReturnOnAButtonIsThatButtons)
{
    // The key goes to the focused part of the dialog and up through its parents, as the window
    // hands a user's key on; the list never opens, and the choice stays as it was.
    struct Case { const char* focus; int key; int answer; };
    const Case cases[] =
    {
        { "Cancel", juce::KeyPress::escapeKey, 0 },
        { "Ok",     juce::KeyPress::escapeKey, 0 },
        { "Cancel", juce::KeyPress::returnKey, 0 },
        { "Ok",     juce::KeyPress::returnKey, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.focus) + (c.key == juce::KeyPress::escapeKey ? " Escape" : " Return"));
        VersionDialogDriver driver (VersionDialogDriver::onTheButton (c.focus, c.key));
        EXPECT_EQ (run (driver), c.answer);
        EXPECT_FALSE (driver.listSeenAfterTheSteps);
        EXPECT_FALSE (listAfterwards);
        EXPECT_EQ (chosen(), versions->stableVersions.getTypedElement (0)->toString());
    }
}

TEST_F (VersionChoiceDialogTest, ReturnInTheListPicksAndLeavesTheListClosed)
{
    // Return in the open list picks the version under the highlight; the list stays closed
    // afterwards (no Return of the list's reaches the box, which would open it again), and the
    // closed box shows the pick by its name. Escape on the box then cancels the dialog.
    auto steps = VersionDialogDriver::inTheList ({ juce::KeyPress::downKey, juce::KeyPress::downKey, juce::KeyPress::returnKey });
    juce::String closedText;
    int ticksClosed = 0;

    // Several ticks with the list closed, the box reading the pick, before the dialog is left.
    steps.push_back ([&] (juce::AlertWindow&, flox::TreeStructuredComboBox& box)
    {
        if (VersionDialogDriver::openList() != nullptr)
            return false;

        closedText = box.getText();
        return ++ticksClosed >= 10;
    });

    for (auto& step : VersionDialogDriver::onTheBox (juce::KeyPress::escapeKey))
        steps.push_back (step);

    VersionDialogDriver driver (steps);
    EXPECT_EQ (run (driver), 0);
    EXPECT_EQ (ticksClosed, 10);
    EXPECT_EQ (closedText, "9.1.7");
    EXPECT_FALSE (driver.listSeenAfterTheSteps);
    EXPECT_FALSE (listAfterwards);
    EXPECT_EQ (chosen(), versions->stableVersions.getTypedElement (1)->toString());
}

} // namespace
} // namespace launcher
