/*
 * Ties the process's crash handlers to the program. Installing turns the settings into plain paths
 * for the native layer and keeps the replaced handlers in a record owned by the caller; restoring
 * hands that record's content back, which must happen before the record is destroyed. Exceptions
 * that the message loop survives take a separate way and are appended to a log.
 */
#include "Zek/Application/CrashHandler.h"

#include "Zek/Application/native/CrashHandler.h"

#include <juce_events/juce_events.h>

namespace zek
{

CrashHandlerSettings CrashHandlerSettings::getDefault()
{
    CrashHandlerSettings settings;
    auto folder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);

    // Before the application object exists there is no name to use: the dumps then go directly
    // under the application-data folder and the version text stays empty.
    if (auto* app = juce::JUCEApplicationBase::getInstance())
    {
        folder = folder.getChildFile (app->getApplicationName());
        settings.versionText = app->getApplicationName() + " " + app->getApplicationVersion();
    }

    settings.dumpsFolder = folder.getChildFile ("dumps");
    return settings;
}

//==============================================================================
PreviousCrashHandlers::PreviousCrashHandlers() noexcept = default;
PreviousCrashHandlers::~PreviousCrashHandlers()
{
    // Handlers still installed when their record goes would never be put back.
    jassert (saved == nullptr);
}

// Moving empties the source, so the assertion in its destructor holds and only one record answers
// for the handlers.
PreviousCrashHandlers::PreviousCrashHandlers (PreviousCrashHandlers&&) noexcept = default;
PreviousCrashHandlers& PreviousCrashHandlers::operator= (PreviousCrashHandlers&&) noexcept = default;

bool installCrashHandler (const CrashHandlerSettings& settings, PreviousCrashHandlers& previous)
{
    // A record that still holds handlers would lose them.
    jassert (previous.isEmpty());

    if (! previous.isEmpty())
        return false;

    native::CrashTarget target;
    target.dumpsFolder = settings.dumpsFolder.getFullPathName();
    // The leading space separates the time stamp from the version; makeCrashDumpFile builds its
    // name with the same separator, and the two must stay in step.
    target.dumpNameSuffix = " " + settings.versionText;
    target.logFile = settings.logFile == juce::File() ? juce::String() : settings.logFile.getFullPathName();

    auto saved = native::installCrashHandlers (target);

    if (saved == nullptr)
        return false;

    // Filled only after success, so a failed installation leaves previous empty and a later
    // restore does nothing.
    previous.saved = std::move (saved);
    return true;
}

void restoreCrashHandler (PreviousCrashHandlers& previous)
{
    if (previous.isEmpty())
        return;

    native::restoreCrashHandlers (std::move (previous.saved));
}

void passExceptionToCrashHandler() noexcept
{
    // Inside a catch block std::terminate sees the exception being handled, which the crash
    // handler's terminate handler reports.
    std::terminate();
}

juce::File makeCrashDumpFile (const CrashHandlerSettings& settings)
{
    const auto now = juce::Time::getCurrentTime();
    char buffer[64];
    CrashReportWriter writer (buffer, sizeof (buffer));
    // Milliseconds become seconds, and the UTC offset is added because writeDumpTime knows no time
    // zones: at UTC+1, 3600 is added.
    writeDumpTime (writer, now.toMilliseconds() / 1000 + now.getUTCOffsetSeconds());

    return settings.dumpsFolder.getChildFile (juce::String (writer.getText()) + " " + settings.versionText + ".dmp");
}

//==============================================================================
bool appendToCrashLog (const juce::File& crashLog, const std::exception* exception, const juce::String& sourceFile, int line)
{
    if (! crashLog.getParentDirectory().createDirectory())
        return false;

    // 8-bit text: the message goes out as the bytes the exception holds.
    std::string text = "exception at " + sourceFile.toStdString() + ":" + std::to_string (line);

    if (exception != nullptr)
        text += std::string (" '") + exception->what() + "'";

    text += "\r\n";

    // JUCE opens an existing file positioned at its end, so earlier lines are kept.
    juce::FileOutputStream out (crashLog);

    if (! out.openedOk())
        return false;

    // The stream buffers its writes, so the status tells of a disk error only after the flush.
    out.write (text.data(), text.size());
    out.flush();
    return out.getStatus().wasOk();
}

} // namespace zek
