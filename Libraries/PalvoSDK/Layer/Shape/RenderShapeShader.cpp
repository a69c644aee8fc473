/*
 * Holds the inputs of the pass that turns a shape into textures: the shape, its pixel box and its
 * edge length, which RenderedShape::rasterize fills in before it draws.
 */
#include "PalvoSDK/Layer/Shape/RenderShapeShader.h"

#include "PalvoSDK/StaticClass.h"

#include "RenderShapeShader.pglsl.h"

namespace palvo
{

RenderShapeShader::RenderShapeShader()
{
    // These are the same four members the meta-class declares below, so a variable added there
    // belongs in this list too.
    for (auto* variable : std::initializer_list<zek::Object*> { &shape, &boundingBoxMinimum, &boundingBoxMaximum, &edgeLength })
        variable->setParent (this);
}

RenderShapeShader::~RenderShapeShader() = default;

PALVO_DEFINE_STATIC_CLASS (RenderShapeShader)

RenderShapeShaderClass::RenderShapeShaderClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (RenderShapeShader),
                     { "FragmentShader", false, { { "creatableInteractively", "false" } },
                       { ZEK_VARIABLE (RenderShapeShader, shape, "WeakPointer(Shape)", false),
                         ZEK_VARIABLE (RenderShapeShader, boundingBoxMinimum, "Canvas2dPosition", false),
                         ZEK_VARIABLE (RenderShapeShader, boundingBoxMaximum, "Canvas2dPosition", false),
                         ZEK_VARIABLE (RenderShapeShader, edgeLength, "PositivePixels", false) } })
{
}

} // namespace palvo
