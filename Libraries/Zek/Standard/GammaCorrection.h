#pragma once

#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Real.h"

namespace zek
{

//==============================================================================
/**
    A gamma exponent per colour channel (2.2 each by default). While uniform, changing one channel
    sets the other two to the same value, and switching uniform on sets all three to their mean.
    Its changes are recorded as changes of the whole correction.
*/
class GammaCorrection : public Object
{
public:
    /** 2.2 for every channel, uniform. */
    GammaCorrection();

    /** The exponents and the uniform switch, variables of this object in this order. */
    PositiveReal red, green, blue;
    Boolean uniform;

    /** Keeps the channels equal while uniform (nothing during a load, a copy or in a default). */
    void variableChanged (Object& variable, Object& changedObject) override;
    bool areChangesAtomic() const override              { return true; }

    /** The exponent every channel has by default. */
    static constexpr double defaultGamma = 2.2;
};

/** The meta-class "GammaCorrection": declared defaults 2.2 and uniform true. */
class GammaCorrectionClass : public CppClassOf<GammaCorrection, GammaCorrectionClass>
{
public:
    GammaCorrectionClass();
};

} // namespace zek
