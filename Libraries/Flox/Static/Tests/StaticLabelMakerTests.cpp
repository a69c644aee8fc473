#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Core/StackBasedValueWidget.h"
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
    made->addReference();

    auto* label = dynamic_cast<LabelWidget*> (made);
    EXPECT_NE (label, nullptr);
    EXPECT_EQ (made->getClass(), LabelWidgetClass::getInstance());
    EXPECT_EQ (made->caption.getValue(), "<bad target>");

    made->releaseReference (true);
}

} // namespace
} // namespace flox::test
