#include "Launcher/UI/CallRpcOnLauncherClientTask.h"

#include "Launcher/ProgramLauncher.h"
#include "Zek/Core/ModalLoopScope.h"
#include "Zek/Network/BlockingRemoteCall.h"
#include "Zek/Network/SuccessStatus.h"

namespace launcher
{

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

    for (auto* client : clients.getObjects())
        if (auto* launcherClient = dynamic_cast<LauncherClient*> (client))
            targetClients.add (launcherClient, false);

    callName = actionName;
    name.setValue (callName + " on " + juce::String (targetClients.getNumSelected()) + " clients", zek::Notify::no);
    relatedFile.setFile (file, zek::Notify::no);
}

CallRpcOnLauncherClientTask::~CallRpcOnLauncherClientTask()
{
    // The call and the entries go before the base parts.
    remoteCall.set (nullptr, false);
    targetClients.clear (false);
}

bool CallRpcOnLauncherClientTask::initialize (juce::String& errorText)
{
    if (refusal.isNotEmpty())
    {
        errorText = refusal;
        return false;
    }

    if (remoteCall.get() == nullptr)
    {
        errorText = "No remote call submitted !";
        return false;
    }

    if (targetClients.isEmpty())
    {
        errorText = "No clients submitted !";
        return false;
    }

    nextClientIndex = 0;
    failureReport.clear();
    status.setSuccess ({});
    return true;
}

juce::String CallRpcOnLauncherClientTask::getHostLabel (const LauncherClient& client)
{
    const auto address = client.alivePacketInitialAddress.host.get();

    if (auto* launcher = client.getProgramLauncher())
        return launcher->hostName.get() + " (" + address + ")";

    return address;
}

const juce::String& CallRpcOnLauncherClientTask::addFailure (const juce::String& line)
{
    failureReport << line << "\n";
    return line;
}

void CallRpcOnLauncherClientTask::showSendProgress (double& progression, juce::String& text) const
{
    if (callingClient == nullptr || ! targetClients.contains (callingClient))
        return;

    const auto sent = callingClient->getNetworkClient().connection.getWriteProgress();

    if (sent.size < minShownSendSize)
        return;

    const auto mebibytes = [] (juce::int64 bytes) { return juce::String ((double) bytes / (1024.0 * 1024.0), 1); };
    const auto count = juce::jmax (1, targetClients.getNumSelected());
    progression = ((double) (nextClientIndex - 1) + (double) sent.written / (double) sent.size) / (double) count;
    text = "Sending " + mebibytes (sent.written) + " of " + mebibytes (sent.size) + " MiB to " + getHostLabel (*callingClient);
}

bool CallRpcOnLauncherClientTask::step (double& progression, juce::String& text)
{
    // A nested update while this task's call waits: the call in progress finishes the step; this
    // update only shows how far the call's bytes have gone.
    if (stepRunning)
    {
        showSendProgress (progression, text);
        return true;
    }

    const auto count = (juce::uint64) targetClients.getNumSelected();
    const auto index = nextClientIndex;

    if (index >= count)
    {
        progression = 1.0;

        if (failureReport.isNotEmpty())
            status.setError (failureReport);

        // Done with it: a call may hold a whole install file, which a finished task keeps no longer.
        remoteCall.set (nullptr, false);
        return false;
    }

    progression = (double) index / (double) count;
    auto* client = targetClients.get ((int) index);
    ++nextClientIndex;

    const auto position = "[" + juce::String (index + 1) + "/" + juce::String (count) + "]";

    if (client == nullptr)
    {
        status.setError (addFailure ("Failed to " + callName + " on <deleted client> (Host seems deconnected !) " + position));
        return true;
    }

    const auto host = getHostLabel (*client);
    auto* processor = client->getMessageProcessor();

    if (! client->isConnected() || processor == nullptr)
    {
        status.setError (addFailure ("Failed to " + callName + " on " + host + " (Host seems deconnected !) " + position));
        return true;
    }

    zek::Object* result = nullptr;

    {
        const juce::ScopedValueSetter<bool> running (stepRunning, true);
        const juce::ScopedValueSetter<LauncherClient*> calling (callingClient, client);
        const zek::ModalLoopScope modalLoop;
        result = zek::callRemoteBlocking (*processor, *remoteCall.get(), callTimeOutMs, callName + " on " + host);
    }

    auto* answer = dynamic_cast<zek::SuccessStatus*> (result);

    // Every launcher call answers with a status: no answer means the wait ended first (time-out, a
    // lost connection, the console stopping), and nobody knows whether the launcher did it.
    if (result == nullptr)
        status.setWarning (addFailure ("No answer from " + host + " to " + callName + " within "
                                         + (callTimeOutMs % 1000 == 0 ? juce::String (callTimeOutMs / 1000) : juce::String (callTimeOutMs / 1000.0, 1)) + " s: whether it was done is not known "
                                         + position));
    else if (answer != nullptr && answer->isError())
        status.setError (addFailure ("Failed to " + callName + " on " + host + ": " + answer->getMessage()));
    else if (answer != nullptr && answer->isWarning())
        status.setWarning (addFailure ("Warning when " + callName + " on " + host + ": " + answer->getMessage()));
    else
        status.setSuccess (callName + " on " + host + position);

    if (result != nullptr)
        result->destroy();

    return true;
}

} // namespace launcher
