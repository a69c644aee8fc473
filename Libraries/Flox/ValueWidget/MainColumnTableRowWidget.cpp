/*
 * Builds and runs the main cell of a table row: indentation, expand button, class icon and label
 * in a horizontal stack. Methods that need the row get it from getAccess(), together with the
 * interface through which they read and change labels, icons, expansion and selection; without the
 * rowAccess hook the cell has no row and shows nothing. Row changes arrive in objectChanged(),
 * which refreshes the parts concerned, while mouse and keyboard input goes out through the same
 * interface. The label text passes through fullLabel, whose change means either a refresh or a
 * finished edit, depending on editingLabel.
 */
#include "Flox/ValueWidget/MainColumnTableRowWidget.h"

#include "Flox/Core/DragDescription.h"
#include "Flox/Core/ObjectMenu.h"
#include "Flox/Utilities/Button.h"
#include "Flox/Utilities/ImageButtonStyle.h"
#include "Flox/Utilities/SpacerWidget.h"
#include "Flox/ValueWidget/ClassIconValueWidget.h"
#include "Flox/ValueWidget/StringDefaultWidget.h"

namespace flox
{

// The hooks are static, so one set serves all cells. Callers pass callOr() the result to fall back
// on: a null access leaves the cell without a row, and false means that the object is not cut.
zek::Hook<MainColumnRowAccess* ()> MainColumnTableRowWidget::rowAccess;
zek::Hook<zek::Object* (zek::Object&, zek::Object*)> MainColumnTableRowWidget::tableRowMaker;
zek::Hook<bool (zek::Object&)> MainColumnTableRowWidget::isCutObject;

namespace
{
    const char* const expandedImage = "expandButton-open-2.png";
    const char* const collapsedImage = "expandButton-closed-2.png";

    /** The colour id of a JUCE label's text. */
    constexpr int mainColumnLabelTextColourId = 0x1000281;

    // Null when the row has no variable of this name or one of another type, so callers must test
    // the result and supply their own default.
    template <class Variable>
    Variable* findRowVariable (zek::Object& row, const char* name)
    {
        return dynamic_cast<Variable*> (row.findVariable (name));
    }

    /** The row and, recursively, its whole subtree get expanded := flag: a row before its children
        when expanding, its children first when collapsing. */
    void setSubtreeExpanded (MainColumnRowAccess& access, zek::Object& row, bool flag)
    {
        if (flag)
            access.setExpanded (row, true);

        for (auto* child : access.getChildRows (row))
            if (child != nullptr)
                setSubtreeExpanded (access, *child, flag);

        if (! flag)
            access.setExpanded (row, false);
    }

    /** In row's subtree, every selected row that has a parent row gets expanded := flag (with its
        whole subtree when recursive). */
    void setSelectedRowsExpanded (MainColumnRowAccess& access, zek::Object& row, bool flag, bool recursive)
    {
        // A row without a parent row, the root of the tree, is never changed itself, though the
        // walk still goes through its children.
        if (access.isSelected (row) && access.getParentRow (row) != nullptr)
        {
            if (recursive)
                setSubtreeExpanded (access, row, flag);
            else
                access.setExpanded (row, flag);
        }

        // The walk goes on below a row whether or not it was selected, so selected rows nested in
        // one another are all handled.
        for (auto* child : access.getChildRows (row))
            if (child != nullptr)
                setSelectedRowsExpanded (access, *child, flag, recursive);
    }
}

//==============================================================================
MainColumnTableRowWidget::MainColumnTableRowWidget (bool noIndentation, bool expandButtonAfterLabel)
    : labelColour (juce::Colours::white.withAlpha (0.85f)),
      noIndentationFlag (noIndentation),
      expandButtonAfterLabelFlag (expandButtonAfterLabel)
{
    setOwnedMembersParent();
}

MainColumnTableRowWidget::~MainColumnTableRowWidget() = default;

void MainColumnTableRowWidget::setOwnedMembersParent()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &labelColour, &fullLabel, &dynamicLabelColour, &targetClass,
                                                                &expandButton, &indenterWidget, &label, &icon })
        variable->setParent (this);
}

