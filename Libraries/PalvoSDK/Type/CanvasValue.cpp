/*
 * Turns amounts in pixels, meters or percents into fractions of the canvas width or height, and
 * back into text and editing steps. setValueInUnit notes an amount and its unit, then
 * resolvePendingValue divides it by the dimension that the horizontal or vertical subclass reads
 * from the canvas. While that dimension is 0 the amount waits, and the conversion trigger leads
 * through variableChanged to the next attempt. A successful conversion ends in setFraction, which
 * also stops the trigger. Text, resolution and default step go through the dimension in the
 * display unit, so their results depend on the engine's current unit.
 */
#include "PalvoSDK/Type/CanvasValue.h"

#include "PalvoSDK/Type/Size2d.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Core/AttributesHost.h"

#include <cmath>

namespace palvo
{

namespace
{
    /** Conversions tried in a row while the canvas has no dimension in the pending unit. */
    constexpr int maximumRetries = 100;

    // Must ascend. findNearestIncrement never returns the last entry, which only serves the factor
    // of the one before: 20000 / 10000 = 2.
    constexpr double pixelSteps[] = { 0.01, 0.1, 1, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000 };
    constexpr double meterSteps[] = { 0.0001, 0.0005, 0.001, 0.005, 0.01, 0.05, 0.1, 0.5, 1, 5, 10, 50, 100, 500, 1000 };

