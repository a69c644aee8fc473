/*
 * Offers a fixed palette of colour labels as small buttons and writes the clicked one to the
 * target. initializeContent builds one button for each palette entry, in order, and resized relies
 * on that order to place them in two rows. The marks flow the other way: targetChanged compares
 * each button's colour with the target's and sets the toggle state, which paintButton shows as a
 * central dot. The buttons are owned by the vector and exist only while the widget is initialized.
 */
#include "Flox/ValueWidget/ColorLabelSelectorWidget.h"

namespace flox
{

//==============================================================================
ColorLabelSelectorWidget::ColourButton::ColourButton (const juce::String& name, juce::Colour entryColour)
    : juce::ShapeButton (name, entryColour, entryColour.darker (0.4f), entryColour.darker (0.4f).darker (0.4f)),
      colour (entryColour)
{
    juce::Path shape;

    // The comparison is exact: "none" (0xff000000) becomes a square, while "black" (0xff010101)
    // stays a circle.
    if (colour == juce::Colour (0xff000000))
        shape.addRectangle (0.0f, 0.0f, 1.0f, 1.0f);
    else
        shape.addEllipse (0.0f, 0.0f, 1.0f, 1.0f);

    // The first false keeps the button from resizing itself to the unit shape; its bounds come
    // from the widget's resized.
    setShape (shape, false, true, true);
    setOutline (findColour (juce::Label::textColourId), 1.0f);
    setTooltip (name);
    setWantsKeyboardFocus (false);
}

void ColorLabelSelectorWidget::ColourButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    juce::ShapeButton::paintButton (g, highlighted, down);

    if (! getToggleState())
        return;

    const auto centre = getLocalBounds().toFloat().getCentre();
    // A button of 14 by 14 gets a radius of 2.52, so a dot about 5 pixels across. Yellow is bright
    // enough for a black dot, blue gets a white one.
    const float radius = (float) juce::jmin (getWidth(), getHeight()) * 0.18f;
    g.setColour (colour.getPerceivedBrightness() > 0.5f ? juce::Colours::black : juce::Colours::white);
    g.fillEllipse (centre.x - radius, centre.y - radius, radius * 2.0f, radius * 2.0f);
}

const std::vector<ColorLabelSelectorWidget::PaletteEntry>& ColorLabelSelectorWidget::getPalette()
{
    // Built once, on the first call. The entries must keep distinct colours, because the current
    // label is found by colour alone and two equal entries would both be marked. "none" must stay
    // first, since resized gives index 0 its own size.
    static const std::vector<PaletteEntry> palette
    {
        { "none",        juce::Colour (0xff000000) },
        { "red",         juce::Colour (0xffff0000) },
        { "orange",      juce::Colour (0xffffa500) },
        { "yellow",      juce::Colour (0xffffff00) },
        { "green",       juce::Colour (0xff008000) },
        { "blue",        juce::Colour (0xff0000ff) },
        { "purple",      juce::Colour (0xff800080) },
        { "grey",        juce::Colour (0xff808080) },
        { "black",       juce::Colour (0xff010101) },
        { "dark red",    juce::Colour (0xff8b0000) },
        { "dark orange", juce::Colour (0xffff8c00) },
        { "dark yellow", juce::Colour (0xffffff00).darker (0.4f) },
        { "dark green",  juce::Colour (0xff006400) },
        { "dark blue",   juce::Colour (0xff00008b) },
        { "dark purple", juce::Colour (0xff800080).darker (0.4f) },
        { "white",       juce::Colour (0xffffffff) },
    };

    return palette;
}

//==============================================================================
void ColorLabelSelectorWidget::initializeContent()
{
    ColorValueWidget::initializeContent();

    for (const auto& entry : getPalette())
    {
        auto button = std::make_unique<ColourButton> (entry.name, entry.colour);
        button->addListener (this);
        // The parent stores only the raw pointer. Moving the unique_ptr into the vector afterwards
        // does not move the button, so that pointer stays valid.
        addAndMakeVisible (button.get());
        buttons.push_back (std::move (button));
    }

    targetChanged();
    resized();
}

void ColorLabelSelectorWidget::deinitializeContent()
{
    for (auto& button : buttons)
        removeChildComponent (button.get());

    // An empty list makes targetChanged and resized harmless until the next initializeContent,
    // which would otherwise add a second set of buttons.
    buttons.clear();
    ColorValueWidget::deinitializeContent();
}

void ColorLabelSelectorWidget::targetChanged()
{
    auto* target = getTypedTarget();

    // The state is set without notification, because a notified change would reach buttonClicked
    // and write the colour back to the target. Without a target all marks are cleared.
    for (auto& button : buttons)
        button->setToggleState (target != nullptr && button->colour == target->getColour(), juce::dontSendNotification);
}

void ColorLabelSelectorWidget::computeDefaultSize (int& width, int& height)
{
    // Eight cells of 14 take 112, which leaves 5 on each side; the lower row ends at 18 + 14 = 32.
    width = 122;
    height = 33;
}

void ColorLabelSelectorWidget::resized()
{
    ColorValueWidget::resized();

    const int n = (int) buttons.size();
    const int h = n / 2;
    // With 16 buttons and a width of 122, h is 8 and a is 5: entry 0 starts at x = 6, entry 1 at
    // 19, entry 8 at 5 in the lower row, and entry 15 at 103. An odd count would put the extra
    // entry in the lower row, beyond the width centred here.
    const int a = (getWidth() - h * 14) / 2;

    for (int i = 0; i < n; ++i)
    {
        auto& button = *buttons[(size_t) i];

        if (i == 0)
            button.setBounds (a + 1, 2, 11, 11);
        else if (i < h)
            button.setBounds (a + 14 * i, 1, 14, 14);
        else
            button.setBounds (a + 14 * (i - h), 18, 14, 14);
    }
}

void ColorLabelSelectorWidget::buttonClicked (juce::Button* button)
{
    // The mark is not moved here; only targetChanged sets it.
    if (auto* colourButton = dynamic_cast<ColourButton*> (button))
        setColour (colourButton->colour, true);
}

} // namespace flox
