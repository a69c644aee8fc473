#pragma once

#include "Flox/Core/StackLayout.h"
#include "Flox/Core/WidgetBasedValueWidget.h"
#include "Flox/Layout/WidgetSlot.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace flox
{

//==============================================================================
/**
    An owned pointer shown as its class and its value side by side: a row holding the pointer's
    default editor (the class chooser, getTypeWidth pixels wide) and a slot, stretched over the rest,
    holding the default editor of the held object's first variable. The slot stays empty while the
    pointer is empty or the held object has no variables, and is filled again whenever the pointer
    is given another object.

    The content is a stack (margin 2) made horizontal when the row is built; it is built at every
    initialization and emptied when the widget is deinitialized. Chosen by name (a variable's
    "defaultValueWidget" or a widget description); it declares no variables. Message thread only.
*/
class TypeAndValueObjectOwnedPointerWidget : public WidgetBasedValueWidget<zek::ObjectOwnedPointer, StackLayout>
{
public:
    TypeAndValueObjectOwnedPointerWidget();
    ~TypeAndValueObjectOwnedPointerWidget() override;

    /** The width of the class chooser: 90 pixels. */
    virtual int getTypeWidth();
    /** The default editor of object's first variable, counted at 0; null when object is null or has
        no variables. */
    virtual ObjectValueWidget* createValueWidget (zek::Object* object);

    /** Puts the editor of the held object (none without one) into the slot, replacing the previous. */
    void updateValueWidget();
    /** The slot of the value editor, while shown. */
    WidgetSlot* getValueSlot()      { return valueSlot.get(); }

    //==============================================================================
    /** The row built (class chooser, slot), the value editor put in, then the stack shown. */
    void initializeContent() override;
    /** The stack removed, then emptied. */
    void deinitializeContent() override;
    /** The pointer given another object (or emptied): the value editor follows. */
    void objectChanged (zek::Object& viewed, zek::Object& changedObject) override;

private:
    zek::WeakPointer<WidgetSlot> valueSlot;
};

/** The meta-class "TypeAndValueObjectOwnedPointerWidget": base "ValueWidget(ObjectOwnedPointer)",
    concrete, no variables. */
class TypeAndValueObjectOwnedPointerWidgetClass
    : public zek::CppClassOf<TypeAndValueObjectOwnedPointerWidget, TypeAndValueObjectOwnedPointerWidgetClass>
{
public:
    TypeAndValueObjectOwnedPointerWidgetClass();
};

} // namespace flox
