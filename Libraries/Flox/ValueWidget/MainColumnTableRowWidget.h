#pragma once

#include "Flox/Core/StackLayout.h"
#include "Flox/Core/WidgetBasedValueWidget.h"
#include "Flox/Utilities/ButtonListener.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/ClassObject.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Container/ObjectSelection.h"
#include "Zek/Core/Hook.h"
#include "Zek/Pointer/ObjectWeakPointer.h"
#include "Zek/Standard/Color.h"

namespace flox
{

class Button;
class ClassIconValueWidget;
class ObjectMenu;
class SpacerWidget;
class StringDefaultWidget;

//==============================================================================
/**
    What the main column asks of the table row it shows and of that row's table. The rows and tables
    come after this module, so their library lends one instance (MainColumnTableRowWidget::rowAccess).
    A "row" is a table row; a "table" is the table a row belongs to. Every operation takes objects
    that isRow or findTable gave. Message thread only.
*/
class MainColumnRowAccess
{
public:
    virtual ~MainColumnRowAccess() = default;

    /** Whether object is a table row. */
    virtual bool isRow (zek::Object& object) = 0;

    // The row
    virtual juce::String computeLabel (zek::Object& row) = 0;
    virtual juce::String getEditableLabel (zek::Object& row) = 0;
    virtual bool isLabelEditable (zek::Object& row) = 0;
    virtual void rename (zek::Object& row, const juce::String& text) = 0;
    virtual juce::String getTooltip (zek::Object& row) = 0;
    virtual zek::Class* getOverlayIconClass (zek::Object& row) = 0;
    /** The row's background and overlay icon paths (worked out with the skin). */
    virtual juce::String getBackgroundIcon (zek::Object& row) = 0;
    virtual juce::String getOverlayIcon (zek::Object& row) = 0;
    virtual bool isResizable (zek::Object& row) = 0;
    virtual bool handleDoubleClick (zek::Object& row, int part) = 0;
    virtual zek::Object* getFirstVisibleDescendant (zek::Object& row) = 0;
    virtual zek::Object* getVisibleParentRow (zek::Object& row) = 0;
    virtual zek::Object* getParentRow (zek::Object& row) = 0;
    /** The child rows, brought up to date first (ensureChildRows). */
    virtual std::vector<zek::Object*> getChildRows (zek::Object& row) = 0;
    virtual bool isExpanded (zek::Object& row) = 0;
    /** Sets the row's own flag (its children are left alone). */
    virtual void setExpanded (zek::Object& row, bool expanded) = 0;
    virtual bool isSelected (zek::Object& row) = 0;
    virtual int getIndentation (zek::Object& row) = 0;
    virtual bool isVisible (zek::Object& row) = 0;

    // The row's table
    /** The row's table, or null. */
    virtual zek::Object* findTable (zek::Object& row) = 0;
    virtual zek::Object* findRow (zek::Object& table, zek::Object* target) = 0;
    virtual zek::ObjectSelection* getSelectedTargets (zek::Object& table) = 0;
    virtual zek::Object* getLastSelectedTarget (zek::Object& table) = 0;
    virtual void setLastSelectedTarget (zek::Object& table, zek::Object* target) = 0;
    virtual void selectTarget (zek::Object& table, zek::Object* target, bool add, bool show) = 0;
    virtual void selectTargets (zek::Object& table, zek::ObjectSelection& targets) = 0;
    virtual int getAccessibleRowIndex (zek::Object& table, zek::Object& row) = 0;
    virtual int getAccessibleRowIndexOfTarget (zek::Object& table, zek::Object* target) = 0;
    virtual int getNumAccessibleRows (zek::Object& table) = 0;
    virtual zek::Object* getAccessibleRow (zek::Object& table, int index) = 0;
    virtual void activateSelection (zek::Object& table) = 0;
    virtual void refreshAllRows (zek::Object& table) = 0;
    /** The table's menu for the row: the selection's menu when the row's target is selected with
        others, else the row's own menu; counted once for the caller, or null. */
    virtual ObjectMenu* createMenuForRow (zek::Object& row) = 0;
    /** The dragged object of every draggable row whose target is selected in the table, in the
        order of the table's selection. */
    virtual void collectSelectedDraggedObjects (zek::Object& table, zek::ObjectSelection& result) = 0;
    virtual bool isDraggable (zek::Object& row) = 0;
    virtual zek::Object* getDraggedObject (zek::Object& row) = 0;

