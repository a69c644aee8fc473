/*
 * Holds the ValueWidget library to one table of its classes: their names and order, bases,
 * abstractness, attributes, variables and default texts. Tests walk the table, look up each row's
 * class by name and compare the two, while others check what a row cannot express, such as the
 * elements of an enumeration or the colour a default text turns into. The last two tests remove
 * the whole Flox library from the top-level library and add it again, to see that classes,
 * accessors and hooks go and come back with it. Both end with Flox loaded, as they found it.
 */
#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Core/Tests/LibraryTableTestSupport.h"
#include "Flox/Core/DesignedWidgetEntry.h"
#include "Flox/Core/StackBasedValueWidget.h"
#include "Flox/Core/WidgetMakers.h"
#include "Flox/ValueWidget/ActivityWidget.h"
#include "Flox/ValueWidget/AngleDefaultWidget.h"
#include "Flox/ValueWidget/AngleDegreeWidget.h"
#include "Flox/ValueWidget/AngleTurnWidget.h"
#include "Flox/ValueWidget/AttributedStringDefaultWidget.h"
#include "Flox/ValueWidget/BooleanDefaultWidget.h"
#include "Flox/ValueWidget/AvalaibleMemorySizeWidget.h"
#include "Flox/ValueWidget/BoundedMemorySizeDefaultWidget.h"
#include "Flox/ValueWidget/BoundedPositiveIntegerDefaultWidget.h"
#include "Flox/ValueWidget/BusyWidget.h"
#include "Flox/ValueWidget/ButtonsRowEnumerationWidget.h"
#include "Flox/ValueWidget/ClassIconValueWidget.h"
#include "Flox/ValueWidget/ClassObjectDefaultWidget.h"
#include "Flox/ValueWidget/ColorDefaultWidget.h"
#include "Flox/ValueWidget/ColorLabelButtonWidget.h"
#include "Flox/ValueWidget/ColorLabelSelectorWidget.h"
#include "Flox/ValueWidget/ColorSelectorWidget.h"
#include "Flox/ValueWidget/ComboBoxWeakPointerWidget.h"
#include "Flox/ValueWidget/CommandDefaultWidget.h"
#include "Flox/ValueWidget/CommandWithAuxialiaryMenuWidget.h"
#include "Flox/ValueWidget/ConfigurableStringDefaultWidget.h"
#include "Flox/ValueWidget/CurrentlyWorkingWidget.h"
#include "Flox/ValueWidget/DesignedObjectValueWidget.h"
#include "Flox/ValueWidget/DigitalDisplayWidget.h"
#include "Flox/ValueWidget/DigitalLogWidget.h"
#include "Flox/ValueWidget/DraggablePercentageValueWidget.h"
#include "Flox/ValueWidget/EnumerationButtonPopupWidget.h"
#include "Flox/ValueWidget/EnumerationButtonStackWidget.h"
#include "Flox/ValueWidget/EnumerationDefaultWidget.h"
#include "Flox/ValueWidget/EnumerationRotaryButtonWidget.h"
#include "Flox/ValueWidget/FaderWidget.h"
#include "Flox/ValueWidget/IconAndFriendlyNameValueWidget.h"
#include "Flox/ValueWidget/IconsPopupEnumerationWidget.h"
#include "Flox/ValueWidget/KnobWidget.h"
#include "Flox/ValueWidget/LabelStringWidget.h"
#include "Flox/ValueWidget/MainColumnTableRowWidget.h"
#include "Flox/ValueWidget/MenuDefaultWidget.h"
#include "Flox/ValueWidget/MeterWidget.h"
#include "Flox/ValueWidget/MultiLineStringDefaultWidget.h"
#include "Flox/ValueWidget/NativeFileDefaultWidget.h"
#include "Flox/ValueWidget/NetworkAddressDefaultWidget.h"
#include "Flox/ValueWidget/NumberDefaultWidget.h"
#include "Flox/ValueWidget/ObjectMultiStateButton.h"
#include "Flox/ValueWidget/ObjectClassIconValueWidget.h"
#include "Flox/ValueWidget/ObjectOptionDefaultWidget.h"
#include "Flox/ValueWidget/ObjectSelectionDefaultWidget.h"
#include "Flox/ValueWidget/ObjectStateButton.h"
#include "Flox/ValueWidget/ObjectWeakPointerDefaultWidget.h"
#include "Flox/ValueWidget/OptionalDefaultWidget.h"
#include "Flox/ValueWidget/OwnedCommandWidget.h"
#include "Flox/ValueWidget/OwnedDefaultMenuWidget.h"
#include "Flox/ValueWidget/OwnedMenuWidget.h"
#include "Flox/ValueWidget/PixelPointDefaultWidget.h"
#include "Flox/ValueWidget/PixelSizeDefaultWidget.h"
#include "Flox/ValueWidget/PresetSelectorComboBoxWidget.h"
#include "Flox/ValueWidget/PresetSelectorDefaultWidget.h"
#include "Flox/ValueWidget/ProgressionWidget.h"
#include "Flox/ValueWidget/PushButtonWidget.h"
#include "Flox/ValueWidget/RationalDefaultWidget.h"
#include "Flox/ValueWidget/SetObjectStateButton.h"
#include "Flox/ValueWidget/SliderOrientation.h"
#include "Flox/ValueWidget/SliderWidget.h"
#include "Flox/ValueWidget/StringDefaultWidget.h"
#include "Flox/ValueWidget/SuccessStatusDefaultWidget.h"
#include "Flox/ValueWidget/TallyDisplayWidget.h"
#include "Flox/ValueWidget/TimeDefaultWidget.h"
#include "Flox/ValueWidget/TriggerDefaultWidget.h"
#include "Flox/ValueWidget/TriggerableDefaultWidget.h"
#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/State.h"

