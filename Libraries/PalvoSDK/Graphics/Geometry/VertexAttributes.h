#pragma once

#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "Zek/Core/Object.h"

namespace palvo
{

//==============================================================================
/**
    Carries the snippet "VertexAttributes.pglsl": the struct `VertexAttributes`, the per-vertex
    record that flows from a geometry (`geometryToVertexAttributes`) through the vertex modifiers
    into the rest of the vertex stage, and `computeVertexReferential`, the frame of a vertex in one
    of four referentials. The object itself holds no data; it is created by name as an empty object.
*/
class VertexAttributes : public zek::Object
{
public:
    VertexAttributes();
    ~VertexAttributes() override;

    /** The registered meta-class, null outside the Geometry library's lifetime. */
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "VertexAttributes": base "Object", not abstract, no variables, the snippet. */
class VertexAttributesClass : public ShaderClassOf<VertexAttributes, VertexAttributesClass>
{ public: VertexAttributesClass(); };

} // namespace palvo
