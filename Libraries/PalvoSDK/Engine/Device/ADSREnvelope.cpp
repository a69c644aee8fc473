/*
 * Computes an envelope's level from a stage, the time spent in it and, for the release, the level
 * it began at. getLevel stores nothing between calls: the caller keeps the stage and the time and
 * decides when the next stage begins. The durations and the sustain level are read at every call,
 * so an edit takes effect at the next one.
 */
#include "PalvoSDK/Engine/Device/ADSREnvelope.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

ADSREnvelope::ADSREnvelope()
    : attack (0.1), decay (0.2), sustainLevel (0.8), release (0.3)
{
    for (auto* variable : std::initializer_list<zek::Object*> { &attack, &decay, &sustainLevel, &release })
        variable->setParent (this);
}

float ADSREnvelope::getLevel (int stage, float timeInStage, float releaseStartLevel) const
{
    // A stage of no duration (or a duration that is not a number) is over as soon as it starts: the
    // division would give an infinite or undefined level.
    const auto hasDuration = [] (double seconds) { return seconds > 0.0; };

    switch (stage)
    {
        case ADSRState::attack:
        {
            const auto a = attack.getValue();
            // Time is not clamped here, so the ramp ends at 1 only if the caller leaves the stage
            // on time: with an attack of 0.1, 0.05 s gives 0.5.
            return hasDuration (a) ? timeInStage / (float) a : 1.0f;
        }

        case ADSRState::decay:
        {
            const auto d = decay.getValue();
            const auto s = (float) sustainLevel.getValue();
            // With a decay of 0.2 and a sustain level of 0.8, 0.05 s gives 0.25 * -0.2 + 1 = 0.95.
            return hasDuration (d) ? timeInStage / (float) d * (s - 1.0f) + 1.0f : s;
        }

        case ADSRState::sustain:
            return (float) sustainLevel.getValue();

        case ADSRState::release:
        {
            const auto r = release.getValue();
            const auto start = (double) releaseStartLevel;
            // With a release of 0.3 and a start of 0.8, 0.15 s gives 0.5 * -0.8 + 0.8 = 0.4.
            return hasDuration (r) ? (float) ((double) timeInStage / r * (0.0 - start) + start) : 0.0f;
        }

        case ADSRState::noteOff:
        default:
            return 0.0f;
    }
}

PALVO_DEFINE_STATIC_CLASS (ADSREnvelope)

ADSREnvelopeClass::ADSREnvelopeClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (ADSREnvelope, attack, "Seconds", false, { { "default", "0.05" } }),
                      ZEK_VARIABLE (ADSREnvelope, decay, "Seconds", false, { { "default", "0.2" } }),
                      ZEK_VARIABLE (ADSREnvelope, sustainLevel, "PositiveReal", false, { { "default", "0.6" }, { "maximum", "1.0" } }),
                      ZEK_VARIABLE (ADSREnvelope, release, "Seconds", false, { { "default", "0.3" } }) } })
{
}

} // namespace palvo