    /** Axis 0 (width) or 1 (height) of the canvas: its resolution for pixels, its size for meters,
        100 for percents. */
    float getCanvasDimensionOnAxis (const Canvas& canvas, int unit, int axis)
    {
        // Any unit but pixels and meters ends in the default case, so percents have a dimension
        // without a canvas and never need a retry.
        switch (unit)
        {
            case canvasUnits::pixels:   return canvas.getResolution()[axis];
            case canvasUnits::meters:   return canvas.getSize()[axis];
            default:                    return 100.0f;
        }
    }
}

// Compares logarithms, so that nearness is a matter of ratio and not of difference. For 30 in the
// pixel table, 20 is off by a factor of 1.5 and 50 by about 1.67, so the result is 20 with factor
// 50 / 20 = 2.5. Needs a magnitude above 0 and at least two entries; the loop stops one short so
// that table[best + 1] exists.
double findNearestIncrement (const double* table, int count, double magnitude, double& factor)
{
    int best = 0;
    double bestDistance = std::numeric_limits<double>::infinity();
    const auto target = std::log (magnitude);

    for (int i = 0; i < count - 1; ++i)
    {
        const auto distance = std::abs (std::log (table[i]) - target);

        if (distance < bestDistance)
        {
            best = i;
            bestDistance = distance;
        }
    }

    factor = table[best + 1] / table[best];
    return table[best];
}

//==============================================================================
CanvasValue::CanvasValue (zek::Class* cls, double fraction)
    : UnboundedPercentage (fraction)
{
    if (cls != nullptr)
        setClass (cls);

    // As the parent, this value gets the trigger's deliveries in variableChanged.
    conversionTrigger.setParent (this);
}

CanvasValue::~CanvasValue() = default;

CanvasValueClass* CanvasValue::getStaticClass() noexcept     { return CanvasValueClass::getInstance(); }

void CanvasValue::setFraction (double fraction, zek::Notify notify)
{
    Real::setValue (fraction, notify);
    // Without this, the next delivery would overwrite the new fraction with the converted pending
    // amount.
    conversionTrigger.untrig();
    retryCount = 0;
}

void CanvasValue::setValueInUnit (double amount, int unit)
{
    pendingValue = amount;
    pendingUnit = unit;
    // A new amount gets the full number of tries, even if the previous one had used them up.
    retryCount = 0;
    resolvePendingValue();
}

void CanvasValue::resolvePendingValue()
{
    // Default instances keep the amount and its unit unconverted and schedule nothing.
    if (hasFlag (defaultInstance))
        return;

    const auto dimension = getCanvasDimension (getElementCanvas (*this), pendingUnit);

    if (dimension == 0.0f)
    {
        // No canvas yet (or one without that dimension): the old fraction stays until a later try.
        if (retryCount >= maximumRetries)
            return;

        ++retryCount;
        conversionTrigger.trig();
        return;
    }

    // 960 pixels on a canvas 1920 wide give 0.5; 25 percents give 25 / 100 = 0.25.
    const auto fraction = pendingValue / (double) dimension;

    if (auto* parent = getParent())
    {
        // The owner sees the converted value as data it already had, not as an edit to react to.
        const zek::ScopedLoadingState loading (*parent);
        setFraction (fraction);

        if (auto* size = dynamic_cast<Size2d*> (parent))
            size->updateRatio();
    }
    else
    {
        setFraction (fraction);
    }

    // Cleared only after setFraction, so getValueInPixels still answers with the exact pixel
    // amount during its notification. Percents then mark that no pixel or meter amount is left,
    // which copyTo and getValueInPixels test.
    pendingValue = 0.0;
    pendingUnit = canvasUnits::percents;
}

double CanvasValue::getResolvedValue()
{
    if (conversionTrigger.isPending())
        resolvePendingValue();

    return getValue();
}

double CanvasValue::getValueInPixels()
{
    // A waiting pixel amount is exact and needs no canvas. Waiting meters are converted first; if
    // that fails, the old fraction is used.
    if (pendingUnit == canvasUnits::pixels)
        return pendingValue;

    return getResolvedValue() * (double) getCanvasDimension (getElementCanvas (*this), canvasUnits::pixels);
}

int CanvasValue::getDisplayUnit() const
{
    const auto unit = getCurrentCanvasUnit (*this);
    return getElementCanvas (*this).supportsUnit (unit) ? unit : (int) canvasUnits::percents;
}

float CanvasValue::getDimensionInDisplayUnit (int& unit) const
{
    // Hands back the unit together with its dimension, so that callers choose their constants for
    // the same unit that the dimension is measured in.
    unit = getDisplayUnit();
    return getCanvasDimension (getElementCanvas (*this), unit);
}

double CanvasValue::getParentRealAttribute (const juce::String& name, double fallback) const
{
    auto* parent = getParent();

    if (parent == nullptr || parent->getDeclaration() == nullptr)
        return fallback;

    if (auto* cls = parent->getClass())
        return cls->getRealAttribute (parent->getDeclaration(), name, fallback);

    return parent->getDeclaration()->getRealAttribute (name, fallback);
}

//==============================================================================
void CanvasValue::setValueFromDouble (double fraction)
{
    setFraction (fraction);
}

double CanvasValue::getMinimum() const
{
    return getParentRealAttribute ("minimum", Real::getMinimum());
}

double CanvasValue::getMaximum() const
{
    return getParentRealAttribute ("maximum", Real::getMaximum());
}

double CanvasValue::getResolution() const
{
    int unit;
    const auto dimension = (double) getDimensionInDisplayUnit (unit);

    if (dimension == 0.0)
        return 0.0;

    // Scaled down to a fraction: on 1920 pixels, a hundredth of a pixel is about 0.0000052.
    return (unit == canvasUnits::pixels ? 0.01 : 0.000001) / dimension;
}

double CanvasValue::getDefaultStep() const
{
    int unit;
    const auto dimension = (double) getDimensionInDisplayUnit (unit);

    if (dimension == 0.0)
        return 0.0;

    // In percents the step is 0.1 / 100 = 0.001, a tenth of a percent of the canvas.
    switch (unit)
    {
        case canvasUnits::meters:   return 0.01 / dimension;
        case canvasUnits::pixels:   return 1.0 / dimension;
        default:                    return 0.1 / dimension;
    }
}

double CanvasValue::getIncrement (double magnitude, double& factor) const
{
    int unit;
    const auto dimension = getDimensionInDisplayUnit (unit);

    if (dimension != 0.0f && magnitude > 0.0)
    {
        // The table step is returned in the display unit, not divided by the dimension as in
        // getDefaultStep.
        if (unit == canvasUnits::pixels)
            return findNearestIncrement (pixelSteps, (int) std::size (pixelSteps), magnitude, factor);

        if (unit == canvasUnits::meters)
            return findNearestIncrement (meterSteps, (int) std::size (meterSteps), magnitude, factor);
    }

    return UnboundedPercentage::getIncrement (magnitude, factor);
}

juce::String CanvasValue::getUnit() const
{
    switch (getDisplayUnit())
    {
        case canvasUnits::meters:   return "m";
        case canvasUnits::pixels:   return "px";
        default:                    return "%";
    }
}

double CanvasValue::constrain (double value) const
{
    auto* parent = getParent();
    auto* declaration = parent != nullptr ? parent->getDeclaration() : nullptr;

    // Limits that come only from the parent's class do not clamp. Once the declaration has one of
    // the two, both ends apply, the other one coming from the class or from Real.
    if (declaration != nullptr && (declaration->hasAttribute ("minimum") || declaration->hasAttribute ("maximum")))
        return juce::jlimit (getMinimum(), getMaximum(), value);

    return value;
}

bool CanvasValue::parseText (const juce::String& text, juce::String&)
{
    auto rest = text;
    int unit;

    if (rest.endsWith ("%"))
    {
        rest = rest.dropLastCharacters (1);
        unit = canvasUnits::percents;
    }
    else if (rest.endsWith ("px"))
    {
        rest = rest.dropLastCharacters (2);
        unit = canvasUnits::pixels;
    }
    else if (rest.endsWith ("m"))
    {
        rest = rest.dropLastCharacters (1);
        unit = canvasUnits::meters;
    }
    else
    {
        unit = getDisplayUnit();
    }

    // Trimmed after the suffix is gone, so "50 %" reads as 50. Without a canvas, a pixel or meter
    // amount is still accepted and stays pending.
    setValueInUnit (zek::readLeadingDouble (rest.trim()), unit);
    return true;
}

juce::String CanvasValue::toString() const
{
    int unit;
    // Uses the stored fraction without trying a conversion, so a waiting amount does not show yet.
    // 0.5 on 1920 pixels gives 960.
    return zek::doubleToText (getValue() * (double) getDimensionInDisplayUnit (unit));
}

void CanvasValue::variableChanged (zek::Object& variable, zek::Object&)
{
    if (&variable == &conversionTrigger && ! hasFlag (defaultInstance))
        resolvePendingValue();
}

// Since a waiting amount is not turned into a fraction here, 960 pixels can become 0.5 on a target
// canvas 1920 wide and 0.25 on one 3840 wide.
bool CanvasValue::copyTo (zek::Object& target) const
{
    if (&target == this)
        return true;

    auto* value = dynamic_cast<CanvasValue*> (&target);

    if (value == nullptr)
        return UnboundedPercentage::copyTo (target);

    zek::copyClassToSameType (*this, target);

    // A pending amount travels as such and is converted on the target's own canvas.
    if (pendingUnit != canvasUnits::percents)
        value->setValueInUnit (pendingValue, pendingUnit);
    else
        value->setFraction (const_cast<CanvasValue*> (this)->getResolvedValue());

    return true;
}

bool CanvasValue::isConvertibleTo (zek::Object& target)
{
    // Two objects without a class do not count as having the same one.
    if (target.getClass() != nullptr && target.getClass() == getClass())
        return true;

    if (dynamic_cast<zek::Pixels*> (&target) != nullptr)
        return true;

    return UnboundedPercentage::isConvertibleTo (target);
}

bool CanvasValue::assignTo (zek::Object& target) const
{
    auto& self = const_cast<CanvasValue&> (*this);

    if (target.getClass() != nullptr && target.getClass() == self.getClass())
        return copyTo (target);

    if (auto* pixels = dynamic_cast<zek::Pixels*> (&target))
    {
        // The canvas is the target's, but the axis is this value's: a vertical 0.5 gives 540 on a
        // canvas 1080 high.
        const auto dimension = getCanvasDimension (getElementCanvas (target), canvasUnits::pixels);
        pixels->setValue (self.getResolvedValue() * (double) dimension);
        return true;
    }

    return UnboundedPercentage::assignTo (target);
}

//==============================================================================
HorizontalCanvasValue::HorizontalCanvasValue (double fraction)
    : CanvasValue (HorizontalCanvasValueClass::getInstance(), fraction)
{
}

float HorizontalCanvasValue::getCanvasDimension (const Canvas& canvas, int unit) const
{
    return getCanvasDimensionOnAxis (canvas, unit, 0);
}

HorizontalCanvasValueClass* HorizontalCanvasValue::getStaticClass() noexcept    { return HorizontalCanvasValueClass::getInstance(); }

VerticalCanvasValue::VerticalCanvasValue (double fraction)
    : CanvasValue (VerticalCanvasValueClass::getInstance(), fraction)
{
}

float VerticalCanvasValue::getCanvasDimension (const Canvas& canvas, int unit) const
{
    return getCanvasDimensionOnAxis (canvas, unit, 1);
}

VerticalCanvasValueClass* VerticalCanvasValue::getStaticClass() noexcept        { return VerticalCanvasValueClass::getInstance(); }

// Goes through the protected constructor to pass its own class; the public one would install
// HorizontalCanvasValueClass.
ClampedHorizontalCanvasValue::ClampedHorizontalCanvasValue()
    : HorizontalCanvasValue (ClampedHorizontalCanvasValueClass::getInstance(), 0.0)
{
}

ClampedHorizontalCanvasValueClass* ClampedHorizontalCanvasValue::getStaticClass() noexcept  { return ClampedHorizontalCanvasValueClass::getInstance(); }

ClampedVerticalCanvasValue::ClampedVerticalCanvasValue()
    : VerticalCanvasValue (ClampedVerticalCanvasValueClass::getInstance(), 0.0)
{
}

ClampedVerticalCanvasValueClass* ClampedVerticalCanvasValue::getStaticClass() noexcept      { return ClampedVerticalCanvasValueClass::getInstance(); }

//==============================================================================
CanvasValueClass::CanvasValueClass()
    : CppClassOf ({ "UnboundedPercentage", true, { { "allowedCharacters", "\"+-*/0123456789.%pxm\"" } } })
{
}

HorizontalCanvasValueClass::HorizontalCanvasValueClass() : CppClassOf ({ "CanvasValue" }) {}
VerticalCanvasValueClass::VerticalCanvasValueClass() : CppClassOf ({ "CanvasValue" }) {}

// These attributes do not clamp by themselves, as CanvasValue::constrain looks at the parent's
// declaration; the override of constrain in the value type does, so both must keep the same range.
ClampedHorizontalCanvasValueClass::ClampedHorizontalCanvasValueClass()
    : CppClassOf ({ "HorizontalCanvasValue", false, { { "minimum", "0.0" }, { "maximum", "1.0" } } })
{
}

ClampedVerticalCanvasValueClass::ClampedVerticalCanvasValueClass()
    : CppClassOf ({ "VerticalCanvasValue", false, { { "minimum", "0.0" }, { "maximum", "1.0" } } })
{
}

} // namespace palvo
