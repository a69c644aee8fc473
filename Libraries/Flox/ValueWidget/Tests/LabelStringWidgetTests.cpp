/*
 * Checks a label widget piece by piece: its starting values, the text it derives from its target,
 * the size it asks for, the layouts it causes in its parent and the mouse clicks it accepts.
 * Labels come either from make(), which goes through the class registry, or from the plain
 * constructor. The two start with different values, so a test that depends on a default sets or
 * asserts it first.
 */
#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/ValueWidget/LabelStringWidget.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/StringObject.h"

namespace flox::test
{
namespace
{

using LabelStringWidgetTest = FloxObjectsTest;

/** A parent widget that counts how often it is asked to lay its children out. */
class LayoutSpyWidget : public LegacyWidget
{
public:
    int numLayouts = 0;
    // The test using this spy never sizes the parent itself, so a rise in the count comes from
    // what the label or its target did.
    void resized() override     { ++numLayouts; }
};

//==============================================================================
TEST_F (LabelStringWidgetTest, CodeAndTheClassRegistryStartFromTheirOwnValues)
{
    auto* declared = make<LabelStringWidget> ("LabelStringWidget");
    ASSERT_NE (declared, nullptr);
    const LabelStringWidget constructed;

    struct Expected { const LabelStringWidget* widget; const char* origin; juce::int64 justification; float alpha; bool friendlyName; };

    for (const auto& c : { Expected { declared,     "class registry", zek::Justification::bottomLeft, 0.5f, true },
                           Expected { &constructed, "constructor",    zek::Justification::middleLeft, 0.7f, false } })
    {
        SCOPED_TRACE (c.origin);
        EXPECT_EQ (c.widget->fontSize.getValue(), 12);
        EXPECT_EQ (c.widget->justification.getValue(), c.justification);
        // Alpha is forced to 1 here so that only red, green and blue are compared; the next check
        // covers the alpha that was really set.
        EXPECT_EQ (c.widget->textColor.getColour().withAlpha (1.0f), juce::Colours::white);
        // juce::Colour keeps alpha in 8 bits, so 0.5 comes back as roughly 0.498 or 0.502. The
        // tolerance of 0.01 covers that step and still tells 0.5 from 0.7.
        EXPECT_NEAR (c.widget->textColor.getColour().getFloatAlpha(), c.alpha, 0.01f);
        EXPECT_EQ (c.widget->usesTargetFriendlyName.getValue(), c.friendlyName);
        EXPECT_EQ (c.widget->textRotation.getValue(), 0.0);
        EXPECT_FALSE (c.widget->draggable.getValue());
        EXPECT_FALSE (c.widget->wordWrap.getValue());
    }

    EXPECT_EQ (zek::Justification::middleLeft, 1) << "element 1: left, vertically centred";
    EXPECT_TRUE (declared->handlesNullTarget()) << "a label shows its caption without a target";
}

TEST_F (LabelStringWidgetTest, TheTextComesFromTheKindOfTarget)
{
    // This widget serves only as a holder of variables: its fontSize is the number target and its
    // justification the enumeration target of the label under test.
    auto* owner = make<LabelStringWidget> ("LabelStringWidget");
    auto* label = make<LabelStringWidget> ("LabelStringWidget");
    ASSERT_NE (label, nullptr);

    // A number variable: its friendly name by default, its value's text when asked.
    auto& number = owner->fontSize;
    number.setValue (27);
    // If the name and the value's text were equal, the two checks below could not tell which of
    // them the label shows.
    ASSERT_NE (number.getName(), number.toString());
    label->setTarget (&number, true);
    EXPECT_EQ (label->getLabelText(), number.getName());
    label->usesTargetFriendlyName.setValue (false);
    EXPECT_EQ (label->getLabelText(), "27");

    // An enumeration: its element's name, whichever way the flag points.
    auto& justification = owner->justification;
    justification.setValue (zek::Justification::topCenter);
    label->setTarget (&justification, true);
    for (const bool friendly : { false, true })
    {
        label->usesTargetFriendlyName.setValue (friendly);
        EXPECT_EQ (label->getLabelText(), justification.getElementName()) << friendly;
        // Rules out the variable's own name, which is what a number target would give while the
        // flag is true.
        EXPECT_NE (label->getLabelText(), justification.getName());
    }

    // A string: its text, whichever way the flag points.
    auto* text = make<zek::StringObject> ("String");
    text->setValue ("Stage left");
    label->setTarget (text, true);
    EXPECT_EQ (label->getLabelText(), "Stage left");
    label->usesTargetFriendlyName.setValue (false);
    EXPECT_EQ (label->getLabelText(), "Stage left");
}

TEST_F (LabelStringWidgetTest, TheDefaultSizeIsTheMeasuredTextTurnedToTheNearestQuarter)
{
    LabelStringWidget label;
    label.caption.setValue ("Output level");
    ASSERT_EQ (label.fontSize.getValue(), 12);

    // The measured width at the font size of 12 gets 5 extra pixels; the height below is 12 * 1.5
    // = 18.
    const int textWidth = juce::Font (12.0f).getStringWidth ("Output level") + 5;
    const int textHeight = 18;

    // Degrees, and whether the text stands on its side: turned either way by a quarter (a tab
    // label on a bar at the left is turned by -90 degrees), not when upside down.
    const struct { double degrees; bool swapped; } cases[] = {
        { 0.0, false }, { 44.0, false }, { 45.0, true }, { 90.0, true }, { 180.0, false },
        { 270.0, true }, { 360.0, false }, { 450.0, true }, { -90.0, true }, { -180.0, false },
        { -44.0, false }, { -46.0, true }, { -270.0, true },
    };

    // The switch lies at 45 degrees: 44 keeps width and height, 45 swaps them. Angles beyond a
    // full turn wrap, so 450 acts as 450 - 360 = 90 and swaps.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.degrees);
        label.textRotation.setDegrees (c.degrees);
        int width = 0, height = 0;
        label.computeDefaultSize (width, height);
        EXPECT_EQ (width, c.swapped ? textHeight : textWidth);
        EXPECT_EQ (height, c.swapped ? textWidth : textHeight);
    }

