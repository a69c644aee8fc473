#pragma once

#include "Launcher/LauncherClient.h"
#include "Zek/Container/ObjectSelection.h"
#include "Zek/Network/RemoteCall.h"
#include "Zek/Network/Task.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Zek/Standard/MemoryBuffer.h"

#include <memory>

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
    - otherwise the call is sent and the step returns at once: the message thread never waits for a
      launcher. The following steps look for the answer: an answered error gives "Failed to
      <callName> on <host>: <message>", a warning "Warning when <callName> on <host>: <message>",
      anything else (success, another object, an answer without result) "<callName> on <host>[i/n]".
      A call that gets no answer fails instead: when the connection drops ("Failed to <callName> on
      <host> (Host seems deconnected !) [i/n]"), when the launcher stops announcing itself (its state
      turns "Dead": "Failed to <callName> on <host>: the launcher stopped answering [i/n]"), or after
      answerTimeOutMs ("Failed to <callName> on <host>: no answer within <s> s: whether it was done is
      not known [i/n]"). While a call of a large frame is being written, the step shows how far its
      bytes have gone ("Sending <m> of <n> MiB to <host>").
    Each error and warning line also goes, with a line feed, into failureReport; the last step ends
    the task with failureReport as an error when it is not empty, else keeps the last client's line.
    <host> is the mirrored launcher's host name followed by " (" + the client's presence address + ")",
    or that address alone before the mirror. Cancelling forgets the call in flight.

    A task that ends (done, failed, refused or canceled) lets its call go: an upload's call holds
    the whole file, and the ended task stays in the console's list.

    An upload's file may be read by the task rather than by the command that makes it (see
    readContentBeforeSending): on a thread of its own, started with the task, while the steps show
    "Reading <m> of <n> MiB of <file name>"; its bytes go into the call before the first client is
    called. A read that fails ends the task with its reason as an error, and no client is called.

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
    void cancel() override;

    /** True from the step that sent a client's call until the step that handled its outcome. */
    bool isAwaitingAnswer() const noexcept          { return awaited != nullptr; }

    /** Has the task read file, once it starts, into content (a buffer of its call) before any client
        is called, instead of the caller reading it where it stands (a window's thread waits for
        nobody's disk). Before the task starts. */
    void readContentBeforeSending (const juce::File& file, zek::MemoryBuffer& content);
    /** True from the start of that read until the step that took its bytes or its failure. */
    bool isReadingContent() const noexcept          { return contentReader != nullptr; }

    /** How long one client's call may take by default. */
    static constexpr int timeOutMs = 60000;
    /** How long this task waits for one client's answer. */
    int answerTimeOutMs = timeOutMs;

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
    /** The call sent to one client, until its outcome is handled. */
    struct AwaitedAnswer;
    /** The thread that reads the content file. */
    class ContentReader;
    /** While the awaited call's frame (of minShownSendSize bytes or more) is being written: the
        progression and a "Sending <m> of <n> MiB to <host>" text. */
    void showSendProgress (double& progression, juce::String& text) const;

    static constexpr juce::int64 minShownSendSize = 1024 * 1024;

    /** Records a failed or warned client's line and returns it. */
    const juce::String& addFailure (const juce::String& line);
    /** Sends the call to the next client, or reports why it cannot. */
    void callNextClient (double& progression);
    /** Handles the awaited answer when it arrived, or the failure when none can come any more. */
    void checkAwaitedAnswer();
    /** Stops waiting: a late answer is dropped. */
    void forgetAwaitedAnswer();
    /** The task has ended: its call (and what it carries) goes. */
    void releaseCall();
    /** A step while the content is being read: its progress, then its bytes into the call (true), or
        the end of the task with the reason the read failed (false). */
    bool stepContentRead (double& progression, juce::String& text);
    /** Tells the reading thread to stop, without waiting for it: a thread that has not ended yet is
        kept until it does, and frees what it read. */
    void stopContentReader();

    std::unique_ptr<AwaitedAnswer> awaited;
    juce::File contentFile;
    zek::MemoryBuffer* contentToFill = nullptr;
    std::unique_ptr<ContentReader> contentReader;
};

/** The meta-class "CallRpcOnLauncherClientTask": base "Task", concrete, no variables of its own. */
class CallRpcOnLauncherClientTaskClass : public zek::CppClassOf<CallRpcOnLauncherClientTask, CallRpcOnLauncherClientTaskClass>
{
public:
    CallRpcOnLauncherClientTaskClass() : CppClassOf ({ "Task" }) {}
};

} // namespace launcher
