/*
 * Two commands that hand a selection request to the user interface through hooks, one for a single
 * object and one for a whole ObjectSelection. Neither does the selecting itself: execute passes
 * the command and its target on and ignores the hook's answer, and without a target it does
 * nothing. The rest works out the captions and, for the single object, an icon.
 */
#include "Flox/Command/SelectObjectCommand.h"

#include "Flox/Command/CommandServiceHooks.h"
#include "Flox/Utilities/IconPaths.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace flox
{

namespace
{
    /** The object a "generator" variable holds: the target of an owned or weak pointer. */
    zek::Object* findGeneratorOfSelectedObject (zek::Object& target)
    {
        auto* generator = target.findVariable ("generator");

        // A null generator passes through both casts as null and reaches the last return. An owned
        // pointer that holds nothing gives null here, and the caller then falls back to the
        // target.
        if (auto* owned = dynamic_cast<zek::ObjectOwnedPointer*> (generator))
            return owned->get();

        if (auto* weak = dynamic_cast<zek::ObjectWeakPointer*> (generator))
            return weak->get();

        return nullptr;
    }
}

juce::String SelectObjectCommand::getCaption()
{
    return name.getValue().isNotEmpty() ? name.getValue() : "Select " + getTargetName (false);
}

juce::String SelectObjectCommand::getIconPath()
{
    auto* target = getTarget();

    if (target == nullptr)
        return ObjectCommand::getIconPath();

    auto* generator = findGeneratorOfSelectedObject (*target);
    // The generator stands in for the target only in the choice of icon; execute still selects the
    // target.
    return getClassMenuItemIconPath ((generator != nullptr ? generator : target)->getClass());
}

void SelectObjectCommand::execute (zek::ExecutionContext&)
{
    if (auto* target = getTarget())
        selectObjectHook.callOr (false, this, target);
}

juce::String SelectObjectsCommand::getCaption()
{
    if (name.getValue().isNotEmpty())
        return name.getValue();

    auto* selection = getTypedTarget();
    return "Select " + (selection != nullptr ? selection->getDescription() : juce::String ("<Empty selection>"));
}

void SelectObjectsCommand::execute (zek::ExecutionContext&)
{
    if (auto* selection = getTypedTarget())
        selectObjectsHook.callOr (false, this, *selection);
}

SelectObjectCommandClass::SelectObjectCommandClass()
    : CppClassOf ({ "ObjectCommand" })
{
}

SelectObjectsCommandClass::SelectObjectsCommandClass()
    : CppClassOf ({ "Command(ObjectSelection)" })
{
}

} // namespace flox