    // Other font sizes: 1.5 times the size, truncated.
    label.textRotation.setDegrees (0.0);
    // 13 * 1.5 is 19.5, which is cut to 19 rather than rounded to 20; a font size of 0 gives a
    // height of 0.
    for (const auto& [size, height] : { std::pair { 13, 19 }, std::pair { 20, 30 }, std::pair { 0, 0 } })
    {
        label.fontSize.setValue (size);
        int w = 0, h = 0;
        label.computeDefaultSize (w, h);
        EXPECT_EQ (h, height) << size;
    }
}

TEST_F (LabelStringWidgetTest, ANewTargetOrAChangedOneMakesTheParentLayOutAgain)
{
    LayoutSpyWidget parent;
    auto* label = make<LabelStringWidget> ("LabelStringWidget");
    label->setParent (&parent);
    auto* text = make<zek::StringObject> ("String");

    label->setTarget (text, false);
    // Setting the target may already have caused layouts, so the count is taken here and later
    // checks look for a rise, not for a fixed number.
    const int before = parent.numLayouts;
    label->updateTarget();
    const int afterUpdate = parent.numLayouts;
    EXPECT_GT (afterUpdate, before);

    text->setValue ("a longer text than before");
    EXPECT_GT (parent.numLayouts, afterUpdate) << "a change of the target asks for a layout";

    // The parent is a local that ends with this test body, while the label is held by the fixture,
    // so the link has to be cut first.
    label->setParent (nullptr);
}

TEST_F (LabelStringWidgetTest, OnlyADraggableLabelTakesTheMouse)
{
    for (const bool draggable : { false, true })
    {
        LabelStringWidget label;
        // The flag is set before initialize(), so each round covers the state taken up at
        // initialization, not a change made to a label already shown.
        label.draggable.setValue (draggable);
        label.initialize();

        // Both flags start at the opposite of what is expected, so a label that left its click
        // settings untouched could not pass by chance.
        bool self = ! draggable, children = true;
        label.getInterceptsMouseClicks (self, children);
        EXPECT_EQ (self, draggable);
        EXPECT_FALSE (children);
        label.deinitialize();
    }
}

} // namespace
} // namespace flox::test
