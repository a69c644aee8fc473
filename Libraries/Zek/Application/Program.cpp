/*
 * Carries a program from start-up to shutdown and, in between, answers for its folders,
 * configuration files, logs and services. startUp builds things in dependency order: the start
 * time goes into the log file's name, the logger thread has to exist before a log view writes
 * through it, and the object model has to exist before libraries register. shutDown takes them
 * down again, and the destructor does what it still can when shutDown did not run. Configuration
 * and log paths are composed from softwareVersion, so changing it changes which files are meant.
 * The service list and the folder cache each have their own lock.
 */
#include "Zek/Application/Program.h"

#include "Zek/Application/LoggerExecutionContextView.h"
#include "Zek/Application/ZekLibrary.h"
#include "Zek/Core/State.h"
#include "Zek/Pointer/ObjectSpace.h"

#include <juce_graphics/juce_graphics.h>

#include <algorithm>

namespace zek
{

// The numbers start at 0.0.0, which SoftwareVersion::isNull reports as no version, until the
// concrete program sets them.
Program::Program (const juce::String& name, const juce::String& branch)
    : softwareVersion (name, branch, 0, 0, 0, {})
{
    startTime.setParent (this);
    softwareVersion.setParent (this);

    // One program object per process: a second one would hide the first from every service.
    jassert (getRunning() == nullptr);

    // Comes last because getInstance can hand this object out from here on, so both variables must
    // already have their parent.
    registerAsRunning();
}

// Leaves out registerAsRunning, so default instances and copies can exist beside the running
// program without getInstance ever finding them.
Program::Program (MadeByItsClass)
{
    startTime.setParent (this);
    softwareVersion.setParent (this);
}

Program::~Program()
{
    // The owner stops the object model (with its own unregisterLibraries) before deleting the
    // program; here only the base steps can still run.
    jassert (! objectModelStarted);

    // Inside a destructor virtual calls reach only this class's versions, so stopObjectModel would
    // run the empty unregisterLibraries here and not the one of the concrete program.
    if (objectModelStarted)
        stopObjectModel();

    // Null after a completed shutDown, which has already stopped and released the thread.
    if (loggerThread != nullptr)
    {
        loggerThread->stopThread (LoggerThread::stopTimeoutMs);
        loggerThread.reset();
    }

    restoreCrashHandler (previousCrashHandlers);
    unregisterAsRunning();
}

bool Program::hasInstance() noexcept
{
    return getInstance() != nullptr;
}

// The cast of a null pointer is null, so callers get null both before a program registers and
// after shutDown has unregistered it.
Program* Program::getInstance() noexcept
{
    // Only a Program registers itself as the running program.
    return dynamic_cast<Program*> (getRunning());
}

juce::Image Program::getProgramImage (int /*index*/)
{
    // The image is created without clearing its pixels, so the fill below has to cover the full
    // bounds.
    juce::Image image (juce::Image::RGB, 4, 4, false);
    image.clear (image.getBounds(), juce::Colour (0xff3a6ea5));
    return image;
}

//==============================================================================
bool Program::startUp (const juce::String& commandLine)
{
    // The start time names the log files, which the crash handler appends its report to.
    startTime.setValue (juce::Time::getCurrentTime());

    CrashHandlerSettings crashSettings;
    crashSettings.dumpsFolder = getDataRoot (true).getChildFile (getProgramName()).getChildFile ("dumps");
    crashSettings.versionText = softwareVersion.toString();
    // Must follow the setting of startTime, since the last argument puts that time into the file
    // name. It also creates the logs folder through getLogsDirectory, before any crash could need
    // it.
    crashSettings.logFile = makeLogFile ("Program", ".txt", true);
    installCrashHandler (crashSettings, previousCrashHandlers);

    // writeToLog drops records while this pointer is null, so the thread is made before the log
    // view is added below.
    loggerThread = std::make_unique<LoggerThread>();
    loggerThread->startThread();

    warmUpTextRendering();

    // Not through startObjectModel: the log view must be there before the libraries load.
    jassert (! objectModelStarted);
    auto& topLevel = initializeObjectModel();
    // Set before the libraries register, so that stopObjectModel does its work even if a later
    // step of the start-up fails.
    objectModelStarted = true;

    executionContext.addView (std::make_unique<LoggerExecutionContextView> ("Program"));

    {
        const ScopedExecutionSection section (executionContext, "Load Libraries");
        registerLibraries (topLevel);
    }

    executionContext.enterSection ("Program");
    // Remembers that a section is open, so that shutDown leaves it exactly once and leaves none
    // when start-up never came this far.
    programSectionOpen = true;

    // A quoted copy for the log only; start receives the command line as it came. For example, a b
    // is logged as "a b", and text already in quotes stays unchanged.
    auto quoted = commandLine;

    if (! quoted.startsWithChar ('"'))
        quoted = "\"" + quoted;

    // The length test catches a lone quote, which would otherwise count as its own closing quote.
    // An empty command line becomes one quote above and a pair of quotes here.
    if (quoted.length() < 2 || ! quoted.endsWithChar ('"'))
        quoted << "\"";

    executionContext.information ("Command Line: " + quoted);
    executionContext.information ("Program directory: " + findResourceDirectory ({}).getFullPathName());
    executionContext.information ("Resources directory: " + findResourceDirectory ("Skins").getParentDirectory().getFullPathName());
    executionContext.information ("Data directory: " + getDataDirectory().getFullPathName());

    return start (commandLine);
}

int Program::shutDown()
{
    // Set before stop, so that code running while the services end can already see it through
    // isShuttingDown.
    shuttingDown = true;
    const auto code = stop();

    if (programSectionOpen)
    {
        executionContext.leaveSection();
        programSectionOpen = false;
    }

    // Closes the log files of the program's views with their closing banners.
    executionContext.releaseViews();

    // From here on getInstance returns null, so code that runs while the object model is taken
    // down no longer finds the program.
    unregisterAsRunning();
    stopObjectModel();

    // Stopped only after the views are released and the libraries are gone, since the closing
    // banners and late records still pass through this thread.
    if (loggerThread != nullptr)
    {
        loggerThread->stopThread (LoggerThread::stopTimeoutMs);
        loggerThread.reset();
    }

    restoreCrashHandler (previousCrashHandlers);
    return code;
}

void Program::warmUpTextRendering()
{
    // Lets JUCE set up its text rendering on this thread before other threads draw text. Without
    // a message manager (a program run without the JUCE application) there is nothing to set up.
    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return;

    // Drawing off the message thread needs this lock; on the message thread itself it is granted
    // at once. The image drawn below is thrown away, as only the set-up it triggers matters.
    const juce::MessageManagerLock lock;
    juce::Image image (juce::Image::ARGB, 64, 64, true);
    juce::Graphics g (image);
    g.setFont (12.0f);
    g.drawText ("Zek", image.getBounds(), juce::Justification::centred);
}

void Program::startObjectModel()
{
    // Started once; a second start would create the libraries twice.
    jassert (! objectModelStarted);

    if (objectModelStarted)
        return;

    auto& topLevel = initializeObjectModel();
    objectModelStarted = true;

    const ScopedExecutionSection section (executionContext, "Load Libraries");
    registerLibraries (topLevel);
}

void Program::stopObjectModel()
{
    if (! objectModelStarted)
        return;

    // Asks for the existing library only, because creating one during shutdown would bring back
    // what is being taken down. Default instances are deleted first, while the libraries are still
    // registered.
    if (auto* topLevel = TopLevelLibrary::getInstanceWithoutCreating())
    {
        topLevel->resetDefaultObjects();
        unregisterLibraries (*topLevel);
    }

    shutdownObjectModel();
    objectModelStarted = false;
}

juce::File Program::findResourceDirectory (const juce::String& name)
{
    const auto start = juce::File::getSpecialLocation (juce::File::hostApplicationPath).getParentDirectory();

    if (name.isEmpty())
        return start;

    // Climbs one folder at a time. With the executable in /opt/zek/bin and the name Skins, it
    // tries /opt/zek/bin/Skins, /opt/zek/Skins, /opt/Skins and /Skins, then falls back to
    // /opt/zek/bin. The nearest match wins, and a plain file of that name counts too.
    for (auto folder = start;;)
    {
        if (folder.getChildFile (name).exists())
            return folder.getChildFile (name);

        const auto parent = folder.getParentDirectory();

        // At the root of a volume JUCE returns the same folder as its own parent; without this
        // test the loop would never end.
        if (parent == juce::File() || parent == folder)
            return start;

        folder = parent;
    }
}

//==============================================================================
juce::File Program::getDataRoot (bool perUser)
{
    if (perUser)
        return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);

