#include "Zek/Network/MirroringMessage.h"

#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectSpaceScope.h"
#include "Zek/Network/DiffObjectSpaceMessage.h"
#include "Zek/Network/MessageOrigin.h"
#include "Zek/Network/MirroringScope.h"
#include "Zek/Pointer/ObjectSpace.h"

namespace zek
{

MirroringMessage::MirroringMessage()
{
    pointer.setParent (this);
    state.setParent (this);
}

MirroringMessage::MirroringMessage (Object& object)
    : MirroringMessage (object, StateObjectExporter::objectToMirroringState (object, false, true))
{
}

MirroringMessage::MirroringMessage (Object& object, const StatePtr& objectState) : MirroringMessage()
{
    pointer.set (&object, false);
    StateObject::setState (state, objectState, false);
}

MirroringMessage::~MirroringMessage()
{
    if (created != nullptr)
        created->releaseReference (true);
}

void MirroringMessage::execute (ExecutionContext& context)
{
    auto* scope = findMirroringScope (*this);

    if (scope == nullptr)
        return;

    const auto address = pointer.getAddress();
    auto* space = scope->findObjectSpace (address.spaceName);

    if (space == nullptr || ! space->acceptsObjectStateFrom (dynamic_cast<const Object*> (getOrigin())))
        return;

    const auto& newState = state.getState();

    // An address of another process means nothing here.
    if (newState != nullptr && DiffObjectSpaceMessage::containsNativePointer (newState.get()))
    {
        context.error ("Mirroring native pointer refused: " + address.toString());
        return;
    }

    if (auto* object = DiffObjectSpaceMessage::resolveInSpace (*space, address))
    {
        if (newState != nullptr)
            loadObjectFromState (*object, context, newState, false);

        return;
    }

    if (newState == nullptr || newState->isVoid())
        return;

    Object* parent = space->getRoot() != nullptr ? space->getRoot() : space;

    if (created != nullptr)
        return;

    if (auto* object = createObjectFromState (context, newState, false, parent))
    {
        object->addReference();
        object->attach (space, nullptr, parent);
        created = object;
    }
}

MirroringMessageClass::MirroringMessageClass()
    : CppClassOf ({ "Message", false, {},
                    { ZEK_VARIABLE (MirroringMessage, pointer, "ObjectWeakPointer", false),
                      ZEK_VARIABLE (MirroringMessage, state, "State", false) } })
{
}

} // namespace zek
