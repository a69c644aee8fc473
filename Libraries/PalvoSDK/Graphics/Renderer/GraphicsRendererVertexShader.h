#pragma once

#include "Graphics/Context/VertexShader.h"
#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "Zek/Container/ObjectSelection.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

class Geometry;
class VertexModifier;

//==============================================================================
/**
    The vertex stage the concrete renderer puts in front of every draw: its snippet
    "GraphicsRendererVertexShader.pglsl" turns the attributes of a vertex into `VertexAttributes`
    through the geometry's snippet, then lets each vertex modifier change them in order.

    Before each draw the renderer points `geometry` ("WeakPointer(Geometry)") at the geometry drawn
    and sets `vertexModifiers` ("Selection(VertexModifier)") to its stack of vertex modifiers; neither
    owns what it names. Abstract: its class makes no instance; the renderer uses one of the two
    derived stages, with or without a geometry shader after it. Rendering thread.
*/
class GraphicsRendererVertexShader : public graphics::VertexShader
{
public:
    GraphicsRendererVertexShader();
    ~GraphicsRendererVertexShader() override;

    zek::WeakPointer<Geometry> geometry;
    zek::Selection<VertexModifier> vertexModifiers;

    /** The registered meta-class, null while the Renderer library is not built. */
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "GraphicsRendererVertexShader": abstract, base "VertexShader", `geometry` and
    `vertexModifiers`, the snippet. */
class GraphicsRendererVertexShaderClass : public ShaderClassOf<GraphicsRendererVertexShader, GraphicsRendererVertexShaderClass>
{ public: GraphicsRendererVertexShaderClass(); };

} // namespace palvo
