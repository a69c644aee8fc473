/*
 * Marks a light as 3D content and registers its abstract class.
 */
#include "PalvoSDK/Layer/Light.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

Light::Light() = default;

void Light::collectContentKinds (bool&, bool& has3dContent)
{
    // Only raised, and the 2D flag is left alone.
    has3dContent = true;
}

PALVO_DEFINE_STATIC_CLASS (Light)

LightClass::LightClass() : CppClassOf ({ "Layer", true, { { "documentExtension", "\"light\"" } }, {} }) {}

} // namespace palvo
