#pragma once

#include "Flox/Layout/LabelLayout.h"

namespace flox
{

//==============================================================================
/**
    The default value widget of an object (the look-and-feel's choice) with a label on its left,
    labelWidth pixels wide. Without a default value widget for the object it shows the label alone.
    Message thread only.
*/
class LabeledDefaultValueWidget : public LabelLayout
{
public:
    LabeledDefaultValueWidget();
    LabeledDefaultValueWidget (zek::Object* target, const juce::String& text, int width);
    ~LabeledDefaultValueWidget() override;
};

/** The meta-class "LabeledDefaultValueWidget": base "LabelLayout". */
class LabeledDefaultValueWidgetClass : public zek::CppClassOf<LabeledDefaultValueWidget, LabeledDefaultValueWidgetClass>
{
public:
    LabeledDefaultValueWidgetClass() : CppClassOf ({ "LabelLayout" }) {}
};

} // namespace flox
