#pragma once

#include "Flox/Core/Widget.h"
#include "Flox/Utilities/FittedSkinBitmap.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace flox
{

//==============================================================================
/**
    How a button looks: the kinds of style derive from it. Every style has, in order:
    usesBackground (true), background (the skin image "Backgrounds/default-button-3.png"),
    backgroundSkin (a FittedSkinBitmap whose path follows background), usesTooltip (true) and
    customTooltip (empty).

    A style draws its button's background (one skin frame per state) and content, gives the button
    its preferred size and its tooltip. It belongs to a button through the button's "style" pointer
    variable: the button is found from the style's owners at first need (findButton). While it has no
    button a style draws nothing, is 22 x 22 and has no tooltip. Message thread only.
*/
class ButtonStyle : public zek::Object
{
public:
    ButtonStyle();
    ~ButtonStyle() override;

    zek::Boolean usesBackground;
    zek::StringObject background;
    FittedSkinBitmap backgroundSkin;
    zek::Boolean usesTooltip;
    zek::StringObject customTooltip;

    //==============================================================================
    /** Called by the button when it builds its content: the background skin takes its path, and the
        button is looked for. */
    virtual void initialize();
    /** The tooltip shown when no custom one is set: the target's display name when the button is a
        value widget, else empty. */
    virtual juce::String getDefaultTooltip();
    /** The size the button would like: 22 x 22 here. */
    virtual void getPreferredSize (int& width, int& height);
    /** Whether the content is still the one the button's target gives, so that a widget may replace it. */
    virtual bool hasDefaultContent() = 0;
    /** Sets the content: a text for a text style, an icon path for an image style. */
    virtual void setContent (const juce::String& content) = 0;
    /** Draws the content over the background; state 0 normal, 1 mouse over, 2 pressed. */
    virtual void paintContent (juce::Graphics& g, int state, bool dimmed) = 0;

    //==============================================================================
    /** Makes sure the button is known: the parent when it is a widget, else the nearest widget among
        the three owners above it. Looked for again at every call while none is found. */
    Widget* findButton();
    /** The button found so far, without looking for it. */
    Widget* getButton()                             { return button.get(); }

    /** The background, then the content in state 1 when the mouse is over the button (also while
        pressed), else 2 when it is pressed, else 0. dimmed: the button is not editable. */
    void paint (juce::Graphics& g, bool mouseOver, bool down, bool dimmed);
    /** The background, the content in the given state, then the button's component is made
        translucent (alpha 0.4) when dimmed, opaque otherwise. */
    void paintWithState (juce::Graphics& g, int state, bool mouseOver, bool down, bool dimmed);
    /** The background skin fitted to the whole button: frame 0 when dimmed; else, with 2 frames, 1
        while the mouse is over; with 3 frames, 1 while the mouse is over (also while pressed), else 2
        while pressed; else 0. Nothing without button or when usesBackground is false. */
    void paintBackground (juce::Graphics& g, bool mouseOver, bool down, bool dimmed);

    /** Empty when usesTooltip is false; else customTooltip when set; else getDefaultTooltip(). */
    juce::String getTooltip();
    /** Repaints the button's component, when there is one. */
    void repaintButton();
    /** Tells the layouts above the button that its default size changed. */
    void defaultSizeChanged();

    /** usesBackground repaints the button; background becomes the background skin's path. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

protected:
    /** The display name of the button's target (without its parent's) when the button is a value
        widget; empty otherwise. */
    juce::String getTargetDisplayName();

private:
    zek::WeakPointer<Widget> button;
};

/** The meta-class "ButtonStyle": abstract; its five variables. */
class ButtonStyleClass : public zek::CppClassOf<ButtonStyle, ButtonStyleClass>
{
public:
    ButtonStyleClass();
};

} // namespace flox
