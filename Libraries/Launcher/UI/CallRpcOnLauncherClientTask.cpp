/*
 * Carries out one remote call on a list of launcher clients, one after the other, as a task that
 * moves on through repeated calls of step(). initialize() checks that there is a call and a
 * client, and starts a thread first if a file has to be read into the call. Each step then follows
 * that read, looks for the answer in flight, calls the next client or ends the task, and does not
 * block for an answer. Failures are collected line by line and become the final status. The call
 * is kept for all clients until releaseCall().
 */
#include "Launcher/UI/CallRpcOnLauncherClientTask.h"

#include "Launcher/LauncherRemoteCalls.h"
#include "Launcher/ProgramLauncher.h"
#include "Zek/Network/AbandonedThreadList.h"
#include "Zek/Network/MessageProcessor.h"
#include "Zek/Network/SuccessStatus.h"

#include <atomic>

namespace launcher
{

//==============================================================================
/** Reads the content file whole (readFileToSend), then says it has finished. Touches nothing but
    its own members, so that it may outlive its task. */
class CallRpcOnLauncherClientTask::ContentReader : public juce::Thread
{
public:
    explicit ContentReader (const juce::File& fileToRead)
        : juce::Thread ("Upload file reader"), file (fileToRead), fileSize (fileToRead.getSize()) {}

    // Asks the thread to stop and waits for it without a time limit, since run() uses the members
    // that are about to go.
    ~ContentReader() override
    {
        stopThread (-1);
    }

    void run() override
    {
        // The callback lets a long read be given up once the thread is asked to exit.
        succeeded = readFileToSend (file, bytes, errorText, [this] { return threadShouldExit(); }, &bytesRead);
        // Must stay the last statement: the release store pairs with the acquire load in
        // stepContentRead() and makes the bytes, the error text and the result visible there.
        finished.store (true, std::memory_order_release);
    }

