// Reads arbitrary State text as a control event message that a peer sent (a mirror of an engine
// forwards them) and executes it on a rendering service whose engine holds one open control device
// (uid 2, the engine being uid 1) with a view attached. Whatever the text says, it traps when:
// - the view receives an event although the message's device does not resolve to that device, or
//   receives none although it does, or receives more than one;
// - the view is handed another identifier or value than the message holds;
// - the message's text does not begin with the device's name when the device resolves.
// The engine, its device and the view are made for each input and destroyed after it.

#include "SdkFuzzSupport.h"

#include "PalvoSDK/Engine/Device/ControlEventMessage.h"
#include "PalvoSDK/Engine/Device/Device.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "Zek/Application/Program.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Network/Service.h"

#include <cstdlib>

namespace
{
    constexpr size_t maxControlEventFuzzInput = 1u << 12;

    void checkControlEvent (bool condition)
    {
        if (! condition)
            std::abort();
    }

    /** The rendering service the message runs on, reporting nowhere. */
    class ControlEventFuzzService : public palvo::RenderingService
    {
    public:
        ControlEventFuzzService() : RenderingService (palvo::RenderingService::serviceName, {}) {}
        zek::ExecutionContext& getExecutionContext() noexcept override  { return quiet; }

        zek::ToStringExecutionContext quiet { nullptr };
    };

    /** Keeps what the device hands it. */
    class ControlEventFuzzView : public palvo::ControlDeviceView
    {
    public:
        void controlEventReceived (palvo::ControlEventMessage& message) override
        {
            ++received;
            identifier = message.controllerIdentifier.get();
            value = message.value.get();
        }

        int received = 0;
        zek::Object* identifier = nullptr;
        zek::Object* value = nullptr;
    };

    /** A program (weak pointers resolve their addresses through it) with the rendering service. */
    struct ControlEventFuzzWorld
    {
        ControlEventFuzzWorld()     { program.addService (rendering); }

        ~ControlEventFuzzWorld()
        {
            const zek::Service::ScopedCurrent current (&rendering);
            rendering.engineSpace.clear();
            program.removeService (rendering);
        }

        /** A new engine (uid 1) holding one open MIDI files device (uid 2). */
        palvo::ControlDevice& makeDevice()
        {
            rendering.engineSpace.clear();
            auto* engine = new palvo::Engine();
            engine->setUid (1);
            rendering.engineSpace.setRootObject (engine, true);
            auto* device = dynamic_cast<palvo::ControlDevice*> (zek::findClass ("MidiFilesControlDevice")->createObject());
            checkControlEvent (device != nullptr);
            device->setUid (2);
            engine->devices.append (device, true);
            device->openIfClosed();
            return *device;
        }

        zek::Program program { "Control Event Message Fuzzer" };
        ControlEventFuzzService rendering;
    };

    ControlEventFuzzWorld& getControlEventFuzzWorld()
    {
        static ControlEventFuzzWorld made;
        return made;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    palvo::fuzz::initialiseSdkObjectModelOnce();

    const auto text = zek::fuzz::inputAsText (data, size, maxControlEventFuzzInput);

    if (! text.has_value())
        return 0;

    auto& world = getControlEventFuzzWorld();
    const zek::Service::ScopedCurrent current (&world.rendering);
    auto& context = world.rendering.getExecutionContext();
    auto state = zek::State::readFromText (context, *text, "fuzz");

    if (state == nullptr)
        return 0;

    auto& device = world.makeDevice();
    ControlEventFuzzView view;
    view.attach (device);

    {
        palvo::ControlEventMessage message;
        zek::loadObjectFromState (message, context, state, false);
        const auto resolves = message.device.get() == &device;
        const auto printed = message.toString();
        checkControlEvent (! resolves || printed.startsWith (device.getName()));
        message.execute (context);
        checkControlEvent (view.received == (resolves ? 1 : 0));
        checkControlEvent (! resolves || (view.identifier == message.controllerIdentifier.get() && view.value == message.value.get()));
    }

    view.detachFromAll();

    // Nothing of the engine outlives the input: its objects must not wait for the end of the
    // program, after JUCE's leak counters.
    world.rendering.engineSpace.clear();
    return 0;
}
