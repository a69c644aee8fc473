/*
 * Builds a widget of a chosen class for a target and, for a value widget, finds something to edit.
 * createObject makes the widget, reads the edited class from the widget's own class, and asks
 * findServiceObject for a match in the current thread's service. onObjectCreated then brings the
 * new widget into view. The constructor can disable the command up front when the target already
 * holds such a widget.
 */
#include "Flox/Command/WidgetCreateCommand.h"

#include "Flox/Core/ObjectValueWidget.h"
#include "Flox/Core/VectorLayout.h"
#include "Flox/Core/Widget.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Core/ServiceInterface.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace flox
{

namespace
{
    /** Whether the object's class inherits from cls. */
    bool isWidgetCreateObjectOfClass (zek::Object* object, zek::Class* cls)
    {
        auto* objectClass = object != nullptr ? object->getClass() : nullptr;
        return objectClass != nullptr && objectClass->inheritsFrom (cls);
    }

    /** Whether container is an owned vector holding an element whose class is exactly cls. */
    bool holdsWidgetCreateObjectOfExactClass (zek::Object& container, const zek::Class* cls)
    {
        // A container that is not an owned vector, such as an owned pointer, gives false and so
        // does not disable the command.
        if (auto* vector = dynamic_cast<zek::ObjectOwnedVector*> (&container))
            for (int i = 0; i < vector->getNumElements(); ++i)
                if (auto* element = vector->getElement (i); element != nullptr && element->getClass() == cls)
                    return true;

        return false;
    }
}

WidgetCreateCommand::WidgetCreateCommand (zek::Object* target, zek::Class* cls, const juce::String& commandName, bool disableIfAlreadyExists)
    : CreateCommand (target, commandName), classToCreate (cls)
{
    // The check runs once, at construction; this class does not repeat it when the target's
    // contents change.
    if (disableIfAlreadyExists && target != nullptr && cls != nullptr && holdsWidgetCreateObjectOfExactClass (*target, cls))
        enabled.setValue (false, zek::Notify::no);
}

juce::String WidgetCreateCommand::getCaption()
{
    if (name.getValue().isNotEmpty())
        return name.getValue();

    return classToCreate != nullptr ? classToCreate->getName() : juce::String ("<Missing Widget Class>");
}

zek::Object* WidgetCreateCommand::findServiceObject (zek::Class* editedClass)
{
    auto* service = zek::ServiceInterface::getCurrentOfThread();

    if (service == nullptr || editedClass == nullptr)
        return nullptr;

    auto& serviceObject = service->getServiceObject();

    // The service object is tried first, so it wins over a matching variable inside it.
    if (isWidgetCreateObjectOfClass (&serviceObject, editedClass))
        return &serviceObject;

    for (int i = 0; i < serviceObject.getNumVariables(); ++i)
    {
        auto* variable = serviceObject.getVariable (i);

        // An owned pointer is matched by the class of the object it holds, not its own; a null one
        // fails the class test below.
        if (auto* pointer = dynamic_cast<zek::ObjectOwnedPointer*> (variable))
            variable = pointer->get();

        if (isWidgetCreateObjectOfClass (variable, editedClass))
            return variable;
    }

    return nullptr;
}

zek::Object* WidgetCreateCommand::createObject (zek::ExecutionContext&, zek::Object& target)
{
    auto* widget = createWidget (classToCreate, &target);

    // A widget of another kind, or a null result, skips this block and is returned as it is.
    if (auto* valueWidget = dynamic_cast<ObjectValueWidget*> (widget))
    {
        // The class the widget edits is the one its class declares; without one it edits nothing
        // in particular and is left without a target.
        auto* widgetClass = valueWidget->getClass();
        auto* editedClass = widgetClass != nullptr ? widgetClass->getClassAttribute ("target", nullptr) : nullptr;

        if (auto* serviceObject = findServiceObject (editedClass))
        {
            valueWidget->setTarget (serviceObject, true);
        }
    }

    return widget;
}

void WidgetCreateCommand::onObjectCreated (zek::Object& object)
{
    auto* target = getTarget();

    // The layout is looked up as the target's parent because the target is the list inside the
    // layout, not the layout itself.
    if (auto* layout = target != nullptr ? dynamic_cast<VectorLayout*> (target->getParent()) : nullptr)
        if (auto* widget = dynamic_cast<Widget*> (&object))
            layout->showChild (*widget);
}

} // namespace flox
