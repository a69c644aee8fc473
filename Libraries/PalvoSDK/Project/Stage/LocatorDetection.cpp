/*
 * Sets up the record of one detected locator: both variables are parented to the record and
 * published as read-only, with `error` as the main value, while positions, confidence and drawing
 * are left to concrete kinds.
 */
#include "PalvoSDK/Project/Stage/LocatorDetection.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

LocatorDetection::LocatorDetection()
{
    locator.setParent (this);
    error.setParent (this);
}

LocatorDetection::~LocatorDetection() = default;

PALVO_DEFINE_STATIC_CLASS (LocatorDetection)

LocatorDetectionClass::LocatorDetectionClass()
    : CppClassOf ({ "Element", true, { { "mainValue", "\"error\"" } },
                    { ZEK_VARIABLE (LocatorDetection, locator, "WeakPointer(Locator)", true),
                      ZEK_VARIABLE (LocatorDetection, error, "PositivePixels", true, { { "default", "0" } }) } })
{
}

} // namespace palvo
