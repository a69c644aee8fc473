/*
 * Surrounds a content widget with up to four arrow buttons at its edges and tells listeners which
 * arrow was clicked. An arrow shows when its option is enabled, its axis is long enough and, with
 * onlyVisibleOnHover, the mouse is over the layout; the content gives up room by the first two
 * conditions alone, so hovering does not move it. resized() places content and arrows, then
 * refreshes the arrows' visibility. variableChanged() leads back to it, with the flag muted
 * holding off further rounds. Objects inside the layout can switch directions through static
 * methods that find it by their parents.
 */
#include "Flox/Layout/DirectionalButtonsLayout.h"

#include "Flox/Utilities/ImageButtonStyle.h"

#include <algorithm>

namespace flox
{

namespace
{
    constexpr int arrowDirections[] = { Direction::top, Direction::right, Direction::bottom, Direction::left };

    // Three values at the limit of 1048576 make a gap of 3145728, and twice that still fits an
    // int.
    int clampedPixels (const zek::PositiveInteger& value)
    {
        // Held to a size a component can have, so that the sums below cannot overflow.
        return (int) juce::jlimit<juce::int64> (0, 1 << 20, value.getValue());
    }
}

DirectionalButtonsLayout::DirectionalButtonsLayout()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &onlyVisibleOnHover, &overlayButtonsOnContent, &outerMargin,
                                                                 &innerMargin, &buttonSize, &top, &right, &bottom, &left })
        variable->setParent (this);

    listeners.setParent (this);
}

DirectionalButtonsLayout::~DirectionalButtonsLayout()
{
    // The options are members and are destroyed after this body, so their buttons can still be
    // reached here.
    for (auto direction : arrowDirections)
        if (auto* button = getArrowButton (direction))
            button->removeButtonListener (this);
}

//==============================================================================
zek::Option<Button>& DirectionalButtonsLayout::getArrowOption (int direction) noexcept
{
    switch (direction)
    {
        case Direction::right:  return right;
        case Direction::bottom: return bottom;
        case Direction::left:   return left;
        // A value that names no side falls to top, so callers such as enableDirection() act on the
        // top arrow for it.
        default:                return top;
    }
}

Button* DirectionalButtonsLayout::getArrowButton (int direction) noexcept
{
    return getArrowOption (direction).getTypedValue();
}

void DirectionalButtonsLayout::addListener (zek::Object* object)
{
    // Objects of another kind, and null, are passed over, which lets variableChanged() hand in
    // whatever content there is.
    if (dynamic_cast<DirectionalButtonsListener*> (object) != nullptr)
        listeners.add (object, false, true);
}

void DirectionalButtonsLayout::removeListener (zek::Object* object)
{
    listeners.remove (object, false);
}

DirectionalButtonsLayout* DirectionalButtonsLayout::findLayoutOf (zek::Object& object)
{
    auto* parent = object.getParent();

    if (auto* layout = dynamic_cast<DirectionalButtonsLayout*> (parent))
        return layout;

    // The second try covers an object held one step further away, by something whose parent is the
    // layout. An object deeper down finds none, and enabling or disabling then does nothing.
    return parent != nullptr ? dynamic_cast<DirectionalButtonsLayout*> (parent->getParent()) : nullptr;
}

void DirectionalButtonsLayout::enableDirection (zek::Object& object, int direction)
{
    if (auto* layout = findLayoutOf (object))
        layout->getArrowOption (direction).enabled.setValue (true, zek::Notify::yes);
}

void DirectionalButtonsLayout::disableDirection (zek::Object& object, int direction)
{
    if (auto* layout = findLayoutOf (object))
        layout->getArrowOption (direction).enabled.setValue (false, zek::Notify::yes);
}

//==============================================================================
int DirectionalButtonsLayout::getGap() const
{
    return clampedPixels (buttonSize) + clampedPixels (innerMargin) + clampedPixels (outerMargin);
}

bool DirectionalButtonsLayout::isAxisLongEnough (int direction, int areaWidth, int areaHeight) const
{
    const bool vertical = direction == Direction::top || direction == Direction::bottom;
    // Both ends are counted even if one arrow is disabled. With a gap of 14 an axis of 28 is too
    // short, while 29 leaves the content 1 pixel between two arrows.
    return 2 * getGap() < (vertical ? areaHeight : areaWidth);
}

