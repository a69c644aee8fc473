#pragma once

#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "Zek/Core/Object.h"

namespace palvo
{

//==============================================================================
/**
    The attributes that reach the vertex stage of every draw of a geometry: its class carries the
    snippet "GeometryAttributes.pglsl" (the struct `GeometryAttributes`: the six members of
    `BaseGeometryAttributes` in their order, then life and seed of particle emitters, then velocity,
    scale, rotation and age of particles). The object itself holds nothing.
*/
class GeometryAttributes : public zek::Object
{
public:
    GeometryAttributes();

    /** The registered meta-class, null while the Renderer library is not built. */
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "GeometryAttributes": base "Object", no variables, the snippet. */
class GeometryAttributesClass : public ShaderClassOf<GeometryAttributes, GeometryAttributesClass>
{ public: GeometryAttributesClass(); };

} // namespace palvo
