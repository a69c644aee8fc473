/*
 * Draws a button's background and content and supplies its tooltip, reaching the button through a
 * weak pointer that findButton fills on first need. Painting runs in two steps, background before
 * content, and each step picks its look from the mouse state by its own rule. Changes of the
 * style's variables arrive in variableChanged, which repaints the button or passes the new path to
 * the skin. Subclasses provide the content and may replace the default size and tooltip.
 */
#include "Flox/Utilities/ButtonStyle.h"

#include "Zek/Pointer/Attachable.h"

namespace flox
{

ButtonStyle::ButtonStyle()
    : usesBackground (true),
      background ("Backgrounds/default-button-3.png"),
      usesTooltip (true)
{
    for (auto* variable : std::initializer_list<Object*> { &usesBackground, &background, &backgroundSkin,
                                                           &usesTooltip, &customTooltip })
        variable->setParent (this);
}

ButtonStyle::~ButtonStyle() = default;

//==============================================================================
void ButtonStyle::initialize()
{
    // The constructor gives background its default before setParent, so variableChanged does not
    // carry that value to the skin; this copy does.
    backgroundSkin.bitmapPath.setValue (background.getValue());
    findButton();
}

juce::String ButtonStyle::getDefaultTooltip()
{
    return getTargetDisplayName();
}

void ButtonStyle::getPreferredSize (int& width, int& height)
{
    width = 22;
    height = 22;
}

//==============================================================================
Widget* ButtonStyle::findButton()
{
    // Once found, the button is reused without another search, so painting does not walk up the
    // owners each time.
    if (auto* found = button.get())
        return found;

    auto* parent = getParent();
    if (parent == nullptr)
        return nullptr;

    // The style normally sits in the button's "style" pointer variable, whose parent is the button.
    auto* found = dynamic_cast<Widget*> (parent);
    auto* owner = parent->getParent();

    // In the usual case parent is the pointer variable, which is no widget, and level 0 finds the
    // button as its owner. The walk ends after levels 0, 1 and 2, so a widget further up is not
    // taken for the button.
    for (int level = 0; found == nullptr && owner != nullptr && level < 3; ++level, owner = owner->getParent())
        found = dynamic_cast<Widget*> (owner);

    if (found != nullptr)
        button.set (found, false);

    return found;
}

void ButtonStyle::paint (juce::Graphics& g, bool mouseOver, bool down, bool dimmed)
{
    paintBackground (g, mouseOver, down, dimmed);
    // Held down with the mouse inside, the content gets state 1 while a three-frame background
    // shows frame 2; once the mouse is dragged outside, both use 2.
    paintContent (g, mouseOver ? 1 : (down ? 2 : 0), dimmed);
}

void ButtonStyle::paintWithState (juce::Graphics& g, int state, bool mouseOver, bool down, bool dimmed)
{
    paintBackground (g, mouseOver, down, dimmed);
    paintContent (g, state, dimmed);

    // Alpha belongs to the whole component and outlasts this paint, so it is set back to 1 when
    // not dimmed; otherwise a button made editable again would stay translucent.
    if (auto* widget = findButton())
        if (auto* component = widget->getComponent())
            component->setAlpha (dimmed ? 0.4f : 1.0f);
}

void ButtonStyle::paintBackground (juce::Graphics& g, bool mouseOver, bool down, bool dimmed)
{
    auto* widget = findButton();
    if (widget == nullptr || ! usesBackground.getValue())
        return;

    int frame = 0;

    // ButtonBasedWidget keeps mouseOver and down up to date even when not editable, so a dimmed
    // button has to ignore them here to stay on frame 0.
    if (! dimmed)
    {
        backgroundSkin.ensureLoaded();

        switch (backgroundSkin.getNumFrames())
        {
            case 2:     frame = mouseOver ? 1 : 0; break;
            // A button held down shows its pressed frame, the mouse over it or not (the content's
            // state, unlike the frame, favours hovering).
            case 3:     frame = down ? 2 : (mouseOver ? 1 : 0); break;
            default:    break;
        }
    }

    backgroundSkin.paintFrameFitted (g, frame, 0, 0, widget->getWidth(), widget->getHeight());
}

//==============================================================================
juce::String ButtonStyle::getTooltip()
{
    if (! usesTooltip.getValue())
        return {};

    if (customTooltip.getValue().isNotEmpty())
        return customTooltip.getValue();

    return getDefaultTooltip();
}

void ButtonStyle::repaintButton()
{
    if (auto* widget = findButton())
        if (auto* component = widget->getComponent())
            component->repaint();
}

void ButtonStyle::defaultSizeChanged()
{
    if (auto* widget = findButton())
        widget->defaultSizeChanged();
}

void ButtonStyle::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable == &usesBackground)
        repaintButton();
    else if (&variable == &background)
        backgroundSkin.bitmapPath.setValue (background.getValue());

    Object::variableChanged (variable, changedObject);
}

juce::String ButtonStyle::getTargetDisplayName()
{
    // Without a button the cast receives null and gives null, so the name is empty, just as for a
    // widget that is not Attachable.
    if (auto* attachable = dynamic_cast<zek::Attachable*> (findButton()))
        return attachable->getTargetName (false);

    return {};
}

//==============================================================================
ButtonStyleClass::ButtonStyleClass()
    : CppClassOf ({ "Object", true, {},
                    { ZEK_VARIABLE (ButtonStyle, usesBackground, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (ButtonStyle, background, "String", false,
                                    { { "default", "\"Backgrounds/default-button-3.png\"" } }),
                      ZEK_VARIABLE (ButtonStyle, backgroundSkin, "FittedSkinBitmap", false),
                      ZEK_VARIABLE (ButtonStyle, usesTooltip, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (ButtonStyle, customTooltip, "String", false) } })
{
}

} // namespace flox
