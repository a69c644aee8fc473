#pragma once

#include "PalvoSDK/Layer/Geometry/Mapping3d.h"

namespace palvo
{

//==============================================================================
/** The mapping that keeps a surface's own texture coordinates ("UVMapping.pglsl"): it never
    discards a fragment. */
class UVMapping : public Mapping3d
{
public:
    UVMapping();
    ~UVMapping() override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "UVMapping": base "Mapping3d", its snippet, not creatable interactively. */
class UVMappingClass : public ShaderClassOf<UVMapping, UVMappingClass>
{ public: UVMappingClass(); };

} // namespace palvo
