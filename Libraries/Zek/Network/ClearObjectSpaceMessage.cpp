/*
 * Carries an object space's name to a receiver, which looks it up in the message's mirroring scope
 * and empties the space found there if that space accepts mirroring from the message's origin.
 */
#include "Zek/Network/ClearObjectSpaceMessage.h"

#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectSpaceScope.h"
#include "Zek/Network/MessageOrigin.h"
#include "Zek/Network/MirroringScope.h"
#include "Zek/Pointer/ObjectSpace.h"

namespace zek
{

ClearObjectSpaceMessage::ClearObjectSpaceMessage()
{
    objectSpaceName.setParent (this);
}

ClearObjectSpaceMessage::ClearObjectSpaceMessage (const ObjectSpace& space) : ClearObjectSpaceMessage()
{
    objectSpaceName.setValue (space.getSpaceName(), Notify::no);
}

void ClearObjectSpaceMessage::execute (ExecutionContext& context)
{
    auto* scope = findMirroringScope (*this);

    if (scope == nullptr)
    {
        context.error ("Could not find object space scope");
        return;
    }

    // The cast gives null when the origin is null or not an Object; acceptsMirroringFrom then
    // decides on that null. A refusal reports no error.
    if (auto* space = scope->findObjectSpace (objectSpaceName.get()))
        if (space->acceptsMirroringFrom (dynamic_cast<const Object*> (getOrigin())))
            space->clear();
}

ClearObjectSpaceMessageClass::ClearObjectSpaceMessageClass()
    : CppClassOf ({ "Message", false, {},
                    { ZEK_VARIABLE (ClearObjectSpaceMessage, objectSpaceName, "String", false) } })
{
}

} // namespace zek
