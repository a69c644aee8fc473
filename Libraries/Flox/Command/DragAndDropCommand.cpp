/*
 * Decides whether a drop suits a command class, stores the drop's values in a command and runs it
 * once. isApplicable is asked of an instance that need not hold a drop, so it works on its
 * arguments alone. A command that is to run gets the same values through initialize, then run
 * attaches it under the drop widget, and execute passes the stored values to perform. The drop
 * widget is held weakly, as the work of a drop may delete it.
 */
#include "Flox/Command/DragAndDropCommand.h"

#include "Flox/Core/Widget.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/View.h"

namespace flox
{

namespace
{
    // An empty list matches nothing, so a command class whose "source" or "target" yields no class
    // applies to no drop.
    bool inheritsFromOneOf (zek::Class* cls, const std::vector<zek::Class*>& classes)
    {
        if (cls == nullptr)
            return false;

        for (auto* candidate : classes)
            if (candidate != nullptr && cls->inheritsFrom (candidate))
                return true;

        return false;
    }

    /** Clears the command's parent when the widget it runs under is deleted. */
    struct DropParentWatcher : zek::View
    {
        explicit DropParentWatcher (zek::Object& c) : command (c) {}
        // The watcher lives on the stack of run, so it must leave the objects it watches before it
        // goes.
        ~DropParentWatcher() override       { detachFromAll(); }

        void objectDeleted (zek::Object& object) override
        {
            if (command.getParent() == &object)
                command.setParent (nullptr);
        }

        zek::Object& command;
    };
}

DragAndDropCommand::DragAndDropCommand()
{
    objects.setParent (this);
    targetPrecedingObject.setParent (this);
}

DragAndDropCommand::~DragAndDropCommand() = default;

bool DragAndDropCommand::isSecret()
{
    auto* cls = getClass();
    return cls != nullptr && cls->getBooleanAttribute ("secret", false);
}

bool DragAndDropCommand::isApplicable (zek::ObjectSelection& selection, int flags, zek::Object* target,
                                       zek::Object* precedingObject, Widget* targetWidget)
{
    auto* cls = getClass();

    if (cls == nullptr || selection.isEmpty() || target == nullptr)
        return false;

    if (! target->isEditable() || ! target->isVisible())
        return false;

    // Tested only when a widget is given: a drop without one passes this step whatever
    // "targetWidget" says.
    if (auto* widgetClass = cls->getClassAttribute ("targetWidget", nullptr))
        if (targetWidget != nullptr && targetWidget->findAncestorOfClass (widgetClass) == nullptr)
            return false;

    if (! cls->getBooleanAttribute ("multiSelection", false) && selection.getNumSelected() != 1)
        return false;

    // A null common class fails here, as inheritsFromOneOf answers false for it.
    if (! inheritsFromOneOf (selection.getCommonClass(), cls->getClassValuesAttribute ("source")))
        return false;

    if (! cls->getBooleanAttribute ("sourceConst", false) && ! selection.allEditable())
        return false;

    if (! inheritsFromOneOf (target->getClass(), cls->getClassValuesAttribute ("target")))
        return false;

    // Asked last, so on this path isAvailable gets a target that is not null and a selection that
    // is not empty.
    return isAvailable (selection, flags, target, precedingObject, targetWidget);
}

void DragAndDropCommand::initialize (zek::ObjectSelection& selection, int flags, zek::Object* target,
                                     zek::Object* precedingObject, Widget* targetWidget)
{
    // The command keeps its own list of the objects, so later changes to the caller's selection do
    // not alter the drop.
    objects.clear (false);

    for (auto* object : selection.getObjects())
        if (object != nullptr)
            objects.add (object, false);

    modifierFlags = flags;
    setTarget (target, true);
    targetPrecedingObject.set (precedingObject, false);
    targetWidgetPointer.set (targetWidget, false);
}

Widget* DragAndDropCommand::getTargetWidget()
{
    return dynamic_cast<Widget*> (targetWidgetPointer.get());
}

void DragAndDropCommand::attachVariables()
{
    ObjectCommand::attachVariables();
    // Calls isAvailable without the checks of isApplicable, so an implementation must cope with a
    // null target, an empty selection and a widget that has gone.
    enabled.setValue (isAvailable (objects, modifierFlags, getTarget(), targetPrecedingObject.get(), getTargetWidget()),
                      zek::Notify::no);
}

void DragAndDropCommand::run (Widget* targetWidget)
{
    DropParentWatcher watcher (*this);

    if (targetWidget != nullptr)
        watcher.attach (*targetWidget);

    // The watcher is attached before the widget becomes the parent, so a deletion at any later
    // point is noticed.
    zek::Object::attach (nullptr, getClass(), targetWidget);
    executeInDefaultContext();
    // From here on targetWidget must not be used, since the command may have deleted it. The
    // watcher leaves first, then the command itself is detached and loses its parent.
    watcher.detachFromAll();
    detachFromSpace();
    setParent (nullptr);
}

void DragAndDropCommand::execute (zek::ExecutionContext& context)
{
    auto* target = getTarget();
    auto* preceding = targetPrecedingObject.get();
    auto section = "DnD Command " + getCaption() + " " + objects.getDescription() + " => "
                    + (target != nullptr ? target->getName() : juce::String());

    // With caption "Move", objects described as "Gain", target "Track" and preceding object
    // "Mute", the text is "DnD Command Move Gain => Track (after Mute)".
    if (preceding != nullptr)
        section << " (after " << preceding->getName() << ")";

    const zek::ScopedExecutionSection scope (context, section);
    perform (context, objects, modifierFlags, target, preceding, getTargetWidget());
}

DragAndDropCommandClass::DragAndDropCommandClass()
    : CppClassOf ({ "ObjectCommand", true, { { "nameForFriendlyNames", "\"DndCommand\"" } },
                    { ZEK_VARIABLE (DragAndDropCommand, objects, "ObjectSelection", false),
                      ZEK_VARIABLE (DragAndDropCommand, targetPrecedingObject, "ObjectWeakPointer", false) } })
{
}

} // namespace flox
