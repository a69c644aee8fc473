#pragma once

#include "PalvoSDK/Layer/Layer.h"

namespace palvo
{

//==============================================================================
/** A light of a 3D scene, one of the layers of a group of 3D layers, and the content of a light
    document (".light", its class attribute "documentExtension"). Abstract: the kinds of lights
    derive from it; as far as it is built here it adds nothing to a layer. */
class Light : public Layer
{
public:
    Light();

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "Light": abstract, base "Layer", "documentExtension" "light". */
class LightClass : public zek::CppClassOf<Light, LightClass>
{ public: LightClass(); };

} // namespace palvo
