#pragma once

#include "Flox/Utilities/Button.h"

namespace flox
{

class TableRowWidget;

//==============================================================================
/**
    The grip at the end of a resizable table row: dragging it up or down changes the rowHeight of
    the row widget that contains it (never below the standard row height), and a double click swaps
    the current height with the one before (the standard height at first). At the end of a drag and
    after a double click the enclosing table widget saves its state, row heights included.

    It shows the image "resizer-2.png" over "Backgrounds/resizer-3.png" with the tooltip "Drag to
    resize"; until it finds its row widget it takes no room. No variables of its own. Message thread
    only.
*/
class TableRowResizerWidget : public Button
{
public:
    TableRowResizerWidget();
    ~TableRowResizerWidget() override;

    /** The side of the grip once its row widget is found, and its top and bottom margins. */
    static constexpr int gripSize = 22;
    static constexpr int gripMargin = 4;

    /** The row widget whose height the grip changes: the parent, or the nearest of the five
        ancestors above it that is a row widget; null without one. */
    TableRowWidget* findRowWidget() const;
    /** The height before the last swap (22 at first). */
    int getPreviousRowHeight() const noexcept   { return previousRowHeight; }

    //==============================================================================
    void initializeContent() override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;

private:
    int startRowHeight = 0;
    int previousRowHeight;

    void saveTableState();
};

/** The meta-class "TableRowResizerWidget": base "Widget", concrete, no variables of its own. */
class TableRowResizerWidgetClass : public zek::CppClassOf<TableRowResizerWidget, TableRowResizerWidgetClass>
{
public:
    TableRowResizerWidgetClass();
};

} // namespace flox
