#pragma once

#include "PalvoSDK/Layer/Layer.h"
#include "PalvoSDK/Layer/Shape/ShapeGenerator.h"
#include "PalvoSDK/Layer/Shape/ShapeRenderer.h"
#include "PalvoSDK/Tool/Animation/DefaultCanvasProvider.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace palvo
{

//==============================================================================
/**
    The 2D layer that draws vector shapes: its `generator` produces the shape list of each frame at
    the resolution of the picture being drawn, its `renderer` draws that list (identity matrix,
    opacity 1.0) when the pass draws 2D content. The layer owns both. Its opacity and blending mode
    are the renderer's: the variables "opacity" and "blendingMode" of a shape layer are those of its
    renderer, and it has none without a renderer. The renderer's reference canvas is the generator,
    so that its placement is edited in the generator's coordinates.

    Every frame's pre-update hands the layer to the generator and the renderer as the element they
    work for. The layer's change count moves by 1664 with every replacement of the generator. A new
    layer has no generator and is named "Shape" (else after its generator); its renderer is made
    from the class the renderer's default names, "DefaultShapeRenderer", which plug-ins bring (without
    it the layer starts without one). Rendering thread.
*/
class ShapeLayer : public DefaultCanvasProvider<Layer>
{
public:
    ShapeLayer();
    ~ShapeLayer() override;

    zek::OwnedPointer<ShapeGenerator> generator;
    zek::OwnedPointer<ShapeRenderer> renderer;

    /** The generator, or null. */
    ShapeGenerator* getGenerator() const noexcept   { return generator.get(); }
    /** The renderer, or null. */
    ShapeRenderer* getRenderer() const noexcept     { return renderer.get(); }
    /** Replace the generator or the renderer (the layer takes it; null clears it), notified. */
    void setGenerator (ShapeGenerator* newGenerator);
    void setRenderer (ShapeRenderer* newRenderer);

    //==============================================================================
    // Layer.
    /** 2D content only. */
    void collectContentKinds (bool& has2dContent, bool& has3dContent) override;
    /** In a pass that draws 2D content: the layer's helpers; with a generator, its helpers when
        the renderer collects them and, with an active renderer, the generator's list at the
        target's resolution drawn by the renderer (identity, opacity 1). */
    void render (GraphicsRenderer& graphicsRenderer, LayerInterpreter& interpreter) override;
    /** The generator's box through its placement; the unit box without generator. */
    Box2d getBoundingBox() override;

    // Canvas provider.
    /** The generator for the renderer; else the provider above's answer. */
    Canvas* getSecondCanvasOfChild (zek::Object& child) override;

    // Element.
    /** The generator (itself without one). */
    Element* getProxiedElement() const override;
    /** The `generator` pointer, then the generator's own dependencies, then the layer's. */
    void declareVariableDependencies (zek::VariableDependenciesDeclarator& declarator) const override;
    /** The element's count plus 1664 for every change of the `generator` pointer. */
    juce::int64 computeChangeCount() override;
    /** Hands the layer to the generator and the renderer, then the element's own pre-update. */
    bool preUpdate (FrameInformation& frame) override;
    /** The generator's name; "Shape" without generator. */
    juce::String getDefaultName() const override;

    // Object.
    /** "opacity" and "blendingMode" are the renderer's (null without one, or when it has none of
        that name); the other names are the layer's. */
    zek::Object* findVariable (const juce::String& name) const override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ShapeLayer": base "Layer", mainValue "opacity", secondValue "blendingMode", no
    presets; generator (OwnedPointer(ShapeGenerator), empty) and renderer (OwnedPointer(ShapeRenderer),
    a new DefaultShapeRenderer by default), both in the parameters section. */
class ShapeLayerClass : public zek::CppClassOf<ShapeLayer, ShapeLayerClass>
{ public: ShapeLayerClass(); };

} // namespace palvo