void MainColumnTableRowWidget::setLayoutFlags (bool noIndentation, bool expandButtonAfterLabel)
{
    // initializeContent() reads the flags when it builds the parts, so a later call does not move
    // a button already placed. noIndentationFlag is also read by updateIndentation(), which then
    // closes an existing spacer.
    noIndentationFlag = noIndentation;
    expandButtonAfterLabelFlag = expandButtonAfterLabel;
}

//==============================================================================
MainColumnRowAccess* MainColumnTableRowWidget::getAccess (zek::Object*& row)
{
    // Cleared first, so that row is null exactly when the returned access is null: callers test
    // one and may then use both.
    row = nullptr;
    auto* access = rowAccess.callOr (nullptr);
    auto* target = getTarget();

    if (access == nullptr || target == nullptr || ! access->isRow (*target))
        return nullptr;

    row = target;
    return access;
}

zek::Object* MainColumnTableRowWidget::getRow()
{
    zek::Object* row = nullptr;
    getAccess (row);
    return row;
}

// Two steps lead to the object: the cell's target is the row, and the row's target is the object
// shown. The result is null without a row, for a row that is not attachable, and for a row
// attached to nothing.
zek::Object* MainColumnTableRowWidget::getShownObject()
{
    if (auto* row = dynamic_cast<zek::Attachable*> (getRow()))
        return row->getTarget();

    return nullptr;
}

// The part is held through a weak pointer, so the result is null before the content is built and
// after the part is gone; callers must test it. The same holds for the three getters that follow.
Button* MainColumnTableRowWidget::getExpandButton() const
{
    return dynamic_cast<Button*> (const_cast<zek::ObjectWeakPointer&> (expandButton).get());
}

SpacerWidget* MainColumnTableRowWidget::getIndenter() const
{
    return dynamic_cast<SpacerWidget*> (const_cast<zek::ObjectWeakPointer&> (indenterWidget).get());
}

StringDefaultWidget* MainColumnTableRowWidget::getLabelWidget() const
{
    return dynamic_cast<StringDefaultWidget*> (const_cast<zek::ObjectWeakPointer&> (label).get());
}

ClassIconValueWidget* MainColumnTableRowWidget::getIcon() const
{
    return dynamic_cast<ClassIconValueWidget*> (const_cast<zek::ObjectWeakPointer&> (icon).get());
}

int MainColumnTableRowWidget::getWidthToShowLabel (const juce::String& text, int levels, int indentationStep)
{
    // The stack puts its margin after each part that takes room: the indentation (when there is
    // some), the button and the icon; the label ends the row and keeps its own borders inside.
    const int indentation = juce::jmax (0, levels * indentationStep);
    // Two levels with a step of 10 give an indentation of 20 that brings one margin with it; at
    // level 0 neither counts.
    const int parts = (indentation > 0 ? indentation + stackMargin : 0) + expandButtonWidth + stackMargin
                    + ClassIconValueWidget::iconHeight + stackMargin;
    // A temporary label supplies the default borders. The text is measured in bold because paint()
    // can turn the label bold when the row's labelBold is set.
    const juce::Label label;
    const auto borders = label.getBorderSize();
    const juce::Font bold ((float) labelFontHeight, juce::Font::bold);
    // Rounded up, since losing a fraction of a pixel could be enough to shorten the text.
    return parts + borders.getLeftAndRight() + (int) std::ceil (bold.getStringWidthFloat (text));
}

