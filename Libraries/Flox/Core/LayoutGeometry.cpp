/*
 * Computes a widget's pixel sizes and its placement from plain settings and the answers of a
 * LayoutSubject. Settings become pixels through truncateToPixels() and pixel counts are added
 * through addPixels(), so extreme values end at a bound instead of overflowing. The computations
 * ask the subject for a size and combine it with computeMargins() and clampSize(); the order of
 * these two differs between them and changes the result. The parent's size is kept after the first
 * request, so a geometry belongs to one computation.
 */
#include "Flox/Core/LayoutGeometry.h"

#include "Flox/Core/Alignment.h"
#include "Flox/Core/SizeDependency.h"

#include <cmath>
#include <limits>

namespace flox
{

namespace
{
    /** A pixel count from a real: truncated toward zero, NaN as 0, kept within the geometry's range
        (a float-to-int conversion out of range is undefined). */
    int truncateToPixels (double value) noexcept
    {
        // The clamp below works by comparisons, which are false for NaN, so NaN would pass through
        // it to the conversion; it has to be caught first. An infinity is clamped like any large
        // value.
        if (std::isnan (value))
            return 0;

        const double limit = (double) LayoutGeometry::maxPixels;
        return (int) std::trunc (juce::jlimit (-limit, limit, value));
    }

    /** The sum of pixel counts, saturated to the range of int. */
    int addPixels (juce::int64 a, juce::int64 b, juce::int64 c = 0) noexcept
    {
        const auto sum = a + b + c;
        return (int) juce::jlimit ((juce::int64) std::numeric_limits<int>::min(),
                                   (juce::int64) std::numeric_limits<int>::max(), sum);
    }

    /** A margin in pixels; a percent margin counts in halves of a percent of the reference. */
    int marginToPixels (double margin, bool inPercent, int reference) noexcept
    {
        // margin / 200 x reference, multiplied first: 58 % of 100 is 29, not the 28 that the
        // rounding of 0.29 x 100 would truncate to.
        return truncateToPixels (inPercent ? margin * (double) reference / 200.0 : margin);
    }

    /** A size limit in pixels; a percent limit is itself the fraction of the reference. */
    int limitToPixels (double limit, bool inPercent, int reference) noexcept
    {
        // No division by 200 here: on a width of 400 a limit of 0.25 gives 100 pixels, while a
        // margin of 25 gives 50.
        return truncateToPixels (inPercent ? limit * (double) reference : limit);
    }

    /** Half of a difference, rounded down also when it is negative. */
    int halfRoundedDown (int difference) noexcept
    {
        // Plain division truncates toward zero and would turn -3 into -1; this gives -((3 + 1) /
        // 2) = -2. The negation is done in 64 bits because the smallest int has no positive
        // counterpart.
        return difference >= 0 ? difference / 2 : -((-(juce::int64) difference + 1) / 2);
    }

