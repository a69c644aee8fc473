#pragma once

#include "Zek/Atomic/Duration.h"
#include "Zek/Atomic/Real.h"

namespace palvo
{

//==============================================================================
/**
    An attack, decay, sustain and release shape: `attack`, `decay` and `release` (Seconds) and
    `sustainLevel` (PositiveReal, declared maximum 1.0). Declared defaults 0.05 s, 0.2 s, 0.6 and
    0.3 s, which an envelope made by its class holds; one constructed directly holds 0.1 s, 0.2 s,
    0.8 and 0.3 s.
*/
class ADSREnvelope : public zek::Object
{
public:
    ADSREnvelope();

    zek::Seconds attack;
    zek::Seconds decay;
    zek::PositiveReal sustainLevel;
    zek::Seconds release;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ADSREnvelope" (base "Object"). */
class ADSREnvelopeClass : public zek::CppClassOf<ADSREnvelope, ADSREnvelopeClass>
{ public: ADSREnvelopeClass(); };

} // namespace palvo