//==============================================================================
void MainColumnTableRowWidget::initializeContent()
{
    // The parts lie in the stack in the order in which they are added: spacer, button, icon, label
    // and row resizer, or with the button at the end when expandButtonAfterLabelFlag is set.
    // Moving an addWidget() call moves the part on screen.
    widget.orientation.setValue (StackLayout::horizontal, zek::Notify::no);
    setInterceptsMouseClicks (true, true);
    // keyPressed() handles the arrows, space, F2 and F5, so the cell must be able to take the
    // focus.
    setWantsKeyboardFocus (true);

    if (! noIndentationFlag)
    {
        // Begins with no width; updateIndentation() sets the real one at the end of this method
        // and at each resize.
        auto* spacer = new SpacerWidget (0);
        indenterWidget.set (spacer, false);
        widget.addWidget (spacer, true);
    }

    auto* button = new Button();
    button->addButtonListener (this);
    button->caption.setValue ("Expand button", zek::Notify::no);
    button->layoutOptions.setFixedWidth (expandButtonWidth);
    button->layoutOptions.topMargin.setValue (0.0, zek::Notify::no);
    button->layoutOptions.verticalAlignment.setValue (Alignment::origin, zek::Notify::no);
    // Otherwise a click on the button would take the keyboard focus away from the cell.
    button->setWantsKeyboardFocus (false);

    if (auto* style = button->style.get())
    {
        style->usesTooltip.setValue (false, zek::Notify::no);
        style->usesBackground.setValue (false, zek::Notify::no);
    }

    expandButton.set (button, false);

    if (! expandButtonAfterLabelFlag)
        widget.addWidget (button, true);

    auto* iconWidget = new ClassIconValueWidget();
    // The icon is attached to targetClass, a member of this cell, rather than to the row.
    // refreshIcon() therefore only has to change the class held there.
    iconWidget->setTarget (&targetClass, false);
    icon.set (iconWidget, false);
    widget.addWidget (iconWidget, true);
    // The icon lets the mouse through: clicks on it select the row, double clicks reach the cell.
    iconWidget->setInterceptsMouseClicks (false, false);
    refreshIcon();

    // fullLabel gets its text before the label widget is attached to it, so the widget starts with
    // the text already in place.
    refreshFullLabel();

    auto* labelWidget = new StringDefaultWidget (&fullLabel);
    labelWidget->justification.setValue (zek::Justification::middleLeft, zek::Notify::no);
    labelWidget->fontSize.setValue (labelFontHeight, zek::Notify::no);
    // The label does not open an editor of its own accord; startEditingLabel() does so after F2 or
    // a double click.
    labelWidget->editable.setValue (false, zek::Notify::no);
    labelWidget->layoutOptions.verticalAlignment.setValue (Alignment::origin, zek::Notify::no);
    labelWidget->layoutOptions.topMargin.setValue (5.0, zek::Notify::no);
    labelWidget->layoutOptions.stretchInParentHorizontal.setValue (true, zek::Notify::no);
    label.set (labelWidget, false);

    zek::Object* row = nullptr;
    auto* access = getAccess (row);
    bool dynamicColour = false;

    // The class of the shown object decides this, not the class of the row, and a class without
    // the attribute counts as false.
    if (auto* shown = getShownObject())
        dynamicColour = shown->getClass()->getBooleanAttribute ("dynamicLabelColourTableRow", false);

    // Set without a notice because labelUpdated() is called just below; with a notice,
    // variableChanged() would call it a second time.
    dynamicLabelColour.setValue (dynamicColour, zek::Notify::no);

    labelUpdated();
    widget.addWidget (labelWidget, true);

    if (access != nullptr && access->isResizable (*row))
        if (auto* resizer = access->createRowResizer())
            widget.addWidget (resizer, true);

    if (expandButtonAfterLabelFlag)
        widget.addWidget (button, true);

    WidgetBasedValueWidget::initializeContent();
    // These three calls reach the parts through the weak pointers set above, so they come after
    // all parts have been made.
    showPartsWhileShowingObject();
    updateIndentation();
    refreshExpandButton();
}

void MainColumnTableRowWidget::deinitializeContent()
{
    WidgetBasedValueWidget::deinitializeContent();
    // Leaves the stack empty, so that a later initializeContent() does not add a second set of
    // parts beside the first.
    widget.clearWidgets (true);
}

//==============================================================================
void MainColumnTableRowWidget::updateIndentation()
{
    auto* spacer = getIndenter();

    // There is no spacer when the content was built without indentation.
    if (spacer == nullptr)
        return;

    zek::Object* row = nullptr;
    int levels = 0;
    int step = defaultIndentationStep;

    if (auto* access = getAccess (row))
    {
        levels = noIndentationFlag ? 0 : access->getIndentation (*row);
        step = access->getIndentationStep (*this);
    }

    // Three levels with a step of 16 give 48 pixels, and a negative product is held at 0. Without
    // a row, levels is still 0 and the spacer closes up.
    spacer->layoutOptions.setFixedWidth (juce::jmax (0, step * levels));
}

void MainColumnTableRowWidget::resized()
{
    // The spacer's width has to be right before the base class lays out the parts.
    updateIndentation();
    WidgetBasedValueWidget::resized();
}

