#pragma once

#include "Flox/Core/LegacyWidget.h"
#include "Flox/Utilities/ButtonBasedWidget.h"
#include "Flox/Utilities/ButtonStyle.h"

#include <functional>

namespace flox
{

//==============================================================================
/**
    A button that opens a web or mail address. Its variables, after those of Widget: url (String) and
    style (OwnedPointer(ButtonStyle), a text style: margin 8, font size 12, centred). Made with a text,
    the button shows it as its caption. A click opens the address in the default browser when it is
    an http, https or mailto address; an address with an at sign and no colon is a mail address;
    anything else is ignored. The address goes to the opener (by default the desktop's, started
    without a shell with the address as its one argument), which tests replace; whatever else opens
    a web address (the update check's download) goes through the same opener with openAddress.
*/
class HyperlinkButton : public ButtonBasedWidget<LegacyWidget>
{
public:
    HyperlinkButton();
    explicit HyperlinkButton (const juce::String& address);
    HyperlinkButton (const juce::String& address, const juce::String& text);
    ~HyperlinkButton() override;

    zek::StringObject url;

    /** Whether an address may be opened: http, https or mailto, and well formed. */
    static bool isOpenableAddress (const juce::String& address);
    /** What a click on a button with that url opens: the url, with "mailto:" in front when it has an
        at sign and no colon; empty when that is not openable. */
    static juce::String getAddressToOpen (const juce::String& address);

    void clicked() override;

    //==============================================================================
    /** Opens an address that passed the checks; answers whether the opening could be started. */
    using Opener = std::function<bool (const juce::String& address)>;

    /** The desktop's opener: the address as one argument of the platform's opening program, no
        shell in between. */
    static bool openWithDesktop (const juce::String& address);

    /** Hands an address that passed the caller's checks to the opener in place; false when there is
        none or it could not start the opening. */
    static bool openAddress (const juce::String& address);

    /** Makes every hyperlink button, and every other caller of openAddress, open through another
        opener while the scope lasts (tests: so that nothing is started); the opener in place before
        comes back at its end. */
    class ScopedOpener
    {
    public:
        explicit ScopedOpener (Opener opener);
        ~ScopedOpener();

        ScopedOpener (const ScopedOpener&) = delete;
        ScopedOpener& operator= (const ScopedOpener&) = delete;

    private:
        Opener previous;
    };
};

/** The meta-class "HyperlinkButton": base "Widget"; url and style. */
class HyperlinkButtonClass : public zek::CppClassOf<HyperlinkButton, HyperlinkButtonClass>
{
public:
    HyperlinkButtonClass();
};

} // namespace flox
