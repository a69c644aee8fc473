/*
 * Paints a toggle box whose label goes straight onto the button while off and, while on, through
 * an off-screen image handed to the look-and-feel's effect, both by way of one label routine.
 */
#include "Flox/Utilities/BrowseButton.h"

#include "Flox/Core/FloxLookAndFeel.h"

namespace flox
{

BrowseButton::BrowseButton()
    : FloxButton (juce::String())
{
    setClickingTogglesState (true);
    setTooltip ("Browse");
}

void BrowseButton::drawLabel (juce::Graphics& g) const
{
    g.setColour (findColour (juce::TextButton::textColourOffId));
    // The text scales with the button: a height of 20 gives a font height of 14.
    g.setFont (juce::Font (0.7f * (float) getHeight()));
    g.drawText ("...", getLocalBounds(), juce::Justification::centred, false);
}

void BrowseButton::paintButton (juce::Graphics& g, bool, bool)
{
    auto* lookAndFeel = dynamic_cast<FloxLookAndFeel*> (&getLookAndFeel());

    if (lookAndFeel != nullptr)
        lookAndFeel->drawFlatGradientBox (g, 0.0f, 0.0f, (float) getWidth(), (float) getHeight(), true,
                                          lookAndFeel->getShadedBackgroundColour (1), 1.0f, 1.0f);

    if (! getToggleState())
    {
        drawLabel (g);
        return;
    }

    auto* effect = lookAndFeel != nullptr ? lookAndFeel->getImageEffect() : nullptr;

    if (effect == nullptr)
        return;

    const auto clip = g.getClipBounds();

    if (clip.isEmpty())
        return;

    juce::Image label (juce::Image::ARGB, clip.getWidth(), clip.getHeight(), true);

    {
        // The inner scope ends labelGraphics, and with it any pending drawing, before the effect
        // reads the image.
        juce::Graphics labelGraphics (label);
        drawLabel (labelGraphics);
    }

    effect->applyEffect (label, g, 1.0f, 1.0f);
}

} // namespace flox
