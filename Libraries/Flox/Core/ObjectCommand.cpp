#include "Flox/Core/ObjectCommand.h"

#include "Flox/Core/ObjectMenu.h"

namespace flox
{

ObjectCommand::ObjectCommand()
{
    enabled.setParent (this);
    ticked.setParent (this);
    getTargetPointer().setParent (this);
}

ObjectCommand::ObjectCommand (zek::Object* initialTarget)
    : zek::Attachable (initialTarget)
{
    enabled.setParent (this);
    ticked.setParent (this);
    getTargetPointer().setParent (this);
}

ObjectCommand::~ObjectCommand()
{
    detachFromAll();
}

juce::String ObjectCommand::getIconPath()
{
    return menuIconPathOfClass.callOr ({}, getClass());
}

bool ObjectCommand::canExecute()
{
    return enabled.getValue() && (runsWithoutEditableTarget() || isTargetEditable());
}

bool ObjectCommand::executeIfPossible()
{
    return canExecute() && execute();
}

void ObjectCommand::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable == &getTargetPointer())
    {
        updateTarget();
        return;
    }

    zek::Object::variableChanged (variable, changedObject);
}

ObjectCommandClass::ObjectCommandClass()
    : CppClassOf ({ "Object", true, {},
                    { ZEK_VARIABLE (ObjectCommand, enabled, "Boolean", false),
                      ZEK_VARIABLE (ObjectCommand, ticked, "Boolean", false),
                      zek::VariableSpec { "ObjectWeakPointer", "target",
                                          [] (zek::Object& o) -> zek::Object* { return &static_cast<ObjectCommand&> (o).getTargetPointer(); },
                                          false } } })
{
}

} // namespace flox
