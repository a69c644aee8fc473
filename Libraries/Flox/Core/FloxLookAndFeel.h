#pragma once

#include "Zek/Core/Class.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace flox
{

class SkinConfiguration;
class Widget;

//==============================================================================
/**
    The look-and-feel of the user-interface library: it takes the colours and fonts of a skin, and it
    chooses the widget classes that show objects (their default value widget, their toolbar widget
    and their editor).
*/
class FloxLookAndFeel : public juce::LookAndFeel_V4
{
public:
    /** The colour id of the skin's selection colour. */
    enum ColourIds { selectionColourId = 0x1664001 };

    FloxLookAndFeel();
    ~FloxLookAndFeel() override;

    /** The desktop's default look-and-feel when it is a FloxLookAndFeel, else null. */
    static FloxLookAndFeel* getInstance();

    /** Takes the skin's colours and fonts. A font that is not installed gives way to the default
        sans-serif (or monospaced, for the fixed font) typeface. */
    virtual void applySkin (const SkinConfiguration& skin);

    /** The typeface name used for text, and the one used for fixed-width text (JUCE's default
        placeholder names when the skin's fonts are not installed). */
    const juce::String& getFontName() const noexcept        { return fontName; }
    const juce::String& getFixedFontName() const noexcept   { return fixedFontName; }

    //==============================================================================
    /** The class of the widget that shows an object by default: its class attribute
        "defaultValueWidget", else the class named after its class (or a base) with "DefaultWidget";
        null when there is none. */
    virtual zek::Class* getDefaultValueWidgetClass (zek::Object& object);
    /** The class named after the object's class (or a base) with "ToolbarWidget", or null. */
    virtual zek::Class* getToolbarWidgetClass (zek::Object& object);
    /** The class of the editor of an object: its class attribute "defaultEditor", else the class named
        after its class (or a base) with "Editor", else the class of variablesEditorClass for an
        object that has variables or is a container; null otherwise. */
    virtual zek::Class* getEditorClass (zek::Object& object);

    /** The class of the editor that lists an object's variables, which the editor module installs
        with its library (the core cannot know the editor classes). */
    static zek::Hook<zek::Class* ()> variablesEditorClass;

    //==============================================================================
    /** What makes a popup window for a content widget: a new window that has taken the content, or
        null (the content is then left to the caller). */
    using PopupWindowMaker = Widget* (*) (Widget* content);

    /** Installs the maker of popup windows; null removes it. The window module installs its own while
        its library exists (the core cannot know the window classes). */
    static void setPopupWindowMaker (PopupWindowMaker maker) noexcept;
    /** The installed maker, or null. */
    static PopupWindowMaker getPopupWindowMaker() noexcept;

    /** A new popup window holding content, made by the installed maker; null when none is installed
        or it makes none, in which case content stays with the caller. */
    virtual Widget* createPopupWindow (Widget* content);

    //==============================================================================
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;

private:
    juce::String fontName, fixedFontName;

    /** name when it is installed, else fallback. */
    static juce::String installedOr (const juce::String& name, const juce::String& fallback);
};

} // namespace flox
