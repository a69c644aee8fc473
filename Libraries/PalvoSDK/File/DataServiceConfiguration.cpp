/*
 * Holds the settings for media folders, auto-save and log size, and finds the content packs
 * installed near the program. Constructors set defaults and parent the variables; the loadVariable
 * overrides then accept, convert or drop entries of older configurations before handing the rest
 * to the base class. Both the pack scan and the conversion of old folder lists add entries through
 * addMediaDirectory, which keeps names unique. The scan reads allowCustomStandardMediaDirectories,
 * so a stored choice counts only if loading comes first. The class descriptions at the end repeat
 * the constructors' defaults as text, and the two have to agree.
 */
#include "PalvoSDK/File/DataServiceConfiguration.h"

#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/File/CompositeFile.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/File/NativeFileOperations.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Application/Program.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/State.h"

#include <cmath>
#include <limits>

namespace palvo
{

//==============================================================================
MediaDirectoryConfiguration::MediaDirectoryConfiguration()
{
    // The parent link lets code climb from a variable to its owner, the way loadVariable climbs
    // from the configuration to the data root.
    directory.setParent (this);
    readOnly.setParent (this);
}

MediaDirectoryConfiguration::MediaDirectoryConfiguration (const juce::String& label, const juce::File& folder, bool isReadOnly)
    : MediaDirectoryConfiguration()
{
    // No notification while the object is being built: it is in no list yet, and addMediaDirectory
    // notifies when it inserts it.
    name.set (label, zek::Notify::no);
    directory.setFile (folder, zek::Notify::no);
    readOnly.setValue (isReadOnly, zek::Notify::no);
}

bool MediaDirectoryConfiguration::loadVariable (zek::ObjectImporter& importer, const juce::String& variableName)
{
    // True counts the entry as handled, so the base class is not asked for a variable that this
    // class lacks.
    if (variableName == "decentralizedCache")
        return true;

    return zek::NameableObject::loadVariable (importer, variableName);
}

//==============================================================================
DataAutoSaveConfiguration::DataAutoSaveConfiguration() : enable (true), frequency (5), maxNumberOfVersions (10)
{
    // The variables differ in type, so the loop goes over pointers to their common base. A new
    // variable has to be added here and in the class description below.
    for (auto* variable : std::initializer_list<zek::Object*> { &enable, &frequency, &maxNumberOfVersions })
        variable->setParent (this);
}

bool DataAutoSaveConfiguration::load (zek::ObjectImporter& importer)
{
    // The base result is returned unchanged: raising the frequency does not count as a failed
    // load.
    const auto loaded = zek::Object::load (importer);

    // An integer 0 gets past loadVariable, which converts real numbers only, and is caught here.
    if (frequency.getValue() < 1)
        frequency.setValue (1);

    return loaded;
}

bool DataAutoSaveConfiguration::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    // Older configurations gave the frequency in seconds, as a real number.
    if (name == "frequency" && importer.getStateType() == zek::State::Type::real)
    {
        // The stored type tells the two formats apart: a real number is seconds, while an integer
        // goes to the base class and is taken as minutes.
        const auto seconds = importer.getCurrentState()->getReal();
        // Rounded up, so 90 s gives 1.5 and then 2 minutes, and 300 s gives 5. Limiting to 1.0e9 s
        // keeps the result near 16.7 million, well inside an int. NaN and infinities become 1
        // minute.
        const auto minutes = std::isfinite (seconds) ? std::ceil (juce::jlimit (0.0, 1.0e9, seconds) / 60.0) : 1.0;
        // Zero and negative seconds come out of the limit as 0 and are raised to 1 here.
        frequency.setValue (juce::jmax (1, (int) minutes));
        return true;
    }

    return zek::Object::loadVariable (importer, name);
}

