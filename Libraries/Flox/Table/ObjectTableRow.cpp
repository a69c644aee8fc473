/*
 * Implements the general table row: a tree node over a target object, with lazily built child rows
 * and cells. Changes only mark child rows stale; ensureChildRows rebuilds them when they are next
 * asked for, and needs the row to be inside a table. Cells are declared once by
 * ensureCellsDeclared, which also fills the label and icons, and createCellWidget turns a cell
 * into a widget on demand. Menus, deletion and dragging are passed to the parent row, which
 * decides for its children. The functions at the end create rows of the class chosen by the look
 * and feel.
 */
#include "Flox/Table/ObjectTableRow.h"

#include "Flox/Core/DropHandler.h"
#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Core/ObjectValueWidget.h"
#include "Flox/Core/SkinConfiguration.h"
#include "Flox/Core/WidgetMakers.h"
#include "Flox/Table/DefaultTableRowWidget.h"
#include "Flox/Table/Table.h"
#include "Flox/Utilities/IconPaths.h"
#include "Flox/Utilities/ImageButtonStyle.h"
#include "Flox/Utilities/SkinFiles.h"
#include "Zek/Application/Program.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Network/Service.h"
#include "Zek/Standard/StandardEnumerations.h"

namespace flox
{

namespace
{
    bool rowSkinImageLoads (const juce::String& path)
    {
        return path.isNotEmpty() && loadSkinImage (path).isValid();
    }

    SkinConfiguration* findSkinOfService (zek::Service* service)
    {
        return service != nullptr ? dynamic_cast<SkinConfiguration*> (service->findVariable ("skinConfiguration")) : nullptr;
    }

    /** Whether the current UI service's skin (the calling thread's service, else the program's
        first service with a skin) draws no background icon under an overlay. */
    bool skinHasNoIconBackgrounds()
    {
        // The calling thread's service wins even if other services have skins; the program's
        // services are searched only when it gives none. The search assigns skin inside the
        // condition and stops at the first hit, so skin is null again after a search without one.
        auto* skin = findSkinOfService (zek::Service::getCurrent());

        if (auto* program = zek::Program::getInstance(); skin == nullptr && program != nullptr)
            for (auto* service : program->getServices())
                if ((skin = findSkinOfService (service)) != nullptr)
                    break;

        return skin != nullptr && skin->noIconBackgrounds.getValue();
    }

    /** The target of row, or null for a null row. */
    zek::Object* targetOfRow (ObjectTableRow* row)
    {
        return row != nullptr ? row->getTarget() : nullptr;
    }

    /** The button style held in widget's variable "style", or null. */
    zek::Object* cellWidgetStyle (Widget& widget)
    {
        auto* pointer = dynamic_cast<zek::ObjectOwnedPointer*> (widget.findVariable ("style"));
        return pointer != nullptr ? pointer->get() : nullptr;
    }

