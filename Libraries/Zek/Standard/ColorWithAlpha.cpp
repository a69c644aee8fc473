/*
 * Adds an opacity to the RGB colour and keeps the two kinds of colour exchangeable. Construction,
 * setting, text and component access leave red, green and blue to Color and handle only alpha
 * here. Assigning to a plain colour drops alpha, while copying to another RGBA colour carries all
 * four values through setRGBA. Equality also requires the same class.
 */
#include "Zek/Standard/ColorWithAlpha.h"

namespace zek
{

namespace
{
    // A plain RGB colour: a Color of any class but not one that carries an alpha.
    Color* asPlainColor (Object& object)
    {
        // This test has to come first: an RGBA colour is also a Color, so the cast below would
        // accept it.
        if (dynamic_cast<ColorWithAlpha*> (&object) != nullptr)
            return nullptr;

        return dynamic_cast<Color*> (&object);
    }

    Class* classOf (const Object& object)
    {
        // getClass() only caches the class on first use; it does not change the value.
        return const_cast<Object&> (object).getClass();
    }
}

//==============================================================================
ColorWithAlpha::ColorWithAlpha() : ColorWithAlpha (0.0, 0.0, 0.0, 0.0) {}

ColorWithAlpha::ColorWithAlpha (double grey, double a) : ColorWithAlpha (grey, grey, grey, a) {}

// Color receives this type's meta-class explicitly, through its protected constructor.
ColorWithAlpha::ColorWithAlpha (double r, double g, double b, double a)
    : Color (ColorWithAlphaClass::getInstance(), r, g, b), alpha (a)
{
    alpha.setParent (this);
}

// Divides in double precision, whereas setColour divides in single: byte 128 gives about
// 0.501960784 here and 0.501960814 there, so the two results need not compare equal.
ColorWithAlpha::ColorWithAlpha (juce::Colour colour)
    : ColorWithAlpha (colour.getRed() / 255.0, colour.getGreen() / 255.0,
                      colour.getBlue() / 255.0, colour.getAlpha() / 255.0)
{
}

//==============================================================================
void ColorWithAlpha::setRGBA (double newRed, double newGreen, double newBlue, double newAlpha)
{
    setRGB (newRed, newGreen, newBlue);
    // A NaN passes through jlimit unchanged, because both of its comparisons are false.
    alpha.setValue (juce::jlimit (0.0, 1.0, newAlpha), Notify::yes);
}

void ColorWithAlpha::setColour (juce::Colour colour)
{
    setRGBA (colour.getRed() / 255.0f, colour.getGreen() / 255.0f,
             colour.getBlue() / 255.0f, colour.getAlpha() / 255.0f);
}

juce::Colour ColorWithAlpha::getColour() const
{
    // The base version is named explicitly, since a virtual call would recurse. The alpha goes in
    // as a byte: 0.5 x 255.996 is 127.998, which becomes 127.
    return Color::getColour().withAlpha (componentToByte (alpha.getValue()));
}

ColorWithAlpha ColorWithAlpha::interpolate (const ColorWithAlpha& a, const ColorWithAlpha& b, double t)
{
    // Each component is mixed on its own, without weighting by alpha: halfway from opaque red to
    // transparent black gives red 0.5, alpha 0.5. A t outside [0, 1] extrapolates, and the
    // constructor then clamps.
    const auto mix = [t] (const Real& x, const Real& y) { return x.getValue() + (y.getValue() - x.getValue()) * t; };
    return ColorWithAlpha (mix (a.red, b.red), mix (a.green, b.green), mix (a.blue, b.blue), mix (a.alpha, b.alpha));
}

//==============================================================================
bool ColorWithAlpha::isConvertibleTo (Object& target)
{
    if (asPlainColor (target) != nullptr)
        return true;

    return Object::isConvertibleTo (target);
}

juce::String ColorWithAlpha::toString() const
{
    return Color::toString() + byteToHex (componentToByte (alpha.getValue()));
}

Object* ColorWithAlpha::getComponent (int index)
{
    // Only index 3 is handled here, so out-of-range indices keep the fallback of Color, which is
    // red.
    if (index == 3)
        return &alpha;

    return Color::getComponent (index);
}

bool ColorWithAlpha::assignTo (Object& target) const
{
    // An RGBA target gives null here and takes the generic path below, so its alpha is not
    // silently skipped.
    if (auto* rgb = asPlainColor (target))
    {
        rgb->setRGB (red.getValue(), green.getValue(), blue.getValue());
        return true;
    }

    return Object::assignTo (target);
}

bool ColorWithAlpha::copyTo (Object& target) const
{
    // Copying onto itself counts as success and touches nothing.
    if (&target == this)
        return true;

    // Unlike assignTo, this has no branch for a plain colour, which is left to the generic copy.
    if (auto* rgba = dynamic_cast<ColorWithAlpha*> (&target))
    {
        copyClassTo (target);
        rgba->setRGBA (red.getValue(), green.getValue(), blue.getValue(), alpha.getValue());
        return true;
    }

    return Object::copyTo (target);
}

bool ColorWithAlpha::equals (const Object& other) const
{
    auto* rgba = dynamic_cast<const ColorWithAlpha*> (&other);

    if (rgba == nullptr)
        return false;

    // A value of a derived class (or one that claims another class) is another kind of value, even
    // with the same four numbers.
    if (classOf (*this) != classOf (other) || typeid (*this) != typeid (other))
        return false;

    return red.equals (rgba->red) && green.equals (rgba->green)
        && blue.equals (rgba->blue) && alpha.equals (rgba->alpha);
}

//==============================================================================
namespace
{
    // The presets of Color, opaque, one per line.
    const char* const colorWithAlphaPresets =
        "{\n"
        "black = {red=0, green=0, blue=0, alpha=1},\n"
        "gray = {red=0.5, green=0.5, blue=0.5, alpha=1},\n"
        "white = {red=1, green=1, blue=1, alpha=1},\n"
        "red = {red=1, green=0, blue=0, alpha=1},\n"
        "green = {red=0, green=1, blue=0, alpha=1},\n"
        "blue = {red=0, green=0, blue=1, alpha=1}\n"
        "}";
}

// With "Color" as the base, alpha is the one variable declared here. The presets state alpha=1
// explicitly, as a default-constructed colour has alpha 0.
ColorWithAlphaClass::ColorWithAlphaClass()
    : CppClassOf ({ "Color", false,
                    { { "friendlyName", "\"RGBA Color\"" },
                      { "learnable", "true" },
                      { "presets", colorWithAlphaPresets } },
                    { ZEK_VARIABLE (ColorWithAlpha, alpha, "Percentage", false) } })
{
}

} // namespace zek
