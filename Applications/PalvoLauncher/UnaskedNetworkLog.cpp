/*
 * Limits warnings per subject. Both warning and error end in logAbout, which finds the subject in
 * the map and either counts the report or passes a line to the target and restarts that subject's
 * interval.
 */
#include "UnaskedNetworkLog.h"

namespace launcher
{

namespace
{
    juce::int64 monotonicMilliseconds()
    {
        return (juce::int64) juce::Time::getMillisecondCounterHiRes();
    }
}

UnaskedNetworkLog::UnaskedNetworkLog()
    : clock (monotonicMilliseconds)
{
}

UnaskedNetworkLog::~UnaskedNetworkLog() = default;

void UnaskedNetworkLog::setClock (std::function<juce::int64()> newClock)
{
    clock = newClock != nullptr ? std::move (newClock) : std::function<juce::int64()> (monotonicMilliseconds);
}

bool UnaskedNetworkLog::logAbout (const juce::String& subjectText, const juce::String& text)
{
    const auto now = clock();
    // The cut text is the key, so subjects alike in their first 256 characters share one entry.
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

    // Logged at 0 ms, five held back, next at 90000 ms: " (5 more in the last 90 s)". The entry's
    // old values are needed here, so the reset comes after.
    if (entry.heldBack > 0)
        line << " (" << entry.heldBack << " more in the last " << (now - entry.loggedAt) / 1000 << " s)";

    entry = { now, 0 };

    if (target != nullptr)
        target->logWarning (line);

    return true;
}

void UnaskedNetworkLog::forgetQuietSubjects (juce::int64 now)
{
    for (auto it = subjects.begin(); it != subjects.end();)
    {
        // Same boundary as in logAbout, so forgetting a subject lets no line through early.
        if (now - it->second.loggedAt >= intervalMs)
            it = subjects.erase (it);
        else
            ++it;
    }
}

void UnaskedNetworkLog::warning (const juce::String& text)
{
    logAbout (text, text);
}

void UnaskedNetworkLog::error (const juce::String& text)
{
    logAbout (text, text);
}

} // namespace launcher
