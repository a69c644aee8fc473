#pragma once

#include "PalvoSDK/Graphics/Geometry/VertexModifier.h"
#include "PalvoSDK/Graphics/Transform2d.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

//==============================================================================
/**
    Moves the x and y of every vertex position through a 2D transform (its snippet's
    `transformPosition`, the point taken as the homogeneous column of its coordinates), z left as it
    was; the intensity is ignored. The transform is not owned: `transform` is a weak pointer, empty
    in a new modifier (a modifier without transform must not be drawn: its snippet has nothing to
    call).
*/
class Transform2dVertexModifier : public VertexModifier
{
public:
    /** Without transform. */
    Transform2dVertexModifier();
    /** Pointing at transform (not owned; may be null). */
    explicit Transform2dVertexModifier (Transform2d* transform);
    ~Transform2dVertexModifier() override;

    /** The transform ("WeakPointer(Transform2d)"), the snippet's `Transform2d transform`. */
    zek::WeakPointer<Transform2d> transform;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "Transform2dVertexModifier": base "VertexModifier", `transform`. */
class Transform2dVertexModifierClass : public ShaderClassOf<Transform2dVertexModifier, Transform2dVertexModifierClass>
{
public:
    Transform2dVertexModifierClass();
};

} // namespace palvo
