/*
 * Drives the number widget through its label as a user would, by dragging and typing, and checks
 * the resulting value, the shown text and the undo history. The fixture's numbers differ in range,
 * unit and kind, and their starting values enter the expected results, so a test that reuses a
 * number either restores it or counts on what the previous case left. Drags and typed text each
 * have to end as one named history step. The later tests cover what is displayed: how decimals are
 * shortened to the available width, the red text of a changed value, and the completion bar.
 */
#include "Flox/ValueWidget/Tests/NumberWidgetTestSupport.h"

#include "Flox/Core/StackBasedValueWidget.h"

namespace flox::test
{
namespace
{

using NumberDefaultWidgetTest = NumberWidgetTest;

/** The width the number widget needs to show text with unit whole, triangles included. */
int widthToShow (const juce::String& text, const juce::String& unit)
{
    // The measured string is the text, two blanks and the unit, rounded up to whole pixels, plus
    // 16 for the triangles. The blanks count even when unit is empty. Callers subtract 1 for a
    // width that is just too narrow, or 16 when the triangles are switched off.
    const juce::Font font (NumberDefaultWidget::fittingFontHeight);
    return (int) std::ceil (font.getStringWidthFloat (text + "  " + unit)) + 16;
}

/** The value set by typing text into the widget's label, as a user does. */
void typeInto (NumberDefaultWidget& widget, const juce::String& text)
{
    // The window comes first, since the editor takes the keyboard focus. The false given to
    // hideEditor keeps the typed text instead of discarding it. A failed ASSERT in here leaves
    // this helper but not the calling test, which goes on to its own checks.
    NumberWidgetTest::putOnScreen (widget);
    auto* label = widget.getContentComponent();
    ASSERT_NE (label, nullptr);
    label->showEditor();
    ASSERT_NE (label->getCurrentTextEditor(), nullptr);
    label->getCurrentTextEditor()->setText (text);
    label->hideEditor (false);
}

//==============================================================================
TEST_F (NumberDefaultWidgetTest, TheClassesAreRegisteredWithTheirDefaultsAndStretchInAStack)
{
    auto* widget = dynamic_cast<NumberDefaultWidget*> (createValueWidgetByClassName ("NumberDefaultWidget", &numbers->real, nullptr));
    ASSERT_NE (widget, nullptr);
    widget->addReference();
    EXPECT_TRUE (widget->displayTriangles.getValue());
    EXPECT_FALSE (widget->displayCompletionInBackground.getValue());
    EXPECT_EQ (widget->multiplicationFactor.getValue(), 1);
    EXPECT_EQ (widget->precision.getValue(), 0);
    EXPECT_TRUE (widget->paintRectangleWhenFocused.getValue());
    // This widget was not made by the fixture's makeWidget, so the fixture does not hold it and
    // the reference taken above is given back here.
    widget->releaseReference (true);

    // The look-and-feel's choice by class name reaches it for every number, through the base classes.
    for (zek::Object* number : { (zek::Object*) &numbers->real, (zek::Object*) &numbers->count, (zek::Object*) &numbers->percent })
    {
        auto* chosen = createDefaultValueWidget (number, nullptr);
        ASSERT_NE (chosen, nullptr);
        chosen->addReference();
        EXPECT_EQ (chosen->getClass(), zek::findClass ("NumberDefaultWidget")) << chosen->getClass()->getName();
        chosen->releaseReference (true);
    }

    auto* numberClass = zek::findClass ("NumberDefaultWidget");
    ASSERT_NE (numberClass, nullptr);
    EXPECT_TRUE (stretchesInValueWidgetStack.callOr (false, numberClass));

    for (auto* name : { "PositiveAngleDefaultWidget", "SignedAngleDefaultWidget", "SingleTurnAngleDefaultWidget" })
    {
        auto* cls = zek::findClass (name);
        ASSERT_NE (cls, nullptr) << name;
        EXPECT_TRUE (cls->inheritsFrom (numberClass)) << name;
        EXPECT_TRUE (stretchesInValueWidgetStack.callOr (false, cls)) << name;
        EXPECT_EQ (cls->getClassAttribute ("target", nullptr), zek::findClass ("Angle")) << name;
        // makeWidget is asked for the general ObjectValueWidget, so the outer cast is what proves
        // that the angle widget is a number widget. The target is a plain real: creating the
        // widget by class name works although its declared target is Angle.
        EXPECT_NE (dynamic_cast<NumberDefaultWidget*> (makeWidget<ObjectValueWidget> (&numbers->real, 120, 22, name)), nullptr) << name;
    }
}

TEST_F (NumberDefaultWidgetTest, TheLabelTakesItsCharactersLengthAndUnitFromTheTarget)
{
    auto* widget = makeWidget (&numbers->ranged);
    auto* label = widget->getContentComponent();
    ASSERT_NE (label, nullptr);
    EXPECT_NE (dynamic_cast<NumberDefaultWidget::NumberLabel*> (label), nullptr);
    EXPECT_EQ (label->getName(), "label");
    EXPECT_EQ (label->allowedCharacters, "()+-*/0123456789.e") << "the real class's characters";
    EXPECT_EQ (label->maximumLength, 14) << "the default";
    EXPECT_EQ (label->unit, "dB");
    EXPECT_EQ (label->getText(), "3 dB");
    EXPECT_EQ (label->getJustificationType(), juce::Justification (juce::Justification::centredLeft));
    EXPECT_EQ (label->getBounds(), widget->getLocalBounds());

    numbers->ranged.setValue (42.5);
    EXPECT_EQ (label->getText(), "42.5 dB") << "a target change rewrites the text";
}

TEST_F (NumberDefaultWidgetTest, WithoutANumberTheWidgetShowsNothingAndItsOperationsDoNothing)
{
    // A null target still yields a widget; what it lacks is the label, so callers must check
    // getContentComponent before using it.
    auto* widget = makeWidget (nullptr);
    EXPECT_EQ (widget->getContentComponent(), nullptr);
    EXPECT_EQ (widget->getDisplayedValue(), 0.0);
    EXPECT_EQ (widget->parseValue ("12"), 0.0);
    EXPECT_EQ (widget->formatValue (3.0), "");
    widget->applyValue (4.0);
    widget->commitValue (5.0, nullptr);
    // Neither applyValue nor commitValue may leave a history step when there is no number to
    // change.
    EXPECT_TRUE (steps().isEmpty());

    auto* onText = makeWidget (&numbers->text);
    ASSERT_NE (onText, nullptr);
    EXPECT_FALSE (onText->hasTarget()) << "a string is no number target";
    EXPECT_EQ (onText->getContentComponent(), nullptr);
}

//==============================================================================
TEST_F (NumberDefaultWidgetTest, DragSpeedsFollowTheRangeTheStepAndTheMultiplicationFactor)
{
    // expected is the value after the drag, counted from the number's starting value. ranged
    // starts at 3, so 10 pixels at 0.1 give 4, and at 1 they give 13. count starts at 10, so 3
    // pixels give 13, or 16 with the factor 2.
    struct Case { const char* what; zek::Number* target; int factor; float pixels; double expected; };
    const Case cases[] =
    {
        { "range 0 to 100: 0.1 per pixel",                 &numbers->ranged,  1,  10.0f, 4.0 },
        { "and 1 per pixel with the factor 10",            &numbers->ranged,  10, 10.0f, 13.0 },
        { "an integer with a range: 1 per pixel",          &numbers->count,   1,  3.0f,  13.0 },
        { "times the factor",                              &numbers->count,   2,  3.0f,  16.0 },
        { "an integer without range at 0: 4 pixels stay",  &numbers->integer, 1,  4.0f,  0.0 },
        { "one unit every 5 pixels",                       &numbers->integer, 1,  5.0f,  1.0 },
        { "an unbounded real at 0: 0.01 per pixel",        &numbers->real,    1,  7.0f,  0.07 },
        { "the factor leaves unbounded targets alone",     &numbers->real,    10, 7.0f,  0.07 },
    };

    for (auto& c : cases)
    {
        // Several cases share a target, so the value is put back after each one. Without that, the
        // second case would start at 4 and end at 14 instead of 13.
        const auto before = c.target->getValueAsDouble();
        auto* widget = makeWidget (c.target);
        widget->multiplicationFactor.setValue (c.factor);
        // Heights grow downwards, so subtracting the pixels moves the mouse up, which raises the
        // value.
        drag (*widget->getContentComponent(), 50.0f, { 50.0f - c.pixels });
        EXPECT_NEAR (c.target->getValueAsDouble(), c.expected, 1e-9) << c.what;
        c.target->setValueFromDouble (before);
    }

    // The speed of an unbounded real depends on its size: 2 pixels at 5 per pixel add 10 to 500,
    // whereas near 0 a pixel is worth 0.01.
    numbers->real.setValue (500.0);
    auto* widget = makeWidget (&numbers->real);
    drag (*widget->getContentComponent(), 50.0f, { 48.0f });
    EXPECT_NEAR (numbers->real.getValue(), 510.0, 1e-9) << "an unbounded real at 500: 5 per pixel";
}

TEST_F (NumberDefaultWidgetTest, ADragIsOneStepNamedWithTheValueAndUnitAndStaysInTheRange)
{
    auto* widget = makeWidget (&numbers->ranged);
    auto* label = widget->getContentComponent();

    // Three moves belong to one press. Together they cover 40 pixels at 0.1 each, so 3 becomes 7,
    // and the history must show one step rather than three.
    drag (*label, 50.0f, { 45.0f, 40.0f, 10.0f });
    EXPECT_DOUBLE_EQ (numbers->ranged.getValue(), 7.0);
    ASSERT_EQ (steps().size(), 1);
    EXPECT_EQ (steps()[0], "Set " + widget->getTargetName (true) + " to 7 dB");
    EXPECT_EQ (label->getText(), "7 dB");

    widget->multiplicationFactor.setValue (10);
    // 550 pixels at 1 per pixel would lead far beyond the range, so the value stops at 100.
    drag (*label, 50.0f, { -500.0f });
    EXPECT_DOUBLE_EQ (numbers->ranged.getValue(), 100.0) << "constrained to the maximum";

    // Two drags made two steps, so two undos lead back to the starting 3.
    service.history.undo();
    service.history.undo();
    EXPECT_DOUBLE_EQ (numbers->ranged.getValue(), 3.0);
}

//==============================================================================
TEST_F (NumberDefaultWidgetTest, TypedTextIsArithmeticPercentagesAreHundredthsAndAllIsConstrained)
{
    // The order of the cases matters, because the values are not restored between them: the last
    // case expects the -4.5 that "-9/2" left in real. Typed percentages are divided by 100 before
    // the range applies, so 50 gives 0.5, while 250 gives 2.5 and is cut to 1. For the integer,
    // 7/2 is 3.5 and becomes 3.
    struct Case { const char* what; zek::Number* target; const char* typed; double expected; };
    const Case cases[] =
    {
        { "arithmetic",                     &numbers->real,    "2*(3+4)", 14.0 },
        { "division and a negative",        &numbers->real,    "-9/2",    -4.5 },
        { "a percentage is in hundredths",  &numbers->percent, "50",      0.5 },
        { "and constrained",                &numbers->percent, "250",     1.0 },
        { "above the range",                &numbers->ranged,  "500",     100.0 },
        { "the integer class cuts decimals", &numbers->count,  "7/2",     3.0 },
        { "a bad expression goes to the class's parser", &numbers->real, "(1+", -4.5 },
    };

    for (auto& c : cases)
    {
        auto* widget = makeWidget (c.target);
        typeInto (*widget, c.typed);
        EXPECT_NEAR (c.target->getValueAsDouble(), c.expected, 1e-12) << c.what << ": " << c.typed;
    }
}

TEST_F (NumberDefaultWidgetTest, ATypedValueIsOneStepFromTheValueBeforeIt)
{
    numbers->percent.setValue (0.2);
    auto* widget = makeWidget (&numbers->percent);
    typeInto (*widget, "50");
    EXPECT_DOUBLE_EQ (numbers->percent.getValue(), 0.5);
    ASSERT_EQ (steps().size(), 1);
    // Just the beginning of the step's text is compared, which leaves open how the percentage
    // itself is written.
    EXPECT_TRUE (steps()[0].startsWith ("Set " + widget->getTargetName (true) + " to ")) << steps()[0];
    service.history.undo();
    EXPECT_DOUBLE_EQ (numbers->percent.getValue(), 0.2);
}

//==============================================================================
TEST_F (NumberDefaultWidgetTest, TrailingZerosGoWhileTheTextDoesNotFit)
{
    numbers->real.setValue (1.25);
    auto* widget = makeWidget (&numbers->real, 400);
    widget->precision.setValue (7);

    // A width of 10 is too small for any of these texts, so those cases show how far shortening
    // goes: zeros after the point are dropped, and the point with them when no decimal is left.
    // The zeros of 100 stand before the point and stay.
    struct Case { const char* what; int width; double value; int precision; const char* shown; };
    const Case cases[] =
    {
        { "wide enough: all decimals",       widthToShow ("1.2500000", ""), 1.25, 7, "1.2500000" },
        { "too narrow: the zeros go",        widthToShow ("1.25", ""),      1.25, 7, "1.25" },
        { "one zero short",                  widthToShow ("1.250", "") - 1, 1.25, 7, "1.25" },
        { "significant digits never go",     10,                            1.25, 7, "1.25" },
        { "3.000 becomes 3",                 10,                            3.0,  3, "3" },
        { "precision 2 when wide",           widthToShow ("1.50", ""),      1.5,  2, "1.50" },
        { "precision 2 when narrow",         widthToShow ("1.50", "") - 1,  1.5,  2, "1.5" },
        { "no point: never shortened",       10,                            100.0, 0, "100" },
    };

    for (auto& c : cases)
    {
        // formatValue depends on the widget's present precision and width, so both are set before
        // it is called. The value passed in need not be the one the target holds.
        widget->precision.setValue (c.precision);
        widget->setSize (c.width, 22);
        EXPECT_EQ (widget->formatValue (c.value), c.shown) << c.what;
    }

    // The label follows the width and the triangles' 16 pixels count.
    widget->precision.setValue (7);
    widget->setSize (widthToShow ("1.25", ""), 22);
    EXPECT_EQ (widget->getContentComponent()->getText(), "1.25");
    // Without triangles their 16 pixels are free for text, so the full text fits in a width that
    // is smaller by that amount.
    widget->displayTriangles.setValue (false);
    widget->setSize (widthToShow ("1.2500000", "") - 16, 22);
    EXPECT_EQ (widget->getContentComponent()->getText(), "1.2500000") << "without triangles the whole width counts";
}

TEST_F (NumberDefaultWidgetTest, TheUnitCountsInTheFitAndFollowsTheValue)
{
    numbers->ranged.setValue (1.5);
    // One pixel too narrow for "1.50" with its unit. If the unit were left out of the measurement,
    // "1.50" would fit and the zero would stay.
    auto* widget = makeWidget (&numbers->ranged, widthToShow ("1.50", "dB") - 1);
    widget->precision.setValue (2);
    EXPECT_EQ (widget->formatValue (1.5), "1.5");
    widget->setSize (widthToShow ("1.50", "dB"), 22);
    EXPECT_EQ (widget->getContentComponent()->getText(), "1.50 dB");
}

TEST_F (NumberDefaultWidgetTest, AnIntegerShowsWholeNumbersAndAValueNotHeldIsShownAsTheClassWould)
{
    // 12.6 is rounded to 13 here, unlike typed text, where 7/2 is cut to 3. The copy also brings
    // the target's range along, which turns 80 into 50.
    auto* widget = makeWidget (&numbers->count, 400);
    EXPECT_EQ (widget->formatValue (10.0), "10") << "the target's own text";
    EXPECT_EQ (widget->formatValue (12.6), "13") << "another value, through a copy of the target";
    EXPECT_EQ (widget->formatValue (80.0), "50") << "clamped to the range";
}

//==============================================================================
TEST_F (NumberDefaultWidgetTest, AValueOtherThanItsDefaultIsRedWhenTheDeclarationAsks)
{
    auto* flagged = makeWidget (&numbers->flagged);
    auto* plain = makeWidget (&numbers->ranged);
    const auto base = flagged->findColour (juce::Label::textColourId);
    const auto red = juce::Colour (255, 154, 124);
    // If the normal colour were this red, the comparisons below could not tell the two states
    // apart.
    ASSERT_NE (base, red);

    EXPECT_EQ (flagged->getContentComponent()->findColour (juce::Label::textColourId), base) << "at its default";
    numbers->flagged.setValue (3.0);
    EXPECT_EQ (flagged->getContentComponent()->findColour (juce::Label::textColourId), red);
    EXPECT_EQ (flagged->getContentComponent()->findColour (juce::TextEditor::textColourId), base) << "the editor is never red";
    numbers->flagged.setValue (2.0);
    EXPECT_EQ (flagged->getContentComponent()->findColour (juce::Label::textColourId), base);

    // ranged has left its default of 3 as well, but its declaration does not ask for the red text.
    numbers->ranged.setValue (9.0);
    EXPECT_EQ (plain->getContentComponent()->findColour (juce::Label::textColourId), base) << "not asked for";
}

TEST_F (NumberDefaultWidgetTest, TheCompletionBarShowsTheValuesPositionInItsRange)
{
    // Counts the painted pixels along the middle row. The image starts transparent and paint draws
    // the widget without its children, so the label's text does not add to the count.
    auto barWidth = [] (NumberDefaultWidget& widget)
    {
        juce::Image image (juce::Image::ARGB, widget.getWidth(), widget.getHeight(), true);
        juce::Graphics g (image);
        widget.paint (g);
        int filled = 0;

        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, widget.getHeight() / 2).getAlpha() != 0)
                ++filled;

