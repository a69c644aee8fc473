#pragma once

#include "PalvoSDK/Type/Canvas.h"
#include "PalvoSDK/Type/MediaEnumerations.h"
#include "Zek/Atomic/AsyncTrigger.h"
#include "Zek/Atomic/Percentage.h"

namespace palvo
{

class CanvasValueClass;
class HorizontalCanvasValueClass;
class VerticalCanvasValueClass;
class ClampedHorizontalCanvasValueClass;
class ClampedVerticalCanvasValueClass;

//==============================================================================
/**
    One coordinate or extent of a 2D layout, stored as a fraction of a dimension of the canvas in
    which its element is placed (0 and 1 are the two edges): the width for horizontal values, the
    height for vertical ones. It is shown and typed in the display unit of the engine's configuration
    (percents, pixels or meters of that canvas; percents where the canvas lacks the unit).

    An amount given in pixels or meters before the canvas is known stays pending, with the old
    fraction, and is converted as soon as the canvas has that dimension: at once when possible, else
    on each delivery of the value's conversion trigger by the current service, at most 100 times in
    a row. Setting the fraction cancels a pending conversion. Values of class default instances never
    convert.

    Like every object it is used by the thread of its service, one at a time.
*/
class CanvasValue : public zek::UnboundedPercentage
{
public:
    CanvasValue (zek::Class* cls, double fraction);
    ~CanvasValue() override;

    /** Sets the fraction (notified as asked), cancels the conversion trigger and its retries; the
        pending amount itself stays. */
    void setFraction (double fraction, zek::Notify notify = zek::Notify::yes);
    /** Makes amount in unit (a CanvasUnit element value) pending, then tries to convert it. */
    void setValueInUnit (double amount, int unit);
    void setValueInPixels (double amount)       { setValueInUnit (amount, canvasUnits::pixels); }
    /** Converts the pending amount through the canvas, or schedules a retry; see the class comment. */
    void resolvePendingValue();
    /** The fraction, after a conversion attempt when one is scheduled. */
    double getResolvedValue();
    /** The pending amount when it is in pixels; else the resolved fraction times the canvas width or height. */
    double getValueInPixels();
    /** The engine's current canvas unit when this value's canvas supports it, else percents. */
    int getDisplayUnit() const;

    bool isConversionPending() const noexcept   { return conversionTrigger.isPending(); }
    int getPendingUnit() const noexcept         { return pendingUnit; }
    double getPendingValue() const noexcept     { return pendingValue; }
    int getRetryCount() const noexcept          { return retryCount; }
    /** The trigger that the current service delivers to retry a conversion. */
    zek::AsyncTrigger& getConversionTrigger() noexcept  { return conversionTrigger; }

    /** The width (horizontal) or height (vertical) of the canvas in unit: the resolution for pixels,
        the size for meters, 100 for percents. */
    virtual float getCanvasDimension (const Canvas& canvas, int unit) const = 0;

    static CanvasValueClass* getStaticClass() noexcept;

    //==============================================================================
    /** Takes the fraction through setFraction, so that it cancels a pending conversion. */
    void setValueFromDouble (double fraction) override;
    /** The Real rule, then the "minimum" of the parent's declaration (or class) when the parent has one. */
    double getMinimum() const override;
    double getMaximum() const override;
    /** 0.01 / d in pixels, 0.000001 / d otherwise (d: the dimension in the display unit; 0 when d is 0). */
    double getResolution() const override;
    /** 1 / d in pixels, 0.01 / d in meters, 0.1 / d in percents (0 when d is 0). */
    double getDefaultStep() const override;
    /** Steps from the pixel or meter tables when the display unit is one of them; else a power of ten. */
    double getIncrement (double magnitude, double& factor) const override;
    /** "m", "px" or "%". */
    juce::String getUnit() const override;
    /** Clamped to the range only when the parent's declaration gives a "minimum" or a "maximum". */
    double constrain (double value) const override;
    /** A number with an optional suffix "%", "px" or "m" (else the display unit); always true. */
    bool parseText (const juce::String& text, juce::String& message) override;
    /** The stored fraction times the dimension in the display unit, without unit. */
    juce::String toString() const override;
    /** A delivery of the conversion trigger retries the conversion. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** Another canvas value takes the pending amount (converted on its own canvas) or the fraction. */
    bool copyTo (zek::Object& target) const override;
    /** True for a canvas value of the same class or a Pixels target; else the number rule. */
    bool isConvertibleTo (zek::Object& target) override;
    /** A Pixels target takes the fraction times the pixel dimension of its own canvas. */
    bool assignTo (zek::Object& target) const override;

private:
    zek::AsyncTrigger conversionTrigger;
    int retryCount = 0;
    int pendingUnit = canvasUnits::percents;
    double pendingValue = 0.0;