juce::String MainColumnTableRowWidget::getExpandButtonImage() const
{
    if (auto* button = getExpandButton())
        if (auto* style = dynamic_cast<ImageButtonStyle*> (button->style.get()))
            return style->overlay.getValue();

    return {};
}

void MainColumnTableRowWidget::refreshExpandButton()
{
    auto* button = getExpandButton();
    auto* style = button != nullptr ? dynamic_cast<ImageButtonStyle*> (button->style.get()) : nullptr;

    if (style == nullptr)
        return;

    zek::Object* row = nullptr;
    juce::String image;

    // The image stays empty for a row with no visible descendant: the button keeps its place in
    // the stack but shows no arrow.
    if (auto* access = getAccess (row))
        if (access->getFirstVisibleDescendant (*row) != nullptr)
            image = access->isExpanded (*row) ? expandedImage : collapsedImage;

    // paint() calls this method too, so setting the value without the comparison would send a
    // change notice at every paint.
    if (style->overlay.getValue() != image)
        style->overlay.setValue (image);
}

void MainColumnTableRowWidget::refreshIcon()
{
    zek::Object* row = nullptr;
    auto* access = getAccess (row);
    auto* cls = access != nullptr ? access->getOverlayIconClass (*row) : nullptr;

    // Without a row the class becomes null. The notice is needed because the icon has targetClass
    // as its target.
    if (targetClass.getClass() != cls)
        targetClass.setClass (cls, zek::Notify::yes);

    // The row's own icons, which it works out with the skin, stand over the class's; a row that has
    // not worked them out yet (none at all) shows the class's.
    if (auto* iconWidget = getIcon())
    {
        const auto background = access != nullptr ? access->getBackgroundIcon (*row) : juce::String();
        const auto overlay = access != nullptr ? access->getOverlayIcon (*row) : juce::String();

        // One path is enough to replace the class's icon, and the other is then passed on empty.
        if (background.isNotEmpty() || overlay.isNotEmpty())
            iconWidget->setIconPaths (background, overlay);
        else
            iconWidget->clearIconPaths();
    }
}

void MainColumnTableRowWidget::refreshFullLabel()
{
    zek::Object* row = nullptr;
    auto* access = getAccess (row);
    const auto text = access != nullptr ? access->computeLabel (*row) : juce::String();

    // A difference here ends up in variableChanged(), which calls labelUpdated(); an equal text
    // causes no notice at all.
    if (fullLabel.getValue() != text)
        fullLabel.setValue (text);
}

void MainColumnTableRowWidget::showPartsWhileShowingObject()
{
    // The stack is hidden as a whole, so the parts keep their own visibility.
    const bool showing = getShownObject() != nullptr;

    if (widget.isVisible() != showing)
        widget.setVisible (showing);
}

//==============================================================================
void MainColumnTableRowWidget::updateTarget()
{
    WidgetBasedValueWidget::updateTarget();

    // Without a row the value widget calls no targetChanged: the cell empties here.
    if (getRow() == nullptr)
        targetChanged();
}

void MainColumnTableRowWidget::targetChanged()
{
    showPartsWhileShowingObject();
    refreshIcon();

    // While the editor is open fullLabel is left alone: with editingLabel set, variableChanged()
    // would take the new text for the end of the edit.
    if (! editingLabel)
        refreshFullLabel();

    updateIndentation();
    refreshExpandButton();
    repaint();
}

