#pragma once

#include "PalvoSDK/Layer/Geometry/GeometryMask.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

//==============================================================================
/**
    The product of two masks, `first` and `second`, each composited over zero with its own
    blending mode, opacity and inversion ("MultiplyGeometryMask.pglsl"); the derivatives follow the
    product rule. It only observes the two: their owners keep them, and it neither hands on their
    helpers nor checks their requirements. An element that multiplies its masks by another mask
    holds one (EffectiveGeometryMask).
*/
class MultiplyGeometryMask : public GeometryMask
{
public:
    MultiplyGeometryMask();
    ~MultiplyGeometryMask() override;

    zek::WeakPointer<GeometryMask> first;
    zek::WeakPointer<GeometryMask> second;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "MultiplyGeometryMask": base "GeometryMask", its snippet, creatableInteractively;
    first and second (WeakPointer(GeometryMask)). */
class MultiplyGeometryMaskClass : public ShaderClassOf<MultiplyGeometryMask, MultiplyGeometryMaskClass>
{ public: MultiplyGeometryMaskClass(); };

} // namespace palvo
