#pragma once

#include "PalvoSDK/Graphics/Renderer/GraphicsRendererVertexShader.h"

namespace palvo
{

//==============================================================================
/**
    The renderer's vertex stage when no geometry shader follows: its snippet
    "GraphicsRendererWithoutGSVertexShader.pglsl" hands the fragment stage the modified vertex placed
    in clip space (`VertexToFragmentAttributes`). Rendering thread.
*/
class GraphicsRendererWithoutGSVertexShader : public GraphicsRendererVertexShader
{
public:
    GraphicsRendererWithoutGSVertexShader();

    /** The registered meta-class, null while the Renderer library is not built. */
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "GraphicsRendererWithoutGSVertexShader": base "GraphicsRendererVertexShader", the snippet. */
class GraphicsRendererWithoutGSVertexShaderClass
    : public ShaderClassOf<GraphicsRendererWithoutGSVertexShader, GraphicsRendererWithoutGSVertexShaderClass>
{ public: GraphicsRendererWithoutGSVertexShaderClass(); };

} // namespace palvo
