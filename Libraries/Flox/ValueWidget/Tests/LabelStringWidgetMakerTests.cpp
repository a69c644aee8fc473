/*
 * Calls labelStringWidgetMaker with a String target and a parent widget, then checks that what
 * comes back is a LabelStringWidget tied to both, showing the string's text and carrying the
 * defaults of its class.
 */
#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Core/WidgetMakers.h"
#include "Flox/ValueWidget/LabelStringWidget.h"
#include "Zek/Atomic/StringObject.h"

namespace flox::test
{
namespace
{

using LabelStringWidgetMakerTest = FloxModelTest;

TEST_F (LabelStringWidgetMakerTest, TheValueWidgetLibraryLendsItsLabelStringToEarlierModules)
{
    ASSERT_NE (labelStringWidgetMaker.get(), nullptr) << "installed with the library \"Flox\"";

    auto* owner = LabelStringWidgetClass::getInstance()->createObject();
    owner->addReference();
    auto* text = zek::findClass ("String")->createObject();
    text->addReference();
    dynamic_cast<zek::StringObject*> (text)->setValue ("Stage");

    auto* made = labelStringWidgetMaker.callOr (nullptr, text, owner);
    ASSERT_NE (made, nullptr);
    made->addReference();

    auto* label = dynamic_cast<LabelStringWidget*> (made);
    ASSERT_NE (label, nullptr);
    EXPECT_EQ (made->getClass(), LabelStringWidgetClass::getInstance());
    EXPECT_EQ (made->getTarget(), text);
    EXPECT_EQ (made->getParent(), owner);
    EXPECT_EQ (label->getLabelText(), "Stage");
    EXPECT_TRUE (label->usesTargetFriendlyName.getValue()) << "made through its class: the declared defaults";

    // The label leaves its parent before any release, so neither goes while the other is still
    // linked to it; the text, its target, goes only after the label.
    made->setParent (nullptr);
    made->releaseReference (true);
    text->releaseReference (true);
    owner->releaseReference (true);
}

} // namespace
} // namespace flox::test
