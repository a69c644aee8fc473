/*
 * A button that opens its popupContent beside itself, on a click or, with hoverToOpen, when the
 * mouse enters. openPopup measures the content, computePopupPosition turns the button's screen
 * bounds and the chosen side into a position, and the popup opens inside the current window or on
 * the desktop. The button also observes the content and its visibility, and repaints on their
 * changes, because its look depends on whether there is content and whether the popup is open.
 */
#include "Flox/Layout/ButtonPopupLayout.h"

namespace flox
{

ButtonPopupLayout::ButtonPopupLayout()
    : PopupBased (false, false)
{
    // The element type is spelled out because the members have different types, from which no
    // common list type could be deduced.
    for (auto* member : std::initializer_list<zek::Object*> { &direction, &isDown, &isDownWhenPopupOpened, &hoverToOpen,
                                                              &closeOnMouseExit, &closeOnInsideClick,
                                                              &openInsideCurrentWindow, &popupContent })
        member->setParent (this);
}

ButtonPopupLayout::~ButtonPopupLayout()
{
    // While the button is still whole: the content goes back to popupContent alone.
    closePopup();
    // Done in the body because the members, popupContent among them, are destroyed after it.
    detachFromAll();
}

//==============================================================================
juce::Point<int> ButtonPopupLayout::computePopupPosition (juce::Rectangle<int> screenBounds, juce::Point<int> contentSize, int side)
{
    // Centres the content on the chosen side of the button, touching its edge. For a button at
    // (300, 200) of 80 x 20 and content of 200 x 100, right gives (380, 160), bottom (240, 220),
    // left (100, 160) and top (240, 100). An unknown side counts as top. The result is not limited
    // to the screen, so coordinates can be negative.
    const auto sx = screenBounds.getX(), sy = screenBounds.getY();
    const auto w = screenBounds.getWidth(), h = screenBounds.getHeight();
    const auto pw = contentSize.x, ph = contentSize.y;

    switch (side)
    {
        case Direction::right:      return { sx + w, sy + h / 2 - ph / 2 };
        case Direction::bottom:     return { sx + w / 2 - pw / 2, sy + h };
        case Direction::left:       return { sx - pw, sy + h / 2 - ph / 2 };
        case Direction::top:
        default:                    return { sx + w / 2 - pw / 2, sy - ph };
    }
}

void ButtonPopupLayout::openPopup()
{
    auto* content = popupContent.get();

    if (content == nullptr)
        return;

    // Initialized before it is measured, since the default size read next determines the position.
    content->initialize();

    int contentWidth = 0, contentHeight = 0;
    content->layoutOptions.getDefaultSize (contentWidth, contentHeight);

    const auto position = computePopupPosition (getScreenBounds(), { contentWidth, contentHeight },
                                                (int) direction.getValue());

    // Without a parent component there is no window to open inside, so the desktop is used
    // whatever the setting says. Both calls get the same screen position.
    if (openInsideCurrentWindow.getValue() && getParentComponent() != nullptr)
        showPopupInside (content, this, position.x, position.y);
    else
        showPopupOnDesktop (content, position.x, position.y);

    repaint();
}

void ButtonPopupLayout::clicked()
{
    openPopup();
}

void ButtonPopupLayout::mouseEntered()
{
    if (hoverToOpen.getValue())
        openPopup();
}

//==============================================================================
void ButtonPopupLayout::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable == &isDown)
        repaint();

    // The second condition limits this to a change of the pointer itself. Other changes reported
    // under popupContent leave the observed objects as they are.
    if (&variable == &popupContent && &changedObject == &popupContent)
    {
        observePopupContent (popupContent.get());
        repaint();
    }

    ButtonBasedWidget<LegacyWidget>::variableChanged (variable, changedObject);
}

void ButtonPopupLayout::observePopupContent (Widget* content)
{
    // Drops the previous content first, so that it no longer triggers repaints. With null content
    // nothing is observed afterwards.
    detachFromAll();

    if (content != nullptr)
    {
        zek::View::attach (*content);
        zek::View::attach (content->visibility);
    }
}

// Both observed objects lead here and need the same answer, so the arguments are ignored.
void ButtonPopupLayout::objectChanged (zek::Object&, zek::Object&)
{
    repaint();
}

void ButtonPopupLayout::popupClosed()
{
    // paint() reads isPopupOpen(), so a button drawn as down for an open popup must be drawn
    // again.
    repaint();
}

void ButtonPopupLayout::paint (juce::Graphics& g)
{
    LegacyWidget::paint (g);

    auto* buttonStyle = style.get();

    if (buttonStyle == nullptr)
        return;

    const auto over = mouseOver.getValue();
    // Three independent reasons to look pressed: the isDown variable, the button's own down state,
    // and an open popup when isDownWhenPopupOpened is set.
    const auto shownDown = isDown.getValue() || down.getValue() || (isDownWhenPopupOpened.getValue() && isPopupOpen());
    const auto dimmed = popupContent.get() == nullptr || ! isEditable.getValue();

    // The condition groups as (isDown or over) ? 1 : 0, so hovering alone already gives state 1.
    buttonStyle->paintWithState (g, isDown.getValue() || over ? 1 : 0, over, shownDown, dimmed);
}

//==============================================================================
ButtonPopupLayoutClass::ButtonPopupLayoutClass()
    : CppClassOf ({ "LegacyWidget", false, {}, {
        ZEK_VARIABLE (ButtonPopupLayout, direction, "Direction", false, { { "default", "\"left\"" } }),
        ZEK_VARIABLE (ButtonPopupLayout, isDown, "Boolean", false),
        ZEK_VARIABLE (ButtonPopupLayout, isDownWhenPopupOpened, "Boolean", false),
        ZEK_VARIABLE (ButtonPopupLayout, hoverToOpen, "Boolean", false),
        ZEK_VARIABLE (ButtonPopupLayout, closeOnMouseExit, "Boolean", false),
        ZEK_VARIABLE (ButtonPopupLayout, closeOnInsideClick, "Boolean", false),
        ZEK_VARIABLE (ButtonPopupLayout, openInsideCurrentWindow, "Boolean", false, { { "default", "true" } }),
        ZEK_VARIABLE (ButtonPopupLayout, popupContent, "OwnedPointer(Widget)", false),
        ZEK_VARIABLE (ButtonPopupLayout, style, "OwnedPointer(ButtonStyle)", false) } })
{
}

} // namespace flox
