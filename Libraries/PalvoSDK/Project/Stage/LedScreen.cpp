#include "PalvoSDK/Project/Stage/LedScreen.h"

#include "PalvoSDK/Graphics/Geometry/SurfaceSide.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

LedScreen::LedScreen()
{
    resolution.setParent (this);
    geometryGenerator.setParent (this);
}

LedScreen::~LedScreen() = default;

Geometry* LedScreen::getGeometry()
{
    return getGeometryOf (geometryGenerator);
}

int LedScreen::getSide()
{
    return SurfaceSide::both;
}

juce::int64 LedScreen::getGeometryVersion()
{
    return getGeometryVersionOf (geometryGenerator);
}

void LedScreen::setGeometryGenerator (GeometryGenerator* generator)
{
    geometryGenerator.set (generator, true);
}

PALVO_DEFINE_STATIC_CLASS (LedScreen)

LedScreenClass::LedScreenClass()
    : CppClassOf ({ "StageDisplay", true, { { "nameForFriendlyNames", "\"Led\"" } },
                    { ZEK_VARIABLE (LedScreen, resolution, "InheritableImageResolution", false) } })
{
}

} // namespace palvo