    // The table widget that shows the cell
    /** The pixels per indentation level of the table widget enclosing cell; 22 without one. */
    virtual int getIndentationStep (juce::Component& cell) = 0;
    /** Whether a table widget encloses cell and lets several rows be selected. */
    virtual bool isMultipleSelectionEnabled (juce::Component& cell) = 0;
    /** A new row resizer, counted at 0, or null. */
    virtual Widget* createRowResizer() = 0;
};

//==============================================================================
/**
    The main-column cell of a table row, where the tree shows: the indentation, the expand button,
    the class icon of the row's object and the row's label, which is edited in place, then for
    resizable rows a grip that changes the row's height. Its target is the row (a table row).

    The content is a horizontal stack (margin 2) built at initialisation: an indentation spacer
    (unless noIndentation) as wide as the row's indentation levels times the table widget's step,
    the expand button (12 wide; after the label with expandButtonAfterLabel), the class icon, the
    label (showing fullLabel, the row's computed label) and the resizer.

    The cell is where rows are selected with the mouse (click, Ctrl+click to toggle, Shift+click for
    a range in a table widget with multiple selection), where the keyboard moves through the tree
    (Left and Right collapse, expand and move to the parent or the first child; Space activates the
    selection; F2 renames; F5 refreshes), where a double click expands or renames, a right click
    opens the row's menu, and where a drag of the rows starts.

    Variables: labelColour (Color, white at 0.85), fullLabel (String), dynamicLabelColour (Boolean),
    targetClass (ClassObject), expandButton, indenterWidget, label, icon (weak pointers to the
    parts). Without a row showing an object, or without the rows' library (rowAccess), the cell
    shows nothing and does nothing. Message thread only.
*/
class MainColumnTableRowWidget : public WidgetBasedValueWidget<zek::Object, StackLayout>,
                                 public ButtonListener,
                                 public juce::TooltipClient
{
public:
    explicit MainColumnTableRowWidget (bool noIndentation = false, bool expandButtonAfterLabel = false);
    ~MainColumnTableRowWidget() override;

    /** The width of the expand button, the default indentation step and the least row height. */
    static constexpr int expandButtonWidth = 12;
    static constexpr int defaultIndentationStep = 22;
    /** The margin of the cell's stack (a stack's default) and the height of the label's font. */
    static constexpr int stackMargin = 2;
    static constexpr int labelFontHeight = 12;

    /** The least width of a cell whose label shows text whole (in the label's font, bold or not):
        the indentation of levels steps, the expand button before the label, the class icon and the
        stack's margins, as initializeContent lays them out for a row without resizer. */
    static int getWidthToShowLabel (const juce::String& text, int levels, int indentationStep = defaultIndentationStep);

    /** Sets both layout flags (see the class); they count at the next initialisation. */
    void setLayoutFlags (bool noIndentation, bool expandButtonAfterLabel);
    bool hasNoIndentation() const noexcept              { return noIndentationFlag; }
    bool isExpandButtonAfterLabel() const noexcept      { return expandButtonAfterLabelFlag; }

    //==============================================================================
    /** The row (the target) when it is a table row and the rows' library is there, else null. */
    zek::Object* getRow();
    /** The object the row shows, or null. */
    zek::Object* getShownObject();
    /** The parts while initialised (else null). */
    Button* getExpandButton() const;
    SpacerWidget* getIndenter() const;
    StringDefaultWidget* getLabelWidget() const;
    ClassIconValueWidget* getIcon() const;

    /** The skin image the expand button shows now: open, closed or none (see refreshExpandButton). */
    juce::String getExpandButtonImage() const;
    /** The expand button shows "expandButton-open-2.png" for an expanded row, else
        "expandButton-closed-2.png", and nothing for a row without visible descendant. */
    void refreshExpandButton();
    /** Opens the label's editor on the row's editable label (fullLabel when that is empty). */
    void startEditingLabel();

    /** What a drag started from this cell carries, for modifiers: the selected rows' dragged objects
        when the row is selected in its table, else the row's own dragged object when it is
        draggable; null when nothing can be dragged. */
    juce::ReferenceCountedObjectPtr<juce::ReferenceCountedObject> createDragDescription (const juce::ModifierKeys& modifiers);

    /** Called after the content is built, after fullLabel changes and after dynamicLabelColour
        changes; nothing here. */
    virtual void labelUpdated() {}

    //==============================================================================
    void initializeContent() override;
    void deinitializeContent() override;
    void resized() override;
    void paint (juce::Graphics& g) override;
    void updateTarget() override;
    void targetChanged() override;
    void objectChanged (zek::Object& viewed, zek::Object& changedObject) override;
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    juce::String getTooltip() override;
    void buttonClicked (Button& button) override;

    //==============================================================================
    zek::Color labelColour;
    zek::StringObject fullLabel;
    zek::Boolean dynamicLabelColour;
    zek::ClassObject targetClass;
    zek::ObjectWeakPointer expandButton;
    zek::ObjectWeakPointer indenterWidget;
    zek::ObjectWeakPointer label;
    zek::ObjectWeakPointer icon;

    //==============================================================================
    /** The rows' library's access to rows and tables; installed by the table library. */
    static zek::Hook<MainColumnRowAccess* ()> rowAccess;

    /** A new table row for object, of the row class the look-and-feel gives for its class, owned by
        parent (may be null), aimed at object and prepared once, counted once for the caller (who
        releases it with releaseReference); null when there is none. Installed by the table library. */
    static zek::Hook<zek::Object* (zek::Object& object, zek::Object* parent)> tableRowMaker;

    /** Whether the object clipboard holds a cut whose selection contains object; installed by the
        command library (false without it). */
    static zek::Hook<bool (zek::Object& object)> isCutObject;

private:
    bool noIndentationFlag, expandButtonAfterLabelFlag;
    bool editingLabel = false;

    void setOwnedMembersParent();
    /** The row and the access to it, both or neither. */
    MainColumnRowAccess* getAccess (zek::Object*& row);
    void refreshIcon();
    /** The parts show only while the row shows an object. */
    void showPartsWhileShowingObject();
    void refreshFullLabel();
    void updateIndentation();
    void labelEdited();
    void toggleExpansion (const juce::ModifierKeys& modifiers);
    void selectWithMouse (const juce::ModifierKeys& modifiers);
    void showRowMenu();
};

/** The meta-class "MainColumnTableRowWidget": base "ObjectValueWidget", concrete; not offered to
    users (creatableInteractively false): its target is a row, which only tables make. Its variables
    in the order of the class. */
class MainColumnTableRowWidgetClass : public zek::CppClassOf<MainColumnTableRowWidget, MainColumnTableRowWidgetClass>
{
public:
    MainColumnTableRowWidgetClass();
};

} // namespace flox
