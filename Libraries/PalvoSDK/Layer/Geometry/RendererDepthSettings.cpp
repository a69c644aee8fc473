#include "PalvoSDK/Layer/Geometry/RendererDepthSettings.h"

#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

RendererDepthSettings::RendererDepthSettings() : alphaThreshold (0.01)
{
    test.setValue (true, zek::Notify::no);
    write.setValue (true, zek::Notify::no);

    for (auto* variable : { static_cast<zek::Object*> (&test), static_cast<zek::Object*> (&write), static_cast<zek::Object*> (&alphaThreshold) })
        variable->setParent (this);
}

RendererDepthSettings::~RendererDepthSettings() = default;

void RendererDepthSettings::apply (GraphicsRenderer& renderer) const
{
    renderer.pushDepthState (test.getValue(), write.getValue());
}

void RendererDepthSettings::restore (GraphicsRenderer& renderer) const
{
    renderer.popDepthState();
}

PALVO_DEFINE_STATIC_CLASS (RendererDepthSettings)

RendererDepthSettingsClass::RendererDepthSettingsClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (RendererDepthSettings, test, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (RendererDepthSettings, write, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (RendererDepthSettings, alphaThreshold, "Percentage", false, { { "default", "0.01" } }) } })
{
}

} // namespace palvo