void MainColumnTableRowWidget::objectChanged (zek::Object& viewed, zek::Object& changedObject)
{
    zek::Object* row = nullptr;
    auto* access = getAccess (row);

    // Only notices about the row itself are sorted out below; those about another viewed object go
    // to the base class.
    if (access == nullptr || &viewed != row)
    {
        WidgetBasedValueWidget::objectChanged (viewed, changedObject);
        return;
    }

    // A name the row does not have gives null, which equals no changed object, so rows lacking
    // some of these variables simply match nothing. isInside() also accepts a change further down
    // in the variable, as when only a component of colorLabel is altered.
    auto is = [&] (const char* name) { return row->findVariable (name) == &changedObject; };
    auto isInside = [&] (const char* name)
    {
        auto* variable = row->findVariable (name);
        return variable != nullptr && (variable == &changedObject || changedObject.isDescendantOf (*variable, true));
    };

    if (is ("labelOpacity") || is ("labelBold") || is ("labelItalic"))
    {
        // These three are read anew in paint(), so drawing again is enough.
        repaint();
    }
    else if (isInside ("colorLabel") || is ("backgroundOpacity"))
    {
        // This cell's paint() reads neither variable; it is the parent component that has to be
        // drawn again.
        if (auto* parent = getParentComponent())
            parent->repaint();
    }
    else if (is ("indentation"))
    {
        if (! noIndentationFlag)
        {
            updateIndentation();
            // Called by hand because the bounds of the cell have not changed, so JUCE would not
            // call it, yet the parts have to move.
            resized();
            repaint();
            refreshFullLabel();
        }
    }
    else if (is ("label"))
    {
        refreshFullLabel();
    }
    else if (is ("backgroundIcon") || is ("overlayIcon"))
    {
        refreshIcon();
        repaint();
    }
    else if (is ("expanded") || is ("rows"))
    {
        // A change of rows can bring the first visible descendant or remove the last one, which
        // decides whether the arrow is shown.
        refreshExpandButton();
    }
}

void MainColumnTableRowWidget::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable == &fullLabel)
    {
        // fullLabel is written both by refreshFullLabel() and by the label's editor. editingLabel
        // tells the two apart, so it must be true only while an edit is under way.
        if (editingLabel)
            labelEdited();
        else
            labelUpdated();

        return;
    }

    if (&variable == &dynamicLabelColour)
    {
        labelUpdated();
        return;
    }

    if (&variable == &labelColour)
    {
        repaint();
        return;
    }

    WidgetBasedValueWidget::variableChanged (variable, changedObject);
}

//==============================================================================
void MainColumnTableRowWidget::startEditingLabel()
{
    auto* labelWidget = getLabelWidget();
    zek::Object* row = nullptr;
    auto* access = getAccess (row);

    if (labelWidget == nullptr || access == nullptr)
        return;

    auto text = access->getEditableLabel (*row);

    // The text to edit can differ from the text shown; when the row offers none, editing starts
    // from the shown label.
    if (text.isEmpty())
        text = fullLabel.getValue();

    // Set before the editor opens, so that a change of fullLabel is treated as an edit from the
    // start.
    editingLabel = true;
    labelWidget->startEditing (text);

    // The editor may close at once (no peer to show it on): the cell then edits nothing.
    if (auto* editorLabel = labelWidget->getContentComponent())
        if (! editorLabel->isBeingEdited())
            editingLabel = false;
}

void MainColumnTableRowWidget::labelEdited()
{
    // Cleared first, because refreshFullLabel() below may change fullLabel again; with the flag
    // still set, variableChanged() would call this method once more.
    editingLabel = false;
    zek::Object* row = nullptr;
    auto* access = getAccess (row);

    if (access != nullptr)
    {
        const auto text = fullLabel.getValue();
        const auto computed = access->computeLabel (*row);

        // Closing the editor without a real change must not rename. If the computed label is "gain
        // (Real)" and the editable one "gain", either text leaves the row alone, while "volume"
        // renames it. An emptied text is passed to rename() in every case.
        if (text.isEmpty() || (text != computed && text != access->getEditableLabel (*row)))
            access->rename (*row, text);
    }

    // The cell (or its row) may have gone with the rename: look again.
    if (getAccess (row) != nullptr)
        refreshFullLabel();

    // Needed even when the text is back to what it was, since refreshFullLabel() then sends no
    // notice.
    labelUpdated();
}

