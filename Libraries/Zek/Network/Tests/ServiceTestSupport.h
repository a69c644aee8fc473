#pragma once

// Services, messages and remote calls for the tests of services: a recorder that keeps what
// contexts receive (from any thread), a service that runs jobs posted by the test on its own thread
// and can be made to hang, messages that record their execution, and remote calls that answer a
// status, nothing, or late.

#include "Zek/Application/Program.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Network/BlockingRemoteCall.h"
#include "Zek/Network/MessageOrigin.h"
#include "Zek/Network/RemoteCall.h"
#include "Zek/Network/Service.h"
#include "Zek/Network/SuccessStatus.h"
#include "Zek/Standard/Tests/StandardTestSupport.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>

namespace zek::servicetest
{

//==============================================================================
/** Lines from several threads, in the order they came: "enter X", "leave", "info X", "warning X",
    "error X", or whatever a test records. */
class Recorder
{
public:
    void add (const juce::String& line)
    {
        const std::lock_guard<std::mutex> guard (lock);
        lines.add (line);
    }

    juce::StringArray getLines() const
    {
        const std::lock_guard<std::mutex> guard (lock);
        return lines;
    }

    bool contains (const juce::String& line) const     { return getLines().contains (line); }

    void clear()
    {
        const std::lock_guard<std::mutex> guard (lock);
        lines.clear();
    }

    int count (const juce::String& prefix) const
    {
        int n = 0;

        for (auto& line : getLines())
            if (line.startsWith (prefix))
                ++n;

        return n;
    }

private:
    mutable std::mutex lock;
    juce::StringArray lines;
};

/** Writes what a context receives into a recorder (which outlives the view). */
class RecordingView : public ExecutionContextView
{
public:
    explicit RecordingView (Recorder& r) : recorder (r) {}
    void enterSection (const juce::String& name) override    { recorder.add ("enter " + name); }
    void leaveSection() override                             { recorder.add ("leave"); }
    void warning (const juce::String& text) override         { recorder.add ("warning " + text); }
    void error (const juce::String& text) override           { recorder.add ("error " + text); }
    void information (const juce::String& text) override     { recorder.add ("info " + text); }
private:
    Recorder& recorder;
};

/** Polls condition for up to timeOutMs; true once it holds. */
inline bool eventually (const std::function<bool()>& condition, int timeOutMs = 5000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeOutMs;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        juce::Thread::sleep (1);
    }

    return true;
}

/** A gate that threads wait at until the test opens it. */
class Gate
{
public:
    void open()
    {
        const std::lock_guard<std::mutex> guard (lock);
        isOpen = true;
        opened.notify_all();
    }

    void wait()
    {
        std::unique_lock<std::mutex> guard (lock);
        opened.wait (guard, [this] { return isOpen; });
    }

private:
    std::mutex lock;
    std::condition_variable opened;
    bool isOpen = false;
};

//==============================================================================
/** A service that runs, on its own thread at the start of each loop turn, the jobs the test posts;
    it records its shutdown and can be told that update ends the loop. */
class ScriptedService : public Service
{
public:
    explicit ScriptedService (const juce::String& serviceName, Recorder* rec = nullptr)
        : Service (serviceName), recorder (rec)
    {
        if (recorder != nullptr)
            getExecutionContext().addView (std::make_unique<RecordingView> (*recorder));
    }

    ~ScriptedService() override
    {
        stop (5000);
    }

    /** Runs job on the service thread (from the loop, never from inside a wait). Any thread. */
    void post (std::function<void()> job)
    {
        const std::lock_guard<std::mutex> guard (jobsLock);
        jobs.push_back (std::move (job));
        wakeUp();
    }

    std::atomic<bool> updateGoesOn { true };
    std::atomic<int> numUpdates { 0 };

    using Service::update;

protected:
    bool update (bool fromServiceLoop) override
    {
        ++numUpdates;

        if (fromServiceLoop)
        {
            std::vector<std::function<void()>> due;

            {
                const std::lock_guard<std::mutex> guard (jobsLock);
                due.swap (jobs);
            }

            for (auto& job : due)
                job();
        }

        Service::update (fromServiceLoop);
        return updateGoesOn.load();
    }

    void shutdown() override
    {
        if (recorder != nullptr)
            recorder->add ("shutdown " + getServiceName());

        Service::shutdown();
    }

private:
    Recorder* recorder;
    std::mutex jobsLock;
    std::vector<std::function<void()>> jobs;
};

