// Loads arbitrary State text into the animation module's play classes (cue play parameters and play
// state, plain play parameters, cue transports, a timeline cue), as a stored document gives them,
// older play options and a cue's older transport variables included, then plays what was loaded
// as a cue player would: every play mode, looping or not, from the stored position, from NaN and
// from the infinities, frame after frame.
// The first byte of the input picks the class; the rest is the State text. Whatever the text says,
// nothing reads out of bounds, no position, duration or speed is NaN, every position stays within
// the played span, and a loaded transport's `playing` says whether its state is playing.

#include "SdkFuzzSupport.h"

#include "PalvoSDK/Tool/Animation/CuePlayParameters.h"
#include "PalvoSDK/Tool/Animation/TimelineCue.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/State.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace
{
    const char* const classNames[] =
    {
        "CuePlayParameters", "CueTransport", "TimelineCue", "AnimationPlayParameters", "CuePlayState",
    };

    void playParameters (palvo::CuePlayParameters& parameters, double storedPosition)
    {
        const auto inPoint = parameters.getIn();
        const auto outPoint = parameters.getOut();

        if (std::isnan (inPoint) || std::isnan (outPoint) || std::isnan (parameters.getSpeed())
            || std::isnan (parameters.getDuration()))
            std::abort();

        const double starts[] = { storedPosition, std::numeric_limits<double>::quiet_NaN(),
                                  std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity() };

        for (auto mode : { palvo::CuePlayMode::forward, palvo::CuePlayMode::backward,
                           palvo::CuePlayMode::pingPong, palvo::CuePlayMode::reversePingPong })
        {
            parameters.playMode.setValue (mode, zek::Notify::no);

            for (auto looping : { false, true })
            {
                parameters.looping.setValue (looping, zek::Notify::no);
                palvo::CuePlayState playState;
                double start = 0.0, end = 0.0;
                parameters.getStartAndEnd (playState, start, end);

                if (std::isnan (start) || std::isnan (end))
                    std::abort();

                for (auto position : starts)
                {
                    for (int frame = 0; frame < 8; ++frame)
                    {
                        bool ended = false, bounced = false;
                        position = parameters.computeClampedPosition (position, playState, 0.04, ended, bounced);

                        // Within the span, or at the in point when the span is reversed (in above out).
                        if (std::isnan (position) || (position < inPoint && position < outPoint)
                            || (position > outPoint && position > inPoint))
                            std::abort();

                        if (bounced)
                            playState.playModeSecondState.setValue (! playState.isInSecondPhase(), zek::Notify::no);

                        if (ended)
                            break;
                    }
                }
            }
        }
    }

    void checkTransport (const palvo::AnimationTransport& transport)
    {
        if (transport.playing.getValue() != transport.isPlaying())
            std::abort();
    }

    void useLoadedObject (zek::Object& object)
    {
        if (auto* parameters = dynamic_cast<palvo::CuePlayParameters*> (&object))
            playParameters (*parameters, 0.5 * (parameters->getIn() + juce::jmin (parameters->getOut(), 1.0e9)));

        if (auto* transport = dynamic_cast<palvo::AnimationTransport*> (&object))
            checkTransport (*transport);

        if (auto* cue = dynamic_cast<palvo::Cue*> (&object))
        {
            checkTransport (cue->transport);
            playParameters (cue->parameters, cue->transport.position.getValue());
            zek::IgnoreVariableDependenciesDeclarator ignore;
            juce::ignoreUnused (cue->parameters.isVariableEditable (cue->parameters.offset, ignore),
                                cue->parameters.isVariableVisible (cue->parameters.launchMode, ignore),
                                cue->getExposedObject());

            // Older names land on the play parameters; a length that is 0, unbounded or not a
            // number is no finite length.
            const auto length = cue->transport.length.getValue();

            if (cue->findVariable ("speed") != &cue->parameters.speed
                || cue->hasFiniteLength (ignore) != (length > 0.0 && length < palvo::CueTransport::unbounded))
                std::abort();

            cue->applyTransportIfNeeded();
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    palvo::fuzz::initialiseSdkObjectModelOnce();
    return palvo::fuzz::loadListedObject (data, size, classNames, true, palvo::fuzz::LoadedObjectUse::andItsCopy, useLoadedObject);
}
