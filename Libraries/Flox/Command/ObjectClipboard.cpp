/*
 * Keeps copied values as exported States keyed by class, and loads them back into objects of the
 * same class. Copying exports an object and files the State under its class; pasting looks that
 * State up and loads it inside a transaction. The selection and its cut flag are kept apart from
 * those States, so setting one does not clear the other. The single instance sits behind a mutex
 * that covers its creation, lookup and removal, but not the use of its content.
 */
#include "Flox/Command/ObjectClipboard.h"

#include "Flox/Core/ObjectCommand.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Core/Class.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/Object.h"
#include "Zek/Core/ObjectExporter.h"

#include <memory>
#include <mutex>

namespace flox
{

namespace
{
    std::mutex clipboardInstanceLock;
    std::unique_ptr<ObjectClipboard> clipboardInstance;
}

ObjectClipboard::~ObjectClipboard() = default;

ObjectClipboard& ObjectClipboard::getInstance()
{
    const std::lock_guard<std::mutex> guard (clipboardInstanceLock);

    // The constructor is private, so std::make_unique could not reach it; hence reset with new.
    if (clipboardInstance == nullptr)
        clipboardInstance.reset (new ObjectClipboard());

    return *clipboardInstance;
}

ObjectClipboard* ObjectClipboard::getInstanceWithoutCreating() noexcept
{
    const std::lock_guard<std::mutex> guard (clipboardInstanceLock);
    return clipboardInstance.get();
}

void ObjectClipboard::deleteInstance()
{
    // Declared outside the inner block, so that it is destroyed after the guard has released the
    // mutex. A destructor that called back into getInstance under the lock would deadlock, as
    // std::mutex is not recursive.
    std::unique_ptr<ObjectClipboard> old;

    {
        const std::lock_guard<std::mutex> guard (clipboardInstanceLock);
        old = std::move (clipboardInstance);
    }

    // Released outside the lock: the States and the selection go with it.
}

void ObjectClipboard::copyObject (const zek::Object& object)
{
    auto* cls = const_cast<zek::Object&> (object).getClass();

    if (cls == nullptr)
        return;

    auto state = zek::StateObjectExporter::objectToState (object, zek::ObjectExporter::omitUids, true);

    // A failed export returns before the map is touched, so the State stored earlier for this
    // class stays available.
    if (state == nullptr)
        return;

    // Whether the pointed object can be edited belongs to where it lives, not to its value.
    if (state->getType() == zek::State::Type::ownedPointer)
        if (auto* pointed = state->getOwnedStatePointer())
            if (pointed->getType() == zek::State::Type::variables)
                pointed->takeVariable ("editable");

    copiedStates[cls] = std::move (state);
}

void ObjectClipboard::copyObjects (const juce::Array<zek::Object*>& objects)
{
    for (auto* object : objects)
        if (object != nullptr)
            copyObject (*object);
}

bool ObjectClipboard::canPasteInto (zek::Class* cls) const
{
    return cls != nullptr && copiedStates.count (cls) != 0;
}

zek::StatePtr ObjectClipboard::getCopiedState (zek::Class* cls) const
{
    const auto found = copiedStates.find (cls);
    return found != copiedStates.end() ? found->second : zek::StatePtr();
}

bool ObjectClipboard::pasteInto (zek::ExecutionContext& context, zek::Object& object)
{
    auto* cls = object.getClass();
    // A null class finds nothing, since copyObject stores no State under one; past the check
    // below, cls is therefore not null.
    const auto state = getCopiedState (cls);

    if (state == nullptr)
        return false;

    const zek::TransactionScope transaction ("Paste " + cls->getName(), object, true);
    zek::loadObjectFromState (object, context, state, true);
    return true;
}

void ObjectClipboard::setSelection (const zek::ObjectSelection& newSelection, bool shouldCut)
{
    // Given the clipboard's own selection, the call changes the flag alone, and the list is not
    // set from itself.
    if (&newSelection != &selection)
    {
        auto& source = const_cast<zek::ObjectSelection&> (newSelection);

        // The source's class is adopted while the clipboard's selection has none; a class already
        // set is kept.
        if (selection.getClass() == nullptr)
            selection.setClass (source.getClass());

        selection.set (source.getObjects(), true);
    }

    cut.setValue (shouldCut, zek::Notify::yes);
}

bool ObjectClipboard::isEmpty() const
{
    return copiedStates.empty() && selection.isEmpty();
}

//==============================================================================
juce::String getClipboardCommandClassName (ObjectCommand& command)
{
    zek::Class* cls = nullptr;

    if (auto* target = command.getTarget())
        cls = target->getClass();

    if (cls == nullptr)
        if (auto* commandClass = command.getClass())
            cls = commandClass->getClassAttribute ("target", nullptr);

    if (cls == nullptr)
        cls = zek::findClass ("Object");

    if (cls == nullptr)
        return "Object";

    // The attribute "target" was read above from the command's class; here it is read from the
    // pointer's class. A pointer class without it keeps its own name.
    auto* ownedPointerClass = zek::findClass ("ObjectOwnedPointer");

    if (ownedPointerClass != nullptr && cls->inheritsFrom (ownedPointerClass))
        if (auto* pointed = cls->getClassAttribute ("target", nullptr))
            cls = pointed;

    return cls->getName();
}

} // namespace flox
