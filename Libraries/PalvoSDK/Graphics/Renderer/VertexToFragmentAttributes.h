#pragma once

#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "Zek/Core/Object.h"

namespace palvo
{

//==============================================================================
/**
    What the vertex stage of a draw without a geometry shader hands the fragment stage: its class
    carries the snippet "VertexToFragmentAttributes.pglsl" (the struct `VertexToFragmentAttributes`
    and `makeVertexToFragmentAttributes`, which places a vertex in clip space through the renderer
    globals, inside a camera by model, view, projection and window, outside it by the window alone,
    and turns its normal, tangent and bitangent into view space; a zero tangent or bitangent stays
    zero). The object itself holds nothing.
*/
class VertexToFragmentAttributes : public zek::Object
{
public:
    VertexToFragmentAttributes();

    /** The registered meta-class, null while the Renderer library is not built. */
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "VertexToFragmentAttributes": base "Object", no variables, the snippet. */
class VertexToFragmentAttributesClass : public ShaderClassOf<VertexToFragmentAttributes, VertexToFragmentAttributesClass>
{ public: VertexToFragmentAttributesClass(); };

} // namespace palvo
