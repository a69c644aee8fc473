/*
 * Carries out on a launcher the requests a console sends it: start or stop the engine, install or
 * uninstall versions, replace or clear configurations, restart or power off the machine, run a
 * custom command. On the sending side, a file is checked against a shared size limit and read into
 * the call's buffer before the call leaves. On the launcher side, executeOnLauncher tests its
 * input first and reports a refusal through the result. Extracting, writing and unzipping files,
 * and custom command lines, are then appended to the launcher's task list, so for these a result
 * without error means queued, not finished. The class descriptors at the end list the fields that
 * belong to each call.
 */
#include "Launcher/LauncherRemoteCalls.h"

#include "Launcher/CustomCommand.h"
#include "Launcher/ExtractZipAndStartApplicationTask.h"
#include "Launcher/ProgramLauncher.h"
#include "Launcher/ProgramLauncherService.h"
#include "Launcher/SoftwareVersionText.h"
#include "Launcher/StartCommandLineTask.h"
#include "Launcher/UnzipBufferToFilesTask.h"
#include "Launcher/WriteBufferToFileTask.h"
#include "Launcher/ZipEntryExtraction.h"
#include "Launcher/native/EngineProcess.h"
#include "Launcher/native/MachinePower.h"
#include "Zek/Application/Processes.h"
#include "Zek/Application/Program.h"
#include "Zek/Network/FramedSocketConnection.h"

namespace launcher
{

namespace
{
    // Room for the call's other fields and the message envelope around the file's bytes.
    constexpr juce::int64 envelopeReserve = 1024 * 1024;
    // The limit for a file stays 1 MiB below the largest frame payload, because the file's bytes
    // share their frame with the rest of the message. A file of exactly the payload size would not
    // fit once the other fields are added.
    constexpr juce::int64 defaultMaxSentFileSize = zek::FramedSocketConnection::defaultMaxPayloadSize - envelopeReserve;
    std::atomic<juce::int64> maxSentFileSize { defaultMaxSentFileSize };

    // Below 1 MiB the exact count stands alone; from there on the rounded size comes first and the
    // exact one follows, so that two sizes that round alike can still be told apart. 1572864 bytes
    // give "1.5 MiB (1572864 bytes)".
    juce::String describeSentSize (juce::int64 bytes)
    {
        constexpr juce::int64 mebibyte = 1024 * 1024;

        if (bytes < mebibyte)
            return juce::String (bytes) + " bytes";

        return juce::String ((double) bytes / (double) mebibyte, 1) + " MiB (" + juce::String (bytes) + " bytes)";
    }