    float getDimensionInDisplayUnit (int& unit) const;
    /** The real attribute of the parent's declaration, else of the parent's class, else fallback. */
    double getParentRealAttribute (const juce::String& name, double fallback) const;
};

/** A fraction of the canvas width. */
class HorizontalCanvasValue : public CanvasValue
{
public:
    explicit HorizontalCanvasValue (double fraction = 0.0);
    float getCanvasDimension (const Canvas& canvas, int unit) const override;
    static HorizontalCanvasValueClass* getStaticClass() noexcept;

protected:
    HorizontalCanvasValue (zek::Class* cls, double fraction) : CanvasValue (cls, fraction) {}
};

/** A fraction of the canvas height. */
class VerticalCanvasValue : public CanvasValue
{
public:
    explicit VerticalCanvasValue (double fraction = 0.0);
    float getCanvasDimension (const Canvas& canvas, int unit) const override;
    static VerticalCanvasValueClass* getStaticClass() noexcept;

protected:
    VerticalCanvasValue (zek::Class* cls, double fraction) : CanvasValue (cls, fraction) {}
};

/** A horizontal value always constrained to [0, 1]. */
class ClampedHorizontalCanvasValue : public HorizontalCanvasValue
{
public:
    ClampedHorizontalCanvasValue();
    double constrain (double value) const override      { return juce::jlimit (0.0, 1.0, value); }
    static ClampedHorizontalCanvasValueClass* getStaticClass() noexcept;
};

/** A vertical value always constrained to [0, 1]. */
class ClampedVerticalCanvasValue : public VerticalCanvasValue
{
public:
    ClampedVerticalCanvasValue();
    double constrain (double value) const override      { return juce::jlimit (0.0, 1.0, value); }
    static ClampedVerticalCanvasValueClass* getStaticClass() noexcept;
};

/** The abstract "CanvasValue": base "UnboundedPercentage", allowedCharacters "+-*\/0123456789.%pxm". */
class CanvasValueClass : public zek::CppClassOf<CanvasValue, CanvasValueClass>
{
public:
    CanvasValueClass();
};

class HorizontalCanvasValueClass : public zek::CppClassOf<HorizontalCanvasValue, HorizontalCanvasValueClass>
{
public:
    HorizontalCanvasValueClass();
};

class VerticalCanvasValueClass : public zek::CppClassOf<VerticalCanvasValue, VerticalCanvasValueClass>
{
public:
    VerticalCanvasValueClass();
};

/** Declares minimum 0.0 and maximum 1.0. */
class ClampedHorizontalCanvasValueClass : public zek::CppClassOf<ClampedHorizontalCanvasValue, ClampedHorizontalCanvasValueClass>
{
public:
    ClampedHorizontalCanvasValueClass();
};

/** Declares minimum 0.0 and maximum 1.0. */
class ClampedVerticalCanvasValueClass : public zek::CppClassOf<ClampedVerticalCanvasValue, ClampedVerticalCanvasValueClass>
{
public:
    ClampedVerticalCanvasValueClass();
};

/** Among the first count - 1 steps of table, the one nearest to magnitude on a logarithmic scale
    (the first on a tie); factor receives the next step divided by it. */
double findNearestIncrement (const double* table, int count, double magnitude, double& factor);

} // namespace palvo
