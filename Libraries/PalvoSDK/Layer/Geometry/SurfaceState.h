#pragma once

#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "Zek/Core/Object.h"

namespace palvo
{

//==============================================================================
/** The surface point a fragment shader hands to every light ("SurfaceState.pglsl"): the record lives
    in shader code only; the object has no variables. */
class SurfaceState : public zek::Object
{
public:
    SurfaceState();
    ~SurfaceState() override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "SurfaceState": base "Object", its snippet. */
class SurfaceStateClass : public ShaderClassOf<SurfaceState, SurfaceStateClass>
{ public: SurfaceStateClass(); };

} // namespace palvo
