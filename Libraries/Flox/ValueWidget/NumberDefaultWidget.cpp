/*
 * Shows a number in an editable, draggable label and turns typing and dragging into values for the
 * target. Text passes through parseValue to become a constrained double; applyValue and
 * commitValue then write a double to the target, the latter with a description and a start value.
 * Conversions run on a temporary clone of the target, so the number's own type does the parsing
 * and formatting while the target stays untouched until assignToTarget. Changes of the target
 * return through targetChanged, which refreshes the label's text and colours.
 */
#include "Flox/ValueWidget/NumberDefaultWidget.h"

#include "Zek/Atomic/Percentage.h"

namespace flox
{

namespace
{
    /** A counted copy of a number under its parent, released when it goes out of scope. */
    class NumberWidgetScratchCopy
    {
    public:
        // The clone may be null, so the reference is counted only when there is an object, and the
        // destructor mirrors this. Callers must test get() before use.
        explicit NumberWidgetScratchCopy (const zek::Number& source)
            : object (source.clone (source.getParent()))
        {
            if (object != nullptr)
                object->addReference();
        }

        ~NumberWidgetScratchCopy()
        {
            if (object != nullptr)
                object->releaseReference (true);
        }

        // A copied holder would release the same reference twice.
        NumberWidgetScratchCopy (const NumberWidgetScratchCopy&) = delete;
        NumberWidgetScratchCopy& operator= (const NumberWidgetScratchCopy&) = delete;

        // Gives null both when cloning failed and when the clone is not a Number.
        zek::Number* get() const    { return dynamic_cast<zek::Number*> (object); }

    private:
        zek::Object* object;
    };

    // Tells whether typed text is meant in percent; parseValue divides by 100 for these classes.
    // The two percentage classes are tested separately, and a null class gives false.
    bool isPercentageClass (zek::Class* cls)
    {
        if (cls == nullptr)
            return false;

        for (auto* base : { static_cast<zek::Class*> (zek::PercentageClass::getInstance()),
                            static_cast<zek::Class*> (zek::SignedPercentageClass::getInstance()) })
            if (base != nullptr && cls->inheritsFrom (base))
                return true;

        return false;
    }

    // The fallback set has no decimal point, so a number class that accepts one has to list it in
    // its "allowedCharacters" attribute.
    juce::String numberLabelAllowedCharacters (zek::Number& target)
    {
        auto* cls = target.getClass();
        return cls != nullptr ? cls->getStringAttribute ("allowedCharacters", "()+-*/0123456789")
                              : juce::String ("()+-*/0123456789");
    }