    // A widget larger than the room gets a negative offset: 105 pixels in 100 give -3 when centred
    // and -5 at the end. Other alignments begin at 0.
    int alignedOffset (int alignment, int available, int size) noexcept
    {
        const auto spare = addPixels (available, -(juce::int64) size);

        switch (alignment)
        {
            case Alignment::center: return halfRoundedDown (spare);
            case Alignment::end:    return spare;
            default:                return 0;
        }
    }
}

//==============================================================================
bool LayoutSettings::marginsNeedReferenceSize() const noexcept
{
    return marginsInPercent
        && (topMargin != 0.0 || bottomMargin != 0.0 || leftMargin != 0.0 || rightMargin != 0.0);
}

bool LayoutSettings::constraintsNeedReferenceSize() const noexcept
{
    return sizeConstraintsInPercent
        && (minWidth.has_value() || maxWidth.has_value() || minHeight.has_value() || maxHeight.has_value());
}

//==============================================================================
LayoutGeometry::LayoutGeometry (const LayoutSettings& s, LayoutSubject& w) noexcept
    : settings (s), subject (w)
{
}

LayoutSize LayoutGeometry::getParentSizeOnce()
{
    // Empty means not asked yet. The kept size is not refreshed, so a geometry held across a
    // resize of the parent would compute with the old one.
    if (! parentSize.has_value())
        parentSize = subject.getParentSize();

    return *parentSize;
}

LayoutMargins LayoutGeometry::computeMargins (const LayoutSettings& settings, LayoutSize reference)
{
    const auto percent = settings.marginsInPercent;

    return { marginToPixels (settings.leftMargin,   percent, reference.width),
             marginToPixels (settings.rightMargin,  percent, reference.width),
             marginToPixels (settings.topMargin,    percent, reference.height),
             marginToPixels (settings.bottomMargin, percent, reference.height) };
}

LayoutSize LayoutGeometry::clampSize (const LayoutSettings& settings, LayoutSize size, LayoutSize reference)
{
    const auto percent = settings.sizeConstraintsInPercent;

    // With limits 200 and 150 a width of 100 goes up to 200, then down to 150. Percent limits need
    // a real reference: against 0 x 0 a percent maximum brings the size to 0.
    if (settings.minWidth)  size.width  = std::max (size.width,  limitToPixels (*settings.minWidth,  percent, reference.width));
    if (settings.maxWidth)  size.width  = std::min (size.width,  limitToPixels (*settings.maxWidth,  percent, reference.width));
    if (settings.minHeight) size.height = std::max (size.height, limitToPixels (*settings.minHeight, percent, reference.height));
    if (settings.maxHeight) size.height = std::min (size.height, limitToPixels (*settings.maxHeight, percent, reference.height));

    return size;
}

LayoutSize LayoutGeometry::getDefaultSize()
{
    // Leaving before margins and limits matters: otherwise a minimum width would still reserve
    // room for a hidden widget.
    if (subject.isHidden())
        return {};

    LayoutSize size;
    subject.computeDefaultSize (size.width, size.height);

    LayoutSize reference;

    if (settings.marginsNeedReferenceSize() || settings.constraintsNeedReferenceSize())
        reference = getParentSizeOnce();

    const auto margins = computeMargins (reference);
    size.width  = addPixels (size.width,  margins.left, margins.right);
    size.height = addPixels (size.height, margins.top,  margins.bottom);

    // The limits bound the size with its margins.
    return clampSize (size, reference);
}

int LayoutGeometry::getSizeDependency() const
{
    // Compared before truncation: limits of 50.2 and 50.8 both become 50 pixels but do not count
    // as fixed.
    const auto fixed = [] (const std::optional<double>& minimum, const std::optional<double>& maximum)
    {
        return minimum.has_value() && maximum.has_value() && *minimum == *maximum;
    };

    if (fixed (settings.minWidth, settings.maxWidth) || fixed (settings.minHeight, settings.maxHeight))
        return SizeDependency::noSizeDependency;

    return subject.getSizeDependency();
}

int LayoutGeometry::getDependentSize (int otherDimension)
{
    const auto dependency = getSizeDependency();
    const auto parent = getParentSizeOnce();

    // The 0 fills the place of the dimension being sought, and its limited value is dropped. With
    // a maximum width of 300, a given width of 500 asks the widget for its height at 300.
    if (dependency == SizeDependency::widthDependsOnHeight)
        otherDimension = clampSize ({ 0, otherDimension }, parent).height;
    else if (dependency == SizeDependency::heightDependsOnWidth)
        otherDimension = clampSize ({ otherDimension, 0 }, parent).width;

    // The other dimension goes to the widget as it is, margins included.
    const auto dependent = subject.getDependentSize (otherDimension);
    const auto margins = computeMargins (parent);

    if (dependency == SizeDependency::widthDependsOnHeight)
        return addPixels (dependent, margins.left, margins.right);

    if (dependency == SizeDependency::heightDependsOnWidth)
        return addPixels (dependent, margins.top, margins.bottom);

    return dependent;
}

LayoutSize LayoutGeometry::getSizeInArea (LayoutSize area)
{
    const auto stretchH = settings.stretchInParentHorizontal;
    const auto stretchV = settings.stretchInParentVertical;
    // Taken from the subject itself, so equal limits do not switch the dependency off here; the
    // clamp below enforces them.
    const auto dependency = subject.getSizeDependency();

    LayoutSize size;

    if (dependency != SizeDependency::noSizeDependency)
    {
        LayoutSize natural;

        if (! stretchH || ! stretchV)
        {
            natural = area;
            subject.computeDefaultSize (natural.width, natural.height);
        }

        // A natural size of 0 falls back to the offered area: 0 in an area 300 wide gives 300.
        const auto width  = (! stretchH && natural.width  != 0) ? natural.width  : area.width;
        const auto height = (! stretchV && natural.height != 0) ? natural.height : area.height;

        if (dependency == SizeDependency::heightDependsOnWidth)
            size = { width, subject.getDependentSize (width) };
        else
            size = { subject.getDependentSize (height), height };
    }
    else
    {
        size = area;
        subject.computeDefaultSize (size.width, size.height);

        if (stretchH) size.width  = area.width;
        if (stretchV) size.height = area.height;
    }

    // Here the limits bound the size before margins, with the area as reference: 80 wide with
    // margins of 10 and 10 under a maximum of 90 gives 100, where getDefaultSize() gives 90.
    size = clampSize (size, area);

    const auto margins = computeMargins (area);
    return { addPixels (size.width,  margins.left, margins.right),
             addPixels (size.height, margins.top,  margins.bottom) };
}

juce::Rectangle<int> LayoutGeometry::placeInBounds (juce::Rectangle<int> bounds)
{
    const auto margins = computeMargins (settings.marginsNeedReferenceSize() ? getParentSizeOnce() : LayoutSize {});

    // Margins wider than the bounds leave 0 rather than a negative size.
    const auto availableWidth  = std::max (0, addPixels (bounds.getWidth(),  -(juce::int64) margins.left, -(juce::int64) margins.right));
    const auto availableHeight = std::max (0, addPixels (bounds.getHeight(), -(juce::int64) margins.top,  -(juce::int64) margins.bottom));

    const auto alignH = settings.horizontalAlignment;
    const auto alignV = settings.verticalAlignment;

    LayoutSize natural { availableWidth, availableHeight };

    if (alignH != Alignment::stretch || alignV != Alignment::stretch)
    {
        subject.computeDefaultSize (natural.width, natural.height);

        // The parent is walked only when percent limits need it; pixel limits ignore the reference.
        natural = clampSize (natural, settings.constraintsNeedReferenceSize() ? getParentSizeOnce() : LayoutSize {});
    }

    // A stretched axis takes all that remains, and the limits do not apply to it.
    const auto width  = alignH != Alignment::stretch ? natural.width  : availableWidth;
    const auto height = alignV != Alignment::stretch ? natural.height : availableHeight;

    // Bounds at x 10 and 200 wide with a left margin of 20 leave 180; a centred width of 100 then
    // sits at 10 + 20 + 40 = 70.
    const auto x = addPixels (bounds.getX(), margins.left, alignedOffset (alignH, availableWidth, width));
    const auto y = addPixels (bounds.getY(), margins.top,  alignedOffset (alignV, availableHeight, height));

    return { x, y, width, height };
}

} // namespace flox
