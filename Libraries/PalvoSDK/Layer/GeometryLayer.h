#pragma once

#include "PalvoSDK/Layer/Layer.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace palvo
{

//==============================================================================
/** A 3D layer that draws one geometry at its `placement` (any object until the 3D module brings the
    placements): its generator, owned, in `geometryGenerator` (any element until the geometry module
    brings the generators' base class; none when unset). */
class GeometryLayer : public Layer
{
public:
    GeometryLayer();

    zek::ObjectOwnedPointer placement;
    zek::OwnedPointer<Element> geometryGenerator;

    /** 3D content. */
    void collectContentKinds (bool& has2dContent, bool& has3dContent) override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "GeometryLayer": base "Layer"; placement (ObjectOwnedPointer), geometryGenerator
    (OwnedPointer(Element)). */
class GeometryLayerClass : public zek::CppClassOf<GeometryLayer, GeometryLayerClass>
{ public: GeometryLayerClass(); };

} // namespace palvo
