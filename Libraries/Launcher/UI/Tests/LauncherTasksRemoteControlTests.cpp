/*
 * Shows a mirrored launcher through its default widget and checks the widget tree that results:
 * three tabs, each bound to a different part of the same launcher object. showRemoteControl() has
 * to run first, because it creates, sizes and initialises the widget and stores it in the fixture.
 * The test then walks down from the widget's content, casting each level before it looks at the
 * next. The fixture's destructor takes the widget down again.
 */
#include "Flox/Core/StackLayout.h"
#include "Flox/Editor/VariablesEditor.h"
#include "Flox/Layout/TabbedLayout.h"
#include "Flox/Layout/ViewportLayout.h"
#include "Flox/Utilities/SpacerWidget.h"
#include "Launcher/UI/LauncherTasksWidget.h"
#include "Launcher/UI/ProgramLauncherDefaultWidget.h"
#include "Launcher/UI/SoftwareVersionSelectorTable.h"
#include "Launcher/UI/SoftwareVersionTableEditor.h"
#include "Launcher/UI/Tests/SoftwareVersionTestSupport.h"

namespace launcher
{
namespace
{

/** A launcher's remote control as the console shows it: the default widget of its mirrored state. */
class RemoteControlTabsTest : public test::LauncherVersionsTest
{
protected:
    ~RemoteControlTabsTest() override
    {
        // Null when a test never called showRemoteControl(), so there is nothing to take down.
        if (remote != nullptr)
        {
            remote->deinitialize();
            // Gives back the reference taken in showRemoteControl(); the widget is deinitialised
            // before this because it may not outlive the call.
            remote->releaseReference (true);
        }
    }

    ProgramLauncherDefaultWidget& showRemoteControl()
    {
        remote = dynamic_cast<ProgramLauncherDefaultWidget*> (flox::createDefaultValueWidget (launcher, nullptr));
        EXPECT_NE (remote, nullptr);
        remote->addReference();
        remote->setBounds (0, 0, 560, 400);
        remote->initialize();
        return *remote;
    }

    ProgramLauncherDefaultWidget* remote = nullptr;
};

TEST_F (RemoteControlTabsTest, TheLauncherShowsItsVersionsTasksAndSettingsInFixedTabs)
{
    auto& widget = showRemoteControl();
    ASSERT_NE (remote, nullptr);
    // Only the end of the attribute is compared, so whatever precedes the path does not matter.
    EXPECT_TRUE (widget.getClass()->getStringAttribute ("floxSourceCodeOrigin", {})
                     .endsWith ("Libraries/Launcher/UI/ProgramLauncherDefaultWidget.flox"));

    auto* tabs = dynamic_cast<flox::TabbedLayout*> (widget.getContent());
    ASSERT_NE (tabs, nullptr);
    EXPECT_FALSE (tabs->editable.getValue());
    // Fatal on a mismatch, since the checks below fetch tabs 0 to 2 by index.
    ASSERT_EQ (tabs->getNumWidgets(), 3);

    juce::StringArray captions;
    for (int i = 0; i < tabs->getNumWidgets(); ++i)
        captions.add (tabs->getWidget (i)->caption.getValue());
    // Joining the captions checks their number, text and order in one comparison, and a failure
    // prints the whole row of tabs.
    EXPECT_EQ (captions.joinIntoString ("|"), "Installed|Tasks|Settings");

    // "Installed": the versions in a selector table.
    auto* installed = dynamic_cast<SoftwareVersionTableEditor*> (tabs->getWidget (0));
    ASSERT_NE (installed, nullptr);
    // Targets are compared by address: the tab must edit the launcher's own database, and an equal
    // copy would fail.
    EXPECT_EQ (installed->getTarget(), &launcher->availableVersions);
    EXPECT_EQ (installed->tableClass.getClass(), SoftwareVersionSelectorTableClass::getInstance());

    // "Tasks": a viewport over a vertical stack of the task list and a spacer.
    auto* viewport = dynamic_cast<flox::ViewportLayout*> (tabs->getWidget (1));
    ASSERT_NE (viewport, nullptr);
    auto* stack = dynamic_cast<flox::StackLayout*> (viewport->content.get());
    ASSERT_NE (stack, nullptr);
    EXPECT_TRUE (stack->isVertical());
    EXPECT_TRUE (stack->layoutOptions.stretchInParentHorizontal.getValue());
    ASSERT_EQ (stack->getNumWidgets(), 2);
    auto* list = dynamic_cast<LauncherTasksWidget*> (stack->getWidget (0));
    ASSERT_NE (list, nullptr);
    EXPECT_EQ (list->getTarget(), &launcher->tasks);
    EXPECT_TRUE (list->layoutOptions.stretchInParentHorizontal.getValue());
    EXPECT_NE (dynamic_cast<flox::SpacerWidget*> (stack->getWidget (1)), nullptr);

    // The list finds the tab's viewport as its grandparent: that is the one it scrolls.
    EXPECT_EQ (list->findEnclosingViewport(), viewport);

    // "Settings": the launcher's settings.
    auto* settings = dynamic_cast<flox::VariablesEditor*> (tabs->getWidget (2));
    ASSERT_NE (settings, nullptr);
    EXPECT_EQ (settings->getTarget(), &launcher->settings);
}

} // namespace
} // namespace launcher