    /** Empty when size bytes may be sent; otherwise why not, naming the file by fileName. */
    juce::String checkSentSize (const juce::String& fileName, juce::int64 size)
    {
        // Read once into a local: the limit is atomic and may be changed meanwhile, and the
        // message must quote the same value the size was compared with.
        const auto limit = getMaxSentFileSize();

        // The limit itself is still accepted; one byte more is refused.
        if (size <= limit)
            return {};

        return fileName + " is too large to send to a launcher: it holds " + describeSentSize (size)
                 + ", a launcher takes at most " + describeSentSize (limit) + ".";
    }
}

// The limit in force at this moment. A file accepted under it can still be refused by
// readFileToSend if the limit is lowered before the reading begins.
juce::int64 getMaxSentFileSize() noexcept
{
    return maxSentFileSize.load();
}

// Zero or a negative value restores the default, so no call can set a limit that refuses all
// files. The new value counts from the next size check on; a read already past its check
// continues.
void setMaxSentFileSize (juce::int64 maxBytes) noexcept
{
    maxSentFileSize = maxBytes > 0 ? maxBytes : defaultMaxSentFileSize;
}

// Tests the size only. A missing file has size 0 in JUCE and so passes here; checkFileToSend is
// the one that also refuses missing and empty files.
juce::String checkSentFileSize (const juce::File& file)
{
    return checkSentSize (file.getFileName(), file.getSize());
}

// Returns an empty text when the file may be sent, otherwise the reason. The order of the tests
// decides which reason is given: a missing file also reports size 0, so it would be called empty
// if existence were not tested first.
juce::String checkFileToSend (const juce::File& file)
{
    const auto path = file.getFullPathName();

    if (! file.existsAsFile())
        return path + " doesn't exists.";

    if (file.getSize() <= 0)
        return path + " is empty";

    return checkSentFileSize (file);
}

// Reads the whole file into bytes and returns true only when it is complete. On false, bytes holds
// nothing usable, and errorText tells the two cases apart: filled for a failure, empty when
// shouldStop ended the reading. A caller must therefore not take an empty errorText for success.
// Both shouldStop and bytesRead may be left null.
bool readFileToSend (const juce::File& file, zek::StateBuffer& bytes, juce::String& errorText,
                     const std::function<bool()>& shouldStop, std::atomic<juce::int64>* bytesRead)
{
    // Pieces small enough for a stop to be heard at once, large enough to cost nothing.
    constexpr juce::int64 pieceSize = 4 << 20;

    const auto path = file.getFullPathName();
    // Both outputs are emptied before anything can fail, so an early return leaves neither bytes
    // nor a message from an earlier use.
    bytes.clear();
    errorText.clear();

    juce::FileInputStream stream (file);

    if (! stream.openedOk())
    {
        errorText = "could not open " + path + " for reading.";
        return false;
    }

    // Taken once: it sizes the allocation and bounds the loop, so bytes appended to the file
    // during the reading are not picked up and cannot run past the block.
    const auto length = stream.getTotalLength();

    if (length <= 0)
    {
        errorText = path + " is empty";
        return false;
    }

    // Checked again on the size met now: the file may have grown since it was chosen.
    errorText = checkSentSize (file.getFileName(), length);

    if (errorText.isNotEmpty())
        return false;

    auto* block = static_cast<char*> (bytes.allocate ((juce::uint64) length));

    if (block == nullptr)
    {
        errorText = "Unable to reserve memory for reading " + path;
        return false;
    }

    // Advances by whole pieces and a shorter last one. A 10 MiB file is read as 4, 4 and 2 MiB,
    // and bytesRead then shows 4194304, 8388608 and 10485760.
    for (juce::int64 done = 0; done < length;)
    {
        // Asked before each piece, not after the last: a stop that arrives during the final piece
        // no longer has an effect and the read succeeds.
        if (shouldStop && shouldStop())
        {
            bytes.clear();
            return false;
        }

        // The cast to int loses nothing, since the value is at most pieceSize, 4194304.
        const auto wanted = (int) juce::jmin (pieceSize, length - done);

        // A short read counts as a failure, for example when the file was truncated after its
        // length was taken. Going on would leave the end of the block unfilled.
        if (stream.read (block + done, wanted) != wanted)
        {
            bytes.clear();
            errorText = "Something went wrong while reading " + path;
            return false;
        }

        done += wanted;

        // Relaxed order is enough for a progress count. It must not be used as a signal that the
        // bytes themselves are ready for another thread; the function's return is that signal.
        if (bytesRead != nullptr)
            bytesRead->store (done, std::memory_order_relaxed);
    }

    return true;
}

namespace
{
    ProgramLauncher& launcherOf (ProgramLauncherService& service)
    {
        // perform calls executeOnLauncher only when the service has its launcher.
        return *service.getProgramLauncher();
    }

    juce::String getExecutable (ProgramLauncher& launcher)
    {
        return launcher.settings.executableName.get();
    }

    /** The engine as the program launcher sees it: its tracked session, or a process of its name. */
    bool isEngineRunning (ProgramLauncher& launcher)
    {
        return launcher.isEngineRunning();
    }

    juce::String getAlreadyRunningMessage (ProgramLauncher& launcher)
    {
        return "could not launch " + getExecutable (launcher) + ", a process is already running !";
    }

    juce::String getNotAvailableMessage (ProgramLauncher& launcher, const zek::SoftwareVersion& version)
    {
        return "could not launch " + getExecutable (launcher) + ", no program local version ("
                 + getVersionText (version) + ") is available in local";
    }

    /** False, with an error in result, for a version whose texts could lead out of a folder. */
    bool checkVersionForPaths (const zek::SoftwareVersion& version, zek::SuccessStatus& result)
    {
        if (isSafeVersionForPaths (version))
            return true;

        // Line breaks and tabs become spaces so that a refused version text stays on one line in
        // the message. The replacement holds three spaces because each character is replaced by
        // the one at the same position.
        result.setError ("invalid version name (" + getVersionText (version).replaceCharacters ("\r\n\t", "   ") + ")");
        return false;
    }

