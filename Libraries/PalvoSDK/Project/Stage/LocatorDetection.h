#pragma once

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Project/Stage/Locator.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

//==============================================================================
/** The record of a detected locator: the `locator` found and the detection's `error` in pixels,
    both read-only. Abstract: the detection extensions bring its kinds. */
class LocatorDetection : public Element
{
public:
    LocatorDetection();
    ~LocatorDetection() override;

    zek::WeakPointer<Locator> locator;
    zek::PositivePixels error;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "LocatorDetection": abstract, base "Element", mainValue "error"; locator
    (WeakPointer(Locator)) and error (PositivePixels, 0), both read-only. */
class LocatorDetectionClass : public zek::CppClassOf<LocatorDetection, LocatorDetectionClass>
{ public: LocatorDetectionClass(); };

} // namespace palvo
