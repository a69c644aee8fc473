#pragma once

#include "Flox/Table/TableWidget.h"

namespace flox
{

//==============================================================================
/**
    The table widget of the preferences editor's categories: a table widget whose main-column cells
    draw each category's label in the colour of its kind (getCategoryColour). Message thread only.
*/
class PreferencesTableWidget : public TableWidget
{
public:
    PreferencesTableWidget();
    explicit PreferencesTableWidget (Table* table);
    ~PreferencesTableWidget() override;

    /** The base's main-column cell, its labelColour the category colour of the row's label. */
    Widget* createMainColumnWidget (ObjectTableRow& row, bool ignoreIndentation, bool expandButtonAtRight) override;

    /** The colour of a category label: the first of these the label contains (case-sensitive)
        decides: "Video Output", "Window" or "GPU" 0xffe84a5f; "Video Input" 0xff8fcfa0; "Control"
        0xfffeceab; "Clock" 0xff93aab3; "Audio" 0xff99b898; "Network" 0xff93aab3; "Storage"
        0xff887aea; anything else 0xffdddddd. */
    static juce::Colour getCategoryColour (const juce::String& label);
};

/** The meta-class "PreferencesTableWidget": base "TableWidget", nothing of its own. */
class PreferencesTableWidgetClass : public zek::CppClassOf<PreferencesTableWidget, PreferencesTableWidgetClass>
{
public:
    PreferencesTableWidgetClass();
};

} // namespace flox
