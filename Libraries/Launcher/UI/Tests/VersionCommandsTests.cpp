#include "Flox/Core/FloxExecutionContext.h"
#include "Flox/Core/Tests/AlertBoxTestSupport.h"
#include "Flox/Utilities/TreeStructuredComboBox.h"
#include "Launcher/LauncherRemoteCalls.h"
#include "Launcher/UI/CallRpcOnLauncherClientTask.h"
#include "Launcher/UI/StartApplicationVersionCommand.h"
#include "Launcher/UI/Tests/RemoteCallTestSupport.h"
#include "Launcher/UI/UninstallVersionCommand.h"
#include "Zek/Network/Tests/ServiceTestSupport.h"

namespace launcher
{
namespace
{
using flox::test::AlertBoxAnswerer;

/** What the version dialog showed when it came up. */
struct VersionDialogView
{
    juce::StringArray labels;       // the texts of its labels
    juce::String shown;             // the closed combo box's text
    juce::StringArray choices;      // the combo box's items, in order
    juce::StringArray buttons;
};

/** Beta, dead, keeps a stale mirror of its launcher (host "beta-host") holding versions the test
    gives; alpha mirrors the live launcher at 127.0.0.2, which holds 9.1.8. */
class VersionCommandsTest : public uitest::ClientCommandTest
{
protected:
    /** The version alpha's launcher holds, as mirrored. */
    zek::SoftwareVersion& alphaVersion()
    {
        return *console.alpha.getProgramLauncher()->availableVersions.stableVersions.getTypedElement (0);
    }

    /** Gives Beta a mirror with these stable and beta versions. */
    void mirrorBeta (std::initializer_list<zek::SoftwareVersion*> stable, std::initializer_list<zek::SoftwareVersion*> beta = {})
    {
        auto* launcher = dynamic_cast<ProgramLauncher*> (zek::findClass ("ProgramLauncher")->createObject());
        launcher->hostName.setValue ("beta-host", zek::Notify::no);

        for (auto* version : stable)
            launcher->availableVersions.stableVersions.append (version, false);

        for (auto* version : beta)
            launcher->availableVersions.betaVersions.append (version, false);

        console.beta.launcherSpace.setRootObject (launcher, true);
    }

    static zek::SoftwareVersion* makeVersion (int build, const juce::String& branch = "9.1")
    {
        auto* version = dynamic_cast<zek::SoftwareVersion*> (zek::findClass ("SoftwareVersion")->createObject());
        version->set ("Palvo", branch, 9, branch == "9.1" ? 1 : 2, build, "fedcba");
        return version;
    }

    zek::SoftwareVersion* copyOf (const zek::SoftwareVersion& version)
    {
        auto* copy = dynamic_cast<zek::SoftwareVersion*> (zek::findClass ("SoftwareVersion")->createObject());
        version.copyTo (*copy);
        return copy;
    }

    /** Reads the dialog, lets pick change it (may be empty), then clicks button. */
    AlertBoxAnswerer::Action answerDialog (const juce::String& button, std::function<void (flox::TreeStructuredComboBox&)> pick = {})
    {
        return [this, button, pick] (juce::AlertWindow& box)
        {
            dialog = {};
            flox::TreeStructuredComboBox* combo = nullptr;
            std::function<void (juce::Component&)> walk = [&] (juce::Component& component)
            {
                if (auto* label = dynamic_cast<juce::Label*> (&component))
                    dialog.labels.add (label->getText());
                if (auto* button = dynamic_cast<juce::TextButton*> (&component))
                    dialog.buttons.add (button->getButtonText());
                if (auto* found = dynamic_cast<flox::TreeStructuredComboBox*> (&component))
                    combo = found;

                for (auto* child : component.getChildren())
                    walk (*child);
            };
            walk (box);

            if (combo != nullptr)
            {
                if (combo->owner != nullptr)
                    combo->owner->updateComboBoxItems (*combo);

                dialog.shown = combo->getText();

                for (int i = 0; i < combo->getNumItems(); ++i)
                    dialog.choices.add (combo->getItemText (i));

                if (pick)
                    pick (*combo);
            }

            box.triggerButtonClick (button);
        };
    }

    /** Runs command with the version dialog answered by action (further boxes dismissed). */
    void run (flox::ObjectCommand& command, AlertBoxAnswerer::Action action)
    {
        boxes = runAnswering (command, action ? std::vector<AlertBoxAnswerer::Action> { std::move (action) }
                                              : std::vector<AlertBoxAnswerer::Action>());
    }

