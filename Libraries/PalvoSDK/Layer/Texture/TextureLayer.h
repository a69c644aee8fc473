#pragma once

#include "PalvoSDK/Layer/Layer.h"
#include "PalvoSDK/Layer/TextureGenerator.h"
#include "PalvoSDK/Layer/TextureRenderer.h"
#include "PalvoSDK/Tool/Animation/DefaultCanvasProvider.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace palvo
{

//==============================================================================
/**
    The layer that shows a picture: its `generator` makes a texture each frame, its `renderer` draws
    it into the consumer's picture as the pass's interpreter admits. The layer owns both; changes of
    the generator reach the layer. Tools given to the layer go to its generator. Its parts are placed
    in the canvas of the provider above, except what lies in its renderer, whose content comes from
    the generator's canvas.

    Older documents are read: a layer "opacity" multiplies the renderer's, a list of "renderers"
    becomes the renderer (a group of them when there are several) and their modifiers move to the
    generator, and "tools" go to the generator. Rendering thread.
*/
class TextureLayer : public DefaultCanvasProvider<Layer>
{
public:
    TextureLayer();
    ~TextureLayer() override;

    zek::OwnedPointer<TextureGenerator> generator;
    zek::OwnedPointer<TextureRenderer> renderer;

    /** The generator, or null. */
    TextureGenerator* getGenerator() const noexcept         { return generator.get(); }
    /** The renderer, or null. */
    TextureRenderer* getRenderer() const noexcept           { return renderer.get(); }
    /** Replaces the renderer (the layer takes it; null clears it), notified. */
    void setRenderer (TextureRenderer* newRenderer);
    /** Points the renderer at target; nothing without a renderer. */
    void setTarget (SceneTarget* target);
    /** The generator's canvas changed: trips the layer's canvas trigger and tells the renderer. */
    void generatorChanged();

    //==============================================================================
    // Layer.
    /** 3D content for a renderer of the 3D leaf kind, 2D content otherwise (also without a renderer). */
    void collectContentKinds (bool& has2dContent, bool& has3dContent) override;
    /**
        With a generator and a renderer: in a pass that draws 2D content, when the renderer is drawn in
        it; in another, a composition generator's layers are first walked in place when the pass enters
        nested compositions, and the texture is drawn only by a 3D leaf renderer. Drawing generates the
        texture, records the layer's helpers, and hands the texture to the renderer (when active) with
        the result published as the current generation result.
    */
    void render (GraphicsRenderer& graphicsRenderer, LayerInterpreter& interpreter) override;
    /** The renderer's targets (with activeOnly, none of an inactive renderer); none without a renderer. */
    void collectTargets (SceneTargetSet& targets, bool activeOnly) override;
    /** The renderer's answer; false without a renderer. */
    bool usesDepthBuffer() override;
    /** The renderer's box of the generator's bounds (the unit box without a generator). */
    Box2d getBoundingBox() override;

    // Canvas provider.
    /** The generator for the renderer and what lies in it; else the provider above's answer. */
    Canvas* getSecondCanvasOfChild (zek::Object& child) override;

    // Element.
    juce::Colour getDisplayColour() const override;
    /** The renderer's `opacity`, or null. */
    zek::Object* getIntensityVariable() const override;
    /** The generator (itself without one). */
    Element* getProxiedElement() const override;
    /** "No generator", then "No renderer", as errors; else the element's rule. */
    bool checkStatus (zek::SuccessStatus& status) override;

    // Object.
    /** A new generator passes its changes up; tools given to the layer move to the generator. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** The tools are never shown. */
    bool isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;
    /** "opacity" and "blendingMode" are the renderer's, "modifiers" the generator's (null without). */
    zek::Object* findVariable (const juce::String& name) const override;
    /** The generator first, then the other variables; a stored "opacity" multiplies the renderer's. */
    bool load (zek::ObjectImporter& importer) override;
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;

    static zek::Class* getStaticClass() noexcept;

private:
    // Set while the tools move to the generator: the changes of the move do not start another one.
    bool movingTools = false;

    void moveToolsToGenerator();
    bool loadRenderers (zek::ObjectImporter& importer);
    bool loadTools (zek::ObjectImporter& importer);
};

/** Whether a content map that draws one of targets is required on this machine (its
    `isRequiredLocally`). */
bool isAnyContentMapRequiredLocally (const SceneTargetSet& targets);

/** The meta-class "TextureLayer": base "Layer", friendlyName "2D Layer", no presets, not creatable
    interactively, mainValue "generator"; generator (OwnedPointer(TextureGenerator), its changes passed
    up) and renderer (OwnedPointer(TextureRenderer), a new SingleTextureRenderer by default), both in
    the parameters section. */
class TextureLayerClass : public zek::CppClassOf<TextureLayer, TextureLayerClass>
{ public: TextureLayerClass(); };

} // namespace palvo
