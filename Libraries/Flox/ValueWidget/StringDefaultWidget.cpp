/*
 * Shows a string in a label and writes edits back to it. Text reaches the label through
 * updateLabel, which takes the target's value or, when that is empty, the default label; it
 * returns through commit, which changes a scratch copy and assigns that to the target. A label
 * being edited is left alone by updateLabel, so a change from elsewhere does not overwrite the
 * typing. Whether clicks open the editor depends on both the widget's own editable variable and
 * the target's editability, and setupInteraction runs again when either changes.
 */
#include "Flox/ValueWidget/StringDefaultWidget.h"

#include "Zek/Standard/JustificationFlags.h"

namespace flox
{

namespace
{
    /** A counted copy of a text under its parent (so of the text's own class), released when it goes
        out of scope. */
    class StringWidgetScratchCopy
    {
    public:
        explicit StringWidgetScratchCopy (const zek::StringObject& source)
            : object (source.clone (source.getParent()))
        {
            // The clone may be null; the counting is then skipped here and in the destructor, and
            // get returns null.
            if (object != nullptr)
                object->addReference();
        }

        ~StringWidgetScratchCopy()
        {
            if (object != nullptr)
                object->releaseReference (true);
        }

        // A copied holder would release the same reference twice.
        StringWidgetScratchCopy (const StringWidgetScratchCopy&) = delete;
        StringWidgetScratchCopy& operator= (const StringWidgetScratchCopy&) = delete;

        zek::StringObject* get() const    { return dynamic_cast<zek::StringObject*> (object); }

