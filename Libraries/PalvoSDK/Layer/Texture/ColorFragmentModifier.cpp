/*
 * Applies a hosted colour modifier to fragments through a shader, mixed in by an intensity that
 * starts at 1. The class itself is declared abstract, and the generator at the end supplies the
 * concrete classes, whose objects are plain instances of this one.
 */
#include "PalvoSDK/Layer/Texture/ColorFragmentModifier.h"

#include "PalvoSDK/StaticClass.h"

#include "ColorFragmentModifier.pglsl.h"

namespace palvo
{

ColorFragmentModifier::ColorFragmentModifier() : intensity (1.0)
{
    colorModifier.setParent (this);
    intensity.setParent (this);
}

ColorFragmentModifier::~ColorFragmentModifier() = default;

bool ColorFragmentModifier::preload()
{
    // The constructor leaves the pointer unset, so the shader's variable has its target only once
    // this has run.
    colorModifier.set (getHostedShader(), true);
    return true;
}

PALVO_DEFINE_STATIC_CLASS (ColorFragmentModifier)

ColorFragmentModifierClass::ColorFragmentModifierClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (ColorFragmentModifier),
                     { "FragmentModifier", true, { { "mainValue", "\"intensity\"" } },
                       { ZEK_VARIABLE (ColorFragmentModifier, colorModifier, "WeakPointer(ColorModifier)", false, { { "internal", "true" } }),
                         ZEK_VARIABLE (ColorFragmentModifier, intensity, "Percentage", false, { { "default", "1.0" } }) } })
{
}

// The two empty entries add nothing to the generated class beyond its static class and its
// factory.
ColorFragmentModifierClassGenerator::ColorFragmentModifierClassGenerator()
    : DescribedGeneratedClassGenerator ("shader",
                                        { [] { return ColorFragmentModifier::getStaticClass(); },
                                          [] () -> zek::Object* { return new ColorFragmentModifier(); },
                                          {}, {} })
{
}

} // namespace palvo
