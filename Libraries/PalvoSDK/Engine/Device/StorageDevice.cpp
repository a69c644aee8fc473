/*
 * Serves a storage volume with two background workers: a thread that calls registered stream
 * readers in order of urgency, and a service that writes states to files. Opening the device
 * starts both, closing it stops both, and readers register in between. Bytes read gather in the
 * thread's counters until the frame update moves them into the displayed totals and rates. Two
 * locks guard the readers: readersLock is held across a read step, so removing a reader waits for
 * that step, while listLock covers just the list; code that needs both takes readersLock first.
 */
#include "PalvoSDK/Engine/Device/StorageDevice.h"

#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/Engine/Frame/FrameInformation.h"
#include "PalvoSDK/Engine/PalvoProgram.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/ProgramInterface.h"
#include "Zek/Network/AbandonedThreadList.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
            // With no program running there is no context to pass the text to, and it is dropped
            // here.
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
StorageStreamReader::~StorageStreamReader()
{
    // Runs after the members of a derived reader are gone, so a reader whose read step uses such
    // members has to detach in its own destructor.
    detachFromDevice();
}

void StorageStreamReader::attachToDevice (StorageDevice& target)
{
    // Set before registering, because the reader thread may call the reader as soon as it is in
    // the list: a step that reported a direct read without a device would go uncounted.
    device.store (&target);
    target.addReader (*this);
}

void StorageStreamReader::detachFromDevice()
{
    if (auto* attached = device.load())
    {
        // Waits for a read step in progress on the reader thread, so the reader can be destroyed
        // afterwards. The device is forgotten last, which lets that step still report to it.
        attached->removeReader (*this);
        device.store (nullptr);
    }
}

void StorageStreamReader::reportDirectRead (juce::uint64 bytes)
{
    // For bytes that a reader fetched itself, outside the buffered steps that readOnePass counts.
    // The local shared pointer keeps the thread object alive during the call, even if the device
    // closes meanwhile.
    if (auto* attached = device.load())
        if (auto thread = attached->getReaderThread())
            thread->addDirectRead (bytes);
}

void StorageStreamReader::wakeDevice()
{
    if (auto* attached = device.load())
        attached->wakeReaderThread();
}

//==============================================================================
StorageDevice::StorageReaderThread::StorageReaderThread (int idleWait)
    : juce::Thread ("Read Storage Device"),
      idleWaitMs (idleWait)
{
}

StorageDevice::StorageReaderThread::~StorageReaderThread()
{
    // The device hands a thread that is still running to the abandoned threads instead.
    jassert (! isThreadRunning());
}

bool StorageDevice::StorageReaderThread::isRegistered (StorageStreamReader* reader) const
{
    // Takes listLock alone, so the answer does not depend on a read step having finished.
    const juce::ScopedLock sl (listLock);
    return readers.contains (reader);
}

// Waits for a read step in progress, then returns the new number of readers. Adding a reader twice
// leaves one entry.
int StorageDevice::StorageReaderThread::addReader (StorageStreamReader& reader)
{
    const juce::ScopedLock sl (readersLock);
    const juce::ScopedLock list (listLock);
    readers.addIfNotAlreadyThere (&reader);
    return readers.size();
}

int StorageDevice::StorageReaderThread::removeReader (StorageStreamReader& reader)
{
    // readOnePass holds this lock while it calls a reader, so once it is obtained here no step is
    // running on another thread, and later passes no longer find the reader.
    const juce::ScopedLock sl (readersLock);
    const juce::ScopedLock list (listLock);
    readers.removeFirstMatchingValue (&reader);
    return readers.size();
}

int StorageDevice::StorageReaderThread::getNumReaders() const
{
    const juce::ScopedLock list (listLock);
    return readers.size();
}

