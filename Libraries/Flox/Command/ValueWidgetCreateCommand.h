#pragma once

#include "Flox/Command/WidgetCreateCommand.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace flox
{

//==============================================================================
/**
    Creates a value widget of its class to create attached to the object targetValue points to,
    and inserts it into the target as WidgetCreateCommand does. Nothing is created when the class
    makes no value widget. Variables: targetValue (ObjectWeakPointer, editable). Message thread only.
*/
class ValueWidgetCreateCommand : public WidgetCreateCommand
{
public:
    ValueWidgetCreateCommand();
    ValueWidgetCreateCommand (zek::Object* target, zek::Object* targetValue, zek::Class* classToCreate, const juce::String& name);

    zek::ObjectWeakPointer targetValue;

    zek::Object* createObject (zek::ExecutionContext& context, zek::Object& target) override;
};

/** The meta-class "ValueWidgetCreateCommand": base "WidgetCreateCommand". */
class ValueWidgetCreateCommandClass : public zek::CppClassOf<ValueWidgetCreateCommand, ValueWidgetCreateCommandClass>
{
public:
    ValueWidgetCreateCommandClass();
};

} // namespace flox
