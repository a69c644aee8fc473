/*
 * Checks the colour value objects and the two linked-channel adjustment objects: their
 * conversions, clamping, change signals, declared class data, and saving and loading. Expected
 * values go mostly into small tables that one loop runs through, and colours are compared by
 * reading their numeric components into a vector. Text loads share one helper that collects
 * whatever the load reports. Many comparisons are exact on purpose, so the tests also fix the
 * precision and the order of the arithmetic, not just its approximate result.
 */
#include "StandardTestSupport.h"

#include "Zek/Core/ObjectImporter.h"
#include "Zek/Standard/ColorShift.h"
#include "Zek/Standard/ColorWithAlpha.h"
#include "Zek/Standard/GammaCorrection.h"

#include <cmath>
#include <limits>

namespace
{

using namespace zek;
using namespace zek::standardtest;

// NaN compares unequal to everything, itself included, so tests for it go through std::isnan
// instead of EXPECT_EQ.
const double quietNan = std::numeric_limits<double>::quiet_NaN();

// Adds nothing to its base; it gives these tests a suite name of their own.
class StandardColorTest : public StandardModelTest {};

/** Reads State text into an object as a load does; the test fails on anything reported. */
void loadFromText (Object& object, const juce::String& text)
{
    juce::String reports;
    ToStringExecutionContext context (reports);
    auto state = State::readFromText (context, text, "test");
    // An ASSERT returns from this helper alone, not from the calling test. After unreadable text
    // the caller carries on with the object as it was, so its later value checks may fail as well.
    ASSERT_NE (state, nullptr) << reports;
    EXPECT_TRUE (loadObjectFromState (object, context, state, false)) << reports;
    EXPECT_TRUE (reports.isEmpty()) << reports;
}

// Takes a mutable reference, so callers need a named object; a temporary does not bind. The count
// comes from the object itself, so a ColorWithAlpha passed as a Color still yields four values,
// alpha last.
std::vector<double> componentsOf (Color& colour)
{
    std::vector<double> values;

    // The cast to a reference throws std::bad_cast if a component is not a Real, so a wrong
    // component type ends the test instead of yielding a bogus number.
    for (int i = 0; i < colour.getNumComponents(); ++i)
        values.push_back (dynamic_cast<Real&> (*colour.getComponent (i)).getValue());

    return values;
}

//==============================================================================
TEST_F (StandardColorTest, HexTextShowsTheTruncatedBytesOfTheJuceColour)
{
    // 0.00390625 is exactly 1/256. A scale factor of 256 would turn it into byte 1, so the
    // expected 00 fixes the factor just below 256, while 1.0 must still reach FF.
    struct Case { double r, g, b; const char* text; };
    const Case cases[] =
    {
        { 1.0, 0.0, 0.0, "FF0000" },
        { 0.0, 0.0, 0.0, "000000" },
        { 1.0, 1.0, 1.0, "FFFFFF" },
        { 0.5, 0.5, 0.5, "7F7F7F" },        // 127.998 is cut to 127, not rounded to 128
        { 0.1, 0.2, 0.999, "1933FF" },      // 25.6 -> 25, 51.2 -> 51, 255.7 -> 255
        { 0.00390625, 0.0, 0.0, "000000" }, // 0.99999 -> 0
        { 0.004, 0.0, 0.0, "010000" },      // 1.02 -> 1
    };

    for (auto& c : cases)
    {
        Color colour (c.r, c.g, c.b);
        EXPECT_EQ (colour.toString(), c.text) << c.r << " " << c.g << " " << c.b;
        // A colour without an alpha component comes out fully opaque.
        EXPECT_EQ (colour.getColour().getAlpha(), 255);
    }

    // Alpha is the last pair of digits, RRGGBBAA, and is cut like the others: 0.5 gives 7F.
    // juce::Colour's own text puts alpha first, so the two strings are not interchangeable.
    EXPECT_EQ (ColorWithAlpha (1.0, 0.0, 0.0, 0.5).toString(), "FF00007F");
    EXPECT_EQ (ColorWithAlpha (0.0, 1.0, 0.0, 1.0).toString(), "00FF00FF");
    EXPECT_EQ (ColorWithAlpha().toString(), "00000000");

    // 0.3 scales to about 76.8 and is cut to 76; rounding would give 77.
    const auto colour = ColorWithAlpha (0.1, 0.2, 0.3, 0.5).getColour();
    EXPECT_EQ ((int) colour.getRed(), 25);
    EXPECT_EQ ((int) colour.getGreen(), 51);
    EXPECT_EQ ((int) colour.getBlue(), 76);
    EXPECT_EQ ((int) colour.getAlpha(), 127);

    // Through a plain Color reference the RGBA colour still answers with its alpha.
    const Color& asColor = ColorWithAlpha (1.0, 0.0, 0.0, 0.0);
    // Binding the temporary to a const reference keeps it alive to the end of the test, so both
    // calls on it are valid.
    EXPECT_EQ ((int) asColor.getColour().getAlpha(), 0);
    EXPECT_EQ (asColor.toString(), "FF000000");

    // A component that is not a number shows as 0 rather than as whatever its cast would give.
    EXPECT_EQ (Color (quietNan, 1.0, 0.0).toString(), "00FF00");
}

TEST_F (StandardColorTest, ConstructorsClampEveryComponentAndKeepNaN)
{
    // Each component is limited on its own: 1.5 becomes 1.0 and -0.2 becomes 0.0, while 0.5 passes
    // unchanged.
    Color clamped (1.5, -0.2, 0.5);
    EXPECT_EQ (componentsOf (clamped), (std::vector<double> { 1.0, 0.0, 0.5 }));

    // A single number fills all three channels.
    Color grey (0.25);
    EXPECT_EQ (componentsOf (grey), (std::vector<double> { 0.25, 0.25, 0.25 }));

    Color tooBright (7.0);
    EXPECT_EQ (componentsOf (tooBright), (std::vector<double> { 1.0, 1.0, 1.0 }));

    Color black;
    EXPECT_EQ (componentsOf (black), (std::vector<double> { 0.0, 0.0, 0.0 }));

    ColorWithAlpha transparent;
    EXPECT_EQ (componentsOf (transparent), (std::vector<double> { 0.0, 0.0, 0.0, 0.0 }));

    // With two numbers the first is the grey level and the second the alpha, here clamped from 2.0
    // to 1.0.
    ColorWithAlpha greyWithAlpha (0.5, 2.0);
    EXPECT_EQ (componentsOf (greyWithAlpha), (std::vector<double> { 0.5, 0.5, 0.5, 1.0 }));

    ColorWithAlpha rgba (-1.0, 0.25, 0.75, -3.0);
    EXPECT_EQ (componentsOf (rgba), (std::vector<double> { 0.0, 0.25, 0.75, 0.0 }));

    // Clamping must let NaN through. Turning it into 0 or 1 here would hide a bad value that the
    // hex text shows as 0 but the component still holds.
    Color notANumber (quietNan, 0.5, 0.5);
    EXPECT_TRUE (std::isnan (notANumber.red.getValue()));
    EXPECT_TRUE (std::isnan (ColorWithAlpha (0.0, 0.0, 0.0, quietNan).alpha.getValue()));

    // The constructor matches a division in double precision, 51.0 / 255.0, whereas setColour
    // below matches a single-precision one. The alpha byte 10 has no component to go to and is
    // dropped.
    Color fromJuce (juce::Colour ((juce::uint8) 255, (juce::uint8) 51, (juce::uint8) 0, (juce::uint8) 10));
    EXPECT_EQ (componentsOf (fromJuce), (std::vector<double> { 1.0, 51.0 / 255.0, 0.0 }));

    ColorWithAlpha fromJuceWithAlpha (juce::Colour ((juce::uint8) 0, (juce::uint8) 0, (juce::uint8) 255, (juce::uint8) 51));
    EXPECT_EQ (componentsOf (fromJuceWithAlpha), (std::vector<double> { 0.0, 0.0, 1.0, 51.0 / 255.0 }));
}

TEST_F (StandardColorTest, SettersClampAndSignalOnlyTheComponentsThatChange)
{
    ChangeCounter counter;
    ColorWithAlpha colour (1.0, 0.0, 0.0, 1.0);

    // Listeners go on the colour and on each component, so the test can tell which component
    // signalled and how many signals reached the colour as a whole.
    for (auto* part : std::initializer_list<Object*> { &colour, &colour.red, &colour.green, &colour.blue, &colour.alpha })
        counter.attach (*part);

    // Red and alpha receive the value they already hold and stay silent. Green goes from 0.0 to
    // 0.5, and blue from 0.0 to 3.0 clamped to 1.0, so the colour counts two changes.
    colour.setRGBA (1.0, 0.5, 3.0, 1.0);
    EXPECT_EQ (componentsOf (colour), (std::vector<double> { 1.0, 0.5, 1.0, 1.0 }));
    EXPECT_EQ (counter.of (colour.red), 0);
    EXPECT_EQ (counter.of (colour.green), 1);
    EXPECT_EQ (counter.of (colour.blue), 1);
    EXPECT_EQ (counter.of (colour.alpha), 0);
    EXPECT_EQ (counter.of (colour), 2);

    // Only red differs after clamping, -1.0 becoming 0.0, so the total rises from 2 to 3. Alpha
    // keeps its value because setRGB does not touch it.
    colour.setRGB (std::array<double, 3> { -1.0, 0.5, 1.0 });
    EXPECT_EQ (componentsOf (colour), (std::vector<double> { 0.0, 0.5, 1.0, 1.0 }));
    EXPECT_EQ (counter.of (colour), 3);

    // The bytes are divided in single precision.
    const auto colourValue = juce::Colour ((juce::uint8) 1, (juce::uint8) 128, (juce::uint8) 254, (juce::uint8) 77);
    Color rgb;
    rgb.setColour (colourValue);
    EXPECT_EQ (rgb.red.getValue(), (double) (1 / 255.0f));
    EXPECT_EQ (rgb.green.getValue(), (double) (128 / 255.0f));
    EXPECT_EQ (rgb.blue.getValue(), (double) (254 / 255.0f));
    // Guards the checks above: the float and double quotients of 128 / 255 really differ, so a
    // switch to double division could not slip through.
    EXPECT_NE (rgb.green.getValue(), 128 / 255.0);

    colour.setColour (colourValue);
    EXPECT_EQ (colour.alpha.getValue(), (double) (77 / 255.0f));
    // Bytes survive the trip into components and back. Byte 254 becomes about 0.99608, which
    // scales to just under 255 and is cut to 254 again.
    EXPECT_EQ (colour.getColour(), colourValue);
}

TEST_F (StandardColorTest, LuminanceUsesSinglePrecisionCoefficients)
{
    const Color colour (0.2, 0.4, 0.6);
    // The comparison is exact, so the order of the sum counts too: green, then red, then blue.
    // Floating-point addition is not associative, and reordering the terms can change the last
    // bit.
    EXPECT_EQ (colour.getLuminance(), 0.4 * (double) 0.61f + 0.2 * (double) 0.31f + 0.6 * (double) 0.08f);
    EXPECT_NE (colour.getLuminance(), 0.4 * 0.61 + 0.2 * 0.31 + 0.6 * 0.08);
    EXPECT_EQ (Color().getLuminance(), 0.0);
}

TEST_F (StandardColorTest, BlacknessIgnoresAlpha)
{
    EXPECT_TRUE (Color().isBlack());
    EXPECT_TRUE (ColorWithAlpha (0.0, 0.0, 0.0, 1.0).isBlack());
    EXPECT_TRUE (ColorWithAlpha (0.0, 0.0, 0.0, 0.3).isBlack());
    EXPECT_FALSE (Color (0.0, 0.0, 0.001).isBlack());
    // The test is on the components, not on the displayed bytes: 0.0001 shows as 000000 in hex yet
    // is not black.
    EXPECT_FALSE (Color (0.0001).isBlack());
}

TEST_F (StandardColorTest, HueSaturationLightness)
{
    // Hue is a fraction of a full turn from 0 to 1, so green lies at 1/3. For 0.8, 0.6, 0.6 the
    // lightness is (0.8 + 0.6) / 2 = 0.7 and the saturation 0.2 / (2 - 1.4) = 1/3. For magenta the
    // raw hue is -1/6, which wraps to 5/6.
    struct Case { double r, g, b, h, s, l; };
    const Case cases[] =
    {
        { 0.5, 0.5, 0.5, 0.0, 0.0, 0.5 },
        { 1.0, 0.0, 0.0, 0.0, 1.0, 0.5 },
        { 0.0, 1.0, 0.0, 1.0 / 3.0, 1.0, 0.5 },
        { 0.0, 0.0, 1.0, 2.0 / 3.0, 1.0, 0.5 },
        { 1.0, 0.0, 1.0, 5.0 / 6.0, 1.0, 0.5 },     // negative hue wraps
        { 0.8, 0.6, 0.6, 0.0, 1.0 / 3.0, 0.7 },     // lighter than half: d / (2 - max - min)
        { 0.2, 0.1, 0.1, 0.0, 1.0 / 3.0, 0.15 },
        { 0.5, 0.500001, 0.5, 0.0, 0.0, 0.5000005 } // a spread below 1e-5 is grey
    };

    for (auto& c : cases)
    {
        // Starting at -1, outside every expected result, makes an output that was not written show
        // up as a failure.
        double h = -1.0, s = -1.0, l = -1.0;
        Color (c.r, c.g, c.b).toHSL (h, s, l);
        EXPECT_NEAR (h, c.h, 1.0e-12) << c.r << " " << c.g << " " << c.b;
        EXPECT_NEAR (s, c.s, 1.0e-12) << c.r << " " << c.g << " " << c.b;
        EXPECT_NEAR (l, c.l, 1.0e-12) << c.r << " " << c.g << " " << c.b;

        auto back = Color::fromHSL (h, s, l);
        // The way back gets a wider tolerance. The single-precision thirds add a small error, and
        // the nearly grey case loses its spread: 0.5 and 0.500001 both return as 0.5000005, off by
        // 5e-7.
        EXPECT_NEAR (back.red.getValue(), c.r, 1.0e-6);
        EXPECT_NEAR (back.green.getValue(), c.g, 1.0e-6);
        EXPECT_NEAR (back.blue.getValue(), c.b, 1.0e-6);
    }

    // The thirds are single-precision constants: pure red keeps a trace of blue.
    auto red = Color::fromHSL (0.0, 1.0, 0.5);
    EXPECT_EQ (red.red.getValue(), 1.0);
    EXPECT_EQ (red.green.getValue(), 0.0);
    // Blue is read a third of a turn below red's hue, which wraps to 1 - 1/3. In single-precision
    // constants that lands slightly below 2/3, on the last falling slope, and leaves about 1.8e-7
    // instead of zero.
    EXPECT_EQ (red.blue.getValue(), ((double) (2.0f / 3.0f) - (1.0 - (double) (1.0f / 3.0f))) * 6.0);
    EXPECT_GT (red.blue.getValue(), 0.0);

    // With zero saturation the hue has no effect and the lightness is copied exactly to each
    // channel.
    auto grey = Color::fromHSL (0.4, 0.0, 0.3);
    EXPECT_EQ (componentsOf (grey), (std::vector<double> { 0.3, 0.3, 0.3 }));
}

TEST_F (StandardColorTest, CyanMagentaYellowBlack)
{
    // Black is 1 minus the greatest channel, and the inks are taken relative to what remains. For
    // 0.5, 0.25, 0.0 black is 0.5, so magenta is (1 - 0.25 - 0.5) / 0.5 = 0.5 and yellow 0.5 / 0.5
    // = 1. Pure black leaves a remainder of 0, where that division would be 0 / 0, and must give
    // zero inks.
    struct Case { double r, g, b, c, m, y, k; };
    const Case cases[] =
    {
        { 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0 },
        { 1.0, 1.0, 1.0, 0.0, 0.0, 0.0, 0.0 },
        { 1.0, 0.0, 0.0, 0.0, 1.0, 1.0, 0.0 },
        { 0.5, 0.25, 0.0, 0.0, 0.5, 1.0, 0.5 },
    };

    for (auto& c : cases)
    {
        double cyan = -1.0, magenta = -1.0, yellow = -1.0, black = -1.0;
        Color (c.r, c.g, c.b).toCMYK (cyan, magenta, yellow, black);
        EXPECT_NEAR (cyan, c.c, 1.0e-12);
        EXPECT_NEAR (magenta, c.m, 1.0e-12);
        EXPECT_NEAR (yellow, c.y, 1.0e-12);
        EXPECT_NEAR (black, c.k, 1.0e-12);

        auto back = Color::fromCMYK (cyan, magenta, yellow, black);
        EXPECT_NEAR (back.red.getValue(), c.r, 1.0e-12);
        EXPECT_NEAR (back.green.getValue(), c.g, 1.0e-12);
        EXPECT_NEAR (back.blue.getValue(), c.b, 1.0e-12);
    }
}

TEST_F (StandardColorTest, InterpolationStaysInsideTheRange)
{
    // Factors outside 0 to 1 are included: 2.0 between black and white would reach 2.0 and has to
    // end at 1.0.
    const Color black, white (1.0);
    struct Case { double t, expected; };
    const Case cases[] = { { 2.0, 1.0 }, { -1.0, 0.0 }, { 0.25, 0.25 }, { 1.0, 1.0 }, { 0.0, 0.0 } };

    for (auto& c : cases)
    {
        auto mixed = Color::interpolate (black, white, c.t);
        EXPECT_EQ (componentsOf (mixed), (std::vector<double> (3, c.expected))) << c.t;
    }

    const ColorWithAlpha from (0.0, 0.0, 0.0, 0.0), to (1.0, 0.5, 0.0, 1.0);
    auto half = ColorWithAlpha::interpolate (from, to, 0.5);
    EXPECT_EQ (componentsOf (half), (std::vector<double> { 0.5, 0.25, 0.0, 0.5 }));
    // The result is clamped, not the factor: green is 0.5 * 3 = 1.5, stored as 1.0. Had the factor
    // been limited to 1, green would be 0.5.
    auto beyond = ColorWithAlpha::interpolate (from, to, 3.0);
    EXPECT_EQ (componentsOf (beyond), (std::vector<double> { 1.0, 1.0, 0.0, 1.0 }));

    auto withAlpha = Color (0.1, 0.2, 0.3).withAlpha (0.4);
    EXPECT_EQ (componentsOf (withAlpha), (std::vector<double> { 0.1, 0.2, 0.3, 0.4 }));
    // The result must really be of the RGBA class, which matters because equality and saving
    // depend on the class.
    EXPECT_EQ (withAlpha.getClass(), ColorWithAlphaClass::getInstance());
}

//==============================================================================
TEST_F (StandardColorTest, RgbAndRgbaColoursConvertIntoEachOther)
{
    Color rgb (0.2, 0.4, 0.6);
    ColorWithAlpha rgba (0.9, 0.9, 0.9, 0.25);

    EXPECT_TRUE (rgb.isConvertibleTo (rgba));
    EXPECT_TRUE (rgba.isConvertibleTo (rgb));
    EXPECT_TRUE (rgb.isConvertibleToClass (ColorWithAlphaClass::getInstance()));
    EXPECT_TRUE (rgba.isConvertibleToClass (ColorClass::getInstance()));

    // The argument is the target. Alpha becomes 1.0, since an RGB colour counts as opaque; the
    // 0.25 held before is not kept.
    EXPECT_TRUE (rgb.assignTo (rgba));
    EXPECT_EQ (componentsOf (rgba), (std::vector<double> { 0.2, 0.4, 0.6, 1.0 }));

    ColorWithAlpha translucent (0.7, 0.1, 0.0, 0.5);
    // Going the other way drops the alpha of 0.5 without multiplying it into the channels.
    EXPECT_TRUE (translucent.convertTo (rgb));
    EXPECT_EQ (componentsOf (rgb), (std::vector<double> { 0.7, 0.1, 0.0 }));

    // Between objects of one class the generic copy applies.
    Color otherRgb;
    EXPECT_TRUE (rgb.assignTo (otherRgb));
    EXPECT_TRUE (otherRgb.equals (rgb));
    ColorWithAlpha otherRgba;
    EXPECT_TRUE (translucent.assignTo (otherRgba));
    EXPECT_TRUE (otherRgba.equals (translucent));

    // Other targets follow the generic rule: a real refuses a colour.
    Real real (0.5);
    EXPECT_FALSE (rgb.isConvertibleTo (real));
    EXPECT_FALSE (translucent.isConvertibleTo (real));
    EXPECT_FALSE (rgb.assignTo (real));
    EXPECT_FALSE (translucent.assignTo (real));
    // A refused assignment leaves its target as it was.
    EXPECT_EQ (real.getValue(), 0.5);
}

TEST_F (StandardColorTest, RgbaCopySetsFourComponentsAndEqualityNeedsTheSameClass)
{
    ColorWithAlpha source (1.0, 0.5, 0.0, 1.0);
    ColorWithAlpha target (1.0, 0.0, 0.0, 0.0);
    ChangeCounter counter;

    for (auto* part : std::initializer_list<Object*> { &target.red, &target.green, &target.blue, &target.alpha })
        counter.attach (*part);

    // Copying sets component by component, so those that already match, red at 1.0 and blue at
    // 0.0, send no change.
    EXPECT_TRUE (source.copyTo (target));
    EXPECT_TRUE (target.equals (source));
    EXPECT_EQ (counter.of (target.red), 0);
    EXPECT_EQ (counter.of (target.green), 1);
    EXPECT_EQ (counter.of (target.blue), 0);
    EXPECT_EQ (counter.of (target.alpha), 1);

    // A NaN equals nothing, not even itself.
    ColorWithAlpha broken (quietNan, 0.0, 0.0, 1.0);
    EXPECT_FALSE (broken.equals (broken));

    EXPECT_FALSE (source.equals (ColorWithAlpha (1.0, 0.5, 0.0, 0.9)));
    // Checked in both directions: ColorWithAlpha derives from Color, so a comparison of just the
    // three shared channels would call these equal.
    EXPECT_FALSE (source.equals (Color (1.0, 0.5, 0.0)));
    EXPECT_FALSE (Color (1.0, 0.5, 0.0).equals (source));
    EXPECT_FALSE (source.equals (Real (1.0)));

    // The clone is a raw pointer that the caller owns and must release with destroy().
    auto* cloned = source.clone (nullptr);
    ASSERT_NE (cloned, nullptr);
    EXPECT_TRUE (cloned->equals (source));
    EXPECT_EQ (cloned->toString(), "FF7F00FF");
    cloned->destroy();
}

TEST_F (StandardColorTest, NumericComponents)
{
    Color rgb (0.1, 0.2, 0.3);
    ColorWithAlpha rgba (0.1, 0.2, 0.3, 0.4);
    ColorShift shift;
    GammaCorrection gamma;

    // The table refers to the objects above and compares components by address, so a copy holding
    // the same value would not pass.
    struct Case { Object& object; int count; std::vector<Object*> components; };
    const Case cases[] =
    {
        { rgb, 3, { &rgb.red, &rgb.green, &rgb.blue } },
        { rgba, 4, { &rgba.red, &rgba.green, &rgba.blue, &rgba.alpha } },
        { shift, 3, { &shift.cyanRed, &shift.magentaGreen, &shift.yellowBlue } },
    };

    for (auto& c : cases)
    {
        EXPECT_EQ (c.object.getNumComponents(), c.count);

        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ (c.object.getComponent (i), c.components[(size_t) i]) << i;

        // Outside the listed indexes the first component answers.
        EXPECT_EQ (c.object.getComponent (c.count), c.components[0]);
        // An index out of range yields a usable component instead of null, so callers cannot
        // detect the end that way and have to stop at getNumComponents().
        EXPECT_EQ (c.object.getComponent (-1), c.components[0]);
    }

    // Gamma holds three reals but exposes none of them as components. With no first component to
    // fall back on, the answer is null, so generic code must check the count.
    EXPECT_EQ (gamma.getNumComponents(), 0);
    EXPECT_EQ (gamma.getComponent (0), nullptr);

    EXPECT_FALSE (rgb.areChangesAtomic());
    EXPECT_FALSE (rgba.areChangesAtomic());
    EXPECT_TRUE (shift.areChangesAtomic());
    EXPECT_TRUE (gamma.areChangesAtomic());
}

//==============================================================================
TEST_F (StandardColorTest, ClassesDeclareTheirVariablesAttributesAndDefaults)
{
    struct Case { const char* name; const char* base; std::vector<juce::String> variables; };
    const Case cases[] =
    {
        { "Color", "Object", { "red", "green", "blue" } },
        { "ColorWithAlpha", "Color", { "red", "green", "blue", "alpha" } },
        { "ColorShift", "Object", { "cyanRed", "magentaGreen", "yellowBlue", "linked" } },
        { "GammaCorrection", "Object", { "red", "green", "blue", "uniform" } },
    };

    for (auto& c : cases)
    {
        auto* cls = findClass (c.name);
        ASSERT_NE (cls, nullptr) << c.name;
        EXPECT_FALSE (cls->isAbstract());
        ASSERT_NE (cls->getDeclaredBaseClass(), nullptr);
        EXPECT_EQ (cls->getDeclaredBaseClass()->getClassExpressionText(), c.base);

        std::vector<juce::String> names;
        // The list includes inherited variables, base class first: ColorWithAlpha shows Color's
        // three ahead of its own alpha. Positional loading relies on such an order.
        for (int i = 0; i < cls->getNumVariables(); ++i)
            names.push_back (cls->getVariableDeclarationAt (i)->getName());

        EXPECT_EQ (names, c.variables) << c.name;

        auto* instance = cls->createObject();
        ASSERT_NE (instance, nullptr);
        EXPECT_EQ (instance->getClass(), cls);
        instance->destroy();
    }

    // Lookup uses the class's declared name, while getName() returns the display name.
    EXPECT_EQ (findClass ("Color")->getName(), "RGB Color");
    EXPECT_EQ (findClass ("ColorWithAlpha")->getName(), "RGBA Color");
    EXPECT_TRUE (findClass ("Color")->getBooleanAttribute ("learnable", false));
    EXPECT_TRUE (findClass ("ColorWithAlpha")->getBooleanAttribute ("learnable", false));
    // An attribute that was not declared reads as null, so callers must check before using it.
    EXPECT_EQ (findClass ("ColorShift")->getAttribute ("friendlyName"), nullptr);
    EXPECT_EQ (findClass ("GammaCorrection")->getAttribute ("presets"), nullptr);

    // These compare pointers: the variable's declared type must be the very class object that the
    // lookup returns.
    EXPECT_EQ (findClass ("Percentage"), findClass ("Color")->getVariableDeclarationAt (0)->getDeclaredClass());
    EXPECT_EQ (findClass ("SignedPercentage"), findClass ("ColorShift")->getVariableDeclarationAt (0)->getDeclaredClass());
    EXPECT_EQ (findClass ("PositiveReal"), findClass ("GammaCorrection")->getVariableDeclarationAt (0)->getDeclaredClass());

    auto* gammaClass = findClass ("GammaCorrection");
    for (auto* name : { "red", "green", "blue" })
    {
        auto state = gammaClass->getVariableDeclaration (name)->getAttribute ("default");
        ASSERT_NE (state, nullptr) << name;
        EXPECT_EQ (state->getReal(), 2.2) << name;
    }

    auto uniformDefault = gammaClass->getVariableDeclaration ("uniform")->getAttribute ("default");
    ASSERT_NE (uniformDefault, nullptr);
    EXPECT_TRUE (uniformDefault->getBoolean());

    // The declared defaults must also reach instances made through the class, not merely be stored
    // as attributes.
    auto* gamma = dynamic_cast<GammaCorrection*> (gammaClass->createObject());
    ASSERT_NE (gamma, nullptr);
    EXPECT_EQ (gamma->red.getValue(), 2.2);
    EXPECT_EQ (gamma->blue.getValue(), 2.2);
    EXPECT_TRUE (gamma->uniform.getValue());
    gamma->destroy();

    // Objects built directly in C++ have to start from the same defaults as those built through
    // the class.
    EXPECT_EQ (GammaCorrection().green.getValue(), 2.2);
    EXPECT_FALSE (ColorShift().linked.getValue());
}

TEST_F (StandardColorTest, PresetsNameSixColoursInOrder)
{
    // Order is part of the check, because presets are matched by index.
    struct Preset { const char* name; double r, g, b; };
    const Preset expected[] =
    {
        { "black", 0.0, 0.0, 0.0 }, { "gray", 0.5, 0.5, 0.5 }, { "white", 1.0, 1.0, 1.0 },
        { "red", 1.0, 0.0, 0.0 },   { "green", 0.0, 1.0, 0.0 }, { "blue", 0.0, 0.0, 1.0 },
    };

    for (auto* className : { "Color", "ColorWithAlpha" })
    {
        const bool withAlpha = juce::String (className) == "ColorWithAlpha";
        auto presets = findClass (className)->getAttribute ("presets");
        ASSERT_NE (presets, nullptr) << className;
        // Stops here on a wrong count, so the loop below does not index past the end of the
        // presets.
        ASSERT_EQ (presets->getNumVariables(), 6) << className;

        for (int i = 0; i < 6; ++i)
        {
            const auto& e = expected[i];
            EXPECT_EQ (presets->getVariableName (i), e.name);

            // Each preset loads into a colour of the class as its named value.
            std::unique_ptr<Color> colour (withAlpha ? new ColorWithAlpha() : new Color());
            juce::String reports;
            ToStringExecutionContext context (reports);
            EXPECT_TRUE (loadObjectFromState (*colour, context, presets->getVariableValue (i), false)) << reports;
            EXPECT_TRUE (reports.isEmpty()) << reports;

            std::vector<double> values { e.r, e.g, e.b };
            // The RGBA presets are all opaque, black included, unlike a default ColorWithAlpha,
            // which is fully transparent.
            if (withAlpha)
                values.push_back (1.0);

            EXPECT_EQ (componentsOf (*colour), values) << className << " " << e.name;
            // Each RGBA preset must spell out its alpha; a three-value preset would leave alpha to
            // whatever the target held.
            EXPECT_EQ (presets->getVariableValue (i)->getNumVariables(), withAlpha ? 4 : 3);
        }
    }
}

//==============================================================================
TEST_F (StandardColorTest, LinkedShiftFollowsTheGreatestChannelAndThenEachChange)
{
    ColorShift shift;
    shift.cyanRed.setValue (0.2);
    shift.magentaGreen.setValue (-0.5);
    shift.yellowBlue.setValue (0.1);
    EXPECT_EQ (shift.magentaGreen.getValue(), -0.5);   // not linked: channels are independent

    // Switching the link on equalises at once to the greatest signed value, 0.2. By magnitude -0.5
    // would have won, so the sign counts.
    shift.linked.setValue (true);
    EXPECT_EQ (shift.cyanRed.getValue(), 0.2);
    EXPECT_EQ (shift.magentaGreen.getValue(), 0.2);
    EXPECT_EQ (shift.yellowBlue.getValue(), 0.2);

    ChangeCounter counter;
    counter.attach (shift);
    // With the link on, the channel just set wins even when it is the smallest; the greatest-value
    // rule applies at the moment of linking.
    shift.magentaGreen.setValue (-0.3);
    EXPECT_EQ (shift.cyanRed.getValue(), -0.3);
    EXPECT_EQ (shift.yellowBlue.getValue(), -0.3);
    EXPECT_EQ (counter.of (shift), 3);                // one change per channel, no echoes
    EXPECT_FALSE (shift.isInSilentUpdate());          // the scope is closed again

    // A value beyond the range spreads clamped.
    shift.yellowBlue.setValue (1.5);
    EXPECT_EQ (shift.cyanRed.getValue(), 1.0);
    EXPECT_EQ (shift.magentaGreen.getValue(), 1.0);

    // Unlinking keeps the current values and just stops further spreading, so magentaGreen stays
    // at 1.0 when cyanRed moves.
    shift.linked.setValue (false);
    shift.cyanRed.setValue (0.0);
    EXPECT_EQ (shift.magentaGreen.getValue(), 1.0);
}

TEST_F (StandardColorTest, LoadsAndCopiesDoNotSpreadChannels)
{
    ColorShift shift;
    // Reading linked=true must not trigger the equalising that setting it by hand does; otherwise
    // all three channels would end at 0.3 and saved differences would be lost.
    loadFromText (shift, "{cyanRed=0.1, magentaGreen=0.2, yellowBlue=0.3, linked=true}");
    EXPECT_EQ (shift.cyanRed.getValue(), 0.1);
    EXPECT_EQ (shift.magentaGreen.getValue(), 0.2);
    EXPECT_EQ (shift.yellowBlue.getValue(), 0.3);
    EXPECT_TRUE (shift.linked.getValue());

    auto* copy = dynamic_cast<ColorShift*> (shift.clone (nullptr));
    ASSERT_NE (copy, nullptr);
    EXPECT_TRUE (copy->equals (shift));
    copy->destroy();

    GammaCorrection gamma;
    // The same rule for gamma: the mean of these values is 2.0, and spreading it would overwrite
    // red and blue.
    loadFromText (gamma, "{red=1.0, green=2.0, blue=3.0, uniform=true}");
    EXPECT_EQ (gamma.red.getValue(), 1.0);
    EXPECT_EQ (gamma.green.getValue(), 2.0);
    EXPECT_EQ (gamma.blue.getValue(), 3.0);
    // A silent update left open after the load would keep later changes from spreading, which the
    // next lines would then show.
    EXPECT_FALSE (gamma.isInSilentUpdate());

    // Once loaded, the next change spreads again.
    gamma.green.setValue (5.0);
    EXPECT_EQ (gamma.red.getValue(), 5.0);
    EXPECT_EQ (gamma.blue.getValue(), 5.0);
}

TEST_F (StandardColorTest, UniformGammaTakesTheMeanAndThenEachChange)
{
    GammaCorrection gamma;
    // Uniform is on by default and has to go off first, or each value set below would overwrite
    // the other two channels.
    gamma.uniform.setValue (false);
    gamma.red.setValue (1.0);
    gamma.green.setValue (2.0);
    gamma.blue.setValue (3.0);
    EXPECT_EQ (gamma.red.getValue(), 1.0);

    // Gamma equalises to the mean, (1 + 2 + 3) / 3 = 2, where ColorShift takes the greatest value.
    gamma.uniform.setValue (true);
    EXPECT_EQ (gamma.red.getValue(), 2.0);
    EXPECT_EQ (gamma.green.getValue(), 2.0);
    EXPECT_EQ (gamma.blue.getValue(), 2.0);

    gamma.blue.setValue (1.8);
    EXPECT_EQ (gamma.red.getValue(), 1.8);
    EXPECT_EQ (gamma.green.getValue(), 1.8);

    // A negative exponent is stored as 0 and spreads as 0.
    gamma.red.setValue (-4.0);
    EXPECT_EQ (gamma.red.getValue(), 0.0);
    EXPECT_EQ (gamma.green.getValue(), 0.0);
    EXPECT_EQ (gamma.blue.getValue(), 0.0);

    // A class default instance never equalises itself.
    auto* defaults = dynamic_cast<GammaCorrection*> (GammaCorrectionClass::getInstance()->getDefaultObject());
    ASSERT_NE (defaults, nullptr);
    // The default object stays in its silent state for good, unlike ordinary instances, whose
    // silent scope closes after a load.
    EXPECT_TRUE (defaults->isInSilentUpdate());
    EXPECT_EQ (defaults->green.getValue(), 2.2);
}

TEST_F (StandardColorTest, EveryColourValueRoundTripsThroughTextAndBinary)
{
    expectRoundTrips (Color (0.1, 0.5, 1.0), [] { return std::make_unique<Color>(); });
    // The factory starts from white while the source is black, so a component skipped on reading
    // would keep 1.0 and show.
    expectRoundTrips (Color(), [] { return std::make_unique<Color> (1.0); });
    expectRoundTrips (ColorWithAlpha (0.25, 0.5, 0.75, 0.125), [] { return std::make_unique<ColorWithAlpha>(); });
    expectRoundTrips (ColorWithAlpha(), [] { return std::make_unique<ColorWithAlpha> (1.0, 1.0); });

    // Unequal channels together with linked=true can be set up by loading, not by setters, which
    // would spread each value. The round trip must preserve that mix.
    ColorShift shift;
    loadFromText (shift, "{cyanRed=-0.25, magentaGreen=0.5, yellowBlue=1.0, linked=true}");
    expectRoundTrips (shift, [] { return std::make_unique<ColorShift>(); });
    expectRoundTrips (ColorShift(), [] { return std::make_unique<ColorShift>(); });

    GammaCorrection gamma;
    // Turned off so that the channels stay apart at 1.0, 2.2 and 3.5.
    gamma.uniform.setValue (false);
    gamma.red.setValue (1.0);
    gamma.blue.setValue (3.5);
    expectRoundTrips (gamma, [] { return std::make_unique<GammaCorrection>(); });
    // The target starts with uniform off and red at 9.0, so reading must bring back both the flag
    // and 2.2.
    expectRoundTrips (GammaCorrection(), [] { auto g = std::make_unique<GammaCorrection>(); g->uniform.setValue (false); g->red.setValue (9.0); return g; });
}

TEST_F (StandardColorTest, ColoursSaveTheirComponentsByName)
{
    const auto state = Object::exportState (ColorWithAlpha (1.0, 0.0, 0.5, 0.25), false, false);
    ASSERT_NE (state, nullptr);
    // Stops on a wrong count before the loop reads by index.
    ASSERT_EQ (state->getNumVariables(), 4);

    const char* names[] = { "red", "green", "blue", "alpha" };
    const double values[] = { 1.0, 0.0, 0.5, 0.25 };

    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (state->getVariableName (i), names[i]);
        EXPECT_EQ (state->getVariableValue (i)->getReal(), values[i]);
    }

    // Read by position as well as by name.
    Color colour;
    // Values without names are assigned in declaration order: red, green, blue.
    loadFromText (colour, "{0.25, 0.5, 0.75}");
    EXPECT_EQ (componentsOf (colour), (std::vector<double> { 0.25, 0.5, 0.75 }));
}

} // namespace
