#pragma once

#include "PalvoSDK/Layer/Geometry/LightVisibilityScope.h"
#include "PalvoSDK/Layer/Geometry/Placed3dLayer.h"
#include "Zek/Atomic/Percentage.h"

namespace palvo
{

class LightShader;

//==============================================================================
/**
    A light of a 3D scene: a placed 3D layer, and the content of a light document (".light"). Its
    `intensity` scales it; its `visibilityScope` says whether it shines in the compositions nested
    in the one that holds it. The pre-pass places it, visits what a kind holds in a variable
    "lights", and lists its light shader in the light list of the composition, scene or 3D group it
    stands in. Abstract: the kinds of lights derive from it.
*/
class Light : public Placed3dLayer
{
public:
    Light();
    ~Light() override;

    zek::Percentage intensity;
    LightVisibilityScope visibilityScope;

    /** The shader the light lights with, or null (none here). */
    virtual LightShader* getLightShader()                           { return nullptr; }

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "Light": abstract, base "Placed3dLayer", keepNameInFriendlyNames, mainValue
    "intensity", documentExtension "light"; intensity (Percentage, "1.0", advanced, left out of
    presets, often animated), visibilityScope (LightVisibilityScope, advanced). */
class LightClass : public zek::CppClassOf<Light, LightClass>
{ public: LightClass(); };

} // namespace palvo