        return filled;
    };

    // A width of 102 leaves 100 pixels inside the border, so the counts below read as percentages
    // of the range.
    auto* half = makeWidget (&numbers->share, 102);
    EXPECT_EQ (barWidth (*half), 0) << "off by default";
    half->displayCompletionInBackground.setValue (true);
    EXPECT_EQ (barWidth (*half), 50) << "5 of 0 to 10: half the inner width";

    // The bar's share is (15 - 10) / (20 - 10), hence 50 pixels. Measured from zero it would be 15
    // / 20, or 75, which is why this range does not start at 0.
    auto* upper = makeWidget (&numbers->upper, 102);
    upper->displayCompletionInBackground.setValue (true);
    EXPECT_EQ (barWidth (*upper), 50) << "15 in 10 to 20: half, counted from the minimum";
    numbers->upper.setValue (10.0);
    EXPECT_EQ (barWidth (*upper), 0) << "at the minimum: empty";
    numbers->upper.setValue (20.0);
    EXPECT_EQ (barWidth (*upper), 100) << "at the maximum: the inner width";

    auto* unbounded = makeWidget (&numbers->real, 102);
    unbounded->displayCompletionInBackground.setValue (true);
    EXPECT_EQ (barWidth (*unbounded), 0) << "no range, no bar";
}

} // namespace
} // namespace flox::test
