#pragma once

#include "Zek/Core/Class.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace flox
{

class SkinConfiguration;
class Widget;

//==============================================================================
/**
    The look-and-feel of the user-interface library, on JUCE's V3 look: it takes the colours and
    fonts of a skin, draws combo boxes, "No"/"Yes" alerts and a few shapes that widgets ask for, and it
    chooses the widget classes that show objects (their default value widget, their toolbar widget
    and their editor).

    The UI service makes one and installs it as JUCE's default look-and-feel; until a skin is applied
    it has the default skin's colours and fonts (other colours: V3's). Message thread only.
*/
class FloxLookAndFeel : public juce::LookAndFeel_V3
{
public:
    /** The colours of its own, set from the skin by applySkinConfiguration. */
    enum ColourIds
    {
        backgroundColourId      = 0x1664000,    ///< the skin's background
        selectionColourId       = 0x1664001,    ///< the skin's selection: outlines, drop indicators, focus
        inactiveTextColourId    = 0x1664002,    ///< the skin's inactive text
        trackBackColourId       = 0x1664003,    ///< the skin's track background
        helperColourId          = 0x1000306     ///< the skin's selection: the default colour of the helpers
                                                ///< drawn over rendered images (a fixed number they read)
    };

    FloxLookAndFeel();
    ~FloxLookAndFeel() override;

    /** The desktop's default look-and-feel when it is a FloxLookAndFeel, else null. */
    static FloxLookAndFeel* getInstance();

    //==============================================================================
    /** Takes the skin's colours (the table of JUCE colour ids and this class's own ids; ids the skin
        does not set keep their values) and fonts. A font that is not installed gives way to JUCE's
        default sans-serif (or monospaced, for the fixed font) typeface: a typeface that is missing
        would leave every text invisible. */
    virtual void applySkinConfiguration (const SkinConfiguration& skin);

    /** The typeface name used for text, and the one used for fixed-width text (JUCE's default
        placeholder names when the skin's fonts are not installed). */
    const juce::String& getFontName() const noexcept        { return fontName; }
    const juce::String& getFixedFontName() const noexcept   { return fixedFontName; }

    //==============================================================================
    /** The colour one shade deeper per step: a bright colour (brightness above 0.5) darker by 0.2
        per step, any other brighter by 0.2 per step; 0 steps give the colour back. */
    virtual juce::Colour shadeColour (juce::Colour colour, int steps);
    /** The colour of backgroundColourId shaded by that many steps. */
    juce::Colour getShadedBackgroundColour (int steps);

    /** A flat box with a soft gradient along it (vertical: from top to bottom), a highlight over its
        first half (highlightAmount scales it) and an outline of outlineThickness. Nothing when the
        outline is at least as thick as the box is wide or high. */
    virtual void drawFlatGradientBox (juce::Graphics& g, float x, float y, float width, float height, bool vertical,
                                      juce::Colour colour, float outlineThickness, float highlightAmount);

    /** A direction triangle centred in bounds, its size two thirds of the shorter side times scale:
        direction 0 up, 1 right, 2 down, 3 left; any other draws nothing. Drawn in the text editor's
        background colour, with an inner triangle shaded 1 step when pressed, else 4 when highlighted,
        else 2. */
    virtual void drawTriangle (juce::Graphics& g, juce::Rectangle<float> bounds, int direction,
                               bool highlighted, bool pressed, float scale);

    /** The typeface of glyph buttons; none here. */
    virtual juce::Typeface::Ptr getGlyphTypeface()          { return nullptr; }
    /** The effect widgets apply to images of their content; none here. Owned by the look-and-feel. */
    virtual juce::ImageEffectFilter* getImageEffect()       { return nullptr; }

    //==============================================================================
    // Class choice: which classes show, edit, list and offer an object. Each answer rests on class
    // attributes and on classes named after the object's class, or its nearest base that has one,
    // plus a suffix (zek::Class::findAssociatedClass); none of them creates anything.

    /** The class of the widget that shows an object by default: the attribute "defaultValueWidget"
        of the object's declaration in its parent when it has one (a value that is no class gives
        none from the attribute, the class's own is then not read), else that class attribute of the
        object's class, else the class named with "DefaultWidget"; null when there is none. */
    virtual zek::Class* getDefaultValueWidgetClass (zek::Object& object);
    /** The class named after the object's class (or a base) with "ToolbarWidget", or null. */
    virtual zek::Class* getToolbarWidgetClass (zek::Object& object);
    /** The class of the editor of an object: the attribute "defaultEditor" (of its declaration, then
        of its class, as above), else the class named with "Editor", else the class of variablesEditorClass
        for an object whose class declares variables or that is a container; null otherwise. */
    virtual zek::Class* getDefaultEditorClass (zek::Object& object);
    /** The table-row class of an object: the class named with "TableRow"; when that is the generic
        "ObjectTableRow" (found through a base), getVariableTableRowClass takes its place. Null when
        there is none. */
    virtual zek::Class* getTableRowClass (zek::Object& object);
    /** The table-row class of an object shown as a variable: the class named with
        "VariableTableRow" when it is concrete and not "VariableTableRow" itself, else
        "VariableTableRow" for an object that is not a container, else (containers) the class named
        with "TableRow". */
    virtual zek::Class* getVariableTableRowClass (zek::Object& object);
    /** The context-menu class of an object: the class named with "Menu", null when there is none
        or it is abstract. */
    virtual zek::Class* getMenuClass (zek::Object& object);
    /** The context-menu class of a layout's own area: none here. */
    virtual zek::Class* getContextMenuClass (Widget& layout);

    /** The static widget classes offered for creation, in the order of the widget menus (those
        that are registered). */
    virtual std::vector<zek::Class*> getStaticWidgetClasses();
    /** The layout classes offered for creation, in the order of the widget menus (those that are
        registered). */
    virtual std::vector<zek::Class*> getLayoutClasses();
    /** The concrete value-widget classes whose class attribute "handlesNullTarget" is true, in the
        order of the library tree (a library's classes before its sub-libraries). */
    virtual std::vector<zek::Class*> getNullTargetWidgetClasses();
    /** The concrete value-widget classes that can be created for object by the user, in the order of
        the library tree: "creatableInteractively" is not false, the object has a default value
        widget when the class has the attribute "requiresDefaultValueWidget", and the class accepts
        the object as its target. */
    virtual std::vector<zek::Class*> getCreatableValueWidgetClasses (zek::Object& object);

    /** Whether objects of widgetClass can take object as their target: its class inherits from the
        class attribute "target", it converts to "mustBeConvertibleTo", it has an ancestor of one of
        the classes of "requiresAncestorOfClass", it has a variable declared of a class inheriting
        from "requiresVariableOfClass", and, with "requiresVariables", its class declares a variable
        (each condition only when the attribute is present). */
    static bool acceptsTarget (zek::Class& widgetClass, zek::Object& object);

    /** The class of the editor that lists an object's variables, which the editor module installs
        with its library (the core cannot know the editor classes). */
    static zek::Hook<zek::Class* ()> variablesEditorClass;
    /** The classes of the generic table rows (of an object, of a variable), which the table module
        installs with its library. */
    static zek::Hook<zek::Class* ()> objectTableRowClass, variableTableRowClass;
    /** The class of the user's language choice, which the utilities module installs with its
        library (getCurrentLanguage has no choice to read without it). */
    static zek::Hook<zek::Class* ()> languageChoiceClass;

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
    /** What makes the tab button of a tabbed layout's child widget (the layout module's tab class, which
        the core cannot know): a new JUCE tab bar button on the layout's tab bar, owned by the caller,
        or null. The layout module installs it while its library exists. */
    static zek::Hook<juce::TabBarButton* (Widget& tabbedLayout, Widget* widget)> tabBarButtonMaker;

    /** A new tab button for widget, a child of tabbedLayout, made by tabBarButtonMaker; null without
        the maker or when it makes none. */
    virtual juce::TabBarButton* createTabBarButton (Widget& tabbedLayout, Widget* widget);

    //==============================================================================
    /** What finds a user object of the current UI service: the one stored under className with a
        lower-case first letter, else a new one from make, stored with a change notification; null
        when there is no UI service. */
    using UserObjectFinder = zek::Object* (*) (const juce::String& className, const std::function<zek::Object*()>& make);

    /** Installs the finder of user objects; null removes it. The application module installs its own
        while its library exists (the core cannot know the UI service). */
    static void setUserObjectFinder (UserObjectFinder finder) noexcept;
    /** The installed finder, or null. */
    static UserObjectFinder getUserObjectFinder() noexcept;

    //==============================================================================
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;

    /** Two buttons "No" then "Yes": "No" answers 1 (Escape and N), "Yes" answers 0 (Y only), Return
        answers nothing. Any other set of buttons gets JUCE's keys. The caller owns the window. */
    juce::AlertWindow* createAlertWindow (const juce::String& title, const juce::String& message,
                                          const juce::String& button1, const juce::String& button2,
                                          const juce::String& button3, juce::MessageBoxIconType iconType,
                                          int numButtons, juce::Component* associatedComponent) override;

    /** A flat box: the background, an outline (the text highlight colour while focused) and a
        gradient button with two arrows when enabled. */
    void drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox& box) override;
    /** A label whose text is never squeezed (minimum horizontal scale 1). */
    juce::Label* createComboBoxTextBox (juce::ComboBox& box) override;

private:
    juce::String fontName, fixedFontName;

    /** name when it is installed, else fallback. */
    static juce::String installedOr (const juce::String& name, const juce::String& fallback);
};

//==============================================================================
/** The language of the user interface's texts, as tables and enumeration widgets pass it to class
    descriptions: the text of the current UI service's user object languageChoice (made when missing);
    an empty choice takes its first offered language, stored with a change. Without a UI service, the
    first language a new choice offers; empty while no library has registered "LanguageChoice".
    Message thread. */
juce::String getCurrentLanguage();

} // namespace flox
