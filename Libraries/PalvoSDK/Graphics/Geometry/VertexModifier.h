#pragma once

#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "Zek/Core/Object.h"

namespace palvo
{

//==============================================================================
/**
    The base of the objects whose shader snippet changes the VertexAttributes of every vertex in the
    renderer's vertex stage: the renderer keeps a stack of them and its vertex shader calls `modify`
    on each, in order, after the geometry has produced the vertex's attributes. A modifier has no
    behaviour on the processor: its variables are bound by name to its snippet's uniforms.

    Abstract; its class carries the snippet "VertexModifier.pglsl" (the interface `VertexModifier`
    with `modify`, `inverseTransformPosition` and the bodiless `compute`). Rendering thread.
*/
class VertexModifier : public zek::Object
{
public:
    VertexModifier();
    ~VertexModifier() override;

    /** The registered meta-class, null outside the Geometry library's lifetime. */
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "VertexModifier": abstract, base "Object", the interface snippet. */
class VertexModifierClass : public ShaderClassOf<VertexModifier, VertexModifierClass>
{
public:
    VertexModifierClass();
};

} // namespace palvo
