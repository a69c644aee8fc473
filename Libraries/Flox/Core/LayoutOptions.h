#pragma once

#include "Flox/Core/Alignment.h"
#include "Flox/Core/LayoutGeometry.h"
#include "Flox/Core/SizeDependency.h"
#include "Flox/Core/UICoordinatesUnit.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Container/ObjectOption.h"
#include "Zek/Standard/StandardEnumerations.h"

namespace flox
{

class Widget;

//==============================================================================
/**
    How a widget is sized and placed: margins around it (in pixels, or in halves of a percent of
    its parent's size), its alignment inside the bounds its layout grants it, whether it stretches
    over the area a layout offers, and optional minimum and maximum widths and heights (in pixels,
    or as a fraction of a reference size). Every widget holds one as its variable "layoutOptions";
    the widget is its parent.

    Its variables, in order, with their start values:
    - marginsUnit (UICoordinatesUnit): pixels;
    - marginsLink (FrameSidesLink): none; which margins move together when one is edited;
    - topMargin, bottomMargin, leftMargin, rightMargin (Real): 0;
    - horizontalAlignment, verticalAlignment (Alignment): stretch;
    - stretchInParentVertical, stretchInParentHorizontal (Boolean): false;
    - sizeConstraintsUnit (UICoordinatesUnit): pixels;
    - minWidth, maxWidth, minHeight, maxHeight (Option(PositiveReal)): disabled, 0.

    Editing a limit keeps the minimum below the maximum (the edited bound pushes the other one
    back when it crosses it); editing a margin copies it to the margins linked with it. Every
    change re-places the widget's component and tells the widget's parent that its default size
    changed. Descriptions written with the older entries "fixedWidth", "fixedHeight", "margins",
    "leftRightMargins", "topBottomMargins" and plain-number limits still load.

    Message thread only, with its widget. Without an owning widget the computations answer as for
    a visible widget of 100 x 100 with no size dependency and no parent, and apply() does nothing.
*/
class LayoutOptions : public zek::Object
{
public:
    LayoutOptions();
    ~LayoutOptions() override;

    //==============================================================================
    /** The widget these options belong to (their parent), or null. */
    Widget* getWidget() const;

    /** The widget's default size with its margins, limited by the size limits; 0 x 0 for a hidden
        widget. */
    void getDefaultSize (int& width, int& height);
    /** The widget's size dependency; none when minimum and maximum width (or height) are enabled
        and equal, since that dimension is then fixed. */
    int getSizeDependency();
    /** The dependent dimension (margins included) for the given other dimension. */
    int getDependentSize (int otherDimension);
    /** The size the widget takes in an area of the given size that a layout offers, margins
        included. */
    void getSizeInArea (int offeredWidth, int offeredHeight, int& width, int& height);

    /** Places the widget's component inside the widget's bounds. With force, the component's
        resized() runs even when its size does not change. Nothing without a widget component. */
    void apply (bool force);

    /** Fixes the width: both width limits take the value and are enabled. */
    void setFixedWidth (double value);
    /** Fixes the height: both height limits take the value and are enabled. */
    void setFixedHeight (double value);

    /** The size of the nearest ancestor widget's component; 100 x 100 when there is none or it
        has no component yet. */
    void getParentSize (int& width, int& height);
    /** The margins in pixels for a parent of the given size. */
    void computeMargins (int& left, int& right, int& top, int& bottom, int parentWidth, int parentHeight) const;
    /** Applies the enabled size limits against the given reference size. */
    void clampSize (int& width, int& height, int referenceWidth, int referenceHeight) const;
    /** Applies the enabled size limits against the parent's size. */
    void clampSizeToParent (int& width, int& height);

    /** The settings as plain numbers, for LayoutGeometry. */
    LayoutSettings getSettings() const;

    //==============================================================================
    /** Reads the older entries as well (see the class description). An older entry that is not a
        number fails, reported by the importer. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;
    /** Keeps limits ordered and margins linked, re-places the component and tells the widget that
        its default size changed. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    //==============================================================================
    UICoordinatesUnit marginsUnit;
    zek::FrameSidesLink marginsLink;
    zek::Real topMargin;
    zek::Real bottomMargin;
    zek::Real leftMargin;
    zek::Real rightMargin;
    Alignment horizontalAlignment;
    Alignment verticalAlignment;
    zek::Boolean stretchInParentVertical;
    zek::Boolean stretchInParentHorizontal;
    UICoordinatesUnit sizeConstraintsUnit;
    zek::Option<zek::PositiveReal> minWidth;
    zek::Option<zek::PositiveReal> maxWidth;
    zek::Option<zek::PositiveReal> minHeight;
    zek::Option<zek::PositiveReal> maxHeight;

private:
    class WidgetSubject;

    bool linkingMargins = false;

    /** Copies the changed margin to those its link ties to it. */
    void linkMargins (const zek::Real& changedMargin);
    /** Pushes the other bound back when an edited limit crossed it. */
    void keepLimitsOrdered (const zek::Object& changedLimit);
    void notifyDefaultSizeChanged();
};

/** The meta-class "LayoutOptions". */
class LayoutOptionsClass : public zek::CppClassOf<LayoutOptions, LayoutOptionsClass>
{
public:
    LayoutOptionsClass();
};

} // namespace flox
