#pragma once

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Project/Stage/Locator.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <glm/vec2.hpp>

namespace palvo
{

//==============================================================================
/** The record of a detected locator: the `locator` found and the detection's `error` in pixels,
    both read-only. Abstract: the detection extensions bring its kinds, and with them what the
    detecting image is. */
class LocatorDetection : public Element
{
public:
    LocatorDetection();
    ~LocatorDetection() override;

    zek::WeakPointer<Locator> locator;
    zek::PositivePixels error;

    /** Where the locator was found in the detecting image, in pixels. */
    virtual glm::vec2 getDetectedPosition() const = 0;
    /** Where the locator was expected in that image, in pixels. */
    virtual glm::vec2 getExpectedPosition() const = 0;
    /** How sure the detection is, from 0 to 1. */
    virtual double getConfidence() const = 0;
    /** Draws the detection over the detecting image. */
    virtual void drawDetection (GraphicsRenderer& renderer) = 0;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "LocatorDetection": abstract, base "Element", mainValue "error"; locator
    (WeakPointer(Locator)) and error (PositivePixels, 0), both read-only. */
class LocatorDetectionClass : public zek::CppClassOf<LocatorDetection, LocatorDetectionClass>
{ public: LocatorDetectionClass(); };

} // namespace palvo