// Empties the list one reader at a time. It needs readersLock, which a stuck read step would hold,
// so close calls it once the thread has exited.
void StorageDevice::StorageReaderThread::detachAllReaders()
{
    const juce::ScopedLock sl (readersLock);

    for (;;)
    {
        StorageStreamReader* last = nullptr;

        {
            // Released before the reader is called below, so listLock is not held while foreign
            // code runs.
            const juce::ScopedLock list (listLock);

            if (readers.isEmpty())
                return;

            last = readers.removeAndReturn (readers.size() - 1);
        }

        // Unregistered here: the device no longer hands this thread out, so the reader's own
        // detaching only forgets the device.
        last->detachFromDevice();
    }
}

// The counterpart of detachAllReaders for a thread that did not stop in time. It avoids
// readersLock, which the stuck read step may hold, and empties the list so that the isRegistered
// check in readOnePass fails for the remaining readers.
void StorageDevice::StorageReaderThread::forgetReaders()
{
    juce::Array<StorageStreamReader*> forgotten;

    {
        const juce::ScopedLock list (listLock);
        forgotten.swapWith (readers);
    }

    for (auto* reader : forgotten)
        reader->detachFromDevice();
}

bool StorageDevice::StorageReaderThread::readOnePass()
{
    std::vector<std::pair<StorageStreamReader*, double>> order;

    {
        // Held while the priorities are asked for, so that no reader can be removed and destroyed
        // between copying the list and calling it.
        const juce::ScopedLock sl (readersLock);
        // Seconds, from a millisecond counter; one value serves the whole pass, so the priorities
        // are comparable.
        const auto now = juce::Time::getMillisecondCounterHiRes() / 1000.0;
        juce::Array<StorageStreamReader*> registered;

        {
            const juce::ScopedLock list (listLock);
            // Copied so that listLock is free again before the readers are called; getNumReaders
            // and isRegistered then do not wait for them.
            registered = readers;
        }

        order.reserve ((size_t) registered.size());

        for (auto* reader : registered)
        {
            const auto priority = reader->getReadPriority (now);
            // A priority that is not a number would break the sort's order: it is the least urgent.
            order.emplace_back (reader, std::isnan (priority) ? std::numeric_limits<double>::infinity() : priority);
        }

        std::sort (order.begin(), order.end(), [] (const auto& a, const auto& b)
        {
            if (a.second != b.second)
                return a.second < b.second;

            // Equal priorities fall back to the address, which gives one fixed order; std::less is
            // defined for unrelated pointers, where a plain < is not.
            return std::less<StorageStreamReader*>() (a.first, b.first);
        });
    }

    for (const auto& [reader, priority] : order)
    {
        juce::ignoreUnused (priority);

        if (threadShouldExit())
            return false;

        // Taken anew for each reader: between two steps, threads waiting to add or remove a reader
        // get a chance.
        const juce::ScopedLock sl (readersLock);

        // The order was made before the lock was released, so a reader may have been removed
        // since, and its pointer must not be followed.
        if (! isRegistered (reader))
            continue;

        if (const auto bytes = reader->readStep(); bytes != 0)
        {
            // A lock of its own, so that the frame update can collect the counts without waiting
            // for a read step, which runs under readersLock.
            const juce::ScopedLock counters (countersLock);
            bytesReadBuffered += bytes;
            return true;
        }
    }

    return false;
}

// Passes follow one another without a pause while they yield bytes; a pass without any leads to a
// wait.
void StorageDevice::StorageReaderThread::run()
{
    while (! threadShouldExit())
    {
        if (! readOnePass() && ! threadShouldExit())
        {
            ++idleWaits;
            // Ends at a wake call or after the idle time, whichever comes first, so a reader that
            // gets work without waking the thread is still noticed at the next pass.
            wakeUp.wait ((double) idleWaitMs);
        }
    }
}

void StorageDevice::StorageReaderThread::wake()
{
    wakeUp.signal();
}

void StorageDevice::StorageReaderThread::requestStop()
{
    // The flag goes up before the signal: a thread woken first could find no request to stop and
    // go back to waiting.
    signalThreadShouldExit();
    wakeUp.signal();
}