    constexpr const char* editableCellImage = "Variable/ActivationState-Editable-3.png";
}

ObjectTableRow::ObjectTableRow()
{
    setOwnedMembersParent();
}

ObjectTableRow::ObjectTableRow (zek::Object* initialTarget)
{
    // The members get their parent before the target arrives. While this constructor runs, virtual
    // calls reach this class's versions, not those of a subclass.
    setOwnedMembersParent();
    setTarget (initialTarget, true);
}

ObjectTableRow::~ObjectTableRow()
{
    // Done in the destructor's body, while the row's members still exist.
    detachFromAll();
}

void ObjectTableRow::setOwnedMembersParent()
{
    // A variable added to this class has to be added to the list below too, or it will not have
    // the row as its parent.
    getTargetPointer().setParent (this);

    for (auto* variable : std::initializer_list<zek::Object*> { &visible, &backgroundOpacity, &label, &colorLabel, &labelOpacity,
                                                                 &labelBold, &labelItalic, &backgroundIcon, &overlayIcon,
                                                                 &indentation, &expanded, &maximumDepth, &selected, &rows,
                                                                 &columnsDirty })
        variable->setParentAndVariables (this);
}

void ObjectTableRow::initialize()
{
    if (initialized)
        return;

    // Set before the call, so that initializeRow may reach initialize again without running twice.
    initialized = true;
    initializeRow();
}

ObjectMenu* ObjectTableRow::createMenu()
{
    // The target's own menu comes first. Without one the parent row is asked as if this row alone
    // were selected, which is how a vector or selection row supplies a menu for a member. A top
    // row has no parent to ask and gets null.
    if (auto* target = getTarget())
        if (auto* menu = createDefaultMenu (target, this))
            return menu;

    auto* parentRow = getParentRow();

    if (parentRow == nullptr)
        return nullptr;

    TableRowSelection thisRowAlone;
    thisRowAlone.add (this, false);
    return parentRow->createChildRowsMenu (thisRowAlone);
}

TableRowWidget* ObjectTableRow::createRowWidget()
{
    return new DefaultTableRowWidget();
}

bool ObjectTableRow::deleteRow()
{
    auto* parentRow = getParentRow();

    if (parentRow == nullptr)
        return false;

    // A temporary selection on the stack holds just this row, so the parent's deleteRows serves
    // single and multiple deletion alike. False means that there was no parent to handle it.
    TableRowSelection thisRowAlone;
    thisRowAlone.add (this, false);
    return parentRow->deleteRows (thisRowAlone);
}

void ObjectTableRow::rename (const juce::String& newText)
{
    auto* target = getTarget();

    if (target == nullptr)
        return;

    // Looks for a String variable "name" first and "label" second. A target with neither is left
    // as it is.
    auto* stringClass = zek::findClass ("String");
    auto* variable = target->findVariable ("name", stringClass);

    if (variable == nullptr)
        variable = target->findVariable ("label", stringClass);

    auto* text = dynamic_cast<zek::StringObject*> (variable);

    if (text == nullptr)
        return;

    // The title is built before the value changes, so it still has the old name: renaming "a" to
    // "b" gives "Rename a into b".
    const zek::TransactionScope transaction ("Rename " + target->getName() + " into " + newText, *text);
    text->setValue (newText);
}

bool ObjectTableRow::isDraggable()
{
    // The parent row has the last word, so a row without one cannot be dragged by this rule.
    auto* parentRow = getParentRow();
    return isTargetEditable() && parentRow != nullptr && parentRow->areChildRowsDraggable();
}

//==============================================================================
bool ObjectTableRow::canDropInside (zek::ObjectSelection& objects, int flags, Widget* widget)
{
    // Dropping inside means dropping after the last child, so the child rows must be current
    // before getLastChildTarget reads them. That method does not build them itself.
    ensureChildRows();
    auto* target = getTarget();

    if (target == nullptr)
        return false;

    return canDrop (objects, flags, *target, getLastChildTarget(), widget);
}

bool ObjectTableRow::canDropAfter (zek::ObjectSelection& objects, int flags, ObjectTableRow* precedingRow, Widget* widget)
{
    // The target of this row receives the objects and precedingRow only gives the position; a null
    // precedingRow passes a null preceding object.
    auto* target = getTarget();
    return target != nullptr && canDrop (objects, flags, *target, targetOfRow (precedingRow), widget);
}

bool ObjectTableRow::dropInside (zek::ObjectSelection& objects, int flags, Widget* widget)
{
    ensureChildRows();
    auto* target = getTarget();

    if (target == nullptr)
        return false;

    return performDrop (objects, flags, *target, getLastChildTarget(), widget);
}

zek::Object* ObjectTableRow::getLastChildTarget()
{
    const int numChildren = rows.getNumElements();
    return numChildren > 0 ? targetOfRow (rows.getTypedElement (numChildren - 1)) : nullptr;
}

bool ObjectTableRow::dropAfter (zek::ObjectSelection& objects, int flags, ObjectTableRow* precedingRow, Widget* widget)
{
    auto* target = getTarget();
    return target != nullptr && performDrop (objects, flags, *target, targetOfRow (precedingRow), widget);
}

//==============================================================================
zek::Class* ObjectTableRow::getTargetClass()
{
    // Falls back in steps: the target's class, then the "target" attribute of the row's class,
    // then Object. This lets an empty row still know what kind of object it is meant for.
    if (auto* target = getTarget())
        if (auto* cls = target->getClass())
            return cls;

    auto* objectClass = zek::findClass ("Object");
    auto* rowClass = getClass();
    return rowClass != nullptr ? rowClass->getClassAttribute ("target", objectClass) : objectClass;
}

zek::Class* ObjectTableRow::getDraggedObjectClass()
{
    auto* dragged = getDraggedObject();
    return dragged != nullptr ? dragged->getClass() : nullptr;
}

juce::String ObjectTableRow::computeLabel()
{
    return getTargetName (false);
}

void ObjectTableRow::updateLabel()
{
    const auto text = getTarget() != nullptr ? computeLabel() : juce::String();

    if (text == label.getValue())
        label.changed();     // widgets refresh all the same
    else
        label.setValue (text);

    // A hidden row has no label on screen, so the nearest visible ancestor is refreshed in its
    // place. That ancestor is visible, so the chain ends there.
    if (! isRowVisible())
        if (auto* visibleParent = getVisibleParentRow())
            visibleParent->updateLabel();
}

juce::String ObjectTableRow::getOverlayIcon()
{
    // A path whose image does not load becomes an empty string, so overlayIcon never names a
    // picture that cannot be drawn.
    const auto path = getClassOverlayIconPath (getOverlayIconClass());
    return rowSkinImageLoads (path) ? path : juce::String();
}

void ObjectTableRow::updateIcons()
{
    // The overlay has to be set first, because the background choice below reads overlayIcon.
    overlayIcon.setValue (getOverlayIcon());

    auto* iconClass = getIconClass();

    if (iconClass == nullptr)
    {
        backgroundIcon.setValue ({});
        return;
    }

    // Tries the class's background icon, then its plain icon. The plain icon's path is not tested
    // for loading here.
    auto path = getClassBackgroundIconPath (iconClass);

    if (! rowSkinImageLoads (path))
        path = getClassIconPath (iconClass, 0);

    // The background is dropped only when the overlay can really be drawn, otherwise the row would
    // be left without an icon.
    if (skinHasNoIconBackgrounds() && rowSkinImageLoads (overlayIcon.getValue()))
        path = {};

    backgroundIcon.setValue (path);
}

bool ObjectTableRow::isResizable()
{
    // An explicit class attribute decides either way. Without it, a row counts as resizable when
    // its default height exceeds the standard one.
    if (auto* cls = getTargetClass(); cls != nullptr && cls->hasAttribute ("resizableWhenUsedInParameterRow"))
        return cls->getBooleanAttribute ("resizableWhenUsedInParameterRow", true);

    return getDefaultRowHeight() > defaultRowHeight;
}

//==============================================================================
std::vector<zek::Object*> ObjectTableRow::getChildObjects()
{
    std::vector<zek::Object*> result;
    auto* target = getTarget();

    // Only a depth of exactly 0 stops the listing. A negative depth, such as the declared default
    // of -1, sets no limit.
    if (maximumDepth.getValue() == 0 || target == nullptr)
        return result;

    for (int i = 0; i < target->getNumVariables(); ++i)
        if (auto* variable = target->getVariable (i); variable != nullptr && variable->isVisible())
            result.push_back (variable);

    return result;
}

ObjectTableRow* ObjectTableRow::createChildRow (int, zek::Object& object)
{
    auto* row = createDefaultTableRow (object, nullptr);

    // Counts down only from a positive depth: a row at 2 gives its children 1, and theirs 0, which
    // list nothing. At -1 the child keeps its own default. At 0 this base class lists no children,
    // but a subclass that still does has to pass the 0 on itself.
    if (row != nullptr && maximumDepth.getValue() > 0)
        row->maximumDepth.setValue (maximumDepth.getValue() - 1);

    return row;
}

void ObjectTableRow::ensureChildRows()
{
    if (childRowsUpToDate)
        return;

    // Without a table the rows stay marked as stale, so the next call tries again once the row has
    // been placed in one.
    auto* table = getTable();

    if (table == nullptr)
        return;

    std::vector<zek::Object*> childRows;
    const auto objects = getTarget() != nullptr ? getChildObjects() : std::vector<zek::Object*>();

    // The index is the position in the object list, not in the finished rows. For a list of a,
    // null and b, b is requested with index 2 although its row ends up at position 1.
    for (int i = 0; i < (int) objects.size(); ++i)
        if (auto* object = objects[(size_t) i])
            if (auto* row = table->getOrCreateRow (*this, i, *object, false))
                childRows.push_back (row);

    // An unchanged list is not set again, which spares the rows a needless replacement.
    if (! rows.hasSameElements (childRows))
        rows.setElements (childRows, true);

    childRowsUpToDate = true;
}

void ObjectTableRow::invalidateChildRows (Table* table)
{
    childRowsUpToDate = false;

    // Beneath a collapsed visible ancestor nothing on screen depends on these rows, so marking
    // them stale is enough and the table is left alone.
    if (auto* visibleParent = getVisibleParentRow(); visibleParent != nullptr && ! visibleParent->isExpanded())
        return;

    if (table == nullptr)
        table = getTable();

    if (table != nullptr)
        table->invalidateAccessibleRows();
}

int ObjectTableRow::getNumChildRows()
{
    ensureChildRows();
    return rows.getNumElements();
}

ObjectTableRow* ObjectTableRow::getChildRow (int index)
{
    ensureChildRows();
    return rows.getTypedElement (index);
}

int ObjectTableRow::getChildRowIndex (const ObjectTableRow& row)
{
    ensureChildRows();
    return rows.indexOf (&row);
}

ObjectTableRow* ObjectTableRow::getFirstVisibleDescendant()
{
    ensureChildRows();

    // Goes depth first in row order. A hidden child is replaced by the first visible row inside it
    // before its next sibling is tried. Expansion is not considered.
    for (int i = 0; i < rows.getNumElements(); ++i)
        if (auto* child = rows.getTypedElement (i))
        {
            if (child->isRowVisible())
                return child;

            if (auto* inside = child->getFirstVisibleDescendant())
                return inside;
        }

    return nullptr;
}

ObjectTableRow* ObjectTableRow::getLastVisibleDescendant()
{
    ensureChildRows();

    // The same search from the end: with 3 rows the indexes run 2, 1, 0, and an empty list is not
    // entered.
    for (int i = rows.getNumElements(); --i >= 0;)
        if (auto* child = rows.getTypedElement (i))
        {
            if (child->isRowVisible())
                return child;

            if (auto* inside = child->getLastVisibleDescendant())
                return inside;
        }

    return nullptr;
}

void ObjectTableRow::buildExpandedRows()
{
    // Stops at a collapsed row, so that branches nobody has opened are not built.
    if (! isExpanded())
        return;

    ensureChildRows();

    for (int i = 0; i < rows.getNumElements(); ++i)
        if (auto* child = rows.getTypedElement (i))
            child->buildExpandedRows();
}

void ObjectTableRow::setExpanded (bool shouldBeExpanded, bool recursive)
{
    // A hidden row keeps its expanded value, but the recursion still passes through it to its
    // children. Only child rows that already exist are reached, as nothing is built here.
    if (isRowVisible())
        expanded.setValue (shouldBeExpanded);

    if (recursive)
        for (int i = 0; i < rows.getNumElements(); ++i)
            if (auto* child = rows.getTypedElement (i))
                child->setExpanded (shouldBeExpanded, true);
}

//==============================================================================
ObjectTableRow* ObjectTableRow::getParentRow() const
{
    // A child row sits in its parent's rows vector, so the parent row is two steps up. A row held
    // by something else yields null.
    auto* owner = getParent();
    return owner != nullptr ? dynamic_cast<ObjectTableRow*> (owner->getParent()) : nullptr;
}

ObjectTableRow* ObjectTableRow::getVisibleParentRow() const
{
    for (auto* row = getParentRow(); row != nullptr; row = row->getParentRow())
        if (row->isRowVisible())
            return row;

    return nullptr;
}

Table* ObjectTableRow::getTable() const
{
    for (auto* owner = getParent(); owner != nullptr; owner = owner->getParent())
        if (auto* table = dynamic_cast<Table*> (owner))
            return table;

    return nullptr;
}

//==============================================================================
void ObjectTableRow::ensureCellsDeclared()
{
    if (cellsDeclared)
        return;

    // Set before declareCells, which may itself lead back here, for example through getCellIndex.
    // The label and icons follow once the cells exist.
    cellsDeclared = true;
    declareCells();
    updateLabel();
    updateIcons();
}

void ObjectTableRow::addCell (const juce::String& name, zek::Class* cls, zek::Object* object, bool readOnly)
{
    Cell cell;
    // Each cell pairs a declaration with a weak pointer, so a cell does not keep its object alive.
    // An empty cell holds a pointer to null.
    cell.declaration = std::make_shared<zek::VariableDeclaration> (cls, name, readOnly, zek::AttributesHost());
    cell.object = std::make_shared<zek::ObjectWeakPointer> (object);
    cells.push_back (std::move (cell));
}

void ObjectTableRow::addCell (zek::Object& object)
{
    // The object's own declaration is copied, which keeps its name and attributes. An undeclared
    // object gets a plain cell called "value".
    if (auto* declaration = object.getDeclaration())
        addCell (std::make_shared<zek::VariableDeclaration> (*declaration), &object);
    else
        addCell ("value", object.getClass(), &object, false);
}

void ObjectTableRow::addCell (const juce::String& name, zek::Object& object, bool readOnly)
{
    addCell (name, object.getClass(), &object, readOnly);
}

void ObjectTableRow::addCell (zek::VariableDeclarationPtr declaration, zek::Object* object)
{
    if (declaration == nullptr)
        return;

    Cell cell;
    cell.declaration = std::move (declaration);
    cell.object = std::make_shared<zek::ObjectWeakPointer> (object);
    cells.push_back (std::move (cell));
}

void ObjectTableRow::addEmptyCell (const juce::String& name, zek::Class* cls, bool readOnly)
{
    addCell (name, cls, nullptr, readOnly);
}

void ObjectTableRow::clearCells()
{
    // The cellsDeclared flag stays as it was, so clearing alone does not make ensureCellsDeclared
    // declare them again.
    cells.clear();
}

void ObjectTableRow::refreshCells()
{
    clearCells();
    // Marks the cells as declared for the same reason as ensureCellsDeclared. The label and icons
    // are not recomputed here, and columnsDirty is triggered only when the new cells are in place.
    cellsDeclared = true;
    declareCells();
    columnsDirty.trig();

    if (! rebuildsTableRowsOnRefresh())
        return;

    if (auto* table = getTable())
    {
        table->updateAccessibleRows();
        table->accessibleRows.changed();
    }
}

int ObjectTableRow::getCellIndex (const juce::String& name)
{
    ensureCellsDeclared();

    // When two cells share a name, the first one declared is found.
    for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i].declaration != nullptr && cells[i].declaration->getName() == name)
            return (int) i;

    return -1;
}

