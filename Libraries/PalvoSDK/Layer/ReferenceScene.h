#pragma once

#include "PalvoSDK/Graphics/BlendingMode.h"
#include "PalvoSDK/Layer/ReferenceLayerElement.h"
#include "PalvoSDK/Layer/Scene.h"
#include "Zek/Atomic/Percentage.h"

namespace palvo
{

//==============================================================================
/**
    A layer that shows another scene in its place (ReferenceLayerElement): the scene its `referencer`
    ("Referencer(Scene)") holds, shared or copied. Under "passThrough" the scene's layers are drawn
    straight into the current target with the same interpreter; under any other `blendingMode`
    ("normal" by default) the picture the scene's own pipeline renderer makes for the interpreter's
    video rasterizer is drawn once at the reference's `opacity` with that mode, whatever the pass
    admits of 2D content and without texture modifiers. Without a rasterizer (pure 3D or preload
    passes) or a preloaded scene, such a reference draws nothing. Rendering thread, except editing.
*/
class ReferenceScene : public ReferenceLayerElement<Scene>
{
public:
    ReferenceScene();

    zek::Percentage opacity;
    BlendingMode blendingMode;

    /** Whether the blending mode is "passThrough". */
    bool passesThrough() const noexcept             { return blendingMode.getValue() == BlendingMode::passThrough; }

    void render (GraphicsRenderer& graphicsRenderer, LayerInterpreter& interpreter) override;

    /** The element rule; `opacity` only without pass-through (the blending mode is a dependency). */
    bool isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ReferenceScene": base "Layer", creatableInteractively false,
    canShareReferences true, mainValue "opacity", secondValue "blendingMode"; referencer
    (Referencer(Scene)), opacity (Percentage, 1.0, oftenAnimated), blendingMode (BlendingMode,
    "normal", enablePassThrough). */
class ReferenceSceneClass : public zek::CppClassOf<ReferenceScene, ReferenceSceneClass>
{ public: ReferenceSceneClass(); };

} // namespace palvo
