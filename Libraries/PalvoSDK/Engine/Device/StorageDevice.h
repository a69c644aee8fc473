#pragma once

#include "PalvoSDK/Engine/Device/Device.h"
#include "PalvoSDK/Type/IntervalStatistics.h"
#include "Zek/Atomic/Trigger.h"
#include "Zek/Core/StateObject.h"
#include "Zek/Network/RemoteCall.h"
#include "Zek/Network/Service.h"
#include "Zek/Standard/BoundedMemorySize.h"
#include "Zek/Standard/NativeDirectory.h"

#include <atomic>
#include <memory>

namespace palvo
{

class StorageDevice;
class StorageDeviceService;

//==============================================================================
/**
    A stream that reads from a storage volume: it attaches itself to the device of its volume, whose
    reader thread then calls readStep, most urgent stream first (the smallest getReadPriority). Not
    reflected; the concrete readers decide the block size and the scale of their priorities.

    A reader's own thread may attach, detach, report and wake at any time; closing the device
    detaches every reader. A derived reader detaches in its own destructor: the base destructor runs
    after the derived part (whose readStep the reader thread may be calling) is gone.
*/
class StorageStreamReader
{
public:
    StorageStreamReader() = default;
    /** Detaches from the device first. */
    virtual ~StorageStreamReader();

    /** Reads one block of the stream; the number of bytes read, 0 when the stream has nothing to
        read now. Called on the device's reader thread, under its readers lock. */
    virtual juce::uint64 readStep() = 0;
    /** How urgent the stream is at timeInSeconds (the high-resolution millisecond counter / 1000):
        smaller values are served first. Called on the reader thread, under its readers lock. */
    virtual double getReadPriority (double timeInSeconds) = 0;

    /** Records device, then registers with it (StorageDevice::addReader). A reader attached to a
        closed device is not scheduled until it attaches again while the device is open. */
    void attachToDevice (StorageDevice& device);
    /** When attached: unregisters from the device and forgets it. Waits while a read step runs. */
    void detachFromDevice();
    /** Counts bytes the reader read by itself (outside the reader thread) into the device's
        statistics; nothing when detached or the device is closed. */
    void reportDirectRead (juce::uint64 bytes);
    /** Wakes the device's reader thread from its idle wait (new data to read); nothing when detached. */
    void wakeDevice();

    /** The device attached to, or null. Any thread. */
    StorageDevice* getDevice() const noexcept   { return device.load(); }

private:
    std::atomic<StorageDevice*> device { nullptr };

    JUCE_DECLARE_NON_COPYABLE (StorageStreamReader)
};

//==============================================================================
/**
    A storage volume seen as a device (class attribute `mutable` false). While it is open it runs a
    reader thread ("Read Storage Device") that serves the stream readers of its volume one read step
    at a time, most urgent first, and a service of its own (StorageDeviceService, "Storage"), on
    whose thread it writes the State files the engine hands it, so that no file write blocks the
    rendering thread.

    Its declared variables, after those of Device, report the volume and its traffic and are all
    read-only but one: `diskUsage` (shown in gigabytes, bounded by the volume's size; refreshed when
    the device opens and when the statistics are reset), `numReaders`, `bufferedRead` (bytes the
    reader thread read) and `directAccessRead` (bytes readers reported reading themselves),
    `readingRate` (the mean bytes per second of the last frames: 20 for a device made for a volume,
    100 for one made by class name) and `maximumReadingRate`, `resetReadStatistics` (the one
    editable: a trigger that starts the read figures again) and `write` (bytes written, never
    counted: it stays 0).

    Made, opened, updated and closed on the rendering service's thread (findOrCreateStorageDevice);
    saveStateToFile may be called from any service's thread, the reader calls from the readers' own.
*/
class StorageDevice : public Device
{
public:
    class StorageReaderThread;

    /** Made by class name (from State, or by a factory): a reading-rate window of 100 frames. */
    StorageDevice();
    /** Made for a volume: a clone of identifier, and a reading-rate window of 20 frames. */
    explicit StorageDevice (const StorageDeviceIdentifier& identifier);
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

