#include "PalvoSDK/Engine/Device/Device.h"

#include "PalvoSDK/Engine/Device/ControlEventMessage.h"
#include "PalvoSDK/Engine/EngineLookups.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/AttributesHost.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Network/Message.h"

namespace palvo
{

IOChannelAssignment::IOChannelAssignment()
{
    allocated.setParent (this);
    consumed.setParent (this);
}

Device::Device()
{
    initialiseMembers();
}

Device::Device (const DeviceIdentifier& deviceIdentifier)
{
    initialiseMembers();
    identifier.set (dynamic_cast<DeviceIdentifier*> (deviceIdentifier.clone (nullptr)), false);
}

void Device::initialiseMembers()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &identifier, &initialized, &status, &mute, &ioChannel, &server })
        variable->setParent (this);

    status.setSuccess ("Inactive");
}

juce::String Device::getName() const
{
    if (auto* own = identifier.get())
        return own->toString();

    return getClassFriendlyName();
}

void Device::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // The state is set before the message, so a new message is reported with its own state; a
    // state that changes under the same message is not reported again.
    if (&variable != &status || &changedObject != &status.message)
        return;

    if (status.isSuccess() || status.getMessage().isEmpty() || ! isRunningInRenderingService())
        return;

    auto& context = zek::getCurrentExecutionContext();
    const auto text = getName() + " " + status.getMessage();

    if (status.isWarning())
        context.warning (text);
    else if (status.isError())
        context.error (text);
}

void Device::handleMirroringMessage (zek::Message& message)
{
    zek::Object::handleMirroringMessage (message);

    if (auto* own = server.get())
        own->handleDeviceMessage (*this, message);
}

bool Device::getClockTime (double&, VideoTimeBase&)
{
    return false;
}

bool Device::open()
{
    return true;
}

void Device::close()
{
}

void Device::update (FrameInformation&)
{
}

void Device::openIfClosed()
{
    if (! isOpen() && open())
        initialized.setValue (true);
}

void Device::closeIfOpen()
{
    if (! isOpen())
        return;

    close();
    initialized.setValue (false);
}

void Device::reopen()
{
    closeIfOpen();
    openIfClosed();
}

void Device::processFrame (FrameInformation& frame)
{
    if (! isOpen())
        return;

    if (auto* own = server.get())
        own->update (*this, frame);

    update (frame);

    // set() compares state and message first: an unchanged pending status notifies nobody.
    const std::lock_guard<std::recursive_mutex> lock (deviceLock);
    status.set (pendingStatus.getState(), pendingStatus.getMessage());
}

void Device::setPendingStatus (const zek::SuccessStatus& newStatus)
{
    const std::lock_guard<std::recursive_mutex> lock (deviceLock);

    if (&newStatus != &pendingStatus)
        pendingStatus.set (newStatus.getState(), newStatus.getMessage());
}

void Device::setStatus (const zek::SuccessStatus& newStatus)
{
    // Read first: newStatus may be this device's own status, which the first set changes.
    juce::int64 newState;
    juce::String newMessage;

    {
        const std::lock_guard<std::recursive_mutex> lock (deviceLock);
        newState = newStatus.getState();
        newMessage = newStatus.getMessage();
    }

    status.set (newState, newMessage);

    const std::lock_guard<std::recursive_mutex> lock (deviceLock);
    pendingStatus.set (newState, newMessage);
}

zek::SuccessStatus Device::getPendingStatus() const
{
    const std::lock_guard<std::recursive_mutex> lock (deviceLock);
    return zek::SuccessStatus ((int) pendingStatus.getState(), pendingStatus.getMessage());
}

DeviceServer* Device::getServer()
{
    if (auto* own = server.get())
        return own;

    auto* cls = getClass();
    auto* serverClass = cls != nullptr ? cls->findAssociatedClass ("Server") : nullptr;

    if (serverClass == nullptr || serverClass->isAbstract())
        return nullptr;

    std::unique_ptr<zek::Object> created (serverClass->createObject());

    // A class that happens to carry the name but is no server makes none.
    if (dynamic_cast<DeviceServer*> (created.get()) == nullptr)
        return nullptr;

    server.set (static_cast<DeviceServer*> (created.release()), true);
    return server.get();
}

zek::Class* Device::getKindClass (zek::Class* deviceClass)
{
    auto* device = getStaticClass();

    if (device == nullptr || deviceClass == nullptr || deviceClass == device || ! deviceClass->inheritsFrom (device))
        return nullptr;

    for (auto* cls = deviceClass; cls != nullptr; cls = cls->getDeclaredBaseClass())
        if (cls->getDeclaredBaseClass() == device)
            return cls;

    return nullptr;
}

DeviceFactory::DeviceFactory()
{
    identifiers.setParent (this);
    defaultIdentifier.setParent (this);
}

juce::String DeviceFactory::getFactoryName() const
{
    const auto className = getClassName();
    const auto end = className.indexOf ("DeviceFactory");
    return end < 0 ? juce::String() : zek::makeFriendlyName (className.substring (0, end), true);
}

