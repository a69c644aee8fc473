#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Layout/TabBarButton.h"
#include "Flox/Layout/TabbedLayout.h"
#include "Flox/Static/EmptyPanelWidget.h"
#include "Flox/Static/LabelWidget.h"
#include "Flox/Utilities/ImageButtonStyle.h"
#include "Flox/ValueWidget/LabelStringWidget.h"
#include "Flox/ValueWidget/OwnedMenuWidget.h"
#include "Flox/ValueWidget/TriggerDefaultWidget.h"

namespace flox::test
{
namespace
{

/** A tabbed layout with the widgets the whole library lends it: no stand-ins. */
class TabbedLayoutFaceTest : public FloxModelTest
{
protected:
    TabbedLayoutFaceTest()
    {
        layout.set (dynamic_cast<TabbedLayout*> (createWidgetByClassName ("TabbedLayout", nullptr)), true);
    }

    ~TabbedLayoutFaceTest() override
    {
        if (auto* tabs = layout.get())
            tabs->deinitialize();

        layout.set (nullptr, true);
    }

    TabbedLayout& tabs()    { return *layout.get(); }

    TabBarButton* tab (int index)
    {
        auto* bar = tabs().getTabBar();
        return bar != nullptr ? dynamic_cast<TabBarButton*> (bar->getTabButton (index)) : nullptr;
    }

    zek::OwnedPointer<TabbedLayout> layout;
};

TEST_F (TabbedLayoutFaceTest, EveryTabIsFacedWithTheLibrarysMenuButtonLabelAndCloseButton)
{
    ASSERT_NE (layout.get(), nullptr);

    for (auto* caption : { "Alpha", "Beta" })
    {
        auto* child = new LabelWidget (juce::String ("content of ") + caption);
        child->caption.setValue (caption);
        tabs().addWidget (child, true);
    }

    tabs().setBounds (0, 0, 400, 200);
    tabs().initialize();
    ASSERT_EQ (tabs().getNumVisibleChildren(), 2);

    // Shown at once with only the first tab's content: the others wait behind their tabs.
    EXPECT_EQ (tabs().currentTabIndex.getValue(), 0);
    ASSERT_NE (tabs().getWidget (0)->getComponent(), nullptr);
    EXPECT_TRUE (tabs().getWidget (0)->getComponent()->isVisible());
    EXPECT_FALSE (tabs().getWidget (1)->getComponent() != nullptr && tabs().getWidget (1)->getComponent()->isVisible());

    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE (i);
        auto* button = tab (i);
        ASSERT_NE (button, nullptr);

        EXPECT_NE (dynamic_cast<OwnedMenuWidget*> (button->getMenuButton()), nullptr);

        auto* label = dynamic_cast<LabelStringWidget*> (button->getLabelWidget());
        ASSERT_NE (label, nullptr);
        EXPECT_EQ (label->getLabelText(), i == 0 ? "Alpha" : "Beta");
        EXPECT_EQ (label->fontSize.getValue(), 13);

        auto* close = dynamic_cast<TriggerDefaultWidget*> (button->getCloseButton());
        ASSERT_NE (close, nullptr);
        auto* style = dynamic_cast<ImageButtonStyle*> (close->findVariable ("style") != nullptr
                                                          ? dynamic_cast<zek::ObjectOwnedPointer*> (close->findVariable ("style"))->get()
                                                          : nullptr);
        ASSERT_NE (style, nullptr);
        EXPECT_EQ (style->overlay.getValue(), "close_tab-3.png");
        EXPECT_FALSE (style->usesBackground.getValue());

        // The face's parts fit the tab: the label is measured in the button's best length.
        int width = 0, height = 0;
        label->computeDefaultSize (width, height);
        EXPECT_GE (button->getBestTabLength (button->getHeight()), width + 2 * TabBarButton::faceInset);
    }
}

TEST_F (TabbedLayoutFaceTest, EveryTabIsLaidOutAtItsFacesLengthAfterTheTabsAreRebuilt)
{
    for (auto* caption : { "All", "Remote", "Settings", "Tasks" })
    {
        auto* child = new LabelWidget (juce::String ("content of ") + caption);
        child->caption.setValue (caption);
        tabs().addWidget (child, true);
    }

    tabs().editable.setValue (false);
    tabs().setBounds (0, 0, 900, 200);
    tabs().initialize();

    // The tab bar lays a tab out as soon as it is added, before its face exists: each tab must be
    // laid out again once its face is built, whichever tab is in front afterwards (the bar only
    // lays itself out again by itself when the front tab changes).
    struct Case { const char* what; int front; };
    const Case cases[] = { { "first tab in front", 0 }, { "last tab in front", 3 }, { "first tab again", 0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        tabs().currentTabIndex.setValue (c.front);
        tabs().updateChildComponents();
        ASSERT_EQ (tabs().getTabBar()->getNumTabs(), 4);
        EXPECT_EQ (tabs().currentTabIndex.getValue(), c.front);

        for (int i = 0; i < 4; ++i)
        {
            SCOPED_TRACE (i);
            auto* button = tab (i);
            ASSERT_NE (button, nullptr);
            EXPECT_TRUE (button->juce::Component::isVisible());
            EXPECT_EQ (button->getWidth(), button->getBestTabLength (button->getHeight()));


            // The label has room inside the tab and shows the caption.
            auto* label = dynamic_cast<LabelStringWidget*> (button->getLabelWidget());
            ASSERT_NE (label, nullptr);
            EXPECT_EQ (label->getLabelText(), tabs().getWidget (i)->caption.getValue());
            ASSERT_NE (label->getComponent(), nullptr);
            int width = 0, height = 0;
            label->computeDefaultSize (width, height);
            EXPECT_GT (width, 0);
            EXPECT_GE (label->getComponent()->getWidth(), width);
        }
    }
}

TEST_F (TabbedLayoutFaceTest, AnEmptyLayoutShowsTheLibrarysEmptyPanel)
{
    tabs().setBounds (0, 0, 400, 200);
    tabs().initialize();

    auto* empty = dynamic_cast<EmptyPanelWidget*> (tabs().getEmptyTextWidget());
    ASSERT_NE (empty, nullptr);
    EXPECT_EQ (empty->caption.getValue(), "No opened tabs.");
    EXPECT_EQ (tabs().currentTabIndex.getValue(), -1);
}

} // namespace
} // namespace flox::test
