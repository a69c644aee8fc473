#pragma once

#include "Zek/Atomic/Integer.h"

namespace zek
{

//==============================================================================
/**
    An exact fraction p / q: frame rates and video time bases (30000/1001 stays exact). Its variables
    are p (a PositiveInteger) and q (a StrictlyPositiveInteger); it is saved as { p = .., q = .. } and
    also loads from a real State ("29.97"), which it turns into a fraction.
*/
class Rational : public Object
{
public:
    /** 0/1. */
    Rational();
    /** Stores both unchanged (no reduction). */
    Rational (juce::int32 numerator, juce::int32 denominator);

    /** The numerator, a variable of this object. */
    PositiveInteger p;
    /** The denominator, a variable of this object. */
    StrictlyPositiveInteger q;

    /** p / q as a double; 0 when q is 0. */
    double toDouble() const noexcept;

    /** p and q divided by their greatest common divisor; 0 and 1 when either is 0. */
    void getReduced (juce::int32& numerator, juce::int32& denominator) const noexcept;
    /** Stores the reduced form into p and q (each changed only when it differs). */
    void reduce (Notify notify = Notify::yes);
    /** Stores the reduced form of n / d with notification; 0/1 when d is 0. */
    void setReduced (juce::int64 numerator, juce::int64 denominator);
    /** A fraction near x: a whole number when x is one, else four decimals (x ≥ 1) or about four
        significant digits (x < 1). A value that is not a positive number gives 0/1; a value beyond
        the 32-bit range gives the largest numerator over 1. */
    void setFromDouble (double x);

    //==============================================================================
    /** "p/q" ("30000/1001"). */
    juce::String toString() const override;
    /** A real State is taken as a number (setFromDouble); anything else is loaded as { p, q }. */
    bool load (ObjectImporter& importer) override;
};

/** Euclid's greatest common divisor of a and b (a when a = b). */
juce::int64 greatestCommonDivisor (juce::int64 a, juce::int64 b) noexcept;

//==============================================================================
/** The meta-class "Rational": p (PositiveInteger), q (StrictlyPositiveInteger). */
class RationalClass : public CppClassOf<Rational, RationalClass>
{
public:
    RationalClass();
};

} // namespace zek
