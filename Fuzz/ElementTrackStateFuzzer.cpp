// Loads arbitrary State text into an element track (older one-span tracks included), a block of one
// (stored at any class version) or a footage cue, as a stored document gives them, then asks what
// the timeline and the editors ask: the block located at many times in every state, the searches,
// the ranges, the key times and the values a paused track would write; for a footage cue, its
// name, its status and its look-ahead.
// The first byte of the input picks the class; the rest is the State text. Whatever the text says,
// nothing reads out of bounds, a located block is one of the track's enabled blocks, and no local
// time or prediction is NaN where the times asked for are finite.

#include "SdkFuzzSupport.h"

#include "PalvoSDK/Tool/Animation/AnimationEnumerations.h"
#include "PalvoSDK/Tool/Animation/ElementTrack.h"
#include "PalvoSDK/Tool/Animation/FootageCue.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/State.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>

namespace
{
    const char* const classNames[] = { "ElementTrack", "ElementTrackBlock", "FootageCue" };

    void checkLocation (palvo::ElementTrack& track, const palvo::ElementTrack::Location& location, double x)
    {
        if (location.block == nullptr)
            return;

        if (! track.blocks.contains (location.block) || ! location.block->isEnabled())
            std::abort();

        // Blocks as far out as the largest double may give infinities, never a NaN from finite times.
        const auto position = location.block->position.getValue();
        const auto length = location.block->length.getValue();

        if (std::isfinite (x) && std::isfinite (position) && std::isfinite (length) && std::isnan (location.localTime))
            std::abort();
    }

    void useTrack (palvo::ElementTrack& track)
    {
        const double times[] = { 0.0, -1.0, 0.5, 3.0, 10.0, 1.0e6, 1.0e300, -std::numeric_limits<double>::max(),
                                 std::numeric_limits<double>::max(), std::numeric_limits<double>::quiet_NaN() };

        for (auto x : times)
        {
            for (int state = palvo::AnimationState::ready; state <= palvo::AnimationState::paused; ++state)
                checkLocation (track, track.locate (x, state), x);

            const auto roles = track.classifyBlocks (x);

            for (auto* block : { roles.previous, roles.current, roles.next, track.findBlockAt (x),
                                 track.findNextBlock (x), track.findPreviousBlock (x) })
                if (block != nullptr && (! track.blocks.contains (block) || ! block->isEnabled()))
                    std::abort();

            int activation = 0;
            double value = 0.0;
            juce::ignoreUnused (track.getActivationAt (x, activation), track.getIntensityAt (x, value),
                                track.getTransportPositionAt (x, value));
        }

        double start = 0.0, end = 0.0, lowest = 0.0, highest = 0.0;

        if (track.getBlockRange (start, end, &lowest, &highest) == track.blocks.isEmpty())
            std::abort();

        std::set<double> keyTimes;
        track.collectKeyTimes (keyTimes);

        // Each block adds its position, at most 1000 loop starts, its end and two fade ends.
        if (keyTimes.size() > (size_t) track.blocks.getNumElements() * 1004u)
            std::abort();

        for (auto time : keyTimes)
            if (! std::isfinite (time))
                std::abort();

        juce::ignoreUnused (track.getDefaultName(), track.toString(), track.hasTransportAutomation(),
                            track.lookAhead.getPositionAt (1.0), track.lookAhead.getSpeed());
    }

    void useLoadedObject (zek::Object& object)
    {
        if (auto* track = dynamic_cast<palvo::ElementTrack*> (&object))
            useTrack (*track);

        if (auto* block = dynamic_cast<palvo::ElementTrackBlock*> (&object))
        {
            std::set<double> keyTimes;
            block->collectKeyTimes (keyTimes);

            if (keyTimes.size() > 1004u)
                std::abort();

            juce::ignoreUnused (block->getDefaultName(), block->getEnd(), block->getEndWithUnload());
        }

        if (auto* cue = dynamic_cast<palvo::FootageCue*> (&object))
        {
            cue->bindTarget();
            zek::SuccessStatus status;
            zek::IgnoreVariableDependenciesDeclarator ignore;
            juce::ignoreUnused (cue->checkStatus (status), cue->getDefaultName(), cue->isLengthEditable (ignore),
                                cue->lookAhead.getPositionAt (0.5), cue->lookAhead.getSpeed());
            cue->applyTransport (palvo::AnimationState::playing, cue->transport.position.getValue(), 1);
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    palvo::fuzz::initialiseSdkObjectModelOnce();
    return palvo::fuzz::loadListedObject (data, size, classNames, true, palvo::fuzz::LoadedObjectUse::andItsCopy, useLoadedObject);
}
