#pragma once

#include "Zek/Core/ExecutionContext.h"

#include <functional>
#include <map>

namespace launcher
{

//==============================================================================
/**
    Where the console reports what reaches it unasked from the network: a datagram from outside
    its allowed networks, a datagram that holds no record. Anyone can send those, as often as they
    like, so they go to the log only (the views of the target context, through logWarning: a user
    interface's context shows no box for them, and nothing waits for an answer), and each subject
    (a sender's address, a kind of fault) at most once per interval.

    The UDP listeners take it as their reporting context: each text they report is its own subject.
    The console reports its refused senders with logAbout, the sender's address as the subject.

    A subject logged again once its interval has passed tells how many of its reports were held
    back meanwhile: "<text> (<n> more in the last <s> s)". At most maxSubjects subjects are
    remembered: when the table is full, those whose interval has passed are forgotten, and while it
    is still full a new subject is only counted (getNumUnlogged). A flood of forged senders fills
    neither the memory nor the log.

    Message thread only (the console's), like the listeners that report into it.
*/
class UnaskedNetworkLog : public zek::ExecutionContext
{
public:
    UnaskedNetworkLog();
    ~UnaskedNetworkLog() override;

    /** The context whose views (the console's log) receive the lines; null: nothing is logged. The
        target must outlive this or be set to null first. */
    void setTarget (zek::ExecutionContext* context) noexcept      { target = context; }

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

    /** A listener's report: logged as logAbout (text, text) does. */
    void warning (const juce::String& text) override;
    void error (const juce::String& text) override;

    /** The subjects remembered now. */
    size_t getNumSubjects() const noexcept                      { return subjects.size(); }
    /** The reports about new subjects that a full table kept out of the log. */
    juce::int64 getNumUnlogged() const noexcept                 { return unlogged; }

private:
    struct Subject
    {
        juce::int64 loggedAt = 0;
        juce::int64 heldBack = 0;
    };

    zek::ExecutionContext* target = nullptr;
    std::function<juce::int64()> clock;
    juce::int64 intervalMs = defaultIntervalMs;
    std::map<juce::String, Subject> subjects;
    juce::int64 unlogged = 0;

    void forgetQuietSubjects (juce::int64 now);
};

} // namespace launcher
