#pragma once

#include "PalvoSDK/Layer/Geometry/GeometryGenerator.h"
#include "PalvoSDK/Layer/Geometry/GeometryLayerUser.h"
#include "PalvoSDK/Layer/Geometry/Placement3d.h"
#include "PalvoSDK/Layer/Layer.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace palvo
{

//==============================================================================
/**
    The 3D layer of a scene: it draws the geometry its `generator` makes, placed by its `placement`
    (a new PositionOrientation3dPlacement), through its `renderer` (a geometry layer user), all
    three owned, inside the enclosing 3D groups, whose geometry modifiers act on it in each group's
    own space. A new layer has neither generator nor renderer and draws nothing until both are set.
    Tools put on the layer move to its generator. Older documents named the generator
    "geometryGenerator". Rendering thread; names and visibility also from the message thread.
*/
class GeometryLayer : public Layer
{
public:
    GeometryLayer();
    ~GeometryLayer() override;

    zek::OwnedPointer<GeometryGenerator> generator;
    zek::OwnedPointer<Placement3d> placement;
    zek::OwnedPointer<GeometryLayerUser> renderer;

    /** 3D content, never 2D. */
    void collectContentKinds (bool& has2dContent, bool& has3dContent) override;
    /** In a pass that draws 3D content: the generator's geometry of this frame (generateGeometry);
        when helpers are recorded, the layer registers itself inside the camera; under the
        placement's matrix (the front-face winding flipped meanwhile when that matrix mirrors), the
        geometry through the enclosing groups' modifiers (applyEnclosingGroupModifiers) is drawn by
        the renderer at opacity 1. Nothing without a generator, a geometry or a renderer, nor when
        the groups' modifiers leave nothing. */
    void render (GraphicsRenderer& graphicsRenderer, LayerInterpreter& interpreter) override;
    /** When a generator and a renderer are set and the renderer writes depth. */
    bool usesDepthBuffer() override;
    /** Reads older layouts too. Such a layer kept a list of users (`users`, earlier `renderers` or
        `materials`), with its modifiers and tools on the layer and its placement on the generator:
        a node user without modifiers gives way to its renderer, which takes the user's activation,
        effects, depth, blending and opacity; one with modifiers becomes a GroupGeometryLayerUser;
        the generator's placement comes to a layer that stored none. The stored State is left as it
        was (the rewrite works on copies). Then `generator` loads first and every other variable in
        stored order, through loadVariable; the result is true when each of them loaded. */
    bool load (zek::ObjectImporter& importer) override;
    /** A stored "geometryGenerator" loads as `generator`; `modifiers` load into the generator's
        (false without one); stored `tools` join the generator's (dropped without one). An older
        list of users becomes the `renderer`: nothing for none, the one user, else a
        GroupGeometryLayerUser of them in order. In that list a "ReferenceNodeRenderer" reads as a
        ReferenceGeometryLayerUser; a "ColliderNodeUser" is dropped with an error to the current
        context; an entry of an unknown class, or one that is no geometry layer user, and a node
        user without renderer, are dropped with a warning naming them; a list that is no list is
        skipped with a warning. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;
    /** Tools put on the layer go to the generator, the last first, as a load (not as a user's
        change); then the element's handling. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** The inherited `tools` are never shown. */
    bool isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;

    //==============================================================================
    /** RGB (241, 195, 85), as for generators. */
    juce::Colour getDisplayColour() const override;
    /** The renderer's own intensity variable (a user's `opacity`); null without a renderer. */
    zek::Object* getIntensityVariable() const override;
    /** The generator; null without one. */
    Element* getProxiedElement() const override;
    /** An error "Layer has no generator" without a generator. Without a renderer, and when a
        "CollisionParticleCondition" class is registered, a warning "Layer has no renderer" unless a
        weak pointer to the layer lies within two levels below such a condition (the layer is then a
        collider). Otherwise the element's status. */
    bool checkStatus (zek::SuccessStatus& status) override;

    /** The geometry g of layer (drawn at the renderer's current model matrix M0) after the 3D
        modifiers of every enclosing Group3dLayer that has an effective one (active, intensity not 0),
        inner groups first, each acting in its group's space (the group's world matrix) through the
        group's own transform geometry. g itself when no group acted; otherwise the outermost acting
        group's return transform geometry, which brings the result back to M0, valid until the next
        layer is drawn. Null when a modifier leaves nothing. Rendering thread. */
    static Geometry* applyEnclosingGroupModifiers (GraphicsRenderer& graphicsRenderer, Layer& layer, Geometry& geometry);

    static zek::Class* getStaticClass() noexcept;

private:
    bool loadTools (zek::ObjectImporter& importer);
    bool loadUsers (zek::ObjectImporter& importer, const juce::String& name);
};

/** A new GeometryLayer (without parent) holding generator and user where they are given (both
    taken over). */
GeometryLayer* createGeometryLayer (GeometryGenerator* generator, GeometryLayerUser* user);

/** The meta-class "GeometryLayer": base "Layer", friendlyName "3D Layer", canHavePresets and
    creatableInteractively false, mainValue "generator", secondValue "renderer"; generator
    (OwnedPointer(GeometryGenerator)), placement (OwnedPointer(Placement3d), a new
    PositionOrientation3dPlacement), renderer (OwnedPointer(GeometryLayerUser)), each in the
    parameters section. */
class GeometryLayerClass : public zek::CppClassOf<GeometryLayer, GeometryLayerClass>
{ public: GeometryLayerClass(); };

} // namespace palvo