//==============================================================================
MediaDirectoriesConfiguration::MediaDirectoriesConfiguration()
    : loadPreviews (true), maxSizeForLogFiles ((juce::uint64) 256 << 20)
{
    // 256 << 20 is 268435456 bytes, the number the class description gives as text. Widening to 64
    // bits before the shift keeps larger defaults from overflowing an int.
    for (auto* variable : std::initializer_list<zek::Object*> { &allowCustomStandardMediaDirectories, &disableAutomaticCacheComputing,
                                                               &allowDecentralizedCache, &consolidateStandardPacks,
                                                               &cacheMediaDirectoriesAtBoot, &loadPreviews, &maxSizeForLogFiles })
        variable->setParent (this);
}

bool MediaDirectoriesConfiguration::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    // Options without a variable in this class: they are accepted and their values dropped, so an
    // older configuration still loads.
    if (name == "experimentalSupportOfAudioVideoFormats" || name == "bakedFilesDirectory")
        return true;

    return zek::Object::loadVariable (importer, name);
}

void MediaDirectoriesConfiguration::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    zek::Object::variableChanged (variable, changedObject);

    // The address tells which variable changed; outside the rendering service a change prunes
    // nothing. pruneLogs takes a signed size, so a value above the int64 maximum is capped first:
    // a bare cast of 2^63 would come out negative.
    if (&variable == &maxSizeForLogFiles && isRunningInRenderingService())
        if (auto* program = zek::Program::getInstance())
            program->pruneLogs ((juce::int64) juce::jmin (maxSizeForLogFiles.getValue(), (juce::uint64) std::numeric_limits<juce::int64>::max()));
}

//==============================================================================
const juce::StringArray DataServiceConfiguration::contentPackNames { "Standard Pack", "Examples", "Features" };

DataServiceConfiguration::DataServiceConfiguration()
{
    // A change inside any media directory is a change of the configuration to its owner.
    mediaDirectories.setFlag (zek::Object::propagateChildrenChanges);
    mediaDirectories.setParent (this);
    autoSave.setParent (this);
    mediaDirectoriesConfiguration.setParent (this);
}

// The comparison is case-sensitive: "examples" does not find the pack "Examples". The list keeps
// ownership of what is returned.
MediaDirectoryConfiguration* DataServiceConfiguration::findMediaDirectory (const juce::String& name) const
{
    for (int i = 0; i < mediaDirectories.getNumElements(); ++i)
        if (auto* configuration = mediaDirectories.getTypedElement (i); configuration != nullptr && configuration->name.get() == name)
            return configuration;

    return nullptr;
}

// With "Clips" and "Clips 2" in the list, "Clips" gives "Clips 3". Uniqueness holds only at the
// moment of the call, so the name should be used before the list changes again.
juce::String DataServiceConfiguration::makeUniqueMediaDirectoryName (const juce::String& name) const
{
    if (findMediaDirectory (name) == nullptr)
        return name;

    // The list is finite: some number up to its size + 2 is free.
    for (int n = 2;; ++n)
        if (const auto candidate = name + " " + juce::String (n); findMediaDirectory (candidate) == nullptr)
            return candidate;
}

MediaDirectoryConfiguration& DataServiceConfiguration::addMediaDirectory (const juce::String& name, const juce::File& folder, bool isReadOnly)
{
    // The list takes the new object over at the insertion below; the returned reference is good
    // only while the entry stays in the list.
    auto* configuration = new MediaDirectoryConfiguration (makeUniqueMediaDirectoryName (name), folder, isReadOnly);
    // Insertion at the front reverses the order of successive additions: adding A and then B
    // leaves B, A.
    mediaDirectories.insert (0, configuration, true);
    return *configuration;
}

juce::File DataServiceConfiguration::findPacksFolder()
{
    // The folder returned need not exist, which is why the scan tests it before use.
    return findPacksFolderFrom (zek::Program::findResourceDirectory ({}));
}

