#pragma once

#include "Zek/Standard/Color.h"

namespace zek
{

//==============================================================================
/**
    An RGBA colour: the three components of Color and an opacity, all fractions in [0, 1]. It shows
    itself as eight hexadecimal digits ("FF00007F"). Assigned to a plain Color it gives up its alpha.
*/
class ColorWithAlpha : public Color
{
public:
    /** Transparent black. */
    ColorWithAlpha();
    /** A grey of the first value with the given alpha (both clamped to [0, 1]). */
    ColorWithAlpha (double grey, double alpha);
    /** The four components, each clamped to [0, 1] (a NaN stays a NaN). */
    ColorWithAlpha (double red, double green, double blue, double alpha);
    /** The JUCE colour's four bytes divided by 255. */
    explicit ColorWithAlpha (juce::Colour colour);

    /** The opacity, a variable declared after blue. */
    Percentage alpha;

    //==============================================================================
    /** setRGB, then alpha clamped to [0, 1] and set with notification. */
    void setRGBA (double newRed, double newGreen, double newBlue, double newAlpha);
    /** setRGBA with the colour's four bytes divided by 255 (single precision). */
    void setColour (juce::Colour colour);

    /** The JUCE colour of the four components (bytes as Color::getColour() makes them). */
    juce::Colour getColour() const override;

    /** a + (b - a) x t for each of the four components, each then clamped to [0, 1]. */
    static ColorWithAlpha interpolate (const ColorWithAlpha& a, const ColorWithAlpha& b, double t);

    //==============================================================================
    /** Also convertible to a plain RGB colour. */
    bool isConvertibleTo (Object& target) override;
    /** Eight hexadecimal digits: red, green, blue, alpha. */
    juce::String toString() const override;
    /** 4: red, green, blue, alpha. */
    int getNumComponents() const override               { return 4; }
    /** red, green, blue or alpha by index; any other index gives red. */
    Object* getComponent (int index) override;
    /** A plain RGB target takes red, green and blue; any other target as the generic rule. */
    bool assignTo (Object& target) const override;
    /** An RGBA target takes the four components through setRGBA (one change per changed component);
        any other target is copied generically. */
    bool copyTo (Object& target) const override;
    /** True for an RGBA colour of the same class whose four components are equal; false for an
        object of any other class. */
    bool equals (const Object& other) const override;
};

/** The meta-class "ColorWithAlpha": friendlyName "RGBA Color", learnable, six opaque presets. */
class ColorWithAlphaClass : public CppClassOf<ColorWithAlpha, ColorWithAlphaClass>
{
public:
    ColorWithAlphaClass();
};

} // namespace zek
