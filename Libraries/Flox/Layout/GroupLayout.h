#pragma once

#include "Flox/Layout/DecoratorLayout.h"
#include "Zek/Atomic/Real.h"

namespace flox
{

//==============================================================================
/**
    A decorator layout that frames its content: a thin border with the caption written in a strip
    along its top, and margin pixels between the border and the content. Without content it shows
    only the frame and its caption.

    Variables, after those of DecoratorLayout: margin (Real, 0). Message thread only.
*/
class GroupLayout : public DecoratorLayout
{
public:
    /** The height of the caption strip. */
    static constexpr int captionHeight = 18;

    GroupLayout();
    ~GroupLayout() override;

    juce::Rectangle<int> getContentArea() const override;
    /** The content's default size plus the frame; the frame alone without content. */
    void computeDefaultSize (int& width, int& height) override;
    void paint (juce::Graphics& g) override;
    /** True: the group writes its caption itself. */
    bool usesCaption() override     { return true; }
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    zek::Real margin;

private:
    int getMarginPixels() const;
};

/** The meta-class "GroupLayout": base "DecoratorLayout". */
class GroupLayoutClass : public zek::CppClassOf<GroupLayout, GroupLayoutClass>
{
public:
    GroupLayoutClass();
};

} // namespace flox
