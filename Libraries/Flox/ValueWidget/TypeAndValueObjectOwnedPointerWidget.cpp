/*
 * Builds a row from a class chooser and a slot, both working on the same owned pointer. Choosing a
 * class changes the pointer, the change arrives in objectChanged, and updateValueWidget refills
 * the slot from the object now held. The slot is known only through a weak pointer, so updates
 * outside the life of the row find nothing to fill.
 */
#include "Flox/ValueWidget/TypeAndValueObjectOwnedPointerWidget.h"

#include "Flox/ValueWidget/ObjectOwnedPointerDefaultWidget.h"

namespace flox
{

TypeAndValueObjectOwnedPointerWidget::TypeAndValueObjectOwnedPointerWidget()
{
    valueSlot.setParent (this);
}

TypeAndValueObjectOwnedPointerWidget::~TypeAndValueObjectOwnedPointerWidget() = default;

int TypeAndValueObjectOwnedPointerWidget::getTypeWidth()
{
    return 90;
}

ObjectValueWidget* TypeAndValueObjectOwnedPointerWidget::createValueWidget (zek::Object* object)
{
    if (object == nullptr || object->getNumVariables() == 0)
        return nullptr;

    return createDefaultValueWidget (object->getVariable (0), valueSlot.get());
}

void TypeAndValueObjectOwnedPointerWidget::updateValueWidget()
{
    auto* slot = valueSlot.get();

    // There is no slot until initializeContent has built the row, so an early call does nothing.
    if (slot == nullptr)
        return;

    auto* pointer = getTypedTarget();
    // A null editor is set as well, which empties the slot instead of leaving an editor of the
    // former object.
    slot->content.set (createValueWidget (pointer != nullptr ? pointer->get() : nullptr), true);
}

//==============================================================================
void TypeAndValueObjectOwnedPointerWidget::initializeContent()
{
    widget.orientation.setValue (StackLayout::horizontal, zek::Notify::yes);

    auto* chooser = new ObjectOwnedPointerDefaultWidget();
    chooser->setTarget (getTarget(), true);
    chooser->layoutOptions.setFixedWidth (getTypeWidth());
    widget.addWidget (chooser, true);

    auto* slot = new WidgetSlot();
    slot->layoutOptions.stretchInParentHorizontal.setValue (true);
    widget.addWidget (slot, true);
    valueSlot.set (slot, true);

    // The slot must be in valueSlot by now, or this call would return early and the row would
    // start without its value editor.
    updateValueWidget();
    WidgetBasedValueWidget::initializeContent();
}

void TypeAndValueObjectOwnedPointerWidget::deinitializeContent()
{
    WidgetBasedValueWidget::deinitializeContent();
    // Emptying the row lets the next initialization add a chooser and a slot without doubling
    // them.
    widget.clearWidgets (true);
}

void TypeAndValueObjectOwnedPointerWidget::objectChanged (zek::Object& viewed, zek::Object& changedObject)
{
    // Only a change of the pointer itself swaps the editor; a change reported for another object,
    // such as the held one, leaves it in place.
    if (isInitialized() && hasTarget() && &changedObject == getTarget())
        updateValueWidget();

    WidgetBasedValueWidget::objectChanged (viewed, changedObject);
}

//==============================================================================
TypeAndValueObjectOwnedPointerWidgetClass::TypeAndValueObjectOwnedPointerWidgetClass()
    : CppClassOf ({ "ValueWidget(ObjectOwnedPointer)", false })
{
}

} // namespace flox
