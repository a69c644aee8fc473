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
    three owned. A new layer has neither generator nor renderer and draws nothing until both are
    set. Older documents named the generator "geometryGenerator". Rendering thread.
*/
class GeometryLayer : public Layer
{
public:
    GeometryLayer();
    ~GeometryLayer() override;

    zek::OwnedPointer<GeometryGenerator> generator;
    zek::OwnedPointer<Placement3d> placement;
    zek::OwnedPointer<GeometryLayerUser> renderer;

    /** 3D content. */
    void collectContentKinds (bool& has2dContent, bool& has3dContent) override;
    /** The generator's geometry, under the placement's matrix (the front-face winding flipped
        meanwhile when that matrix mirrors), drawn by the renderer at opacity 1. Nothing without a
        generator, a geometry or a renderer. */
    void render (GraphicsRenderer& graphicsRenderer, LayerInterpreter& interpreter) override;
    /** When a generator and a renderer are set and the renderer writes depth. */
    bool usesDepthBuffer() override;
    /** A stored "geometryGenerator" loads as `generator`. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "GeometryLayer": base "Layer", friendlyName "3D Layer", canHavePresets and
    creatableInteractively false, mainValue "generator", secondValue "renderer"; generator
    (OwnedPointer(GeometryGenerator)), placement (OwnedPointer(Placement3d), a new
    PositionOrientation3dPlacement), renderer (OwnedPointer(GeometryLayerUser)), each in the
    parameters section. */
class GeometryLayerClass : public zek::CppClassOf<GeometryLayer, GeometryLayerClass>
{ public: GeometryLayerClass(); };

} // namespace palvo
