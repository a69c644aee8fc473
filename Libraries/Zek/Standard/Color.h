#pragma once

#include "Zek/Atomic/Percentage.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace zek
{

class ColorWithAlpha;

//==============================================================================
/**
    An opaque RGB colour: three fractions in [0, 1]. It shows itself as six upper-case hexadecimal
    digits (the bytes of getColour(), "FF0000" for pure red), saves as a variables node of its
    components, and converts both ways with ColorWithAlpha (alpha 1 one way, dropped the other).

    Like every object it is used by one thread at a time.
*/
class Color : public Object
{
public:
    /** Black. */
    Color();
    /** A grey: every component takes the value (clamped to [0, 1]; a NaN stays a NaN). */
    explicit Color (double grey);
    /** The three components, each clamped to [0, 1] (a NaN stays a NaN). */
    Color (double red, double green, double blue);
    /** The JUCE colour's red, green and blue bytes divided by 255; its alpha is ignored. */
    explicit Color (juce::Colour colour);

    /** The components, variables of this object in this order. */
    Percentage red, green, blue;

    //==============================================================================
    /** Clamps each value to [0, 1] and sets it with notification: every component that really
        changes signals its own change. */
    void setRGB (double newRed, double newGreen, double newBlue);
    /** setRGB from a vector in the order red, green, blue. */
    void setRGB (const std::array<double, 3>& rgb)      { setRGB (rgb[0], rgb[1], rgb[2]); }

    /** setRGB with the colour's red, green and blue bytes divided by 255 (single precision). */
    void setColour (juce::Colour colour);

    /** The JUCE colour of the components, opaque (ColorWithAlpha: with its alpha). A component
        becomes 0 at or below 0, 255 at or above 1, else the integer part of component x 255.996,
        computed in single precision; a NaN component becomes 0. */
    virtual juce::Colour getColour() const;

    /** True when red, green and blue are exactly 0 (alpha plays no part). */
    bool isBlack() const;

    /** green x 0.61 + red x 0.31 + blue x 0.08, with the single-precision coefficients. */
    double getLuminance() const;

    /** Hue (a fraction of a turn in [0, 1)), saturation and lightness. */
    void toHSL (double& hue, double& saturation, double& lightness) const;
    /** The colour of a hue (fraction of a turn), saturation and lightness. */
    static Color fromHSL (double hue, double saturation, double lightness);

    /** Cyan, magenta, yellow and black; pure black gives 0, 0, 0, 1. */
    void toCMYK (double& cyan, double& magenta, double& yellow, double& black) const;
    /** The colour of cyan, magenta, yellow and black fractions. */
    static Color fromCMYK (double cyan, double magenta, double yellow, double black);

    /** a + (b - a) x t per component, each then clamped to [0, 1]. */
    static Color interpolate (const Color& a, const Color& b, double t);

    /** A new RGBA colour with this colour's components and the given alpha (include
        "Zek/Standard/ColorWithAlpha.h" to call it). */
    ColorWithAlpha withAlpha (double alpha) const;

    //==============================================================================
    /** Also convertible to an RGBA colour. */
    bool isConvertibleTo (Object& target) override;
    /** The hexadecimal text of the red, green and blue bytes of getColour(): "FF0000". */
    juce::String toString() const override;
    /** 3: red, green, blue. */
    int getNumComponents() const override               { return 3; }
    /** red, green or blue by index; any other index gives red. */
    Object* getComponent (int index) override;
    /** An RGBA target takes the components with alpha 1; any other target as the generic rule. */
    bool assignTo (Object& target) const override;

protected:
    /** For subclasses: an object of the given class (may be null) with the three components. */
    Color (Class* objectClass, double red, double green, double blue);

    /** The byte a component shows as in getColour(). */
    static juce::uint8 componentToByte (double component) noexcept;
    /** Two upper-case hexadecimal digits. */
    static juce::String byteToHex (juce::uint8 byte);
};

/** The meta-class "Color": friendlyName "RGB Color", learnable, six presets. */
class ColorClass : public CppClassOf<Color, ColorClass>
{
public:
    ColorClass();
};

} // namespace zek