    const auto programData = juce::SystemStats::getEnvironmentVariable ("ProgramData", {});

    // Accepts only text that begins with a slash, a backslash or a drive such as C:, because
    // juce::File expects an absolute path. A value such as Data is ignored in favour of the
    // system's folder.
    if (programData.isNotEmpty() && (programData.startsWithChar ('/') || programData.startsWithChar ('\\')
                                      || (programData.length() > 1 && programData[1] == ':')))
        return juce::File (programData);

    return juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory);
}

juce::File Program::getDataDirectory (const juce::String& subFolder, bool perUser)
{
    const auto base = getDataRoot (perUser).getChildFile (getProgramName());

    if (subFolder.isEmpty())
    {
        if (! base.exists())
            base.createDirectory();

        return base;
    }

    const auto folder = base.getChildFile (subFolder);
    // Guards the cache and also the creation, so two threads asking for the same new folder do not
    // both try to make it.
    const juce::ScopedLock sl (directoryCacheLock);

    if (directoryCache.find (folder) == directoryCache.end())
    {
        if (! folder.exists())
            folder.createDirectory();

        // Only the presence of the key is looked at later, so a folder that could not be created
        // is not tried again either. The key is the full path, which keeps the per-user and
        // machine-wide folders of one name apart.
        directoryCache[folder] = folder.isDirectory();
    }

    return folder;
}