    /** False, with an error in result, for an executable name that is not a plain file name. */
    bool checkExecutableName (ProgramLauncher& launcher, zek::SuccessStatus& result)
    {
        if (isSafePathComponent (getExecutable (launcher)))
            return true;

        result.setError ("invalid executable name (" + getExecutable (launcher) + ")");
        return false;
    }

    // The folder, under the launcher's folder setting, that holds the stored files of a version's
    // branch. The branch name becomes part of a path, so a version that came with a call has to
    // pass checkVersionForPaths before it is used here.
    juce::File getBranchFolder (ProgramLauncher& launcher, const zek::SoftwareVersion& version)
    {
        return launcher.settings.folder.getFile().getChildFile (getBranchFolderName (version));
    }

    // A real copy, for a task that may run after the call and its buffer are gone.
    juce::MemoryBlock copyBytes (const zek::UInt8Buffer& buffer)
    {
        return juce::MemoryBlock (buffer.getElements(), (size_t) buffer.getNumElements());
    }

    /** Whether the bytes read as a zip archive with at least one entry. */
    bool holdsZipEntries (const zek::UInt8Buffer& buffer)
    {
        // The memory stream keeps no copy of the bytes (false) and is deleted by the archive
        // (true). The buffer must therefore stay unchanged as long as the archive lives, which
        // here is this function. Only the list of entries is looked at; an archive whose entries
        // are damaged can still pass.
        juce::ZipFile archive (new juce::MemoryInputStream (buffer.getElements(), (size_t) buffer.getNumElements(), false), true);
        return archive.getNumEntries() > 0;
    }

    constexpr const char* badZipMessage = "bad zip buffer or empty";

    /** Reads a whole file into buffer (emptied first), whose bytes are then shared; false with the
        reason in errorText. The caller has checked the file (checkFileToSend). */
    bool readWholeFile (const juce::File& file, zek::UInt8Buffer& buffer, juce::String& errorText)
    {
        // Emptied before the reading, so that a failure leaves no content of a former file to be
        // sent.
        buffer.setNumElements (0, false);
        zek::StateBuffer bytes;

        if (! readFileToSend (file, bytes, errorText))
            return false;

        // The call's export and the frames that carry it share these bytes instead of copying them.
        if (! buffer.takeBytes (bytes, false))
        {
            errorText = "Unable to reserve memory for reading " + file.getFullPathName();
            return false;
        }

        return true;
    }

    // Turns the system's answer into the text shown to the caller. A shutdown already in progress
    // fulfils a power-off request, but not a restart request, which passes false and then ends in
    // the general error.
    void setMachineResult (int systemResult, bool inProgressIsSuccess, zek::SuccessStatus& result)
    {
        if (systemResult == MachinePower::resultOk
             || (systemResult == MachinePower::resultShutdownInProgress && inProgressIsSuccess))
            result.setSuccess ("Computer will shutdown in 10 seconds");
        else if (systemResult == MachinePower::resultAccessDenied)
            result.setError ("Insufficiant priviliges to shutdown !");
        else
            result.setError ("Unknown error");
    }

    juce::String getShutdownMessage()
    {
        // Without a Program instance the message simply ends after "by ".
        auto* program = zek::Program::getInstance();
        return "Shutdown requested by " + (program != nullptr ? program->getProgramName() : juce::String());
    }

