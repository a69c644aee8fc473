#include "Flox/ValueWidget/OwnedCommandWidget.h"

namespace flox
{

OwnedCommandWidget::OwnedCommandWidget()
{
    command.setParent (this);
}

OwnedCommandWidget::OwnedCommandWidget (ObjectCommand* initialCommand)
    : OwnedCommandWidget()
{
    command.set (initialCommand, false);

    if (initialCommand != nullptr)
        setTarget (initialCommand, true);
}

OwnedCommandWidget::~OwnedCommandWidget()
{
    // The pointer releases the command after the widget stopped hearing of it.
    clearTarget (true);
}

void OwnedCommandWidget::clicked()
{
    auto* held = command.get();

    if (held == nullptr)
    {
        CommandDefaultWidget::clicked();
        return;
    }

    // The command may close the window that holds this button: both stay until the click is over.
    held->addReference();
    auto widgetReference = zek::retainOwnerReference (this);

    CommandDefaultWidget::clicked();

    zek::releaseOwnerReference (widgetReference);
    held->releaseReference();
}

void OwnedCommandWidget::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable == &command && &changedObject == &command)
        if (auto* held = command.get())
            setTarget (held, true);

    CommandDefaultWidget::variableChanged (variable, changedObject);
}

//==============================================================================
OwnedCommandWidgetClass::OwnedCommandWidgetClass()
    : CppClassOf ({ "CommandDefaultWidget", false, {},
                    { ZEK_VARIABLE (OwnedCommandWidget, command, "OwnedPointer(ObjectCommand)", false) } })
{
}

} // namespace flox