    /** The frames the reading rate of a device made for a volume averages (findOrCreateStorageDevice). */
    static constexpr size_t volumeReadingRateWindow = 20;
    /** The frames the reading rate of a device made by class name averages. */
    static constexpr size_t classReadingRateWindow = 100;

    /** Queues the writing of state to file (State text syntax, safe saving with temporary files in
        temporaryFolder, buffers in the ".bin" companion) on the device's service, without waiting.
        Called on the rendering service's thread, the outcome (a SuccessStatus) comes back to the
        rendering service, which reports it. The call number, or 0 when nothing was queued: the
        device is closed, or the calling thread runs no service to answer to. */
    juce::uint64 saveStateToFile (const zek::StatePtr& state, const juce::File& file, const juce::File& temporaryFolder);
    /** The same, with the outcome of the write (a SuccessStatus) handed to outcomeReceiver on the
        calling service's thread, in the order the saves were queued. The calling service is the
        origin of the call and must outlive the device (the rendering service, whose engine owns
        it): an outcome that has not reached it when the device closes is dropped. Without a calling
        service, or called on the device's own service, no outcome comes back. */
    juce::uint64 saveStateToFile (const zek::StatePtr& state, const juce::File& file, const juce::File& temporaryFolder,
                                  zek::RemoteCallReturnCallback& outcomeReceiver);

    /** Sets `diskUsage` to the bytes in use on the volume (total − free), bounded by its total
        size; 0 with bound 0 when the volume cannot be asked (a network root). Rendering thread. */
    void refreshDiskUsage();

    /** Registers reader with the reader thread (once) and wakes it; `numReaders` follows. Nothing
        while the device is closed. Any thread; waits while a read step runs. */
    void addReader (StorageStreamReader& reader);
    /** Unregisters reader; `numReaders` follows. Nothing while closed. Any thread; waits while a
        read step runs. */
    void removeReader (StorageStreamReader& reader);
    /** Ends the reader thread's idle wait at once. Nothing while closed. Any thread. */
    void wakeReaderThread();

    /** The per-frame statistics: the bytes read since the last frame join the totals, and, when
        the frame lasted (deltaTime > 0), their rate joins the reading-rate window. */
    void update (FrameInformation& frame) override;
    /** A fired `resetReadStatistics` on the rendering service's thread refreshes the disk usage and
        zeroes the read figures and the rate window (`numReaders` stays); then the device base's. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    /** The device's service while it is open, else null. */
    StorageDeviceService* getStorageService() const noexcept    { return service.get(); }
    /** The reader thread while the device is open, else null. Any thread. */
    std::shared_ptr<StorageReaderThread> getReaderThread() const;
    /** The reading-rate window: its capacity and the per-frame rates it holds. Rendering thread. */
    const BoundedSumWindow& getReadingRateWindow() const noexcept    { return readingRateWindow; }

    /** How long closing waits for the service to finish its queued saves, and for the reader thread
        to end. */
    static constexpr int serviceStopTimeOutMs = 20000;
    /** Changes how long closing waits for the reader thread before abandoning it (tests shorten it). */
    void setReaderStopTimeOut (int milliseconds) noexcept    { readerStopTimeOutMs = milliseconds; }
    /** Changes the longest idle wait of the reader threads this device starts from now on (tests
        lengthen it, to see a wake-up cut it, or shorten it, to see it end by itself). */
    void setReaderIdleWait (int milliseconds) noexcept       { readerIdleWaitMs = milliseconds; }

