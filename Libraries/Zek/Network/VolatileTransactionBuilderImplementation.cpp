/*
 * Gathers the changes of a volatile scope and sends the resulting states in one call when the
 * builder is deleted. Additions are exported at once; changed objects are only remembered, each
 * once, and exported in the destructor, so many changes to one value send just its final state.
 * Added states therefore precede changed ones. The list holds plain pointers, so an object that
 * goes away must be forgotten before the destructor reads it.
 */
#include "Zek/Network/VolatileTransactionBuilderImplementation.h"

#include "Zek/Network/MessageProcessor.h"
#include "Zek/Network/MirroringMessage.h"

#include <algorithm>

namespace zek
{

namespace
{
    // Also true for the container itself, as the walk starts at the object and then follows its
    // parents.
    bool liesIn (const Object& object, const Object& container)
    {
        for (auto* o = &object; o != nullptr; o = o->getParent())
            if (o == &container)
                return true;

        return false;
    }
}

VolatileTransactionBuilderImplementation::VolatileTransactionBuilderImplementation (MessageProcessor* receiverToUse)
    : TransactionBuilderImplementation (receiverToUse)
{
}

VolatileTransactionBuilderImplementation::~VolatileTransactionBuilderImplementation()
{
    // This also drops the states that objectAdded() has already collected.
    if (discarded)
        return;

    for (auto* object : changedObjects)
        collectedMessages.push_back (Object::exportState (MirroringMessage (*object), false, true));

    if (receiver != nullptr && ! collectedMessages.empty())
        receiver->processMessages (collectedMessages, nullptr);
}

void VolatileTransactionBuilderImplementation::objectAdded (Object& object)
{
    collectedMessages.push_back (Object::exportState (MirroringMessage (object), false, true));
}

void VolatileTransactionBuilderImplementation::objectChanged (Object& object)
{
    if (std::find (changedObjects.begin(), changedObjects.end(), &object) == changedObjects.end())
        changedObjects.push_back (&object);
}

void VolatileTransactionBuilderImplementation::objectRemoved (Object& object)
{
    forget (object);
}

void VolatileTransactionBuilderImplementation::objectDetached (Object& object)
{
    forget (object);
}

void VolatileTransactionBuilderImplementation::forget (Object& object)
{
    // The object's variables go with it.
    changedObjects.erase (std::remove_if (changedObjects.begin(), changedObjects.end(),
                                          [&object] (Object* o) { return liesIn (*o, object); }),
                          changedObjects.end());
}

bool VolatileTransactionBuilderImplementation::changesAreWithin (Object& object)
{
    // True when no changed object is remembered; objects that were only added are not looked at.
    return std::all_of (changedObjects.begin(), changedObjects.end(),
                        [&object] (Object* o) { return liesIn (*o, object); });
}

} // namespace zek
