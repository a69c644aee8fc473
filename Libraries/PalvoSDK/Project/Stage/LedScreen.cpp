#include "PalvoSDK/Project/Stage/LedScreen.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

LedScreen::LedScreen()
{
    resolution.setParent (this);
    geometryGenerator.setParent (this);
}

LedScreen::~LedScreen() = default;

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
