#pragma once

#include "PalvoSDK/DescribedGeneratedClass.h"
#include "PalvoSDK/Layer/Geometry/VertexGeometryModifier.h"
#include "PalvoSDK/Layer/ShaderHost.h"

namespace palvo
{

//==============================================================================
/**
    A vertex geometry modifier whose vertex modifier is an object of the class its own class names
    by the attribute "shader" (made on first use as its child, with the defaults of that class): the
    generated classes "ShaderVertexGeometryModifier(X)" carry it. Abstract by name. Rendering thread.
*/
class ShaderVertexGeometryModifier : public ShaderHost<VertexGeometryModifier, VertexModifier>
{
public:
    ShaderVertexGeometryModifier();
    ~ShaderVertexGeometryModifier() override;

    /** The hosted vertex modifier (getShader), whatever the geometry. */
    VertexModifier* getVertexModifier (Geometry& geometry) override;

    static zek::Class* getStaticClass() noexcept;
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