// From /app/bin/x64 with packs in /app/packs, the walk tests x64, then bin, then app, and returns
// /app/packs.
juce::File DataServiceConfiguration::findPacksFolderFrom (const juce::File& executableFolder)
{
    auto folder = executableFolder;

    // The walk ends at the top of the file system, where a folder is its own parent.
    while (! folder.getChildFile ("packs").isDirectory())
    {
        const auto parent = folder.getParentDirectory();

        // Without this test the loop would never end on a machine that has no packs folder.
        if (parent == juce::File() || parent == folder)
            break;

        folder = parent;
    }

    // After the break this names a folder that does not exist; after a normal end of the loop it
    // is the one found.
    return folder.getChildFile ("packs");
}

void DataServiceConfiguration::configureBuiltinMediaDirectories (zek::ExecutionContext& context, const juce::StringArray& packNames,
                                                                 const juce::File& packsFolder)
{
    const zek::ScopedExecutionSection section (context, "Configure Builtin Media Directories");
    // A packsFolder that is empty or missing on disk is no error: the search near the program
    // replaces it.
    const auto folder = packsFolder != juce::File() && packsFolder.isDirectory() ? packsFolder : findPacksFolder();

    if (! folder.isDirectory())
        return;

    const auto custom = mediaDirectoriesConfiguration.allowCustomStandardMediaDirectories.getValue();

    // Not recursive: only direct sub-folders of the packs folder can be packs.
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findDirectories))
    {
        const auto pack = entry.getFile();

        // Matched with case, like findMediaDirectory below; other folders beside the packs are
        // passed over silently.
        if (! packNames.contains (pack.getFileName()))
            continue;

        const auto writable = NativeFileOperations::isWritableLocation (pack);

        if (auto* configuration = findMediaDirectory (pack.getFileName()))
        {
            // A program moved to another place finds its packs elsewhere than the configuration
            // says, and the stored folder is then replaced.
            if (configuration->getFolder() != pack && ! custom)
            {
                // Reported before the change, because the message names the old folder.
                context.information ("Replacing standard media directory " + configuration->getFolder().getFullPathName()
                                     + " by " + pack.getFullPathName());
                configuration->directory.setFile (pack);
            }

            // The scan only ever turns read-only on here: a pack in a writable place keeps the
            // read-only setting it was given.
            if (! writable && ! configuration->readOnly.getValue() && ! custom)
            {
                context.information ("enforce standard media directory " + pack.getFullPathName() + "to be read only");
                configuration->readOnly.setValue (true);
            }
        }
        else
        {
            // The custom option protects only packs already configured, so a missing one is added
            // either way. Its name was just found free, so it is used without a number and the
            // next scan recognises it.
            context.information ("Auto-adding standard media directory " + pack.getFullPathName());
            addMediaDirectory (pack.getFileName(), pack, writable);
        }
    }
}

bool DataServiceConfiguration::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    if (name == "localServerPort" || name == "projectFile")
        return true;

    // An older configuration kept the session: it goes to the data root that holds this one, if any.
    if (name == "session")
    {
        for (auto* owner = getParent(); owner != nullptr; owner = owner->getParent())
            if (auto* root = dynamic_cast<DataRootDirectory*> (owner))
                return importer.importObject (root->session);

        // With no data root above, the old session is dropped, and loading still counts as
        // successful.
        return true;
    }

    if (name == "mediaDirectories")
    {
        const auto& state = importer.getCurrentState();

        // The first entry decides the format: a pointer to a string means the old list of folder
        // paths. An empty list, or one that starts with anything else, goes to the base class.
        if (state != nullptr && state->getType() == zek::State::Type::variables && state->getNumVariables() > 0)
            if (auto* first = state->getVariableValuePointer (0); first != nullptr && first->getType() == zek::State::Type::ownedPointer)
                if (auto* pointed = first->getOwnedStatePointer(); pointed != nullptr && pointed->getType() == zek::State::Type::string)
                {
                    loadOldMediaDirectories (*state);
                    return true;
                }
    }

    return zek::Object::loadVariable (importer, name);
}

