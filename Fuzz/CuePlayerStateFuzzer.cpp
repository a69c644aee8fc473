// Loads arbitrary State text into the look-aheads that predict cue transports (simple, decorator,
// shift-and-clamp, master), into a cue transport's custom parameter, into the play parameters and
// transport a cue player moves, and into a playable transport and a standalone player, earlier
// versions' forms included, as a stored document gives them; then asks the look-aheads for every
// prediction, binds the custom parameter to a transport, and plays the transport frame after frame
// with those parameters, at a steady rate and without one (0, NaN); a standalone player is also run
// through its element hooks and frames on its own transport. The first byte of the input picks the
// class; the rest is the State text. Whatever the text says, nothing reads out of bounds, a
// look-ahead without its parts answers still, a player without transport does nothing, and no played
// position is NaN or leaves the span.

#include "SdkFuzzSupport.h"

#include "PalvoSDK/Engine/Frame/FrameInformation.h"
#include "PalvoSDK/Tool/Animation/Animation.h"
#include "PalvoSDK/Tool/Animation/CueTransport.h"
#include "PalvoSDK/Tool/Animation/CueTransportDynamicVariable.h"
#include "PalvoSDK/Tool/Animation/CueTransportLookAhead.h"
#include "PalvoSDK/Tool/Animation/CueTransportPlayer.h"
#include "PalvoSDK/Tool/Animation/MasterCueTransportLookAhead.h"
#include "PalvoSDK/Tool/Animation/StandalonePlayableCueTransport.h"
#include "PalvoSDK/Tool/Animation/StandalonePlayer.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/State.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace
{
    const char* const classNames[] =
    {
        "SimpleCueTransportLookAhead", "DecoratorCueTransportLookAhead", "ShiftAndClampCueTransportLookAhead",
        "MasterCueTransportLookAhead", "CueTransportDynamicVariable", "CuePlayParameters", "CueTransport",
        "StandalonePlayableCueTransport", "StandalonePlayer",
    };

    constexpr double fuzzInfinity = std::numeric_limits<double>::infinity();
    constexpr double fuzzNaN = std::numeric_limits<double>::quiet_NaN();

    void askLookAhead (palvo::CueTransportLookAhead& lookAhead)
    {
        juce::ignoreUnused (lookAhead.isRunning(), lookAhead.getSpeed());

        for (auto deltaTime : { 0.0, 0.5, -3.0, 1.0e300, fuzzNaN, fuzzInfinity })
            juce::ignoreUnused (lookAhead.getPositionAt (deltaTime));
    }

    /** A transport moved by a player, as a cue holds them. */
    class FuzzPlayedCue : public zek::Object
    {
    public:
        FuzzPlayedCue()
        {
            transport.setParent (this);
            player.setOwner (*this);
            player.bind (transport);
        }

        palvo::CueTransport transport;
        palvo::CueTransportPlayer player;
    };

    void play (FuzzPlayedCue& cue)
    {
        auto& transport = cue.transport;
        auto& parameters = cue.player.parameters;
        transport.setState (palvo::AnimationState::playing, true);
        palvo::FrameInformation frame;
        int number = 0;

        for (auto rate : { 50.0, 0.0, fuzzNaN })
        {
            frame.rate.setValue (rate);

            for (int i = 0; i < 12; ++i)
            {
                ++number;
                frame.number.setValue (number);
                frame.time.setValue (0.02 * number);
                frame.deltaTime.setValue (0.02);
                cue.player.update (transport, frame, palvo::CueTransportPlayer::Synchronize::no);

                const auto position = transport.position.getValue();
                const auto inPoint = parameters.getIn(), outPoint = parameters.getOut();

                // Every step writes a position clamped into the span (in above out reverses it).
                if (std::isnan (position) || position < juce::jmin (inPoint, outPoint) || position > juce::jmax (inPoint, outPoint))
                    std::abort();

                if (transport.playing.getValue() != transport.isPlaying())
                    std::abort();
            }

            transport.setState (palvo::AnimationState::playing, true);
        }

        askLookAhead (cue.player.lookAhead);
    }

    /** Runs the player of transport through its hooks and frames: every position stays in [0, length]. */
    void playStandalone (palvo::StandalonePlayableCueTransport& transport)
    {
        auto* player = transport.getPlayer();

        if (player == nullptr || player->getTarget() != &transport)
            std::abort();

        juce::ignoreUnused (player->preload(), player->activate());
        transport.setState (palvo::AnimationState::playing, true);
        palvo::FrameInformation frame;
        int number = 0;

        for (auto rate : { 50.0, 0.0, fuzzNaN })
        {
            frame.rate.setValue (rate);

            for (int i = 0; i < 12; ++i)
            {
                ++number;
                frame.number.setValue (number);
                frame.time.setValue (0.02 * number);
                frame.deltaTime.setValue (0.02);
                player->postUpdate (frame);

                const auto position = transport.position.getValue();
                const auto& parameters = player->parameters;
                const auto highest = juce::jmax (transport.length.getValue(), parameters.getIn(), parameters.getOut());

                if (std::isnan (position) || position < 0.0 || position > highest)
                    std::abort();
            }
        }

        player->deactivate();
    }

    void useStandalone (zek::Object& object)
    {
        if (auto* transport = dynamic_cast<palvo::StandalonePlayableCueTransport*> (&object))
        {
            if (transport->getPlayer() == nullptr)
            {
                // Without a player it gives the cue transport nothing to play with.
                if (transport->getPlayParameters() != nullptr || transport->getPlayState() != nullptr)
                    std::abort();

                return;
            }

            playStandalone (*transport);
        }

        if (auto* player = dynamic_cast<palvo::StandalonePlayer*> (&object))
        {
            // Loaded alone, the player has no transport: nothing of it may act.
            zek::SuccessStatus status;

            if (player->preload() || player->activate() || player->checkStatus (status))
                std::abort();

            palvo::StandalonePlayableCueTransport transport;
            transport.length.setValue (20.0);
            auto* copy = player->clone (nullptr);

            if (auto* copiedPlayer = dynamic_cast<palvo::StandalonePlayer*> (copy))
                transport.player.set (copiedPlayer, true);
            else if (copy != nullptr)
                copy->destroy();

            if (transport.getPlayer() != nullptr)
                playStandalone (transport);
        }
    }

    void useLoadedObject (zek::Object& object)
    {
        useStandalone (object);

        if (auto* lookAhead = dynamic_cast<palvo::CueTransportLookAhead*> (&object))
        {
            askLookAhead (*lookAhead);

            // A loaded pointer resolves to nothing here: a decorator and a master have no parts.
            if ((dynamic_cast<palvo::DecoratorCueTransportLookAhead*> (&object) != nullptr
                  || dynamic_cast<palvo::MasterCueTransportLookAhead*> (&object) != nullptr)
                 && (lookAhead->isRunning() || lookAhead->getPositionAt (1.0) != 0.0))
                std::abort();
        }

        if (auto* variable = dynamic_cast<palvo::CueTransportDynamicVariable*> (&object))
        {
            if (dynamic_cast<palvo::StandalonePlayableCueTransport*> (variable->getValue()) == nullptr)
                std::abort();

            palvo::CueTransport target;
            target.length.setValue (10.0);
            variable->setLink (&target, true);

            if (target.lookAhead.get() == nullptr)
                std::abort();

            target.position.setValue (4.0);
            variable->setLink (nullptr, false);
        }

        if (auto* parameters = dynamic_cast<palvo::CuePlayParameters*> (&object))
        {
            FuzzPlayedCue cue;
            cue.transport.length.setValue (30.0);
            parameters->copyTo (cue.player.parameters);
            play (cue);
        }

        if (auto* transport = dynamic_cast<palvo::CueTransport*> (&object))
        {
            FuzzPlayedCue cue;
            transport->copyTo (cue.transport);
            play (cue);
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    palvo::fuzz::initialiseSdkObjectModelOnce();
    return palvo::fuzz::loadListedObject (data, size, classNames, true, palvo::fuzz::LoadedObjectUse::once, useLoadedObject);
}
