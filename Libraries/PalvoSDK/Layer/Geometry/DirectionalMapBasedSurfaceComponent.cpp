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

SurfaceComponentShader* DirectionalMapBasedSurfaceComponent::prepareShader()
{
    auto* shader = SurfaceComponent::prepareShader();

    if (auto* mapShader = dynamic_cast<DirectionalMapBasedSurfaceComponentShader*> (shader))
    {
        auto* generator = map.get();
        pointIfDifferent (mapShader->map, generator != nullptr ? generator->getDirectionalMap() : nullptr);
    }

    return shader;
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
