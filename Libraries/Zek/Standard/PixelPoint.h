#pragma once

#include "Zek/Atomic/Integer.h"

namespace zek
{

//==============================================================================
/** A position on screen in whole pixels. Shows itself as "x y". */
class PixelPoint : public Object
{
public:
    /** 0, 0. */
    PixelPoint();
    PixelPoint (juce::int32 x, juce::int32 y);

    /** The coordinates, variables of this object in this order. */
    Integer x, y;

    /** The text of x, a blank, the text of y: "10 20". */
    juce::String toString() const override;
};

/** The meta-class "PixelPoint". */
class PixelPointClass : public CppClassOf<PixelPoint, PixelPointClass>
{
public:
    PixelPointClass();
};

} // namespace zek
