#pragma once

#include "Flox/Core/WidgetBasedValueWidget.h"
#include "Flox/Layout/LabelLayout.h"

namespace flox
{

//==============================================================================
/**
    A value widget of any object that shows the target's default value widget (the one the
    look-and-feel chooses for the target's class) with a label on its side: the row of a property
    editor, name then editor. Its content is a label layout (the member widget); the label shows the
    widget's caption, or the target's name when the caption is empty.

    The default value widget is made again at every initialisation and dropped at deinitialisation.
    Without a target, or when the look-and-feel offers no widget for it, the label stands alone.

    Variables labelPosition, labelWidth, fontSize and textColor are the label layout's own (the same
    objects, declared here too). Message thread only.
*/
class LabeledDefaultValueWidget : public WidgetBasedValueWidget<zek::Object, LabelLayout>
{
public:
    LabeledDefaultValueWidget();
    /** Attached to target (which may be null), captioned labelText, with the label labelWidth wide
        until the label is sized to its text. */
    LabeledDefaultValueWidget (zek::Object* target, const juce::String& labelText, int labelWidth);
    ~LabeledDefaultValueWidget() override;

    /** The label layout that holds the label and the default value widget. */
    LabelLayout& getLabelLayout() noexcept          { return widget; }
    /** The label layout's JUCE label, while shown; else null. */
    juce::Label* getLabel() const noexcept          { return widget.getLabel(); }
    /** The default value widget shown, or null. */
    Widget* getValueWidget() const                  { return widget.content.get(); }

    bool usesCaption() override     { return true; }
    void initializeContent() override;
    void deinitializeContent() override;
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    LabelPosition& labelPosition;
    zek::PositiveInteger& labelWidth;
    zek::PositiveReal& fontSize;
    zek::ColorWithAlpha& textColor;

private:
    /** The caption, or without one the target's name. */
    juce::String getLabelText();
};

/** The meta-class "LabeledDefaultValueWidget": base "ObjectValueWidget", "requiresDefaultValueWidget". */
class LabeledDefaultValueWidgetClass : public zek::CppClassOf<LabeledDefaultValueWidget, LabeledDefaultValueWidgetClass>
{
public:
    LabeledDefaultValueWidgetClass();
};

} // namespace flox
