/*
 * Checks the conversion of a font object to a juce::Font and back, with its size read either as
 * JUCE's height or in points, as a Boolean argument decides. The style options become JUCE's style
 * flags and the kerning goes along unchanged. The last test covers the list of typeface names and
 * the declarations of the options. It needs the DejaVu Sans typeface installed on the machine that
 * runs it.
 */
#include "MediaTypeTestSupport.h"

#include "PalvoSDK/Type/Font.h"

namespace palvo::mediatest
{
namespace
{

/** JUCE fonts fill a process-wide typeface cache that only JUCE's shutdown deletes: each test
    deletes it, so the test program ends without leaks. */
class MediaFontTest : public MediaTypeTest
{
protected:
    ~MediaFontTest() override
    {
        // Runs after the test body, when the fonts local to it are already gone.
        juce::DeletedAtShutdown::deleteAll();
    }
};

TEST_F (MediaFontTest, ANewFontIsTwelvePointArialWithTheStyleOfItsOptions)
{
    Font font;
    auto plain = font.toJuceFont (false);
    // Debian has no Arial: the name stays, JUCE picks the face it draws with.
    EXPECT_EQ (plain.getTypefaceName(), "Arial");
    EXPECT_EQ (plain.getHeight(), 12.0f);
    EXPECT_EQ (plain.getStyleFlags(), 0);
    EXPECT_EQ (plain.getExtraKerningFactor(), 0.0f);

    struct Case { bool bold, italic, underlined; int flags; };
    // JUCE's flags add up from 1 for bold, 2 for italic and 4 for underlined: bold and underlined
    // give 1 + 4 = 5.
    const Case cases[] = { { true, false, true, 5 }, { false, true, false, 2 }, { true, true, true, 7 }, { false, false, true, 4 } };

    for (auto& c : cases)
    {
        font.options.bold.setValue (c.bold);
        font.options.italic.setValue (c.italic);
        font.options.underlined.setValue (c.underlined);
        EXPECT_EQ (font.getStyleFlags(), c.flags);
        EXPECT_EQ (font.toJuceFont (false).getStyleFlags(), c.flags);
    }

    // In points the JUCE height differs, and the point height is the size.
    font.size.setValue (30);
    // The point height passes through a floating-point conversion and needs a tolerance; the plain
    // height is stored directly and compares exactly.
    EXPECT_NEAR (font.toJuceFont (true).getHeightInPoints(), 30.0f, 0.01f);
    EXPECT_EQ (font.toJuceFont (false).getHeight(), 30.0f);

    // The class's declared default size is 100, unlike the constructor's 12.
    auto* byDefault = dynamic_cast<Font*> (zek::findClass ("Font")->getDefaultObject());
    ASSERT_NE (byDefault, nullptr);
    EXPECT_EQ (byDefault->size.getValue(), 100);
    auto made = createMediaObject<Font> ("Font");
    ASSERT_NE (made, nullptr);
    EXPECT_EQ (made->name.getValue(), "Arial");
}

TEST_F (MediaFontTest, AJuceFontRoundTripsWithItsHeightTruncated)
{
    for (bool points : { false, true })
    {
        SCOPED_TRACE (points ? "points" : "height");
        // 13.7 tells truncation from rounding: the whole-number size must become 13, not 14.
        juce::Font source ("DejaVu Sans", 13.7f, juce::Font::italic | juce::Font::underlined);
        source.setExtraKerningFactor (0.25f);

        // withPointHeight returns a new font, so the result has to be assigned. Now 13.7 is the
        // height in points instead of JUCE's own height.
        if (points)
            source = source.withPointHeight (13.7f);

        Font font;
        font.setFromJuceFont (source, points);
        EXPECT_EQ (font.size.getValue(), 13);
        EXPECT_EQ (font.name.getValue(), "DejaVu Sans");
        EXPECT_FALSE (font.options.bold.getValue());
        EXPECT_TRUE (font.options.italic.getValue());
        EXPECT_TRUE (font.options.underlined.getValue());
        EXPECT_EQ (font.extraKerning.getValue(), 0.25);

        auto back = font.toJuceFont (points);
        EXPECT_EQ (back.getTypefaceName(), "DejaVu Sans");
        EXPECT_EQ (back.getStyleFlags(), juce::Font::italic | juce::Font::underlined);
        EXPECT_EQ (back.getExtraKerningFactor(), 0.25f);
        // The way back starts from the stored 13, so the fraction of 13.7 is lost for good.
        EXPECT_NEAR (points ? back.getHeightInPoints() : back.getHeight(), 13.0f, 0.01f);
    }
}

TEST_F (MediaFontTest, NameChoicesAreTheInstalledTypefacesAndOnlyUnderlinedIsHidden)
{
    auto name = createMediaObject<FontName> ("FontName");
    ASSERT_NE (name, nullptr);
    EXPECT_TRUE (name->getValue().isEmpty());

    // The old entry must disappear: this list replaces the caller's array instead of adding to it.
    juce::StringArray choices { "left over" };
    name->getChoices (choices);
    EXPECT_EQ (choices, juce::Font::findAllTypefaceNames());
    EXPECT_TRUE (choices.contains ("DejaVu Sans"));

    auto* options = zek::findClass ("FontOptions");
    ASSERT_NE (options, nullptr);

    for (int i = 0; i < options->getNumVariables(); ++i)
    {
        auto* declaration = options->getVariableDeclarationAt (i);
        // A declaration without the attribute counts as displayed, through the default of true, so
        // underlined is the one that must switch it off.
        EXPECT_EQ (declaration->getBooleanAttribute ("displayInParameters", true), declaration->getName() != "underlined")
            << declaration->getName();
    }

    // The options are the three Booleans, in order.
    FontOptions made;
    // Variables are reached by index, so the order of declaration matters: bold is 0 and
    // underlined is 2.
    EXPECT_EQ (made.getVariable (0), &made.bold);
    EXPECT_EQ (made.getVariable (2), &made.underlined);
}

} // namespace
} // namespace palvo::mediatest