    // The delay given to the system for both restart and power off. The success text in
    // setMachineResult spells out the same 10 seconds, so the two have to change together.
    constexpr int machineGraceSeconds = 10;
}

//==============================================================================
StartApplicationRemoteCall::StartApplicationRemoteCall()
{
    version.setParent (this);
    arguments.setParent (this);
}

// Takes one of two ways. If the requested version is the current one, its executable is started
// directly and executeProgram fills the result. Otherwise the version's stored zip is queued for
// extraction into the current version folder and started by that task, whose later failures are
// not in this result. A running engine is refused first, since the second way replaces files it
// may be using.
void StartApplicationRemoteCall::executeOnLauncher (ProgramLauncherService& service, zek::SuccessStatus& result)
{
    auto& launcher = launcherOf (service);

    if (isEngineRunning (launcher))
    {
        result.setError (getAlreadyRunningMessage (launcher));
        return;
    }

    // Both texts become parts of paths below, so they are tested before any path is built. The
    // version comes first and the second test is skipped when it fails, so only one reason is
    // reported.
    if (! checkVersionForPaths (version, result) || ! checkExecutableName (launcher, result))
        return;

    if (auto* current = launcher.currentVersion.get(); current != nullptr && areSameVersion (*current, version))
    {
        launcher.executeProgram (launcher.getCurrentVersionFolder().getChildFile (getExecutable (launcher)),
                                 arguments.get(), result);
        return;
    }

    auto* found = launcher.availableVersions.findVersion (version);

    if (found == nullptr)
    {
        result.setError (getNotAvailableMessage (launcher, version));
        return;
    }

    // Built from the version found in the launcher's list. Only the .zip form can be started this
    // way: a version stored as .exe alone is refused just below.
    const auto zip = getBranchFolder (launcher, *found).getChildFile (getVersionText (*found) + ".zip");

    if (! zip.existsAsFile())
    {
        result.setError ("could find file " + zip.getFullPathName() + " to install it as current version");
        return;
    }

    // The executable is named relative to a folder that bears the version text. With a zip
    // 1.2.3.zip and an executable Engine.exe this gives "1.2.3/Engine.exe", as only the last
    // extension is removed from the zip's name.
    launcher.tasks.append (new ExtractZipAndStartApplicationTask (&launcher, zip, launcher.getCurrentVersionFolder(),
                                                                  zip.getFileNameWithoutExtension() + "/" + getExecutable (launcher),
                                                                  false, true, arguments.get()),
                           true);
}

//==============================================================================
ClearApplicationConfigurationsRemoteCall::ClearApplicationConfigurationsRemoteCall()
{
    version.setParent (this);
}

// Deletes the configurations folder of one version while the engine is not running. The version
// must be in the launcher's list, even when it was filled in from the current one.
void ClearApplicationConfigurationsRemoteCall::executeOnLauncher (ProgramLauncherService& service, zek::SuccessStatus& result)
{
    auto& launcher = launcherOf (service);

    if (isEngineRunning (launcher))
    {
        result.setError (getAlreadyRunningMessage (launcher));
        return;
    }

    // A version whose three numbers are all 0 stands for the current one. It is copied into the
    // call's own field, so the tests, the folder and the messages below all refer to the real
    // version. With no current version the field stays at zero and goes through the same lookup as
    // any other.
    if (version.majorVersion.getValue() == 0 && version.minorVersion.getValue() == 0 && version.buildRevision.getValue() == 0)
        if (auto* current = launcher.currentVersion.get())
            current->copyTo (version);

    if (! checkVersionForPaths (version, result))
        return;

    if (launcher.availableVersions.findVersion (version) == nullptr)
    {
        result.setError (getNotAvailableMessage (launcher, version));
        return;
    }

    zek::SuccessStatus folderResult;
    // An empty File without an error means there is nothing to delete, and the call then ends
    // without an error. The test against an empty File below keeps deleteRecursively from being
    // called on it.
    const auto folder = launcher.getConfigurationsFolder (version, folderResult);

    // A folder refused (the launcher's own) is a refused call, never a success.
    if (folderResult.isError())
    {
        folderResult.copyTo (result);
        return;
    }

    // A folder that stays is no cleared configuration.
    if (folder != juce::File() && ! folder.deleteRecursively())
        result.setError ("could not delete " + folder.getFullPathName());
}

//==============================================================================
void StopApplicationRemoteCall::executeOnLauncher (ProgramLauncherService& service, zek::SuccessStatus& result)
{
    auto& launcher = launcherOf (service);
    // Suspended before the engine is stopped: in the other order, an automatic restart could bring
    // the engine back as soon as it ends.
    launcher.suspendAutomaticRestart();

    if (! launcher.stopEngine())
        result.setError ("could not kill all process of " + getExecutable (launcher));
}

//==============================================================================
InstallNewVersionRemoteCall::InstallNewVersionRemoteCall()
{
    version.setParent (this);
    installFileContent.setParent (this);
    isAutoExtractible.setParent (this);
}

// Stores the received install file beside the branch's other versions; nothing is extracted or
// started here. The refusals that need no disk change come first, then leftovers of the version
// are deleted, and last the writing is queued.
void InstallNewVersionRemoteCall::executeOnLauncher (ProgramLauncherService& service, zek::SuccessStatus& result)
{
    auto& launcher = launcherOf (service);

    if (launcher.availableVersions.findVersion (version) != nullptr)
    {
        result.setError (getVersionText (version) + " seems already installed, please remove it and try to install it again");
        return;
    }

    if (installFileContent.getNumElements() == 0)
    {
        result.setError ("install file content is empty.");
        return;
    }

    if (! checkVersionForPaths (version, result))
        return;

    // The received bytes are shared with the writing task, not copied: a large install file costs
    // the launcher's thread no copy, and the memory goes with the task's thread.
    auto bytes = installFileContent.shareUsedBytes();

    // A share that could not be made shows only in its size, so it is compared with the number of
    // elements received. Without this test, an incomplete or empty install file would be written.
    if (bytes.getSize() != (juce::uint64) installFileContent.getNumElements())
    {
        result.setError ("not enough memory to keep the install file content.");
        return;
    }

    // The path without extension, which is where a folder of this version would lie. Leftovers
    // there are removed so that they do not mix with the new install; the file to be written is
    // named from the same path below.
    const auto basePath = getBranchFolder (launcher, version).getChildFile (getVersionText (version));

    if (basePath.exists() && ! basePath.deleteRecursively())
    {
        result.setError (basePath.getFullPathName() + " already exists but can't be deleted.");
        return;
    }

    // Appended to the name: the version text holds dots that are no extension.
    const auto targetFile = basePath.getParentDirectory().getChildFile (basePath.getFileName()
                                                                         + (isAutoExtractible.getValue() ? ".exe" : ".zip"));
    // The task holds its own share of the bytes, so the call may be destroyed before the file is
    // written. A write error comes after this result has been given.
    launcher.tasks.append (new WriteBufferToFileTask (bytes, targetFile), true);
}

// Fills in everything but the content: the version is parsed from the file's name, and the
// extension decides the form. The content is left empty, and a call sent in that state is refused
// by executeOnLauncher, so the bytes must be added afterwards, as loadInstallFile does. After a
// false return the version may already have been changed.
bool InstallNewVersionRemoteCall::prepareInstallFile (const juce::File& file, juce::String& errorText)
{
    installFileContent.setNumElements (0, false);

    if (! parseInstallFileName (file.getFileName(), version))
    {
        errorText = "Unable to find the software version using the filename (" + file.getFileNameWithoutExtension()
                      + "), please don't rename the install file.";
        return false;
    }

    errorText = checkFileToSend (file);

    if (errorText.isNotEmpty())
        return false;

    // Compared in lower case, so "Setup.EXE" counts too. Any other extension that got this far is
    // treated as a zip and stored with that extension.
    isAutoExtractible.setValue (file.getFileExtension().toLowerCase() == ".exe");
    return true;
}

// The order matters: the cheap tests on name and size run before the file is read, and the reading
// is skipped when they fail.
bool InstallNewVersionRemoteCall::loadInstallFile (const juce::File& file, juce::String& errorText)
{
    return prepareInstallFile (file, errorText) && readWholeFile (file, installFileContent, errorText);
}

//==============================================================================
PushConfigurationsRemoteCall::PushConfigurationsRemoteCall()
{
    zipConfigurationsFileContent.setParent (this);
}

// Replaces the configurations folder by the content of the received zip. The old folder is deleted
// here, the new files are written later by the task, so whatever can refuse the call has to be
// tested before the delete.
void PushConfigurationsRemoteCall::executeOnLauncher (ProgramLauncherService& service, zek::SuccessStatus& result)
{
    auto& launcher = launcherOf (service);

    if (zipConfigurationsFileContent.getNumElements() == 0)
    {
        result.setError ("file content is empty.");
        return;
    }

    zek::SoftwareVersion current;
    // The call carries no version; the folder lookup is handed an empty one, which is tested below
    // before anything is deleted. An error set by the lookup goes straight to the caller.
    const auto folder = launcher.getConfigurationsFolder (current, result);

    if (result.isError())
        return;

    // Checked before the current configurations are deleted: bytes that are no archive would
    // otherwise leave the engine with none (the zip's directory is read in place, nothing is copied).
    if (! holdsZipEntries (zipConfigurationsFileContent))
    {
        result.setError (badZipMessage);
        return;
    }

    // The task is given its own copy, moved into it below, and so does not depend on this call's
    // buffer.
    auto block = copyBytes (zipConfigurationsFileContent);

    if (! checkVersionForPaths (current, result))
        return;

    if (folder.exists() && ! folder.deleteRecursively())
    {
        result.setError (folder.getFullPathName() + " already exists but can't be deleted.");
        return;
    }

    launcher.tasks.append (new UnzipBufferToFilesTask (std::move (block), folder, true), true);
}

// The buffer is emptied before the file is tested, so a refused file cannot leave an earlier zip
// in the call. Whether the bytes are an archive is not tested here but on the launcher.
bool PushConfigurationsRemoteCall::loadZipFile (const juce::File& file, juce::String& errorText)
{
    zipConfigurationsFileContent.setNumElements (0, false);
    errorText = checkFileToSend (file);
    return errorText.isEmpty() && readWholeFile (file, zipConfigurationsFileContent, errorText);
}

//==============================================================================
void RebootMachineRemoteCall::executeOnLauncher (ProgramLauncherService&, zek::SuccessStatus& result)
{
    // False: a shutdown already under way is no success for a restart, since the machine might
    // stay off.
    setMachineResult (getMachinePower().requestRestart (getShutdownMessage(), machineGraceSeconds), false, result);
}

void ShutdownMachineRemoteCall::executeOnLauncher (ProgramLauncherService&, zek::SuccessStatus& result)
{
    // True: a shutdown already under way ends in the state that was asked for.
    setMachineResult (getMachinePower().requestPowerOff (getShutdownMessage(), machineGraceSeconds), true, result);
}

//==============================================================================
void ClearLauncherConfigurationRemoteCall::executeOnLauncher (ProgramLauncherService&, zek::SuccessStatus& result)
{
    auto* program = zek::Program::getInstance();

    // Without a usable program name the folder would be the data root's own "configs".
    if (program == nullptr || ! isSafePathComponent (program->getProgramName()))
        return;

    // The launcher program's own configuration, kept under its name in the data root; the engine's
    // configurations are the concern of ClearApplicationConfigurationsRemoteCall.
    const auto folder = zek::Program::getDataRoot (true).getChildFile (program->getProgramName()).getChildFile ("configs");

    // In JUCE, deleting a folder that does not exist succeeds, so clearing twice is no error.
    if (! folder.deleteRecursively())
        result.setError ("could not delete " + folder.getFullPathName());
}

//==============================================================================
UninstallVersionRemoteCall::UninstallVersionRemoteCall()
{
    version.setParent (this);
}

// Deletes the stored files of a version. Unlike the other calls, it goes on when the version is
// not in the launcher's list: it only warns, because the aim is also to remove what a partial
// install left behind. A running engine does not stop it.
void UninstallVersionRemoteCall::executeOnLauncher (ProgramLauncherService& service, zek::SuccessStatus& result)
{
    auto& launcher = launcherOf (service);

    if (! checkVersionForPaths (version, result))
        return;

    const auto text = getVersionText (version);

    if (launcher.availableVersions.findVersion (version) == nullptr)
        result.setWarning (text + " seems not installed, remaining files will be removed if they still exists");

    // An empty text would name the branch folder itself.
    if (text.isEmpty())
        return;

    // What stays is told: an uninstall that leaves the version's file would list it again.
    const auto branchFolder = getBranchFolder (launcher, version);
    // Collects what could not be removed instead of ending at the first failure, so the other
    // forms of the version are still deleted. For a text of 1.2.3 these are 1.2.3.zip, 1.2.3.exe
    // and the folder 1.2.3; the ones that do not exist count as deleted and are not listed.
    juce::StringArray left;

    for (const auto& file : { branchFolder.getChildFile (text + ".zip"), branchFolder.getChildFile (text + ".exe"),
                              branchFolder.getChildFile (text) })
        if (! file.deleteRecursively())
            left.add (file.getFullPathName());

    if (! left.isEmpty())
        result.setError ("could not remove " + left.joinIntoString (", "));
}

//==============================================================================
StartCustomCommandRemoteCall::StartCustomCommandRemoteCall()
{
    commandName.setParent (this);
}

// Only the command's name comes with the call; the command line and its arguments are taken from
// the launcher's own settings. A caller can thus choose among the configured commands but not
// supply one.
void StartCustomCommandRemoteCall::executeOnLauncher (ProgramLauncherService& service, zek::SuccessStatus&)
{
    auto& launcher = launcherOf (service);
    // The starting value for a name that matches nothing. The loop replaces it on a match;
    // otherwise it is queued like a real command, with empty arguments, and this call itself
    // reports no error.
    auto command = StartCommandLineTask::getMissingCommand (commandName.get());
    juce::String arguments;

    for (auto* element : launcher.settings.customCommands.getElements())
    {
        auto* custom = dynamic_cast<CustomCommand*> (element);

        // The comparison is exact, including case, and the first match wins: a second command of
        // the same name is never reached.
        if (custom != nullptr && custom->name.get() == commandName.get())
        {
            command = custom->command.get();
            arguments = custom->arguments.get();
            break;
        }
    }

    launcher.tasks.append (new StartCommandLineTask (&launcher, command, arguments), true);
}

//==============================================================================
StartApplicationRemoteCallClass::StartApplicationRemoteCallClass()
    : CppClassOf ({ "LauncherServiceRemoteCall", false, {},
                    { ZEK_VARIABLE (StartApplicationRemoteCall, version, "SoftwareVersion", false),
                      ZEK_VARIABLE (StartApplicationRemoteCall, arguments, "String", false) } })
{
}

ClearApplicationConfigurationsRemoteCallClass::ClearApplicationConfigurationsRemoteCallClass()
    : CppClassOf ({ "LauncherServiceRemoteCall", false, {},
                    { ZEK_VARIABLE (ClearApplicationConfigurationsRemoteCall, version, "SoftwareVersion", false) } })
{
}

// No fields: what is to be stopped is known to the launcher alone.
StopApplicationRemoteCallClass::StopApplicationRemoteCallClass()
    : CppClassOf ({ "LauncherServiceRemoteCall", false, {}, {} })
{
}

// These are the fields that prepareInstallFile and loadInstallFile fill on the sending side and
// executeOnLauncher reads on the launcher. A field added to the call for both sides belongs in
// this list as well.
InstallNewVersionRemoteCallClass::InstallNewVersionRemoteCallClass()
    : CppClassOf ({ "LauncherServiceRemoteCall", false, {},
                    { ZEK_VARIABLE (InstallNewVersionRemoteCall, version, "SoftwareVersion", false),
                      ZEK_VARIABLE (InstallNewVersionRemoteCall, installFileContent, "UInt8Buffer", false),
                      ZEK_VARIABLE (InstallNewVersionRemoteCall, isAutoExtractible, "Boolean", false) } })
{
}

PushConfigurationsRemoteCallClass::PushConfigurationsRemoteCallClass()
    : CppClassOf ({ "LauncherServiceRemoteCall", false, {},
                    { ZEK_VARIABLE (PushConfigurationsRemoteCall, zipConfigurationsFileContent, "UInt8Buffer", false) } })
{
}

// No fields: the message and the delay are chosen on the launcher's side.
RebootMachineRemoteCallClass::RebootMachineRemoteCallClass()
    : CppClassOf ({ "LauncherServiceRemoteCall", false, {}, {} })
{
}

ClearLauncherConfigurationRemoteCallClass::ClearLauncherConfigurationRemoteCallClass()
    : CppClassOf ({ "LauncherServiceRemoteCall", false, {}, {} })
{
}

ShutdownMachineRemoteCallClass::ShutdownMachineRemoteCallClass()
    : CppClassOf ({ "LauncherServiceRemoteCall", false, {}, {} })
{
}

UninstallVersionRemoteCallClass::UninstallVersionRemoteCallClass()
    : CppClassOf ({ "LauncherServiceRemoteCall", false, {},
                    { ZEK_VARIABLE (UninstallVersionRemoteCall, version, "SoftwareVersion", false) } })
{
}

// The name is the only field, in keeping with executeOnLauncher, which looks up the command and
// its arguments itself.
StartCustomCommandRemoteCallClass::StartCustomCommandRemoteCallClass()
    : CppClassOf ({ "LauncherServiceRemoteCall", false, {},
                    { ZEK_VARIABLE (StartCustomCommandRemoteCall, commandName, "String", false) } })
{
}

} // namespace launcher