Widget* ObjectTableRow::createCellWidget (int index)
{
    ensureCellsDeclared();

    if (index < 0 || index >= (int) cells.size())
        return nullptr;

    // Copies: making a widget may run code that declares the cells again.
    const auto declaration = cells[(size_t) index].declaration;
    // The shared pointers keep this cell's declaration and weak pointer valid even if the cells
    // vector is cleared meanwhile.
    const auto pointer = cells[(size_t) index].object;

    if (declaration == nullptr)
        return nullptr;

    auto* cls = declaration->getDeclaredClass();
    auto* object = pointer != nullptr ? pointer->get() : nullptr;

    // A Void cell has no value to edit. The name "menu" turns it into a menu button for the row's
    // target; any other Void cell goes on to the general case below.
    if (cls != nullptr && cls == zek::findClass ("Void"))
    {
        if (getTarget() == nullptr)
            return nullptr;

        if (declaration->getName() == "menu")
        {
            auto* menu = createMenu();

            if (menu == nullptr)
                return nullptr;

            auto* button = ownedMenuWidgetMaker.callOr (nullptr, menu);
            menu->releaseReference();       // the button holds it now; without one it goes
            return button;
        }
    }
    else if (cls != nullptr && cls == zek::findClass ("ActivationState") && declaration->getName() == "editable")
    {
        // The activation state's own default widget when one is registered; none is today, and the
        // enumeration's default widget stands in for it.
        auto* widgetClass = cls->findAssociatedClass ("DefaultWidget");
        auto* widget = instantiateValueWidget (widgetClass, object, nullptr);

        if (widget == nullptr)
            return nullptr;

        // The style is read from the widget next, so the widget is initialized first if it is not
        // yet.
        if (! widget->isInitialized())
            widget->initialize();

        if (auto* style = dynamic_cast<ImageButtonStyle*> (cellWidgetStyle (*widget)))
            style->overlay.setValue (editableCellImage);

        return widget;
    }

    if (object == nullptr)
        return nullptr;

    auto* widget = createDefaultValueWidget (object, this);

    if (widget == nullptr)
        return nullptr;

    // Widgets with a "style" variable get 1 pixel above and below and 2 at the left; others keep
    // the margins they came with.
    if (widget->findVariable ("style") != nullptr)
    {
        auto& options = widget->layoutOptions;
        options.marginsUnit.setValue (UICoordinatesUnit::pixels);
        options.marginsLink.setValue (zek::FrameSidesLink::leftRightAndTopBottom);
        options.topMargin.setValue (1.0);
        options.bottomMargin.setValue (1.0);
        options.leftMargin.setValue (2.0);
    }

    return widget;
}