juce::File Program::getConfigurationFile (const juce::String& name) const
{
    // Only composes the path and creates nothing. Main at version 1.2.3 gives
    // configs/Main_1_2_3.configuration, the form that readConfigurationFileVersion takes apart
    // again.
    return getDataRoot (true).getChildFile (getProgramName()).getChildFile ("configs")
               .getChildFile (name + "_" + softwareVersion.getNumbersText ("_") + ".configuration");
}

namespace
{
    /** The numbers of a configuration file of name: the rest of its name after name + "_", two or
        three runs of digits joined by "_". False for any other file, such as one of another name
        that only begins with name. */
    bool readConfigurationFileVersion (const juce::File& file, const juce::String& name, SoftwareVersion& version)
    {
        if (file.getFileExtension() != ".configuration")
            return false;

        const auto stem = file.getFileNameWithoutExtension();

        if (! stem.startsWith (name + "_"))
            return false;

        juce::StringArray tokens;
        tokens.addTokens (stem.substring (name.length() + 1), "_", {});

        if (tokens.size() < 2 || tokens.size() > 3)
            return false;

        // At most nine digits keeps each number at 999999999 or below, inside the range of a
        // 32-bit int. Doubled underscores give an empty token, which is refused as well.
        for (auto& token : tokens)
            if (token.isEmpty() || token.length() > 9 || ! token.containsOnly ("0123456789"))
                return false;

        // With two tokens, tokens[2] is the empty string JUCE returns for an index out of range,
        // so Main_1_2 reads as 1.2.0.
        version.set ({}, {}, tokens[0].getIntValue(), tokens[1].getIntValue(), tokens[2].getIntValue(), {});
        return true;
    }
}

