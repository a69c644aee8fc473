#pragma once

#include "Zek/Atomic/Number.h"

namespace zek
{

template <class Bounded, class ValueClass, typename Count> struct BoundedValue;

//==============================================================================
/**
    A 32-bit signed integer value, for counts, indexes, ports, channel numbers and the like. The State
    format carries 64 bits; loading keeps the low 32 bits. Its range comes from the integer attributes
    "minimum" and "maximum" (declaration first, then class).
*/
class Integer : public Number
{
public:
    Integer() = default;
    explicit Integer (juce::int32 initialValue) noexcept : value (initialValue) {}

    juce::int32 getValue() const noexcept   { return value; }
    /** Stores the value when it differs, then signals changed() when notify is yes. Subclasses with
        an invariant of their own (BoundedPositiveInteger) limit the value first. */
    virtual void setValue (juce::int32 newValue, Notify notify = Notify::yes);

    //==============================================================================
    double getValueAsDouble() const override    { return (double) value; }
    /** The value rounded to the nearest integer (halves away from zero), notified. */
    void setValueFromDouble (double newValue) override;
    double getMinimum() const override;
    double getMaximum() const override;
    double getResolution() const override       { return 1.0; }
    double getDefaultStep() const override      { return 1.0; }
    /** The step of the series 1, 2, 5, 10, 20, 50 ... 50000000 nearest to magnitude on a logarithmic
        scale, with the factor to the next step (2, 2.5 or 2); 0 and the factor 1 for a magnitude that
        is not above 0. */
    double getIncrement (double magnitude, double& factor) const override;
    /** Clamped to the range, then rounded to the nearest integer (halves away from zero). */
    double constrain (double newValue) const override;
    /** Decimal text, "+oo" and "-oo"; a decimal part is cut off with a message. */
    bool parseText (const juce::String& text, juce::String& message) override;

    //==============================================================================
    bool copyTo (Object& target) const override;
    bool equals (const Object& other) const override;
    juce::String toString() const override;
    void exportTo (ObjectExporter& exporter) const override;
    /** An integer State (low 32 bits) or a real State (truncated toward zero; "+oo" and "-oo" give the
        32-bit limits). */
    bool load (ObjectImporter& importer) override;

protected:
    /** Clamps a double into the 32-bit range after rounding it to the nearest integer. */
    static juce::int32 roundToInt32 (double x) noexcept;
    /** The low 32 bits of a 64-bit integer. */
    static juce::int32 lowBits (juce::int64 x) noexcept     { return (juce::int32) (juce::uint32) (juce::uint64) x; }
    /** Reads a real or an integer State into a 32-bit value (steps 1 and 2 of load). */
    static bool readIntegerState (ObjectImporter& importer, juce::int32& result);

    juce::int32 value = 0;
};

//==============================================================================
/**
    A non-negative integer. With the boolean attribute "oneBased" (declaration first, then class) it is
    shown and typed counted from 1 while it still holds a value counted from 0.
*/
class PositiveInteger : public Integer
{
public:
    PositiveInteger() = default;
    explicit PositiveInteger (juce::int32 initialValue) noexcept : Integer (initialValue) {}

    bool isOneBased() const;

    bool parseText (const juce::String& text, juce::String& message) override;
    juce::String toString() const override;
};

/** An integer of at least 1; constructed with 1. */
class StrictlyPositiveInteger : public PositiveInteger
{
public:
    StrictlyPositiveInteger() noexcept : PositiveInteger (1) {}
    explicit StrictlyPositiveInteger (juce::int32 initialValue) noexcept : PositiveInteger (initialValue) {}
};

/** A number from 0 to 127 (a MIDI data byte). */
class PositiveInteger7Bits : public PositiveInteger
{
public:
    PositiveInteger7Bits() = default;
    explicit PositiveInteger7Bits (juce::int32 initialValue) noexcept : PositiveInteger (initialValue) {}
};

/** A number from 0 to 255 (a DMX channel value). The constructor and setter with a byte keep its low
    8 bits. */
class PositiveInteger8Bits : public PositiveInteger
{
public:
    PositiveInteger8Bits() = default;
    explicit PositiveInteger8Bits (juce::int32 initialValue) noexcept : PositiveInteger (initialValue & 0xff) {}

    using PositiveInteger::setValue;
    void setValue (juce::uint8 newValue, Notify notify = Notify::yes)   { PositiveInteger::setValue ((juce::int32) newValue, notify); }
};

/** A number from 0 to 511 (a DMX address). Also loads the older form { value = n, ... } of two variables. */
class PositiveInteger9Bits : public PositiveInteger
{
public:
    PositiveInteger9Bits() = default;
    explicit PositiveInteger9Bits (juce::int32 initialValue) noexcept : PositiveInteger (initialValue) {}

