/*
 * Gives a placement its scale from a size on the canvas; reading and writing both use fractions of
 * that canvas, so the unit the size was entered in does not show in the factors.
 */
#include "PalvoSDK/Layer/Texture/SizePlacement2dScale.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

SizePlacement2dScale::SizePlacement2dScale()
{
    size.setParent (this);
    // The same start as the default declared below; the two must be changed together.
    size.linked.setValue (true, zek::Notify::no);
    size.setSize (1.0, 1.0, zek::Notify::no);
}

SizePlacement2dScale::~SizePlacement2dScale() = default;

glm::vec2 SizePlacement2dScale::getScaleFactor() const
{
    return size.toVec2();
}

void SizePlacement2dScale::setScaleFactor (const glm::vec2& factors)
{
    size.setSize (factors.x, factors.y);
}

PALVO_DEFINE_STATIC_CLASS (SizePlacement2dScale)

SizePlacement2dScaleClass::SizePlacement2dScaleClass()
    : CppClassOf ({ "Placement2dScale", false, { { "friendlyName", "\"Size\"" } },
                    { ZEK_VARIABLE (SizePlacement2dScale, size, "Canvas2dSize", false,
                                    { { "default", "{width=1.0, height=1.0, linked=true}" } }) } })
{
}

} // namespace palvo