juce::File Program::findConfigurationFile (ExecutionContext& context, const juce::String& name)
{
    const auto own = getConfigurationFile (name);

    if (own.existsAsFile())
        return own;

    // The version is held by pointer, so the vector can grow by moving pointers without copying
    // version objects.
    struct Candidate { std::unique_ptr<SoftwareVersion> version; juce::File file; };
    std::vector<Candidate> candidates;

    // The wildcard is deliberately loose and also matches longer names that begin with name; the
    // parser below weeds those out. Sorting makes the result independent of the order the file
    // system lists files in.
    auto files = getDataDirectory ("configs").findChildFiles (juce::File::findFiles, false, name + "*_*_*configuration");
    files.sort();

    for (auto& file : files)
    {
        auto version = std::make_unique<SoftwareVersion>();

        if (readConfigurationFileVersion (file, name, *version))
            candidates.push_back ({ std::move (version), file });
    }

    if (candidates.empty())
        return {};

    context.information ("Could not find configuration with software version " + softwareVersion.getNumbersText ("."));

    const Candidate* newestOlder = nullptr;
    bool anyNewer = false;

    // Versions compare as numbers, not as text. Running 2.0.0 with files for 1.9.0, 1.10.0 and
    // 2.1.0, the loop ends with 1.10.0 chosen and anyNewer set by 2.1.0. Of two equal older
    // versions the first in sorted order stays. The pointer into candidates is valid because the
    // vector no longer changes.
    for (auto& candidate : candidates)
    {
        if (candidate.version->isOlderThan (softwareVersion))
        {
            if (newestOlder == nullptr || newestOlder->version->isOlderThan (*candidate.version))
                newestOlder = &candidate;
        }
        else
        {
            anyNewer = true;
        }
    }

    if (anyNewer)
        context.information ("A file higher than your version was discarded");

    if (newestOlder == nullptr)
        return {};

    context.information ("Loading the " + newestOlder->version->toString() + " file version instead");
    return newestOlder->file;
}

bool Program::loadConfiguration (ExecutionContext& context, const juce::String& name, Object& object)
{
    const ScopedExecutionSection section (context, "Loading " + name + " Configuration");

    // Resetting first means that earlier contents of object do not survive where a file says
    // nothing about them. An object that is itself the default instance is skipped, as it would be
    // copied onto itself.
    if (auto* c = object.getClass())
        if (auto* defaults = c->getDefaultObject(); defaults != nullptr && defaults != &object)
            defaults->copyTo (object);

    const auto file = findConfigurationFile (context, name);

    // An empty file means nothing usable was found, which is a normal first run and therefore
    // counts as success.
    if (file == juce::File())
    {
        context.information ("No existing " + getConfigurationFile (name).getFileName() + " file");
        return true;
    }

    return loadObjectFromFile (object, context, file);
}

bool Program::saveConfiguration (ExecutionContext& context, const juce::String& name, const Object& object)
{
    const auto state = Object::exportState (object, true, true);

    if (state == nullptr)
    {
        context.error ("Could not export the " + name + " configuration");
        return false;
    }

    return saveConfigurationState (context, name, *state);
}

bool Program::saveConfigurationState (ExecutionContext& context, const juce::String& name, const State& state)
{
    context.information (name + " configuration saved");

    const auto file = getConfigurationFile (name);

    // "configs" may have been removed since it was first looked at: the cache would not make it again.
    file.getParentDirectory().createDirectory();

    return state.writeToFile (context, file);
}

//==============================================================================
juce::File Program::makeLogFile (const juce::String& name, const juce::String& extension, bool withStartTime)
{
    // Name and branch both go into the file name, so different branches of one program keep
    // separate logs in the shared folder.
    auto fileName = getProgramName() + " " + softwareVersion.branchName.get() + " " + name;

    if (withStartTime)
        fileName << " " << startTime.toFileNameString();

    return getLogsDirectory().getChildFile (fileName + extension);
}

