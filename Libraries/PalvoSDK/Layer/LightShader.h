#pragma once

#include "PalvoSDK/Element/Element.h"
#include "Graphics/Type/Vector3d.h"

namespace palvo
{

//==============================================================================
/** A light of a 3D scene as the renderer's light stack carries it (pushLights, getLights). As far
    as it is built here it adds nothing to an element; the kinds of lights and their snippets come
    with the 3D module. Abstract, base "Element". */
class LightShader : public Element
{
public:
    LightShader();

    static zek::Class* getStaticClass() noexcept;
};

/** A directional light: `direction` ("Vector3d(Real)", (0, 0, -1) by default), the direction the light
    travels in. The concrete renderer owns one as its default light and sets its direction. */
class DefaultLightShader : public LightShader
{
public:
    DefaultLightShader();

    graphics::Vector3d direction;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "LightShader": abstract, base "Element". */
class LightShaderClass : public zek::CppClassOf<LightShader, LightShaderClass>
{ public: LightShaderClass(); };
/** The meta-class "DefaultLightShader": base "LightShader", `direction`. */
class DefaultLightShaderClass : public zek::CppClassOf<DefaultLightShader, DefaultLightShaderClass>
{ public: DefaultLightShaderClass(); };

} // namespace palvo
