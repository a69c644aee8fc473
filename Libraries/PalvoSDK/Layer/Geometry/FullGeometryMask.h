#pragma once

#include "PalvoSDK/Layer/Geometry/GeometryMask.h"

namespace palvo
{

//==============================================================================
/** The geometry mask that covers everything: 1 on every vertex, flat ("FullGeometryMask.pglsl").
    Where no mask is given, a full one stands for none. */
class FullGeometryMask : public GeometryMask
{
public:
    FullGeometryMask();
    ~FullGeometryMask() override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "FullGeometryMask": base "GeometryMask", its snippet, no variables. */
class FullGeometryMaskClass : public ShaderClassOf<FullGeometryMask, FullGeometryMaskClass>
{ public: FullGeometryMaskClass(); };

} // namespace palvo
