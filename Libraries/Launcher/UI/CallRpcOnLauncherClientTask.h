#pragma once

#include "Launcher/LauncherClient.h"
#include "Zek/Container/ObjectSelection.h"
#include "Zek/Network/RemoteCall.h"
#include "Zek/Network/Task.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace launcher
{

//==============================================================================
/**
    One remote call made on several launchers, one launcher per step, so that the console's task
    list follows the action machine by machine.

    The task owns its call and sends the same object to every client (each send exports it). Its
    name is callName + " on " + the number of clients at construction + " clients". initialize
    refuses a task without call ("No remote call submitted !") or without clients ("No clients
    submitted !"). Each step then takes the next client of targetClients:
    - not connected, or without a connection processor: the error "Failed to <callName> on <host>
      (Host seems deconnected !) [i/n]";
    - otherwise the call, blocking, up to 60000 ms inside a modal-loop scope; an answered error gives
      "Failed to <callName> on <host>: <message>", a warning "Warning when <callName> on <host>:
      <message>", no answer within the time-out the warning "No answer from <host> to <callName>
      within <seconds> s: whether it was done is not known [i/n]", anything else (success, another
      object) "<callName> on <host>[i/n]".
    Each error and warning line also goes, with a line feed, into failureReport; the last step ends
    the task with failureReport as an error when it is not empty, else keeps the last client's line.
    <host> is the mirrored launcher's host name followed by " (" + the client's presence address + ")",
    or that address alone before the mirror.

    While a step waits for its answer the console's service keeps updating (the wait dispatches its
    messages): an update of this task meanwhile calls nobody (isStepRunning), so that no client is
    called from inside another client's call; it only shows how far a large call's bytes have gone
    ("Sending <m> of <n> MiB to <host>"). The task lets its call go when it ends.

    Members (not declared variables): targetClients, remoteCall, callName, nextClientIndex,
    failureReport. Runs on the console's service thread only.
*/
class CallRpcOnLauncherClientTask : public zek::Task
{
public:
    /** No call, no clients, empty names: for creation by class name. */
    CallRpcOnLauncherClientTask();
    /** Takes call over (may be null), copies the clients of clients (in order), names the task from
        actionName and the count, and takes relatedFile as the task's related file. */
    CallRpcOnLauncherClientTask (zek::RemoteCall* call, const zek::ObjectSelection& clients, const juce::String& actionName,
                                 const juce::File& relatedFile = {});
    ~CallRpcOnLauncherClientTask() override;

    bool initialize (juce::String& errorText) override;
    bool step (double& progression, juce::String& text) override;

    /** True while a step waits inside its blocking call. */
    bool isStepRunning() const noexcept             { return stepRunning; }

    /** How long one client's call may take. */
    static constexpr int timeOutMs = 60000;
    /** The time-out this task gives each call (timeOutMs unless changed before it runs). */
    int callTimeOutMs = timeOutMs;

    /** The label of a client in the messages: "<host name> (<address>)" once mirrored, else "<address>". */
    static juce::String getHostLabel (const LauncherClient& client);

    zek::Selection<LauncherClient> targetClients;
    zek::OwnedPointer<zek::RemoteCall> remoteCall;
    juce::String callName;
    juce::uint64 nextClientIndex = 0;
    juce::String failureReport;
    /** When not empty, initialize refuses the task with this text before anything else: a call that
        could not even be made (such as a file too large to send) still ends as a red task. */
    juce::String refusal;

private:
    /** During a call: the progression and a "Sending <m> of <n> MiB to <host>" text while the
        call's frame (of minShownSendSize bytes or more) is being written to the client. */
    void showSendProgress (double& progression, juce::String& text) const;

    static constexpr juce::int64 minShownSendSize = 1024 * 1024;

    /** Records a failed or warned client's line and returns it. */
    const juce::String& addFailure (const juce::String& line);

    bool stepRunning = false;
    LauncherClient* callingClient = nullptr;
};

/** The meta-class "CallRpcOnLauncherClientTask": base "Task", concrete, no variables of its own. */
class CallRpcOnLauncherClientTaskClass : public zek::CppClassOf<CallRpcOnLauncherClientTask, CallRpcOnLauncherClientTaskClass>
{
public:
    CallRpcOnLauncherClientTaskClass() : CppClassOf ({ "Task" }) {}
};

} // namespace launcher
