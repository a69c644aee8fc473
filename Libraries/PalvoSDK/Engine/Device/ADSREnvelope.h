#pragma once

#include "Zek/Atomic/Duration.h"
#include "Zek/Atomic/Real.h"
#include "PalvoSDK/Engine/Device/ADSRState.h"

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

    /** The level in stage (an ADSRState value) after timeInStage seconds: 0 for noteOff and for an
        unknown stage; timeInStage / attack; 1 down to `sustainLevel` over `decay`; `sustainLevel`;
        releaseStartLevel (the level when the release began) down to 0 over `release`. A stage of no
        duration has reached its end level at once (attack 1, decay `sustainLevel`, release 0), never
        an infinite or undefined level. */
    float getLevel (int stage, float timeInStage, float releaseStartLevel) const;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ADSREnvelope" (base "Object"). */
class ADSREnvelopeClass : public zek::CppClassOf<ADSREnvelope, ADSREnvelopeClass>
{ public: ADSREnvelopeClass(); };

} // namespace palvo
