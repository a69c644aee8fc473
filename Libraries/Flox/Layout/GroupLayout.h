#pragma once

#include "Flox/Core/DecoratorLayout.h"
#include "Flox/Utilities/SkinnedBorder.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Standard/ColorWithAlpha.h"
#include "Zek/Standard/StandardEnumerations.h"

namespace flox
{

//==============================================================================
/**
    A decorator layout that frames its content like a titled group box: borderSkin drawn over the
    whole component, and the caption shown in the top-left corner by a label-string widget made for
    the caption variable (so it follows the caption), present while the layout is initialized and
    its caption is not empty.

    Variables after content: borderSkin (SkinnedBorder, "groupborder8.png"), labelFontSize
    (PositiveInteger, 14), labelTextColor (ColorWithAlpha, white at alpha 0.5), labelJustification
    (Justification, topLeft) and margin (PositiveInteger, 4). With m the margin and f the font size,
    the content gets (m, f + 2m + 2, w - 2m, h - m - (f + 2m + 2)) whether or not a title shows, and
    the title (m, m, w - 2m - 6, m + f). A margin stored as a Real by older files still loads
    (truncated); negative margins and font sizes count as 0.

    The component takes no mouse click itself; its children do. Message thread only.
*/
class GroupLayout : public DecoratorLayout
{
public:
    GroupLayout();
    ~GroupLayout() override;

    SkinnedBorder borderSkin;
    zek::PositiveInteger labelFontSize;
    zek::ColorWithAlpha labelTextColor;
    zek::Justification labelJustification;
    zek::PositiveInteger margin;

    /** The margin in pixels: never negative, held to a size a component can have. */
    int getMarginPixels() const;
    /** The title's font size in pixels, limited the same way. */
    int getLabelFontPixels() const;
    /** The content's area: (m, f + 2m + 2, w - 2m, h - m - (f + 2m + 2)), sizes never negative. */
    juce::Rectangle<int> getContentArea() const override;
    /** The title's area: (m, m, w - 2m - 6, m + f), sizes never negative. */
    juce::Rectangle<int> getTitleArea() const;
    /** The title widget (a label-string widget for the caption), or null. */
    Widget* getTitleWidget() const noexcept         { return title; }

    /** The content's default size plus 2m by 3m + f + 2; 0 x 0 without content. */
    void computeDefaultSize (int& width, int& height) override;
    bool usesCaption() override     { return true; }
    /** Only the content's default-size changes are passed on. */
    void childDefaultSizeChangedCallback (Widget& child) override;
    void initializeContent() override;
    void deinitializeContent() override;
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** The widget background, then borderSkin over the whole area. */
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    /** Makes the title when the caption is not empty and there is none, removes it when the caption
        is empty. Only while the content is built or shown. */
    void updateTitle();
    void deleteTitle();
    /** Copies the label variables into the title's. */
    void applyLabelVariablesToTitle();

    Widget* title = nullptr;
};

/** The meta-class "GroupLayout": base "DecoratorLayout". */
class GroupLayoutClass : public zek::CppClassOf<GroupLayout, GroupLayoutClass>
{
public:
    GroupLayoutClass();
};

} // namespace flox
