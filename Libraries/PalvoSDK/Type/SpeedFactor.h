#pragma once

#include "Zek/Atomic/Real.h"

namespace palvo
{

//==============================================================================
/**
    How fast something plays: seconds of position per second of time, 1.0 for the normal speed. A
    real without bounds; a negative speed plays backwards. Each variable of this class declares its own
    default (1.0 wherever it is declared), and an editor shows the value in red while it differs from
    it (class attribute "displayInRedIfDifferentFromDefaultValue").
*/
class SpeedFactor : public zek::Real
{
public:
    /** The normal speed. */
    static constexpr double normalSpeed = 1.0;

    explicit SpeedFactor (double initialValue = normalSpeed);

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "SpeedFactor": base "Real", "displayInRedIfDifferentFromDefaultValue" true. */
class SpeedFactorClass : public zek::CppClassOf<SpeedFactor, SpeedFactorClass>
{ public: SpeedFactorClass(); };

} // namespace palvo
