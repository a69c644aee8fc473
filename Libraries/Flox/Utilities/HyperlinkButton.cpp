#include "Flox/Utilities/HyperlinkButton.h"

#include "Flox/Utilities/TextButtonStyle.h"

namespace flox
{

HyperlinkButton::HyperlinkButton()
    : HyperlinkButton (juce::String())
{
}

HyperlinkButton::HyperlinkButton (const juce::String& address)
    : url (address)
{
    url.setParent (this);
    style.set (new TextButtonStyle(), false);
    isEditable.setValue (true);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

HyperlinkButton::HyperlinkButton (const juce::String& address, const juce::String& text)
    : HyperlinkButton (address)
{
    style->setContent (text);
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

juce::String HyperlinkButton::getAddressToOpen (const juce::String& address)
{
    const auto candidate = address.containsChar ('@') && ! address.containsChar (':') ? "mailto:" + address
                                                                                       : address;
    return isOpenableAddress (candidate) ? candidate : juce::String();
}

void HyperlinkButton::clicked()
{
    const auto address = getAddressToOpen (url.getValue());

    if (address.isNotEmpty())
        juce::URL (address).launchInDefaultBrowser();
}

HyperlinkButtonClass::HyperlinkButtonClass()
    : CppClassOf ({ "Widget", false, {},
                    { ZEK_VARIABLE (HyperlinkButton, url, "String", false),
                      ZEK_VARIABLE (HyperlinkButton, style, "OwnedPointer(ButtonStyle)", false) } })
{
}

} // namespace flox
