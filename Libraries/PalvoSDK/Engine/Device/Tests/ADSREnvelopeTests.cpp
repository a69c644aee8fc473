// The ADSR envelope's level in each stage, with its declared defaults and with stages of no duration.

#include "PalvoSDK/Engine/Device/ADSREnvelope.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"

#include <cmath>

namespace palvo::enginetest
{
namespace
{

class PalvoSDKADSREnvelopeTest : public EngineModelTest {};

// The expected levels fit an attack of 0.05, a decay of 0.2 down to a sustain level of 0.6, and a
// release of 0.3. Halfway through the decay, at 0.1, the level is 1 - 0.5 * (1 - 0.6) = 0.8.
TEST_F (PalvoSDKADSREnvelopeTest, EachStageGivesItsLevelWithTheDeclaredDefaults)
{
    auto envelope = createAs<ADSREnvelope> ("ADSREnvelope");
    ASSERT_NE (envelope, nullptr);

    // The release start level counts in the release stage alone; the other rows vary it to show
    // that it changes nothing there. Past its end a release runs on below zero: at 0.6 it gives
    // 0.6 * (1 - 0.6 / 0.3) = -0.6.
    const struct { int stage; float time; float releaseStart; float level; } cases[] =
    {
        { ADSRState::noteOff, 0.0f,   0.0f, 0.0f },
        { ADSRState::noteOff, 12.0f,  1.0f, 0.0f },
        { ADSRState::attack,  0.0f,   0.0f, 0.0f },
        { ADSRState::attack,  0.025f, 0.7f, 0.5f },
        { ADSRState::attack,  0.05f,  0.0f, 1.0f },
        { ADSRState::attack,  0.1f,   0.0f, 2.0f },         // not clamped: the caller moves on
        { ADSRState::decay,   0.0f,   0.0f, 1.0f },
        { ADSRState::decay,   0.1f,   0.3f, 0.8f },
        { ADSRState::decay,   0.2f,   0.0f, 0.6f },
        { ADSRState::sustain, 0.0f,   0.0f, 0.6f },
        { ADSRState::sustain, 99.0f,  0.2f, 0.6f },
        { ADSRState::release, 0.0f,   0.6f, 0.6f },
        { ADSRState::release, 0.15f,  0.6f, 0.3f },
        { ADSRState::release, 0.3f,   0.6f, 0.0f },
        { ADSRState::release, 0.6f,   0.6f, -0.6f },
        { 7,                  0.1f,   0.6f, 0.0f },         // no such stage
        { -1,                 0.1f,   0.6f, 0.0f },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.stage) + " at " + juce::String (c.time));
        EXPECT_NEAR (envelope->getLevel (c.stage, c.time, c.releaseStart), c.level, 1.0e-6f);
    }

    // An envelope made directly keeps the constructor's own values.
    ADSREnvelope direct;
    // The same 0.05 gives half the level here, which means an attack of 0.1 instead of the
    // declared 0.05.
    EXPECT_NEAR (direct.getLevel (ADSRState::attack, 0.05f, 0.0f), 0.5f, 1.0e-6f);
    EXPECT_NEAR (direct.getLevel (ADSRState::sustain, 0.0f, 0.0f), 0.8f, 1.0e-6f);
}

TEST_F (PalvoSDKADSREnvelopeTest, AStageOfNoDurationIsAtItsEndLevelAtOnce)
{
    ADSREnvelope envelope;
    // A level unlike the constructor's 0.8 shows that the decay ends at the variable's current
    // value.
    envelope.sustainLevel.setValue (0.4);

    for (auto* duration : { &envelope.attack, &envelope.decay, &envelope.release })
        duration->setValue (0.0);

    const struct { int stage; float level; } ends[] =
    {
        { ADSRState::attack,  1.0f },
        { ADSRState::decay,   0.4f },
        { ADSRState::release, 0.0f },
    };

    for (auto& e : ends)
    {
        // Dividing by a duration of zero would give NaN at time 0 and an infinity at the other two
        // times.
        for (auto time : { 0.0f, 0.5f, -1.0f })
        {
            SCOPED_TRACE (juce::String (e.stage) + " at " + juce::String (time));
            // The start level of 0.9 must not show up in the release result, which has to be 0
            // already at time 0.
            const auto level = envelope.getLevel (e.stage, time, 0.9f);
            EXPECT_TRUE (std::isfinite (level));
            EXPECT_NEAR (level, e.level, 1.0e-6f);
        }
    }
}

} // namespace
} // namespace palvo::enginetest
