#pragma once

#include <juce_core/juce_core.h>

namespace zek
{

//==============================================================================
/** A point at which State::writeToFile stops as a process killed there would: nothing after it
    happens, nothing is restored, removed or reported, and the save answers false. */
enum class StateFileCut
{
    none,
    /** The new text and binary files are written under their temporary names. */
    afterTemporaryFiles,
    /** The previous files are also kept under their backup names. */
    afterBackups,
    /** The new binary file is in place; the previous text still is. */
    afterBinaryReplacement,
    /** Both new files are in place; the backups are still there. */
    afterTextReplacement
};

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
    /** Where the save stops as if its process had been killed. */
    StateFileCut cut = StateFileCut::none;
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
