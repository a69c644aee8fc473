#pragma once

#include "Flox/Core/ObjectCommand.h"
#include "Zek/Container/ObjectSelection.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace flox
{

class Widget;

//==============================================================================
/**
    A command that carries out a drop of objects onto its target. The registry (DragAndDropCommands)
    holds one instance of each concrete class and makes a new one, initialized with the drop, for
    every class that applies. Which drops a class applies to is told by its class attributes:
    "source" and "target" (a class or a list: what the dragged objects' common class and the target's
    class must inherit from), "multiSelection" (false: exactly one object), "sourceConst" (false:
    every dragged object must be editable), "targetWidget" (a class one of the drop widget's
    ancestors must have), "secret" and "overrides" (classes of commands this one replaces).

    The modifier flags are the toolkit's raw modifier flags: 1 shift, 2 control, 4 alt, 16/32/64 the
    mouse buttons. Variables: objects (ObjectSelection), targetPrecedingObject (ObjectWeakPointer).
    Message thread only.
*/
class DragAndDropCommand : public ObjectCommand
{
public:
    DragAndDropCommand();
    ~DragAndDropCommand() override;

    zek::ObjectSelection objects;
    zek::ObjectWeakPointer targetPrecedingObject;

    /** The class attribute "secret" (false by default). */
    virtual bool isSecret();
    /** The instance's own test of a drop (after the class test). */
    virtual bool isAvailable (zek::ObjectSelection& selection, int modifierFlags, zek::Object* target,
                              zek::Object* precedingObject, Widget* targetWidget) = 0;
    /** Does the work of the drop. */
    virtual void perform (zek::ExecutionContext& context, zek::ObjectSelection& selection, int modifierFlags,
                          zek::Object* target, zek::Object* precedingObject, Widget* targetWidget) = 0;

    /** The class test, then isAvailable. */
    bool isApplicable (zek::ObjectSelection& selection, int modifierFlags, zek::Object* target,
                       zek::Object* precedingObject, Widget* targetWidget);
    /** Takes the drop's values: the selection into objects, the flags, the target, the preceding
        object and the widget. */
    void initialize (zek::ObjectSelection& selection, int modifierFlags, zek::Object* target,
                     zek::Object* precedingObject, Widget* targetWidget);
    /** Runs the command once, as a child of targetWidget (cleared should the widget go meanwhile). */
    void run (Widget* targetWidget);

    int getModifierFlags() const noexcept       { return modifierFlags; }
    Widget* getTargetWidget();

    /** Also recomputes enabled as isAvailable of the drop's values. */
    void attachVariables() override;

    /** The toolkit's flag bits. */
    enum ModifierFlag { shiftFlag = 1, controlFlag = 2, altFlag = 4 };

protected:
    /** Inside the section "DnD Command " + caption + " " + selection + " => " + target name (and
        " (after " + preceding name + ")"): perform. */
    void execute (zek::ExecutionContext& context) override;

private:
    int modifierFlags = 0;
    zek::ObjectWeakPointer targetWidgetPointer;
};

/** The meta-class "DragAndDropCommand": abstract, base "ObjectCommand", nameForFriendlyNames "DndCommand". */
class DragAndDropCommandClass : public zek::CppClassOf<DragAndDropCommand, DragAndDropCommandClass>
{
public:
    DragAndDropCommandClass();
};

} // namespace flox