//==============================================================================
void MainColumnTableRowWidget::paint (juce::Graphics& g)
{
    zek::Object* row = nullptr;

    if (auto* access = getAccess (row))
    {
        // A row without a labelOpacity variable is drawn at full strength.
        double opacity = 1.0;

        if (auto* labelOpacity = findRowVariable<zek::Real> (*row, "labelOpacity"))
            opacity = labelOpacity->getValue();

        auto colour = labelColour.getColour();
        // The opacity scales the brightness and leaves the alpha alone, with a ceiling of 1: a
        // brightness of 0.8 becomes 0.4 at opacity 0.5 and 1.0 at opacity 2.
        colour = colour.withBrightness (juce::jmin (1.0f, colour.getBrightness() * (float) opacity));

        if (auto* labelWidget = getLabelWidget())
        {
            auto* bold = findRowVariable<zek::Boolean> (*row, "labelBold");
            auto* italic = findRowVariable<zek::Boolean> (*row, "labelItalic");
            const bool boldFlag = bold != nullptr && bold->getValue();
            const bool italicFlag = italic != nullptr && italic->getValue();

            // The values handed to the parts in this method are compared first, because each set
            // sends a notice that can lead to another paint, and painting would then keep causing
            // itself.
            if (labelWidget->bold.getValue() != boldFlag)
                labelWidget->bold.setValue (boldFlag);

            if (labelWidget->italic.getValue() != italicFlag)
                labelWidget->italic.setValue (italicFlag);

            if (auto* component = labelWidget->getContentComponent())
                if (component->findColour (mainColumnLabelTextColourId) != colour)
                    component->setColour (mainColumnLabelTextColourId, colour);
        }

        if (auto* iconWidget = getIcon())
        {
            auto* shown = getShownObject();
            const bool cut = shown != nullptr && isCutObject.callOr (false, *shown);

            if (iconWidget->semiTransparent.getValue() != cut)
                iconWidget->semiTransparent.setValue (cut);
        }

        refreshExpandButton();
        juce::ignoreUnused (access);
    }

    WidgetBasedValueWidget::paint (g);
}

juce::String MainColumnTableRowWidget::getTooltip()
{
    zek::Object* row = nullptr;

    if (auto* access = getAccess (row))
        return access->getTooltip (*row);

    return {};
}

//==============================================================================
void MainColumnTableRowWidget::buttonClicked (Button& button)
{
    if (&button == getExpandButton())
        toggleExpansion (juce::ModifierKeys::getCurrentModifiers());
}

void MainColumnTableRowWidget::toggleExpansion (const juce::ModifierKeys& modifiers)
{
    zek::Object* row = nullptr;
    auto* access = getAccess (row);

    if (access == nullptr)
        return;

    // This row's state decides for all rows affected: they all get its opposite, whatever state
    // each was in.
    const bool expanded = access->isExpanded (*row);

    // A plain click changes this row and Ctrl its whole subtree. Alt on a selected row changes the
    // selected rows of the entire tree, and Ctrl with Alt their subtrees as well. On a row that is
    // not selected Alt makes no difference.
    if (access->isSelected (*row) && modifiers.isAltDown())
    {
        auto* top = row;

        // Climbs to the root, because the other selected rows may lie in different branches.
        while (auto* parent = access->getParentRow (*top))
            top = parent;

        setSelectedRowsExpanded (*access, *top, ! expanded, modifiers.isCtrlDown());
    }
    else if (! modifiers.isCtrlDown())
    {
        access->setExpanded (*row, ! expanded);
    }
    else
    {
        setSubtreeExpanded (*access, *row, ! expanded);
    }

    refreshExpandButton();
}

bool MainColumnTableRowWidget::keyPressed (const juce::KeyPress& key)
{
    zek::Object* row = nullptr;
    auto* access = getAccess (row);
    auto* table = access != nullptr ? access->findTable (*row) : nullptr;

    // Returning false lets JUCE offer the key to the parent components; true uses it up.
    if (table == nullptr)
        return false;

    if (key == juce::KeyPress::spaceKey)
    {
        access->activateSelection (*table);
        return true;
    }

    if (key == juce::KeyPress::F2Key)
    {
        // F2 on a label that cannot be edited is passed on.
        if (! access->isLabelEditable (*row))
            return false;

        startEditingLabel();
        return true;
    }

    if (key == juce::KeyPress::F5Key)
    {
        access->refreshAllRows (*table);
        repaint();
        return true;
    }

    // Compared by key code alone, so the arrows also work with modifier keys held down. The
    // comparisons above match only when no modifier is held.
    const bool left = key.getKeyCode() == juce::KeyPress::leftKey;
    const bool right = key.getKeyCode() == juce::KeyPress::rightKey;

    if (! left && ! right)
        return false;

    // The arrows act on the row selected last, which need not be the row of the cell that has the
    // focus.
    auto* selectedRow = access->findRow (*table, access->getLastSelectedTarget (*table));

    if (selectedRow == nullptr || ! access->isVisible (*selectedRow))
        return true;

    const bool expanded = access->isExpanded (*selectedRow);
    zek::Object* next = nullptr;

    // Right on an expanded row steps into it and left on a collapsed row steps out to its parent.
    // In the two other cases next stays null and the row itself is opened or closed.
    if (right && expanded)
        next = access->getFirstVisibleDescendant (*selectedRow);
    else if (left && ! expanded)
        next = access->getVisibleParentRow (*selectedRow);

    if (next != nullptr)
    {
        if (auto* nextRow = dynamic_cast<zek::Attachable*> (next))
            access->selectTarget (*table, nextRow->getTarget(), false, true);
    }
    else if (right != expanded)
    {
        // Reached for right on a collapsed row and left on an expanded one. Right on an expanded
        // row without visible descendants, or left on a collapsed row without a visible parent,
        // changes nothing but still uses up the key.
        access->setExpanded (*selectedRow, right);
    }

    return true;
}

