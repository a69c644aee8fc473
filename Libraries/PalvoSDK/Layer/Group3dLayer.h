#pragma once

#include "PalvoSDK/Graphics/Geometry/HomogeneousTransformGeometry.h"
#include "PalvoSDK/Layer/Geometry/Camera.h"
#include "PalvoSDK/Layer/Geometry/Field.h"
#include "PalvoSDK/Layer/Geometry/GeometryModifier.h"
#include "PalvoSDK/Layer/Geometry/Placement3d.h"
#include "PalvoSDK/Layer/LayerBasedLayer.h"
#include "PalvoSDK/Layer/LayerVectorScene.h"
#include "PalvoSDK/Layer/Texture/FragmentModifier.h"
#include "PalvoSDK/Tool/Animation/Animation.h"
#include "PalvoSDK/Tool/Animation/MainAnimationOwnedPointer.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace palvo
{

//==============================================================================
/**
    A group of 3D layers: the content of a 3D scene file, a layer-based layer whose content (a
    LayerVectorScene it owns) draws its `layers` (geometry layers, lights, empty layers and nested
    groups) inside its `placement` (a new PositionOrientationSize3dPlacement). It owns its
    `mainAnimation`, particle `fields`, `cameras`, 3D geometry modifiers (`modifiers3d`) and
    fragment `effects`; its banks (animations, materials) are among its `tools`. A group of the class
    "Push3dContentLayer" keeps the light list that the pre-pass fills with the lights inside it.
    Between preload and unload its layer-based pipeline renderer processes every frame in the
    group's postUpdate. Friendly name "3D Group". Rendering thread.
*/
class Group3dLayer : public MainAnimationElement<LayerBasedLayer>
{
public:
    Group3dLayer();
    ~Group3dLayer() override;

    zek::OwnedPointer<Placement3d> placement;
    zek::OwnedVector<Field> fields;
    zek::OwnedVector<Camera> cameras;
    zek::OwnedVector<Layer> layers;
    zek::OwnedVector<GeometryModifier> modifiers3d;
    zek::OwnedVector<FragmentModifier> effects;

    /** The layer that draws `layers` (a LayerVectorScene owned by the group). */
    LayerVectorScene& getContentLayer() override            { return *contentLayer; }
    /** The lights inside the group, as the last pre-pass found them (kept for "Push3dContentLayer"). */
    LightList& getLightList() noexcept                      { return lightList; }
    /** The geometry through which a geometry layer inside the group hands its geometry to the
        group's `modifiers3d` in the group's space; re-targeted on every use. */
    HomogeneousTransformGeometry& getTransformGeometry() noexcept  { return transformGeometry; }
    /** The geometry that brings what the modifiers of the group (and of the groups inside it) made
        back into the space a geometry layer was drawn in, when the group is the outermost one whose
        modifiers acted; re-targeted on every use. */
    HomogeneousTransformGeometry& getReturnTransformGeometry() noexcept    { return returnTransformGeometry; }

    /** Each of `layers`, in order; with activeOnly, only the active ones. */
    void collectTargets (SceneTargetSet& targets, bool activeOnly) override;
    /** The active `effects` pushed around the layer-based draw of the content; then, in a pass
        that draws 3D content and not only depth, the helpers of the group (inside the camera), and
        under its placement's matrix (when it has a placement) those of its active fields,
        cameras, 3D modifiers and effects. */
    void render (GraphicsRenderer& graphicsRenderer, LayerInterpreter& interpreter) override;

    /** "renderables" (an older name) finds `layers`; then the main animation's names. */
    zek::Object* findVariable (const juce::String& name) const override;
    /** The texture-layer `modifiers`, `opacity` and `blendingMode` are never shown. */
    bool isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;
    /** RGB (241, 195, 85). */
    juce::Colour getDisplayColour() const override;

    /** The content's pipeline renderer processes the frame (the frame number, the engine's `onAir`)
        when there is one; then the element's postUpdate. */
    void postUpdate (FrameInformation& frame) override;

    static zek::Class* getStaticClass() noexcept;

private:
    std::unique_ptr<LayerVectorScene> contentLayer;
    LightList lightList;
    HomogeneousTransformGeometry transformGeometry, returnTransformGeometry;
};

/** The meta-class "Group3dLayer": base "LayerBasedLayer", friendlyName "3D Group"; mainAnimation
    (MainAnimationOwnedPointer), placement (OwnedPointer(Placement3d), a new
    PositionOrientationSize3dPlacement), fields (OwnedVector(Field)), cameras (OwnedVector(Camera)),
    layers (OwnedVector(Layer)), modifiers3d (OwnedVector(GeometryModifier)), effects
    (OwnedVector(FragmentModifier)). */
class Group3dLayerClass : public zek::CppClassOf<Group3dLayer, Group3dLayerClass>
{ public: Group3dLayerClass(); };

} // namespace palvo
