#pragma once

#include "PalvoSDK/Layer/Geometry/Placement3d.h"
#include "PalvoSDK/Layer/Layer.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace palvo
{

//==============================================================================
/** A layer placed in 3D by the placement it owns (`placement`, a new
    PositionOrientationSize3dPlacement by default): the pre-pass turns it into the layer's world
    matrix. It has 3D content. Abstract. */
class Placed3dLayer : public Layer
{
public:
    Placed3dLayer();
    ~Placed3dLayer() override;

    zek::OwnedPointer<Placement3d> placement;

    /** Sets the 3D flag only. */
    void collectContentKinds (bool& has2dContent, bool& has3dContent) override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "Placed3dLayer": abstract, base "Layer"; placement (OwnedPointer(Placement3d),
    "=> 'PositionOrientationSize3dPlacement void", parametersSection). */
class Placed3dLayerClass : public zek::CppClassOf<Placed3dLayer, Placed3dLayerClass>
{ public: Placed3dLayerClass(); };

} // namespace palvo