juce::Rectangle<int> DirectionalButtonsLayout::getContentArea() const
{
    if (overlayButtonsOnContent.getValue())
        return getLocalBounds();

    const int o = clampedPixels (outerMargin);
    const int g = getGap();
    const int areaWidth = std::max (0, getWidth() - 2 * o);
    const int areaHeight = std::max (0, getHeight() - 2 * o);

    // For 200 by 100 with a gap of 14 and an outer margin of 2, the area is 196 by 96. With all
    // four arrows, top and bottom leave y = 16 and h = 68, left and right leave x = 16 and w =
    // 168.
    int x = o, y = o, w = areaWidth, h = areaHeight;
    auto& self = const_cast<DirectionalButtonsLayout&> (*this);

    for (auto direction : arrowDirections)
    {
        // The same two tests as in isArrowShown(), without the hover; keep them in step, or an
        // arrow would cover the content or leave an empty strip.
        if (! self.getArrowOption (direction).isEnabled() || ! isAxisLongEnough (direction, areaWidth, areaHeight))
            continue;

        switch (direction)
        {
            case Direction::top:    y += g; h -= g; break;
            case Direction::right:  w -= g; break;
            case Direction::bottom: h -= g; break;
            default:                x += g; w -= g; break;
        }
    }

    return { x, y, std::max (0, w), std::max (0, h) };
}

bool DirectionalButtonsLayout::isArrowShown (int direction)
{
    const int o = clampedPixels (outerMargin);
    const int areaWidth = std::max (0, getWidth() - 2 * o);
    const int areaHeight = std::max (0, getHeight() - 2 * o);

    return getArrowOption (direction).isEnabled()
            && isAxisLongEnough (direction, areaWidth, areaHeight)
            && (! onlyVisibleOnHover.getValue() || hovering);
}

void DirectionalButtonsLayout::computeDefaultSize (int& width, int& height)
{
    width = height = 0;

    if (auto* widget = content.get())
        widget->layoutOptions.getDefaultSize (width, height);

    width += 2 * getGap();
}

//==============================================================================
void DirectionalButtonsLayout::applyDefaultLook (Button& button, int direction)
{
    const bool horizontal = direction == Direction::left || direction == Direction::right;
    // An ImageButtonStyle already there is kept and changed; another style, or none, is replaced.
    // The flag set at the end tells updateMirroring() that the picture is the default one.
    auto* style = dynamic_cast<ImageButtonStyle*> (button.style.get());

    if (style == nullptr)
    {
        style = new ImageButtonStyle();
        button.style.set (style, true);
    }

    style->background.setValue ({});
    style->overlay.setValue (horizontal ? "white_arrow-2.png" : "white_arrow-vertical-2.png");
    button.paintRectangleWhenFocused.setValue (false);
    defaultLook[direction] = true;
}

void DirectionalButtonsLayout::updateMirroring()
{
    // Left and top show the right and bottom images mirrored about the middle of the button's
    // thickness, which follows buttonSize.
    const float middle = (float) clampedPixels (buttonSize) / 2.0f;

    // For a button size of 10 the middle is 5, and a point at 2 goes to 10 - 2 = 8. A style not
    // set up by applyDefaultLook() is left as it is.
    for (auto direction : { (int) Direction::left, (int) Direction::top })
    {
        if (! defaultLook[direction])
            continue;

        if (auto* button = getArrowButton (direction))
            if (auto* style = dynamic_cast<ImageButtonStyle*> (button->style.get()))
                style->getOverlayBitmap().setTransform (direction == Direction::left
                                                            ? juce::AffineTransform::scale (-1.0f, 1.0f, middle, 0.0f)
                                                            : juce::AffineTransform::scale (1.0f, -1.0f, 0.0f, middle));
    }
}

void DirectionalButtonsLayout::initializeContent()
{
    for (auto direction : arrowDirections)
    {
        auto* button = getArrowButton (direction);

        if (button == nullptr)
            continue;

        // Arrows enabled by now keep the look they came with; a disabled one is dressed in
        // advance, ready for a later enableDirection().
        if (! getArrowOption (direction).isEnabled())
            applyDefaultLook (*button, direction);

        button->addButtonListener (this);
    }

    // Has to follow the loop, which sets the defaultLook flags read there.
    updateMirroring();
    attachChildWidgets();
    // With true the layout also hears its children's mouse events, so moving onto an arrow reaches
    // followMouse().
    addMouseListener (this, true);
}

void DirectionalButtonsLayout::deinitializeContent()
{
    removeMouseListener (this);
    removeAllChildWidgets();
}

void DirectionalButtonsLayout::childDefaultSizeChangedCallback (Widget& child)
{
    // Arrows are sized by buttonSize, so a change of their own default size does not matter here.
    if (&child == content.get())
        defaultSizeChanged();
}

