/*
 * Keeps a placement's scale as a width and height pair and passes it on without converting units,
 * casting to float on reading.
 */
#include "PalvoSDK/Layer/Texture/ScaleFactorPlacement2dScale.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

ScaleFactorPlacement2dScale::ScaleFactorPlacement2dScale()
{
    scaleFactor.setParent (this);
    scaleFactor.setClass (zek::findClass ("Size2d(UnboundedPercentage)"));
    // Starting values, set without notification. The class declaration below states the same
    // default (1, 1, linked), so the two must be changed together.
    scaleFactor.linked.setValue (true, zek::Notify::no);
    scaleFactor.setSize (1.0, 1.0, zek::Notify::no);
}

ScaleFactorPlacement2dScale::~ScaleFactorPlacement2dScale() = default;

glm::vec2 ScaleFactorPlacement2dScale::getScaleFactor() const
{
    return { (float) scaleFactor.getWidthValue(), (float) scaleFactor.getHeightValue() };
}

void ScaleFactorPlacement2dScale::setScaleFactor (const glm::vec2& factors)
{
    // Without a Notify argument, unlike in the constructor, so this change is announced.
    scaleFactor.setSize (factors.x, factors.y);
}

PALVO_DEFINE_STATIC_CLASS (ScaleFactorPlacement2dScale)

ScaleFactorPlacement2dScaleClass::ScaleFactorPlacement2dScaleClass()
    : CppClassOf ({ "Placement2dScale", false, { { "friendlyName", "\"Scale Factor\"" } },
                    { ZEK_VARIABLE (ScaleFactorPlacement2dScale, scaleFactor, "Size2d(UnboundedPercentage)", false,
                                    { { "default", "{width=1.0, height=1.0, linked=true}" } }) } })
{
}

} // namespace palvo
