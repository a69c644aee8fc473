/*
 * Replaces the widget creation step of WidgetCreateCommand with one that builds a value widget for
 * a given object.
 */
#include "Flox/Command/ValueWidgetCreateCommand.h"

#include "Flox/Core/ObjectValueWidget.h"

namespace flox
{

ValueWidgetCreateCommand::ValueWidgetCreateCommand()
{
    targetValue.setParent (this);
}

// Passing false for disableIfAlreadyExists skips the base constructor's check for an existing
// widget of the class.
ValueWidgetCreateCommand::ValueWidgetCreateCommand (zek::Object* target, zek::Object* initialTargetValue,
                                                    zek::Class* cls, const juce::String& commandName)
    : WidgetCreateCommand (target, cls, commandName, false)
{
    targetValue.setParent (this);
    targetValue.set (initialTargetValue, false);
}

zek::Object* ValueWidgetCreateCommand::createObject (zek::ExecutionContext&, zek::Object&)
{
    // The target parameter goes unused: the widget edits targetValue, and the base's service
    // object lookup is bypassed.
    return instantiateValueWidget (classToCreate, targetValue.get(), nullptr);
}

ValueWidgetCreateCommandClass::ValueWidgetCreateCommandClass()
    : CppClassOf ({ "WidgetCreateCommand", false, {},
                    { ZEK_VARIABLE (ValueWidgetCreateCommand, targetValue, "ObjectWeakPointer", false) } })
{
}

} // namespace flox
