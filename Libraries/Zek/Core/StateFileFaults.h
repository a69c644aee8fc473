#pragma once

#include <juce_core/juce_core.h>

namespace zek
{

//==============================================================================
/**
    Failures to inject into State::writeToFile, so that tests reach its recovery paths where the file
    system itself would not fail (a process running as root writes into read-only folders). Nothing
    sets them outside tests.
*/
struct StateFileFaults
{
    /** The temporary text file, or the temporary binary file, cannot be opened. */
    bool failTextStream = false, failBinaryStream = false;
    /** Writes to the temporary text or binary file fail once this many bytes have reached it, as on a
        full disk; -1 never fails. */
    juce::int64 textBytesBeforeFailure = -1, binaryBytesBeforeFailure = -1;
    /** Moving the new binary file, or the new text file, into place fails. */
    bool failBinaryReplacement = false, failTextReplacement = false;
};

/**
    While it lives, State::writeToFile meets the given faults on the thread that made it. Scopes nest:
    the inner one is in force until it ends.
*/
class ScopedStateFileFaults
{
public:
    explicit ScopedStateFileFaults (const StateFileFaults& faultsToInject);
    ~ScopedStateFileFaults();

    /** The faults in force on the calling thread, or null. */
    static const StateFileFaults* getCurrent() noexcept;

private:
    StateFileFaults faults;
    const StateFileFaults* previous;

    JUCE_DECLARE_NON_COPYABLE (ScopedStateFileFaults)
};

} // namespace zek
