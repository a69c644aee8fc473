#pragma once

#include "Flox/Core/DecoratorLayout.h"
#include "Zek/Atomic/Real.h"

namespace flox
{

//==============================================================================
/**
    A decorator layout that frames its content: a rounded border along the component, the caption
    written on its top edge, and margin pixels (the variable margin, Real, 0; negative counts as 0)
    between the frame and the content on every side. With a caption, the frame starts half a
    caption line down and the content a whole caption line further.

    Message thread only.
*/
class GroupLayout : public DecoratorLayout
{
public:
    /** The height of the caption line, in pixels. */
    static constexpr int captionHeight = 18;
    /** The thickness of the border, in pixels. */
    static constexpr int borderThickness = 1;

    GroupLayout();
    ~GroupLayout() override;

    /** The margin in whole pixels, never negative. */
    int getMarginPixels() const;
    /** The caption line's height: captionHeight with a caption shown, else 0. */
    int getCaptionLineHeight() const;
    /** The rectangle the border is drawn along. */
    juce::Rectangle<int> getBorderArea() const;
    /** Inside the border and the margin, below the caption line. */
    juce::Rectangle<int> getContentArea() const override;

    /** The content's default size (margins included) with the frame, the margin and the caption line. */
    void computeDefaultSize (int& width, int& height) override;
    bool usesCaption() override     { return true; }
    void paint (juce::Graphics& g) override;
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    /** The colour ids of the border and the caption text in the look-and-feel. */
    static constexpr int borderColourId = 0x1664111;
    static constexpr int captionColourId = 0x1664112;

    zek::Real margin;
};

/** The meta-class "GroupLayout": base "DecoratorLayout". */
class GroupLayoutClass : public zek::CppClassOf<GroupLayout, GroupLayoutClass>
{
public:
    GroupLayoutClass();
};

} // namespace flox
