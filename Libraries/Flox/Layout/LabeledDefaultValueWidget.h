#pragma once

#include "Flox/Layout/LabelLayout.h"

namespace flox
{

//==============================================================================
/**
    The default value widget of a target (the one the look-and-feel chooses for the target's class)
    with a label on its left. Without a label text the label shows the target's name. When the
    look-and-feel chooses no widget for the target, the layout is left without content.

    Message thread only.
*/
class LabeledDefaultValueWidget : public LabelLayout
{
public:
    LabeledDefaultValueWidget();
    LabeledDefaultValueWidget (zek::Object* target, const juce::String& labelText, int labelWidth);
    ~LabeledDefaultValueWidget() override;

    /** Without a caption, the label shows the target's name as the value widget knows it. */
    void initializeContent() override;
};

/** The meta-class "LabeledDefaultValueWidget": base "LabelLayout". */
class LabeledDefaultValueWidgetClass : public zek::CppClassOf<LabeledDefaultValueWidget, LabeledDefaultValueWidgetClass>
{
public:
    LabeledDefaultValueWidgetClass();
};

} // namespace flox