//==============================================================================
void MainColumnTableRowWidget::mouseUp (const juce::MouseEvent& event)
{
    if (event.mods.isPopupMenu())
    {
        showRowMenu();
        return;
    }

    // Selecting waits for the button to be released without a drag, so pressing on one of several
    // selected rows and dragging them leaves the selection as it is.
    if (event.mouseWasClicked() && isEnabled())
        selectWithMouse (event.mods);
}

void MainColumnTableRowWidget::showRowMenu()
{
    zek::Object* row = nullptr;
    auto* access = getAccess (row);

    if (access == nullptr)
        return;

    if (auto* menu = access->createMenuForRow (*row))
        showPopupMenu (menu, this, -1, -1);
}

void MainColumnTableRowWidget::selectWithMouse (const juce::ModifierKeys& modifiers)
{
    zek::Object* row = nullptr;
    auto* access = getAccess (row);
    auto* table = access != nullptr ? access->findTable (*row) : nullptr;
    auto* target = getShownObject();
    // Each lookup gives null when the one before it failed, so testing selected below covers the
    // access and the table too.
    auto* selected = table != nullptr ? access->getSelectedTargets (*table) : nullptr;

    if (selected == nullptr || target == nullptr)
        return;

    // The object is already the only one selected: the selection is emptied and the object
    // selected anew. This comes before the modifiers are looked at, so a Ctrl click does not
    // remove the last selected object.
    if (selected->getNumSelected() == 1 && selected->first() == target)
    {
        zek::ObjectSelection none;
        access->selectTargets (*table, none);
        access->selectTarget (*table, target, false, true);
        return;
    }

    const bool ctrl = modifiers.isCtrlDown();

    if (access->isMultipleSelectionEnabled (*this))
    {
        auto* anchor = access->getLastSelectedTarget (*table);

        if (modifiers.isShiftDown() && anchor != nullptr)
        {
            const int from = access->getAccessibleRowIndexOfTarget (*table, anchor);
            const int to = access->getAccessibleRowIndex (*table, *row);

            // A negative index means that one end of the range is not among the accessible rows;
            // the click then changes nothing, not even the last selected target.
            if (from < 0 || to < 0)
                return;

            // The clicked object becomes the starting point of the next Shift click.
            access->setLastSelectedTarget (*table, target);
            const auto before = selected->getNumSelected();

            // The range runs in either direction and includes both ends: from row 6 to a click on
            // row 3, rows 3 to 6 are added. Objects selected outside the range stay selected.
            for (int i = juce::jmin (from, to); i <= juce::jmax (from, to); ++i)
                if (auto* rangeRow = dynamic_cast<zek::Attachable*> (access->getAccessibleRow (*table, i)))
                    selected->add (rangeRow->getTarget(), false, true);

            // One notice stands for the whole range, and none is sent when all its objects were
            // selected before.
            if (selected->getNumSelected() != before)
                selected->changed();

            return;
        }

        if (ctrl && access->isSelected (*row))
        {
            selected->remove (target);
            return;
        }
    }

    // Also reached by a Shift click when nothing was selected last, which then works like a plain
    // click.
    access->selectTarget (*table, target, ctrl, false);
}

