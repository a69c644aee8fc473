/*
 * Registers an abstract renderer base and its generated family, one class for each colorizer given
 * as "shader", with a default draw area that ignores the shape.
 */
#include "PalvoSDK/Layer/Shape/ShaderBasedShapeRenderer.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

ShaderBasedShapeRenderer::ShaderBasedShapeRenderer() = default;
ShaderBasedShapeRenderer::~ShaderBasedShapeRenderer() = default;

glm::mat4 ShaderBasedShapeRenderer::computeDrawArea (Shape&)
{
    // An all-zero matrix would collapse any area to nothing, so it cannot be mistaken for a real
    // one.
    return glm::mat4 (0.0f);
}

PALVO_DEFINE_STATIC_CLASS (ShaderBasedShapeRenderer)

ShaderBasedShapeRendererClass::ShaderBasedShapeRendererClass() : CppClassOf ({ "AtomicShapeRenderer", true }) {}

ShaderBasedShapeRendererClassGenerator::ShaderBasedShapeRendererClassGenerator()
    : DescribedGeneratedClassGenerator ("shader",
                                        { [] () -> zek::Class* { return ShaderBasedShapeRenderer::getStaticClass(); },
                                          nullptr, {}, {}, DescribedGeneratedClass::Abstract::yes })
{
}

} // namespace palvo
