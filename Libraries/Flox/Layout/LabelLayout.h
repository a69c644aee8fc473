#pragma once

#include "Flox/Core/DecoratorLayout.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/StringObject.h"

namespace flox
{

//==============================================================================
/**
    A decorator layout that shows a text label beside its content widget. The label sits on one side
    of the component (labelPosition: top 0, left 1, bottom 2, right 3; anything else counts as left).
    On the left or the right it is labelWidth pixels wide (never wider than the component); on the
    top or the bottom it is one text line high. The content takes the rest.

    Variables: labelText (String), labelPosition (Integer, 1), labelWidth (Integer, 100).
    Message thread only.
*/
class LabelLayout : public DecoratorLayout
{
public:
    enum LabelPosition : int { top = 0, left = 1, bottom = 2, right = 3 };

    /** The height of a label above or below the content, in pixels. */
    static constexpr int labelLineHeight = 20;
    /** The font height of the label text. */
    static constexpr float labelFontHeight = 14.0f;

    LabelLayout();
    /** A layout that takes content (which may be null) as its content. */
    LabelLayout (Widget* content, const juce::String& labelText, int labelPosition);
    ~LabelLayout() override;

    /** The label position, with unknown values read as left. */
    int getLabelPosition() const noexcept;
    /** The label width in pixels, never negative. */
    int getLabelWidthPixels() const noexcept;

    /** The text drawn as the label: labelText here. */
    virtual juce::String getLabelTextToShow() const;

    /** Where the label is drawn, inside the local bounds. */
    juce::Rectangle<int> getLabelArea() const;
    /** The rest of the component, given to the content. */
    juce::Rectangle<int> getContentArea() const override;

    /** The content's default size (margins included) with the label added on its side. */
    void computeDefaultSize (int& width, int& height) override;
    bool usesCaption() override     { return true; }
    void paint (juce::Graphics& g) override;
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    /** The colour id of the label text in the look-and-feel (defaults to the label's text colour). */
    static constexpr int labelTextColourId = 0x1664101;

    zek::StringObject labelText;
    zek::Integer labelPosition;
    zek::Integer labelWidth;

private:
    juce::Rectangle<int> splitArea (bool wantLabel) const;
};

/** The meta-class "LabelLayout": base "DecoratorLayout". */
class LabelLayoutClass : public zek::CppClassOf<LabelLayout, LabelLayoutClass>
{
public:
    LabelLayoutClass();
};

} // namespace flox
