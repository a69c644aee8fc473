#pragma once

#include "PalvoSDK/Layer/Layer.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace palvo
{

//==============================================================================
/** A 3D layer that draws one geometry: its generator, owned, in `geometryGenerator` (any element
    until the geometry module brings the generators' base class; none when unset). */
class GeometryLayer : public Layer
{
public:
    GeometryLayer();

    zek::OwnedPointer<Element> geometryGenerator;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "GeometryLayer": base "Layer"; geometryGenerator (OwnedPointer(Element)). */
class GeometryLayerClass : public zek::CppClassOf<GeometryLayer, GeometryLayerClass>
{ public: GeometryLayerClass(); };

} // namespace palvo