    int numberLabelMaximumLength (zek::Number& target)
    {
        auto* cls = target.getClass();
        return cls != nullptr ? (int) cls->getIntegerAttribute ("numAllowedCharacters", 14) : 14;
    }
}

//==============================================================================
NumberDefaultWidget::NumberLabel::NumberLabel (zek::Number& target, NumberDefaultWidget& owningWidget)
    : EditableAndDraggableLabel (&target, &owningWidget, numberLabelAllowedCharacters (target),
                                 numberLabelMaximumLength (target), target.getUnit(), 1)
{
    setName ("label");
}

//==============================================================================
NumberDefaultWidget::NumberDefaultWidget()
    : NumberDefaultWidget (nullptr)
{
}

NumberDefaultWidget::NumberDefaultWidget (zek::Number* target)
    : displayTriangles (true)
{
    if (target != nullptr)
        setTarget (target, true);
}

NumberDefaultWidget::~NumberDefaultWidget() = default;

//==============================================================================
double NumberDefaultWidget::getDisplayedValue()
{
    auto* target = getTypedTarget();
    return target != nullptr ? target->getValueAsDouble() : 0.0;
}

// The target's default step is scaled by the widget's factor: a step of 0.1 with a factor of 5
// gives 0.5 per increment. Without a target the result is 0.
double NumberDefaultWidget::getDragIncrement()
{
    auto* target = getTypedTarget();
    return target != nullptr ? target->getDefaultStep() * multiplicationFactor.getValue() : 0.0;
}

double NumberDefaultWidget::getStep()
{
    auto* target = getTypedTarget();
    return target != nullptr ? target->getResolution() : 0.0;
}

juce::String NumberDefaultWidget::formatValue (double value)
{
    auto* target = getTypedTarget();
    juce::String text;

    // A nonzero precision wins over the type's own formatting and works even without a target.
    // Otherwise the target's text is used directly when it already holds this value, and a scratch
    // copy is made just for other values.
    if (precision.getValue() != 0)
        text = zek::doubleToFixedText (value, precision.getValue());
    else if (target == nullptr)
        return {};
    else if (target->getValueAsDouble() == value)
        text = target->toString();
    else if (NumberWidgetScratchCopy copy (*target); copy.get() != nullptr)
    {
        // The copy has no declaration of its own: the target's range (declared or not) limits it.
        copy.get()->setValueFromDouble (target->constrain (value));
        text = copy.get()->toString();
    }

    // Without a decimal point there are no decimals to shorten, and trimming zeros would turn 100
    // into 1.
    if (! text.containsChar ('.'))
        return text;

    const juce::Font font (fittingFontHeight);
    const auto unit = target != nullptr ? target->getUnit() : juce::String();
    // The 16 pixels are kept free for the triangles when these are displayed.
    const auto available = (float) (getWidth() - (displayTriangles.getValue() ? 16 : 0));

    // Trailing zeros go one at a time until the text fits. If it stays too wide, "2.500" becomes
    // "2.50", then "2.5", and stops there, because digits other than zero are kept. "3.00" becomes
    // "3.0", then "3.", and the bare point is removed to leave "3".
    while (font.getStringWidthFloat (text + "  " + unit) > available)
    {
        const auto last = text.getLastCharacter();

        if (last == '0')
        {
            text = text.dropLastCharacters (1);

            if (text.getLastCharacter() != '.')
                continue;
        }

        if (text.getLastCharacter() == '.')
            text = text.dropLastCharacters (1);

        break;
    }

    return text;
}

// Turns typed text into a value within the target's range without changing the target. Arithmetic
// is evaluated first; when that reports an error, the text is parsed as typed.
double NumberDefaultWidget::parseValue (const juce::String& typed)
{
    auto* target = getTypedTarget();

    if (target == nullptr)
        return 0.0;

    juce::String error;
    auto text = zek::evaluateArithmeticExpression (typed, error);

    if (error.isNotEmpty())
        text = typed;

    // Percentages are typed as shown but stored as fractions: 50 becomes 0.5. The division comes
    // before constrain, whose range applies to the fraction.
    if (isPercentageClass (target->getClass()))
        return target->constrain (zek::readLeadingDouble (text) / 100.0);

    NumberWidgetScratchCopy copy (*target);

    if (copy.get() == nullptr)
        return target->constrain (zek::readLeadingDouble (text));

    juce::String message;
    copy.get()->parseText (text, message);
    return target->constrain (copy.get()->getValueAsDouble());
}

// Writes a value with an empty description and no start value, where commitValue supplies both.
// The range comes from the target, since the copy has no declaration to take it from.
void NumberDefaultWidget::applyValue (double value)
{
    auto* target = getTypedTarget();

    if (target == nullptr)
        return;

    NumberWidgetScratchCopy copy (*target);

    if (copy.get() == nullptr)
        return;

    copy.get()->setValueFromDouble (target->constrain (value));
    assignToTarget (*copy.get(), {}, nullptr);
}

void NumberDefaultWidget::commitValue (double value, zek::Object* startValue)
{
    auto* target = getTypedTarget();

    if (target == nullptr)
        return;

    // The assignment can set off changes that rebuild the surrounding widgets, so this widget's
    // owner is held until the method returns.
    const auto keepWidget = zek::retainOwnerReference (this);
    NumberWidgetScratchCopy copy (*target);

    if (copy.get() == nullptr)
        return;

    copy.get()->setValueFromDouble (target->constrain (value));

    // The text is made from the copy's value, not from the argument, so the description names what
    // is really assigned after constraining and any conversion by the type.
    auto valueText = formatValue (copy.get()->getValueAsDouble());
    const auto unit = target->getUnit();    // the copy has no declaration, which may hold the unit

    if (unit.isNotEmpty())
        valueText << " " << unit;

    assignToTarget (*copy.get(), getSetDescription (valueText), startValue);
}

bool NumberDefaultWidget::showsTriangles()
{
    return displayTriangles.getValue();
}

//==============================================================================
NumberDefaultWidget::Label* NumberDefaultWidget::createComponent()
{
    // A label needs a number to take its unit and character rules from. Without a target there is
    // no content component, which is why the methods below test for null.
    if (auto* target = getTypedTarget())
        return new NumberLabel (*target, *this);

    return nullptr;
}

void NumberDefaultWidget::initializeContent()
{
    // The base call comes first because updateColours does nothing until the label exists.
    EditableAndDraggableWidget::initializeContent();
    updateColours();
}

void NumberDefaultWidget::targetChanged()
{
    if (getContentComponent() == nullptr)
        return;

    setEnabled (true);
    updateLabelText();
    updateColours();
}

void NumberDefaultWidget::resized()
{
    EditableAndDraggableWidget::resized();

    // How many decimals fit depends on the width, as formatValue shows, so a new size needs the
    // text set again.
    if (getContentComponent() != nullptr && hasTarget())
        updateLabelText();
}

void NumberDefaultWidget::paint (juce::Graphics& g)
{
    if (displayCompletionInBackground.getValue())
    {
        auto* target = getTypedTarget();

        if (target != nullptr && target->isBounded())
        {
            // The value's position within the range, from its minimum: a share of the range's width
            // alone would overflow the widget for any range that does not start at 0.
            const auto fraction = target->getNormalizedPosition();
            const auto bounds = getLocalBounds();
            // One pixel is left free at either side: a widget 102 wide with the value a quarter
            // into its range gets a bar of (102 - 2) * 0.25 = 25 pixels starting at x = 1.
            const auto barWidth = (int) (juce::jmax (bounds.getWidth() - 2, 0) * fraction);
            g.setColour (juce::Colours::white.withAlpha (0.1f));
            g.fillRect (bounds.getX() + 1, bounds.getY() + 1, barWidth, juce::jmax (bounds.getHeight() - 2, 0));
        }
    }

    LegacyWidget::paint (g);
}

void NumberDefaultWidget::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable == &displayTriangles || &variable == &displayCompletionInBackground)
        repaint();

    ObjectValueWidget::variableChanged (variable, changedObject);
}

