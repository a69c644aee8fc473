#pragma once

#include "Zek/Core/ExecutionContext.h"

#include <functional>
#include <map>

namespace zek
{

//==============================================================================
/**
    Where a program reports what anyone on the network can make it say, as often as they like (a
    datagram from outside the allowed networks, one that holds no record, a connection that speaks
    no frames): such reports go to the log only (the views of the target context, through
    logWarning: a user interface's context shows no box for them, and nothing waits for an answer),
    and each subject (a sender's address, a kind of fault) at most once per interval.

    Used as a reporting context, each text reported is its own subject; logAbout names the subject
    (the console's refused senders and the engine's faulty peers by their address).

    A subject logged again once its interval has passed tells how many of its reports were held
    back meanwhile: "<text> (<n> more in the last <s> s)". At most maxSubjects subjects are
    remembered: when the table is full, those whose interval has passed are forgotten, and while it
    is still full a new subject is only counted (getNumUnlogged). A flood of forged senders fills
    neither the memory nor the log.

    Any thread: reports are taken one at a time under the context's lock (the target is told under
    it, so the target must never report into this log). The settings are the owner's to make before
    reports come.
*/
class ThrottledLog : public ExecutionContext
{
public:
    ThrottledLog();
    ~ThrottledLog() override;

    /** The context whose views receive the lines; null: nothing is logged. The target must outlive
        this or be set to null first. */
    void setTarget (ExecutionContext* context) noexcept          { target = context; }

    /** The clock of the intervals, in milliseconds (a monotonic counter by default); tests replace it. */
    void setClock (std::function<juce::int64()> newClock);

    /** How long a subject stays quiet after it was logged, in milliseconds. */
    void setInterval (juce::int64 milliseconds) noexcept         { intervalMs = milliseconds; }
    juce::int64 getInterval() const noexcept                     { return intervalMs; }

    static constexpr juce::int64 defaultIntervalMs = 60 * 1000;
    static constexpr size_t maxSubjects = 1024;
    /** Subjects and texts longer than this (a sender's text in them) are cut. */
    static constexpr int maxTextLength = 256;

    /** Logs text as a warning unless subject was logged less than an interval ago (then it is
        counted). True when it was logged. */
    bool logAbout (const juce::String& subject, const juce::String& text);

    /** A report: logged as logAbout (text, text) does. */
    void warning (const juce::String& text) override;
    void error (const juce::String& text) override;

    /** The subjects remembered now. */
    size_t getNumSubjects() const;
    /** The reports about new subjects that a full table kept out of the log. */
    juce::int64 getNumUnlogged() const;

private:
    struct Subject
    {
        juce::int64 loggedAt = 0;
        juce::int64 heldBack = 0;
    };

    ExecutionContext* target = nullptr;
    std::function<juce::int64()> clock;
    juce::int64 intervalMs = defaultIntervalMs;
    std::map<juce::String, Subject> subjects;
    juce::int64 unlogged = 0;

    void forgetQuietSubjects (juce::int64 now);
};

} // namespace zek
