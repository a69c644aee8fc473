#include "PalvoSDK/Layer/Geometry/ShaderVertexGeometryModifier.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

ShaderVertexGeometryModifier::ShaderVertexGeometryModifier() = default;
ShaderVertexGeometryModifier::~ShaderVertexGeometryModifier() = default;

VertexModifier* ShaderVertexGeometryModifier::getVertexModifier (Geometry&)
{
    return getShader();
}

PALVO_DEFINE_STATIC_CLASS (ShaderVertexGeometryModifier)

ShaderVertexGeometryModifierClass::ShaderVertexGeometryModifierClass() : CppClassOf ({ "VertexGeometryModifier", true }) {}

ShaderVertexGeometryModifierClassGenerator::ShaderVertexGeometryModifierClassGenerator()
    : DescribedGeneratedClassGenerator ("shader",
                                        { [] { return ShaderVertexGeometryModifier::getStaticClass(); },
                                          [] () -> zek::Object* { return new ShaderVertexGeometryModifier(); },
                                          {}, {} })
{
}

} // namespace palvo
