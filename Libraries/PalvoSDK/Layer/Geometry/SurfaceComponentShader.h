#pragma once

#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "PalvoSDK/Layer/Geometry/GeometryMask.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

//==============================================================================
/**
    The shader of a surface component ("SurfaceComponentShader.pglsl"): for each point of a surface
    it takes a level from its `mask` ("WeakPointer(GeometryMask)", not owned, empty at first; the
    component points it at the mask of its own masks) and changes the surface state at that level
    (`computeComponent`, which each concrete shader defines). Abstract. Rendering thread.
*/
class SurfaceComponentShader : public zek::Object
{
public:
    SurfaceComponentShader();
    ~SurfaceComponentShader() override;

    zek::WeakPointer<GeometryMask> mask;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "SurfaceComponentShader": abstract, base "Object", its snippet; mask. */
class SurfaceComponentShaderClass : public ShaderClassOf<SurfaceComponentShader, SurfaceComponentShaderClass>
{ public: SurfaceComponentShaderClass(); };

} // namespace palvo
