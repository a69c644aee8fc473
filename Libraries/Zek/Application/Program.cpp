#include "Zek/Application/Program.h"

#include "Zek/Pointer/ObjectSpace.h"

#include "Zek/Application/ZekLibrary.h"

#include <algorithm>

namespace zek
{

Program::Program (const juce::String& name)
    : programName (name)
{
    startTime.setParent (this);
    softwareVersion.setParent (this);

    // One program object per process: a second one would hide the first from every service.
    jassert (getRunning() == nullptr);

    registerAsRunning();
}

Program::~Program()
{
    // The owner stops the object model (with its own unregisterLibraries) before deleting the
    // program; here only the base steps can still run.
    jassert (! objectModelStarted);

    if (objectModelStarted)
        stopObjectModel();

    unregisterAsRunning();
}

bool Program::hasInstance() noexcept
{
    return getRunning() != nullptr;
}

Program* Program::getInstance() noexcept
{
    // Only a Program registers itself as the running program.
    return dynamic_cast<Program*> (getRunning());
}

void Program::startObjectModel()
{
    // Started once; a second start would create the libraries twice.
    jassert (! objectModelStarted);

    if (objectModelStarted)
        return;

    auto& topLevel = initializeObjectModel();
    objectModelStarted = true;

    const ScopedExecutionSection section (executionContext, "Load Libraries");
    registerLibraries (topLevel);
}

void Program::stopObjectModel()
{
    if (! objectModelStarted)
        return;

    if (auto* topLevel = TopLevelLibrary::getInstanceWithoutCreating())
    {
        topLevel->resetDefaultObjects();
        unregisterLibraries (*topLevel);
    }

    shutdownObjectModel();
    objectModelStarted = false;
}

//==============================================================================
void Program::addService (Service& service)
{
    const juce::ScopedLock sl (servicesLock);

    if (std::find (services.begin(), services.end(), &service) == services.end())
        services.push_back (&service);
}

void Program::removeService (Service& service)
{
    const juce::ScopedLock sl (servicesLock);
    services.erase (std::remove (services.begin(), services.end(), &service), services.end());
}

void Program::forgetService (ServiceInterface& service)
{
    if (auto* s = dynamic_cast<Service*> (&service))
        removeService (*s);
}

std::vector<Service*> Program::getServices() const
{
    const juce::ScopedLock sl (servicesLock);
    return services;
}

Service* Program::findService (const juce::String& serviceName)
{
    const juce::ScopedLock sl (servicesLock);

    for (auto* service : services)
        if (service->getServiceName() == serviceName)
            return service;

    return nullptr;
}

ObjectSpaceBase* Program::findObjectSpace (const juce::String& spaceName)
{
    for (auto* service : getServices())
        if (auto* space = service->findObjectSpace (spaceName))
            return space;

    return nullptr;
}

Service* Program::getServiceForThread (juce::Thread::ThreadID threadId)
{
    if (threadId == nullptr)
        return nullptr;

    const juce::ScopedLock sl (servicesLock);

    for (auto* service : services)
        if (service->getServiceThreadId() == threadId)
            return service;

    return nullptr;
}

//==============================================================================
ProgramClass::ProgramClass()
    : CppClassOf ({ "Object", true, {},
                    { ZEK_VARIABLE (Program, startTime, "Time", true),
                      ZEK_VARIABLE (Program, softwareVersion, "SoftwareVersion", true) } })
{
}

} // namespace zek
