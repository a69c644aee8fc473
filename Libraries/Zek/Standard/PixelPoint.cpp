/*
 * Joins two Integer coordinates into one object, which is made the parent of both and whose class
 * declares them as variables.
 */
#include "Zek/Standard/PixelPoint.h"

namespace zek
{

// Delegates so that the parents are set here too.
PixelPoint::PixelPoint() : PixelPoint (0, 0) {}

PixelPoint::PixelPoint (juce::int32 initialX, juce::int32 initialY)
    : x (initialX), y (initialY)
{
    x.setParent (this);
    y.setParent (this);
}

juce::String PixelPoint::toString() const
{
    return x.toString() + " " + y.toString();
}

PixelPointClass::PixelPointClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (PixelPoint, x, "Integer", false),
                      ZEK_VARIABLE (PixelPoint, y, "Integer", false) } })
{
}

} // namespace zek