bool DeviceFactory::initialize (Engine&, juce::String&)
{
    return true;
}

zek::Class* DeviceFactory::getDeviceIdentifierClass()
{
    auto* fallback = StringDeviceIdentifier::getStaticClass();
    auto* cls = getClass();
    return cls != nullptr ? cls->getClassAttribute ("deviceIdentifierClass", fallback) : fallback;
}

DeviceIdentifier* DeviceFactory::createDeviceIdentifier (const DeviceConfiguration&)
{
    if (auto* prototype = defaultIdentifier.get())
        return dynamic_cast<DeviceIdentifier*> (prototype->clone (nullptr));

    auto* identifierClass = getDeviceIdentifierClass();

    if (identifierClass == nullptr)
        return nullptr;

    std::unique_ptr<zek::Object> created (identifierClass->createObject());
    auto* result = dynamic_cast<DeviceIdentifier*> (created.get());

    if (result == nullptr)
        return nullptr;

    result->factory.set (getFactoryName(), zek::Notify::no);
    created.release();
    return result;
}

//==============================================================================
DeviceIdentifier* SingleDeviceFactory::createSingleIdentifier()
{
    auto* identifierClass = getDeviceIdentifierClass();

    if (identifierClass == nullptr)
        return nullptr;

    std::unique_ptr<zek::Object> created (identifierClass->createObject());
    auto* made = dynamic_cast<DeviceIdentifier*> (created.get());

    if (made == nullptr)
        return nullptr;

    made->factory.set (getFactoryName(), zek::Notify::no);

    if (auto* text = dynamic_cast<StringDeviceIdentifier*> (made))
    {
        auto* cls = getClass();
        text->value.set (cls != nullptr ? cls->getStringAttribute ("deviceIdentifier", getFactoryName()) : getFactoryName(),
                         zek::Notify::no);
    }

    created.release();
    return made;
}

bool SingleDeviceFactory::initialize (Engine&, juce::String& message)
{
    std::unique_ptr<DeviceIdentifier> offered (createSingleIdentifier());

    if (offered == nullptr)
    {
        message = "No device identifier for " + getFactoryName();
        return false;
    }

    identifiers.clear (true);
    identifiers.append (dynamic_cast<DeviceIdentifier*> (offered->clone (nullptr)), true);
    defaultIdentifier.set (offered.release(), true);
    return true;
}

Device* SingleDeviceFactory::createDevice (const DeviceIdentifier& identifier, graphics::GraphicsContext*)
{
    auto* cls = getClass();
    auto* deviceClass = cls != nullptr ? cls->getClassAttribute ("deviceClass", nullptr) : nullptr;

    if (deviceClass == nullptr || deviceClass->isAbstract() || identifier.factory.get() != getFactoryName())
        return nullptr;

    std::unique_ptr<zek::Object> created (deviceClass->createObject());
    auto* device = dynamic_cast<Device*> (created.get());

    if (device == nullptr)
        return nullptr;

    device->identifier.set (dynamic_cast<DeviceIdentifier*> (identifier.clone (nullptr)), false);
    created.release();
    return device;
}

//==============================================================================
ClockDevice::ClockDevice() : timeBase (25, 1)
{
    for (auto* variable : std::initializer_list<zek::Object*> { &time, &playing, &timeBase })
        variable->setParent (this);
}

AudioDevice::AudioDevice()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &bufferSize, &availableBufferSizes, &sampleRate, &availableSampleRates, &computeWaveformAndSpectrum,
                                                               &inputChannels, &outputChannels, &inputLatencyInSamples,
                                                               &outputLatencyInSamples, &inputGain, &outputGain })
        variable->setParent (this);
}

ControlDevice::ControlDevice()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &messageHistorySize, &messageCountAndRate, &lastReceivedMessage,
                                                               &inputMessageRateCurveHistorySize, &inputMessageRateCurve, &logMessages })
        variable->setParent (this);
}

//==============================================================================
DeviceServer::DeviceServer()
{
    clients.setParent (this);
}

void DeviceServer::variableChanged (zek::Object& variable, zek::Object&)
{
    if (&variable != &clients || ! isRunningInRenderingService())
        return;

    if (! clients.isEmpty() && ! sharingActive)
    {
        sharingActive = true;
        startSharing (findDevice());
    }
    else if (clients.isEmpty() && sharingActive)
    {
        sharingActive = false;
        stopSharing (findDevice());
    }
}

zek::Boolean* DeviceServer::createTrueFlag()
{
    return new zek::Boolean (true);
}

void DeviceServer::sendToClients (const zek::Message& message)
{
    for (int i = 0; i < clients.getNumSelected(); ++i)
        if (auto* client = clients.get (i))
            client->sendMessage (message, nullptr);
}

Device* DeviceServer::findDevice() const
{
    auto* parent = getParent();

    if (auto* device = dynamic_cast<Device*> (parent))
        return device;

    return parent != nullptr ? dynamic_cast<Device*> (parent->getParent()) : nullptr;
}

