#include "PalvoSDK/Engine/Device/StorageDevice.h"

#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/EngineLookups.h"
#include "PalvoSDK/Engine/PalvoProgram.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/ProgramInterface.h"

namespace palvo
{

namespace
{
    /** Passes the errors and warnings of a storage service on to the program's context, whose log
        keeps them: a save that failed on the service's thread is never lost from sight. Sections
        stay with the service (the program's context shares its sections with every reporter). */
    class StorageServiceFailuresToProgram : public zek::ExecutionContextView
    {
    public:
        void warning (const juce::String& text) override    { forward (false, text); }
        void error (const juce::String& text) override      { forward (true, text); }

    private:
        static void forward (bool isError, const juce::String& text)
        {
            if (auto* program = zek::ProgramInterface::getRunning())
            {
                auto& context = program->getExecutionContext();

                if (isError)
                    context.error (text);
                else
                    context.warning (text);
            }
        }
    };
}

//==============================================================================
StorageDevice::StorageDevice()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &diskUsage, &numReaders, &bufferedRead, &directAccessRead, &readingRate,
                                                               &maximumReadingRate, &resetReadStatistics, &write })
        variable->setParent (this);
}

StorageDevice::~StorageDevice()
{
    closeIfOpen();
    StorageDevice::close();     // a service left by a device that failed to mark itself open
}

bool StorageDevice::open()
{
    if (service != nullptr)
        return true;

    service = std::make_unique<StorageDeviceService>();

    if (! service->start())
    {
        service.reset();
        setStatus (zek::SuccessStatus (zek::SuccessState::error, "Could not start the storage service"));
        return false;
    }

    return true;
}

void StorageDevice::close()
{
    if (service == nullptr)
        return;

    service->stop (serviceStopTimeOutMs);

    // The outcomes of the last saves may still wait in the queues of the services that asked for
    // them, with this service as their origin.
    juce::Array<zek::Service*> answered;

    {
        const juce::ScopedLock sl (answeredServicesLock);
        answered.swapWith (answeredServices);
    }

    for (auto* caller : answered)
        caller->forgetOrigin (service.get());

    service.reset();
}

juce::uint64 StorageDevice::saveStateToFile (const zek::StatePtr& state, const juce::File& file, const juce::File& temporaryFolder)
{
    static std::atomic<juce::uint64> lastSaveNumber { 0 };

    if (service == nullptr || ! service->isRunning() || service->isStopping())
        return 0;

    // The service is the call's own origin: it answers itself, so that no other service is left
    // holding an answer from a service that a closed device has deleted.
    const SaveStateToFileRemoteCall call (state, file, temporaryFolder);
    service->sendMessage (call, service.get());
    return ++lastSaveNumber;
}

juce::uint64 StorageDevice::saveStateToFile (const zek::StatePtr& state, const juce::File& file, const juce::File& temporaryFolder,
                                             zek::RemoteCallReturnCallback& outcomeReceiver)
{
    auto* caller = zek::Service::getCurrent();

    if (caller == nullptr || caller == service.get())
        return saveStateToFile (state, file, temporaryFolder);

    if (service == nullptr || ! service->isRunning() || service->isStopping())
        return 0;

    {
        const juce::ScopedLock sl (answeredServicesLock);
        answeredServices.addIfNotAlreadyThere (caller);
    }

    // Numbered by the device's service, which the answer names as its origin: the outcome comes back
    // to the caller's queue and reaches outcomeReceiver when the caller executes it.
    SaveStateToFileRemoteCall call (state, file, temporaryFolder);
    return service->callRemote (call, &outcomeReceiver);
}

//==============================================================================
StorageDevice* findOrCreateStorageDevice (const zek::Object& object, const juce::File& path)
{
    auto* engine = findEngine (object);
    auto* identifierClass = StorageDeviceIdentifier::getStaticClass();
    auto* deviceClass = StorageDevice::getStaticClass();

    if (engine == nullptr || identifierClass == nullptr || deviceClass == nullptr)
        return nullptr;

    // Made by their classes, so that they are written and mirrored with them.
    auto identifier = std::unique_ptr<StorageDeviceIdentifier> (dynamic_cast<StorageDeviceIdentifier*> (identifierClass->createObject()));

    if (identifier == nullptr)
        return nullptr;

    identifier->setFromPath (path);

    if (auto* existing = engine->findDevice (identifier.get()))
        return dynamic_cast<StorageDevice*> (existing);

    auto* device = dynamic_cast<StorageDevice*> (deviceClass->createObject());

    if (device == nullptr)
        return nullptr;

    device->identifier.set (identifier.release(), false);
    engine->devices.append (device, true);
    device->openIfClosed();
    return device;
}

