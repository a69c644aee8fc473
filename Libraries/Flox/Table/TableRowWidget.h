#pragma once

#include "Flox/Core/ObjectValueWidget.h"
#include "Flox/Table/ObjectTableRow.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Pointer/ObjectWeakPointer.h"
#include "Zek/Standard/NativeFile.h"

namespace flox
{

class Table;
class TableHeader;
class TableWidget;

//==============================================================================
/**
    The widget of one table row: a value widget whose target is the row (an ObjectTableRow). It is
    the base of the row widgets the rows make (DefaultTableRowWidget, GroupTableRowWidget,
    AdapterTableRowWidget); on its own it shows the row's decorations and nothing else.

    It is rowHeight pixels high (22 unless told) and as wide as the visible columns of the table's
    header, which the table widget points header at when it makes the row widget (400 without a
    header). It stretches across its parent. Over the background it paints the row's selection, its
    colour label (unless opaque black) across the main column, and the guides of the indentation
    levels (paintRow). Files dropped on the row from the operating system are offered to the row as
    new file objects with modifier flags 0 (ObjectTableRow::canDropInside and dropInside).

    A right click on a button inside it opens the row's context menu after the menu of the button's
    value. Message thread only.
*/
class TableRowWidget : public ValueWidget<ObjectTableRow>,
                       public juce::FileDragAndDropTarget
{
public:
    TableRowWidget();
    explicit TableRowWidget (ObjectTableRow* row);

    //==============================================================================
    /** Paints the row's decorations over the background, in this order: the selection (the skin's
        selection colour at alpha 0.3 over the row, a bar of 4 pixels at the right when the row's
        background opacity is above 0, and an outline), the colour label over the main column
        (getMainColumnRange) unless it is opaque black, and the indentation guides. */
    virtual void paintRow (juce::Graphics& g, bool selected, float backgroundOpacity, juce::Colour colourLabel);
    /** Where the main column lies in the row: x and width of the header's column named after the
        table's main column (the visible columns before it give x). False without one. */
    virtual bool getMainColumnRange (int& x, int& width);
    /** Gives the keyboard focus to what stands for the row: here the row widget itself. */
    virtual void grabRowFocus();

    //==============================================================================
    /** The row's context menu (ObjectTableRow::createMenu), counted once for the caller; null without
        a row or when the row's object has no menu. */
    ObjectMenu* createRowMenu();

    /** The menu of the table row whose widget encloses component (findEnclosingWidgetOfType), as
        createRowMenu gives it; null when no row widget encloses it. */
    static ObjectMenu* createEnclosingRowMenu (juce::Component& component);

    /** The header when header resolves to a TableHeader, else null. */
    TableHeader* getHeader();
    /** The table the header belongs to, else the row's table; null without either. */
    Table* findTable();
    /** The nearest table widget above this one, or null. */
    TableWidget* findTableWidget() const;
    /** The pixels per indentation level of the enclosing table widget; fallback without one. */
    int getIndentationStep (int fallback) const;

    /** The files of the last drag from the operating system, as file objects owned by the list. */
    const zek::OwnedVector<zek::NativeFile>& getDroppedFiles() const noexcept     { return droppedFiles; }

    //==============================================================================
    /** The header's total width (400 without a header) by rowHeight. */
    void computeDefaultSize (int& width, int& height) override;
    /** The background, then with a row paintRow with its selected flag, background opacity and
        colour label. */
    void paint (juce::Graphics& g) override;
    /** A change of the row's selected flag or background opacity repaints; then the default handling. */
    void objectChanged (zek::Object& viewed, zek::Object& changedObject) override;
    /** A change of rowHeight changes the default size and lays the enclosing table widget out again. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    /** Whether the row takes the files: ObjectTableRow::canDropInside (files, 0, this). */
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    /** ObjectTableRow::dropInside (files, 0, this), then a repaint. */
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    //==============================================================================
    zek::PositiveInteger rowHeight { ObjectTableRow::defaultRowHeight };
    /** Passed to the main column's cell: no indentation before the expand button. */
    zek::Boolean ignoreIndentation;
    /** Passed to the main column's cell: the expand button after the label. */
    zek::Boolean expandButtonAtRight;

    /** The table's header (a TableHeader), set by the table widget. */
    zek::ObjectWeakPointer header;

    /** The alphas of the selection fill, of its brighter bar and outline, and of the colour label's
        fill and outline. */
    static constexpr float selectionAlpha = 0.3f;
    static constexpr float selectionOutlineAlpha = 0.5f;
    static constexpr float colourLabelFillAlpha = 0.2f;
    static constexpr float colourLabelOutlineAlpha = 0.5f;
    /** The white of the indentation guides: bands at alpha 0.04, lines at alpha 0.14. */
    static constexpr float guideBandAlpha = 0.04f;
    static constexpr float guideLineAlpha = 0.14f;

protected:
    /** The row's selection colour: the look-and-feel's selection colour, black without one. */
    static juce::Colour getSelectionColour();

private:
    zek::OwnedVector<zek::NativeFile> droppedFiles;

    void setOwnedMembersParent();
    /** Fills droppedFiles and selection with one file object per name. */
    void takeDroppedFiles (const juce::StringArray& files, zek::ObjectSelection& selection);
    void paintColourLabel (juce::Graphics& g, juce::Colour colourLabel);
    void paintIndentationGuides (juce::Graphics& g, ObjectTableRow& row);
};

/** The meta-class "TableRowWidget": base "ValueWidget(ObjectTableRow)", abstract; rowHeight
    (PositiveInteger, default 22), ignoreIndentation and expandButtonAtRight (Boolean). */
class TableRowWidgetClass : public zek::CppClassOf<TableRowWidget, TableRowWidgetClass>
{
public:
    TableRowWidgetClass();
};

} // namespace flox