void StorageDevice::StorageReaderThread::addDirectRead (juce::uint64 bytes)
{
    const juce::ScopedLock counters (countersLock);
    bytesReadDirect += bytes;
}

std::pair<juce::uint64, juce::uint64> StorageDevice::StorageReaderThread::takeByteCounts()
{
    // Reading and zeroing under one lock means that bytes added meanwhile land in the next
    // collection, neither lost nor counted twice.
    const juce::ScopedLock counters (countersLock);
    const std::pair<juce::uint64, juce::uint64> taken { bytesReadBuffered, bytesReadDirect };
    bytesReadBuffered = 0;
    bytesReadDirect = 0;
    return taken;
}

//==============================================================================
StorageDevice::StorageDevice()
    : readerIdleWaitMs (StorageReaderThread::defaultIdleWaitMs)
{
    for (auto* variable : std::initializer_list<zek::Object*> { &diskUsage, &numReaders, &bufferedRead, &directAccessRead, &readingRate,
                                                               &maximumReadingRate, &resetReadStatistics, &write })
        variable->setParent (this);
}

StorageDevice::StorageDevice (const StorageDeviceIdentifier& volume)
    : Device (volume),
      readingRateWindow (volumeReadingRateWindow),
      readerIdleWaitMs (StorageReaderThread::defaultIdleWaitMs)
{
    for (auto* variable : std::initializer_list<zek::Object*> { &diskUsage, &numReaders, &bufferedRead, &directAccessRead, &readingRate,
                                                               &maximumReadingRate, &resetReadStatistics, &write })
        variable->setParent (this);
}

StorageDevice::~StorageDevice()
{
    // May already run close; the call below then finds neither a thread nor a service and does
    // nothing.
    closeIfOpen();
    StorageDevice::close();     // what a device that failed to mark itself open may have left running
}

// Hands out shared ownership, so a caller can go on using the thread object after close has taken
// it from the device. The lock protects the pointer, not the thread's work.
std::shared_ptr<StorageDevice::StorageReaderThread> StorageDevice::getReaderThread() const
{
    const juce::ScopedLock sl (readerThreadLock);
    return readerThread;
}

void StorageDevice::setNumReaders (int count)
{
    numReaders.setValue (count);
}

void StorageDevice::refreshDiskUsage()
{
    auto* volume = dynamic_cast<StorageDeviceIdentifier*> (identifier.get());
    const auto space = native::findStorageVolumeSpace (volume != nullptr ? volume->volumeName.get() : juce::String());
    // The used space is the total less the free space, with the free space capped at the total: a
    // total of 100 with 130 reported free gives 0 used, not a value below zero.
    diskUsage.setValueAndBound (space.total - std::min (space.free, space.total), space.total);
}

