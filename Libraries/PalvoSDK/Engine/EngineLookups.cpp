/*
 * Finds the engine and its parts for code that holds only some object, or nothing but the thread
 * it runs on. Lookups from an object climb parents and object spaces to an Engine and read the
 * configuration or rendering context from there; lookups by thread start at the service current on
 * that thread. The finders can come back null, so callers have to check before use.
 */
#include "PalvoSDK/EngineLookups.h"

#include "Graphics/Context/GraphicsContext.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Element/LocalElementObjectSpace.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/File/Session.h"
#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/Type/Canvas.h"
#include "Zek/Core/ServiceInterface.h"
#include "Zek/Pointer/ObjectSpace.h"

namespace palvo
{

namespace
{
    constexpr const char* engineSpaceName = "engine";

}

RenderingService* findCurrentRenderingService()
{
    auto* service = zek::ServiceInterface::getCurrentOfThread();
    return service != nullptr ? dynamic_cast<RenderingService*> (&service->getServiceObject()) : nullptr;
}

Engine* findEngine (const zek::Object& object)
{
    // An object in the engine's own space ends the search here, even when the space's root is not
    // an Engine and the result is null.
    if (auto* space = dynamic_cast<zek::ObjectSpace*> (object.getSpace()); space != nullptr && space->getSpaceName() == engineSpaceName)
        return dynamic_cast<Engine*> (space->getRoot());

    if (auto* parent = object.getParent())
    {
        if (auto* engine = dynamic_cast<Engine*> (parent))
            return engine;

        // Outside the engine's tree (a document of the data space) the engine is found by its space.
        if (auto* engine = dynamic_cast<Engine*> (parent->findAncestorOfClass (EngineClass::getInstance())))
            return engine;
    }

    if (auto* space = zek::ObjectSpace::findObjectSpace (object, engineSpaceName))
        return dynamic_cast<Engine*> (space->getRoot());

    return nullptr;
}

EngineConfiguration* getEngineConfiguration (const zek::Object& object)
{
    auto* engine = findEngine (object);
    return engine != nullptr ? &engine->configuration : nullptr;
}

namespace
{
    // Adapts getEngineConfiguration to the finder's return type. Install and remove are given this
    // same function's address.
    zek::Object* findConfigurationObject (const zek::Object& object)
    {
        return getEngineConfiguration (object);
    }
}

void installEngineConfigurationFinder()
{
    engineConfigurationFinder.install (&findConfigurationObject);
}

void uninstallEngineConfigurationFinder()
{
    engineConfigurationFinder.remove (&findConfigurationObject);
}

RenderingContext* findRenderingContext (const zek::Object& start, Engine* engine)
{
    const auto* object = &start;

    // Climbs out of nested local spaces, innermost first, so the nearest owner with a rendering
    // context wins over the engine's.
    while (auto* localSpace = dynamic_cast<LocalElementObjectSpace*> (object->getSpace()))
    {
        auto* owner = localSpace->getParent();

        if (owner == nullptr)
            return nullptr;

        if (auto* context = dynamic_cast<RenderingContext*> (owner->findVariableOfClass (RenderingContextClass::getInstance())))
            return context;

        object = owner->getParent();
        // The caller's engine was given for start; once the climb has left start's space, the
        // engine is looked up afresh from the object reached.
        engine = nullptr;

        if (object == nullptr)
            return nullptr;
    }

    // An object directly under a Session, unless it is a default instance, gets no rendering
    // context, even when the caller passed an engine.
    if (! object->hasFlag (zek::Object::defaultInstance) && dynamic_cast<Session*> (object->getParent()) != nullptr)
        return nullptr;

    if (engine == nullptr)
        engine = findEngine (*object);

    return engine != nullptr ? &engine->renderingContext : nullptr;
}

graphics::GraphicsContext* getCurrentGraphicsContext()
{
    auto* service = findCurrentRenderingService();
    return service != nullptr ? dynamic_cast<graphics::GraphicsContext*> (service->graphicsContext.get()) : nullptr;
}

GraphicsStandardResources* getCurrentStandardResources()
{
    auto* service = findCurrentRenderingService();
    return service != nullptr ? dynamic_cast<GraphicsStandardResources*> (service->standardResources.get()) : nullptr;
}

bool isRunningInService (const juce::String& serviceName)
{
    auto* service = zek::ServiceInterface::getCurrentOfThread();
    return service != nullptr && service->getServiceName() == serviceName;
}

bool isRunningInRenderingService()
{
    return findCurrentRenderingService() != nullptr;
}

bool areHelpersRecordedOnThisThread()
{
    auto* service = findCurrentRenderingService();
    return service != nullptr && service->areHelpersEnabled();
}

bool setHelpersRecordedOnThisThread (bool shouldRecord)
{
    auto* service = findCurrentRenderingService();

    if (service == nullptr)
        return false;

    // Read before the change so that the caller can put it back: if recording was on, passing
    // false returns true, and passing that true later restores it.
    const auto previous = service->areHelpersEnabled();
    service->setHelpersEnabled (shouldRecord);
    return previous;
}

} // namespace palvo
