/*
 * Lets the user change an enumeration value through a button that shows the current element's icon
 * and a popup menu drawn with larger icons. A click builds the menu from the enumeration class,
 * waits in it, and hands the chosen id to the widget, which turns it into an element position and
 * assigns it to the target. The icon travels the other way: notices about the target or its
 * contents make the widget load the image again and pass it to the button. Menu items and button
 * share the hover shading and the 5 % margin.
 */
#include "Flox/ValueWidget/IconsPopupEnumerationWidget.h"

#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Utilities/IconPaths.h"
#include "Flox/Utilities/SkinFiles.h"

//==============================================================================
DrawablePopupMenuComponent::DrawablePopupMenuComponent (juce::Image icon, int width, int height, juce::String text)
    : juce::PopupMenu::CustomComponent (true),
      image (std::move (icon)), idealWidth (width), idealHeight (height), caption (std::move (text))
{
}

// Both numbers were worked out in createElementMenu() from the button's size. The image's own size
// plays no part, since paint() fits it into the area it gets.
void DrawablePopupMenuComponent::getIdealSize (int& width, int& height)
{
    width = idealWidth;
    height = idealHeight;
}

namespace
{
    /** The look-and-feel's background shaded by steps; the plain background colour under another
        look-and-feel. */
    juce::Colour shadedBackgroundOfIconsPopup (juce::Component& component, int steps)
    {
        auto& lookAndFeel = component.getLookAndFeel();

        if (auto* flox = dynamic_cast<flox::FloxLookAndFeel*> (&lookAndFeel))
            return flox->getShadedBackgroundColour (steps);

        // steps has no effect on this path.
        return lookAndFeel.findColour (flox::FloxLookAndFeel::backgroundColourId);
    }
}

void DrawablePopupMenuComponent::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();

    if (isItemHighlighted())
        g.fillAll (shadedBackgroundOfIconsPopup (*this, 1));

    g.setColour (findColour (juce::PopupMenu::textColourId));
    // A margin of 5 % on each side, truncated to whole pixels: an item of 48 x 30 gives x0 = 2, y0
    // = 1, iw = 43 and ih = 27, so the icon is 21 high and the caption starts at y = 22.
    const int x0 = (int) (w * 0.05), y0 = (int) (h * 0.05), iw = (int) (w * 0.9), ih = (int) (h * 0.9);

    // The last argument makes JUCE fill the image's alpha channel with the current colour, so the
    // text colour must be set before this call and the icon's own colours are not seen. Without an
    // image the caption and the outline are still drawn.
    if (image.isValid())
        g.drawImageWithin (image, x0, y0, iw, (int) (0.8 * ih), juce::RectanglePlacement::centred, true);

    g.setFont (10.0f);
    // With one line and a minimum horizontal scale of 1.0, a caption that is too wide is cut short
    // rather than squeezed.
    g.drawFittedText (caption, x0, y0 + (int) (0.8 * ih), iw, (int) (0.2 * ih), juce::Justification::centred, 1, 1.0f);

    g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
    g.drawRect (getLocalBounds(), 1);
}

