/*
 * Checks that the two maker hooks, staticLabelMaker and emptyPanelWidgetMaker, are installed and
 * return widgets of the expected classes carrying the given caption. Both tests keep one order:
 * check the hook, call it, take a reference, inspect the widget, release it.
 */
#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Core/StackBasedValueWidget.h"
#include "Flox/Core/WidgetMakers.h"
#include "Flox/Static/EmptyPanelWidget.h"
#include "Flox/Static/LabelWidget.h"

namespace flox::test
{
namespace
{

using StaticLabelMakerTest = FloxModelTest;

TEST_F (StaticLabelMakerTest, TheStaticLibraryLendsItsLabelToTheStacksOfEarlierModules)
{
    ASSERT_NE (staticLabelMaker.get(), nullptr) << "installed with the library \"Flox\"";

    auto* made = staticLabelMaker.callOr (nullptr, "<bad target>");
    ASSERT_NE (made, nullptr);
    // The test holds its own reference while it inspects the widget; releaseReference at the end
    // pairs with it.
    made->addReference();

    auto* label = dynamic_cast<LabelWidget*> (made);
    // A failed EXPECT lets the test run on to the release below, whereas a failed ASSERT would
    // return before it.
    EXPECT_NE (label, nullptr);
    EXPECT_EQ (made->getClass(), LabelWidgetClass::getInstance());
    EXPECT_EQ (made->caption.getValue(), "<bad target>");

    made->releaseReference (true);
}

TEST_F (StaticLabelMakerTest, TheStaticLibraryLendsItsEmptyPanelToEarlierModules)
{
    ASSERT_NE (emptyPanelWidgetMaker.get(), nullptr) << "installed with the library \"Flox\"";

    auto* made = emptyPanelWidgetMaker.callOr (nullptr, "No opened tabs.");
    ASSERT_NE (made, nullptr);
    made->addReference();

    auto* panel = dynamic_cast<EmptyPanelWidget*> (made);
    EXPECT_NE (panel, nullptr);
    EXPECT_EQ (made->getClass(), EmptyPanelWidgetClass::getInstance());
    EXPECT_EQ (made->caption.getValue(), "No opened tabs.");
    EXPECT_NE (made->background.get(), nullptr) << "the panel's own dark background";

    made->releaseReference (true);
}

} // namespace
} // namespace flox::test