    const juce::File file;
    const juce::int64 fileSize;
    // Serves the progress text only, so the task reads it without any ordering.
    std::atomic<juce::int64> bytesRead { 0 };
    std::atomic<bool> finished { false };
    // Read by the task once finished is true.
    zek::StateBuffer bytes;
    juce::String errorText;
    bool succeeded = false;
};

CallRpcOnLauncherClientTask::CallRpcOnLauncherClientTask()
{
    targetClients.setParent (this);
    remoteCall.setParent (this);
}

CallRpcOnLauncherClientTask::CallRpcOnLauncherClientTask (zek::RemoteCall* call, const zek::ObjectSelection& clients,
                                                          const juce::String& actionName, const juce::File& file)
    : CallRpcOnLauncherClientTask()
{
    remoteCall.set (call, false);

    // Objects of another class are skipped silently; if none remain, initialize() refuses the
    // task.
    for (auto* client : clients.getObjects())
        if (auto* launcherClient = dynamic_cast<LauncherClient*> (client))
            targetClients.add (launcherClient, false);

    // The name is put behind "Failed to " and "Warning when " in messages.
    callName = actionName;
    name.setValue (callName + " on " + juce::String (targetClients.getNumSelected()) + " clients", zek::Notify::no);
    relatedFile.setFile (file, zek::Notify::no);
}

CallRpcOnLauncherClientTask::~CallRpcOnLauncherClientTask()
{
    // Stopping the reader clears contentToFill before the call is let go, so nothing is filled in
    // afterwards.
    stopContentReader();
    forgetAwaitedAnswer();
    // The call and the entries go before the base parts.
    remoteCall.set (nullptr, false);
    targetClients.clear (false);
}

// errorText must come in empty, as any text in it at the check below refuses the task. A refusal
// noted earlier wins over the other reasons.
bool CallRpcOnLauncherClientTask::initialize (juce::String& errorText)
{
    if (refusal.isNotEmpty())
        errorText = refusal;
    else if (remoteCall.get() == nullptr)
        errorText = "No remote call submitted !";
    else if (targetClients.isEmpty())
        errorText = "No clients submitted !";

    if (errorText.isNotEmpty())
    {
        // The task ends here.
        releaseCall();
        return false;
    }

    forgetAwaitedAnswer();
    nextClientIndex = 0;
    failureReport.clear();
    status.setSuccess ({});

    // A reader that is already at work is kept and not started a second time.
    if (contentToFill != nullptr && contentReader == nullptr)
    {
        contentReader = std::make_unique<ContentReader> (contentFile);
        contentReader->startThread();
    }

    return true;
}

// Only notes the file and the target; the read starts in initialize(), so this has to be called
// before it. The content is kept by pointer and must live until the read has been handed over.
void CallRpcOnLauncherClientTask::readContentBeforeSending (const juce::File& file, zek::MemoryBuffer& content)
{
    contentFile = file;
    contentToFill = &content;
}

// Returns true while the task should go on, and false only when the content could not be had.
bool CallRpcOnLauncherClientTask::stepContentRead (double& progression, juce::String& text)
{
    auto& reader = *contentReader;

    // Before finished is seen as true, only the file, its size and bytesRead may be used here.
    if (! reader.finished.load (std::memory_order_acquire))
    {
        constexpr double mebibyte = 1024.0 * 1024.0;
        const auto done = reader.bytesRead.load (std::memory_order_relaxed);
        progression = 0.0;
        // 1572864 bytes read of 20971520 show as "Reading 1.5 of 20.0 MiB".
        text = "Reading " + juce::String ((double) done / mebibyte, 1) + " of " + juce::String ((double) reader.fileSize / mebibyte, 1)
                 + " MiB of " + reader.file.getFileName();
        return true;
    }

    // Finished: the thread is past its last use of what the task reads here.
    const auto finishedReader = std::move (contentReader);
    // The flag is set at the very end of run(), so this wait is short.
    finishedReader->stopThread (-1);

    juce::String failure = finishedReader->errorText;

    if (failure.isEmpty() && ! finishedReader->succeeded)
        failure = "could not read " + finishedReader->file.getFullPathName();

    // The tests run from left to right, so the target is not touched once the call or the pointer
    // is gone.
    if (failure.isEmpty() && (remoteCall.get() == nullptr || contentToFill == nullptr || ! contentToFill->takeBytes (finishedReader->bytes, false)))
        failure = "Unable to reserve memory for reading " + finishedReader->file.getFullPathName();

    contentToFill = nullptr;

    if (failure.isEmpty())
        return true;

    // Without its content the call goes to no client at all, and the task ends here.
    progression = 1.0;
    status.setError ("Failed to " + callName + ": " + failure);
    releaseCall();
    return false;
}

// Does not wait for a running read: destroying the reader would block until its thread ends, so it
// is handed to the list of abandoned threads instead.
void CallRpcOnLauncherClientTask::stopContentReader()
{
    contentToFill = nullptr;

    if (contentReader == nullptr)
        return;

    contentReader->signalThreadShouldExit();

    if (contentReader->isThreadRunning())
        zek::AbandonedThreadList::forKind<ContentReader>().keep (std::move (contentReader));

    contentReader.reset();
}

juce::String CallRpcOnLauncherClientTask::getHostLabel (const LauncherClient& client)
{
    const auto address = client.alivePacketInitialAddress.host.get();

    if (auto* launcher = client.getProgramLauncher())
        return launcher->hostName.get() + " (" + address + ")";

    return address;
}

// Returns its own argument so that the line can go into the status in the same expression. Callers
// pass a temporary, so the reference must not be kept longer.
const juce::String& CallRpcOnLauncherClientTask::addFailure (const juce::String& line)
{
    failureReport << line << "\n";
    return line;
}

//==============================================================================
/** Keeps the result of the call in flight; results are delivered on the thread that executes the
    result message (the console's), so the task only reads it in its own steps. */
struct CallRpcOnLauncherClientTask::AwaitedAnswer : public zek::RemoteCallReturnCallback
{
    AwaitedAnswer (LauncherClient& c, zek::MessageProcessor& p, juce::String hostLabel, juce::String positionText)
        : host (std::move (hostLabel)), position (std::move (positionText)), startMs (juce::Time::getMillisecondCounter())
    {
        client.set (&c, false);
        processor.set (&p, false);
    }

    // Receiving stops first, so that no result can arrive after the leftover one has been taken
    // out and destroyed.
    ~AwaitedAnswer() override
    {
        stopReceivingResults();

        if (auto* late = result.exchange (nullptr))
            late->destroy();

        if (auto* p = processor.get())
            p->forgetPendingCall (callNumber);
    }

    // Takes over the received object. The exchange hands each pointer to one side only, so a
    // replaced result is destroyed once.
    void resultReceived (juce::uint64, zek::Object* received) override
    {
        if (auto* previous = result.exchange (received))
            previous->destroy();
    }

