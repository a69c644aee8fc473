#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Menu/Toolbar.h"
#include "Zek/Network/Tests/DeclarationsTestSupport.h"

namespace flox::test
{
namespace
{
using ToolbarTest = FloxModelTest;

std::unique_ptr<zek::Object> createToolbarObject (const char* name)
{
    auto* cls = zek::findClass (name);
    return std::unique_ptr<zek::Object> (cls != nullptr ? cls->createObject() : nullptr);
}

TEST_F (ToolbarTest, TheMenuLibraryRegistersTheToolbarAfterTheMenuBase)
{
    auto* menu = zek::TopLevelLibrary::getInstance()->findLibraryByPath ("Flox/Menu");
    ASSERT_NE (menu, nullptr);

    juce::StringArray registered;
    for (int i = 0; i < menu->getNumClasses(); ++i)
        registered.add (menu->getClassAt (i)->getClassExpressionText());

    EXPECT_EQ (registered, juce::StringArray ({ "ObjectMenu", "Toolbar" }));

    auto* utilities = zek::TopLevelLibrary::getInstance()->findLibraryByPath ("Flox/Utilities");
    ASSERT_NE (utilities, nullptr);
    for (int i = 0; i < utilities->getNumClasses(); ++i)
        EXPECT_NE (utilities->getClassAt (i)->getClassExpressionText(), "Toolbar");
}

TEST_F (ToolbarTest, TheClassDeclaresTheStackAfterTheLegacyWidgetVariables)
{
    zek::declarationstest::expectDeclaration (
        { "Toolbar", "LegacyWidget", false,
          { { "background", "OwnedPointer(WidgetBackground)" }, { "layoutOptions", "LayoutOptions" },
            { "caption", "String" }, { "identifier", "String" }, { "bounds", "PixelRectangle" },
            { "visibility", "ActivationState" }, { "defaultSizeChangedTrigger", "AsyncTrigger" },
            { "documentationClass", "ClassObject" }, { "paintRectangleWhenFocused", "Boolean" },
            { "stack", "OwnedPointer(StackLayout)" } } });

    auto toolbar = createToolbarObject ("Toolbar");
    auto* made = dynamic_cast<Toolbar*> (toolbar.get());
    ASSERT_NE (made, nullptr);
    EXPECT_EQ (made->getLabelPosition(), Toolbar::bottom);
}

} // namespace
} // namespace flox::test
