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
        of its class, as above), else the class named with "Editor", else "VariablesEditor" for an
        object whose class declares variables or that is a container; null otherwise. */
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
