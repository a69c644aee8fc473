#pragma once

#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "PalvoSDK/Graphics/FragmentColorShader.h"
#include "Graphics/Context/FragmentShader.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Container/ObjectSelection.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

//==============================================================================
/** The fragment modifiers of a draw, in order, not owned: its class is "Selection(FragmentModifier)".
    The modifiers belong to the layers' texture module, which graphics code does not include, so the
    class is found by the modifier's name. */
class FragmentModifierSelection : public zek::ObjectSelection
{
public:
    FragmentModifierSelection();

    juce::String getClassName() const override;
    zek::Class* computeClass() override;
};

//==============================================================================
/**
    The top-level fragment stage of a draw that the renderer makes with a fragment colour shader:
    its snippet rebuilds the fragment's attributes from the vertex stage's outputs, asks
    `colorShader` for the straight-alpha colour, lets each of `fragmentModifiers` change the
    fragment in order, and each concrete class writes the colour in the form its blending technique
    needs. Colours are not clamped, whatever `clampColor` says (it is stored with the object).

    Each blending technique owns the blend shader it hands out; the renderer points `colorShader` at
    the draw's colour shader before the draw and clears it after, and fills `fragmentModifiers` and
    `clampColor` from its own state. Neither variable owns what it names. Abstract ("FragmentShader").
    Rendering thread.
*/
class BlendFragmentShader : public graphics::FragmentShader
{
public:
    BlendFragmentShader();
    ~BlendFragmentShader() override;

    zek::WeakPointer<FragmentColorShader> colorShader;
    FragmentModifierSelection fragmentModifiers;
    zek::Boolean clampColor { true };

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "BlendFragmentShader": abstract, base "FragmentShader", `colorShader`
    ("WeakPointer(FragmentColorShader)"), `fragmentModifiers` ("Selection(FragmentModifier)") and
    `clampColor` ("Boolean", default true). */
class BlendFragmentShaderClass : public ShaderClassOf<BlendFragmentShader, BlendFragmentShaderClass>
{ public: BlendFragmentShaderClass(); };

} // namespace palvo
