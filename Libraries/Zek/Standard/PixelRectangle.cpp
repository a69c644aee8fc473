/*
 * Builds a rectangle from a point and a size, both made children of it and declared as variables
 * of its class.
 */
#include "Zek/Standard/PixelRectangle.h"

namespace zek
{

PixelRectangle::PixelRectangle() : PixelRectangle (0, 0, 0, 0) {}

PixelRectangle::PixelRectangle (juce::int32 x, juce::int32 y, juce::int32 width, juce::int32 height)
    : position (x, y), size (width, height)
{
    position.setParent (this);
    size.setParent (this);
}

juce::String PixelRectangle::toString() const
{
    // The size is written from its two members, so the text is four numbers: "10 20 300 200".
    return position.toString() + " " + size.width.toString() + " " + size.height.toString();
}

PixelRectangleClass::PixelRectangleClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (PixelRectangle, position, "PixelPoint", false),
                      ZEK_VARIABLE (PixelRectangle, size, "PixelSize", false) } })
{
}

} // namespace zek
