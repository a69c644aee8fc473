#pragma once

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Element/Tool.h"

namespace palvo
{

//==============================================================================
/** A light of a 3D scene: the content of a light document (".light", its class attribute
    "documentExtension"). Abstract: the kinds of lights derive from it; as far as it is built here it
    adds nothing to an annotated element. */
class Light : public AnnotatedElement
{
public:
    Light();

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "Light": abstract, base "AnnotatedElement", "documentExtension" "light". */
class LightClass : public zek::CppClassOf<Light, LightClass>
{ public: LightClass(); };

} // namespace palvo