// Creates just what is absent, so calling it again keeps a running thread and service. If the
// service fails to start, the reader thread stays: a later open reuses it, and close stops it.
bool StorageDevice::open()
{
    refreshDiskUsage();

    if (getReaderThread() == nullptr)
    {
        // A thread that is still running when the last holder lets go (one abandoned by close, whose
        // read step a reader's thread still holds it through) goes to the abandoned threads.
        std::shared_ptr<StorageReaderThread> thread (new StorageReaderThread (readerIdleWaitMs), [] (StorageReaderThread* ended)
        {
            if (ended->isThreadRunning())
                zek::AbandonedThreadList::forKind<StorageReaderThread>().keep (std::unique_ptr<juce::Thread> (ended));
            else
                delete ended;
        });

        if (! thread->startThread())
        {
            setStatus (zek::SuccessStatus (zek::SuccessState::error, "Could not start the storage reader thread"));
            return false;
        }

        // The thread is published once it has started, so getReaderThread does not hand out one
        // that failed to start.
        const juce::ScopedLock sl (readerThreadLock);
        readerThread = std::move (thread);
    }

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

// Stops the reader thread, lets go of its readers, then stops and deletes the service. Each half
// is skipped when absent, so a second call is harmless.
void StorageDevice::close()
{
    std::shared_ptr<StorageReaderThread> thread;

    {
        const juce::ScopedLock sl (readerThreadLock);
        // From here on addReader, removeReader and wakeReaderThread find no thread. Swapping it
        // out also lets the wait below run without holding readerThreadLock.
        thread.swap (readerThread);
    }

    if (thread != nullptr)
    {
        // Stopped before its readers are detached: detaching waits for the read step in progress,
        // which a stuck reader would never end.
        thread->requestStop();

        if (thread->waitForThreadToExit (readerStopTimeOutMs))
        {
            thread->detachAllReaders();
        }
        else
        {
            // Cancelling it could leave the readers lock held for ever: it is left to end by itself
            // once its read step returns, and calls no reader after that.
            thread->forgetReaders();
            zek::getCurrentExecutionContext().error ("StorageDevice reading thread killed by force");
        }

        // Set by hand, because readers that detached during the close found no thread and left the
        // count as it was.
        setNumReaders (0);
    }

    if (service == nullptr)
        return;

    // Comes before the callers forget this origin: a save still under way could otherwise queue
    // its outcome after their queues had been cleared.
    service->stop (serviceStopTimeOutMs);

    // The outcomes of the last saves may still wait in the queues of the services that asked for
    // them, with this service as their origin.
    juce::Array<zek::Service*> answered;

    {
        // Swapped out under the lock, so that the callers are called without holding it.
        const juce::ScopedLock sl (answeredServicesLock);
        answered.swapWith (answeredServices);
    }

    for (auto* caller : answered)
        caller->forgetOrigin (service.get());

    // Deleted last, since its address is what the callers were just asked to forget.
    service.reset();
}

void StorageDevice::addReader (StorageStreamReader& reader)
{
    // Without a running reader thread, nothing is registered and the count stays unchanged.
    if (auto thread = getReaderThread())
    {
        setNumReaders (thread->addReader (reader));
        // Spares a new reader the rest of the idle wait.
        thread->wake();
    }
}

void StorageDevice::removeReader (StorageStreamReader& reader)
{
    if (auto thread = getReaderThread())
        setNumReaders (thread->removeReader (reader));
}

void StorageDevice::wakeReaderThread()
{
    if (auto thread = getReaderThread())
        thread->wake();
}

// Called with the frame's information; moves the bytes counted since the last call into the totals
// and derives the reading rate.
void StorageDevice::update (FrameInformation& frame)
{
    auto thread = getReaderThread();

    if (thread == nullptr)
        return;

    const auto [buffered, direct] = thread->takeByteCounts();
    bufferedRead.setValue (bufferedRead.getValue() + buffered);
    directAccessRead.setValue (directAccessRead.getValue() + direct);

    const auto seconds = frame.deltaTime.getValue();

    // Written as a negation so that a duration that is not a number is turned away too, as well as
    // zero and negative ones. The totals above already include this frame's bytes.
    if (! (seconds > 0.0))
        return;

    // 3,000,000 buffered and 1,000,000 direct bytes in 0.02 seconds push 200,000,000 bytes per
    // second.
    readingRateWindow.push ((double) (buffered + direct) / seconds);
    readingRate.setValue ((juce::uint64) readingRateWindow.getMean());

    // The maximum follows the windowed mean, so a single fast frame counts just as far as it lifts
    // that mean.
    if (maximumReadingRate.getValue() < readingRate.getValue())
        maximumReadingRate.setValue (readingRate.getValue());
}

void StorageDevice::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // A trigger seen outside the rendering service leaves the figures alone. Bytes that the reader
    // thread has counted but update has not yet taken survive the reset and appear with the next
    // frame.
    if (&variable == &resetReadStatistics && isRunningInRenderingService())
    {
        refreshDiskUsage();
        bufferedRead.setValue (0);
        directAccessRead.setValue (0);
        readingRate.setValue (0);
        // Without this, the rates from before the reset would still weigh in the next mean.
        readingRateWindow.clear();
        maximumReadingRate.setValue (0);
    }

    Device::variableChanged (variable, changedObject);
}

