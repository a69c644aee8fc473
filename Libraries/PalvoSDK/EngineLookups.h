#pragma once

#include <juce_core/juce_core.h>

namespace zek
{
class Object;
}

namespace graphics
{
class GraphicsContext;
}

namespace palvo
{

class Engine;
class EngineConfiguration;
class GraphicsStandardResources;
class RenderingService;
class RenderingContext;

/** The name of the engine's rendering service, the one service that owns the data tree and the engine. */
constexpr const char* renderingServiceName = "rendering";
/** The name of the program's user-interface service, where presets and editors live. */
constexpr const char* userInterfaceServiceName = "userinterface";

// How any object of the SDK reaches the engine it works for. All answer null when there is none and
// report nothing. The thread that owns the object.

/** The root of the object's space when that space is named "engine"; else the object's parent when
    it is an engine, else its nearest engine ancestor; else (an object outside the engine's tree too)
    the root of the space named "engine" that the object's scope (or the current service) finds. */
Engine* findEngine (const zek::Object& object);

/** The configuration of findEngine's engine. The media types reach it as an object through
    findEngineConfiguration (Type/Canvas.h), which the engine library answers with this. */
EngineConfiguration* getEngineConfiguration (const zek::Object& object);

/** Makes findEngineConfiguration answer getEngineConfiguration; undone by uninstall. */
void installEngineConfigurationFinder();
void uninstallEngineConfigurationFinder();

/** The rendering context that updates the object: inside a local element space, the owner's own
    rendering-context variable (going up through the owners' parents when an owner has none); none for
    a direct child of a session (unless it belongs to a default instance); else engine's (findEngine's
    when null) renderingContext. */
RenderingContext* findRenderingContext (const zek::Object& object, Engine* engine = nullptr);

/** The graphics context of the rendering service running the calling thread, or null. */
graphics::GraphicsContext* getCurrentGraphicsContext();

/** The standard resources of the rendering service running the calling thread, or null. */
GraphicsStandardResources* getCurrentStandardResources();

/** Whether the calling thread is the thread of the service of that name. */
bool isRunningInService (const juce::String& serviceName);

/** The rendering service running the calling thread, or null. */
RenderingService* findCurrentRenderingService();

/** Whether the calling thread is a rendering service's. */
bool isRunningInRenderingService();

/** Whether the rendering service of the calling thread has its helpers switch on (false on any
    other thread). */
bool areHelpersRecordedOnThisThread();

/** Sets the helpers switch of the rendering service of the calling thread (nothing on any other
    thread) and answers the switch as it was (false on any other thread). */
bool setHelpersRecordedOnThisThread (bool shouldRecord);

} // namespace palvo