void Program::writeToLog (const juce::File& file, const juce::String& text)
{
    if (loggerThread != nullptr)
        loggerThread->write (file, text);
}

void Program::flushLog (const juce::File& file)
{
    if (loggerThread != nullptr)
        loggerThread->flush (file);
}

void Program::closeLog (const juce::File& file)
{
    if (loggerThread != nullptr)
        loggerThread->close (file);
}

void Program::pruneLogs (juce::int64 byteLimit)
{
    if (loggerThread != nullptr)
        loggerThread->pruneLogFiles (getLogsDirectory(), byteLimit);
}

void Program::revealLogFiles()
{
    // Wildcards in place of name and extension leave program, branch and start time fixed, so the
    // pattern matches only files stamped with this run's start time.
    const auto pattern = makeLogFile ("*", "*", true).getFileName();
    auto entries = getLogsDirectory().findChildFiles (juce::File::findFilesAndDirectories, false, pattern);

    if (entries.isEmpty())
        return;

    std::stable_sort (entries.begin(), entries.end(), [] (const juce::File& a, const juce::File& b)
    {
        return a.getLastModificationTime() > b.getLastModificationTime();
    });

    entries.getFirst().revealToUser();
}

//==============================================================================
void Program::addService (Service& service)
{
    const juce::ScopedLock sl (servicesLock);

    // Keeps each service in the list once, so a single removeService is enough to forget it.
    if (std::find (services.begin(), services.end(), &service) == services.end())
        services.push_back (&service);
}

void Program::removeService (Service& service)
{
    const juce::ScopedLock sl (servicesLock);
    services.erase (std::remove (services.begin(), services.end(), &service), services.end());
}

void Program::forgetService (ServiceInterface& service)
{
    // A service interface that is not a Service can never have been added, so it is passed over.
    if (auto* s = dynamic_cast<Service*> (&service))
        removeService (*s);
}

std::unique_ptr<ExecutionContextView> Program::createLogView (const juce::String& name)
{
    // Without the logger thread a view would have nowhere to write, so callers have to expect null
    // before startUp and after shutDown.
    if (loggerThread == nullptr)
        return nullptr;

    return std::make_unique<LoggerExecutionContextView> (name);
}

std::vector<Service*> Program::getServices() const
{
    const juce::ScopedLock sl (servicesLock);
    return services;
}

Service* Program::findService (const juce::String& serviceName)
{
    const juce::ScopedLock sl (servicesLock);

    for (auto* service : services)
        if (service->getServiceName() == serviceName)
            return service;

    return nullptr;
}

ObjectSpaceBase* Program::findObjectSpace (const juce::String& spaceName)
{
    // Walks a copy of the list, so servicesLock is not held while each service searches its own
    // spaces.
    for (auto* service : getServices())
        if (auto* space = service->findObjectSpace (spaceName))
            return space;

    return nullptr;
}

Service* Program::getServiceForThread (juce::Thread::ThreadID threadId)
{
    // Without this test a null id would match the first service that itself reports a null thread
    // id.
    if (threadId == nullptr)
        return nullptr;

    const juce::ScopedLock sl (servicesLock);

    for (auto* service : services)
        if (service->getServiceThreadId() == threadId)
            return service;

    return nullptr;
}

//==============================================================================
ProgramClass::ProgramClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (Program, startTime, "Time", true),
                      ZEK_VARIABLE (Program, softwareVersion, "SoftwareVersion", true) } })
{
}

Object* ProgramClass::createInstance()
{
    // Uses the constructor that does not register, so creating instances through the class leaves
    // the running program as it is.
    return new Program (Program::MadeByItsClass {});
}

} // namespace zek