void ObjectTableRow::deselectCollapsedRows (zek::ObjectSelection& selectedTargets)
{
    auto* table = getTable();

    if (table == nullptr)
        return;

    std::vector<zek::Object*> kept;

    for (auto* target : selectedTargets.getObjects())
    {
        // A selected target without a row in the table is dropped. Rows below this one are
        // deselected without notification, while this row itself may stay selected.
        auto* row = table->findRow (target);

        if (row == nullptr)
            continue;

        if (row != this && row->isDescendantOf (*this, true))
            row->selected.setValue (false, zek::Notify::no);
        else
            kept.push_back (target);
    }

    // If A lies inside this row and B elsewhere, collapsing keeps B. If only A was selected, this
    // row's target is selected instead, so the selection moves up to the row that was closed.
    if (! kept.empty())
        selectedTargets.set (kept, true);
    else if (auto* target = getTarget())
        table->selectTarget (target, false, true);
}

//==============================================================================
void ObjectTableRow::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // A new target is handled wholly by updateTarget, and the base class is not told of this
    // change.
    if (&variable == &getTargetPointer())
    {
        updateTarget();
        return;
    }

    if (&variable == &expanded || &variable == &visible)
    {
        if (auto* table = getTable())
        {
            table->invalidateAccessibleRows();

            // Only collapsing trims the selection; expanding a row or changing its visibility just
            // has the table recompute its accessible rows.
            if (&variable == &expanded && ! isExpanded())
                deselectCollapsedRows (table->selectedRowTargets);
        }
    }
    else if (&variable == &selected && isSelected() && getTarget() != nullptr)
    {
        rowSelected();
    }

    zek::Object::variableChanged (variable, changedObject);
}

