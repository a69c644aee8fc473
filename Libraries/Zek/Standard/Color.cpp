/*
 * Holds a colour as three fractions and converts it to and from 8-bit colours, hexadecimal text,
 * HSL and CMYK. The public constructors delegate to the one taking a class, which links the
 * components to their parent. Conversions read the stored doubles directly, except for the text,
 * which goes through getColour and so shows values already reduced to bytes. Conversion to
 * ColorWithAlpha is announced in isConvertibleTo and done in assignTo, which have to agree on the
 * target.
 */
#include "Zek/Standard/Color.h"

#include "Zek/Standard/ColorWithAlpha.h"

namespace zek
{

namespace
{
    // Each value is limited the way the component constructors limit it: a NaN passes through
    // unchanged, so that a broken input stays visible instead of turning into a plausible colour.
    double clampFraction (double x) noexcept
    {
        return juce::jlimit (0.0, 1.0, x);
    }

    // The coefficients of the luminance and the thirds of the HSL conversion were single-precision
    // constants from the start; saved colours and derived values keep matching only with the same
    // roundings.
    const double luminanceRed   = (double) 0.31f;
    const double luminanceGreen = (double) 0.61f;
    const double luminanceBlue  = (double) 0.08f;
    const double oneThird       = (double) (1.0f / 3.0f);
    const double twoThirds      = (double) (2.0f / 3.0f);

