#pragma once

#include "Flox/Core/LegacyWidget.h"
#include "Flox/Utilities/ButtonBasedWidget.h"
#include "Flox/Utilities/ButtonStyle.h"

namespace flox
{

//==============================================================================
/**
    A button that opens a web address. Its variables, after those of Widget: url (String) and style
    (OwnedPointer(ButtonStyle), empty: drawn as an underlined link). A click opens the address in
    the default browser when it is an http, https or mailto address; anything else is ignored.
*/
class HyperlinkButton : public ButtonBasedWidget<LegacyWidget>
{
public:
    HyperlinkButton();
    ~HyperlinkButton() override;

    zek::StringObject url;
    zek::OwnedPointer<ButtonStyle> style;

    /** Whether an address may be opened: http, https or mailto, and well formed. */
    static bool isOpenableAddress (const juce::String& address);

    void clicked() override;
    void paint (juce::Graphics& g) override;
};

/** The meta-class "HyperlinkButton": base "Widget"; url and style. */
class HyperlinkButtonClass : public zek::CppClassOf<HyperlinkButton, HyperlinkButtonClass>
{
public:
    HyperlinkButtonClass();
};

} // namespace flox
