/*
 * Lets a subject's report through to the target as a warning, or counts it as held back, by the
 * time the subject was last logged. Both warning and error end in logAbout, and the subject table
 * and the unlogged count are used under the report lock.
 */
#include "Zek/Core/ThrottledLog.h"

namespace zek
{

namespace
{
    juce::int64 monotonicMilliseconds()
    {
        return (juce::int64) juce::Time::getMillisecondCounterHiRes();
    }
}

ThrottledLog::ThrottledLog()
    : clock (monotonicMilliseconds)
{
}

ThrottledLog::~ThrottledLog() = default;

void ThrottledLog::setClock (std::function<juce::int64()> newClock)
{
    // An empty function restores the default, so logAbout always has a clock to call.
    clock = newClock != nullptr ? std::move (newClock) : std::function<juce::int64()> (monotonicMilliseconds);
}

bool ThrottledLog::logAbout (const juce::String& subjectText, const juce::String& text)
{
    const juce::ScopedLock sl (getReportLock());
    const auto now = clock();
    // Cut before the lookup, so subjects that share their first 256 characters share one entry.
    const auto subject = subjectText.substring (0, maxTextLength);
    auto found = subjects.find (subject);

    if (found == subjects.end())
    {
        if (subjects.size() >= maxSubjects)
            forgetQuietSubjects (now);

        if (subjects.size() >= maxSubjects)
        {
            ++unlogged;
            return false;
        }

        found = subjects.emplace (subject, Subject { now, 0 }).first;
    }
    else if (now - found->second.loggedAt < intervalMs)
    {
        ++found->second.heldBack;
        return false;
    }

    auto line = text.substring (0, maxTextLength);
    auto& entry = found->second;

    // Logged at 0 ms, held back three times and logged again at 75500 ms, a text ends in " (3 more
    // in the last 75 s)"; the division drops the fraction.
    if (entry.heldBack > 0)
        line << " (" << entry.heldBack << " more in the last " << (now - entry.loggedAt) / 1000 << " s)";

    entry = { now, 0 };

    if (target != nullptr)
        target->logWarning (line);

    return true;
}

size_t ThrottledLog::getNumSubjects() const
{
    const juce::ScopedLock sl (getReportLock());
    return subjects.size();
}

juce::int64 ThrottledLog::getNumUnlogged() const
{
    const juce::ScopedLock sl (getReportLock());
    return unlogged;
}

// Runs with the lock already held by logAbout. A forgotten subject loses its held-back count too,
// so its next report carries none.
void ThrottledLog::forgetQuietSubjects (juce::int64 now)
{
    for (auto it = subjects.begin(); it != subjects.end();)
    {
        if (now - it->second.loggedAt >= intervalMs)
            it = subjects.erase (it);
        else
            ++it;
    }
}

void ThrottledLog::warning (const juce::String& text)
{
    logAbout (text, text);
}

void ThrottledLog::error (const juce::String& text)
{
    logAbout (text, text);
}

} // namespace zek
