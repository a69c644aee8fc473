#pragma once

#include "Zek/Atomic/AtomicValue.h"
#include "Zek/Core/Class.h"

#include <memory>

namespace zek
{

//==============================================================================
/**
    The abstract base of every numeric value (integers, reals, units, memory sizes).

    It fixes the protocol that editors, animation and conversions rely on: a range read from the
    attributes "minimum" and "maximum" (the variable declaration first, then the class), the value as
    a double, constraint, resolution and steps, parsing of typed text, and the rule by which a number
    is assigned to another number, a boolean, a choice string or an enumeration.

    Like every object, a number is used by one thread at a time.
*/
class Number : public Object
{
public:
    Number() = default;
    ~Number() override = default;

    //==============================================================================
    /** True when the minimum is not the lowest finite double and the maximum not the highest. */
    virtual bool isBounded() const;
    /** The value as a double. */
    virtual double getValueAsDouble() const = 0;
    /** Sets the value from a double, with change notification (subclasses round or limit it). */
    virtual void setValueFromDouble (double value) = 0;
    /** The lower end of the range; the lowest finite double when the number has none. */
    virtual double getMinimum() const = 0;
    /** The upper end of the range; the highest finite double when the number has none. */
    virtual double getMaximum() const = 0;
    /** The smallest meaningful difference between two values; 0 when there is none. */
    virtual double getResolution() const    { return 0.0; }
    /** The step of one unit of editing: a thousandth of the range when bounded, else 0. */
    virtual double getDefaultStep() const;
    /** A step value of about the size of magnitude, and in factor what leads to the next step value.
        The base gives the power of ten nearest to magnitude (through constrain) with the factor 10;
        a magnitude that is not above 0 gives 0 and the factor 1. */
    virtual double getIncrement (double magnitude, double& factor) const;
    /** The "unit" attribute (declaration first, then class); empty when absent. */
    virtual juce::String getUnit() const;
    /** The value clamped to [minimum, maximum]. */
    virtual double constrain (double value) const;
    /** Reads typed text into the value, stored without change notification (the caller notifies).
        The base reads the text as a State and loads it; message receives what went wrong. */
    virtual bool parseText (const juce::String& text, juce::String& message);

    //==============================================================================
    /** (value - minimum) / (maximum - minimum) clamped to [0, 1]; 0 when the range is empty. */
    double getNormalizedPosition() const;
    /** The "defaultSmallValue" attribute; else the minimum when finite, else 0. */
    double getDefaultSmallValue() const;
    /** The "defaultLargeValue" attribute; else the maximum when finite, else 1. */
    double getDefaultLargeValue() const;
    /** setValueFromDouble (constrain (value)). */
    void setConstrainedValue (double value);

    /** A new instance of the numeric class cls, without parent, holding constrain (value). Null when cls
        creates no object or creates one that is not a number. */
    static std::unique_ptr<Number> createWithValue (Class& cls, double value);

    //==============================================================================
    int getNumComponents() const override           { return 1; }
    Object* getComponent (int) override             { return this; }
    /** True for a target of this class, Boolean, StringWithChoices, a number or an enumeration. */
    bool isConvertibleTo (Object& target) override;
    /** Numbers keep their relative position between bounded ranges; see the class description. */
    bool assignTo (Object& target) const override;

protected:
    /** The meta-class of this number (computed on first use); null before its library is loaded. */
    Class* getNumberClass() const;
    /** An attribute State, from the variable declaration of this number first, then from its class. */
    StatePtr getAttributeState (const juce::String& name) const;
    /** The names of the range attributes, "minimum" and "maximum", made once: bounds are read on
        every conversion and constraint. */
    static const juce::String& minimumAttributeName();
    static const juce::String& maximumAttributeName();
    /** A numeric attribute: an integer or a real State; defaultValue otherwise. */
    double getNumericAttribute (const juce::String& name, double defaultValue) const;
    bool getBooleanAttribute (const juce::String& name, bool defaultValue) const;

    /** The States of the range attributes "minimum" and "maximum" (declaration first, then class;
        null when absent), as getNumericAttribute finds them. Bounds are read on every conversion and
        constraint, so the look-up is remembered with the class, the declaration and the attributes
        generation it was made under, and made again when any of them differs. Only the States are
        remembered, never their values, which are read on every call. */
    struct RangeStates
    {
        const State* minimum = nullptr;
        const State* maximum = nullptr;
    };
    RangeStates findRangeStates() const;
    /** An integer or a real State as a double; defaultValue for any other or a missing State. */
    static double numericValueOf (const State* state, double defaultValue) noexcept;

private:
    struct RangeLookup
    {
        const Class* cls = nullptr;
        const VariableDeclaration* declaration = nullptr;
        juce::uint64 generation = 0;
        RangeStates states;
    };
    // Filled by the const readers of the bounds: a number is used by one thread at a time. A default
    // instance, whose variables several threads read, does not use it.
    mutable RangeLookup rangeLookup;

    /** findRangeStates past the remembered look-up: kept apart so that a remembered answer, the
        case of nearly every call, saves no registers for the look-up. */
    RangeStates lookUpRangeStates (Class& cls, const VariableDeclaration* declaration, juce::uint64 generation) const;
};

/** The meta-class "Number" (abstract; declares learnable). */
class NumberClass : public CppClassOf<Number, NumberClass>
{
public:
    NumberClass();
};

//==============================================================================
/** Turns what a user typed into a number field into plain number text: sums, differences, products,
    quotients and parentheses are evaluated; a suffix after the last number ("12px") is kept, and a
    text with a second decimal point ("1.2.3", an address or a version) is returned unchanged.
    On a syntax error the result is empty and error holds the reason. Any thread. */
juce::String evaluateArithmeticExpression (const juce::String& text, juce::String& error);

//==============================================================================
// Number texts. All of them ignore the C library's locale: a decimal point is always ".".

/** The shortest text of x with at most significantDigits significant digits, as the C library's "%g"
    writes it in the "C" locale ("0.5", "1e+06", "-inf", "nan"). */
juce::String doubleToText (double x, int significantDigits = 6);

/** x with exactly decimals digits after the point ("%.3f" in the "C" locale). */
juce::String doubleToFixedText (double x, int decimals);

/** The decimal number at the start of text (after leading white space): an optional sign, digits with
    an optional point, an optional exponent. 0 when the text starts with no number; infinite when the
    number is beyond the range of a double. */
double readLeadingDouble (const juce::String& text);

/** The decimal integer at the start of text: an optional sign, then digits up to the first other
    character; 0 when there are none. Values beyond 64 bits saturate. */
juce::int64 readLeadingInteger (const juce::String& text);

/** x rounded to the nearest integer (halves away from zero), for the numbers that hold whole values;
    a NaN and magnitudes from 4.5e15 on, which hold no fraction to round away, are returned unchanged. */
double roundToWholeNumber (double x);

/** The highest and lowest finite doubles: the marks of an unbounded range and of "+oo" and "-oo". */
constexpr double highestDouble = 1.7976931348623157e308;
constexpr double lowestDouble = -1.7976931348623157e308;

} // namespace zek
