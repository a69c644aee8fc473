/*
 * Checks the Layout library against one table that has a row for each class, in registration
 * order, with its base, attributes, variables, defaults and enumeration elements. The tests walk
 * that table: one compares names, order and accessors, one compares every declaration in full, and
 * one unloads the whole Flox library and loads it again. Another makes layouts by name and checks
 * their starting state. A class added to the library, moved or redeclared therefore needs the same
 * change in the table.
 */
#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Core/Tests/LibraryTableTestSupport.h"
#include "Flox/Core/DecoratorLayout.h"
#include "Flox/Core/LabelPosition.h"
#include "Flox/Core/StackLayout.h"
#include "Flox/Core/VectorLayout.h"
#include "Flox/Layout/AutoFoldingStackLayout.h"
#include "Flox/Layout/ButtonPopupLayout.h"
#include "Flox/Layout/CloseTabBarButtonCommand.h"
#include "Flox/Layout/ExpandMode.h"
#include "Flox/Layout/FixedLayout.h"
#include "Flox/Layout/CollapsibleLayout.h"
#include "Flox/Layout/DirectionalButtonsLayout.h"
#include "Flox/Layout/ExpandableLayout.h"
#include "Flox/Layout/GridLayout.h"
#include "Flox/Layout/GroupLayout.h"
#include "Flox/Layout/MultiColumnListLayout.h"
#include "Flox/Layout/ReducibleLayout.h"
#include "Flox/Layout/RotaryLayout.h"
#include "Flox/Layout/LabelLayout.h"
#include "Flox/Layout/LabeledDefaultValueWidget.h"
#include "Flox/Layout/SeparatorStyle.h"
#include "Flox/Layout/SplitLayout.h"
#include "Flox/Layout/TabBarButtonMenu.h"
#include "Flox/Layout/TabbedLayout.h"
#include "Flox/Layout/TabsLocation.h"
#include "Flox/Layout/ToolsAndContentLayout.h"
#include "Flox/Layout/ViewportLayout.h"
#include "Flox/Layout/WidgetOverlay.h"
#include "Flox/Layout/WidgetSlot.h"
#include "Flox/Layout/WidgetTabBarButton.h"
#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/State.h"

