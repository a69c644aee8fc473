/*
 * Chooses by origin where a mirroring message looks for its space; without a current service both
 * paths give null.
 */
#include "Zek/Network/MirroringScope.h"

#include "Zek/Network/MessageOrigin.h"
#include "Zek/Network/Service.h"

namespace zek
{

ObjectSpaceScope* findMirroringScope (const Message& message)
{
    auto* service = Service::getCurrent();

    if (auto* origin = message.getOrigin())
        return service != nullptr ? origin->getObjectSpaceScope (*service) : nullptr;

    return service;
}

} // namespace zek
