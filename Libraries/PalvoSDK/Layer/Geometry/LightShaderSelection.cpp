/*
 * Supplies the class object of the light selection, with a fallback to the plain selection class.
 */
#include "PalvoSDK/Layer/Geometry/LightShaderSelection.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

zek::Class* LightShaderSelection::computeClass()
{
    // Without a meta-class instance, the object reports its base selection's class rather than
    // null.
    if (auto* cls = LightShaderSelectionClass::getInstance())
        return cls;

    return zek::Selection<LightShader>::computeClass();
}

PALVO_DEFINE_STATIC_CLASS (LightShaderSelection)

LightShaderSelectionClass::LightShaderSelectionClass() : CppClassOf ({ "Selection(LightShader)" }) {}

} // namespace palvo
