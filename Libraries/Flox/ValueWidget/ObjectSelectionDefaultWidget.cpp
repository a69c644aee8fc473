/*
 * Shows a selection as a stack of rows, each the default editor of the weak pointer to one
 * selected object, and accepts dropped objects that fit the selection's element class. A change of
 * the target leads through objectChanged to rebuildRows, which discards the rows and makes them
 * again. A drop therefore edits just the selections, inside one transaction, and leaves the rows
 * to that notification. getElementClass decides what fits, both while dragging and on the drop,
 * and dragHovering switches the frame drawn over the rows.
 */
#include "Flox/ValueWidget/ObjectSelectionDefaultWidget.h"

#include "Flox/Core/DragDescription.h"
#include "Flox/Core/FloxLookAndFeel.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Core/ClassExpression.h"

namespace flox
{

ObjectSelectionDefaultWidget::ObjectSelectionDefaultWidget() = default;

ObjectSelectionDefaultWidget::~ObjectSelectionDefaultWidget() = default;

//==============================================================================
zek::Class* ObjectSelectionDefaultWidget::getElementClass()
{
    auto* selection = getTypedTarget();

    if (selection == nullptr)
        return nullptr;

    auto* cls = selection->getClass();
    auto* expression = cls != nullptr ? cls->getExpression() : nullptr;

    // The element class is the parameter of the selection's template class. A class that is no
    // template instance, a parameter that is not a single class expression, or one that names no
    // known class falls through to Object below.
    if (expression != nullptr && expression->getKind() == zek::ClassExpression::Kind::templateInstance)
    {
        const auto& parameters = expression->getParameters();

        if (parameters != nullptr && parameters->getType() == zek::State::Type::classExpression)
            if (auto* elementClass = parameters->getClassValue (true))
                return elementClass;
    }

    return zek::findClass ("Object");
}

void ObjectSelectionDefaultWidget::rebuildRows()
{
    // Dropping the deleted objects notifies a change of the selection, which asks for the rows again:
    // that inner request is the one being served.
    if (rebuilding)
        return;

    // Restored on every way out of the method, so the early return without a target can't leave
    // later rebuilds blocked.
    const juce::ScopedValueSetter<bool> guard (rebuilding, true);

    // Done before the rows are counted, so that none is made for an object that no longer exists.
    if (auto* selection = getTypedTarget())
        selection->removeDeletedObjects();

    widget.clearWidgets (true);

    auto* selection = getTypedTarget();

    if (selection == nullptr)
        return;

    const int count = selection->getNumSelected();

    for (int i = 0; i < count; ++i)
    {
        auto* row = createDefaultValueWidget (selection->getWeakPointer (i), &widget);

        // An entry without an editor gets no row, so the index of a row can be lower than the
        // index of its object in the selection.
        if (row == nullptr)
            continue;

        // Looked up by name because the type of the row's editor is not known here. A row without
        // an Integer "fontSize" in its "widget" keeps its own font size.
        if (auto* content = row->findVariable ("widget"))
            if (auto* fontSize = dynamic_cast<zek::Integer*> (content->findVariable ("fontSize")))
                fontSize->setValue (rowFontSize);

        row->setSize (getBoundsWidth(), rowHeight);
        widget.addWidget (row, true);
    }
}

ObjectSelectionDefaultWidget* ObjectSelectionDefaultWidget::findSourceSelectionWidget (const SourceDetails& details)
{
    Widget* found = nullptr;

    // Two climbs: through the component parents to the nearest one that belongs to a widget, then
    // through the object parents to a selection editor. A source component that has been deleted
    // meanwhile reads as null, and the result is then null as well.
    for (auto* component = details.sourceComponent.get(); component != nullptr && found == nullptr;
         component = component->getParentComponent())
        found = Widget::findFromComponent (component);

    for (zek::Object* object = found; object != nullptr; object = object->getParent())
        if (auto* selectionWidget = dynamic_cast<ObjectSelectionDefaultWidget*> (object))
            return selectionWidget;

    return nullptr;
}

//==============================================================================
void ObjectSelectionDefaultWidget::initializeContent()
{
    WidgetBasedValueWidget::initializeContent();
    widget.editable.setValue (false);
    rebuildRows();
}

void ObjectSelectionDefaultWidget::computeDefaultSize (int& width, int& height)
{
    width = 100;
    height = 22;
}

void ObjectSelectionDefaultWidget::objectChanged (zek::Object& viewed, zek::Object& changedObject)
{
    if (hasTarget() && &changedObject == getTarget())
    {
        rebuildRows();
        // Newly made rows have not been through a layout of this widget, so their widths are set
        // at once instead of at the next change of size.
        resized();
    }

    WidgetBasedValueWidget::objectChanged (viewed, changedObject);
}

void ObjectSelectionDefaultWidget::resized()
{
    WidgetBasedValueWidget::resized();

    for (int i = 0; i < widget.getNumWidgets(); ++i)
        if (auto* row = widget.getWidget (i))
            row->setSize (getWidth(), row->getBoundsHeight());
}

void ObjectSelectionDefaultWidget::paintOverChildren (juce::Graphics& g)
{
    WidgetBasedValueWidget::paintOverChildren (g);

    // Drawn after the children, so the rows do not cover the frame.
    if (! dragHovering)
        return;

    g.setColour (findColour (FloxLookAndFeel::selectionColourId, true).brighter (0.5f));
    g.drawRect (getLocalBounds(), 2);
}

//==============================================================================
bool ObjectSelectionDefaultWidget::isInterestedInDragSource (const SourceDetails& details)
{
    // A read-only selection is not changed by a drop either.
    auto* elementClass = getElementClass();

    // Also covers a missing target, for which getElementClass returns null.
    if (elementClass == nullptr || ! isTargetEditable())
        return false;

    auto description = DragDescription::createFromSource (details);

    if (description == nullptr)
        return false;

    // One fitting object is enough to accept the drag; itemDropped leaves out the others. Of three
    // dragged objects with two that fit, two are added.
    for (auto* object : description->getObjects().getObjects())
        if (object != nullptr && object->getClass() != nullptr && object->getClass()->inheritsFrom (elementClass))
            return true;

    return false;
}

void ObjectSelectionDefaultWidget::setDragHovering (bool hovering)
{
    dragHovering = hovering;
    repaint();
}

void ObjectSelectionDefaultWidget::itemDragEnter (const SourceDetails&)    { setDragHovering (true); }
void ObjectSelectionDefaultWidget::itemDragExit (const SourceDetails&)     { setDragHovering (false); }

void ObjectSelectionDefaultWidget::itemDropped (const SourceDetails& details)
{
    auto* selection = getTypedTarget();
    auto* elementClass = getElementClass();
    auto description = DragDescription::createFromSource (details);

    if (selection == nullptr || elementClass == nullptr || description == nullptr || ! isTargetEditable())
    {
        // JUCE does not call itemDragExit after a drop, so the frame has to be switched off here
        // and at the end of the normal path.
        setDragHovering (false);
        return;
    }

    auto* sourceWidget = findSourceSelectionWidget (details);
    auto* source = sourceWidget != nullptr ? sourceWidget->getTypedTarget() : nullptr;
    // A read-only source keeps its objects: they are only added here.
    const bool takeFromSource = source != nullptr && source != selection && sourceWidget->isTargetEditable();

    const auto objects = description->getObjects().getObjects();
    // Two objects dragged from outside any selection editor give "Create connections"; one dragged
    // from such an editor gives "Move connection". The number is that of the dragged objects,
    // counted before the class test below.
    const auto name = juce::String (sourceWidget != nullptr ? "Move" : "Create") + " connection"
                        + (objects.size() == 1 ? "" : "s");

    {
        zek::TransactionScope transaction (name, *selection);

        for (auto* object : objects)
        {
            if (object == nullptr || object->getClass() == nullptr || ! object->getClass()->inheritsFrom (elementClass))
                continue;

            // Dropping objects back onto the selection they came from changes nothing.
            if (source == selection)
                continue;

            if (takeFromSource)
            {
                // The transaction was opened on the receiving selection, so the source is recorded
                // separately, and before the removal, for undo to bring back its earlier content.
                transaction.recordObject (*source, false);
                source->remove (object, true);
            }

            selection->add (object, true, true);
        }

        setDragHovering (false);
    }
}

//==============================================================================
ObjectSelectionDefaultWidgetClass::ObjectSelectionDefaultWidgetClass()
    : CppClassOf ({ "ValueWidget(ObjectSelection)", false, {},
                    { ZEK_VARIABLE (ObjectSelectionDefaultWidget, widget, "StackLayout", false) } })
{
}

} // namespace flox
