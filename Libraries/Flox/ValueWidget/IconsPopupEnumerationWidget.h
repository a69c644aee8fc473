#pragma once

#include "Flox/Core/JuceBasedValueWidget.h"
#include "Flox/Utilities/FloxButton.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/Real.h"

//==============================================================================
/**
    An item of the icons menu: the element's icon with its caption under it, at an ideal size the
    menu asks for. A click on it chooses the item.
*/
class DrawablePopupMenuComponent : public juce::PopupMenu::CustomComponent
{
public:
    DrawablePopupMenuComponent (juce::Image image, int idealWidth, int idealHeight, juce::String caption);

    void getIdealSize (int& width, int& height) override;
    juce::String getTooltip()                       { return caption; }
    const juce::Image& getImage() const noexcept    { return image; }

    /** The hovered item on a shade of the background, the icon in the menu's text colour over 80 %
        of the height, the caption under it, and an outline. */
    void paint (juce::Graphics& g) override;

private:
    juce::Image image;
    int idealWidth, idealHeight;
    juce::String caption;
};

namespace flox
{

//==============================================================================
/**
    An editor of an enumeration value with one button that shows the icon of the current element
    (and, with showName, the value's text under it). A click opens a menu of every element drawn as
    a large icon with its name; choosing one sets that element's position as the value, one undoable
    step "Set <name> to <value>". The menu is modal: the click returns once it is closed.

    Element i of the class is value i (its position, not its stored value) and menu id i + 1. Icons
    are the skin's "Enumeration/<class>-<element>.png", else the class icon; without either the button
    draws a red diagonal and the menu item no image.

    Variables, after those of ObjectValueWidget: popupScaleFactor (PositiveReal, 1.0: the size of the
    menu items relative to the button) and showName (Boolean, true). Message thread only.
*/
class IconsPopupEnumerationWidget : public JuceBasedValueWidget<zek::Enumeration, juce::Button>
{
public:
    IconsPopupEnumerationWidget();
    ~IconsPopupEnumerationWidget() override;

    zek::PositiveReal popupScaleFactor { 1.0 };
    zek::Boolean showName { true };

    /** The widget's button; right clicks open the target's menu. */
    class Button : public FloxButton<juce::Button>
    {
    public:
        explicit Button (IconsPopupEnumerationWidget& owner);

        /** The current element's icon (invalid when it has none). */
        void setImage (const juce::Image& newImage)     { image = newImage; }
        const juce::Image& getImage() const noexcept    { return image; }

        /** Opens the element menu and applies the choice. */
        void clicked() override;
        void paintButton (juce::Graphics& g, bool mouseOver, bool buttonDown) override;

    private:
        IconsPopupEnumerationWidget& owner;
        juce::Image image;
    };

    /** The element menu for a button of buttonWidth x buttonHeight: item i + 1 of element i, each a
        DrawablePopupMenuComponent of round (width x 0.8 x scale) by round (height x 1.2 x scale).
        Empty without an enumeration class. */
    juce::PopupMenu createElementMenu (int buttonWidth, int buttonHeight);
    /** A chosen menu id r > 0 sets value r - 1 through the accessor, one undoable step; 0 (the menu
        dismissed) does nothing. */
    void applyChosenItem (int chosenId);

    /** The button, while the widget is initialized. */
    Button* getButton() const noexcept              { return static_cast<Button*> (getContentComponent()); }

    /** Loads the icon of the target's current element into the button and repaints. */
    void updateIcon();

    //==============================================================================
    Button* createComponent() override;
    /** 60 x 25. */
    void computeDefaultSize (int& width, int& height) override;
    void initializeContent() override;
    void targetChanged() override;
    void objectChanged (zek::Object& viewed, zek::Object& changedObject) override;
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

private:
    /** The enumeration class of the target, else of the widget's "target" class attribute. */
    zek::EnumerationClass* getEnumerationClass();
};

/** The meta-class "IconsPopupEnumerationWidget": base "ValueWidget(Enumeration)", concrete;
    popupScaleFactor (default 1.0) and showName (default true). */
class IconsPopupEnumerationWidgetClass : public zek::CppClassOf<IconsPopupEnumerationWidget, IconsPopupEnumerationWidgetClass>
{
public:
    IconsPopupEnumerationWidgetClass();
};

} // namespace flox
