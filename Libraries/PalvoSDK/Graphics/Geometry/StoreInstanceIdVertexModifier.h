#pragma once

#include "PalvoSDK/Graphics/Geometry/VertexModifier.h"

namespace palvo
{

//==============================================================================
/** Stores the instance number of an instanced draw (gl_InstanceID) in each vertex's `group`
    attribute, so that fragments can tell the instances apart. No variables. */
class StoreInstanceIdVertexModifier : public VertexModifier
{
public:
    StoreInstanceIdVertexModifier();
    ~StoreInstanceIdVertexModifier() override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "StoreInstanceIdVertexModifier": base "VertexModifier". */
class StoreInstanceIdVertexModifierClass
    : public ShaderClassOf<StoreInstanceIdVertexModifier, StoreInstanceIdVertexModifierClass>
{
public:
    StoreInstanceIdVertexModifierClass();
};

} // namespace palvo
