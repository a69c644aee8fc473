#pragma once

#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/ConfigurableString.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/Real.h"

#include <juce_graphics/juce_graphics.h>

namespace palvo
{

class FontNameClass;
class FontOptionsClass;
class FontClass;

//==============================================================================
/** A typeface name whose choices are the typefaces installed on the machine. */
class FontName : public zek::ConfigurableString
{
public:
    FontName() = default;
    explicit FontName (const juce::String& name) : zek::ConfigurableString (name) {}

    /** JUCE's list of every installed typeface name, in its order. */
    void getChoices (juce::StringArray& choices) const override;

    static FontNameClass* getStaticClass() noexcept;
};

/** Bold, italic and underlined. */
class FontOptions : public zek::Object
{
public:
    FontOptions();
    ~FontOptions() override;

    zek::Boolean bold, italic, underlined;

    static FontOptionsClass* getStaticClass() noexcept;
};

/**
    The font of a text: typeface name, size (in the font's height units), JUCE's extra kerning factor
    and style options. JUCE lays out and draws the text: the font converts to and from a juce::Font.
    A name that is not installed stays as it is; JUCE draws with a face of its own choice then.
*/
class Font : public zek::Object
{
public:
    /** "Arial", size 12, no kerning, no style. */
    Font();
    ~Font() override;

    FontName name;
    zek::PositiveInteger size;
    zek::Real extraKerning;
    FontOptions options;

    /** JUCE's style flags: 1 bold, 2 italic, 4 underlined. */
    int getStyleFlags() const;
    /** The JUCE font of this one; the size is a height in points when usePointHeight is true. */
    juce::Font toJuceFont (bool usePointHeight) const;
    /** Takes name, size (truncated to a whole number), kerning and style of the JUCE font. */
    void setFromJuceFont (const juce::Font& font, bool usePointHeight);

    static FontClass* getStaticClass() noexcept;
};

/** "FontName": base "ConfigurableString". */
class FontNameClass : public zek::CppClassOf<FontName, FontNameClass>
{
public:
    FontNameClass();
};

/** "FontOptions": bold, italic, underlined (not displayed in parameters). */
class FontOptionsClass : public zek::CppClassOf<FontOptions, FontOptionsClass>
{
public:
    FontOptionsClass();
};

/** "Font": name (default "Arial"), size (default 100), extraKerning, options. */
class FontClass : public zek::CppClassOf<Font, FontClass>
{
public:
    FontClass();
};

} // namespace palvo
