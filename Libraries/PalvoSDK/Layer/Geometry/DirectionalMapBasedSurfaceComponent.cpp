/*
 * Feeds a surface component's shader from a map generator: each request for the shader asks the
 * generator in `map` for its directional map, points the hosted shader at it and leaves the rest
 * to SurfaceComponent. Since nothing is cached here, a generator that switches to another map is
 * followed at the next request. The component owns the generator, while the shader holds only a
 * weak pointer to the map.
 */
#include "PalvoSDK/Layer/Geometry/DirectionalMapBasedSurfaceComponent.h"

#include "PalvoSDK/Element/Tool.h"
#include "PalvoSDK/PluginClassNames.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

DirectionalMapBasedSurfaceComponent::DirectionalMapBasedSurfaceComponent()
{
    map.setParent (this);
}

DirectionalMapBasedSurfaceComponent::~DirectionalMapBasedSurfaceComponent() = default;

SurfaceComponentShader* DirectionalMapBasedSurfaceComponent::getShader (zek::Object* context, Geometry& geometry)
{
    auto* generator = map.get();
    auto* directionalMap = generator != nullptr ? generator->getDirectionalMap() : nullptr;

    // Returning here leaves the shader's pointer at whatever it held before.
    if (directionalMap == nullptr)
        return nullptr;

    // The pointer is set before the base call, so the binding made there already finds the current
    // map. A hosted shader of another class is not touched by this step.
    if (auto* mapShader = dynamic_cast<DirectionalMapBasedSurfaceComponentShader*> (getShader()))
        pointIfDifferent (mapShader->map, directionalMap);

    return SurfaceComponent::getShader (context, geometry);
}

PALVO_DEFINE_STATIC_CLASS (DirectionalMapBasedSurfaceComponent)

DirectionalMapBasedSurfaceComponentClass::DirectionalMapBasedSurfaceComponentClass()
    : CppClassOf ({ "SurfaceComponent", true, {},
                    { ZEK_VARIABLE (DirectionalMapBasedSurfaceComponent, map, "OwnedPointer(DirectionalMapGenerator)", false,
                                    { { "default", juce::String ("=> '") + pluginClassNames::cubeMapFileDirectionalMapGenerator + " void" },
                                      { "displayInElementTree", "true" } }) } })
{
}

DirectionalMapBasedSurfaceComponentClassGenerator::DirectionalMapBasedSurfaceComponentClassGenerator()
    : DescribedGeneratedClassGenerator ("shader",
                                        { [] { return DirectionalMapBasedSurfaceComponent::getStaticClass(); },
                                          [] () -> zek::Object* { return new DirectionalMapBasedSurfaceComponent(); },
                                          {}, {} })
{
}

} // namespace palvo
