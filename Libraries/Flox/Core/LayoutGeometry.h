#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace flox
{

//==============================================================================
/** A widget's layout settings as plain numbers: what LayoutOptions holds, read once for one
    computation. Alignments and the size dependency use the element values of Alignment and
    SizeDependency. */
struct LayoutSettings
{
    bool marginsInPercent = false;
    double topMargin = 0.0, bottomMargin = 0.0, leftMargin = 0.0, rightMargin = 0.0;

    int horizontalAlignment = 0;
    int verticalAlignment = 0;
    bool stretchInParentHorizontal = false;
    bool stretchInParentVertical = false;

    bool sizeConstraintsInPercent = false;
    /** The enabled size limits; an empty one does not apply. */
    std::optional<double> minWidth, maxWidth, minHeight, maxHeight;

    /** Percent margins of which at least one is not 0: only then do the margins depend on a size. */
    bool marginsNeedReferenceSize() const noexcept;
    /** Percent limits of which at least one is enabled: only then do the limits depend on a size. */
    bool constraintsNeedReferenceSize() const noexcept;
};

/** A width and a height in pixels. */
struct LayoutSize
{
    int width = 0;
    int height = 0;

    bool operator== (const LayoutSize& other) const noexcept   { return width == other.width && height == other.height; }
    bool operator!= (const LayoutSize& other) const noexcept   { return ! operator== (other); }
};

/** The four margins in pixels. */
struct LayoutMargins
{
    int left = 0, right = 0, top = 0, bottom = 0;

    bool operator== (const LayoutMargins& other) const noexcept
    {
        return left == other.left && right == other.right && top == other.top && bottom == other.bottom;
    }
};

//==============================================================================
/** What the layout computations need to know of the widget they place. A widget answers through
    an adapter; tests answer with plain numbers. */
class LayoutSubject
{
public:
    virtual ~LayoutSubject() = default;

    /** True when the widget is hidden (its visibility is inactive). */
    virtual bool isHidden() = 0;
    /** The widget's natural size without margins; width and height come in as starting values. */
    virtual void computeDefaultSize (int& width, int& height) = 0;
    /** The widget's own size dependency (a SizeDependency element value). */
    virtual int getSizeDependency() = 0;
    /** For a size-dependent widget, the dependent dimension for the given other dimension. */
    virtual int getDependentSize (int otherDimension) = 0;
    /** The size of the nearest ancestor widget's component, 100 x 100 when there is none. It walks
        the parent chain: the computations ask for it only when a percent unit needs it. */
    virtual LayoutSize getParentSize() = 0;
};

//==============================================================================
/**
    The sizing and placement rules of a widget's layout options, on plain numbers: margins around
    the widget in pixels or relative to a reference size, minimum and maximum sizes, stretching
    into the area a layout offers, alignment inside the granted bounds, and the dependent
    dimension of widgets whose height follows their width (or the reverse).

    Pixel values coming from settings are truncated toward zero and kept within
    +/- maxPixels, so that absurd values read from a description cannot overflow the sums.
    Message thread only, like the widget it serves.
*/
class LayoutGeometry
{
public:
    /** Neither the settings nor the subject are owned; both must outlive the geometry. */
    LayoutGeometry (const LayoutSettings& settings, LayoutSubject& subject) noexcept;

    /** Pixel quantities derived from settings are kept within this magnitude. */
    static constexpr int maxPixels = 1 << 24;

    /** Margins: pixels as given; percent m gives m / 200 of the reference width (left, right) or
        height (top, bottom). */
    static LayoutMargins computeMargins (const LayoutSettings& settings, LayoutSize reference);
    LayoutMargins computeMargins (LayoutSize reference) const  { return computeMargins (settings, reference); }

    /** Applies the enabled limits (minimum first, then maximum, which thus wins when they cross);
        percent limits c give c x the reference dimension. */
    static LayoutSize clampSize (const LayoutSettings& settings, LayoutSize size, LayoutSize reference);
    LayoutSize clampSize (LayoutSize size, LayoutSize reference) const       { return clampSize (settings, size, reference); }

    /** The widget's default size, margins included and limited: 0 x 0 for a hidden widget. The
        parent's size is asked for only when a percent unit needs it. */
    LayoutSize getDefaultSize();

    /** The widget's size dependency, except none when a dimension is fixed by equal limits. */
    int getSizeDependency() const;

    /** The dependent dimension for the other one: the other one is first limited, then handed to
        the widget; the margins along the dependent dimension are added. */
    int getDependentSize (int otherDimension);

    /** The size the widget takes in an area a layout offers, margins included. */
    LayoutSize getSizeInArea (LayoutSize area);

    /** Where the widget's component goes inside its granted bounds: the margins are taken off,
        then each axis that is not stretched takes the default size (limited against the parent)
        and is placed at the start, centre or end of what remains. */
    juce::Rectangle<int> placeInBounds (juce::Rectangle<int> bounds);

private:
    const LayoutSettings& settings;
    LayoutSubject& subject;
    std::optional<LayoutSize> parentSize;

    LayoutSize getParentSizeOnce();
};

} // namespace flox