void ObjectTableRow::attachVariables()
{
    zek::Object::attachVariables();
    // Runs after the base class has attached the variables, so the target is synchronized with
    // them in place.
    synchronizeTarget();
}

void ObjectTableRow::destroy()
{
    // The cells go before the base class takes the object apart, which also releases their weak
    // pointers.
    clearCells();
    zek::Object::destroy();
}

// The target is reached through a function, since it is obtained from getTargetPointer and not
// from a field as the others are. The cast in it relies on the object being a row. Note the
// declared maximumDepth of -1, which getChildObjects and createChildRow treat as unlimited.
ObjectTableRowClass::ObjectTableRowClass()
    : CppClassOf ({ "Object", false, {}, {
        zek::VariableSpec { "ObjectWeakPointer", "target",
                            [] (zek::Object& o) -> zek::Object* { return &static_cast<ObjectTableRow&> (o).getTargetPointer(); },
                            false },
        ZEK_VARIABLE (ObjectTableRow, visible, "Boolean", false, { { "default", "true" } }),
        ZEK_VARIABLE (ObjectTableRow, backgroundOpacity, "Percentage", false),
        ZEK_VARIABLE (ObjectTableRow, label, "String", false),
        ZEK_VARIABLE (ObjectTableRow, colorLabel, "Color", false),
        ZEK_VARIABLE (ObjectTableRow, labelOpacity, "Percentage", false, { { "default", "1.0" } }),
        ZEK_VARIABLE (ObjectTableRow, labelBold, "Boolean", false),
        ZEK_VARIABLE (ObjectTableRow, labelItalic, "Boolean", false),
        ZEK_VARIABLE (ObjectTableRow, backgroundIcon, "String", true),
        ZEK_VARIABLE (ObjectTableRow, overlayIcon, "String", true),
        ZEK_VARIABLE (ObjectTableRow, indentation, "Integer", true),
        ZEK_VARIABLE (ObjectTableRow, expanded, "Boolean", false),
        ZEK_VARIABLE (ObjectTableRow, maximumDepth, "Integer", false, { { "default", "-1" } }),
        ZEK_VARIABLE (ObjectTableRow, selected, "Boolean", true),
        ZEK_VARIABLE (ObjectTableRow, rows, "OwnedVector(ObjectTableRow)", false),
        ZEK_VARIABLE (ObjectTableRow, columnsDirty, "Trigger", true) } })
{
}

