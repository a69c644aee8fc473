#pragma once

#include "PalvoSDK/Element/Element.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

//==============================================================================
/** A weak pointer to an element that has a mapping (a camera, a stage element...), as a type of its
    own: the composition's `currentCamera`, shown as "Camera Selector". */
class ElementWithMappingWeakPointer : public zek::WeakPointer<Element>
{
public:
    ElementWithMappingWeakPointer() = default;

    zek::Class* computeClass() override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ElementWithMappingWeakPointer": base "WeakPointer(Element)", friendlyName "Camera
    Selector". */
class ElementWithMappingWeakPointerClass : public zek::CppClassOf<ElementWithMappingWeakPointer, ElementWithMappingWeakPointerClass>
{ public: ElementWithMappingWeakPointerClass(); };

} // namespace palvo