    VersionDialogView dialog;
    std::vector<AlertBoxAnswerer::Box> boxes;
};

TEST_F (VersionCommandsTest, StartOffersTheVersionsEveryMirroredLauncherHoldsAndStartsTheChoiceOnEveryClient)
{
    mirrorBeta ({ makeVersion (7), copyOf (alphaVersion()) });
    const auto clients = select ({ &console.alpha, &console.beta });
    StartApplicationVersionCommand command (*clients, &uiTasks);
    EXPECT_EQ (command.getCaption(), "Start application");

    // Cancel: nothing.
    run (command, answerDialog ("Cancel"));
    EXPECT_EQ (uiTasks.getNumElements(), 0);
    EXPECT_EQ (dialog.choices, juce::StringArray (alphaVersion().toString()));

    run (command, answerDialog ("Ok"));
    ASSERT_EQ (boxes.size(), 1u);
    // No title, no message: the box's description holds only the toolkit's separator.
    EXPECT_TRUE (boxes[0].description.removeCharacters (". ").isEmpty()) << boxes[0].description;
    EXPECT_TRUE (dialog.labels.contains ("Version to use")) << dialog.labels.joinIntoString ("|");
    EXPECT_EQ (dialog.buttons, juce::StringArray ("Ok", "Cancel"));
    // The first common stable version is preselected.
    EXPECT_TRUE (dialog.shown.contains (alphaVersion().getName())) << dialog.shown;

    ASSERT_EQ (uiTasks.getNumElements(), 1);
    auto* task = getTask (0);
    EXPECT_EQ (task->name.get(), "Start application on 2 clients");
    auto* call = dynamic_cast<StartApplicationRemoteCall*> (task->remoteCall.get());
    ASSERT_NE (call, nullptr);
    EXPECT_TRUE (call->version.equals (alphaVersion()));
    EXPECT_TRUE (call->arguments.get().isEmpty());

    // Alpha starts it; Beta, mirrored but dead, is reported with its host name.
    runTask (*task);
    const auto deadLine = "Failed to Start application on beta-host (" + deadAddress + ") (Host seems deconnected !) [2/2]";
    EXPECT_EQ (describe (task->status), "error: " + deadLine + "\n");
    EXPECT_TRUE (runConsoleUntil ([this] { return console.alpha.getProgramLauncher()->tasks.getNumElements() == 1; }));
}

TEST_F (VersionCommandsTest, StartWithoutACommonVersionOffersNothingAndOkStartsNothing)
{
    mirrorBeta ({ makeVersion (7) }, { makeVersion (1, "9.2") });
    const auto clients = select ({ &console.alpha, &console.beta });
    StartApplicationVersionCommand command (*clients, &uiTasks);

    run (command, answerDialog ("Ok"));
    EXPECT_TRUE (dialog.choices.isEmpty()) << dialog.choices.joinIntoString ("|");
    EXPECT_EQ (dialog.shown, "<No selection>");
    EXPECT_EQ (uiTasks.getNumElements(), 0);
    EXPECT_TRUE (getErrors().isEmpty());
}

TEST_F (VersionCommandsTest, UninstallOffersEveryVersionAnyLauncherHoldsStartingWithoutChoice)
{
    auto* older = makeVersion (7);
    auto* betaVersion = makeVersion (1, "9.2");
    mirrorBeta ({ older, copyOf (alphaVersion()) }, { betaVersion });
    const auto olderText = older->toString();
    const auto clients = select ({ &console.alpha, &console.beta });
    UninstallVersionCommand command (*clients, &uiTasks);
    EXPECT_EQ (command.getCaption(), "Uninstall version");

    // "Ok" without a choice: nothing.
    run (command, answerDialog ("Ok"));
    EXPECT_EQ (dialog.shown, "<No selection>");
    EXPECT_EQ (dialog.choices, juce::StringArray (alphaVersion().toString(), olderText, betaVersion->toString()));
    EXPECT_TRUE (dialog.labels.contains ("Version to uninstall")) << dialog.labels.joinIntoString ("|");
    EXPECT_EQ (uiTasks.getNumElements(), 0);

    // The older version, which only Beta holds.
    run (command, answerDialog ("Ok", [] (flox::TreeStructuredComboBox& combo) { combo.setSelectedItemIndex (1, juce::sendNotificationSync); }));
    ASSERT_EQ (uiTasks.getNumElements(), 1);
    auto* task = getTask (0);
    EXPECT_EQ (task->name.get(), "Uninstall version " + olderText + " on 2 clients");
    auto* call = dynamic_cast<UninstallVersionRemoteCall*> (task->remoteCall.get());
    ASSERT_NE (call, nullptr);
    EXPECT_EQ (call->version.toString(), olderText);

    // The launcher does not hold it: it warns, and the task ends with that warning as an error.
    task->update();
    task->update();
    ASSERT_TRUE (runConsoleUntil ([&] { task->update(); return ! task->isAwaitingAnswer(); }));
    EXPECT_TRUE (task->status.isWarning()) << describe (task->status);
    EXPECT_TRUE (task->status.getMessage().startsWith ("Warning when Uninstall version " + olderText + " on " + alphaLabel + ": "))
        << task->status.getMessage();
}

TEST_F (VersionCommandsTest, WithoutAMirroredClientBothSayItAndOnlyTheMirroredOnesOfferVersions)
{
    const auto deadOnly = select ({ &console.beta });
    StartApplicationVersionCommand start (*deadOnly, &uiTasks);
    UninstallVersionCommand uninstall (*deadOnly, &uiTasks);

    // Each reports the error (its box dismissed) and asks nothing more.
    run (start, {});
    run (uninstall, {});
    const juce::String error ("No clients mirrored in selection, could not send the RPC !");
    EXPECT_EQ (getErrors(), juce::StringArray (error, error));
    EXPECT_EQ (uiTasks.getNumElements(), 0);

    // Beta unmirrored, alpha mirrored: alpha's versions alone, and the task still calls both.
    const auto mixed = select ({ &console.beta, &console.alpha });
    StartApplicationVersionCommand mixedStart (*mixed, &uiTasks);
    run (mixedStart, answerDialog ("Ok"));
    EXPECT_EQ (dialog.choices, juce::StringArray (alphaVersion().toString()));
    ASSERT_EQ (uiTasks.getNumElements(), 1);
    EXPECT_EQ (getTask (0)->name.get(), "Start application on 2 clients");
}

} // namespace
} // namespace launcher