/** Runs job on service's thread and waits until it has run. */
inline void runOn (ScriptedService& service, std::function<void()> job)
{
    std::atomic<bool> done { false };
    service.post ([&] { job(); done = true; });
    ASSERT_TRUE (eventually ([&] { return done.load(); }));
}

//==============================================================================
/** Where the test messages record their execution. */
inline Recorder*& messageRecorder()
{
    static Recorder* recorder = nullptr;
    return recorder;
}

/** A message that records "message " + its tag, the service it ran on and its origin's name. */
class TaggedMessage : public Message
{
public:
    TaggedMessage()                 { tag.setParent (this); }
    explicit TaggedMessage (int t) : TaggedMessage()    { tag.setValue (t, Notify::no); }

    Integer tag;

    void execute (ExecutionContext&) override
    {
        if (auto* recorder = messageRecorder())
            recorder->add ("message " + juce::String (tag.getValue()) + " on "
                           + (Service::getCurrent() != nullptr ? Service::getCurrent()->getServiceName() : juce::String ("none"))
                           + " from " + (getOrigin() != nullptr ? getOrigin()->getOriginName() : juce::String ("none")));
    }
};

/** Answers a copy of the status of the service that performs it. */
class StatusRemoteCall : public RemoteCall
{
public:
    Object* perform (ExecutionContext&, MessageProcessor&) override
    {
        auto* result = new SuccessStatus();

        if (auto* service = Service::getCurrent())
            result->set (service->getStatusState(), service->getStatusMessage());

        return result;
    }
};

/** Answers nothing. */
class NullRemoteCall : public RemoteCall
{
public:
    Object* perform (ExecutionContext&, MessageProcessor&) override     { return nullptr; }
};

/** Sleeps delayMs before it answers a success with the message "late". */
class SlowRemoteCall : public RemoteCall
{
public:
    SlowRemoteCall()                { delayMs.setParent (this); }
    Integer delayMs;

    Object* perform (ExecutionContext&, MessageProcessor&) override
    {
        juce::Thread::sleep (delayMs.getValue());
        return new SuccessStatus (SuccessState::success, "late");
    }
};

class TaggedMessageClass : public CppClassOf<TaggedMessage, TaggedMessageClass>
{
public:
    TaggedMessageClass() : CppClassOf ({ "Message", false, {}, { ZEK_VARIABLE (TaggedMessage, tag, "Integer", false) } }) {}
};

class StatusRemoteCallClass : public CppClassOf<StatusRemoteCall, StatusRemoteCallClass>
{
public:
    StatusRemoteCallClass() : CppClassOf ({ "RemoteCall", false }) {}
};

class NullRemoteCallClass : public CppClassOf<NullRemoteCall, NullRemoteCallClass>
{
public:
    NullRemoteCallClass() : CppClassOf ({ "RemoteCall", false }) {}
};

class SlowRemoteCallClass : public CppClassOf<SlowRemoteCall, SlowRemoteCallClass>
{
public:
    SlowRemoteCallClass() : CppClassOf ({ "RemoteCall", false, {}, { ZEK_VARIABLE (SlowRemoteCall, delayMs, "Integer", false) } }) {}
};

class ScriptedServiceClass : public CppClassOf<ScriptedService, ScriptedServiceClass>
{
public:
    ScriptedServiceClass() : CppClassOf ({ "Service", true }) {}
};

class ServiceTestLibrary : public Library
{
public:
    ServiceTestLibrary()
    {
        addClass<TaggedMessageClass> ("TaggedMessage");
        addClass<StatusRemoteCallClass> ("StatusRemoteCall");
        addClass<NullRemoteCallClass> ("NullRemoteCall");
        addClass<SlowRemoteCallClass> ("SlowRemoteCall");
        addClass<ScriptedServiceClass> ("ScriptedService");
    }

    juce::String getLibraryName() const override    { return "ServiceTests"; }
};

//==============================================================================
/** The object model with the test classes, a program, and a recorder for the test messages. */
class ServiceModelTest : public standardtest::StandardModelTest
{
protected:
    ServiceModelTest()
    {
        TopLevelLibrary::getInstance()->addLibrary (std::make_unique<ServiceTestLibrary>());
        messageRecorder() = &messages;
        program.getExecutionContext().addView (std::make_unique<RecordingView> (programLog));
    }

    ~ServiceModelTest() override
    {
        messageRecorder() = nullptr;

        if (auto* topLevel = TopLevelLibrary::getInstanceWithoutCreating())
        {
            topLevel->resetDefaultObjects();
            topLevel->removeLibrary ("ServiceTests");
        }
    }

    Program program { "service tests" };
    Recorder messages, programLog;
};

} // namespace zek::servicetest
