#pragma once

#include "Zek/Atomic/Number.h"

namespace zek
{

//==============================================================================
/**
    A double-precision number, and the base of the unit classes that differ only in their declared
    range, unit, presets, steps and text forms. Its range comes from the attributes "minimum" and
    "maximum" (declaration first, then class). Its State is a bare real.
*/
class Real : public Number
{
public:
    Real() = default;
    explicit Real (double initialValue) noexcept : value (initialValue) {}

    double getValue() const noexcept    { return value; }
    /** Stores the value when it differs (always when either is a NaN), then signals changed() when
        notify is yes. Not limited: copying never clamps. */
    void setValue (double newValue, Notify notify = Notify::yes)
    {
        // A NaN differs from everything, itself included, so storing one always counts as a change.
        if (value == newValue)
            return;

        value = newValue;

        if (notify == Notify::yes)
            changed();
    }

    //==============================================================================
    double getValueAsDouble() const override    { return value; }
    /** The value as the class takes it (PositiveReal: not negative), notified. */
    void setValueFromDouble (double newValue) override;
    double getMinimum() const override;
    double getMaximum() const override;
    /** "+oo" and "-oo" (the finite limits), else a decimal number with "." and an optional exponent. */
    bool parseText (const juce::String& text, juce::String& message) override;

    //==============================================================================
    /** As Number::assignTo; a plain real into a plain real of the same class looks up the target's
        range once. */
    bool assignTo (Object& target) const override;
    /** Sets the target's value with Real::setValue (never clamped), notified. */
    bool copyTo (Object& target) const override;
    /** The values are equal (a NaN equals nothing). */
    bool equals (const Object& other) const override;
    /** "+oo", "-oo", else the value with six significant digits ("0.5", "1e+06"). */
    juce::String toString() const override;
    void exportTo (ObjectExporter& exporter) const override;
    /** An integer or a real State. */
    bool load (ObjectImporter& importer) override;

protected:
    /** The value as this class stores it from a setter, a text or a State; Real keeps it. */
    virtual double limitValue (double newValue) const   { return newValue; }

    double value = 0.0;
};

/** A real that is never negative: its setters store 0 for a negative value. */
class PositiveReal : public Real
{
public:
    PositiveReal() = default;
    explicit PositiveReal (double initialValue) noexcept : Real (initialValue < 0.0 ? 0.0 : initialValue) {}

    /** A negative value is replaced by 0, then as Real::setValue. */
    void setValue (double newValue, Notify notify = Notify::yes)    { Real::setValue (limitValue (newValue), notify); }

protected:
    double limitValue (double newValue) const override  { return newValue < 0.0 ? 0.0 : newValue; }
};

//==============================================================================
/** A length in meters. */
class Meters : public Real
{
public:
    Meters() = default;
    explicit Meters (double initialValue) noexcept : Real (initialValue) {}

    double getResolution() const override   { return 0.000001; }
    double getDefaultStep() const override  { return 0.01; }

    /** "1 km 234 m 50 cm": the parts whose size is above precision (every part for a precision of 0),
        "0 m" for a zero length. */
    juce::String toLengthText (double precision) const;
};

/** A length in meters that is not below 0 (declared minimum). */
class PositiveMeters : public Meters
{
public:
    PositiveMeters() = default;
    explicit PositiveMeters (double initialValue) noexcept : Meters (initialValue) {}
};

/** A length in millimeters. */
class Millimeters : public Real
{
public:
    Millimeters() = default;
    explicit Millimeters (double initialValue) noexcept : Real (initialValue) {}
};

/** A length in millimeters that is not below 0 (declared minimum). */
class PositiveMillimeters : public Millimeters
{
public:
    PositiveMillimeters() = default;
    explicit PositiveMillimeters (double initialValue) noexcept : Millimeters (initialValue) {}
};

/** A length in pixels, positive or negative. */
class Pixels : public Real
{
public:
    Pixels() = default;
    explicit Pixels (double initialValue) noexcept : Real (initialValue) {}

