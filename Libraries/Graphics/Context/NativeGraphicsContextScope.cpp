/*
 * Switches the calling thread's native context in the constructor and undoes the switch in the
 * destructor, recording the outcome with the manager both times. Both flags start true, so an
 * early return in the constructor leaves a scope whose destructor does nothing.
 */
#include "Graphics/Context/NativeGraphicsContextScope.h"

#include "Graphics/Context/NativeGraphicsContextManager.h"

namespace graphics
{

NativeGraphicsContextScope::NativeGraphicsContextScope (NativeGraphicsContextManager& managerToUse,
                                                        NativeGraphicsContext* targetContext)
    : manager (managerToUse), target (targetContext)
{
    if (target == nullptr)
        return;

    previous = manager.getThreadCurrentContext();

    if (previous == target)
        return;

    alreadyCurrent = false;

    if (previous != nullptr)
        previous->doneCurrent();

    succeeded = target->makeCurrent();

    if (succeeded)
        manager.setThreadCurrentContext (target);
    else
        restorePrevious();
}

NativeGraphicsContextScope::~NativeGraphicsContextScope()
{
    if (alreadyCurrent)
        return;

    // A failed opening restored the previous context already.
    if (! succeeded)
        return;

    // Asked before the call because the target may have been released inside the scope, which
    // would leave this pointer dangling.
    if (manager.isContextAlive (target))
        target->doneCurrent();

    restorePrevious();
}

void NativeGraphicsContextScope::restorePrevious()
{
    if (previous != nullptr && manager.isContextAlive (previous))
    {
        previous->makeCurrent();
        manager.setThreadCurrentContext (previous);
    }
    else
    {
        manager.setThreadCurrentContext (nullptr);
    }
}

} // namespace graphics