void DataServiceConfiguration::loadOldMediaDirectories (const zek::State& list)
{
    for (int i = 0; i < list.getNumVariables(); ++i)
    {
        auto* value = list.getVariableValuePointer (i);
        auto* pointed = value != nullptr ? value->getOwnedStatePointer() : nullptr;

        if (pointed == nullptr || pointed->getType() != zek::State::Type::string)
            continue;

        const auto text = pointed->getString();

        // JUCE's File constructor expects an absolute path, so other texts are dropped before one
        // is built.
        if (! juce::File::isAbsolutePath (text))
            continue;

        const juce::File folder (text);

        // A folder on a drive that is absent now is skipped without a message.
        if (! folder.isDirectory())
            continue;

        // Counted afresh for each stored folder, and skipped sub-folders count too.
        int listed = 0;

        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findDirectories))
        {
            // A folder named by a stored text is listed as far as a directory of the tree would be.
            if (++listed > CompositeFile::maxChildren)
                break;

            const auto sub = entry.getFile();
            const auto subName = sub.getFileName();

            // A name already present is skipped, not numbered, so the first stored folder that
            // holds it wins.
            if (! subName.containsChar ('.') && findMediaDirectory (subName) == nullptr)
                addMediaDirectory (subName, sub, false);
        }
    }
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (MediaDirectoryConfiguration)
PALVO_DEFINE_STATIC_CLASS (DataAutoSaveConfiguration)
PALVO_DEFINE_STATIC_CLASS (MediaDirectoriesConfiguration)
PALVO_DEFINE_STATIC_CLASS (DataServiceConfiguration)

MediaDirectoryConfigurationClass::MediaDirectoryConfigurationClass()
    : CppClassOf ({ "NameableObject", false, {},
                    { ZEK_VARIABLE (MediaDirectoryConfiguration, directory, "NativeDirectory", false),
                      ZEK_VARIABLE (MediaDirectoryConfiguration, readOnly, "Boolean", false) } })
{
}

DataAutoSaveConfigurationClass::DataAutoSaveConfigurationClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (DataAutoSaveConfiguration, enable, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (DataAutoSaveConfiguration, frequency, "StrictlyPositiveInteger", false,
                                    { { "default", "5" }, { "unit", "\"min\"" } }),
                      ZEK_VARIABLE (DataAutoSaveConfiguration, maxNumberOfVersions, "StrictlyPositiveInteger", false,
                                    { { "default", "10" } }) } })
{
}

// The minimum, 1048576 bytes, is 1 MiB (1 << 20).
MediaDirectoriesConfigurationClass::MediaDirectoriesConfigurationClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (MediaDirectoriesConfiguration, allowCustomStandardMediaDirectories, "Boolean", false),
                      ZEK_VARIABLE (MediaDirectoriesConfiguration, disableAutomaticCacheComputing, "Boolean", false),
                      ZEK_VARIABLE (MediaDirectoriesConfiguration, allowDecentralizedCache, "Boolean", false),
                      ZEK_VARIABLE (MediaDirectoriesConfiguration, consolidateStandardPacks, "Boolean", false),
                      ZEK_VARIABLE (MediaDirectoriesConfiguration, cacheMediaDirectoriesAtBoot, "Boolean", false),
                      ZEK_VARIABLE (MediaDirectoriesConfiguration, loadPreviews, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (MediaDirectoriesConfiguration, maxSizeForLogFiles, "MemorySize", false,
                                    { { "default", "268435456" }, { "unit", "\"Mb\"" }, { "minimum", "1048576" } }) } })
{
}

DataServiceConfigurationClass::DataServiceConfigurationClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (DataServiceConfiguration, mediaDirectories, "OwnedVector(MediaDirectoryConfiguration)", false,
                                    { { "propagateChildrenChanges", "true" },
                                      { "defaultEditor", "MediaDirectoryConfigurationVectorEditor" } }),
                      ZEK_VARIABLE (DataServiceConfiguration, autoSave, "DataAutoSaveConfiguration", false),
                      ZEK_VARIABLE (DataServiceConfiguration, mediaDirectoriesConfiguration, "MediaDirectoriesConfiguration", false) } })
{
}

} // namespace palvo
