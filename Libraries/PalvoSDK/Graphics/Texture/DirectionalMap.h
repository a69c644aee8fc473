#pragma once

#include "Graphics/Type/Matrix3d.h"
#include "PalvoSDK/GeneratedLibraryUnit.h"

namespace palvo
{

//==============================================================================
/**
    A colour for each direction, as environment and reflection lookups need. Abstract ("Object");
    its snippet "DirectionalMap.pglsl" declares the interface `DirectionalMap` with
    `vec4 compute(vec3 direction, float scale)`, `computeRotated` (the direction turned by
    `rotationMatrix` first), and the box-projection hooks `getProjectedDirection` (the direction
    unchanged here) and `getBoxParameters` (nothing written here).

    `rotationMatrix` ("Matrix3d", the identity). Rendering thread.
*/
class DirectionalMap : public zek::Object
{
public:
    DirectionalMap();
    ~DirectionalMap() override;

    graphics::Matrix3d rotationMatrix;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "DirectionalMap": abstract, base "Object", `rotationMatrix`. */
class DirectionalMapClass : public ShaderClassOf<DirectionalMap, DirectionalMapClass>
{ public: DirectionalMapClass(); };

} // namespace palvo
