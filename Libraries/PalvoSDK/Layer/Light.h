#pragma once

#include "PalvoSDK/Layer/Layer.h"

namespace palvo
{

class LightShader;

//==============================================================================
/**
    A light of a 3D scene, one of the layers of a group of 3D layers, and the content of a light
    document (".light", its class attribute "documentExtension"). Abstract: the kinds of lights derive
    from it. It is placed 3D content. The pre-pass places it by its variable "placement" when a kind
    declares one, visits what a kind holds in a variable "lights", and lists its light shader in the
    light list of the composition, scene or 3D group it stands in.
*/
class Light : public Layer
{
public:
    Light();

    /** The shader the light lights with, or null (none here). */
    virtual LightShader* getLightShader()                           { return nullptr; }

    /** 3D content. */
    void collectContentKinds (bool& has2dContent, bool& has3dContent) override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "Light": abstract, base "Layer", "documentExtension" "light". */
class LightClass : public zek::CppClassOf<Light, LightClass>
{ public: LightClass(); };

} // namespace palvo
