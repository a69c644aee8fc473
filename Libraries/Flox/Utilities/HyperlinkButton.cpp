/*
 * A click passes url through getAddressToOpen, which completes a bare mail address and returns an
 * empty string for what isOpenableAddress rejects, and then to openAddress, which calls the one
 * process-wide opener. ScopedOpener swaps that opener and later puts the old one back, so nested
 * scopes must end in the reverse order of their making.
 */
#include "Flox/Utilities/HyperlinkButton.h"

#include "Flox/Utilities/TextButtonStyle.h"
#include "Flox/Utilities/native/DesktopOpener.h"

#include <utility>

namespace flox
{

namespace
{
    HyperlinkButton::Opener& hyperlinkOpener()
    {
        static HyperlinkButton::Opener opener { &HyperlinkButton::openWithDesktop };
        return opener;
    }
}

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
    // The delegated constructor has already set a style, so the pointer is not null here.
    style->setContent (text);
}

HyperlinkButton::~HyperlinkButton() = default;

bool HyperlinkButton::isOpenableAddress (const juce::String& address)
{
    const auto trimmed = address.trim();

    // Outer white space is refused, not repaired: the trimmed copy serves only to detect it.
    if (trimmed != address || trimmed.containsAnyOf (" \t\r\n\"<>"))
        return false;

    for (auto* scheme : { "http://", "https://", "mailto:" })
        if (trimmed.startsWithIgnoreCase (scheme) && trimmed.length() > (int) std::strlen (scheme))
            return true;

    return false;
}

juce::String HyperlinkButton::getAddressToOpen (const juce::String& address)
{
    // "a@b" becomes "mailto:a@b"; "a@b:25" has a colon, stays as it is and is then refused for
    // want of a scheme.
    const auto candidate = address.containsChar ('@') && ! address.containsChar (':') ? "mailto:" + address
                                                                                       : address;
    return isOpenableAddress (candidate) ? candidate : juce::String();
}

void HyperlinkButton::clicked()
{
    const auto address = getAddressToOpen (url.getValue());

    // Nothing reports a failure to open: the user sees that no browser came up.
    if (address.isNotEmpty())
        openAddress (address);
}

bool HyperlinkButton::openAddress (const juce::String& address)
{
    auto& opener = hyperlinkOpener();
    // Calling an empty std::function would throw, so a null opener answers false.
    return opener ? opener (address) : false;
}

bool HyperlinkButton::openWithDesktop (const juce::String& address)
{
    return native::startDesktopOpener (address);
}

HyperlinkButton::ScopedOpener::ScopedOpener (Opener opener)
    : previous (std::exchange (hyperlinkOpener(), std::move (opener)))
{
}

HyperlinkButton::ScopedOpener::~ScopedOpener()
{
    hyperlinkOpener() = std::move (previous);
}

HyperlinkButtonClass::HyperlinkButtonClass()
    : CppClassOf ({ "Widget", false, {},
                    { ZEK_VARIABLE (HyperlinkButton, url, "String", false),
                      ZEK_VARIABLE (HyperlinkButton, style, "OwnedPointer(ButtonStyle)", false) } })
{
}

} // namespace flox
