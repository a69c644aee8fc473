/*
 * Checks an enumeration whose labels and integers are data of each object instead of a list fixed
 * in its class. The object stores only the text of its choice; the integer is looked up among the
 * elements when asked for, so the text may name no element at all. The tests follow that split
 * through conversions, hints, exports, loading and assignment, and finally through a dynamic
 * variable that takes its elements from a prototype.
 */
#include "MediaTypeTestSupport.h"

#include "PalvoSDK/Type/CustomEnumeration.h"
#include "Zek/Core/ObjectExporter.h"

namespace palvo::mediatest
{
namespace
{

using MediaCustomEnumerationTest = MediaTypeTest;

// Builds an enumeration from value and label pairs and then sets its text, which need not be one
// of the labels. The result is null if the class cannot be created.
CreatedObject<CustomEnumeration> makeEnumeration (std::initializer_list<std::pair<int, const char*>> elements, const char* text = "")
{
    auto enumeration = createMediaObject<CustomEnumeration> ("CustomEnumeration");

    if (enumeration != nullptr)
    {
        for (auto& [value, label] : elements)
            enumeration->addElement (label, value);

        enumeration->setValue (text);
    }

    return enumeration;
}

TEST_F (MediaCustomEnumerationTest, LabelsSelectValuesAndIntegersSelectLabels)
{
    auto onOff = makeEnumeration ({ { 0, "Off" }, { 1, "On" } }, "On");
    ASSERT_NE (onOff, nullptr);
    EXPECT_EQ (onOff->getSelectedValue(), 1);

    // Starts at 7, which is no element's value, so the 1 read below must come from the assignment.
    zek::Integer integer (7);
    ASSERT_TRUE (onOff->isConvertibleTo (integer));
    EXPECT_TRUE (onOff->assignTo (integer));
    EXPECT_EQ (integer.getValue(), 1);

    integer.setValue (0);
    EXPECT_TRUE (onOff->canAssignFrom (integer));
    EXPECT_TRUE (onOff->assignFrom (integer));
    EXPECT_EQ (onOff->getValue(), "Off");
    // No element has the value 5, so the text stays "Off" instead of becoming empty.
    integer.setValue (5);
    onOff->assignFrom (integer);
    EXPECT_EQ (onOff->getValue(), "Off");

    // A label no longer in the list selects 0; any text still assigns as the text.
    onOff->setValue ("Maybe");
    // 0 is also the value of "Off", so a result of 0 does not tell a missing label from a real
    // choice.
    EXPECT_EQ (onOff->getSelectedValue(), 0);
    zek::StringObject text ("On");
    EXPECT_TRUE (onOff->assignFrom (text));
    EXPECT_EQ (onOff->getSelectedValue(), 1);

    // The first match wins, by label and by value.
    auto twice = makeEnumeration ({ { 3, "A" }, { 4, "A" }, { 3, "B" } }, "A");
    EXPECT_EQ (twice->getSelectedValue(), 3);
    twice->selectValue (3);
    EXPECT_EQ (twice->getValue(), "A");
    twice->selectValue (4);
    EXPECT_EQ (twice->getValue(), "A");

    // getChoices appends to the caller's array and keeps duplicate labels, so a caller that wants
    // only these labels must pass an empty array.
    juce::StringArray choices { "kept" };
    twice->getChoices (choices);
    EXPECT_EQ (choices, juce::StringArray ({ "kept", "A", "A", "B" }));
}

TEST_F (MediaCustomEnumerationTest, HintsShowValuesThatAreNotTheirPosition)
{
    // 10 stands at position 0 and 20 at position 1, so both differ from their position and get a
    // hint. An unknown label gets an empty one.
    auto levels = makeEnumeration ({ { 10, "Low" }, { 20, "High" } });
    EXPECT_EQ (levels->getChoiceHint ("Low"), "10");
    EXPECT_EQ (levels->getChoiceDescription ("High"), "20");
    EXPECT_EQ (levels->getChoiceHint ("Medium"), "");

    // "A" and "B" have the values 0 and 1 of their positions and need no hint; "C" is at position
    // 2 but has the value 5.
    auto counted = makeEnumeration ({ { 0, "A" }, { 1, "B" }, { 5, "C" } });
    EXPECT_EQ (counted->getChoiceHint ("A"), "");
    EXPECT_EQ (counted->getChoiceHint ("B"), "");
    EXPECT_EQ (counted->getChoiceHint ("C"), "5");

    // The elements are read-only and hidden from editors.
    auto* cls = zek::findClass ("CustomEnumeration");
    // Finds the elements as the last declared variable, so a variable declared after them would
    // break this lookup.
    auto* declaration = cls->getVariableDeclarationAt (cls->getNumVariables() - 1);
    ASSERT_NE (declaration, nullptr);
    EXPECT_EQ (declaration->getName(), "elements");
    EXPECT_TRUE (declaration->isReadOnly());
    zek::IgnoreVariableDependenciesDeclarator declarator;
    EXPECT_FALSE (counted->isVariableVisible (counted->elements, declarator));
    EXPECT_EQ (counted->elements.getClassName(), "OwnedVector(CustomEnumerationElement)");
}

TEST_F (MediaCustomEnumerationTest, OrdinaryExportsKeepTheLabelAndFullOnesTheElements)
{
    auto levels = makeEnumeration ({ { 10, "Low" }, { 20, "High" } }, "High");

    // Without flags the export skips the read-only elements, which leaves only the label.
    auto plain = zek::StateObjectExporter::objectToState (*levels, 0, false);
    ASSERT_EQ (plain->getNumVariables(), 1);
    EXPECT_EQ (plain->findVariableValue ("value")->getString(), "High");

    // This flag adds the read-only variables, so the State can rebuild the enumeration in an
    // object that has no elements.
    auto full = zek::StateObjectExporter::objectToState (*levels, zek::ObjectExporter::exportReadOnlyVariables, false);
    ASSERT_EQ (full->getNumVariables(), 2);
    ASSERT_NE (full->findVariableValue ("elements"), nullptr);

    // The full State makes an equal enumeration; the plain one only sets the text.
    auto copy = createMediaObject<CustomEnumeration> ("CustomEnumeration");
    ASSERT_TRUE (zek::loadObjectFromState (*copy, zek::getCurrentExecutionContext(), full, false));
    EXPECT_TRUE (copy->equals (*levels));
    EXPECT_EQ (copy->getSelectedValue(), 20);

    auto bare = makeEnumeration ({ { 1, "One" } });
    // The plain State replaces the text but leaves the element "One" in place, so "High" names
    // nothing here. Both objects now hold "High", which means equals must compare the elements
    // too.
    ASSERT_TRUE (zek::loadObjectFromState (*bare, zek::getCurrentExecutionContext(), plain, false));
    EXPECT_EQ (bare->getValue(), "High");
    EXPECT_EQ (bare->elements.getNumElements(), 1);
    EXPECT_FALSE (bare->equals (*levels));

    // A quoted string alone loads as the text and keeps the elements, so "One" finds its value 1.
    EXPECT_TRUE (loadText (*bare, "\"One\""));
    EXPECT_EQ (bare->getSelectedValue(), 1);

    // Assigning carries the elements only from an enumeration that has some.
    auto target = makeEnumeration ({ { 7, "Seven" } }, "Seven");
    levels->assignTo (*target);
    EXPECT_TRUE (target->equals (*levels));
    auto empty = makeEnumeration ({}, "Other");
    // The text is taken over, but the two elements that came from levels stay, although neither is
    // labelled "Other".
    empty->assignTo (*target);
    EXPECT_EQ (target->getValue(), "Other");
    EXPECT_EQ (target->elements.getNumElements(), 2);
}

TEST_F (MediaCustomEnumerationTest, DynamicVariableTakesThePrototypesElements)
{
    auto* enumerationClass = zek::findClass ("CustomEnumeration");
    // The enumeration has its own dynamic variable class, derived from the generic one, and it is
    // found through the association rather than by a composed name.
    auto* variableClass = enumerationClass->findAssociatedClass ("DynamicVariable");
    ASSERT_EQ (variableClass, zek::findClass ("CustomEnumerationDynamicVariable"));
    EXPECT_EQ (variableClass->getBaseClass(), zek::findClass ("DynamicVariable(CustomEnumeration)"));

    auto prototype = makeEnumeration ({ { 0, "Red" }, { 1, "Green" }, { 2, "Blue" } }, "Green");
    CreatedObject<zek::DynamicVariable> variable (zek::DynamicVariable::createDynamicVariable (variableClass, "Colour", *prototype, nullptr, {}));
    ASSERT_NE (variable, nullptr);
    EXPECT_NE (dynamic_cast<CustomEnumerationDynamicVariable*> (variable.get()), nullptr);
    auto* value = dynamic_cast<CustomEnumeration*> (variable->getValue());
    ASSERT_NE (value, nullptr);
    EXPECT_EQ (value->elements.getNumElements(), 3);

    // Declared again from the prototype: whatever the value held, it ends with the three elements.
    value->elements.clear (true);
    value->addElement ("Old", 9);
    value->setValue ("Old");
    // The update replaces the elements but keeps the text the user chose, so "Old" survives
    // although no element carries that label any more.
    variable->update (prototype.get(), nullptr, {});
    ASSERT_EQ (value->elements.getNumElements(), 3);
    juce::StringArray labels;
    value->getChoices (labels);
    EXPECT_EQ (labels, juce::StringArray ({ "Red", "Green", "Blue" }));
    EXPECT_EQ (value->getValue(), "Old");

    // Its own value as the prototype changes nothing.
    variable->update (value, nullptr, {});
    EXPECT_EQ (value->elements.getNumElements(), 3);
}

} // namespace
} // namespace palvo::mediatest