//==============================================================================
StorageDeviceService::StorageDeviceService() : zek::Service (serviceName)
{
    getExecutionContext().addView (std::make_unique<StorageServiceFailuresToProgram>());
}

StorageDeviceService::~StorageDeviceService()
{
    stop (StorageDevice::serviceStopTimeOutMs);
}

bool StorageDeviceService::initialize()
{
    if (auto* program = dynamic_cast<PalvoProgram*> (zek::ProgramInterface::getRunning()))
        program->registerServiceThread (*this);

    return zek::Service::initialize();
}

void StorageDeviceService::shutdown()
{
    zek::Service::shutdown();

    if (auto* program = dynamic_cast<PalvoProgram*> (zek::ProgramInterface::getRunning()))
        program->unregisterServiceThread();
}

//==============================================================================
SaveStateToFileRemoteCall::SaveStateToFileRemoteCall()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &state, &file, &temporaryFolder })
        variable->setParent (this);
}

SaveStateToFileRemoteCall::SaveStateToFileRemoteCall (const zek::StatePtr& stateToSave, const juce::File& targetFile,
                                                      const juce::File& folderForTemporaryFiles)
    : SaveStateToFileRemoteCall()
{
    zek::StateObject::setState (state, stateToSave, false);
    file.setFile (targetFile, zek::Notify::no);
    temporaryFolder.setFile (folderForTemporaryFiles, zek::Notify::no);
}

zek::Object* SaveStateToFileRemoteCall::perform (zek::ExecutionContext&, zek::MessageProcessor&)
{
    auto* result = new zek::SuccessStatus();
    const auto target = file.getFile();

    if (state.getState() == nullptr || target == juce::File())
    {
        result->setError ("SaveStateToFileRemoteCall: Missing state or file");
        return result;
    }

    juce::String reported;
    zek::ToStringExecutionContext writing (reported);

    if (! state.getState()->writeToFile (writing, target, temporaryFolder.getFile()))
        result->setError ("Could not save file " + target.getFullPathName() + ": " + reported.trim());

    return result;
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (StorageDevice)
PALVO_DEFINE_STATIC_CLASS (StorageDeviceService)
PALVO_DEFINE_STATIC_CLASS (SaveStateToFileRemoteCall)

StorageDeviceClass::StorageDeviceClass()
    : CppClassOf ({ "Device", false, { { "mutable", "false" } },
                    { ZEK_VARIABLE (StorageDevice, diskUsage, "BoundedMemorySize", true, { { "unit", "\"Gb\"" } }),
                      ZEK_VARIABLE (StorageDevice, numReaders, "PositiveInteger", true),
                      ZEK_VARIABLE (StorageDevice, bufferedRead, "MemorySize", true),
                      ZEK_VARIABLE (StorageDevice, directAccessRead, "MemorySize", true),
                      ZEK_VARIABLE (StorageDevice, readingRate, "MemorySize", true, { { "rate", "true" } }),
                      ZEK_VARIABLE (StorageDevice, maximumReadingRate, "MemorySize", true, { { "rate", "true" } }),
                      ZEK_VARIABLE (StorageDevice, resetReadStatistics, "Trigger", false),
                      ZEK_VARIABLE (StorageDevice, write, "MemorySize", true) } })
{
}

StorageDeviceServiceClass::StorageDeviceServiceClass() : CppClassOf ({ "Service", false, {}, {} }) {}

SaveStateToFileRemoteCallClass::SaveStateToFileRemoteCallClass()
    : CppClassOf ({ "RemoteCall", false, {},
                    { ZEK_VARIABLE (SaveStateToFileRemoteCall, state, "State", false),
                      ZEK_VARIABLE (SaveStateToFileRemoteCall, file, "NativeFile", false),
                      ZEK_VARIABLE (SaveStateToFileRemoteCall, temporaryFolder, "NativeDirectory", false) } })
{
}

} // namespace palvo
