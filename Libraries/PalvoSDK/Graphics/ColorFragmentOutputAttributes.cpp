#include "PalvoSDK/Graphics/ColorFragmentOutputAttributes.h"

#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/State.h"

#include "ColorFragmentOutputAttributes.pglsl.h"

namespace palvo
{

ColorFragmentOutputAttributes::ColorFragmentOutputAttributes() = default;

PALVO_DEFINE_STATIC_CLASS (ColorFragmentOutputAttributes)

ColorFragmentOutputAttributesClass::ColorFragmentOutputAttributesClass() : CppClassOf ({ "Object", false }) {}

void ColorFragmentOutputAttributesClass::declareAttributes (zek::ExecutionContext& context)
{
    CppClassOf::declareAttributes (context);
    declareAttribute ("shaderSourceCode", zek::makeState (juce::String (ColorFragmentOutputAttributesPglslSource)));
    declareAttribute ("shaderSourceCodeOrigin", zek::makeState (juce::String (ColorFragmentOutputAttributesPglslOrigin)));
}

} // namespace palvo