#include <algorithm>
#include <set>
#include <type_traits>

namespace flox::test::valuewidgetlibrary
{
namespace
{

using ValueWidgetLibraryTest = FloxModelTest;

// Wraps a metaclass's static getInstance in a function that returns a plain zek::Class*, so that
// one function pointer type serves all rows. The rows keep the function and not its result because
// the result changes: it is null while Flox is unloaded and has to be asked for again after a
// reload. The conversion needs the complete metaclass type, hence the long list of widget headers.
template <class MetaClass>
zek::Class* metaClassOf()     { return MetaClass::getInstance(); }

/** One class of the library as the registration list gives it, in its order. The accessor is null
    for a class this build does not hold yet. */
struct ValueWidgetLibraryRow
{
    // The exact registered name. It serves both for the lookup and, joined with the other names,
    // for the check of the order.
    const char* name;
    // A null accessor skips only the comparisons made through it. The name must still be
    // registered, and its base, attributes and variables are still checked.
    LibraryClassAccessor accessor;
    // Written as the class system spells it, with the argument in parentheses where there is one,
    // as in "ValueWidget(Number)".
    const char* base;
    // True for three rows: DraggablePercentageValueWidget, ComboBoxWeakPointerWidget and
    // ProgressionWidget. The same three names are written out again in the test that tries to
    // create abstract classes, so a change here needs one there too.
    bool abstract;
    // The value is in the form State writes, so a string keeps its own quotes inside the C++
    // literal: "\"Set Object State Button\"" is a string, while "true" is a boolean.
    std::vector<std::pair<const char*, const char*>> attributes;  ///< name, State text
    // An entry gives the name and the type, then optionally a flag and a default text. What an
    // entry leaves out takes LibraryVariable's own initial value. A default needs the flag written
    // before it, even when the flag is false.
    std::vector<LibraryVariable> variables;                        ///< own ones, in order
};

// The type text shared by the rows whose widget has a button style, kept in one place so that they
// cannot come to differ.
const char* const buttonStyle = "OwnedPointer(ButtonStyle)";

/** The registration list, the generator left out (it is checked on its own). */
const std::vector<ValueWidgetLibraryRow>& getValueWidgetLibraryTable()
{
    // Built on the first call and shared by the tests, which only read it. The order of the rows
    // is part of the check: a class registered between two others needs its row at the same place
    // here. As an example, the FaderWidget row says that the class derives from
    // DraggablePercentageValueWidget, is not abstract, lists no attributes and declares one
    // variable of its own, "skin" of type SkinBitmap.
    static const std::vector<ValueWidgetLibraryRow> table =
    {
        { "DesignedObjectValueWidget", metaClassOf<DesignedObjectValueWidgetClass>, "ObjectValueWidget", false,
          { { "creatableInteractively", "false" } }, {} },
        { "ActivityWidget", metaClassOf<ActivityWidgetClass>, "ObjectValueWidget", false, {},
          { { "remainingTime", "Seconds" }, { "skin", "SkinBitmap" } } },
        { "DigitalDisplayWidget", metaClassOf<DigitalDisplayWidgetClass>, "ValueWidget(Object)", false, {},
          { { "editable", "Boolean" }, { "backgroundSkin", "SkinBitmap" }, { "alphabetSkin", "SkinBitmap" } } },
        { "DigitalLogWidget", metaClassOf<DigitalLogWidgetClass>, "ObjectValueWidget", false, {},
          { { "backgroundSkin", "SkinBitmap", false, "\"Backgrounds/digital-display-3.png\"" },
            { "alphabet", "FixedSizeAlphabetBitmap", false, "\"unsizefont95.png\"" } } },
        { "ObjectOptionDefaultWidget", metaClassOf<ObjectOptionDefaultWidgetClass>, "ValueWidget(ObjectOption)", false, { { "handlesNullTarget", "true" } }, {} },
        { "OptionalDefaultWidget", metaClassOf<OptionalDefaultWidgetClass>, "ValueWidget(Optional)", false, {}, {} },
        { "ObjectStateButton", metaClassOf<ObjectStateButtonClass>, "ObjectValueWidget", false, { { "handlesNullTarget", "true" } },
          { { "style", buttonStyle }, { "referenceValue", "ObjectOwnedPointer" }, { "copyReferenceValue", "Trigger" },
            { "targetEqualsReference", "Boolean", true } } },
        { "SetObjectStateButton", metaClassOf<SetObjectStateButtonClass>, "ObjectStateButton", false,
          { { "handlesNullTarget", "true" }, { "friendlyName", "\"Set Object State Button\"" } }, {} },
        { "ObjectMultiStateButton", metaClassOf<ObjectMultiStateButtonClass>, "ObjectValueWidget", false, { { "handlesNullTarget", "true" } },
          { { "widget", "ButtonPopupLayout" }, { "downIfTargetEqualsOneReference", "Boolean", false, "true" },
            { "displaySelectedButtonOverlayInMainButton", "Boolean", false, "true" } } },
        { "CommandDefaultWidget", metaClassOf<CommandDefaultWidgetClass>, "ValueWidget(ObjectCommand)", false,
          { { "handlesNullTarget", "true" } }, { { "style", buttonStyle } } },
        { "OwnedCommandWidget", metaClassOf<OwnedCommandWidgetClass>, "CommandDefaultWidget", false, {},
          { { "command", "OwnedPointer(ObjectCommand)" } } },
        { "DraggablePercentageValueWidget", metaClassOf<DraggablePercentageValueWidgetClass>, "PercentageValueWidget", true, { { "target", "Percentage" } }, {} },
        { "FaderWidget", metaClassOf<FaderWidgetClass>, "DraggablePercentageValueWidget", false, {}, { { "skin", "SkinBitmap" } } },
        { "KnobWidget", metaClassOf<KnobWidgetClass>, "DraggablePercentageValueWidget", false, {}, { { "skin", "SkinBitmap" } } },
        { "SliderOrientation", metaClassOf<SliderOrientationClass>, "Enumeration", false, {}, {} },
        { "SliderWidget", metaClassOf<SliderWidgetClass>, "DraggablePercentageValueWidget", false, {},
          { { "justification", "Justification", false, "\"centredLeft\"" }, { "border", "SkinnedBorder" },
            { "orientation", "SliderOrientation" } } },
        { "TriggerDefaultWidget", metaClassOf<TriggerDefaultWidgetClass>, "TriggerValueWidget", false,
          { { "handlesNullTarget", "true" } }, { { "style", buttonStyle } } },
        { "TriggerableDefaultWidget", metaClassOf<TriggerableDefaultWidgetClass>, "ValueWidget(Triggerable)", false, {}, {} },
        { "PushButtonWidget", metaClassOf<PushButtonWidgetClass>, "TriggerValueWidget", false, {},
          { { "skin", "SkinBitmap", false, "\"pushbuttonsmall2.png\"" } } },
        { "BooleanDefaultWidget", metaClassOf<BooleanDefaultWidgetClass>, "BooleanValueWidget", false,
          { { "handlesNullTarget", "true" }, { "target", "Boolean" } }, { { "style", buttonStyle } } },
        { "TallyDisplayWidget", metaClassOf<TallyDisplayWidgetClass>, "BooleanValueWidget", false, { { "target", "Boolean" } },
          { { "skin", "SkinBitmap", false, "\"tallydisplay2.png\"" } } },
        { "MenuDefaultWidget", metaClassOf<MenuDefaultWidgetClass>, "ValueWidget(ObjectMenu)", false, {},
          { { "style", buttonStyle } } },
        { "OwnedMenuWidget", metaClassOf<OwnedMenuWidgetClass>, "LegacyWidget", false, {},
          { { "menu", "OwnedPointer(ObjectMenu)" }, { "style", buttonStyle } } },
        { "OwnedDefaultMenuWidget", metaClassOf<OwnedDefaultMenuWidgetClass>, "ObjectValueWidget", false, {}, {} },
        { "StringDefaultWidget", metaClassOf<StringDefaultWidgetClass>, "ValueWidget(String)", false, { { "handlesNullTarget", "true" } },
          { { "editable", "Boolean", false, "true" }, { "doubleClickToEdit", "Boolean" },
            { "lossOfFocusDiscardsChanges", "Boolean" }, { "defaultLabel", "String", false, "\"<empty>\"" },
            { "justification", "Justification", false, "\"middleLeft\"" }, { "fontSize", "PositiveInteger", false, "12" },
            { "bold", "Boolean" }, { "italic", "Boolean" } } },
        { "LabelStringWidget", metaClassOf<LabelStringWidgetClass>, "ObjectValueWidget", false,
          { { "handlesNullTarget", "true" } },
          { { "fontSize", "PositiveInteger", false, "12" }, { "justification", "Justification", false, "\"bottomLeft\"" },
            { "textRotation", "Angle" }, { "textColor", "ColorWithAlpha", false, "{red=1., green=1., blue=1., alpha=0.5}" },
            { "draggable", "Boolean" }, { "wordWrap", "Boolean" }, { "usesTargetFriendlyName", "Boolean", false, "true" } } },
        { "ConfigurableStringDefaultWidget", metaClassOf<ConfigurableStringDefaultWidgetClass>,
          "ValueWidget(ConfigurableString)", false, {},
          { { "prefixSeparators", "String", false, "\"/\"" }, { "italic", "Boolean" } } },
        { "FontChoiceDefaultWidget", metaClassOf<FontChoiceDefaultWidgetClass>, "ValueWidget(FontChoice)", false, {}, {} },
        { "MultiLineStringDefaultWidget", metaClassOf<MultiLineStringDefaultWidgetClass>, "ValueWidget(MultiLineString)",
          false, {}, {} },
        { "ColorDefaultWidget", metaClassOf<ColorDefaultWidgetClass>, "ColorValueWidget", false, {}, {} },
        { "ColorSelectorWidget", metaClassOf<ColorSelectorWidgetClass>, "ColorValueWidget", false, {}, { { "dirty", "AsyncTrigger" } } },
        { "ColorLabelButtonWidget", metaClassOf<ColorLabelButtonWidgetClass>, "ColorValueWidget", false, {}, {} },
        { "ColorLabelSelectorWidget", metaClassOf<ColorLabelSelectorWidgetClass>, "ColorValueWidget", false, {}, {} },
        { "NumberDefaultWidget", metaClassOf<NumberDefaultWidgetClass>, "ValueWidget(Number)", false, {},
          { { "displayTriangles", "Boolean", false, "true" }, { "displayCompletionInBackground", "Boolean" },
            { "multiplicationFactor", "StrictlyPositiveInteger" }, { "precision", "PositiveInteger" } } },
        { "BoundedPositiveIntegerDefaultWidget", metaClassOf<BoundedPositiveIntegerDefaultWidgetClass>,
          "ValueWidget(BoundedPositiveInteger)", false, {}, {} },
        { "EnumerationDefaultWidget", metaClassOf<EnumerationDefaultWidgetClass>, "ValueWidget(Enumeration)", false, {},
          { { "justification", "Justification", false, "\"centredLeft\"" } } },
        { "EnumerationButtonStackWidget", metaClassOf<EnumerationButtonStackWidgetClass>, "ValueWidget(Enumeration)", false,
          {}, { { "widget", "StackLayout" }, { "enumerationValues", "OwnedVector(Boolean)" } } },
        { "EnumerationButtonPopupWidget", metaClassOf<EnumerationButtonPopupWidgetClass>, "ValueWidget(Enumeration)", false,
          {}, { { "buttons", "OwnedPointer(EnumerationButtonStackWidget)" } } },
        { "EnumerationRotaryButtonWidget", metaClassOf<EnumerationRotaryButtonWidgetClass>, "ValueWidget(Enumeration)",
          false, { { "handlesNullTarget", "true" } }, { { "style", buttonStyle, false, "=> 'ImageButtonStyle void" } } },
        { "ButtonsRowEnumerationWidget", metaClassOf<ButtonsRowEnumerationWidgetClass>, "ValueWidget(Enumeration)", false,
          {}, { { "buttonsSize", "PositiveInteger" } } },
        { "IconsPopupEnumerationWidget", metaClassOf<IconsPopupEnumerationWidgetClass>, "ValueWidget(Enumeration)", false,
          {}, { { "popupScaleFactor", "PositiveReal", false, "1.0" }, { "showName", "Boolean", false, "true" } } },
        { "BoundedMemorySizeDefaultWidget", metaClassOf<BoundedMemorySizeDefaultWidgetClass>,
          "ValueWidget(BoundedMemorySize)", false, {}, {} },
        { "AvalaibleMemorySizeWidget", metaClassOf<AvalaibleMemorySizeWidgetClass>, "ValueWidget(BoundedMemorySize)", false, {},
          { { "widget", "LabelStringWidget" } } },
        { "MeterWidget", metaClassOf<MeterWidgetClass>, "PercentageValueWidget", false, { { "target", "Percentage" } },
          { { "lowLimit", "Percentage", false, "0.5" }, { "mediumLimit", "Percentage", false, "0.75" },
            { "hasHistoryGraph", "Boolean", false, "true" } } },
        { "SuccessStatusDefaultWidget", metaClassOf<SuccessStatusDefaultWidgetClass>, "ValueWidget(SuccessStatus)", false, {}, {} },
        { "ObjectWeakPointerDefaultWidget", metaClassOf<ObjectWeakPointerDefaultWidgetClass>, "ValueWidget(ObjectWeakPointer)",
          false, {}, { { "widget", "LabelStringWidget" } } },
        { "ComboBoxWeakPointerWidget", metaClassOf<ComboBoxWeakPointerWidgetClass>, "ValueWidget(ObjectWeakPointer)", true,
          {}, { { "prefixSeparators", "String", false, "\"/\"" }, { "italic", "Boolean" } } },
        { "ObjectOwnedPointerDefaultWidget", nullptr, "ValueWidget(ObjectOwnedPointer)", false, {},
          { { "prefixSeparators", "String", false, "\"/\"" }, { "italic", "Boolean" } } },
        { "TypeAndValueObjectOwnedPointerWidget", nullptr, "ValueWidget(ObjectOwnedPointer)", false, {}, {} },
        { "PixelSizeDefaultWidget", metaClassOf<PixelSizeDefaultWidgetClass>, "ValueWidget(PixelSize)", false, {},
          { { "widthLabel", "WeakPointer(LabelWidget)" }, { "heightLabel", "WeakPointer(LabelWidget)" } } },
        { "PixelPointDefaultWidget", metaClassOf<PixelPointDefaultWidgetClass>, "ValueWidget(PixelPoint)", false, {},
          { { "xLabel", "WeakPointer(LabelWidget)" }, { "yLabel", "WeakPointer(LabelWidget)" } } },
        // The address editors point at their colon label as a plain widget: the label comes from the
        // static library's label maker, whose class belongs to a later module than this one.
        { "NetworkAddressDefaultWidget", metaClassOf<NetworkAddressDefaultWidgetClass>, "ValueWidget(NetworkAddress)", false,
          {}, { { "doubleDotLabel", "WeakPointer(Widget)" } } },
        { "LocalNetworkAddressDefaultWidget", metaClassOf<LocalNetworkAddressDefaultWidgetClass>,
          "ValueWidget(LocalNetworkAddress)", false, {}, { { "doubleDotLabel", "WeakPointer(Widget)" } } },
        { "RationalDefaultWidget", metaClassOf<RationalDefaultWidgetClass>, "ValueWidget(Rational)", false, {},
          { { "pWidget", "NumberDefaultWidget" }, { "qWidget", "NumberDefaultWidget" } } },
        { "AngleTurnWidget", metaClassOf<AngleTurnWidgetClass>, "ValueWidget(Angle)", false, {}, {} },
        { "AngleDegreeWidget", metaClassOf<AngleDegreeWidgetClass>, "ValueWidget(Angle)", false, {}, {} },
        { "AngleDefaultWidget", metaClassOf<AngleDefaultWidgetClass>, "ValueWidget(Angle)", false, {}, {} },
        { "SignedAngleDefaultWidget", metaClassOf<SignedAngleDefaultWidgetClass>, "NumberDefaultWidget", false,
          { { "target", "Angle" } }, {} },
        { "SingleTurnAngleDefaultWidget", metaClassOf<SingleTurnAngleDefaultWidgetClass>, "NumberDefaultWidget", false,
          { { "target", "Angle" } }, {} },
        { "PositiveAngleDefaultWidget", metaClassOf<PositiveAngleDefaultWidgetClass>, "NumberDefaultWidget", false,
          { { "target", "Angle" } }, {} },
        { "NativeFileDefaultWidget", metaClassOf<NativeFileDefaultWidgetClass>, "ValueWidget(NativeFile)", false, {}, {} },
        { "ObjectSelectionDefaultWidget", metaClassOf<ObjectSelectionDefaultWidgetClass>, "ValueWidget(ObjectSelection)", false, {}, { { "widget", "StackLayout" } } },
        { "ClassObjectDefaultWidget", metaClassOf<ClassObjectDefaultWidgetClass>, "ValueWidget(ClassObject)", false, {}, {} },
        { "ClassIconValueWidget", metaClassOf<ClassIconValueWidgetClass>, "ValueWidget(ClassObject)", false, {},
          { { "semiTransparent", "Boolean" } } },
        { "ObjectClassIconValueWidget", metaClassOf<ObjectClassIconValueWidgetClass>, "ObjectValueWidget", false, {}, {} },
        { "IconAndFriendlyNameValueWidget", metaClassOf<IconAndFriendlyNameValueWidgetClass>, "ObjectValueWidget", false,
          {}, {} },
        { "AttributedStringDefaultWidget", metaClassOf<AttributedStringDefaultWidgetClass>, "ValueWidget(AttributedString)",
          false, {}, {} },
        { "BusyWidget", metaClassOf<BusyWidgetClass>, "ObjectValueWidget", false, {},
          { { "image", "OwnedPointer(SkinBitmap)" }, { "frequency", "PositiveInteger", false, "50" } } },
        { "CurrentlyWorkingWidget", metaClassOf<CurrentlyWorkingWidgetClass>, "ValueWidget(Boolean)", false, {},
          { { "skin", "AnimatedSkinBitmap" } } },
        { "CommandWithAuxialiaryMenuWidget", metaClassOf<CommandWithAuxialiaryMenuWidgetClass>, "StackLayout", false, {}, { { "menu", "OwnedPointer(ObjectMenu)" } } },
        { "PresetSelectorComboBoxWidget", metaClassOf<PresetSelectorComboBoxWidgetClass>, "ValueWidget(PresetSelector)", false, {}, {} },
        { "PresetSelectorDefaultWidget", metaClassOf<PresetSelectorDefaultWidgetClass>,
          "DesignedValueWidget(PresetSelector)", false, {}, {} },
        { "ProgressionWidget", metaClassOf<ProgressionWidgetClass>, "DesignedValueWidget(ProgressionStatistics)", true, {},
          { { "progression", "Percentage", true }, { "statusLabel", "WeakPointer(LabelStringWidget)", true } } },
        { "TimeDefaultWidget", metaClassOf<TimeDefaultWidgetClass>, "ValueWidget(Time)", false, {}, {} },

    };

    // The table lives until the program ends, so looping over the returned reference is sound. It
    // holds texts and function pointers but no class pointers, which is why the same table can be
    // used while Flox is unloaded and after it is loaded again.
    return table;
}

// Creates an object as the class system does, from nothing but a name. Null can mean that the name
// is unknown or that the class creates nothing, so a test that has to tell these apart also calls
// zek::findClass, as is done for ComboBoxWeakPointerWidget.
LibraryObjectPtr makeByName (const char* name)
{
    auto* cls = zek::findClass (name);
    return LibraryObjectPtr (cls != nullptr ? cls->createObject() : nullptr);
}

// Gives a variable's current value as State text. Callers compare it with normalisedStateText of
// the expected value and not with a raw literal, so that a difference in how the text is written
// does not count as a difference in value.
juce::String variableText (zek::Object& object, const char* name)
{
    auto* variable = object.findVariable (name);
    // A variable that does not exist yields a text such as "<no fontSize>", so the comparison
    // fails with a readable message and no null pointer is followed.
    return variable != nullptr ? zek::Object::exportState (*variable, false, false)->toText() : "<no " + juce::String (name) + ">";
}

//==============================================================================
TEST_F (ValueWidgetLibraryTest, RegistersItsClassesInTheListOrderWithTheGeneratorSecond)
{
    auto* library = findFloxSubLibrary ("ValueWidget");
    ASSERT_NE (library, nullptr);
    EXPECT_EQ (library->getLibraryName(), "ValueWidget");

    // The names come from the library in its own order. The loop below collects the expected ones
    // from the table, and the two lists meet after it.
    const auto registered = registeredClassNames (*library);
    juce::StringArray expected;

    for (auto& row : getValueWidgetLibraryTable())
    {
        SCOPED_TRACE (row.name);
        auto* cls = zek::findClass (row.name);

        expected.add (row.name);
        // A missing class ends the test at this point, with its name in the trace, before the
        // order is compared.
        ASSERT_NE (cls, nullptr);
        // The lookup by name is not limited to one library, so this makes sure that the class
        // found belongs to ValueWidget and not to another part of Flox.
        EXPECT_EQ (cls->getLibrary(), library);
        // The static accessor and the registry must lead to the same metaclass object; two
        // separate instances of one class would show up here.
        if (row.accessor != nullptr)
            EXPECT_EQ (row.accessor(), cls);
    }

    // Compared as one line of text, so that a missing, extra, repeated or swapped class is visible
    // in a single failure message. No name in the table contains a space, so the joined text stays
    // unambiguous.
    EXPECT_EQ (registered.joinIntoString (" "), expected.joinIntoString (" "));

    // The one generator, registered after the first class: its classes are designed widgets.
    ASSERT_EQ (library->getNumGenerators(), 1);
    EXPECT_EQ (library->getGeneratorAt (0)->getName(), "DesignedValueWidget");
    // This class has no row of its own, since it comes from the generator when the name with its
    // argument is looked up. It is also the base that the table gives for
    // PresetSelectorDefaultWidget.
    auto* generated = zek::findClass ("DesignedValueWidget(PresetSelector)");
    ASSERT_NE (generated, nullptr);
    EXPECT_TRUE (generated->inheritsFrom (DesignedObjectValueWidgetClass::getInstance()));
}

// Compares each row's remaining columns with the registered class. The comparison itself is done
// by expectLibraryClass; the loop supplies the class and the row's expectations.
TEST_F (ValueWidgetLibraryTest, EachClassHasItsBaseAbstractnessAttributesVariablesAndDefaults)
{
    for (auto& row : getValueWidgetLibraryTable())
    {
        SCOPED_TRACE (row.name);
        auto* cls = zek::findClass (row.name);
        ASSERT_NE (cls, nullptr);

        // Declared inside the loop, so each row starts with an empty holder and lets go of its
        // object before the next row begins.
        LibraryObjectPtr instance;
        expectLibraryClass (*cls, row.base, row.abstract, row.attributes, row.variables, instance);
        // A failed ASSERT inside expectLibraryClass leaves only that function, so the loop has to
        // ask for itself. Stopping here keeps one broken row from being followed by failures of
        // the rows after it.
        if (HasFatalFailure())
            return;
    }
}

// Looks at what creation by name gives: nothing for the abstract classes, and for a slider
// orientation, a label and an enumeration widget an object that already holds its declared
// defaults.
TEST_F (ValueWidgetLibraryTest, AbstractClassesGiveNothingByNameAndTheOthersTheirDefaults)
{
    for (auto* name : { "ProgressionWidget", "DraggablePercentageValueWidget", "ComboBoxWeakPointerWidget" })
        EXPECT_EQ (makeByName (name), nullptr) << name;

    // The weak-pointer combo box is registered, abstract in its class and in code alike: its
    // subclasses supply the choices.
    ASSERT_NE (zek::findClass ("ComboBoxWeakPointerWidget"), nullptr);
    // Two separate facts have to agree. The first is the flag in the class description; the second
    // is known to the C++ compiler and means that the type still has a pure virtual function.
    EXPECT_TRUE (zek::findClass ("ComboBoxWeakPointerWidget")->isAbstract());
    EXPECT_TRUE (std::is_abstract_v<ComboBoxWeakPointerWidget>);

    // An enumeration object starts on an element too: a new orientation is "leftToRight", the one
    // with value 0.
    auto orientation = makeByName ("SliderOrientation");
    auto* enumeration = dynamic_cast<zek::Enumeration*> (orientation.get());
    ASSERT_NE (enumeration, nullptr);
    EXPECT_EQ (dynamic_cast<SliderOrientation*> (enumeration) != nullptr, true);
    EXPECT_EQ (zek::Object::exportState (*enumeration, false, false)->toText(), normalisedStateText ("\"leftToRight\""));

    auto* orientationClass = dynamic_cast<zek::EnumerationClass*> (zek::findClass ("SliderOrientation"));
    ASSERT_NE (orientationClass, nullptr);
    const juce::StringArray elements { "leftToRight", "bottomToTop", "rightToLeft", "topToBottom" };
    // The count is asserted first, which keeps getElement (i) within range in the loop below.
    ASSERT_EQ (orientationClass->getNumElements(), elements.size());
    for (int i = 0; i < elements.size(); ++i)
    {
        EXPECT_EQ (orientationClass->getElement (i).name, elements[i]);
        // The values are the positions, 0 to 3. Inserting an element before the last would
        // therefore change the value of those after it.
        EXPECT_EQ (orientationClass->getElement (i).value, i);
        EXPECT_TRUE (orientationClass->getElement (i).labels.empty());
    }

    // A label made by name: 12 points, bottom left, white at half opacity.
    auto label = makeByName ("LabelStringWidget");
    ASSERT_NE (label, nullptr);
    EXPECT_EQ (variableText (*label, "fontSize"), normalisedStateText ("12"));
    EXPECT_EQ (variableText (*label, "justification"), normalisedStateText ("\"bottomLeft\""));
    auto* labelWidget = dynamic_cast<LabelStringWidget*> (label.get());
    ASSERT_NE (labelWidget, nullptr);
    const auto colour = labelWidget->textColor.getColour();
    // Opacity is set to full before comparing, so this line checks red, green and blue alone.
    EXPECT_EQ (colour.withAlpha (1.0f), juce::Colours::white);
    // A juce::Colour keeps alpha in 8 bits, where one half cannot be stored exactly: 127 / 255 is
    // 0.498 and 128 / 255 is 0.502. The tolerance of 0.01 accepts either.
    EXPECT_NEAR (colour.getFloatAlpha(), 0.5f, 0.01f);

    // A justification declared under another of its names is written under its primary one.
    auto enumerationWidget = makeByName ("EnumerationDefaultWidget");
    ASSERT_NE (enumerationWidget, nullptr);
    // The table's row for this class says "centredLeft", the text of the declaration. Here the
    // value is exported again from a live object, and that is where the primary name comes out.
    EXPECT_EQ (variableText (*enumerationWidget, "justification"), normalisedStateText ("\"middleLeft\""));
}

// The three angle editors reuse the number editor, but each must replace the inherited "target"
// attribute with Angle. Without that they would be described as editors for any number.
TEST_F (ValueWidgetLibraryTest, TheBoundedAngleEditorsEditAnglesThoughTheirBaseEditsAnyNumber)
{
    auto* number = zek::findClass ("NumberDefaultWidget");
    ASSERT_NE (number, nullptr);
    ASSERT_NE (number->getAttribute ("target"), nullptr);
    // Checked on the base first, so that Angle on the subclasses below is seen to be their own
    // setting and not something the base already says.
    EXPECT_EQ (number->getAttribute ("target")->toText(), normalisedStateText ("Number"));

    for (auto* name : { "SignedAngleDefaultWidget", "SingleTurnAngleDefaultWidget", "PositiveAngleDefaultWidget" })
    {
        SCOPED_TRACE (name);
        auto* cls = zek::findClass (name);
        ASSERT_NE (cls, nullptr);
        // Compares the direct base, which is stricter than inheritsFrom: a class placed between
        // the two would fail here.
        EXPECT_EQ (cls->getBaseClass(), number);
        ASSERT_NE (cls->getAttribute ("target"), nullptr);
        EXPECT_EQ (cls->getAttribute ("target")->toText(), normalisedStateText ("Angle"));
        // The temporary holder lives until the end of this statement, so the raw pointer taken
        // from it is still valid when it is compared with null. It must not be kept beyond this
        // line.
        EXPECT_NE (dynamic_cast<NumberDefaultWidget*> (makeByName (name).get()), nullptr);
    }
}

// The hooks are how other Flox code reaches widgets of this library. They must be set while Flox
// is loaded and empty after it is removed, since a hook left behind would call into a library that
// is gone.
TEST_F (ValueWidgetLibraryTest, TheHooksItInstallsAnswerWhileItIsLoadedOnly)
{
    auto checkHooks = [] (bool loaded)
    {
        SCOPED_TRACE (loaded ? "loaded" : "unloaded");
        // Asked for on each call and not captured once, because the metaclass from before the
        // unload is not the one to use after the reload.
        auto* number = NumberDefaultWidgetClass::getInstance();
        EXPECT_EQ (stretchesInValueWidgetStack.get() != nullptr, loaded) << "stretchesInValueWidgetStack";
        EXPECT_EQ (triggerWidgetMaker.get() != nullptr, loaded) << "triggerWidgetMaker";
        EXPECT_EQ (ownedMenuWidgetMaker.get() != nullptr, loaded) << "ownedMenuWidgetMaker";
        EXPECT_EQ (reloadDesignedWidgetClass.get() != nullptr, loaded) << "reloadDesignedWidgetClass";
        EXPECT_EQ (isDesignedWidget.get() != nullptr, loaded) << "isDesignedWidget";
        EXPECT_EQ (labelStringWidgetMaker.get() != nullptr, loaded) << "labelStringWidgetMaker";
        // The hooks are called only in the loaded state; unloaded, there is neither a hook nor a
        // metaclass to pass to it.
        if (loaded)
        {
            ASSERT_NE (number, nullptr);
            // The fallback given to callOr is the opposite of the answer expected: false where the
            // number editor must give true, and true where the label must give false. An unset
            // hook therefore fails both lines and cannot pass by its fallback.
            EXPECT_TRUE (stretchesInValueWidgetStack.callOr (false, number));
            EXPECT_FALSE (stretchesInValueWidgetStack.callOr (true, LabelStringWidgetClass::getInstance()));
        }
    };

    checkHooks (true);

    auto* topLevel = zek::TopLevelLibrary::getInstance();
    // The default objects are reset while the classes are still registered, and the library is
    // removed after that. Both unloading tests keep this order.
    topLevel->resetDefaultObjects();
    // Takes out all of Flox, of which ValueWidget is one sub-library.
    topLevel->removeLibrary ("Flox");
    checkHooks (false);

    // A new library object is handed over, and the top-level library becomes its owner. A failed
    // check above does not prevent this step, since an ASSERT inside the lambda leaves only the
    // lambda, so the tests that follow find Flox loaded again.
    topLevel->addLibrary (std::make_unique<FloxLibrary>());
    checkHooks (true);
}

// Goes through the table twice, once with Flox removed and once with it loaded again. The checks
// in between are EXPECTs and do not end the test, so a failure while Flox is out does not skip the
// reload.
TEST_F (ValueWidgetLibraryTest, AfterUnloadingNoClassNorDesignedClassResolvesUntilItLoadsAgain)
{
    // A class the generator made goes with it.
    ASSERT_NE (zek::findClass ("DesignedValueWidget(ProgressionStatistics)"), nullptr);

    auto* topLevel = zek::TopLevelLibrary::getInstance();
    topLevel->resetDefaultObjects();
    topLevel->removeLibrary ("Flox");

    for (auto& row : getValueWidgetLibraryTable())
    {
        // The registry and the static accessor are two separate ways to a class, and both must
        // give null. A metaclass that dropped its registration but kept its instance pointer would
        // pass this line and fail the next check.
        EXPECT_EQ (zek::findClass (row.name), nullptr) << row.name;

        if (row.accessor != nullptr)
        {
            EXPECT_EQ (row.accessor(), nullptr) << row.name;
        }
    }

    // The generated classes have no rows in the table, so the loop above does not cover them and
    // they are looked up by name here.
    for (auto* generated : { "DesignedValueWidget(ProgressionStatistics)", "DesignedValueWidget(PresetSelector)" })
        EXPECT_EQ (zek::findClass (generated), nullptr) << generated;

    topLevel->addLibrary (std::make_unique<FloxLibrary>());

    for (auto& row : getValueWidgetLibraryTable())
    {
        if (row.accessor != nullptr)
        {
            // After the reload each accessor must return the instance that is registered now; one
            // that still gave the instance from before the unload would differ from what the
            // lookup finds.
            EXPECT_EQ (row.accessor(), zek::findClass (row.name)) << row.name;
        }
    }

    // Shows that the generator came back as well, as this name resolves only through it.
    EXPECT_NE (zek::findClass ("DesignedValueWidget(PresetSelector)"), nullptr);
}

} // namespace
} // namespace flox::test::valuewidgetlibrary