    // Weak, because the client or its processor may go away while the answer is awaited.
    zek::WeakPointer<LauncherClient> client;
    zek::WeakPointer<zek::MessageProcessor> processor;
    const juce::String host, position;
    const juce::uint32 startMs;
    juce::uint64 callNumber = 0;
    std::atomic<zek::Object*> result { nullptr };
};

// Leaves both arguments as they are unless a large send is still under way.
void CallRpcOnLauncherClientTask::showSendProgress (double& progression, juce::String& text) const
{
    auto* client = awaited != nullptr ? awaited->client.get() : nullptr;

    if (client == nullptr || ! targetClients.contains (client))
        return;

    const auto sent = client->getNetworkClient().connection.getWriteProgress();

    if (sent.size < minShownSendSize || sent.written >= sent.size)
        return;

    const auto mebibytes = [] (juce::int64 bytes) { return juce::String ((double) bytes / (1024.0 * 1024.0), 1); };
    const auto count = juce::jmax (1, targetClients.getNumSelected());
    // nextClientIndex is already one past the client in flight. With the second of 4 clients half
    // sent it is 2, which gives (1 + 0.5) / 4 = 0.375.
    progression = ((double) (nextClientIndex - 1) + (double) sent.written / (double) sent.size) / (double) count;
    text = "Sending " + mebibytes (sent.written) + " of " + mebibytes (sent.size) + " MiB to " + awaited->host;
}

bool CallRpcOnLauncherClientTask::step (double& progression, juce::String& text)
{
    if (contentReader != nullptr)
        return stepContentRead (progression, text);

    if (awaited != nullptr)
    {
        // May drop the awaited answer, which is why showSendProgress() tests for it again.
        checkAwaitedAnswer();

        // While a large call's bytes are still going out, show how far they have gone.
        showSendProgress (progression, text);
        return true;
    }

    const auto count = (juce::uint64) targetClients.getNumSelected();

    if (nextClientIndex >= count)
    {
        progression = 1.0;

        // Each client's outcome overwrites the status, so a success on the last client would hide
        // an earlier failure without this.
        if (failureReport.isNotEmpty())
            status.setError (failureReport);

        releaseCall();
        return false;
    }

    callNextClient (progression);
    return true;
}

void CallRpcOnLauncherClientTask::callNextClient (double& progression)
{
    const auto count = (juce::uint64) targetClients.getNumSelected();
    const auto index = nextClientIndex;

    progression = (double) index / (double) count;
    auto* client = targetClients.get ((int) index);
    // Moves on before anything can fail, so a client that cannot be called is reported once and
    // not tried again.
    ++nextClientIndex;

    const auto position = "[" + juce::String (index + 1) + "/" + juce::String (count) + "]";

    if (client == nullptr)
    {
        status.setError (addFailure ("Failed to " + callName + " on <deleted client> (Host seems deconnected !) " + position));
        return;
    }

    const auto host = getHostLabel (*client);
    auto* processor = client->getMessageProcessor();

    if (! client->isConnected() || processor == nullptr)
    {
        status.setError (addFailure ("Failed to " + callName + " on " + host + " (Host seems deconnected !) " + position));
        return;
    }

    // Sent, not waited for: the next steps look for the answer while the console goes on.
    awaited = std::make_unique<AwaitedAnswer> (*client, *processor, host, position);
    // The answer object exists before the call because it is the callback. The same call object is
    // sent to each client in turn, so it is not released between them.
    awaited->callNumber = processor->callRemote (*remoteCall.get(), awaited.get());
}

void CallRpcOnLauncherClientTask::checkAwaitedAnswer()
{
    auto& call = *awaited;
    auto* client = call.client.get();
    auto* processor = call.processor.get();
    auto* result = call.result.load();
    const auto failed = "Failed to " + callName + " on " + call.host;

    // A result that has arrived counts even if the client has gone since. For the time-out, the
    // unsigned difference stays right when the millisecond counter wraps around.
    if (result == nullptr && processor != nullptr && processor->isCallPending (call.callNumber))
    {
        // Still no answer: the wait ends when no answer can come any more, or at the time-out.
        if (client == nullptr || ! client->isConnected() || client->getMessageProcessor() != processor)
            status.setError (addFailure (failed + " (Host seems deconnected !) " + call.position));
        else if (client->launcherState.getValue() == LauncherState::dead)
            status.setError (addFailure (failed + ": the launcher stopped answering " + call.position));
        else if (juce::Time::getMillisecondCounter() - call.startMs >= (juce::uint32) answerTimeOutMs)
            status.setError (addFailure (failed + ": no answer within "
                                         + (answerTimeOutMs % 1000 == 0 ? juce::String (answerTimeOutMs / 1000)
                                                                        : juce::String (answerTimeOutMs / 1000.0, 1))
                                         + " s: whether it was done is not known " + call.position));
        else
            return;

        forgetAwaitedAnswer();
        return;
    }

    if (result == nullptr && processor == nullptr)
    {
        // The connection went with its processor before the answer came.
        status.setError (addFailure (failed + " (Host seems deconnected !) " + call.position));
        forgetAwaitedAnswer();
        return;
    }

    // The cast gives null for a missing result or one of another class; a call that is no longer
    // pending then counts as done.
    auto* answer = dynamic_cast<zek::SuccessStatus*> (result);

    if (answer != nullptr && answer->isError())
        status.setError (addFailure (failed + ": " + answer->getMessage()));
    else if (answer != nullptr && answer->isWarning())
        status.setWarning (addFailure ("Warning when " + callName + " on " + call.host + ": " + answer->getMessage()));
    else
        status.setSuccess (callName + " on " + call.host + call.position);

    // Destroys call and the result behind answer, so it has to follow the last use of both.
    forgetAwaitedAnswer();
}

void CallRpcOnLauncherClientTask::forgetAwaitedAnswer()
{
    awaited.reset();
}

void CallRpcOnLauncherClientTask::releaseCall()
{
    stopContentReader();
    forgetAwaitedAnswer();

    if (remoteCall.get() != nullptr)
        remoteCall.set (nullptr, false);
}

// A call that has already been sent is not taken back; only its answer is no longer awaited.
void CallRpcOnLauncherClientTask::cancel()
{
    releaseCall();
}

} // namespace launcher
