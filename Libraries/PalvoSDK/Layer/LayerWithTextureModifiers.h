#pragma once

#include "PalvoSDK/Graphics/BlendingMode.h"
#include "PalvoSDK/Graphics/Texture/HelpersTexture.h"
#include "PalvoSDK/Layer/Layer.h"
#include "PalvoSDK/Layer/Texture/TextureModifier.h"
#include "Zek/Atomic/Percentage.h"
#include "Zek/Container/ObjectOwnedVector.h"

namespace palvo
{

//==============================================================================
/**
    A layer whose picture is composited into its target: it passes through its texture `modifiers`
    (shown at the bottom of its parameters), then is drawn at its `opacity` (1 by default, often
    animated) with its `blendingMode` ("normal" here). Under "passThrough" the content is drawn
    straight into the target: the modifiers are not editable then, and the opacity only while an
    animation of the layer is launched by intensity. Its helpers texture decorates the composited
    picture while helpers are shown. Abstract. Rendering thread, except editing.
*/
class LayerWithTextureModifiers : public Layer
{
public:
    LayerWithTextureModifiers();
    ~LayerWithTextureModifiers() override;

    zek::OwnedVector<TextureModifier> modifiers;
    zek::Percentage opacity;
    BlendingMode blendingMode;

    /** Whether the blending mode is "passThrough". */
    bool passesThrough() const noexcept             { return blendingMode.getValue() == BlendingMode::passThrough; }

    /** The element rule; `modifiers` only without pass-through; `opacity` without pass-through, or
        while an animation of the layer (in a bank of its tools, in the bank found above it, or its
        main animation) is launched with intensity. The blending mode, the banks and the launch modes
        are dependencies of the answer. */
    bool isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;

    static zek::Class* getStaticClass() noexcept;

protected:
    HelpersTexture helpersTexture;
};

/** The meta-class "LayerWithTextureModifiers": abstract, base "Layer", mainValue "opacity",
    secondValue "blendingMode"; modifiers (OwnedVector(TextureModifier), showAtBottom), opacity
    (Percentage, 1.0, oftenAnimated), blendingMode (BlendingMode, "normal"). */
class LayerWithTextureModifiersClass : public zek::CppClassOf<LayerWithTextureModifiers, LayerWithTextureModifiersClass>
{ public: LayerWithTextureModifiersClass(); };

} // namespace palvo