void MainColumnTableRowWidget::mouseDoubleClick (const juce::MouseEvent& event)
{
    if (! event.mods.isLeftButtonDown())
        return;

    zek::Object* row = nullptr;
    auto* access = getAccess (row);

    if (access == nullptr)
        return;

    // Tells the row where the click fell: 0 before the icon, 1 on it, 2 after it or when there is
    // no icon. With an icon from 30 to 46, x = 29 gives 0, 30 gives 1 and 46 gives 2.
    int part = 2;

    if (auto* iconWidget = getIcon())
    {
        const auto bounds = getLocalArea (iconWidget, iconWidget->getLocalBounds());
        part = event.x < bounds.getX() ? 0 : (event.x < bounds.getRight() ? 1 : 2);
    }

    // The row is asked first; only a double click it does not handle can edit the label or,
    // failing that, open or close the row.
    if (access->handleDoubleClick (*row, part))
        return;

    if (auto* labelWidget = getLabelWidget())
    {
        if (getLocalArea (labelWidget, labelWidget->getLocalBounds()).contains (event.getPosition())
             && access->isLabelEditable (*row))
        {
            startEditingLabel();
            return;
        }
    }

    access->setExpanded (*row, ! access->isExpanded (*row));
    refreshExpandButton();
}

//==============================================================================
juce::ReferenceCountedObjectPtr<juce::ReferenceCountedObject>
    MainColumnTableRowWidget::createDragDescription (const juce::ModifierKeys& modifiers)
{
    zek::Object* row = nullptr;
    auto* access = getAccess (row);

    if (access == nullptr)
        return nullptr;

    auto* table = access->findTable (*row);

    // A row outside the selection is dragged alone, and the selected rows stay where they are. The
    // same applies to a row without a table.
    if (table == nullptr || ! access->isSelected (*row))
    {
        auto* dragged = access->isDraggable (*row) ? access->getDraggedObject (*row) : nullptr;
        return dragged != nullptr ? DragDescription::create (*dragged, modifiers).get() : nullptr;
    }

    zek::ObjectSelection dragged;
    access->collectSelectedDraggedObjects (*table, dragged);

    if (dragged.isEmpty())
        return nullptr;

    // The temporary pointer lives until the returned one has taken its own reference, so the
    // description is not deleted in between.
    return DragDescription::create (dragged, modifiers).get();
}

void MainColumnTableRowWidget::mouseDrag (const juce::MouseEvent& event)
{
    auto* row = getRow();

    // JUCE also reports the tiny movements of an ordinary click as drags; these are left out here.
    if (! event.mods.isLeftButtonDown() || ! event.mouseWasDraggedSinceMouseDown() || row == nullptr)
        return;

    // Inside a table, the table drags its selected rows with a picture of them.
    if (DragDescription::tableRowDragStarter.callOr (false, *this, *row, event))
        return;

    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);

    // mouseDrag() keeps being called while the button is held, so a drag already under way must
    // not be started again.
    if (container == nullptr || container->isDragAndDropActive())
        return;

    // The var holds a reference that keeps the description alive during the drag. With an empty
    // image JUCE makes the drag picture from this component, and the last argument allows drops on
    // the program's other windows.
    if (auto description = createDragDescription (event.mods))
        container->startDragging (juce::var (description.get()), this, juce::ScaledImage(), true);
}

//==============================================================================
MainColumnTableRowWidgetClass::MainColumnTableRowWidgetClass()
    : CppClassOf ({ "ObjectValueWidget", false, { { "creatableInteractively", "false" } },
                    { ZEK_VARIABLE (MainColumnTableRowWidget, labelColour, "Color", false),
                      ZEK_VARIABLE (MainColumnTableRowWidget, fullLabel, "String", false),
                      ZEK_VARIABLE (MainColumnTableRowWidget, dynamicLabelColour, "Boolean", false),
                      ZEK_VARIABLE (MainColumnTableRowWidget, targetClass, "ClassObject", false),
                      ZEK_VARIABLE (MainColumnTableRowWidget, expandButton, "WeakPointer(Button)", false),
                      ZEK_VARIABLE (MainColumnTableRowWidget, indenterWidget, "WeakPointer(SpacerWidget)", false),
                      ZEK_VARIABLE (MainColumnTableRowWidget, label, "WeakPointer(StringDefaultWidget)", false),
                      ZEK_VARIABLE (MainColumnTableRowWidget, icon, "WeakPointer(ClassIconValueWidget)", false) } })
{
}

} // namespace flox
