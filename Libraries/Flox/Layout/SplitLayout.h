#pragma once

#include "Flox/Core/CompositeWidget.h"
#include "Flox/Layout/ExpandMode.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Percentage.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Zek/Standard/StandardEnumerations.h"

namespace flox
{

//==============================================================================
/**
    Two child widgets, first and second, one above the other (orientation vertical) or side by side
    (horizontal), with a bar between them that the user drags to share the space. ratio is the share
    of first; it is saved with the widget's state under its own name, so a restored window keeps its
    splits. A child takes part while it is set, expanded (firstExpanded, secondExpanded) and not
    inactive; alone, it takes the whole area and the bar disappears.

    Sizes follow JUCE's stretchable layout: a positive value is pixels, a negative one a proportion of
    the whole (-1 = all of it, so -1 as a maximum means none). With resizeBarClick first (second), a
    double-click on the bar collapses that side to its minimum and a second one restores it.

    The bar is 8 pixels thick, 2 with miniResizeBar, none without haveResizeBar. Message thread only.
*/
class SplitLayout : public CompositeWidget
{
public:
    /** The bar's thickness in pixels, normal and mini. */
    static constexpr int resizeBarThickness = 8, miniResizeBarThickness = 2;

    SplitLayout();
    ~SplitLayout() override;

    /** Stores widget in first (second), notified, and gives its layout item its limits and the
        preferred share from ratio. */
    void setFirst (Widget* widget);
    void setSecond (Widget* widget);

    /** Called when the user moved the bar: ratio becomes first's share of the two children's sizes,
        then the layout lays out. */
    virtual void resizeBarMoved();
    /** What a double-click on the bar does (with a draggable bar): collapse or restore. */
    void toggleCollapsed();

    /** The bar component while initialised (a draggable bar, or an empty one without haveResizeBar);
        else null. */
    juce::Component* getResizeBar() const noexcept      { return resizeBar.get(); }
    /** The bar's thickness now: 0 without a bar. */
    int getResizeBarThickness() const noexcept;
    /** Whether first (second) is set, expanded and not inactive. */
    bool isFirstShown() const;
    bool isSecondShown() const;

    //==============================================================================
    void computeDefaultSize (int& width, int& height) override;
    void initializeContent() override;
    void deinitializeContent() override;
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** Also writes ratio, under its own name. */
    void writeVariable (zek::ObjectExporter& exporter, int index) const override;
    /** Also reads ratio back (a void entry leaves it as it is). */
    bool readVariable (zek::ObjectImporter& importer, const juce::String& name) override;
    void resized() override;
    /** The collapse arrow over the bar while the mouse is on it. */
    void paintOverChildren (juce::Graphics& g) override;
    /** Where the collapse arrow points (0 up, 1 right, 2 down, 3 left), or -1 when a double-click
        does nothing (no click mode, no draggable bar). */
    int getCollapseArrowDirection() const;
    /** Draws the collapse arrow over the bar, twice the bar's size, when there is one. */
    void paintCollapseArrow (juce::Graphics& g);

    zek::Orientation orientation;
    zek::Percentage ratio;
    zek::OwnedPointer<Widget> first;
    zek::Real firstMinimumSize;
    zek::Real firstMaximumSize;
    zek::Boolean firstExpanded;
    zek::OwnedPointer<Widget> second;
    zek::Real secondMinimumSize;
    zek::Real secondMaximumSize;
    zek::Boolean secondExpanded;
    zek::Boolean haveResizeBar;
    zek::Boolean miniResizeBar;
    zek::Boolean resizeOtherDimension;
    ExpandMode resizeBarClick;

private:
    juce::StretchableLayoutManager layoutManager;
    std::unique_ptr<juce::Component> resizeBar;
    bool updatingRatioFromBar = false;

    bool isVertical() const noexcept;
    void rebuildResizeBar();
    void applyResizeBarItem();
    void applyChildItems();
};

/** The meta-class "SplitLayout": base "CompositeWidget". */
class SplitLayoutClass : public zek::CppClassOf<SplitLayout, SplitLayoutClass>
{
public:
    SplitLayoutClass();
};

} // namespace flox