    // Evaluates one channel at position t on the hue circle: rising from p to q in the first
    // sixth, q up to one half, falling back to p up to two thirds, then p. Only one turn is
    // corrected, so t has to lie between -1 and 2, which a hue from 0 to 1 ensures.
    double hslChannel (double p, double q, double t) noexcept
    {
        if (t < 0.0) t += 1.0;
        if (t > 1.0) t -= 1.0;

        if (6.0 * t < 1.0)  return p + (q - p) * t * 6.0;
        if (2.0 * t < 1.0)  return q;
        if (3.0 * t < 2.0)  return p + (q - p) * (twoThirds - t) * 6.0;
        return p;
    }
}

//==============================================================================
Color::Color() : Color (nullptr, 0.0, 0.0, 0.0) {}

Color::Color (double grey) : Color (nullptr, grey, grey, grey) {}

Color::Color (double r, double g, double b) : Color (nullptr, r, g, b) {}

Color::Color (juce::Colour colour)
    : Color (nullptr, colour.getRed() / 255.0, colour.getGreen() / 255.0, colour.getBlue() / 255.0)
{
}

Color::Color (Class* objectClass, double r, double g, double b)
    : Object (objectClass), red (r), green (g), blue (b)
{
    red.setParent (this);
    green.setParent (this);
    blue.setParent (this);
}

//==============================================================================
void Color::setRGB (double newRed, double newGreen, double newBlue)
{
    // Each component notifies by itself, so an observer of red may still read the former green and
    // blue.
    red.setValue (clampFraction (newRed), Notify::yes);
    green.setValue (clampFraction (newGreen), Notify::yes);
    blue.setValue (clampFraction (newBlue), Notify::yes);
}

void Color::setColour (juce::Colour colour)
{
    setRGB (colour.getRed() / 255.0f, colour.getGreen() / 255.0f, colour.getBlue() / 255.0f);
}

juce::uint8 Color::componentToByte (double component) noexcept
{
    // Narrowing comes first, so a double just below 1 that rounds to 1.0f is caught by the upper
    // test.
    const auto f = (float) component;

    // A NaN fails both comparisons, and converting it to an integer is undefined: it shows as 0.
    if (f <= 0.0f || std::isnan (f))
        return 0;

    if (f >= 1.0f)
        return 255;

    // The factor just under 256 gives the 256 bytes nearly equal shares of the range and
    // truncates: 0.5 gives 127.998 and so 127. A byte divided by 255 comes back unchanged, for
    // example 128 / 255 gives about 128.5 and so 128.
    return (juce::uint8) (int) (f * 255.996f);
}

juce::String Color::byteToHex (juce::uint8 byte)
{
    // The padding keeps two digits for small bytes: 10 becomes "0A", so the text of a colour has
    // six digits.
    return juce::String::toHexString ((int) byte).paddedLeft ('0', 2).toUpperCase();
}

juce::Colour Color::getColour() const
{
    return juce::Colour (componentToByte (red.getValue()),
                         componentToByte (green.getValue()),
                         componentToByte (blue.getValue()),
                         (juce::uint8) 255);
}

bool Color::isBlack() const
{
    // An exact test on the stored fractions: a component of 0.001 is not black here, although it
    // converts to byte 0.
    return red.getValue() == 0.0 && green.getValue() == 0.0 && blue.getValue() == 0.0;
}

double Color::getLuminance() const
{
    // The three weights add up to 1 apart from rounding, so a grey has its own level as luminance.
    return green.getValue() * luminanceGreen + red.getValue() * luminanceRed + blue.getValue() * luminanceBlue;
}

//==============================================================================
void Color::toHSL (double& hue, double& saturation, double& lightness) const
{
    const auto r = red.getValue();
    const auto g = green.getValue();
    const auto b = blue.getValue();

    const auto maximum = juce::jmax (r, g, b);
    const auto minimum = juce::jmin (r, g, b);
    lightness = (maximum + minimum) * 0.5;

    const auto d = maximum - minimum;

    // Greys have no hue, and d would be a divisor close to zero below, so nearly equal components
    // count as grey.
    if (std::abs (d) < 0.00001)
    {
        hue = 0.0;
        saturation = 0.0;
        return;
    }

    // Scales d by the largest spread possible at this lightness. The grey test has already removed
    // black and white, where a denominator would be 0.
    saturation = lightness < 0.5 ? d / (maximum + minimum)
                                 : d / (2.0 - maximum - minimum);

    // The hue is counted in sixths of the circle, from red at 0, green at 2 and blue at 4. For (1,
    // 0.5, 0) it is 0.5, which becomes 1/12 after the division by 6.
    if (r == maximum)       hue = (g - b) / d;
    else if (g == maximum)  hue = (b - r) / d + 2.0;
    else                    hue = (r - g) / d + 4.0;

    hue /= 6.0;

    // Colours between magenta and red come out negative: (1, 0, 0.5) gives -1/12, moved to 11/12.
    if (hue < 0.0)
        hue += 1.0;
}

Color Color::fromHSL (double hue, double saturation, double lightness)
{
    if (saturation == 0.0)
        return Color (lightness, lightness, lightness);

    // q is the largest and p the smallest channel value, with the lightness midway between them.
    // Hue 1/12, saturation 1 and lightness 0.5 give q = 1 and p = 0, and the channels become 1,
    // 0.5 and 0 apart from rounding.
    const auto q = lightness <= 0.5 ? lightness * (1.0 + saturation)
                                    : lightness + saturation - lightness * saturation;
    const auto p = 2.0 * lightness - q;

    return Color (hslChannel (p, q, hue + oneThird),
                  hslChannel (p, q, hue),
                  hslChannel (p, q, hue - oneThird));
}

void Color::toCMYK (double& cyan, double& magenta, double& yellow, double& black) const
{
    cyan    = 1.0 - red.getValue();
    magenta = 1.0 - green.getValue();
    yellow  = 1.0 - blue.getValue();
    // Black is the part common to the three inks, which is then taken out of each. For (0.5, 0.25,
    // 0) the inks are 0.5, 0.75 and 1, so black is 0.5 and the rest becomes 0, 0.5 and 1.
    black   = juce::jmin (1.0, cyan, magenta, yellow);

    // Pure black would divide by zero; its inks are set to 0 instead.
    if (black != 1.0)
    {
        cyan    = (cyan - black) / (1.0 - black);
        magenta = (magenta - black) / (1.0 - black);
        yellow  = (yellow - black) / (1.0 - black);
    }
    else
    {
        cyan = magenta = yellow = 0.0;
    }
}

Color Color::fromCMYK (double cyan, double magenta, double yellow, double black)
{
    // Reverses toCMYK by putting black back into each ink: magenta 0.5 with black 0.5 gives 0.75,
    // hence green 0.25.
    return Color (1.0 - (cyan * (1.0 - black) + black),
                  1.0 - (magenta * (1.0 - black) + black),
                  1.0 - (yellow * (1.0 - black) + black));
}

Color Color::interpolate (const Color& a, const Color& b, double t)
{
    // t is not limited, so a value outside 0 to 1 extrapolates beyond a or b.
    const auto mix = [t] (const Real& x, const Real& y) { return x.getValue() + (y.getValue() - x.getValue()) * t; };
    return Color (mix (a.red, b.red), mix (a.green, b.green), mix (a.blue, b.blue));
}

ColorWithAlpha Color::withAlpha (double alpha) const
{
    return ColorWithAlpha (red.getValue(), green.getValue(), blue.getValue(), alpha);
}

//==============================================================================
bool Color::isConvertibleTo (Object& target)
{
    if (dynamic_cast<ColorWithAlpha*> (&target) != nullptr)
        return true;

    return Object::isConvertibleTo (target);
}

juce::String Color::toString() const
{
    // The qualified call uses this class's conversion whatever the class of the object.
    const auto colour = Color::getColour();
    return byteToHex (colour.getRed()) + byteToHex (colour.getGreen()) + byteToHex (colour.getBlue());
}

Object* Color::getComponent (int index)
{
    // Index 0 and every index other than 1 and 2 give red, so the result is not null.
    switch (index)
    {
        case 1:  return &green;
        case 2:  return &blue;
        default: return &red;
    }
}

bool Color::assignTo (Object& target) const
{
    if (auto* rgba = dynamic_cast<ColorWithAlpha*> (&target))
    {
        // This class has no alpha, so the target becomes fully opaque.
        rgba->setRGBA (red.getValue(), green.getValue(), blue.getValue(), 1.0);
        return true;
    }

    return Object::assignTo (target);
}

//==============================================================================
namespace
{
    // One preset per line, as the editors list them.
    const char* const colorPresets =
        "{\n"
        "black = {red=0, green=0, blue=0},\n"
        "gray = {red=0.5, green=0.5, blue=0.5},\n"
        "white = {red=1, green=1, blue=1},\n"
        "red = {red=1, green=0, blue=0},\n"
        "green = {red=0, green=1, blue=0},\n"
        "blue = {red=0, green=0, blue=1}\n"
        "}";
}

// The presets name their fields red, green and blue like the variables declared here, so renaming
// a variable means changing that text too.
ColorClass::ColorClass()
    : CppClassOf ({ "Object", false,
                    { { "friendlyName", "\"RGB Color\"" },
                      { "learnable", "true" },
                      { "presets", colorPresets } },
                    { ZEK_VARIABLE (Color, red, "Percentage", false),
                      ZEK_VARIABLE (Color, green, "Percentage", false),
                      ZEK_VARIABLE (Color, blue, "Percentage", false) } })
{
}

} // namespace zek
