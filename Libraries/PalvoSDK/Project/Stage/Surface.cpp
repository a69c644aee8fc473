#include "PalvoSDK/Project/Stage/Surface.h"

#include "PalvoSDK/Graphics/Geometry/SurfaceSide.h"
#include "PalvoSDK/PluginClassNames.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

Surface::Surface()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &geometry, &renderer })
        variable->setParent (this);

    shader.setParent (this);
    uvMapping.setParent (this);
}

Surface::~Surface() = default;

Geometry* Surface::getGeometry()
{
    return getGeometryOf (geometry);
}

int Surface::getSide()
{
    auto* user = renderer.get();

    if (user == nullptr)
        return SurfaceSide::front;

    for (int i = 0; i < user->getNumVariables(); ++i)
        if (auto* side = dynamic_cast<SurfaceSide*> (user->getVariable (i)))
            return (int) side->getValue();

    return SurfaceSide::front;
}

juce::int64 Surface::getGeometryVersion()
{
    return getGeometryVersionOf (geometry);
}

bool Surface::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    // The illuminance older surfaces aimed at is now the stage rendering's.
    if (name == "targetIlluminance")
        return true;

    return StageDisplay::loadVariable (importer, name);
}

zek::Object* Surface::findVariable (const juce::String& name) const
{
    if (name == "calibrationElements")
        return const_cast<zek::ObjectOwnedVector*> (&locators);

    return StageDisplay::findVariable (name);
}

PALVO_DEFINE_STATIC_CLASS (Surface)

SurfaceClass::SurfaceClass()
    : CppClassOf ({ "StageDisplay", false, { { "secondValue", "\"geometry\"" } },
                    { ZEK_VARIABLE (Surface, geometry, "OwnedPointer(GeometryGenerator)", false,
                                    { { "geometryType", "\"triangles\"" }, { "parametersSection", "true" } }),
                      ZEK_VARIABLE (Surface, renderer, "OwnedPointer(GeometryLayerUser)", false,
                                    { { "default", juce::String ("=> '") + pluginClassNames::pbrSurfaceGeometryRenderer + " void" },
                                      { "parametersSection", "true" } }) } })
{
}

} // namespace palvo
