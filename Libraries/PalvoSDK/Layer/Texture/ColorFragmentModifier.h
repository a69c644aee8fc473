#pragma once

#include "PalvoSDK/DescribedGeneratedClass.h"
#include "PalvoSDK/Layer/ShaderHost.h"
#include "PalvoSDK/Layer/Texture/ColorModifier.h"
#include "PalvoSDK/Layer/Texture/FragmentModifier.h"
#include "Zek/Atomic/Percentage.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

//==============================================================================
/**
    A fragment modifier that applies one colour modifier to the fragments: the class
    "ColorFragmentModifier(X)" hosts an X (its class attribute "shader"), and the snippet
    "ColorFragmentModifier.pglsl" mixes each fragment's colour with X's output by `intensity`
    ("Percentage", 1). `colorModifier` ("WeakPointer(ColorModifier)", internal) binds the hosted
    object to the snippet: preload points it there. Abstract by name: only the generated classes
    (and the exposure modifier) make instances.
*/
class ColorFragmentModifier : public ShaderHost<FragmentModifier, ColorModifier>
{
public:
    ColorFragmentModifier();
    ~ColorFragmentModifier() override;

    zek::WeakPointer<ColorModifier> colorModifier;
    zek::Percentage intensity;

    /** Points `colorModifier` at the hosted colour modifier (notifying); true. */
    bool preload() override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ColorFragmentModifier": abstract, base "FragmentModifier", mainValue "intensity",
    `colorModifier` (internal), `intensity` (1.0). */
class ColorFragmentModifierClass : public ShaderClassOf<ColorFragmentModifier, ColorFragmentModifierClass>
{ public: ColorFragmentModifierClass(); };

/** The generator "ColorFragmentModifier": parameter "shader" (a class deriving from "Object"); the
    class ColorFragmentModifier(X) derives from "ColorFragmentModifier", makes ColorFragmentModifier
    objects, declares nothing and carries "shader" = X. */
class ColorFragmentModifierClassGenerator : public DescribedGeneratedClassGenerator
{ public: ColorFragmentModifierClassGenerator(); };

} // namespace palvo
