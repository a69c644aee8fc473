#pragma once

#include "Flox/Core/DecoratorLayout.h"
#include "Flox/Core/LabelPosition.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Standard/ColorWithAlpha.h"

namespace juce { class Label; }

namespace flox
{

//==============================================================================
/**
    A decorator layout that shows its caption as a text label on one side of its content: above it,
    to its left, below it or to its right (labelPosition). Beside the content the label is labelWidth
    pixels wide, above or below it labelHeight pixels high; the content takes the rest.

    The label is a JUCE label, present while the layout is initialised. Initialising the layout sizes
    labelWidth to the caption (updateLabelWidth), so the declared width only holds before that.

    Variables after content: bold (Boolean), fontSize (PositiveReal), textColor (ColorWithAlpha),
    labelHeight (PositiveInteger), labelPosition (LabelPosition), labelWidth (PositiveInteger,
    read-only for editors: it follows the caption).
    Through the class they start at false, 12, white, 14, left, 100; constructed directly the font
    size is 14. Message thread only.
*/
class LabelLayout : public DecoratorLayout
{
public:
    /** The space added to the caption's width by updateLabelWidth, in pixels. */
    static constexpr int labelWidthPadding = 10;

    LabelLayout();
    /** A layout that takes content (which may be null) as its content and labelText as its caption. */
    LabelLayout (Widget* content, const juce::String& labelText, int labelPosition);
    ~LabelLayout() override;

    /** The label position, with values that are no element read as left. */
    int getLabelPosition() const noexcept       { return labelPosition.getPosition(); }
    /** The label width and height in pixels, never negative. */
    int getLabelWidthPixels() const noexcept;
    int getLabelHeightPixels() const noexcept;

    /** The font of the label: bold and fontSize applied to the label's font (the default font
        without a label). */
    juce::Font getLabelFont() const;
    /** Sets labelWidth (notified) to the caption's width in the label font plus labelWidthPadding. */
    void updateLabelWidth();

    /** The JUCE label, while the layout is initialised; else null. */
    juce::Label* getLabel() const noexcept      { return label.get(); }

    /** Where the label goes, inside the local bounds. */
    juce::Rectangle<int> getLabelArea() const;
    /** The rest of the component, given to the content. */
    juce::Rectangle<int> getContentArea() const override;

    /** Beside: (content width + labelWidth, max (content height, labelHeight)); above or below:
        (max (content width, labelWidth), content height + labelHeight). No content counts as 0 x 0. */
    void computeDefaultSize (int& width, int& height) override;
    bool usesCaption() override     { return true; }
    void childDefaultSizeChangedCallback (Widget& child) override;
    void initializeContent() override;
    void deinitializeContent() override;
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    void resized() override;

    zek::Boolean bold;
    zek::PositiveReal fontSize;
    zek::ColorWithAlpha textColor;
    zek::PositiveInteger labelHeight;
    LabelPosition labelPosition;
    zek::PositiveInteger labelWidth;

private:
    std::unique_ptr<juce::Label> label;

    juce::Rectangle<int> splitArea (bool wantLabel) const;
    void applyLabelFont();
    void applyLabelJustification();
    void layOutAndAnnounceSize();
};

/** The meta-class "LabelLayout": base "DecoratorLayout". */
class LabelLayoutClass : public zek::CppClassOf<LabelLayout, LabelLayoutClass>
{
public:
    LabelLayoutClass();
};

} // namespace flox
