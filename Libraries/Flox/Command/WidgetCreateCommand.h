#pragma once

#include "Flox/Command/CreateCommand.h"

namespace flox
{

//==============================================================================
/**
    Creates a widget of its class to create in its target (a layout's list of widgets, an owned
    pointer), through the insertion of CreateCommand: after the insertion point, a unique name, the
    transaction "Create " + name. A value widget made this way is pointed at the UI service's own
    object of the class it edits, when the service has one. A vector layout holding the target is
    asked to show the new widget (a tabbed layout selects it); nothing is selected.

    With the disable-if-already-exists flag, a command whose target already holds a widget of
    exactly the class to create (a subclass does not count) is disabled at construction.

    The caption is the name, else the friendly name of the class to create, else
    "<Missing Widget Class>". Message thread only.
*/
class WidgetCreateCommand : public CreateCommand
{
public:
    WidgetCreateCommand() = default;
    WidgetCreateCommand (zek::Object* target, zek::Class* classToCreate, const juce::String& name, bool disableIfAlreadyExists);

    zek::Class* getClassToCreate() const noexcept       { return classToCreate; }

    juce::String getCaption() override;
    zek::Object* createObject (zek::ExecutionContext& context, zek::Object& target) override;
    void onObjectCreated (zek::Object& object) override;

    /** What a new value widget edits: the current service itself when it is of editedClass, else the
        first object the service holds (a variable, or what an owned pointer of it holds) of that class;
        null without a service or a class. */
    static zek::Object* findServiceObject (zek::Class* editedClass);

protected:
    zek::Class* getIconClass() override                 { return classToCreate; }

    zek::Class* classToCreate = nullptr;
};

/** The meta-class "WidgetCreateCommand": base "CreateCommand". */
class WidgetCreateCommandClass : public zek::CppClassOf<WidgetCreateCommand, WidgetCreateCommandClass>
{
public:
    WidgetCreateCommandClass() : CppClassOf ({ "CreateCommand" }) {}
};

} // namespace flox
