/*
 * Draws a colour as a swatch with its text and changes it in two ways: through a selector popup
 * opened by a click on the swatch, or through an eyedropper button dragged over the window. The
 * button exists between initializeContent and deinitializeContent, so code that uses it checks for
 * null first. A pick runs through pickingStarted, pickingDragged, colourPicked and pickingEnded,
 * called by the picker callback. The dragging steps stretch and recolour the button as a preview,
 * and only colourPicked writes to the target. Painting reads the target afresh, so no copy of the
 * colour has to be kept in step.
 */
#include "Flox/ValueWidget/ColorDefaultWidget.h"

#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Core/ObjectMenu.h"
#include "Flox/Utilities/ImageButtonStyle.h"
#include "Flox/Utilities/UniformWidgetBackground.h"
#include "Flox/ValueWidget/ColorWidgetPickerCallback.h"

namespace flox
{

namespace
{
    /** Whether object's class, or the class of one of its ancestors, is (or derives from) the class
        registered under className; false when no such class is registered. */
    bool liesInClassNamed (zek::Object& object, const juce::String& className)
    {
        auto* cls = zek::findClass (className);

        if (cls == nullptr)
            return false;

        // Without a class, findAncestorOfClass would take any ancestor.
        if (object.getClassName() == className)
            return true;

        return object.findAncestorOfClass (cls) != nullptr;
    }
}

//==============================================================================
ColorDefaultWidget::ColorDefaultWidget()
    : PopupBased (false, false)
{
    eyedropper.setParent (this);
}

ColorDefaultWidget::~ColorDefaultWidget()
{
    // The popup and the picking go while this widget (the content's owner, the callback's widget)
    // is still whole.
    closePopup();

    if (auto* button = eyedropper.get())
        button->currentlyPicking.setCallback (nullptr);
}

juce::Colour ColorDefaultWidget::getNormalPickerColour()
{
    // Each darker (0.4f) divides the channels by 1.4, so 85 falls to 60 and then to 42 of 255.
    return juce::Colour (0xff555555).darker (0.4f).darker (0.4f);
}

//==============================================================================
void ColorDefaultWidget::initializeContent()
{
    setRepaintsOnMouseActivity (true);
    setWantsKeyboardFocus (true);

    // The callback holds a reference to this widget, which is why the destructor clears it from
    // the button before the widget goes.
    auto* button = new WidgetPickerButton (std::make_unique<ColorWidgetPickerCallback> (*this));
    eyedropper.set (button, false);

    // A button that already has an image style keeps it; another kind of style, or none, is
    // replaced so that the image and tooltip below have a style to go to.
    if (dynamic_cast<ImageButtonStyle*> (button->style.get()) == nullptr)
        button->style.set (new ImageButtonStyle(), false);

    if (auto* buttonStyle = button->style.get())
    {
        buttonStyle->setContent ("Variable/Boolean-colorPicker.png");
        buttonStyle->usesBackground.setValue (false);
        buttonStyle->customTooltip.setValue ("Pick color with Eyedropper tool (middle click or Escape to cancel)");
    }

    button->background.set (new UniformWidgetBackground (getNormalPickerColour()), false);

    addChildWidget (*button);
    placeEyedropper();
    ColorValueWidget::initializeContent();
    // JUCE paints nothing behind an opaque component, so paint has to cover the whole area.
    setOpaque (true);
}

void ColorDefaultWidget::deinitializeContent()
{
    // The button leaves the child list before its pointer is cleared, so the list is not left with
    // a widget that may be gone.
    if (auto* button = eyedropper.get())
        removeChildWidget (*button);

    eyedropper.set (nullptr, false);
    ColorValueWidget::deinitializeContent();
}

void ColorDefaultWidget::targetChanged()
{
    repaint();
}

//==============================================================================
void ColorDefaultWidget::paint (juce::Graphics& g)
{
    ColorValueWidget::paint (g);

    auto* target = getTypedTarget();

    if (target == nullptr)
        return;

    // The swatch is what the eyedropper area leaves over. At a width of 128 it is 100 wide, the
    // checkerboard runs from x = 2 to 98, and the button sits at 108 to 126.
    const int swatchWidth = getWidth() - eyedropperAreaWidth;
    const int height = getHeight();
    g.fillAll (getLookAndFeel().findColour (FloxLookAndFeel::backgroundColourId));

    const auto colour = target->getColour();
    // Both square colours are overlaid with the target's colour: an opaque colour makes them equal
    // and hides the pattern, while a transparent one lets the grey and white show through.
    g.fillCheckerBoard (juce::Rectangle<int> (2, 2, swatchWidth - 4, height - 4).toFloat(), 10.0f, 10.0f,
                        juce::Colour (0xffdddddd).overlaidWith (colour), juce::Colours::white.overlaidWith (colour));

    // The whole text, also a colour with alpha's eight digits on a narrow swatch: a text wider than
    // the swatch is drawn smaller rather than cut off (a cut text reads as another colour).
    const auto text = target->toString();
    const auto textWidth = g.getCurrentFont().getStringWidthFloat (text);

    const auto room = (float) (swatchWidth - 4);  // inside the checkerboard's frame

    // Text 120 wide in a room of 96 takes a font of height 14 down to 11.2. The test for a
    // positive room keeps a very narrow widget from asking for a zero or negative font height.
    if (room > 0.0f && textWidth > room)
        g.setFont (g.getCurrentFont().withHeight (g.getCurrentFont().getHeight() * room / textWidth));

    // The contrast is taken against the colour as it looks on white, so a fully transparent black
    // gets black text, not white. The width below is clamped because a widget narrower than 28 has
    // a negative swatch width.
    g.setColour (juce::Colours::white.overlaidWith (colour).contrasting (1.0f));
    g.drawText (text, juce::Rectangle<int> (0, 0, juce::jmax (swatchWidth, 0), height),
                juce::Justification::centred, false);
}

void ColorDefaultWidget::resized()
{
    ColorValueWidget::resized();
    placeEyedropper();
}

void ColorDefaultWidget::placeEyedropper()
{
    if (auto* button = eyedropper.get())
        button->setBounds (getWidth() - 20, 2, 18, 18);
}

void ColorDefaultWidget::mouseUp (const juce::MouseEvent& event)
{
    auto* target = getTypedTarget();

    if (target == nullptr)
        return;

    // The menu comes before the test for editability, so a read-only target still offers it.
    if (event.mods.isPopupMenu())
    {
        showPopupMenu (createDefaultMenu (target, this), this, -1, -1);
        return;
    }

    if (event.originalComponent != this || ! isTargetEditable())
        return;

    // A press over the eyedropper is the button's.
    if (event.getMouseDownX() > getWidth() - eyedropperAreaWidth)
        return;

    const auto corner = getScreenPosition();
    showPopupOnDesktop (createValueWidgetByClassName ("ColorSelectorWidget", target, this), corner.x, corner.y);
}

//==============================================================================
bool ColorDefaultWidget::canStartPicking()
{
    return isTargetEditable();
}

Widget* ColorDefaultWidget::getPickableWidget (Widget* w)
{
    if (w == nullptr)
        return nullptr;

    // A match returns w itself and not the ancestor that matched. A class name that is not
    // registered matches nothing, and the remaining names are still tried.
    for (auto* viewClass : { "Viewport", "ThumbnailFileWidget", "Color2dBufferDefaultWidget" })
        if (liesInClassNamed (*w, viewClass))
            return w;

    // The name must be equal, so a derived class does not count here. This widget is excluded,
    // which leaves only other colour widgets as sources.
    if (w != this && w->getClassName() == "ColorDefaultWidget")
        return w;

    return nullptr;
}

void ColorDefaultWidget::pickingStarted()
{
    setEyedropperColour (juce::Colour (pickingStartedColour));

    if (hasTarget())
        beginLiveEdit();
}

void ColorDefaultWidget::pickingDragged (const juce::MouseEvent& event)
{
    if (auto* button = eyedropper.get())
    {
        // Only x and width change; pickingEnded relies on this when it restores those two and
        // keeps y and height.
        button->setBounds (0, button->getBoundsY(), getWidth(), button->getBoundsHeight());
    }

    setEyedropperColour (getColourUnderMouse (event));
}

void ColorDefaultWidget::colourPicked (const juce::MouseEvent& event)
{
    // The colour is sampled before the button is recoloured, because the snapshot is taken of the
    // window that also holds the button.
    const auto colour = getColourUnderMouse (event);
    setEyedropperColour (getNormalPickerColour());
    setColour (colour, true);
    stopPicking();
}

void ColorDefaultWidget::pickingEnded()
{
    if (auto* button = eyedropper.get())
    {
        button->setBounds (getWidth() - 20, button->getBoundsY(), 18, button->getBoundsHeight());
    }

    setEyedropperColour (getNormalPickerColour());
}

void ColorDefaultWidget::stopPicking()
{
    if (auto* button = eyedropper.get())
        button->currentlyPicking.setValue (false);
}

juce::Colour ColorDefaultWidget::getColourUnderMouse (const juce::MouseEvent& event)
{
    // The search starts at the parent, which may itself be the document window;
    // findParentComponentOfClass looks only above the component it is called on, hence the
    // separate cast.
    auto* start = getParentComponent();
    auto* window = start != nullptr ? dynamic_cast<juce::DocumentWindow*> (start) : nullptr;

    if (window == nullptr && start != nullptr)
        window = start->findParentComponentOfClass<juce::DocumentWindow>();

    if (window == nullptr)
        return juce::Colour (0x00000000);

    // The press position plus the drag offset is the pointer's current position in the event's
    // component: a press at (5, 5) dragged by (30, 10) gives (35, 15), which is then converted to
    // window coordinates.
    const auto position = window->getLocalPoint (event.eventComponent, event.getMouseDownPosition() + event.getOffsetFromDragStart());
    const auto snapshot = window->createComponentSnapshot ({ position.x, position.y, 1, 1 }, true, 1.0f);
    return snapshot.getPixelAt (0, 0);
}

void ColorDefaultWidget::setEyedropperColour (juce::Colour colour)
{
    if (auto* button = eyedropper.get())
    {
        // An existing uniform background is recoloured in place; if the button has some other
        // background by now, it is replaced by a new uniform one.
        if (auto* uniform = dynamic_cast<UniformWidgetBackground*> (button->background.get()))
            uniform->color.setColour (colour);
        else
            button->background.set (new UniformWidgetBackground (colour), true);
    }
}

} // namespace flox