//==============================================================================
TableRowClassGenerator::TableRowClassGenerator()
    : DescribedTemplateClassGenerator ({ { "target", "Object" } },
                                      { "ObjectTableRow", false, {}, [] () -> zek::Object* { return new ObjectTableRow(); } })
{
}

//==============================================================================
namespace
{
    ObjectTableRow* instantiateRow (zek::Class* rowClass, zek::Object& object, zek::Object* parent)
    {
        auto* created = rowClass != nullptr ? rowClass->createObject() : nullptr;

        if (created == nullptr)
            return nullptr;

        // An object of another kind is destroyed here, as nobody else holds it.
        auto* row = dynamic_cast<ObjectTableRow*> (created);

        if (row == nullptr)
        {
            created->destroy();
            return nullptr;
        }

        // The parent is set before the target, so whatever the new target sets off can already
        // find it.
        row->setParent (parent);
        row->setTarget (&object, true);
        return row;
    }
}

ObjectTableRow* createDefaultTableRow (zek::Object& object, zek::Object* parent)
{
    auto* lookAndFeel = FloxLookAndFeel::getInstance();
    return instantiateRow (lookAndFeel != nullptr ? lookAndFeel->getTableRowClass (object) : nullptr, object, parent);
}

ObjectTableRow* createDefaultVariableTableRow (zek::Object& object, zek::Object* parent)
{
    // Differs from createDefaultTableRow only in the class it asks for, so the same object can
    // have one row when it stands alone and another when held as a variable. Without a look and
    // feel both return null.
    auto* lookAndFeel = FloxLookAndFeel::getInstance();
    return instantiateRow (lookAndFeel != nullptr ? lookAndFeel->getVariableTableRowClass (object) : nullptr, object, parent);
}

ObjectTableRow* createTableRow (zek::Object& object, zek::Object* parent)
{
    auto* row = createDefaultTableRow (object, parent);

    // The two functions above leave the count untouched. This one adds a reference, which the
    // caller has to release.
    if (row != nullptr)
        row->addReference();

    return row;
}

} // namespace flox
