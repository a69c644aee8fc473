#include "PalvoSDK/Graphics/Colorizer3d.h"

#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/State.h"

#include "Colorizer3d.pglsl.h"

namespace palvo
{

Colorizer3d::Colorizer3d() = default;

PALVO_DEFINE_STATIC_CLASS (Colorizer3d)

Colorizer3dClass::Colorizer3dClass() : CppClassOf ({ "FragmentColorShader", true }) {}

void Colorizer3dClass::declareAttributes (zek::ExecutionContext& context)
{
    declareAttribute ("shaderSourceCode", zek::makeState (juce::String (Colorizer3dPglslSource)));
    declareAttribute ("shaderSourceCodeOrigin", zek::makeState (juce::String (Colorizer3dPglslOrigin)));
    declareAttribute (context, "nameForFriendlyNames", "\"3dColorizer\"");
    declareAttribute (context, "friendlyName", "\"3D Colorizer\"");
}

} // namespace palvo
