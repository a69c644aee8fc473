/*
 * Shows an object's text in a DigitalDisplay and lets the user type a new value for it. Target and
 * skin changes are pushed into the display, which keeps its own copies of the skins and text.
 * Editing starts with a double-click, which fills the inherited text editor; the entered text then
 * comes back through textEntered(). There it is read into a fresh object of the target's class,
 * and only a successful reading is assigned to the target, so a bad entry leaves the old value
 * alone.
 */
#include "Flox/ValueWidget/DigitalDisplayWidget.h"

#include "Zek/Atomic/Number.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectCast.h"

namespace flox
{

DigitalDisplayWidget::DigitalDisplayWidget()
{
    editable.setParent (this);
    backgroundSkin.setParent (this);
    alphabetSkin.setParent (this);
}

DigitalDisplayWidget::~DigitalDisplayWidget() = default;

juce::String DigitalDisplayWidget::getDisplayText (zek::Object* object)
{
    if (object == nullptr)
        return {};

    auto text = object->toString();

    // The unit is added for numbers only, and after a space: text "5" with unit "Hz" becomes "5
    // Hz".
    if (auto* number = zek::castObject<zek::Number> (object))
    {
        const auto unit = number->getUnit();

        if (unit.isNotEmpty())
            text << " " << unit;
    }

    return text;
}

zek::Object* DigitalDisplayWidget::createObjectFromText (zek::Class* cls, const juce::String& text, juce::String& message)
{
    auto* instance = cls != nullptr ? cls->createObject() : nullptr;

    if (instance == nullptr)
    {
        message = "Could not create object";
        return nullptr;
    }

    // This reference belongs to the function until it returns: success hands it to the caller, and
    // failure gives it back below.
    instance->addReference();

    // An object of any other class skips this block and ends in the failure path, whatever the
    // text says.
    if (auto* number = zek::castObject<zek::Number> (instance))
    {
        // Arithmetic is worked out first; text the evaluator refuses goes to the parser as typed
        // ("+oo" and the like), which has the last word.
        juce::String evaluationError, parserMessage;
        // An entry such as "2*3" is reduced to its result here, because the number's parser gets
        // the evaluated text and not the expression.
        auto numberText = zek::evaluateArithmeticExpression (text, evaluationError);

        if (evaluationError.isNotEmpty())
            numberText = text;

        if (number->parseText (numberText, parserMessage))
        {
            // The message can be non-empty although the reading succeeded, so callers must tell
            // failure by the null result and not by the message.
            message = parserMessage;
            return instance;
        }
    }

    instance->releaseReference (true);
    message = "Could not interpret string " + text.quoted();
    return nullptr;
}

//==============================================================================
DigitalDisplay* DigitalDisplayWidget::createComponent()
{
    // The display copies the skin paths here, so later skin changes have to go through setSkins().
    auto* display = new DigitalDisplay (backgroundSkin, alphabetSkin, justification);
    display->addMouseListener (this, true);
    display->setText (getDisplayText (getTarget()));
    repaint();
    return display;
}

void DigitalDisplayWidget::computeDefaultSize (int& width, int& height)
{
    if (auto* display = getContentComponent())
    {
        // Background frames of 20 by 30 pixels give a default size of 160 by 30.
        width = 8 * display->getBackgroundFrameWidth();
        height = display->getBackgroundFrameHeight();
    }
}

void DigitalDisplayWidget::targetChanged()
{
    auto* display = getContentComponent();
    auto* target = getTarget();

    if (display != nullptr && target != nullptr)
    {
        display->setText (getDisplayText (target));
        repaint();
    }
}

void DigitalDisplayWidget::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // The skins are recognised by address, so this works only for this widget's own members.
    if (&variable == &backgroundSkin || &variable == &alphabetSkin)
    {
        if (auto* display = getContentComponent())
        {
            display->setSkins (backgroundSkin, alphabetSkin);
            // The default size is computed from the display's background frame, so the display
            // must have the new skins before this call.
            defaultSizeChanged();
        }
    }

    TextEditorOwnerWidget::variableChanged (variable, changedObject);
}

void DigitalDisplayWidget::mouseDoubleClick (const juce::MouseEvent&)
{
    auto* target = getTarget();

    if (! editable.getValue() || target == nullptr)
        return;

    textEditor.setBounds (0, 0, getBoundsWidth(), 20);
    // The plain text is used instead of getDisplayText(), which keeps the unit out of the editor.
    textEditor.setText (target->toString(), false);
    textEditor.setVisible (true);
    textEditor.grabKeyboardFocus();
}

void DigitalDisplayWidget::textEntered (const juce::String& text)
{
    // Checked again because editable may have been switched off while the editor was open.
    if (! editable.getValue())
        return;

    auto* target = getTarget();

    if (target == nullptr)
        return;

    juce::String message;
    auto* result = createObjectFromText (getTargetClass(), text, message);
    auto& context = zek::getCurrentExecutionContext();

    if (result == nullptr)
    {
        context.error (message);
        return;
    }

    if (message.isNotEmpty())
        context.warning (message);

    // The result is still held by our reference during the assignment; it is given up only
    // afterwards.
    assignToTarget (*result, getSetDescription (text), nullptr);
    result->releaseReference (true);
}

//==============================================================================
DigitalDisplayWidgetClass::DigitalDisplayWidgetClass()
    : CppClassOf ({ "ValueWidget(Object)", false, {},
                    { ZEK_VARIABLE (DigitalDisplayWidget, editable, "Boolean", false),
                      ZEK_VARIABLE (DigitalDisplayWidget, backgroundSkin, "SkinBitmap", false),
                      ZEK_VARIABLE (DigitalDisplayWidget, alphabetSkin, "SkinBitmap", false) } })
{
}

} // namespace flox
