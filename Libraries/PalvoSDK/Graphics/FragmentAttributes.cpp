#include "PalvoSDK/Graphics/FragmentAttributes.h"

#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/State.h"

#include "FragmentAttributes.pglsl.h"

namespace palvo
{

FragmentAttributes::FragmentAttributes() = default;

PALVO_DEFINE_STATIC_CLASS (FragmentAttributes)

FragmentAttributesClass::FragmentAttributesClass() : CppClassOf ({ "Object", false }) {}

void FragmentAttributesClass::declareAttributes (zek::ExecutionContext& context)
{
    CppClassOf::declareAttributes (context);
    declareAttribute ("shaderSourceCode", zek::makeState (juce::String (FragmentAttributesPglslSource)));
    declareAttribute ("shaderSourceCodeOrigin", zek::makeState (juce::String (FragmentAttributesPglslOrigin)));
}

} // namespace palvo
