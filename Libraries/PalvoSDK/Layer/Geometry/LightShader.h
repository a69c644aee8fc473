#pragma once

#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "Zek/Core/Object.h"

namespace palvo
{

//==============================================================================
/**
    A light as colour shaders see it: its class carries a snippet implementing the interface
    "LightShader.pglsl" (the colour added to a surface point, along a view ray, and the rays offered
    to physically based shading). Renderers carry light shaders on their light stack. A plain
    object without variables; abstract.
*/
class LightShader : public zek::Object
{
public:
    LightShader();
    ~LightShader() override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "LightShader": abstract, base "Object", the interface snippet. */
class LightShaderClass : public ShaderClassOf<LightShader, LightShaderClass>
{ public: LightShaderClass(); };

} // namespace palvo
