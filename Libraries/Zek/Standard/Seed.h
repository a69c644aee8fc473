#pragma once

#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Integer.h"

namespace zek
{

//==============================================================================
/**
    The seed of a random process. Its owner decides what incrementAtActivation does when the owner
    is activated (typically: draw the next sequence each time). Converts to any integer as its value.
*/
class Seed : public Object
{
public:
    Seed();
    explicit Seed (juce::int32 initialValue, bool incrementAtActivation = false);

    /** The seed itself. */
    PositiveInteger value;
    /** Whether the owner moves to the next seed each time it is activated. */
    Boolean incrementAtActivation;

    /** True for a target whose class inherits from "Integer"; otherwise the generic rule. */
    bool isConvertibleTo (Object& target) override;
    /** To an integer: sets it to value (notifying); otherwise the generic assignment. */
    bool assignTo (Object& target) const override;

private:
    static Integer* asInteger (Object& target);
};

/** The meta-class "Seed": variables value (PositiveInteger) and incrementAtActivation (Boolean). */
class SeedClass : public CppClassOf<Seed, SeedClass>
{
public:
    SeedClass();
};

} // namespace zek
