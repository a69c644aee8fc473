/*
 * Keeps one process-wide factory pointer in an atomic, so it can be installed and read from
 * different threads without a lock.
 */
#include "Zek/Pointer/ObjectSpaceMirroring.h"

#include <atomic>

namespace zek
{

namespace
{
    std::atomic<ObjectSpaceMirroring::Factory> installedFactory { nullptr };
}

void ObjectSpaceMirroring::setFactory (Factory factory) noexcept
{
    installedFactory.store (factory);
}

ObjectSpaceMirroring::Factory ObjectSpaceMirroring::getFactory() noexcept
{
    return installedFactory.load();
}

} // namespace zek
