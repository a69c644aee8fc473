#pragma once

#include "PalvoSDK/Graphics/Geometry/VertexModifier.h"
#include "PalvoSDK/Layer/Geometry/GeometryMask.h"
#include "Zek/Atomic/Percentage.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

//==============================================================================
/**
    A vertex modifier that runs another one scaled by a geometry mask ("ApplyTextureMaskVertexModifier.pglsl"):
    `modifier` ("WeakPointer(VertexModifier)") runs at the intensity times the value of `mask`
    ("WeakPointer(GeometryMask)") and gets the derivatives of that product; the mask's derivatives
    are estimated over a step that `normalsSmoothing` ("Percentage", 0.5) takes from 0.0001 to 0.1.
    Neither is owned. Rendering thread.
*/
class ApplyTextureMaskVertexModifier : public VertexModifier
{
public:
    ApplyTextureMaskVertexModifier();
    ~ApplyTextureMaskVertexModifier() override;

    zek::WeakPointer<VertexModifier> modifier;
    zek::WeakPointer<GeometryMask> mask;
    zek::Percentage normalsSmoothing;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ApplyTextureMaskVertexModifier": base "VertexModifier", the snippet; modifier,
    mask, normalsSmoothing ("0.5"). */
class ApplyTextureMaskVertexModifierClass : public ShaderClassOf<ApplyTextureMaskVertexModifier, ApplyTextureMaskVertexModifierClass>
{ public: ApplyTextureMaskVertexModifierClass(); };

} // namespace palvo