    double getResolution() const override   { return 0.01; }
    double getDefaultStep() const override  { return 0.5; }
};

/** A length in pixels that is not below 0 (declared minimum). */
class PositivePixels : public Pixels
{
public:
    PositivePixels() = default;
    explicit PositivePixels (double initialValue) noexcept : Pixels (initialValue) {}
};

/** A length in pixels that is not below 1 (declared minimum). */
class StrictlyPositivePixels : public PositivePixels
{
public:
    StrictlyPositivePixels() = default;
    explicit StrictlyPositivePixels (double initialValue) noexcept : PositivePixels (initialValue) {}
};

//==============================================================================
/** A gain held as a linear factor and shown in decibels; constructed as 1 (0 dB, the identity). */
class Decibel : public PositiveReal
{
public:
    Decibel() noexcept : PositiveReal (1.0) {}
    explicit Decibel (double initialGain) noexcept : PositiveReal (initialGain) {}

    /** 20 log10 (gain) with 2 decimals, not below -50.00. */
    juce::String toString() const override;
    /** Decibels to a gain; -50 dB and below give 0. Always true. */
    bool parseText (const juce::String& text, juce::String& message) override;
};

/** A frequency in hertz. */
class Frequency : public PositiveReal
{
public:
    Frequency() = default;
    explicit Frequency (double initialValue) noexcept : PositiveReal (initialValue) {}
};

/** A luminance in nits. */
class Brightness : public PositiveReal
{
public:
    Brightness() = default;
    explicit Brightness (double initialValue) noexcept : PositiveReal (initialValue) {}
};

/** An illuminance in lux, not below 1 (declared minimum). */
class Illuminance : public PositiveReal
{
public:
    Illuminance() = default;
    explicit Illuminance (double initialValue) noexcept : PositiveReal (initialValue) {}
};

/** A luminous flux in lumens. */
class LuminousPower : public PositiveReal
{
public:
    LuminousPower() = default;
    explicit LuminousPower (double initialValue) noexcept : PositiveReal (initialValue) {}
};

//==============================================================================
/** An IEEE 754 half-precision number (sign, 5-bit exponent, 10-bit mantissa) as a float or a double;
    subnormals are normalised, the all-ones exponent gives infinities and NaNs. */
float halfToFloat (juce::uint16 half) noexcept;
double halfToDouble (juce::uint16 half) noexcept;

bool isNaN (float x) noexcept;
bool isNaN (double x) noexcept;
/** Neither a NaN nor beyond the largest finite value. */
bool isFinite (float x) noexcept;
bool isFinite (double x) noexcept;

//==============================================================================
/** The meta-class "Real". */
class RealClass : public CppClassOf<Real, RealClass>                    { public: RealClass(); };
/** The meta-class "PositiveReal". */
class PositiveRealClass : public CppClassOf<PositiveReal, PositiveRealClass>    { public: PositiveRealClass(); };
/** The meta-class "Meters". */
class MetersClass : public CppClassOf<Meters, MetersClass>              { public: MetersClass(); };
/** The meta-class "PositiveMeters". */
class PositiveMetersClass : public CppClassOf<PositiveMeters, PositiveMetersClass>  { public: PositiveMetersClass(); };
/** The meta-class "Millimeters". */
class MillimetersClass : public CppClassOf<Millimeters, MillimetersClass>   { public: MillimetersClass(); };
/** The meta-class "PositiveMillimeters". */
class PositiveMillimetersClass : public CppClassOf<PositiveMillimeters, PositiveMillimetersClass> { public: PositiveMillimetersClass(); };
/** The meta-class "Pixels". */
class PixelsClass : public CppClassOf<Pixels, PixelsClass>              { public: PixelsClass(); };
/** The meta-class "PositivePixels". */
class PositivePixelsClass : public CppClassOf<PositivePixels, PositivePixelsClass>  { public: PositivePixelsClass(); };
/** The meta-class "StrictlyPositivePixels". */
class StrictlyPositivePixelsClass : public CppClassOf<StrictlyPositivePixels, StrictlyPositivePixelsClass> { public: StrictlyPositivePixelsClass(); };
/** The meta-class "Decibel". */
class DecibelClass : public CppClassOf<Decibel, DecibelClass>           { public: DecibelClass(); };
/** The meta-class "Frequency". */
class FrequencyClass : public CppClassOf<Frequency, FrequencyClass>     { public: FrequencyClass(); };
/** The meta-class "Brightness". */
class BrightnessClass : public CppClassOf<Brightness, BrightnessClass>  { public: BrightnessClass(); };
/** The meta-class "Illuminance". */
class IlluminanceClass : public CppClassOf<Illuminance, IlluminanceClass>   { public: IlluminanceClass(); };
/** The meta-class "LuminousPower". */
class LuminousPowerClass : public CppClassOf<LuminousPower, LuminousPowerClass> { public: LuminousPowerClass(); };

} // namespace zek
