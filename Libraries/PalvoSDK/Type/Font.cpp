/*
 * Describes a font as editable variables and converts it to and from a juce::Font. The style
 * travels out as combined flags and comes back as three separate booleans. A round trip keeps the
 * size only if both directions get the same usePointHeight, since the number itself does not
 * record its unit.
 */
#include "PalvoSDK/Type/Font.h"

#include <cmath>

namespace palvo
{

void FontName::getChoices (juce::StringArray& choices) const
{
    // The assignment replaces whatever the caller's array held.
    choices = juce::Font::findAllTypefaceNames();
}

FontNameClass* FontName::getStaticClass() noexcept     { return FontNameClass::getInstance(); }

FontOptions::FontOptions()
{
    for (auto* option : { &bold, &italic, &underlined })
        option->setParent (this);
}

FontOptions::~FontOptions() = default;

FontOptionsClass* FontOptions::getStaticClass() noexcept   { return FontOptionsClass::getInstance(); }

Font::Font() : name ("Arial"), size (12)
{
    for (auto* variable : std::initializer_list<zek::Object*> { &name, &size, &extraKerning, &options })
        variable->setParent (this);
}

Font::~Font() = default;

FontClass* Font::getStaticClass() noexcept     { return FontClass::getInstance(); }

int Font::getStyleFlags() const
{
    // The flags are separate bits, so they combine freely: bold and underlined give 1 | 4 = 5.
    return (options.bold.getValue() ? juce::Font::bold : 0)
         | (options.italic.getValue() ? juce::Font::italic : 0)
         | (options.underlined.getValue() ? juce::Font::underlined : 0);
}

juce::Font Font::toJuceFont (bool usePointHeight) const
{
    // The height of 20 is provisional: the return statement replaces it with size, in the unit the
    // caller chose, and keeps name, style and kerning.
    juce::Font font (name.getValue(), 20.0f, getStyleFlags());
    font.setExtraKerningFactor ((float) extraKerning.getValue());

    const auto height = (float) size.getValue();
    return usePointHeight ? font.withPointHeight (height) : font.withHeight (height);
}

void Font::setFromJuceFont (const juce::Font& font, bool usePointHeight)
{
    name.setValue (font.getTypefaceName());

    // JUCE keeps heights within 10000, well inside the size's range.
    const auto height = usePointHeight ? font.getHeightInPoints() : font.getHeight();
    // Truncation goes towards zero, so a height of 12.9 is stored as 12 and converting back gives
    // a slightly smaller font.
    size.setValue ((juce::int32) std::trunc (height));

    extraKerning.setValue (font.getExtraKerningFactor());
    options.bold.setValue (font.isBold());
    options.italic.setValue (font.isItalic());
    options.underlined.setValue (font.isUnderlined());
}

FontNameClass::FontNameClass() : CppClassOf ({ "ConfigurableString", false })
{
}

FontOptionsClass::FontOptionsClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (FontOptions, bold, "Boolean", false),
                      ZEK_VARIABLE (FontOptions, italic, "Boolean", false),
                      ZEK_VARIABLE (FontOptions, underlined, "Boolean", false, { { "displayInParameters", "false" } }) } })
{
}

FontClass::FontClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (Font, name, "FontName", false, { { "default", "\"Arial\"" } }),
                      ZEK_VARIABLE (Font, size, "PositiveInteger", false, { { "default", "100" } }),
                      ZEK_VARIABLE (Font, extraKerning, "Real", false),
                      ZEK_VARIABLE (Font, options, "FontOptions", false) } })
{
}

} // namespace palvo
