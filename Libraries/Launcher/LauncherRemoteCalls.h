#pragma once

#include "Launcher/LauncherServiceRemoteCall.h"
#include "Zek/Application/SoftwareVersion.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Standard/VectorBuffer.h"

#include <atomic>
#include <functional>

namespace launcher
{

//==============================================================================
/*
    The ten calls a console sends to a machine's launcher. Each checks what it is asked, acts at
    once when that is quick, or appends a task to the launcher's tasks for the long work (the
    consoles follow it in the mirrored list), and answers a status (see LauncherServiceRemoteCall).
    Versions come from the network: a version whose texts could name something outside its folder
    ("/", "\", "..", control characters) is refused before any path is built from it.
*/

/** The largest file (install file, configurations zip) a console puts into a call: a launcher takes
    frames of at most FramedSocketConnection::defaultMaxPayloadSize bytes, and the rest of the call and
    its envelope need room beside the file. A larger file is refused before anything is read or sent. */
juce::int64 getMaxSentFileSize() noexcept;
/** Sets that limit (for tests; 0 or less puts the default back). Any thread. */
void setMaxSentFileSize (juce::int64 maxBytes) noexcept;
/** Empty when file may be sent; otherwise why it may not, with its size and the limit. */
juce::String checkSentFileSize (const juce::File& file);
/** Console side: empty when file can be read and sent; otherwise why not ("<path> doesn't exists.",
    "<path> is empty", or checkSentFileSize's reason). Reads nothing of the file. */
juce::String checkFileToSend (const juce::File& file);
/** Console side: reads the whole of file into bytes, a piece at a time, counting the bytes read so
    far into bytesRead when given; false with the reason in errorText when it cannot, and false with
    nothing read and no reason once shouldStop (when given) says so between two pieces. Any thread. */
bool readFileToSend (const juce::File& file, zek::StateBuffer& bytes, juce::String& errorText,
                     const std::function<bool()>& shouldStop = {}, std::atomic<juce::int64>* bytesRead = nullptr);

/** Starts version: the current one at once with arguments; another by extracting its install file
    into "current" (a task), then starting it with the same arguments. Refused while the engine runs. */
class StartApplicationRemoteCall : public LauncherServiceRemoteCall
{
public:
    StartApplicationRemoteCall();
    zek::SoftwareVersion version;
    zek::StringObject arguments;
    void executeOnLauncher (ProgramLauncherService& service, zek::SuccessStatus& result) override;
};

/** Deletes the configurations folder of version (0.0.0: the current one). Refused while the engine runs;
    a folder that cannot be deleted is an error ("could not delete " + its path). */
class ClearApplicationConfigurationsRemoteCall : public LauncherServiceRemoteCall
{
public:
    ClearApplicationConfigurationsRemoteCall();
    zek::SoftwareVersion version;
    void executeOnLauncher (ProgramLauncherService& service, zek::SuccessStatus& result) override;
};

/** Suspends automatic restart and ends every engine process (exit code 42). */
class StopApplicationRemoteCall : public LauncherServiceRemoteCall
{
public:
    void executeOnLauncher (ProgramLauncherService& service, zek::SuccessStatus& result) override;
};

/** Writes the install file of a version that is not installed into its branch folder (a task). */
class InstallNewVersionRemoteCall : public LauncherServiceRemoteCall
{
public:
    InstallNewVersionRemoteCall();
    zek::SoftwareVersion version;
    zek::UInt8Buffer installFileContent;
    zek::Boolean isAutoExtractible;
    void executeOnLauncher (ProgramLauncherService& service, zek::SuccessStatus& result) override;

    /** Console side: fills the call from an install file; false with the reason in errorText. */
    bool loadInstallFile (const juce::File& file, juce::String& errorText);
    /** Console side: loadInstallFile without reading the file's bytes: the version from its name,
        whether it extracts itself, and checkFileToSend; the bytes are then read elsewhere (see
        readFileToSend) and taken by installFileContent. */
    bool prepareInstallFile (const juce::File& file, juce::String& errorText);
};

/** Unzips configurations into the configurations folder of the current version (a task). Bytes
    that do not read as a zip archive with entries are refused with "bad zip buffer or empty" before
    the folder is touched. */
class PushConfigurationsRemoteCall : public LauncherServiceRemoteCall
{
public:
    PushConfigurationsRemoteCall();
    zek::UInt8Buffer zipConfigurationsFileContent;
    void executeOnLauncher (ProgramLauncherService& service, zek::SuccessStatus& result) override;

    /** Console side: fills the call from a zip file; false with the reason in errorText. */
    bool loadZipFile (const juce::File& file, juce::String& errorText);
};

/** Restarts the machine after 10 seconds (through MachinePower). */
class RebootMachineRemoteCall : public LauncherServiceRemoteCall
{
public:
    void executeOnLauncher (ProgramLauncherService& service, zek::SuccessStatus& result) override;
};

/** Deletes the launcher program's own "configs" folder; the settings in memory stay. A folder that
    cannot be deleted is an error ("could not delete " + its path). */
class ClearLauncherConfigurationRemoteCall : public LauncherServiceRemoteCall
{
public:
    void executeOnLauncher (ProgramLauncherService& service, zek::SuccessStatus& result) override;
};

/** Powers the machine off after 10 seconds (through MachinePower). */
class ShutdownMachineRemoteCall : public LauncherServiceRemoteCall
{
public:
    void executeOnLauncher (ProgramLauncherService& service, zek::SuccessStatus& result) override;
};

/** Deletes the install files and folder of version (a warning when it is not listed); what cannot be
    deleted is an error ("could not remove " + the paths left, joined by ", "). */
class UninstallVersionRemoteCall : public LauncherServiceRemoteCall
{
public:
    UninstallVersionRemoteCall();
    zek::SoftwareVersion version;
    void executeOnLauncher (ProgramLauncherService& service, zek::SuccessStatus& result) override;
};

/** Runs the custom command of that name (a task; an unknown name gives a task that fails). */
class StartCustomCommandRemoteCall : public LauncherServiceRemoteCall
{
public:
    StartCustomCommandRemoteCall();
    zek::StringObject commandName;
    void executeOnLauncher (ProgramLauncherService& service, zek::SuccessStatus& result) override;
};

//==============================================================================
#define LAUNCHER_DECLARE_CALL_CLASS(Call) \
    class Call##Class : public zek::CppClassOf<Call, Call##Class> { public: Call##Class(); };

LAUNCHER_DECLARE_CALL_CLASS (StartApplicationRemoteCall)
LAUNCHER_DECLARE_CALL_CLASS (ClearApplicationConfigurationsRemoteCall)
LAUNCHER_DECLARE_CALL_CLASS (StopApplicationRemoteCall)
LAUNCHER_DECLARE_CALL_CLASS (InstallNewVersionRemoteCall)
LAUNCHER_DECLARE_CALL_CLASS (PushConfigurationsRemoteCall)
LAUNCHER_DECLARE_CALL_CLASS (RebootMachineRemoteCall)
LAUNCHER_DECLARE_CALL_CLASS (ClearLauncherConfigurationRemoteCall)
LAUNCHER_DECLARE_CALL_CLASS (ShutdownMachineRemoteCall)
LAUNCHER_DECLARE_CALL_CLASS (UninstallVersionRemoteCall)
LAUNCHER_DECLARE_CALL_CLASS (StartCustomCommandRemoteCall)

#undef LAUNCHER_DECLARE_CALL_CLASS

} // namespace launcher
