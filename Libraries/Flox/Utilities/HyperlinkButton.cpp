#include "Flox/Utilities/HyperlinkButton.h"

namespace flox
{

HyperlinkButton::HyperlinkButton()
{
    url.setParent (this);
    style.setParent (this);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

HyperlinkButton::~HyperlinkButton() = default;

bool HyperlinkButton::isOpenableAddress (const juce::String& address)
{
    const auto trimmed = address.trim();

    if (trimmed != address || trimmed.containsAnyOf (" \t\r\n\"<>"))
        return false;

    for (auto* scheme : { "http://", "https://", "mailto:" })
        if (trimmed.startsWithIgnoreCase (scheme) && trimmed.length() > (int) std::strlen (scheme))
            return true;

    return false;
}

void HyperlinkButton::clicked()
{
    if (isOpenableAddress (url.getValue()))
        juce::URL (url.getValue()).launchInDefaultBrowser();
}

void HyperlinkButton::paint (juce::Graphics& g)
{
    LegacyWidget::paint (g);

    const auto text = caption.getValue().isNotEmpty() ? caption.getValue() : url.getValue();
    juce::Font font (14.0f);
    font.setUnderline (isMouseOverButton());

    g.setFont (font);
    g.setColour (findColour (juce::HyperlinkButton::textColourId));
    g.drawFittedText (text, getLocalBounds(), juce::Justification::centredLeft, 1);
}

HyperlinkButtonClass::HyperlinkButtonClass()
    : CppClassOf ({ "Widget", false, {},
                    { ZEK_VARIABLE (HyperlinkButton, url, "String", false),
                      ZEK_VARIABLE (HyperlinkButton, style, "OwnedPointer(ButtonStyle)", false) } })
{
}

} // namespace flox
