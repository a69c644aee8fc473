/*
 * Checks what the library "Flox" declares in the zek object model: its name, the order of its
 * registrations, the bases and variables of chosen classes, which classes refuse to be created,
 * and what remains after removal. The tests on FloxLibraryTest find the library already loaded
 * when their bodies start and reach it through the one TopLevelLibrary instance. Two name tables
 * serve both the registration test, where their order counts, and the unloading test, where it
 * does not. The last test uses no object model: it checks the message thread and the display that
 * tests with windows depend on.
 */
#include "Flox/Application/FloxService.h"
#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Core/Alignment.h"
#include "Flox/Core/BooleanValueWidget.h"
#include "Flox/Core/ColorValueWidget.h"
#include "Flox/Core/CompositeWidget.h"
#include "Flox/Core/Direction.h"
#include "Flox/Core/LayoutOptions.h"
#include "Flox/Core/LegacyWidget.h"
#include "Flox/Core/NewWidget.h"
#include "Flox/Core/ObjectValueWidget.h"
#include "Flox/Core/PercentageValueWidget.h"
#include "Flox/Core/SizeDependency.h"
#include "Flox/Core/UICoordinatesUnit.h"
#include "Flox/Core/FloxExecutionContext.h"
#include "Flox/Core/TriggerValueWidget.h"
#include "Flox/Utilities/DebugRefreshRateWidgetBackground.h"
#include "Flox/Utilities/SkinnedWidgetBackground.h"
#include "Flox/Utilities/UniformWidgetBackground.h"
#include "Zek/Network/Tests/DeclarationsTestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace flox::test
{
namespace
{
using zek::declarationstest::ExpectedClass;
using zek::declarationstest::expectDeclaration;

using FloxLibraryTest = FloxModelTest;

/** The classes of "Flox" written so far, in registration order. */
const char* const floxClassNames[] =
{
    "Widget", "NewWidget", "LegacyWidget", "ObjectValueWidget", "TriggerValueWidget", "BooleanValueWidget",
    "PercentageValueWidget", "ColorValueWidget", "CompositeWidget",
    "Direction", "SizeDependency", "Alignment", "UICoordinatesUnit", "LayoutOptions",
    "WidgetBackground", "FontChoice", "SkinConfiguration", "FloxExecutionContext", "FloxService",
};

// Compared by index with getSubLibrary (i), so the order here has to follow the library's. The
// unloading test only builds paths such as "Flox/Utilities" from it.
const char* const subLibraryNames[] =
{
    "Utilities", "Window", "Command", "Menu", "Table", "ValueWidget", "Editor", "Layout", "Static",
};

TEST_F (FloxLibraryTest, IsLoadedUnderItsNameAndRemovedCleanly)
{
    auto* topLevel = zek::TopLevelLibrary::getInstance();
    // Fatal, because the next two lines call through the pointer found here.
    ASSERT_NE (topLevel->findLibrary ("Flox"), nullptr);
    EXPECT_EQ (topLevel->findLibrary ("Flox")->getLibraryName(), "Flox");
    EXPECT_EQ (topLevel->findLibrary ("Flox")->getDescription(), "");

    topLevel->removeLibrary ("Flox");
    EXPECT_EQ (topLevel->findLibrary ("Flox"), nullptr);
}

TEST_F (FloxLibraryTest, RegistersItsClassesInOrderThenTheNineSubLibraries)
{
    auto* library = zek::TopLevelLibrary::getInstance()->findLibrary ("Flox");
    ASSERT_NE (library, nullptr);

    // Gathered first and compared as a whole, so that one check catches a missing, an extra and a
    // swapped class.
    juce::StringArray registered;
    for (int i = 0; i < library->getNumClasses(); ++i)
        registered.add (library->getClassAt (i)->getClassExpressionText());

    // The count has to be passed: the StringArray constructor without it reads up to a null
    // pointer, and floxClassNames has none at its end.
    EXPECT_EQ (registered, juce::StringArray (floxClassNames, (int) std::size (floxClassNames)));
    ASSERT_EQ (library->getNumGenerators(), 1);
    // The generator is counted apart from the classes above. The unloading test asks for one of
    // its classes, "ValueWidget(Color)".
    EXPECT_EQ (library->getGeneratorAt (0)->getName(), "ValueWidget");

    // Fatal, because a larger count would make the loop read past the end of subLibraryNames.
    ASSERT_EQ (library->getNumSubLibraries(), (int) std::size (subLibraryNames));
    for (int i = 0; i < library->getNumSubLibraries(); ++i)
    {
        EXPECT_EQ (library->getSubLibrary (i)->getLibraryName(), subLibraryNames[i]);
        EXPECT_EQ (library->getSubLibrary (i)->getDescription(), "");
    }
}

TEST_F (FloxLibraryTest, BackgroundsConfigurationAndContextsAreDeclaredWithTheirBasesAndVariables)
{
    // Each row gives a class, its base and its variables with their classes. The uniform, skinned
    // and refresh rate backgrounds are not in floxClassNames, so they are declared outside the
    // library's own class list.
    const ExpectedClass table[] =
    {
        { "WidgetBackground", "Object", true, {} },
        { "UniformWidgetBackground", "WidgetBackground", false, { { "color", "ColorWithAlpha" } } },
        { "SkinnedWidgetBackground", "WidgetBackground", false, { { "skin", "FittedSkinBitmap" } } },
        { "DebugRefreshRateWidgetBackground", "WidgetBackground", false, {} },
        { "FontChoice", "ConfigurableString", false, {} },
        { "SkinConfiguration", "Object", false,
          { { "colorizeTransportWithItsState", "Boolean" }, { "noIconBackgrounds", "Boolean" },
            { "fontChoice", "FontChoice" }, { "fixedFontChoice", "FontChoice" }, { "background", "ColorWithAlpha" },
            { "trackBack", "ColorWithAlpha" }, { "menuBack", "ColorWithAlpha" }, { "activeText", "ColorWithAlpha" },
            { "inactiveText", "ColorWithAlpha" }, { "selection", "ColorWithAlpha" }, { "windowBorder", "ColorWithAlpha" } } },
        { "FloxExecutionContext", "ExecutionContext", false, {} },
    };

    for (auto& row : table)
        expectDeclaration (row);

    // True is passed as the fallback, so that a missing attribute fails the check as well as one
    // declared true.
    EXPECT_FALSE (zek::findClass ("FontChoice")->getBooleanAttribute ("editableText", true));
}

TEST_F (FloxLibraryTest, TheUIServiceIsAbstractAndDeclaresItsVariablesAfterThoseOfAService)
{
    auto* cls = zek::findClass ("FloxService");
    ASSERT_NE (cls, nullptr);
    EXPECT_EQ (cls, FloxServiceClass::getInstance());
    EXPECT_TRUE (cls->isAbstract());
    EXPECT_EQ (cls->createObject(), nullptr);
    EXPECT_EQ (cls->getBaseClass()->getClassExpressionText(), "Service");

    // The variables of Service come first, so their number is the index of the first own one: were
    // it 3, "userObjects" would be at 3, "issues" at 7 and the total 8. Asking for it here keeps
    // the test valid when Service gains a variable.
    const auto inherited = zek::findClass ("Service")->getNumVariables();
    ASSERT_EQ (cls->getNumVariables(), inherited + 5);

    const char* const names[] = { "userObjects", "skinConfiguration", "mainWindow", "popupWindows", "issues" };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (cls->getVariableDeclarationAt (inherited + i)->getName(), names[i]);

    EXPECT_EQ (cls->getVariableDeclarationAt (inherited)->getDeclaredClass()->getClassExpressionText(), "NamedObjectMap");
    EXPECT_EQ (cls->getVariableDeclarationAt (inherited + 1)->getDeclaredClass(), SkinConfigurationClass::getInstance());
    EXPECT_EQ (cls->getVariableDeclarationAt (inherited + 4)->getDeclaredClass()->getClassExpressionText(), "GroupIssue");
}

TEST_F (FloxLibraryTest, AbstractClassesAreNotCreatedByName)
{
    for (auto* name : { "Widget", "NewWidget", "LegacyWidget", "ObjectValueWidget", "TriggerValueWidget",
                        "BooleanValueWidget", "PercentageValueWidget", "ColorValueWidget", "CompositeWidget",
                        "WidgetBackground", "FloxService" })
    {
        auto* cls = zek::findClass (name);
        ASSERT_NE (cls, nullptr) << name;
        // An abstract class answers with null, so code that creates objects by name has to test
        // the result.
        EXPECT_EQ (cls->createObject(), nullptr) << name;
    }
}

TEST_F (FloxLibraryTest, AfterUnloadingNothingResolvesAndEveryAccessorIsNull)
{
    // Shows that an accessor is set while the library is loaded; without this the null checks
    // below could pass on accessors that were never set.
    ASSERT_NE (WidgetBackgroundClass::getInstance(), nullptr);

    auto* topLevel = zek::TopLevelLibrary::getInstance();
    topLevel->resetDefaultObjects();
    topLevel->removeLibrary ("Flox");

    for (auto* name : floxClassNames)
        EXPECT_EQ (zek::findClass (name), nullptr) << name;

    // A class of the "ValueWidget" generator is not in floxClassNames, so the loop above does not
    // cover it.
    EXPECT_EQ (zek::findClass ("ValueWidget(Color)"), nullptr);

    for (auto* name : subLibraryNames)
        EXPECT_EQ (topLevel->findLibraryByPath (juce::String ("Flox/") + name), nullptr) << name;

    // The accessors are looked at one by one because they are separate from the lookup by name:
    // one left set after the removal would hand out a class that can no longer be found.
    EXPECT_EQ (WidgetClass::getInstance(), nullptr);
    EXPECT_EQ (NewWidgetClass::getInstance(), nullptr);
    EXPECT_EQ (LegacyWidgetClass::getInstance(), nullptr);
    EXPECT_EQ (ObjectValueWidgetClass::getInstance(), nullptr);
    EXPECT_EQ (TriggerValueWidgetClass::getInstance(), nullptr);
    EXPECT_EQ (BooleanValueWidgetClass::getInstance(), nullptr);
    EXPECT_EQ (PercentageValueWidgetClass::getInstance(), nullptr);
    EXPECT_EQ (ColorValueWidgetClass::getInstance(), nullptr);
    EXPECT_EQ (CompositeWidgetClass::getInstance(), nullptr);
    EXPECT_EQ (DirectionClass::getInstance(), nullptr);
    EXPECT_EQ (SizeDependencyClass::getInstance(), nullptr);
    EXPECT_EQ (AlignmentClass::getInstance(), nullptr);
    EXPECT_EQ (UICoordinatesUnitClass::getInstance(), nullptr);
    EXPECT_EQ (LayoutOptionsClass::getInstance(), nullptr);
    EXPECT_EQ (WidgetBackgroundClass::getInstance(), nullptr);
    EXPECT_EQ (UniformWidgetBackgroundClass::getInstance(), nullptr);
    EXPECT_EQ (SkinnedWidgetBackgroundClass::getInstance(), nullptr);
    EXPECT_EQ (DebugRefreshRateWidgetBackgroundClass::getInstance(), nullptr);
    EXPECT_EQ (FontChoiceClass::getInstance(), nullptr);
    EXPECT_EQ (SkinConfigurationClass::getInstance(), nullptr);
    EXPECT_EQ (FloxExecutionContextClass::getInstance(), nullptr);
    EXPECT_EQ (FloxServiceClass::getInstance(), nullptr);

    // And it loads again, with its accessors set.
    topLevel->addLibrary (std::make_unique<FloxLibrary>());
    // Two nulls would be equal as well, so the check for non-null after it is needed to show that
    // the class is really back.
    EXPECT_EQ (zek::findClass ("SkinConfiguration"), SkinConfigurationClass::getInstance());
    EXPECT_NE (SkinConfigurationClass::getInstance(), nullptr);
}

TEST (FloxDisplay, TestsRunOnTheMessageThreadWithADisplay)
{
    // Fatal, since the component and desktop calls below belong on the message thread.
    ASSERT_TRUE (juce::MessageManager::getInstance()->isThisTheMessageThread());

    const auto* primary = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    ASSERT_NE (primary, nullptr) << "no display: the tests must run under xvfb-run";
    EXPECT_GT (primary->totalArea.getWidth(), 0);

    juce::Component window;
    window.setBounds (10, 20, 200, 100);
    window.addToDesktop (0);
    EXPECT_TRUE (window.isOnDesktop());
    // A component gets its native peer from addToDesktop, so a peer here shows that the display
    // really accepted a window.
    EXPECT_NE (window.getPeer(), nullptr);
    window.removeFromDesktop();
}

} // namespace
} // namespace flox::test
