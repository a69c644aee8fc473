#pragma once

#include "Zek/Standard/PixelPoint.h"
#include "Zek/Standard/PixelSize.h"

namespace zek
{

//==============================================================================
/** A rectangle on screen in whole pixels: its top-left position and its size. Shows itself as
    "x y width height". */
class PixelRectangle : public Object
{
public:
    /** At 0, 0 with size 0 x 0. */
    PixelRectangle();
    PixelRectangle (juce::int32 x, juce::int32 y, juce::int32 width, juce::int32 height);

    /** The corner and the extent, variables of this object in this order. */
    PixelPoint position;
    PixelSize size;

    /** x, y, width and height separated by single blanks: "10 20 300 200". */
    juce::String toString() const override;
};

/** The meta-class "PixelRectangle". */
class PixelRectangleClass : public CppClassOf<PixelRectangle, PixelRectangleClass>
{
public:
    PixelRectangleClass();
};

} // namespace zek