// The label carries explicit colours set by updateColours, which a new look and feel would not
// replace, so they are worked out again.
void NumberDefaultWidget::lookAndFeelChanged()
{
    EditableAndDraggableWidget::lookAndFeelChanged();
    updateColours();
}

void NumberDefaultWidget::updateLabelText()
{
    if (auto* label = getContentComponent())
        if (auto* target = getTypedTarget())
            label->setValueText (target->getValueAsDouble(), target->getUnit());
}

void NumberDefaultWidget::updateColours()
{
    auto* label = getContentComponent();

    if (label == nullptr)
        return;

    // The base colour is looked up on the widget, not on the label, whose own colour may still be
    // the one for non-default values from an earlier call.
    const auto base = findColour (juce::Label::textColourId);
    auto colour = base;

    if (auto* target = getTypedTarget())
    {
        auto* cls = target->getClass();
        const bool asksForRed = cls != nullptr
                                 && cls->getBooleanAttribute (target->getDeclaration(), "displayInRedIfDifferentFromDefaultValue", false);
        // The default value is requested only when the class asks for the marking, and a missing
        // default leaves the base colour.
        auto* defaultValue = asksForRed ? target->getDefaultValue() : nullptr;

        if (defaultValue != nullptr && ! target->equals (*defaultValue))
            colour = getNonDefaultColour();
    }

    label->setColour (juce::Label::textColourId, colour);
    // The colour for text being edited stays at the base, so the marking applies to the displayed
    // label text.
    label->setColour (juce::TextEditor::textColourId, base);
}

//==============================================================================
NumberDefaultWidgetClass::NumberDefaultWidgetClass()
    : CppClassOf ({ "ValueWidget(Number)", false, {}, {
        ZEK_VARIABLE (NumberDefaultWidget, displayTriangles, "Boolean", false, { { "default", "true" } }),
        ZEK_VARIABLE (NumberDefaultWidget, displayCompletionInBackground, "Boolean", false),
        ZEK_VARIABLE (NumberDefaultWidget, multiplicationFactor, "StrictlyPositiveInteger", false),
        ZEK_VARIABLE (NumberDefaultWidget, precision, "PositiveInteger", false) } })
{
}

// Adds no variables of its own: it builds on "NumberDefaultWidget" and names "Angle" as the target
// type. The two classes below are declared with the same values.
PositiveAngleDefaultWidgetClass::PositiveAngleDefaultWidgetClass()
    : CppClassOf ({ "NumberDefaultWidget", false, { { "target", "Angle" } } })
{
}

SignedAngleDefaultWidgetClass::SignedAngleDefaultWidgetClass()
    : CppClassOf ({ "NumberDefaultWidget", false, { { "target", "Angle" } } })
{
}

SingleTurnAngleDefaultWidgetClass::SingleTurnAngleDefaultWidgetClass()
    : CppClassOf ({ "NumberDefaultWidget", false, { { "target", "Angle" } } })
{
}

} // namespace flox
