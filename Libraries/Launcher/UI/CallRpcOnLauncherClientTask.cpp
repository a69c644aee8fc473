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

bool CallRpcOnLauncherClientTask::step (double& progression, juce::String&)
{
    // A nested update while this task's call waits: the call in progress finishes the step.
    if (stepRunning)
        return true;

    const auto count = (juce::uint64) targetClients.getNumSelected();
    const auto index = nextClientIndex;

    if (index >= count)
    {
        progression = 1.0;

        if (failureReport.isNotEmpty())
            status.setError (failureReport);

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
        const zek::ModalLoopScope modalLoop;
        result = zek::callRemoteBlocking (*processor, *remoteCall.get(), timeOutMs);
    }

    auto* answer = dynamic_cast<zek::SuccessStatus*> (result);

    if (answer != nullptr && answer->isError())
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
