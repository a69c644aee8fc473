/*
 * Binds the fragment output struct's snippet to a meta-class, asking for the source to be placed
 * after the other attributes, unlike a class that names no place.
 */
#include "PalvoSDK/Graphics/ColorFragmentOutputAttributes.h"

#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/State.h"

#include "ColorFragmentOutputAttributes.pglsl.h"

namespace palvo
{

ColorFragmentOutputAttributes::ColorFragmentOutputAttributes() = default;

PALVO_DEFINE_STATIC_CLASS (ColorFragmentOutputAttributes)

ColorFragmentOutputAttributesClass::ColorFragmentOutputAttributesClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (ColorFragmentOutputAttributes), { "Object", false }, ShaderSourcePlace::afterOtherAttributes)
{
}

} // namespace palvo
