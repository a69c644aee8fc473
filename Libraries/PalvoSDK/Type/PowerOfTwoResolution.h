#pragma once

#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Integer.h"

namespace palvo
{

class PowerOfTwoIntegerClass;
class PowerOfTwoResolutionClass;

//==============================================================================
/** A positive integer n that stands for the size 2^n. A new one holds 0. */
class PowerOfTwoInteger : public zek::PositiveInteger
{
public:
    PowerOfTwoInteger() = default;
    explicit PowerOfTwoInteger (juce::int32 exponent) : PositiveInteger (exponent) {}

    static PowerOfTwoIntegerClass* getStaticClass() noexcept;
};

//==============================================================================
/**
    A width and a height given as exponents of two (7 to 13: 128 to 8192 pixels; 11, 2048, by
    default), and a linked flag: while linked, the height follows the width and the width the height
    (linking makes the height equal to the width at once).
*/
class PowerOfTwoResolution : public zek::Object
{
public:
    /** 11 × 11, not linked. */
    PowerOfTwoResolution();
    ~PowerOfTwoResolution() override;

    PowerOfTwoInteger width, height;
    zek::Boolean linked;

    static PowerOfTwoResolutionClass* getStaticClass() noexcept;

    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    bool isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;
    bool areChangesAtomic() const override      { return true; }
};

/** "PowerOfTwoInteger" ("Number (power of 2)"): base "PositiveInteger". */
class PowerOfTwoIntegerClass : public zek::CppClassOf<PowerOfTwoInteger, PowerOfTwoIntegerClass>
{
public:
    PowerOfTwoIntegerClass();
};

/** "PowerOfTwoResolution": width, height (PowerOfTwoInteger, 7 to 13, default 11), linked. */
class PowerOfTwoResolutionClass : public zek::CppClassOf<PowerOfTwoResolution, PowerOfTwoResolutionClass>
{
public:
    PowerOfTwoResolutionClass();
};

} // namespace palvo