//==============================================================================
void ControlDeviceView::messageReceived (zek::Object& device, zek::Message& message)
{
    if (isControlEvent (message))
        controlEventReceived (device, message);
}

bool ControlDeviceView::isControlEvent (zek::Message& message)
{
    auto* eventClass = ControlEventMessage::getStaticClass();
    auto* messageClass = message.getClass();
    return eventClass != nullptr && messageClass != nullptr && messageClass->inheritsFrom (eventClass);
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (IOChannelAssignment)
PALVO_DEFINE_STATIC_CLASS (Device)
PALVO_DEFINE_STATIC_CLASS (DeviceFactory)
PALVO_DEFINE_STATIC_CLASS (SingleDeviceFactory)
PALVO_DEFINE_STATIC_CLASS (DeviceServer)
PALVO_DEFINE_STATIC_CLASS (ClockDevice)
PALVO_DEFINE_STATIC_CLASS (AudioDevice)
PALVO_DEFINE_STATIC_CLASS (ControlDevice)

IOChannelAssignmentClass::IOChannelAssignmentClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (IOChannelAssignment, allocated, "PositiveInteger", false),
                      ZEK_VARIABLE (IOChannelAssignment, consumed, "PositiveInteger", false) } })
{
}

DeviceClass::DeviceClass()
    : CppClassOf ({ "Object", true, {},
                    { ZEK_VARIABLE (Device, identifier, "OwnedPointer(DeviceIdentifier)", true),
                      ZEK_VARIABLE (Device, initialized, "Boolean", true),
                      ZEK_VARIABLE (Device, status, "SuccessStatus", true),
                      ZEK_VARIABLE (Device, mute, "Boolean", false) } })
{
}

DeviceFactoryClass::DeviceFactoryClass()
    : CppClassOf ({ "Object", true, {},
                    { ZEK_VARIABLE (DeviceFactory, identifiers, "OwnedVector(DeviceIdentifier)", false),
                      ZEK_VARIABLE (DeviceFactory, defaultIdentifier, "OwnedPointer(DeviceIdentifier)", false) } })
{
}

SingleDeviceFactoryClass::SingleDeviceFactoryClass()
    : CppClassOf ({ "DeviceFactory", true, { { "deviceIdentifierClass", "StringDeviceIdentifier" } }, {} })
{
}

DeviceServerClass::DeviceServerClass() : CppClassOf ({ "Object", true, {}, {} }) {}

ClockDeviceClass::ClockDeviceClass()
    : CppClassOf ({ "Device", true, {},
                    { ZEK_VARIABLE (ClockDevice, time, "Seconds", true),
                      ZEK_VARIABLE (ClockDevice, playing, "Boolean", true),
                      ZEK_VARIABLE (ClockDevice, timeBase, "VideoTimeBase", true, { { "default", "{p=25,q=1}" } }) } })
{
}

AudioDeviceClass::AudioDeviceClass()
    : CppClassOf ({ "Device", true, {},
                    { ZEK_VARIABLE (AudioDevice, bufferSize, "AudioDeviceBufferSize", false),
                      ZEK_VARIABLE (AudioDevice, availableBufferSizes, "OwnedVector(PositiveInteger)", true, { { "displayInParameters", "false" } }),
                      ZEK_VARIABLE (AudioDevice, sampleRate, "AudioDeviceSampleRate", false),
                      ZEK_VARIABLE (AudioDevice, availableSampleRates, "OwnedVector(Frequency)", true, { { "displayInParameters", "false" } }),
                      ZEK_VARIABLE (AudioDevice, computeWaveformAndSpectrum, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (AudioDevice, inputChannels, "OwnedVector(AudioDeviceChannel)", true, { { "displayInParameters", "false" } }),
                      ZEK_VARIABLE (AudioDevice, outputChannels, "OwnedVector(AudioDeviceChannel)", true, { { "displayInParameters", "false" } }),
                      ZEK_VARIABLE (AudioDevice, inputLatencyInSamples, "PositiveInteger", true),
                      ZEK_VARIABLE (AudioDevice, outputLatencyInSamples, "PositiveInteger", true),
                      ZEK_VARIABLE (AudioDevice, inputGain, "Decibel", false),
                      ZEK_VARIABLE (AudioDevice, outputGain, "Decibel", false) } })
{
}
ControlDeviceClass::ControlDeviceClass()
    : CppClassOf ({ "Device", true, {},
                    { ZEK_VARIABLE (ControlDevice, messageHistorySize, "PositiveInteger", false, { { "default", "256" } }),
                      ZEK_VARIABLE (ControlDevice, messageCountAndRate, "CountAndRate", true),
                      ZEK_VARIABLE (ControlDevice, lastReceivedMessage, "String", true),
                      ZEK_VARIABLE (ControlDevice, inputMessageRateCurveHistorySize, "PositiveInteger", false, { { "default", "256" } }),
                      ZEK_VARIABLE (ControlDevice, inputMessageRateCurve, "SampledRealFunction", true),
                      ZEK_VARIABLE (ControlDevice, logMessages, "Boolean", false) } })
{
}

} // namespace palvo
