/*
 * Shows a value widget for a target object inside a label layout, with the caption or else the
 * target's name as its label. The label layout owns the position, width, font size and colour
 * variables; this class exposes the same objects under its own names. initializeContent fills the
 * layout before the base class step, and deinitializeContent empties it again. Later changes to
 * the caption or label variables are passed on to the layout.
 */
#include "Flox/Layout/LabeledDefaultValueWidget.h"

namespace flox
{

LabeledDefaultValueWidget::LabeledDefaultValueWidget()
    : LabeledDefaultValueWidget (nullptr, {}, 100)
{
}

LabeledDefaultValueWidget::LabeledDefaultValueWidget (zek::Object* target, const juce::String& labelText,
                                                      int initialLabelWidth)
    : WidgetBasedValueWidget (target),
      labelPosition (widget.labelPosition),
      labelWidth (widget.labelWidth),
      fontSize (widget.fontSize),
      textColor (widget.textColor)
{
    caption.setValue (labelText, zek::Notify::no);
    // Holds only until the label layout is initialized, which recomputes the width from the
    // caption.
    labelWidth.setValue (initialLabelWidth, zek::Notify::no);
}

LabeledDefaultValueWidget::~LabeledDefaultValueWidget() = default;

juce::String LabeledDefaultValueWidget::getLabelText()
{
    const auto text = caption.getValue();

    // A caption wins over the target's name; with neither, the text is empty.
    if (text.isEmpty() && hasTarget())
        return getTargetName (false);

    return text;
}

void LabeledDefaultValueWidget::initializeContent()
{
    // The label text is shown even without a target; the value widget needs one.
    widget.caption.setValue (getLabelText());

    // Runs before the base class initializes, so the layout already has its label text and content
    // by then.
    if (hasTarget())
        widget.content.set (createDefaultValueWidget (getTarget(), this), true);

    WidgetBasedValueWidget::initializeContent();
}

void LabeledDefaultValueWidget::deinitializeContent()
{
    // Drops the value widget made for this target before the base class step; the next
    // initializeContent creates a new one.
    widget.content.set (nullptr, true);
    WidgetBasedValueWidget::deinitializeContent();
}

void LabeledDefaultValueWidget::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // Declared here too, the label's variables may report here: the label layout reacts to them.
    if (&variable == &labelPosition || &variable == &labelWidth || &variable == &fontSize || &variable == &textColor)
        widget.variableChanged (variable, changedObject);

    // Goes through getLabelText, so clearing the caption brings the target's name back. Setting
    // the layout's caption then updates its label and width.
    if (&variable == &caption && isInitialized())
        widget.caption.setValue (getLabelText());

    WidgetBasedValueWidget::variableChanged (variable, changedObject);
}

namespace
{
    /** The variable of the label layout member that the labelled widget declares as its own. */
    template <class Member, Member LabelLayout::* member>
    zek::Object* accessLabeledLayoutVariable (zek::Object& owner)
    {
        // The member pointer is a template argument, so every variable gets its own plain function
        // with the same signature. The unchecked cast requires owner to be a
        // LabeledDefaultValueWidget.
        return &(static_cast<LabeledDefaultValueWidget&> (owner).widget.*member);
    }
}

// Each entry names an accessor into the inner layout, so reading or writing a variable through the
// class acts directly on the layout's object and there is no second value to keep in step.
LabeledDefaultValueWidgetClass::LabeledDefaultValueWidgetClass()
    : CppClassOf ({ "ObjectValueWidget", false, { { "requiresDefaultValueWidget", "true" } },
                    { { "LabelPosition", "labelPosition",
                        &accessLabeledLayoutVariable<LabelPosition, &LabelLayout::labelPosition>, false, {} },
                      { "PositiveInteger", "labelWidth",
                        &accessLabeledLayoutVariable<zek::PositiveInteger, &LabelLayout::labelWidth>, true,
                        { { "default", "100" } } },
                      { "PositiveReal", "fontSize",
                        &accessLabeledLayoutVariable<zek::PositiveReal, &LabelLayout::fontSize>, false,
                        { { "default", "12" } } },
                      { "ColorWithAlpha", "textColor",
                        &accessLabeledLayoutVariable<zek::ColorWithAlpha, &LabelLayout::textColor>, false, {} } } })
{
}

} // namespace flox
