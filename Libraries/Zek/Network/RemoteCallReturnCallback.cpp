/*
 * Ties a callback to a shared link that can outlive it; clearing the link's pointer under its lock
 * ends delivery.
 */
#include "Zek/Network/RemoteCallReturnCallback.h"

namespace zek
{

RemoteCallReturnCallback::RemoteCallReturnCallback()
    : link (std::make_shared<Link>())
{
    link->callback = this;
}

RemoteCallReturnCallback::~RemoteCallReturnCallback()
{
    stopReceivingResults();
}

void RemoteCallReturnCallback::stopReceivingResults()
{
    const std::lock_guard<std::recursive_mutex> guard (link->lock);
    link->callback = nullptr;
}

} // namespace zek