namespace flox
{

IconsPopupEnumerationWidget::IconsPopupEnumerationWidget()
{
    popupScaleFactor.setParent (this);
    showName.setParent (this);
}

IconsPopupEnumerationWidget::~IconsPopupEnumerationWidget() = default;

//==============================================================================
IconsPopupEnumerationWidget::Button::Button (IconsPopupEnumerationWidget& ownerWidget)
    : FloxButton<juce::Button> (juce::String()), owner (ownerWidget)
{
}

void IconsPopupEnumerationWidget::Button::clicked()
{
    // The button looks switched on while its menu is open; its listeners are not told.
    setToggleState (true, juce::dontSendNotification);
    const juce::Component::SafePointer<juce::Component> self (this);

    // The menu gets the button's present size, so its items grow with the widget.
    auto menu = owner.createElementMenu (getWidth(), getHeight());
    const int chosen = menu.showMenu (juce::PopupMenu::Options().withTargetComponent (this));

    // The menu's modal loop may have deleted the widget.
    if (self == nullptr)
        return;

    setToggleState (false, juce::dontSendNotification);
    owner.applyChosenItem (chosen);
}

void IconsPopupEnumerationWidget::Button::paintButton (juce::Graphics& g, bool mouseOver, bool buttonDown)
{
    const int w = getWidth(), h = getHeight();
    const bool withName = owner.showName.getValue();
    // k is the share of the height kept for the name. A button 25 high has ih = 22, so its icon is
    // 17 high with the name and 22 without.
    const float k = withName ? 0.2f : 0.0f;

    if (mouseOver || buttonDown)
        g.fillAll (shadedBackgroundOfIconsPopup (*this, 1));

    const int x0 = (int) (w * 0.05), y0 = (int) (h * 0.05), iw = (int) (w * 0.9), ih = (int) (h * 0.9);
    g.setColour (findColour (juce::DrawableButton::textColourId));

    if (image.isValid())
    {
        g.drawImageWithin (image, x0, y0, iw, (int) ((1.0f - k) * (float) ih), juce::RectanglePlacement::centred, true);
    }
    else
    {
        g.setColour (juce::Colour (255, 0, 0));
        g.drawLine ((float) x0, (float) (y0 + ih) * (1.0f - k), (float) (x0 + iw), (float) y0, 1.0f);
    }

    // k depends on showName alone, so without a target the band under the icon simply stays empty.
    if (withName)
        if (auto* target = owner.getTypedTarget())
        {
            g.setFont (10.0f);
            g.drawFittedText (target->getElementName(), x0, y0 + (int) (0.8 * ih), iw, (int) (0.2 * ih),
                              juce::Justification::centred, 1, 1.0f);
        }
}

//==============================================================================
zek::EnumerationClass* IconsPopupEnumerationWidget::getEnumerationClass()
{
    // Null when there is no class or it is not an enumeration; both callers then do nothing.
    return dynamic_cast<zek::EnumerationClass*> (getTargetClass());
}

juce::PopupMenu IconsPopupEnumerationWidget::createElementMenu (int buttonWidth, int buttonHeight)
{
    juce::PopupMenu menu;
    auto* enumerationClass = getEnumerationClass();

    if (enumerationClass == nullptr)
        return menu;

    const double scale = popupScaleFactor.getValue();
    // A button of 60 x 25 gives items of 48 x 30 at scale 1.0 and of 96 x 60 at scale 2.0.
    const int height = juce::roundToInt (buttonHeight * 1.2 * scale);
    const int width = juce::roundToInt (buttonWidth * 0.8 * scale);

    for (int i = 0; i < enumerationClass->getNumElements(); ++i)
    {
        const auto image = loadSkinImage (getEnumerationIconPath (enumerationClass, i));
        const auto caption = enumerationClass->getElementFriendlyName (i);
        // Ids start at 1 because JUCE returns 0 for a menu closed without a choice. The menu takes
        // ownership of the component, and the null argument means that the item has no submenu.
        menu.addCustomItem (i + 1, std::make_unique<DrawablePopupMenuComponent> (image, width, height, caption),
                            nullptr, caption);
    }

    return menu;
}

void IconsPopupEnumerationWidget::applyChosenItem (int chosenId)
{
    auto* enumerationClass = getEnumerationClass();

    // Class and target are looked up again here, since either may have changed while the menu was
    // open.
    if (chosenId <= 0 || enumerationClass == nullptr || ! hasTarget())
        return;

    // Menu id 3 stands for the element at position 2.
    const zek::Enumeration value (enumerationClass, chosenId - 1);
    assignToTarget (value, getSetDescription (value), nullptr);
}

void IconsPopupEnumerationWidget::updateIcon()
{
    auto* button = getButton();

    // Nothing is lost by returning: initializeContent() calls this method again once there is a
    // button.
    if (button == nullptr)
        return;

    // Starts out invalid, so that a missing target or class clears the previous icon instead of
    // leaving it on the button.
    juce::Image image;

    if (auto* target = getTypedTarget())
        if (auto* enumerationClass = target->getEnumerationClass())
            image = loadSkinImage (getEnumerationIconPath (enumerationClass, (int) target->getValue()));

    button->setImage (image);
    button->repaint();
    repaint();
}

//==============================================================================
IconsPopupEnumerationWidget::Button* IconsPopupEnumerationWidget::createComponent()
{
    // The button keeps a reference to this widget and must not outlive it.
    return new Button (*this);
}

void IconsPopupEnumerationWidget::computeDefaultSize (int& width, int& height)
{
    width = 60;
    height = 25;
}

void IconsPopupEnumerationWidget::initializeContent()
{
    JuceBasedValueWidget::initializeContent();
    // Comes after the base class has set up the content; before that there would be no button to
    // take the icon.
    updateIcon();
}

void IconsPopupEnumerationWidget::targetChanged()
{
    updateIcon();
}

void IconsPopupEnumerationWidget::objectChanged (zek::Object& viewed, zek::Object& changedObject)
{
    updateIcon();
    JuceBasedValueWidget::objectChanged (viewed, changedObject);
}

void IconsPopupEnumerationWidget::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // popupScaleFactor needs no action here, because it is read afresh for each menu.
    if (&variable == &showName)
        if (auto* button = getButton())
            button->repaint();

    JuceBasedValueWidget::variableChanged (variable, changedObject);
}

//==============================================================================
IconsPopupEnumerationWidgetClass::IconsPopupEnumerationWidgetClass()
    : CppClassOf ({ "ValueWidget(Enumeration)", false, {},
                    { ZEK_VARIABLE (IconsPopupEnumerationWidget, popupScaleFactor, "PositiveReal", false, { { "default", "1.0" } }),
                      ZEK_VARIABLE (IconsPopupEnumerationWidget, showName, "Boolean", false, { { "default", "true" } }) } })
{
}

} // namespace flox
