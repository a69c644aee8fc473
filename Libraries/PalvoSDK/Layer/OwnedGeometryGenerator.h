#pragma once

#include "PalvoSDK/Element/Element.h"
#include "Zek/Atomic/Integer.h"

namespace palvo
{

//==============================================================================
/** A geometry generator that owns its geometry (a mesh read from a 3D scene file). As far as it is
    built here it tells the size of that geometry: `vertexCount` and `triangleCount` (read-only). */
class OwnedGeometryGenerator : public Element
{
public:
    OwnedGeometryGenerator();

    zek::PositiveInteger vertexCount;
    zek::PositiveInteger triangleCount;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "OwnedGeometryGenerator": base "Element"; vertexCount and triangleCount
    (PositiveInteger, read-only). */
class OwnedGeometryGeneratorClass : public zek::CppClassOf<OwnedGeometryGenerator, OwnedGeometryGeneratorClass>
{ public: OwnedGeometryGeneratorClass(); };

} // namespace palvo
