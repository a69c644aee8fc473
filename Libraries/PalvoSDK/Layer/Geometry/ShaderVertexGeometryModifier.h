#pragma once

#include "PalvoSDK/DescribedGeneratedClass.h"
#include "PalvoSDK/Layer/Geometry/VertexGeometryModifier.h"
#include "PalvoSDK/Layer/ShaderHost.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

#include <vector>

namespace palvo
{

//==============================================================================
/**
    A vertex geometry modifier whose vertex modifier is an object of the class its own class names
    by the attribute "shader" (made on first use as its child, with the defaults of that class): the
    generated classes "ShaderVertexGeometryModifier(X)" carry it. The masks its own variables hold
    (owned pointers to exactly GeometryMask, listed at the first preload) are asked about each
    geometry, so that their status tells what it lacks; they do not stop the modifier. Abstract by
    name. Rendering thread.
*/
class ShaderVertexGeometryModifier : public ShaderHost<VertexGeometryModifier, VertexModifier>
{
public:
    ShaderVertexGeometryModifier();
    ~ShaderVertexGeometryModifier() override;

    /** The hosted vertex modifier (getShader), whatever the geometry, once each listed active mask
        was asked whether geometry satisfies it. */
    VertexModifier* getVertexModifier (Geometry& geometry) override;

    /** Lists the mask variables, the first time; true. */
    bool preload() override;

    /** The owned pointers to GeometryMask among the declared variables, in declaration order
        (empty before the first preload). */
    const std::vector<zek::ObjectOwnedPointer*>& getMaskVariables() const noexcept     { return maskVariables; }

    static zek::Class* getStaticClass() noexcept;

private:
    std::vector<zek::ObjectOwnedPointer*> maskVariables;
};

/** The meta-class "ShaderVertexGeometryModifier": abstract, base "VertexGeometryModifier". */
class ShaderVertexGeometryModifierClass : public zek::CppClassOf<ShaderVertexGeometryModifier, ShaderVertexGeometryModifierClass>
{ public: ShaderVertexGeometryModifierClass(); };

/** The generator "ShaderVertexGeometryModifier": parameter "shader" (a vertex modifier class); the
    class ShaderVertexGeometryModifier(X) derives from "ShaderVertexGeometryModifier", makes
    ShaderVertexGeometryModifier objects and carries "shader" = X. */
class ShaderVertexGeometryModifierClassGenerator : public DescribedGeneratedClassGenerator
{ public: ShaderVertexGeometryModifierClassGenerator(); };

} // namespace palvo