    static zek::Class* getStaticClass() noexcept;

protected:
    /** Refreshes the disk usage, then starts the reader thread and the device's service; false
        (with the reason in `status`) when either cannot start. */
    bool open() override;
    /** Stops the reader thread (readers detached; one stuck in a read step past the time-out is
        abandoned and "StorageDevice reading thread killed by force" reported), then the service,
        which first performs every save queued so far. */
    void close() override;

private:
    BoundedSumWindow readingRateWindow { classReadingRateWindow };
    std::unique_ptr<StorageDeviceService> service;
    mutable juce::CriticalSection readerThreadLock;     // guards the pointer only, never held while calling the thread
    std::shared_ptr<StorageReaderThread> readerThread;
    int readerStopTimeOutMs = serviceStopTimeOutMs;
    int readerIdleWaitMs;
    // The services that wait for outcomes: the ones still queued there come from the device's
    // service, which they must forget before it goes.
    juce::CriticalSection answeredServicesLock;
    juce::Array<zek::Service*> answeredServices;

    void setNumReaders (int count);
    juce::uint64 queueSaveWithoutOutcome (const zek::StatePtr& state, const juce::File& file, const juce::File& temporaryFolder);

    friend StorageDevice* findOrCreateStorageDevice (const zek::Object&, const juce::File&);
};

//==============================================================================
/**
    The reader thread of an open storage device ("Read Storage Device"). In passes: it asks every
    registered reader for its priority, then calls readStep on them, smallest priority first (ties
    in pointer order), until one reads something, which ends the pass; a pass that read nothing
    waits for a wake-up, at most the idle wait (1000 ms). It stops before each pass once asked to.

    The readers lock (re-entrant) is held while priorities are computed and during each read step,
    so a reader is never unregistered while it reads. The list of readers has a lock of its own,
    never held while a reader runs, so that a device can abandon a thread stuck in a read step
    (forgetReaders) without waiting for it. Lock order: the readers lock, the list lock, the counters
    lock.
*/
class StorageDevice::StorageReaderThread : public juce::Thread
{
public:
    static constexpr int defaultIdleWaitMs = 1000;

    explicit StorageReaderThread (int idleWaitMs = defaultIdleWaitMs);
    /** Only an ended (or never started) thread is destroyed. */
    ~StorageReaderThread() override;

    /** Appends reader unless registered already; the number registered. Any thread. */
    int addReader (StorageStreamReader& reader);
    /** Removes reader when registered (the others keep their order); the number left. Any thread. */
    int removeReader (StorageStreamReader& reader);
    /** Under the readers lock: unregisters every reader, last first, and detaches it from its device. */
    void detachAllReaders();
    /** The same without the readers lock, for a thread stuck in a read step that is being abandoned:
        after it, the thread calls no reader again. */
    void forgetReaders();
    int getNumReaders() const;

    /** One pass (see the class): true when a reader read something. The thread's own loop; tests
        call it on a thread that was never started. */
    bool readOnePass();
    /** Passes until asked to exit, waiting after a pass that read nothing. */
    void run() override;
    /** Ends the idle wait (or the next one, when none runs). Any thread. */
    void wake();
    /** Asks the thread to end after the pass in progress, and wakes it. */
    void requestStop();

    /** Adds bytes that a reader read by itself. Any thread. */
    void addDirectRead (juce::uint64 bytes);
    /** The bytes read by the thread and reported by readers since the last call, and zeroes them. */
    std::pair<juce::uint64, juce::uint64> takeByteCounts();
    /** How many idle waits the thread has begun. Any thread. */
    int getNumIdleWaits() const noexcept     { return idleWaits.load(); }
    /** The longest idle wait, in milliseconds. */
    int getIdleWaitMs() const noexcept       { return idleWaitMs; }

private:
    juce::CriticalSection readersLock, listLock, countersLock;
    juce::Array<StorageStreamReader*> readers;
    juce::uint64 bytesReadBuffered = 0, bytesReadDirect = 0;
    juce::WaitableEvent wakeUp;
    const int idleWaitMs;
    std::atomic<int> idleWaits { 0 };

    bool isRegistered (StorageStreamReader* reader) const;

    JUCE_DECLARE_NON_COPYABLE (StorageReaderThread)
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

    Only a service of this program may ask for a save: a call that comes from a peer over the
    network (any sender that is not a local service) writes nothing and answers the error
    "SaveStateToFileRemoteCall: Refused a save asked from outside this program".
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