namespace flox::test
{
namespace
{

using FloxLayoutLibraryTest = FloxModelTest;

// Gives each meta-class's getInstance the same plain signature, so that rows can hold them all.
// The instance is fetched on each call and not when the table is built, so one row sees null after
// unloading and the new class after loading again.
template <class MetaClass>
zek::Class* accessorOf()     { return MetaClass::getInstance(); }

/** How much of a class of the library this build holds. */
enum class Held
{
    whole,          ///< registered and declared as its row says
    // Still checked for its name, place and accessor; only the comparison of the declaration is
    // skipped.
    registration,   ///< registered in its place; its declaration is still an older form
    // The registration test fails as soon as the class can be found, which forces the row to be
    // updated.
    notYet,         ///< not written yet: once it is, give its accessor and make it whole
};

/** One class of the library, in registration order. */
struct LibraryClass
{
    // The name under which the class is registered and looked up. A class made from a template is
    // written with its argument in brackets, as in OwnedPointer(Widget) or Command(TabBarButton).
    const char* name;
    Held held;
    // May be null only while the row is notYet: the registration test calls it unchecked on the
    // other rows, and the unloading test skips null ones.
    LibraryClassAccessor accessor;
    const char* base;
    // An abstract class must also give null when an object is asked for by name.
    bool abstract;
    // Values are written as State text, so a string keeps its own quotes inside the literal while
    // true stands bare.
    std::vector<std::pair<const char*, const char*>> attributes;  ///< name, State text
    // Inherited variables are left out, and the order is the declared one. A default is State text
    // too: an enumeration value is its quoted element name, such as "\"left\"", and a number is
    // bare, such as "0.5".
    std::vector<LibraryVariable> variables;                        ///< own ones, in order
    // The position is the expected value: in the TabsLocation row, hidden stands at index 4 and
    // must have the value 4. A new element goes at the end, or the values after it shift.
    juce::StringArray elements {};                                 ///< enumerations only
    // For a variable declared by a base class and given another default here. It is the last
    // field, so such a row has to write an empty elements list before it, as TabbedLayout does for
    // editable.
    std::vector<LibraryVariable> inheritedDefaults {};             ///< defaults given to inherited variables
};

const std::vector<LibraryClass>& getLayoutLibraryTable()
{
    // Built once, on the first call, from text and function pointers only. It holds no pointer to
    // a class object, so the same table serves before and after the library is unloaded. A class
    // stands after those of the table that it derives from or uses as a variable type:
    // SeparatorStyle comes before ToolsAndContentLayout, and VectorLayout before TabbedLayout.
    static const std::vector<LibraryClass> table =
    {
        { "DecoratorLayout", Held::whole, accessorOf<DecoratorLayoutClass>, "CompositeWidget", false, {},
          { { "content", "OwnedPointer(Widget)" } } },
        { "ButtonPopupLayout", Held::whole, accessorOf<ButtonPopupLayoutClass>, "LegacyWidget", false, {},
          { { "direction", "Direction", false, "\"left\"" }, { "isDown", "Boolean" },
            { "isDownWhenPopupOpened", "Boolean" }, { "hoverToOpen", "Boolean" }, { "closeOnMouseExit", "Boolean" },
            { "closeOnInsideClick", "Boolean" }, { "openInsideCurrentWindow", "Boolean", false, "true" },
            { "popupContent", "OwnedPointer(Widget)" }, { "style", "OwnedPointer(ButtonStyle)" } } },
        { "SeparatorStyle", Held::whole, accessorOf<SeparatorStyleClass>, "Enumeration", false, {}, {},
          { "none", "singleLine", "gradient" } },
        { "ToolsAndContentLayout", Held::whole, accessorOf<ToolsAndContentLayoutClass>, "DecoratorLayout", false, {},
          { { "headerTool", "OwnedPointer(Widget)" }, { "headerToolHeight", "PositiveInteger", false, "40" },
            { "headerToolMargin", "PositiveInteger", false, "2" },
            { "headerSeparatorStyle", "SeparatorStyle", false, "\"none\"" }, { "footerTool", "OwnedPointer(Widget)" },
            { "footerToolHeight", "PositiveInteger", false, "22" }, { "footerToolMargin", "PositiveInteger", false, "2" },
            { "footerSeparatorStyle", "SeparatorStyle", false, "\"none\"" } } },
        { "ViewportLayout", Held::whole, accessorOf<ViewportLayoutClass>, "DecoratorLayout", false, {},
          { { "justification", "Justification", false, "\"topLeft\"" },
            { "showVerticalScrollbarIfNeeded", "Boolean", false, "true" },
            { "showHorizontalScrollbarIfNeeded", "Boolean", false, "true" }, { "reserveSizeForScrollBars", "Boolean" },
            { "dragWithMiddleClick", "Boolean", false, "true" }, { "viewPosition", "PixelPoint" },
            { "viewSize", "PixelSize" } } },
        { "WidgetSlot", Held::whole, accessorOf<WidgetSlotClass>, "DecoratorLayout", false, {}, {} },
        { "WidgetOverlay", Held::whole, accessorOf<WidgetOverlayClass>, "DecoratorLayout", false, {},
          { { "overlay", "OwnedPointer(Widget)" } } },
        { "LabelPosition", Held::whole, accessorOf<LabelPositionClass>, "Enumeration", false, {}, {},
          { "top", "left", "bottom", "right" } },
        { "LabelLayout", Held::whole, accessorOf<LabelLayoutClass>, "DecoratorLayout", false, {},
          { { "bold", "Boolean" }, { "fontSize", "PositiveReal", false, "12" }, { "textColor", "ColorWithAlpha" },
            { "labelHeight", "PositiveInteger", false, "14" }, { "labelPosition", "LabelPosition" },
            { "labelWidth", "PositiveInteger", true, "100" } } },
        { "LabeledDefaultValueWidget", Held::whole, accessorOf<LabeledDefaultValueWidgetClass>, "ObjectValueWidget", false,
          { { "requiresDefaultValueWidget", "true" } },
          { { "labelPosition", "LabelPosition" }, { "labelWidth", "PositiveInteger", true, "100" },
            { "fontSize", "PositiveReal", false, "12" }, { "textColor", "ColorWithAlpha" } } },
        { "ExpandMode", Held::whole, accessorOf<ExpandModeClass>, "Enumeration", false, {}, {},
          { "none", "first", "second" } },
        { "SplitLayout", Held::whole, accessorOf<SplitLayoutClass>, "CompositeWidget", false, {},
          { { "orientation", "Orientation" }, { "ratio", "Percentage", false, "0.5" }, { "first", "OwnedPointer(Widget)" },
            { "firstMinimumSize", "Real", false, "1.0" }, { "firstMaximumSize", "Real", false, "-1.0" },
            { "firstExpanded", "Boolean", false, "true" }, { "second", "OwnedPointer(Widget)" },
            { "secondMinimumSize", "Real", false, "1.0" }, { "secondMaximumSize", "Real", false, "-1.0" },
            { "secondExpanded", "Boolean", false, "true" }, { "haveResizeBar", "Boolean", false, "true" },
            { "miniResizeBar", "Boolean" }, { "resizeOtherDimension", "Boolean", false, "true" },
            { "resizeBarClick", "ExpandMode" } } },
        { "CollapsibleLayout", Held::whole, accessorOf<CollapsibleLayoutClass>, "CompositeWidget", true, {},
          // The grip, button and label are declared by their common base: their classes live in later modules.
          { { "expandedState", "Boolean" }, { "gripWidget", "OwnedPointer(Widget)" }, { "expandButton", "OwnedPointer(Widget)" },
            { "labelWidget", "OwnedPointer(Widget)" }, { "expandableWidget", "OwnedPointer(Widget)" },
            { "collapsedWidget", "OwnedPointer(Widget)" }, { "border", "SkinnedBorder" },
            { "marginSize", "PositiveInteger", false, "2" }, { "minimumLabelWidth", "PositiveInteger", false, "60" },
            { "fontSize", "PositiveInteger", false, "14" }, { "textColor", "ColorWithAlpha" }, { "draggable", "Boolean" },
            { "expandable", "Boolean", false, "true" } } },
        { "ExpandableLayout", Held::whole, accessorOf<ExpandableLayoutClass>, "CollapsibleLayout", false, {}, {} },
        { "ReducibleLayout", Held::whole, accessorOf<ReducibleLayoutClass>, "CollapsibleLayout", false, {},
          { { "expandedSize", "PositiveInteger", false, "600" }, { "reducedSize", "PositiveInteger", false, "40" } } },
        { "VectorLayout", Held::whole, accessorOf<VectorLayoutClass>, "CompositeWidget", true, {},
          { { "widgets", "OwnedVector(Widget)" }, { "editable", "Boolean" } } },
        { "TabBarButton", Held::whole, accessorOf<TabBarButtonClass>, "Object", true, {},
          { { "icon", "String", true }, { "label", "String", true }, { "close", "Trigger" },
            { "colorLabel", "Color", true } } },
        { "WidgetTabBarButton", Held::whole, accessorOf<WidgetTabBarButtonClass>, "TabBarButton", true, {}, {} },
        { "CloseTabBarButtonCommand", Held::whole, accessorOf<CloseTabBarButtonCommandClass>,
          "Command(TabBarButton)", false, {}, {} },
        { "CloseAllButThisTabBarButtonCommand", Held::whole, accessorOf<CloseAllButThisTabBarButtonCommandClass>,
          "Command(TabBarButton)", false, {}, {} },
        { "TabBarButtonMenu", Held::whole, accessorOf<TabBarButtonMenuClass>, "Menu(TabBarButton)", false, {}, {} },
        { "TabsLocation", Held::whole, accessorOf<TabsLocationClass>, "Enumeration", false, {}, {},
          { "top", "bottom", "left", "right", "hidden" } },
        { "TabbedLayout", Held::whole, accessorOf<TabbedLayoutClass>, "VectorLayout", false, {},
          { { "outlineSize", "PositiveInteger" }, { "tabsLocation", "TabsLocation" },
            { "tabsCloseable", "Boolean", false, "true" }, { "textWhenEmpty", "String", false, "\"No opened tabs.\"" },
            { "currentTabIndex", "Integer", false, "-1" } },
          {}, { { "editable", "Boolean", false, "true" } } },
        { "StackLayout", Held::whole, accessorOf<StackLayoutClass>, "VectorLayout", false, {},
          { { "orientation", "Orientation" }, { "margin", "PositiveInteger", false, "2" } } },
        { "AutoFoldingStackLayout", Held::whole, accessorOf<AutoFoldingStackLayoutClass>, "StackLayout", false,
          { { "friendlyName", "\"Auto Folding Stack Layout\"" } },
          { { "forceEvenWidgetSizeDistribution", "Boolean" }, { "fixedMinimumWidgetSize", "PositiveInteger" } } },
        { "DirectionalButtonsLayout", Held::whole, accessorOf<DirectionalButtonsLayoutClass>, "DecoratorLayout", false, {},
          { { "onlyVisibleOnHover", "Boolean" }, { "overlayButtonsOnContent", "Boolean" },
            { "outerMargin", "PositiveInteger", false, "2" }, { "innerMargin", "PositiveInteger", false, "2" },
            { "buttonSize", "PositiveInteger", false, "10" }, { "top", "Option(Button)" }, { "right", "Option(Button)" },
            { "bottom", "Option(Button)" }, { "left", "Option(Button)" } } },
        { "MultiColumnListLayout", Held::whole, accessorOf<MultiColumnListLayoutClass>, "VectorLayout", false, {},
          { { "orientation", "Orientation" }, { "margin", "PositiveInteger", false, "2" },
            { "columnSize", "PositiveInteger", false, "300" } } },
        { "GridLayout", Held::whole, accessorOf<GridLayoutClass>, "VectorLayout", false, {},
          { { "orientation", "Orientation" }, { "rowSize", "PositiveInteger", false, "1" },
            { "justification", "Justification", false, "\"topLeft\"" },
            { "border", "SkinnedBorder", false, "\"groupborder8.png\"" } } },
        { "FixedLayout", Held::whole, accessorOf<FixedLayoutClass>, "VectorLayout", false, {}, {} },
        { "GroupLayout", Held::whole, accessorOf<GroupLayoutClass>, "DecoratorLayout", false, {},
          { { "borderSkin", "SkinnedBorder", false, "\"groupborder8.png\"" },
            { "labelFontSize", "PositiveInteger", false, "14" }, { "labelTextColor", "ColorWithAlpha" },
            { "labelJustification", "Justification", false, "\"topLeft\"" },
            { "margin", "PositiveInteger", false, "4" } } },
        { "RotaryLayout", Held::whole, accessorOf<RotaryLayoutClass>, "VectorLayout", false, {},
          { { "visibleWidgetIndex", "Integer", false, "-1" } } },
    };

    return table;
}

//==============================================================================
TEST_F (FloxLayoutLibraryTest, RegistersTheClassesThatExistInTheirOrderWithTheirAccessors)
{
    auto* library = findFloxSubLibrary ("Layout");
    ASSERT_NE (library, nullptr);
    EXPECT_EQ (library->getLibraryName(), "Layout");
    EXPECT_EQ (library->getDescription(), "");

    // Read from the library itself, so a class that is registered but has no row appears here and
    // not in expected.
    const auto registered = registeredClassNames (*library);
    juce::StringArray expected;

    for (auto& row : getLayoutLibraryTable())
    {
        SCOPED_TRACE (row.name);
        auto* cls = zek::findClass (row.name);

        if (row.held == Held::notYet)
        {
            // Only noted as a failure, so the remaining rows are still checked.
            EXPECT_EQ (cls, nullptr) << "registered now: give its row its accessor and make it whole";
            continue;
        }

        expected.add (row.name);
        ASSERT_NE (cls, nullptr);
        // The lookup by name and the C++ accessor must lead to the very same class object.
        EXPECT_EQ (row.accessor(), cls);
        EXPECT_EQ (cls->getLibrary(), library);
    }

    // Comparing the joined names finds missing, surplus and misplaced classes at once, and a
    // failure prints both orders. Two swapped registrations fail here although each class passes
    // the checks in the loop.
    EXPECT_EQ (registered.joinIntoString (" "), expected.joinIntoString (" "));
}

TEST_F (FloxLayoutLibraryTest, EachClassHasItsBaseAbstractnessAttributesVariablesAndDefaults)
{
    for (auto& row : getLayoutLibraryTable())
    {
        // Rows that are not whole have no settled declaration to compare with.
        if (row.held != Held::whole)
            continue;

        SCOPED_TRACE (row.name);
        auto* cls = zek::findClass (row.name);
        ASSERT_NE (cls, nullptr);

        // Filled in by expectLibraryClass and used further down to check inherited defaults and
        // the first enumeration value. It is declared inside the loop, so each row starts with an
        // empty one.
        LibraryObjectPtr instance;
        expectLibraryClass (*cls, row.base, row.abstract, row.attributes, row.variables, instance);
        // A fatal assertion in a helper leaves only that helper. Without this check the loop would
        // go on with a class or an instance that has already failed.
        if (HasFatalFailure())
            return;

        // The one friendly name of the library is the auto-folding stack's own.
        const auto ownsFriendlyName = std::any_of (row.attributes.begin(), row.attributes.end(),
                                                   [] (auto& a) { return juce::String (a.first) == "friendlyName"; });
        // With an empty fallback, a missing friendly name reads as an empty string. The row that
        // has one is left out, since its text was compared with the other attributes above.
        if (! ownsFriendlyName)
            EXPECT_EQ (cls->getStringAttribute ("friendlyName", {}), "");

        auto* base = cls->getBaseClass();
        // Variables are numbered with the inherited ones first, so an index below this count
        // belongs to a base class.
        const auto inherited = cls->getNumInheritedVariables();

        for (auto& given : row.inheritedDefaults)
        {
            const auto index = cls->findVariableIndex (given.name);
            ASSERT_GE (index, 0) << given.name;
            // An index at or past the inherited count would mean that the class declares the
            // variable anew instead of only changing its default. For TabbedLayout, editable has
            // to be found among the variables that come from VectorLayout.
            ASSERT_LT (index, inherited) << given.name;
            expectDeclaredVariable (*cls, instance.get(), index, given);

            // The base keeps its own declaration.
            EXPECT_EQ (base->getVariableDeclarationAt (index)->getAttribute ("default"), nullptr) << given.name;
        }

        // Only enumeration rows list elements, so the layouts skip this part.
        if (! row.elements.isEmpty())
        {
            auto* enumeration = dynamic_cast<zek::EnumerationClass*> (cls);
            ASSERT_NE (enumeration, nullptr);
            ASSERT_EQ (enumeration->getNumElements(), row.elements.size());
            for (int i = 0; i < row.elements.size(); ++i)
            {
                EXPECT_EQ (enumeration->getElement (i).name, row.elements[i]);
                // Names and values are both fixed by position. If left and right changed places in
                // TabsLocation, the names at index 2 and 3 would no longer match the row.
                EXPECT_EQ (enumeration->getElement (i).value, i);
            }

            // A new value starts at the first element.
            auto* value = dynamic_cast<zek::Enumeration*> (instance.get());
            ASSERT_NE (value, nullptr);
            // Value 0 is the first name of the row, for example top for TabsLocation and none for
            // SeparatorStyle.
            EXPECT_EQ (value->getValue(), 0);
        }
    }
}

TEST_F (FloxLayoutLibraryTest, LayoutsMadeByNameStartEmptyVerticalAndWithTheirMargins)
{
    // Gives null both for a name that is not registered and for a class that makes no object. The
    // abstract check at the end therefore leaves out notYet rows, where null would say nothing
    // about abstractness.
    auto makeByName = [] (const char* name)
    {
        auto* cls = zek::findClass (name);
        return LibraryObjectPtr (cls != nullptr ? cls->createObject() : nullptr);
    };

    auto decorator = makeByName ("DecoratorLayout");
    auto* decoratorLayout = dynamic_cast<DecoratorLayout*> (decorator.get());
    ASSERT_NE (decoratorLayout, nullptr);
    EXPECT_EQ (decoratorLayout->content.get(), nullptr);

    for (auto* name : { "StackLayout", "AutoFoldingStackLayout" })
    {
        SCOPED_TRACE (name);
        auto object = makeByName (name);
        // AutoFoldingStackLayout derives from StackLayout, so one cast serves both names, and the
        // derived class is shown to keep the base's starting values.
        auto* stack = dynamic_cast<StackLayout*> (object.get());
        ASSERT_NE (stack, nullptr);
        EXPECT_TRUE (stack->isVertical());
        EXPECT_EQ (stack->margin.getValue(), 2);
        EXPECT_EQ (stack->getNumWidgets(), 0);
    }

    auto folding = makeByName ("AutoFoldingStackLayout");
    // The unchecked cast relies on the loop above, which has already ended the test if this name
    // gave no stack layout.
    auto& foldingStack = static_cast<AutoFoldingStackLayout&> (*folding);
    EXPECT_FALSE (foldingStack.forceEvenWidgetSizeDistribution.getValue());
    EXPECT_EQ (foldingStack.fixedMinimumWidgetSize.getValue(), 0);

    // A tabbed layout may be edited whether it is made by name or by code.
    auto tabbed = makeByName ("TabbedLayout");
    ASSERT_NE (dynamic_cast<TabbedLayout*> (tabbed.get()), nullptr);
    EXPECT_TRUE (static_cast<TabbedLayout&> (*tabbed).editable.getValue());
    // Made without its class on purpose. A default declared in the meta-class need not reach an
    // object constructed directly, as the direction of ButtonPopupLayout shows, so this checks
    // that the constructor sets editable as well.
    TabbedLayout constructed;
    EXPECT_TRUE (constructed.editable.getValue());

    // Abstract classes give nothing, whoever asks by name.
    for (auto& row : getLayoutLibraryTable())
        if (row.abstract && row.held != Held::notYet)
            EXPECT_EQ (makeByName (row.name), nullptr) << row.name;
}

TEST_F (FloxLayoutLibraryTest, AfterUnloadingNoClassResolvesAndEveryAccessorIsNullUntilItLoadsAgain)
{
    auto* topLevel = zek::TopLevelLibrary::getInstance();
    // Comes before the removal, while the classes of the default objects are still registered.
    topLevel->resetDefaultObjects();
    // Removes the whole Flox library, not just its Layout part, so classes that the layouts use
    // from its other parts go with it.
    topLevel->removeLibrary ("Flox");

    for (auto& row : getLayoutLibraryTable())
    {
        // Runs for notYet rows as well, since their names must not resolve at any time.
        EXPECT_EQ (zek::findClass (row.name), nullptr) << row.name;
        if (row.accessor != nullptr)
            EXPECT_EQ (row.accessor(), nullptr) << row.name;
    }

    // A fresh library object registers the classes again, which also leaves Flox loaded when the
    // test ends.
    topLevel->addLibrary (std::make_unique<FloxLibrary>());

    for (auto& row : getLayoutLibraryTable())
        if (row.accessor != nullptr)
            EXPECT_EQ (row.accessor(), zek::findClass (row.name)) << row.name;
}

} // namespace
} // namespace flox::test