    bool load (ObjectImporter& importer) override;
};

/** A number from 0 to 16383 (a 14-bit MIDI value). */
class PositiveInteger14Bits : public PositiveInteger
{
public:
    PositiveInteger14Bits() = default;
    explicit PositiveInteger14Bits (juce::int32 initialValue) noexcept : PositiveInteger (initialValue) {}
};

//==============================================================================
/**
    An index below a bound that travels with it: the value always lies in [0, bound - 1], and is 0 when
    the bound is 0. Its State is { value = n, bound = b }; its text is "value bound".
*/
class BoundedPositiveInteger : public PositiveInteger
{
public:
    BoundedPositiveInteger() = default;
    BoundedPositiveInteger (juce::int32 initialValue, juce::uint64 initialBound) noexcept
        : bound (initialBound)
    {
        value = limitToBound (initialValue, bound);
    }

    juce::uint64 getBound() const noexcept  { return bound; }

    /** The value limited to [0, bound - 1] (0 for a bound of 0), then as Integer::setValue. */
    void setValue (juce::int32 newValue, Notify notify = Notify::yes) override;
    /** Stores a new bound, moving the value to bound - 1 when it is not below it; one changed(). */
    void setBound (juce::uint64 newBound);
    /** Stores both (the value limited to the new bound); one changed() when either differs. */
    void setValueAndBound (juce::int64 newValue, juce::uint64 newBound);

    void setValueFromDouble (double newValue) override;
    /** Two blank-separated integers: value and bound. */
    bool parseText (const juce::String& text, juce::String& message) override;

    bool copyTo (Object& target) const override;
    /** Values equal, and bounds equal or either of them 0. */
    bool equals (const Object& other) const override;
    void exportTo (ObjectExporter& exporter) const override;
    /** { value = n, bound = b }; a value not below a non-zero bound is an error that changes nothing. */
    bool load (ObjectImporter& importer) override;

private:
    using Bounds = BoundedValue<BoundedPositiveInteger, Integer, juce::int64>;
    friend Bounds;

    juce::uint64 bound = 0;

    static juce::int32 limitToBound (juce::int64 v, juce::uint64 b) noexcept;
};

/** A new PositiveInteger (of the class of the largest argument) holding a copy of the largest of the
    three; on equal values the earlier argument wins. */
std::unique_ptr<PositiveInteger> maxOfPositiveIntegers (const PositiveInteger& a, const PositiveInteger& b,
                                                       const PositiveInteger& c);

//==============================================================================
/** The meta-class "Integer". */
class IntegerClass : public CppClassOf<Integer, IntegerClass>
{
public:
    IntegerClass();
};

/** The meta-class "PositiveInteger". */
class PositiveIntegerClass : public CppClassOf<PositiveInteger, PositiveIntegerClass>
{
public:
    PositiveIntegerClass();
};

/** The meta-class "PositiveInteger7Bits". */
class PositiveInteger7BitsClass : public CppClassOf<PositiveInteger7Bits, PositiveInteger7BitsClass>
{
public:
    PositiveInteger7BitsClass();
};

/** The meta-class "PositiveInteger8Bits". */
class PositiveInteger8BitsClass : public CppClassOf<PositiveInteger8Bits, PositiveInteger8BitsClass>
{
public:
    PositiveInteger8BitsClass();
};

/** The meta-class "PositiveInteger9Bits". */
class PositiveInteger9BitsClass : public CppClassOf<PositiveInteger9Bits, PositiveInteger9BitsClass>
{
public:
    PositiveInteger9BitsClass();
};

/** The meta-class "PositiveInteger14Bits". */
class PositiveInteger14BitsClass : public CppClassOf<PositiveInteger14Bits, PositiveInteger14BitsClass>
{
public:
    PositiveInteger14BitsClass();
};

/** The meta-class "StrictlyPositiveInteger". */
class StrictlyPositiveIntegerClass : public CppClassOf<StrictlyPositiveInteger, StrictlyPositiveIntegerClass>
{
public:
    StrictlyPositiveIntegerClass();
};

/** The meta-class "BoundedPositiveInteger". */
class BoundedPositiveIntegerClass : public CppClassOf<BoundedPositiveInteger, BoundedPositiveIntegerClass>
{
public:
    BoundedPositiveIntegerClass();
};

} // namespace zek
