#pragma once

#include "Zek/Atomic/Real.h"

namespace zek
{

//==============================================================================
/**
    A ratio shown as a percentage: 1 is 100%. This one is not limited (it declares the range 0 to 1 for
    editors, but keeps any value); Percentage and SignedPercentage are limited to their ranges.
*/
class UnboundedPercentage : public Real
{
public:
    UnboundedPercentage() = default;
    explicit UnboundedPercentage (double initialValue) noexcept : Real (initialValue) {}

    bool isBounded() const override                 { return false; }
    double getDefaultStep() const override          { return 0.001; }
    /** The value itself. */
    double constrain (double newValue) const override   { return newValue; }
    /** A number with an optional trailing "%", divided by 100, constrained and set (notified). Always true. */
    bool parseText (const juce::String& text, juce::String& message) override;
    /** The value times 100 with 3 decimals ("150.000"). */
    juce::String toString() const override;
};

/** A percentage from 0% to 100%; the constructor clamps. */
class Percentage : public UnboundedPercentage
{
public:
    Percentage() = default;
    explicit Percentage (double initialValue) noexcept : UnboundedPercentage (juce::jlimit (0.0, 1.0, initialValue)) {}

    bool isBounded() const override                 { return true; }
    double constrain (double newValue) const override;
};

/** A percentage from -100% to 100%; the constructor clamps. */
class SignedPercentage : public UnboundedPercentage
{
public:
    SignedPercentage() = default;
    explicit SignedPercentage (double initialValue) noexcept : UnboundedPercentage (juce::jlimit (-1.0, 1.0, initialValue)) {}

    bool isBounded() const override                 { return true; }
    double constrain (double newValue) const override;
};

//==============================================================================
/** The meta-class "UnboundedPercentage". */
class UnboundedPercentageClass : public CppClassOf<UnboundedPercentage, UnboundedPercentageClass>  { public: UnboundedPercentageClass(); };
/** The meta-class "Percentage". */
class PercentageClass : public CppClassOf<Percentage, PercentageClass>                 { public: PercentageClass(); };
/** The meta-class "SignedPercentage". */
class SignedPercentageClass : public CppClassOf<SignedPercentage, SignedPercentageClass>    { public: SignedPercentageClass(); };

} // namespace zek
