#pragma once

#include "Zek/Atomic/Real.h"

namespace zek
{

//==============================================================================
/**
    An angle held in radians and shown in turns and degrees ("1 turn and 90 deg"). The subclasses
    limit it to one turn and show the degrees within the turn as a bare number.
*/
class Angle : public Real
{
public:
    Angle() = default;
    explicit Angle (double radians) noexcept : Real (radians) {}

    /** value := degrees in radians, notified. */
    void setDegrees (double degrees);
    /** value := turns whole turns plus degrees, notified. */
    void setTurnsAndDegrees (int turns, double degrees);
    /** Replaces the whole turns, keeping the angle within the turn; notified. */
    void setTurns (int turns);
    /** The whole turns of the value (toward zero: -2.5 turns give -2). */
    int getTurns() const;
    /** The angle within the turn in degrees; its sign follows the value. */
    double getDegreesInTurn() const;

    double getResolution() const override;
    double getDefaultStep() const override;

    /** "2 turns", "1 turn and 90 deg", "-45 deg", "0 deg". */
    juce::String toString() const override;
    /** Degrees ("90"), or turns and degrees as toString writes them ("1 turn and 90 deg"); notified.
        Always true. */
    bool parseText (const juce::String& text, juce::String& message) override;
    /** A string State "45 deg" is read in degrees; anything else as a Real, in radians. */
    bool load (ObjectImporter& importer) override;
};

/** An angle from -180 to 180 degrees, shown as degrees without unit. */
class SignedAngle : public Angle
{
public:
    SignedAngle() = default;
    explicit SignedAngle (double radians) noexcept : Angle (radians) {}
    juce::String toString() const override;
};

/** An angle from 0 to 180 degrees, shown as degrees without unit. */
class PositiveAngle : public Angle
{
public:
    PositiveAngle() = default;
    explicit PositiveAngle (double radians) noexcept : Angle (radians) {}
    juce::String toString() const override;
};

/** An angle from 0 to 360 degrees, shown as degrees without unit. */
class SingleTurnAngle : public Angle
{
public:
    SingleTurnAngle() = default;
    explicit SingleTurnAngle (double radians) noexcept : Angle (radians) {}
    juce::String toString() const override;
};

//==============================================================================
float degreesToRadians (float degrees) noexcept;
double degreesToRadians (double degrees) noexcept;
float radiansToDegrees (float radians) noexcept;
double radiansToDegrees (double radians) noexcept;

/** radians modulo 2π, moved into (-π, π]. */
double wrapAngle (double radians) noexcept;

//==============================================================================
/** The meta-class "Angle". */
class AngleClass : public CppClassOf<Angle, AngleClass>                         { public: AngleClass(); };
/** The meta-class "SignedAngle". */
class SignedAngleClass : public CppClassOf<SignedAngle, SignedAngleClass>       { public: SignedAngleClass(); };
/** The meta-class "PositiveAngle". */
class PositiveAngleClass : public CppClassOf<PositiveAngle, PositiveAngleClass> { public: PositiveAngleClass(); };
/** The meta-class "SingleTurnAngle". */
class SingleTurnAngleClass : public CppClassOf<SingleTurnAngle, SingleTurnAngleClass> { public: SingleTurnAngleClass(); };

} // namespace zek
