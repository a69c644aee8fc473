#include "Zek/Network/Service.h"

#include "Zek/Application/Program.h"

namespace zek
{

namespace
{
    thread_local Service* currentService = nullptr;
}

Service::Service (const juce::String& serviceName)
    : name (serviceName),
      randomGenerator ((juce::int64) juce::Time::getHighResolutionTicks())
{
    setFlag (defaultInstanceMark);
    name.setParent (this);
}

Service::~Service()
{
    // A thread that still names this service as its own would hand out a dead service.
    jassert (currentService != this);

    if (currentService == this)
        currentService = nullptr;
}

Service* Service::getCurrent() noexcept
{
    return currentService;
}

Service::ScopedCurrent::ScopedCurrent (Service* service) noexcept
    : previous (currentService)
{
    currentService = service;
}

Service::ScopedCurrent::~ScopedCurrent()
{
    currentService = previous;
}

Service* getCurrentService() noexcept
{
    if (! Program::hasInstance())
        return nullptr;

    return Service::getCurrent();
}

} // namespace zek