    private:
        zek::Object* object;
    };
}

//==============================================================================
StringDefaultWidget::StringDefaultWidget()
    : editable (true),
      defaultLabel ("<empty>"),
      justification (zek::Justification::middleLeft)
{
    // Set quietly and before the variables get their parent, so the starting value is not reported
    // to this widget as a change.
    fontSize.setValue (12, zek::Notify::no);

    for (auto* variable : std::initializer_list<zek::Object*> { &editable, &doubleClickToEdit, &lossOfFocusDiscardsChanges,
                                                                &defaultLabel, &justification, &fontSize, &bold, &italic })
        variable->setParent (this);

    paintRectangleWhenFocused.setValue (true, zek::Notify::no);
}

StringDefaultWidget::StringDefaultWidget (zek::StringObject* target)
    : StringDefaultWidget()
{
    if (target != nullptr)
        setTarget (target, true);
}

StringDefaultWidget::~StringDefaultWidget() = default;

//==============================================================================
StringDefaultWidgetLabel* StringDefaultWidget::getLabel() const noexcept
{
    return dynamic_cast<StringDefaultWidgetLabel*> (getContentComponent());
}

juce::Font StringDefaultWidget::getLabelFont() const
{
    // Bold wins: with both variables set the font is bold and not italic.
    const auto style = bold.getValue() ? juce::Font::bold
                     : italic.getValue() ? juce::Font::italic
                     : juce::Font::plain;
    return juce::Font ((float) fontSize.getValue(), style);
}

void StringDefaultWidget::startEditing (const juce::String& text)
{
    auto* label = getLabel();

    if (label == nullptr)
        return;

    // The text goes in before the editor opens, because the editor starts with the label's text.
    // The default size is measured from that text too, hence the call at the end.
    label->setText (text, juce::sendNotification);
    label->showEditor();
    defaultSizeChanged();
}

void StringDefaultWidget::commit (const juce::String& newText)
{
    auto* target = getTypedTarget();

    if (target == nullptr)
        return;

    // There is nothing to assign, but a change is still reported so that the label can be
    // refreshed: an empty text confirmed as empty needs its default label back.
    if (newText == target->getValue())
    {
        target->changed();
        return;
    }

    // The assignment may lead to this widget being dropped. Declared first, this reference
    // outlives the scratch copy.
    const auto keepWidget = zek::retainOwnerReference (this);
    StringWidgetScratchCopy copy (*target);

    if (copy.get() == nullptr)
        return;

    // Written without notification, as the copy is only a carrier; the target keeps its old value
    // until the assignment below.
    copy.get()->setValue (newText, zek::Notify::no);
    assignToTarget (*copy.get(), getSetDescription (newText), nullptr);
}

void StringDefaultWidget::updateLabel()
{
    if (auto* label = getLabel())
        updateLabel (*label);
}

void StringDefaultWidget::updateLabel (StringDefaultWidgetLabel& label)
{
    auto* target = getTypedTarget();

    // Without a target the label keeps what it last showed.
    if (label.isBeingEdited() || target == nullptr)
        return;

    label.setJustificationType (juce::Justification (zek::justificationToFlags (justification.getValue())));

    // The text first: its change hook clears the default-label state, which is set after it.
    const bool empty = target->getValue().isEmpty();
    // No notification is sent, since this text comes from the target or the default label and is
    // not an edit.
    label.setText (empty ? defaultLabel.getValue() : target->getValue(), juce::dontSendNotification);
    label.setShowingDefaultLabel (empty);
    label.setFont (getLabelFont());
    // The default label is drawn at half opacity to set it apart from real text.
    label.setColour (juce::Label::textColourId,
                     getLookAndFeel().findColour (juce::Label::textColourId).withAlpha (empty ? 0.5f : 1.0f));
    label.repaint();
}

void StringDefaultWidget::setupInteraction (juce::Label& label, bool targetEditable)
{
    if (! editable.getValue() || ! targetEditable)
    {
        // Clicks then pass through the widget and its label to whatever lies behind them.
        setInterceptsMouseClicks (false, false);
        // Neither may the keyboard open the editor (a label editable on a single click opens it
        // when the Tab key gives it the focus).
        label.setEditable (false, false, lossOfFocusDiscardsChanges.getValue());
        return;
    }

    setInterceptsMouseClicks (true, true);
    // Exactly one way of opening the editor is enabled: a double click when this is true, a single
    // click when it is false.
    const bool onDoubleClick = doubleClickToEdit.getValue();
    label.setEditable (! onDoubleClick, onDoubleClick, lossOfFocusDiscardsChanges.getValue());
}

//==============================================================================
juce::Label* StringDefaultWidget::createComponent()
{
    auto* label = new StringDefaultWidgetLabel (*this);
    // The new label is passed along directly, because getLabel cannot find it until it has been
    // returned and become the content component.
    setupInteraction (*label, isTargetEditable());
    updateLabel (*label);
    label->setMinimumHorizontalScale (1.0f);
    return label;
}

void StringDefaultWidget::computeDefaultSize (int& width, int& height)
{
    auto* label = getLabel();

    // The size is measured from the label, so without one, or without a target, the widget asks
    // for no room.
    if (label == nullptr || ! hasTarget())
    {
        width = 0;
        height = 0;
        return;
    }

    const auto font = label->getFont();
    // One font height is added on each side: text 50 pixels wide in a font 12 high gives 50 + 24 =
    // 74 by 12.
    width = font.getStringWidth (label->getText()) + 2 * (int) font.getHeight();
    height = (int) font.getHeight();
}

void StringDefaultWidget::targetChanged()
{
    // The label comes first, since computeDefaultSize reads its text and font.
    updateLabel();
    defaultSizeChanged();
}

void StringDefaultWidget::editabilityChanged (bool targetEditable)
{
    JuceBasedValueWidget::editabilityChanged (targetEditable);

    if (auto* label = getContentComponent())
        setupInteraction (*label, targetEditable);
}

void StringDefaultWidget::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable == &fontSize || &variable == &bold || &variable == &italic || &variable == &justification
         || &variable == &defaultLabel)
    {
        // Before initialization there is no label to update; createComponent applies the current
        // variables when it builds one.
        if (isInitialized())
            updateLabel();

        defaultSizeChanged();
    }
    else if (&variable == &editable || &variable == &doubleClickToEdit || &variable == &lossOfFocusDiscardsChanges)
    {
        // These three variables affect only how editing starts and ends, so neither the text nor
        // the default size is touched.
        if (auto* label = getContentComponent())
            setupInteraction (*label, isTargetEditable());
    }

    JuceBasedValueWidget::variableChanged (variable, changedObject);
}

void StringDefaultWidget::lookAndFeelChanged()
{
    JuceBasedValueWidget::lookAndFeelChanged();
    // The label's text colour was copied from the look and feel with its own opacity, so it has to
    // be fetched again.
    updateLabel();
}

//==============================================================================
StringDefaultWidgetClass::StringDefaultWidgetClass()
    : CppClassOf ({ "ValueWidget(String)", false, { { "handlesNullTarget", "true" } }, {
        ZEK_VARIABLE (StringDefaultWidget, editable, "Boolean", false, { { "default", "true" } }),
        ZEK_VARIABLE (StringDefaultWidget, doubleClickToEdit, "Boolean", false),
        ZEK_VARIABLE (StringDefaultWidget, lossOfFocusDiscardsChanges, "Boolean", false),
        ZEK_VARIABLE (StringDefaultWidget, defaultLabel, "String", false, { { "default", "\"<empty>\"" } }),
        ZEK_VARIABLE (StringDefaultWidget, justification, "Justification", false, { { "default", "\"middleLeft\"" } }),
        ZEK_VARIABLE (StringDefaultWidget, fontSize, "PositiveInteger", false, { { "default", "12" } }),
        ZEK_VARIABLE (StringDefaultWidget, bold, "Boolean", false),
        ZEK_VARIABLE (StringDefaultWidget, italic, "Boolean", false) } })
{
}

} // namespace flox