juce::uint64 StorageDevice::saveStateToFile (const zek::StatePtr& state, const juce::File& file, const juce::File& temporaryFolder)
{
    // On the rendering service's thread the outcome goes back to the rendering service, which
    // reports a failed save.
    if (auto* rendering = dynamic_cast<RenderingService*> (zek::Service::getCurrent()))
        return saveStateToFile (state, file, temporaryFolder, *rendering);

    return queueSaveWithoutOutcome (state, file, temporaryFolder);
}

juce::uint64 StorageDevice::queueSaveWithoutOutcome (const zek::StatePtr& state, const juce::File& file, const juce::File& temporaryFolder)
{
    // Shared by all storage devices and counted from 1, which leaves 0 to mean that nothing was
    // queued. A number says that the save was queued, not that the file is written.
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

    // With no calling service, or when called from the storage service itself, there is no other
    // queue to answer into: the save is still queued, but outcomeReceiver is not called.
    if (caller == nullptr || caller == service.get())
        return queueSaveWithoutOutcome (state, file, temporaryFolder);

    if (service == nullptr || ! service->isRunning() || service->isStopping())
        return 0;

    {
        const juce::ScopedLock sl (answeredServicesLock);
        // Remembered before the call goes out, so that close knows whose queues may hold an
        // outcome. A caller with many saves is listed once.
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

    // A match is returned as it is, without being opened here. A match of another device type
    // gives null instead of a second device for the same identifier.
    if (auto* existing = engine->findDevice (identifier.get()))
        return dynamic_cast<StorageDevice*> (existing);

    auto* device = dynamic_cast<StorageDevice*> (deviceClass->createObject());

    if (device == nullptr)
        return nullptr;

    // Made for a volume: its rate follows the last frames closely.
    device->readingRateWindow.setCapacity (StorageDevice::volumeReadingRateWindow);
    // Set before the device opens, because open reads the volume name from the identifier to
    // measure the disk usage; without it the name would be empty.
    device->identifier.set (identifier.release(), false);
    engine->devices.append (device, true);
    // The device is returned even if opening fails; open records the reason in its status.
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
    // Stops the thread while this is still a StorageDeviceService: once the base destructor runs,
    // overrides of this class are no longer reached.
    stop (StorageDevice::serviceStopTimeOutMs);
}

bool StorageDeviceService::initialize()
{
    // Registered before the base class initializes and unregistered after it shuts down, so the
    // registration spans the service's whole working time.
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

// Runs on the storage service. Refusals and failures travel back in the returned status, not
// through the context passed in, so whoever receives the outcome has to look at it.
zek::Object* SaveStateToFileRemoteCall::perform (zek::ExecutionContext&, zek::MessageProcessor& caller)
{
    auto* result = new zek::SuccessStatus();
    const auto target = file.getFile();

    // The "Storage" service writes files for this program's own services only: a peer that sends
    // it a call over the network must not choose what is written where.
    if (dynamic_cast<zek::Service*> (&caller) == nullptr)
    {
        result->setError ("SaveStateToFileRemoteCall: Refused a save asked from outside this program");
        return result;
    }

    // A call made with the default constructor and never filled in ends here, before anything is
    // written.
    if (state.getState() == nullptr || target == juce::File())
    {
        result->setError ("SaveStateToFileRemoteCall: Missing state or file");
        return result;
    }

    // Collects what writeToFile reports, so that the reason for a failure becomes part of the
    // returned message.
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

// Declares the same three variables that the constructor gives a parent and perform reads.
SaveStateToFileRemoteCallClass::SaveStateToFileRemoteCallClass()
    : CppClassOf ({ "RemoteCall", false, {},
                    { ZEK_VARIABLE (SaveStateToFileRemoteCall, state, "State", false),
                      ZEK_VARIABLE (SaveStateToFileRemoteCall, file, "NativeFile", false),
                      ZEK_VARIABLE (SaveStateToFileRemoteCall, temporaryFolder, "NativeDirectory", false) } })
{
}

} // namespace palvo
