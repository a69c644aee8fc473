// Reads arbitrary State text as a cue transport seek message that a peer sent, and executes it on a
// rendering service whose data root is a timeline cue with a transport of 20 seconds, paused at 5.
// Whatever the text says, it traps when:
// - the transport's position is not finite or lies outside [0, 20];
// - the message's position was not finite and the transport moved;
// - the remaining time is not 20 minus the position, or `playing` disagrees with the state.
// The cue is made again for each input.

#include "SdkFuzzSupport.h"

#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/Tool/Animation/Animation.h"
#include "PalvoSDK/Tool/Animation/CueTransport.h"
#include "Zek/Application/Program.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Network/Service.h"

#include <cmath>
#include <cstdlib>

namespace
{
    constexpr size_t maxSeekMessageFuzzInput = 1u << 12;
    constexpr double seekFuzzLength = 20.0;
    constexpr double seekFuzzStart = 5.0;

    void checkSeek (bool condition)
    {
        if (! condition)
            std::abort();
    }

    /** The rendering service the message runs on, reporting nowhere. */
    class SeekMessageFuzzService : public palvo::RenderingService
    {
    public:
        SeekMessageFuzzService() : RenderingService (palvo::RenderingService::serviceName, {}) {}
        zek::ExecutionContext& getExecutionContext() noexcept override  { return quiet; }

        zek::ToStringExecutionContext quiet { nullptr };
    };

    /** A program (weak pointers resolve their addresses through it) with the rendering service. */
    struct SeekMessageFuzzWorld
    {
        SeekMessageFuzzWorld()     { program.addService (rendering); }

        ~SeekMessageFuzzWorld()
        {
            const zek::Service::ScopedCurrent current (&rendering);
            rendering.dataSpace.clear();
            program.removeService (rendering);
        }

        /** A new timeline cue as the data root, its transport paused at 5 s of 20. */
        palvo::CueTransport& makeTransport()
        {
            rendering.dataSpace.clear();
            auto* cue = dynamic_cast<palvo::TimelineCue*> (zek::findClass ("TimelineCue")->createObject());
            checkSeek (cue != nullptr);
            rendering.dataSpace.setRootObject (cue, true);

            auto& transport = cue->transport;
            transport.length.setValue (seekFuzzLength);
            cue->parameters.targetLength.setValue (seekFuzzLength);
            cue->parameters.syncOutToTargetLength();
            transport.synchronize (palvo::AnimationState::paused, seekFuzzStart, nullptr, 0);
            return transport;
        }

        zek::Program program { "Cue Transport Seek Message Fuzzer" };
        SeekMessageFuzzService rendering;
    };

    SeekMessageFuzzWorld& getSeekMessageFuzzWorld()
    {
        static SeekMessageFuzzWorld made;
        return made;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    palvo::fuzz::initialiseSdkObjectModelOnce();

    const auto text = zek::fuzz::inputAsText (data, size, maxSeekMessageFuzzInput);

    if (! text.has_value())
        return 0;

    auto& world = getSeekMessageFuzzWorld();
    const zek::Service::ScopedCurrent current (&world.rendering);
    auto& context = world.rendering.getExecutionContext();
    auto state = zek::State::readFromText (context, *text, "fuzz");

    if (state == nullptr)
        return 0;

    auto& transport = world.makeTransport();
    bool finite = false;

    {
        palvo::CueTransportSeekMessage message;
        zek::loadObjectFromState (message, context, state, false);
        finite = std::isfinite (message.position.getValue());
        message.execute (context);
    }

    const auto x = transport.position.getValue();
    checkSeek (std::isfinite (x) && x >= 0.0 && x <= seekFuzzLength);
    checkSeek (finite || x == seekFuzzStart);
    checkSeek (transport.remainingTime.getValue() == seekFuzzLength - x);
    checkSeek (transport.playing.getValue() == transport.isPlaying());
    return 0;
}
