// Decodes the input into a short run of tracking events, as a tracking device on the network would
// send them, and feeds them to a tracking system through its device view's control-event hook,
// advancing frames in between. Each operation is one byte, then its operands:
// - 0 to 5: an event for the tracker named by the next two bytes, its value a tracker record, a
//   position, a quaternion, Euler angles, a position with speed or a plain number, made of the
//   following floats (raw bits: NaN and infinities included);
// - 6: a frame, its time step from the next float;
// - 7: positions for a burst of new names (count from the next two bytes, up to 1100; one burst
//   per input, the others read nothing);
// - 8: a history size (next four bytes, any value) for the first tracker;
// - 9: thresholds and the time-out from the next three floats.
// It traps when a bound is broken: more than 1,000 trackers, a placement with a NaN or infinite
// entry, or a history beyond 10,000 samples.

#include "SdkFuzzSupport.h"

#include "Graphics/Type/Vector4d.h"
#include "PalvoSDK/Engine/Device/ControlEventMessage.h"
#include "PalvoSDK/Engine/Frame/FrameInformation.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/Project/Stage/TrackerIdentifier.h"
#include "PalvoSDK/Project/Stage/TrackingSystem.h"
#include "PalvoSDK/Type/ObjectAndSpeed.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Network/Service.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace
{
    constexpr size_t maxTrackingFuzzInput = 1u << 12;
    constexpr int maxTrackingFuzzBurst = 1100;

    void checkTracking (bool condition)
    {
        if (! condition)
            std::abort();
    }

    /** The rendering service the events run on, reporting nowhere. */
    class TrackingFuzzService : public palvo::RenderingService
    {
    public:
        TrackingFuzzService() : RenderingService (palvo::RenderingService::serviceName, {}) {}
        zek::ExecutionContext& getExecutionContext() noexcept override  { return quiet; }

        zek::ToStringExecutionContext quiet { nullptr };
    };

    /** A tracking device's controller, as the device kinds of extensions bring. */
    class TrackingFuzzIdentifier : public palvo::TrackerIdentifier {};

    /** The input, read from the front; past its end every read gives zeros. */
    struct TrackingFuzzReader
    {
        const uint8_t* data;
        size_t size, position = 0;

        bool atEnd() const noexcept     { return position >= size; }
        uint8_t byte() noexcept         { return position < size ? data[position++] : 0; }

        uint32_t word (int bytes) noexcept
        {
            uint32_t value = 0;

            for (int i = 0; i < bytes; ++i)
                value = (value << 8) | byte();

            return value;
        }

        double real() noexcept
        {
            const auto bits = word (4);
            float value;
            std::memcpy (&value, &bits, sizeof (value));
            return (double) value;
        }
    };

    void checkTrackingBounds (palvo::TrackingSystem& system)
    {
        checkTracking (system.trackers.getNumElements() <= palvo::TrackingSystem::maxTrackers);

        for (int i = 0; i < system.trackers.getNumElements(); ++i)
        {
            auto* tracker = system.trackers.getTypedElement (i);
            checkTracking (tracker != nullptr);
            checkTracking (palvo::Placement3d::isFiniteMatrix (tracker->getPlacementMatrix()));
            checkTracking (tracker->history.history.getNumElements() <= palvo::TrackerDataHistory::maxHistorySize);
            checkTracking (tracker->history.historySize.getValue() <= palvo::TrackerDataHistory::maxHistorySize);
        }
    }

    void sendTrackingEvent (palvo::TrackingSystem& system, int nameIndex, zek::Object* value)
    {
        palvo::ControlEventMessage message;
        auto* identifier = new TrackingFuzzIdentifier();
        identifier->name.setValue ("T" + juce::String (nameIndex), zek::Notify::no);
        message.controllerIdentifier.set (identifier, false);
        message.value.set (value, false);
        system.getUpdater().controlEventReceived (message);
    }

    zek::Object* makeTrackingValue (int kind, TrackingFuzzReader& in)
    {
        switch (kind)
        {
            case 0:
            {
                auto* record = new palvo::TrackerData();
                record->position.setComponents (in.real(), in.real(), in.real());
                record->orientation.setAngles ({ (float) in.real(), (float) in.real(), (float) in.real() });
                return record;
            }
            case 1:     return new palvo::Position3d (in.real(), in.real(), in.real());
            case 2:     return new graphics::Vector4d (in.real(), in.real(), in.real(), in.real());
            case 3:     return new palvo::EulerAngles (in.real(), in.real(), in.real());
            case 4:
            {
                auto* moving = new palvo::Position3dAndSpeed();

                if (auto* position = dynamic_cast<palvo::Position3d*> (moving->value.get()))
                    position->setComponents (in.real(), in.real(), in.real());

                return moving;
            }
            default:    return new zek::Real (in.real());
        }
    }

    void advanceTrackingFrame (palvo::TrackingSystem& system, palvo::FrameInformation& frame, double step)
    {
        const auto time = frame.time.getValue() + (std::isfinite (step) ? juce::jlimit (0.0, 10.0, std::abs (step)) : 0.02);
        frame.time.setValue (time);
        frame.number.setValue (frame.number.getValue() + 1);

        for (int i = 0; i < system.trackers.getNumElements(); ++i)
            system.trackers.getTypedElement (i)->postUpdate (frame);

        system.postUpdate (frame);
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    palvo::fuzz::initialiseSdkObjectModelOnce();

    if (size > maxTrackingFuzzInput)
        return 0;

    TrackingFuzzService rendering;
    const zek::Service::ScopedCurrent current (&rendering);
    auto burstDone = false;

    auto made = palvo::fuzz::createListedObject (*palvo::TrackingSystem::getStaticClass());
    auto& system = dynamic_cast<palvo::TrackingSystem&> (*made);
    palvo::FrameInformation frame;
    TrackingFuzzReader in { data, size };

    while (! in.atEnd())
    {
        const auto operation = in.byte() % 10;

        if (operation <= 5)
        {
            const auto name = (int) in.word (2);
            sendTrackingEvent (system, name, makeTrackingValue (operation, in));
        }
        else if (operation == 6)
        {
            advanceTrackingFrame (system, frame, in.real());
        }
        else if (operation == 7 && ! std::exchange (burstDone, true))
        {
            const auto count = (int) (in.word (2) % (maxTrackingFuzzBurst + 1));

            for (int i = 0; i < count; ++i)
                sendTrackingEvent (system, 100000 + i, new palvo::Position3d (i, 0.0, 0.0));
        }
        else if (operation == 8)
        {
            const auto requested = (juce::int32) in.word (4);

            if (auto* first = system.trackers.getTypedElement (0))
                first->history.historySize.setValue (requested);
        }
        else
        {
            const auto translation = in.real(), rotation = in.real(), timeout = in.real();

            for (int i = 0; i < system.trackers.getNumElements() && i < 4; ++i)
            {
                auto* tracker = system.trackers.getTypedElement (i);
                tracker->noTranslationThreshold.enabled.setValue (true);
                tracker->noTranslationThreshold.getTypedValue()->setValue (translation);
                tracker->noRotationThreshold.enabled.setValue (true);
                tracker->noRotationThreshold.getTypedValue()->setValue (rotation);
            }

            system.autoRemoveTimeout.enabled.setValue (true);
            system.autoRemoveTimeout.getTypedValue()->setValue (timeout);
        }

        checkTrackingBounds (system);
    }

    advanceTrackingFrame (system, frame, 0.02);
    checkTrackingBounds (system);
    return 0;
}
