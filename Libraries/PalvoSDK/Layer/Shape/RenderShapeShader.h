#pragma once

#include "Graphics/Context/FragmentShader.h"
#include "PalvoSDK/Layer/Shape/Shape.h"
#include "PalvoSDK/Type/Canvas2dPosition.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

//==============================================================================
/**
    The fragment shader that rasterises `shape` ("WeakPointer(Shape)") over the box from
    `boundingBoxMinimum` to `boundingBoxMaximum` ("Canvas2dPosition", holding canvas pixels of the
    shape's placement) into three render targets: the attributes (signed distance, edge position,
    edge centering, edge thickness factor), the edge colour and the fill colour. `edgeLength`
    ("PositivePixels") is bound to the snippet. Never offered for creation. Rendering thread.
*/
class RenderShapeShader : public graphics::FragmentShader
{
public:
    RenderShapeShader();
    ~RenderShapeShader() override;

    zek::WeakPointer<Shape> shape;
    Canvas2dPosition boundingBoxMinimum;
    Canvas2dPosition boundingBoxMaximum;
    zek::PositivePixels edgeLength;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "RenderShapeShader": base "FragmentShader", the snippet "RenderShapeShader.pglsl",
    `creatableInteractively` false, its four variables. */
class RenderShapeShaderClass : public ShaderClassOf<RenderShapeShader, RenderShapeShaderClass>
{ public: RenderShapeShaderClass(); };

} // namespace palvo
