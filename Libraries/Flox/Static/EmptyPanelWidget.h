#pragma once

#include "Flox/Core/LegacyWidget.h"

namespace flox
{

class TabbedLayout;

//==============================================================================
/**
    What a place without content shows: the skin's "cross.png", centred and never resized, over a
    near-black background (0xff0d0e0e, owned by the panel), with the caption ("Empty panel")
    centred below it in white at alpha 0.6.

    The icon is read from the skin current at construction. Message thread only.
*/
class EmptyPanelWidget : public LegacyWidget
{
public:
    /** Caption "Empty panel", the skin's "cross.png", the background 0xff0d0e0e. */
    EmptyPanelWidget();

    /** True: the panel shows its caption itself. */
    bool usesCaption() override;
    void paint (juce::Graphics& g) override;

    /** The tabbed layout the panel sits in, whose context menu a right click on the panel opens:
        its parent when that is one, else the nearest one among its owners; null when there is none. */
    TabbedLayout* findEnclosingTabbedLayout() const;

    /** A right-button release shows the enclosing tabbed layout's context menu at the mouse; nothing
        outside a tabbed layout. */
    void mouseUp (const juce::MouseEvent& event) override;

    /** Where the caption is centred: below the icon, (0, icon height, width, max (0, height + 50 -
        icon height)). */
    juce::Rectangle<int> getCaptionArea() const;

    const juce::Image& getIcon() const noexcept     { return icon; }

    static constexpr juce::uint32 backgroundColour = 0xff0d0e0e;

private:
    juce::Image icon;
};

/** The meta-class "EmptyPanelWidget": creatable, base "LegacyWidget", no variables. */
class EmptyPanelWidgetClass : public zek::CppClassOf<EmptyPanelWidget, EmptyPanelWidgetClass>
{
public:
    EmptyPanelWidgetClass() : CppClassOf ({ "LegacyWidget", false }) {}
};

} // namespace flox