void DirectionalButtonsLayout::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable == &content)
    {
        addListener (content.get());

        if (! muted && isInitialized())
        {
            // The setter puts back the former value on leaving, so nesting works:
            // updateArrowVisibility(), called from resized() below, sets the flag again and
            // restores true, not false.
            const juce::ScopedValueSetter<bool> mute (muted, true);
            removeAllChildWidgets();
            attachChildWidgets();
            resized();
        }

        CompositeWidget::variableChanged (variable, changedObject);
        return;
    }

    if (&variable == &top || &variable == &right || &variable == &bottom || &variable == &left)
    {
        // A change that arrives while muted is set comes during the layout's own work, such as
        // showing or hiding an arrow; answering it would start another layout from within.
        if (! muted)
        {
            const juce::ScopedValueSetter<bool> mute (muted, true);

            // The content's room depends on the arrows enabled, as their visibility does.
            if (isInitialized())
                resized();
            else
                updateArrowVisibility();
        }
    }
    else if (&variable == &innerMargin || &variable == &outerMargin || &variable == &buttonSize
              || &variable == &overlayButtonsOnContent || &variable == &onlyVisibleOnHover)
    {
        if (&variable == &buttonSize)
            updateMirroring();

        if (isInitialized())
            resized();
    }

    CompositeWidget::variableChanged (variable, changedObject);
}

//==============================================================================
void DirectionalButtonsLayout::resized()
{
    if (auto* widget = content.get())
        widget->setBoundsFromRectangle (getContentArea());

    const int o = clampedPixels (outerMargin);
    const int s = clampedPixels (buttonSize);
    const int areaWidth = std::max (0, getWidth() - 2 * o);
    const int areaHeight = std::max (0, getHeight() - 2 * o);

    // Indexed by the direction value below, so the rows must keep the order of the Direction
    // values. For 200 by 100, margin 2 and size 10, the right arrow is (188, 2, 10, 96) and the
    // bottom one (2, 88, 196, 10).
    const juce::Rectangle<int> arrows[] =
    {
        { o, o, areaWidth, s },                                 // top
        { o + areaWidth - s, o, s, areaHeight },                // right
        { o, o + areaHeight - s, areaWidth, s },                // bottom
        { o, o, s, areaHeight },                                // left
    };

    for (auto direction : arrowDirections)
        if (auto* button = getArrowButton (direction))
            button->setBoundsFromRectangle (arrows[direction]);

    updateArrowVisibility();
}

void DirectionalButtonsLayout::updateArrowVisibility()
{
    const juce::ScopedValueSetter<bool> mute (muted, true);

    for (auto direction : arrowDirections)
        if (auto* button = getArrowButton (direction))
            button->setVisible (isArrowShown (direction));
}

void DirectionalButtonsLayout::followMouse (const juce::MouseEvent& event)
{
    // The event's position, not the pointer's current component: a child's exit into the layout
    // keeps the mouse over it, an exit out of the layout does not.
    hovering = getLocalBounds().contains (event.getEventRelativeTo (this).getPosition());
    updateArrowVisibility();
}

void DirectionalButtonsLayout::mouseEnter (const juce::MouseEvent& event)
{
    followMouse (event);
}

void DirectionalButtonsLayout::mouseExit (const juce::MouseEvent& event)
{
    followMouse (event);
}

void DirectionalButtonsLayout::buttonClicked (Button& button)
{
    int direction = -1;

    for (auto d : arrowDirections)
        if (getArrowButton (d) == &button)
            direction = d;

    if (direction < 0)
        return;

    // A listener may delete the layout: the others are then not told.
    const juce::Component::SafePointer<juce::Component> self (this);

    for (auto* object : listeners.getObjects())
    {
        // An earlier listener may have taken this one out; the test goes by the pointer, before
        // the object is used.
        if (! listeners.contains (object))
            continue;

        if (auto* listener = dynamic_cast<DirectionalButtonsListener*> (object))
            listener->directionButtonClicked (direction);

        // After a deletion the member listeners is gone too, so the loop must not touch it again.
        if (self == nullptr)
            return;
    }
}

//==============================================================================
DirectionalButtonsLayoutClass::DirectionalButtonsLayoutClass()
    : CppClassOf ({ "DecoratorLayout", false, {},
                    { ZEK_VARIABLE (DirectionalButtonsLayout, onlyVisibleOnHover, "Boolean", false),
                      ZEK_VARIABLE (DirectionalButtonsLayout, overlayButtonsOnContent, "Boolean", false),
                      ZEK_VARIABLE (DirectionalButtonsLayout, outerMargin, "PositiveInteger", false, { { "default", "2" } }),
                      ZEK_VARIABLE (DirectionalButtonsLayout, innerMargin, "PositiveInteger", false, { { "default", "2" } }),
                      ZEK_VARIABLE (DirectionalButtonsLayout, buttonSize, "PositiveInteger", false, { { "default", "10" } }),
                      ZEK_VARIABLE (DirectionalButtonsLayout, top, "Option(Button)", false),
                      ZEK_VARIABLE (DirectionalButtonsLayout, right, "Option(Button)", false),
                      ZEK_VARIABLE (DirectionalButtonsLayout, bottom, "Option(Button)", false),
                      ZEK_VARIABLE (DirectionalButtonsLayout, left, "Option(Button)", false) } })
{
}

} // namespace flox
