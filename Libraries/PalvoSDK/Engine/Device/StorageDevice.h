#pragma once

#include "PalvoSDK/Engine/Device/Device.h"
#include "Zek/Atomic/Trigger.h"
#include "Zek/Core/StateObject.h"
#include "Zek/Network/RemoteCall.h"
#include "Zek/Network/Service.h"
#include "Zek/Standard/BoundedMemorySize.h"
#include "Zek/Standard/NativeDirectory.h"

namespace palvo
{

class StorageDeviceService;

//==============================================================================
/**
    A storage volume seen as a device (class attribute `mutable` false). While it is open it runs a
    service of its own (StorageDeviceService, "Storage"), on whose thread it writes the State files
    the engine hands it, so that no file write blocks the rendering thread.

    Its declared variables, after those of Device, report the volume and its traffic and are all
    read-only but one: `diskUsage` (shown in gigabytes, bounded by the volume's size), `numReaders`,
    `bufferedRead` and `directAccessRead` (bytes read), `readingRate` and `maximumReadingRate`
    (bytes per second), `resetReadStatistics` (the one editable: a trigger that starts the read
    figures again) and `write` (bytes written).

    Made and opened on the rendering service's thread (findOrCreateStorageDevice); saveStateToFile
    may be called from any service's thread.
*/
class StorageDevice : public Device
{
public:
    StorageDevice();
    /** Closes the device (its service finishes the saves it queued first). */
    ~StorageDevice() override;

    zek::BoundedMemorySize diskUsage;
    zek::PositiveInteger numReaders;
    zek::MemorySize bufferedRead;
    zek::MemorySize directAccessRead;
    zek::MemorySize readingRate;
    zek::MemorySize maximumReadingRate;
    zek::Trigger resetReadStatistics;
    zek::MemorySize write;

    /** Queues the writing of state to file (State text syntax, safe saving with temporary files in
        temporaryFolder, buffers in the ".bin" companion) on the device's service, without waiting.
        The call number, or 0 when nothing was queued: the device is closed, or the calling thread
        runs no service to answer to. */
    juce::uint64 saveStateToFile (const zek::StatePtr& state, const juce::File& file, const juce::File& temporaryFolder);
    /** The same, with the outcome of the write (a SuccessStatus) handed to outcomeReceiver on the
        calling service's thread, in the order the saves were queued. The calling service is the
        origin of the call and must outlive the device (the rendering service, whose engine owns
        it): an outcome that has not reached it when the device closes is dropped. Without a calling
        service, or called on the device's own service, no outcome comes back. */
    juce::uint64 saveStateToFile (const zek::StatePtr& state, const juce::File& file, const juce::File& temporaryFolder,
                                  zek::RemoteCallReturnCallback& outcomeReceiver);

    /** The device's service while it is open, else null. */
    StorageDeviceService* getStorageService() const noexcept    { return service.get(); }

    /** How long closing waits for the service to finish its queued saves. */
    static constexpr int serviceStopTimeOutMs = 20000;

    static zek::Class* getStaticClass() noexcept;

protected:
    /** Starts the device's service; false (with the reason in `status`) when it cannot start. */
    bool open() override;
    /** Stops the service, which first performs every save queued so far. */
    void close() override;

private:
    std::unique_ptr<StorageDeviceService> service;
    // The services that wait for outcomes: the ones still queued there come from the device's
    // service, which they must forget before it goes.
    juce::CriticalSection answeredServicesLock;
    juce::Array<zek::Service*> answeredServices;
};

/**
    The engine's storage device for the volume of path, for an object inside an engine: the engine's
    device whose identifier is the one made from path (StorageDeviceIdentifier::setFromPath), or else
    a new one for it, appended to the engine's devices (notifying) and opened. Null outside an engine
    (the caller then writes its file itself). Rendering service's thread.
*/
StorageDevice* findOrCreateStorageDevice (const zek::Object& object, const juce::File& path);

//==============================================================================
/**
    The service of a storage device, named "Storage": it performs the SaveStateToFileRemoteCalls
    queued on it one after the other, in the order they came. Its reports go to a log file of its own
    when the program keeps logs. While it runs, a PalvoProgram knows its thread.
*/
class StorageDeviceService : public zek::Service
{
public:
    StorageDeviceService();
    /** Stops the service when it still runs. */
    ~StorageDeviceService() override;

    /** The service's name. */
    static constexpr const char* serviceName = "Storage";

    static zek::Class* getStaticClass() noexcept;

protected:
    /** Registers the thread with the running PalvoProgram, then the base initialise. */
    bool initialize() override;
    /** The base shutdown, then forgets the thread. */
    void shutdown() override;
};

//==============================================================================
/**
    Asks the service that executes it to write `state` (State) to `file` (NativeFile) with the State
    file writer, the temporary files of the safe save in `temporaryFolder` (NativeDirectory). Its
    result is a SuccessStatus: "SaveStateToFileRemoteCall: Missing state or file" without a State or a
    file; "Could not save file " + the full path + ": " + what the writer reported when writing failed.
*/
class SaveStateToFileRemoteCall : public zek::RemoteCall
{
public:
    SaveStateToFileRemoteCall();
    SaveStateToFileRemoteCall (const zek::StatePtr& stateToSave, const juce::File& targetFile, const juce::File& folderForTemporaryFiles);

    zek::StateObject state;
    zek::NativeFile file;
    zek::NativeDirectory temporaryFolder;

    zek::Object* perform (zek::ExecutionContext& context, zek::MessageProcessor& caller) override;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** The meta-class "StorageDevice" (base "Device", class attribute "mutable" = false, eight variables). */
class StorageDeviceClass : public zek::CppClassOf<StorageDevice, StorageDeviceClass>
{ public: StorageDeviceClass(); };
/** The meta-class "StorageDeviceService" (base "Service", not abstract). */
class StorageDeviceServiceClass : public zek::CppClassOf<StorageDeviceService, StorageDeviceServiceClass>
{ public: StorageDeviceServiceClass(); };
/** The meta-class "SaveStateToFileRemoteCall" (base "RemoteCall"). */
class SaveStateToFileRemoteCallClass : public zek::CppClassOf<SaveStateToFileRemoteCall, SaveStateToFileRemoteCallClass>
{ public: SaveStateToFileRemoteCallClass(); };

} // namespace palvo
