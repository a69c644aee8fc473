#pragma once

#include "PalvoSDK/Graphics/Renderer/GraphicsRendererVertexShader.h"

namespace palvo
{

//==============================================================================
/**
    The renderer's vertex stage when a geometry shader follows: its snippet
    "GraphicsRendererWithGSVertexShader.pglsl" hands the geometry shader the modified vertex
    attributes as they are, not yet transformed. Rendering thread.
*/
class GraphicsRendererWithGSVertexShader : public GraphicsRendererVertexShader
{
public:
    GraphicsRendererWithGSVertexShader();

    /** The registered meta-class, null while the Renderer library is not built. */
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "GraphicsRendererWithGSVertexShader": base "GraphicsRendererVertexShader", the snippet. */
class GraphicsRendererWithGSVertexShaderClass
    : public ShaderClassOf<GraphicsRendererWithGSVertexShader, GraphicsRendererWithGSVertexShaderClass>
{ public: GraphicsRendererWithGSVertexShaderClass(); };

} // namespace palvo
