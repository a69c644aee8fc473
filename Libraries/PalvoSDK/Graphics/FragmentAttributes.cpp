/*
 * Ties the reflection class to the shader snippet included above and asks for that source to be
 * placed after the other attributes.
 */
#include "PalvoSDK/Graphics/FragmentAttributes.h"

#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/State.h"

#include "FragmentAttributes.pglsl.h"

namespace palvo
{

FragmentAttributes::FragmentAttributes() = default;

PALVO_DEFINE_STATIC_CLASS (FragmentAttributes)

FragmentAttributesClass::FragmentAttributesClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (FragmentAttributes), { "Object", false }, ShaderSourcePlace::afterOtherAttributes)
{
}

} // namespace palvo
