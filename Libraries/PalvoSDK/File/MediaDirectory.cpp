/*
 * Builds the media directories of the tree from the data root's configuration and keeps them in
 * step with it. MediaDirectories lists the configured names, makes a MediaDirectory for a name on
 * request and, after a change, rebuilds before it passes label, folder and access to the children.
 * A MediaDirectory finds its configuration through its parents by its label, so the label is the
 * key that ties the two together. A rename goes the other way: it changes the configuration and
 * lets the data root rebuild.
 */
#include "PalvoSDK/File/MediaDirectory.h"

#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/File/CompositeFile.h"
#include "PalvoSDK/File/ComputeCacheTask.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/File/Directory.h"
#include "PalvoSDK/File/Message/FileMessage.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/ExecutionContext.h"

namespace palvo
{

//==============================================================================
MediaDirectory::MediaDirectory()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &directoryLabel, &cached, &missingDirectory })
        variable->setParent (this);
}

MediaDirectory::MediaDirectory (const juce::File& folder, const juce::String& label) : MediaDirectory()
{
    nativeFile.setFile (folder, zek::Notify::no);
    nativeFileWritable.setValue (true, zek::Notify::no);
    directoryLabel.set (label, zek::Notify::no);
    // A snapshot that does not follow the disk; MediaDirectories::updateContent compares it with
    // the folder later to find one that has come back.
    missingDirectory.setValue (! folder.isDirectory(), zek::Notify::no);
}

juce::String MediaDirectory::getName() const
{
    auto name = directoryLabel.get().isNotEmpty() ? directoryLabel.get() : nativeFile.getFile().getFileName();

    if (missingDirectory.getValue())
        name += missingSuffix;

    return name;
}

void MediaDirectory::onAddedToParent()
{
    if (missingDirectory.getValue())
        return;

    auto* root = getDataRootDirectory (this);

    // Without a data root there is no configuration to consult, and nothing is started.
    if (root == nullptr || root->configuration.mediaDirectoriesConfiguration.disableAutomaticCacheComputing.getValue())
        return;

    if (cache.locateCacheFile (false) != juce::File())
        return;

    // A directory that belongs to no engine has no task list to join, so no task is created for
    // it.
    if (auto* engine = findEngine (*this))
        engine->tasks.tasks.append (new ComputeCacheTask (*this), true);
}

MediaDirectoryConfiguration* MediaDirectory::getConfiguration() const
{
    // Goes up exactly two levels, and both types must match. A null result tells rename to treat
    // this object as an ordinary directory.
    auto* list = dynamic_cast<MediaDirectories*> (getParentFile());
    auto* root = list != nullptr ? dynamic_cast<DataRootDirectory*> (list->getParent()) : nullptr;
    return root != nullptr ? root->configuration.findMediaDirectory (directoryLabel.get()) : nullptr;
}

void MediaDirectory::rename (const juce::String& newName)
{
    // Outside the rendering service the call only sends the request; the configuration is touched
    // solely by the branch that runs inside the service.
    if (! isRunningInRenderingService())
    {
        const RenameFileMessage message (*this, newName);
        sendToRenderingService (message);
        return;
    }

    auto* configuration = getConfiguration();

    if (configuration == nullptr)
    {
        Directory::rename (newName);
        return;
    }

    // Fetched while this object still exists, so that after the name change only local pointers
    // are needed.
    auto* root = getDataRootDirectory (this);

    // The configuration's change rebuilds the media directories through the data root, which
    // destroys this object: nothing of it may be used afterwards.
    configuration->name.set (newName);

    if (root != nullptr)
        root->applyMediaDirectoriesConfiguration();
}

//==============================================================================
MediaDirectories::MediaDirectories() : lastChangeTime (juce::Time::getCurrentTime())
{
}

void MediaDirectories::listChildNames (juce::StringArray& names)
{
    auto* root = dynamic_cast<DataRootDirectory*> (getParent());

    if (root == nullptr)
        return;

    std::vector<FolderEntry> entries;
    // For the configured names A, B, A the second A is skipped, so no two children are asked for
    // under one name.
    juce::StringArray seen;
    auto& list = root->configuration.mediaDirectories;

    for (int i = 0; i < list.getNumElements(); ++i)
        if (auto* configuration = list.getTypedElement (i); configuration != nullptr && ! seen.contains (configuration->name.get()))
        {
            seen.add (configuration->name.get());
            // The flag is the same for each entry, which leaves the names to decide the order.
            entries.push_back ({ true, configuration->name.get() });
        }

    sortFolderEntries (entries);
    names.addArray (getEntryNames (entries));
}

File* MediaDirectories::createChildFile (const juce::String& name)
{
    auto* root = dynamic_cast<DataRootDirectory*> (getParent());
    auto* configuration = root != nullptr ? root->configuration.findMediaDirectory (name) : nullptr;

    if (configuration == nullptr)
        return nullptr;

    auto& context = zek::getCurrentExecutionContext();
    const auto folder = configuration->getFolder();
    // Stays open until the function returns, so the error below is reported inside this section.
    const zek::ScopedExecutionSection section (context, "Loading Media Directory " + folder.getFullPathName());

    // The error does not stop the creation: the constructor tests the folder for itself and marks
    // the directory missing, which keeps the entry visible in the tree.
    if (! folder.isDirectory())
        context.error ("Missing Media Directory \"" + name + "\": " + folder.getFullPathName());

    return new MediaDirectory (folder, name);
}

juce::File MediaDirectories::getChildNativeFile (const juce::String& name) const
{
    // Compares the label and not getName, whose suffix would hide a directory with a missing
    // folder.
    for (int i = 0; i < getNumSubFiles(); ++i)
        if (auto* directory = dynamic_cast<const MediaDirectory*> (getSubFile (i)); directory != nullptr && directory->directoryLabel.get() == name)
            return directory->nativeFile.getFile();

    return {};
}

// The loop runs from the last child down, because a removal shifts the ones behind it. With three
// children, removing index 1 moves child 2 to index 1, and that child has been checked already.
void MediaDirectories::updateContent (zek::ExecutionContext& context)
{
    // A missing directory still answers to its folder's name, under which the rebuild would keep it.
    for (int i = files.getNumElements(); --i >= 0;)
        if (auto* directory = dynamic_cast<MediaDirectory*> (files.getTypedElement (i));
             directory != nullptr && directory->missingDirectory.getValue() && directory->nativeFile.getFile().isDirectory())
            files.removeAt (i, false);

    // Has to follow the removals: only a child that is gone by now is made anew through
    // createChildFile, with its missing flag read from the disk again.
    CompositeFile::updateContent (context);
}

void MediaDirectories::updateFromConfiguration()
{
    // Each application is a new time, even within the clock's resolution: the check below must see
    // a change every time, or a configuration changed twice in a row would keep its first list.
    const auto now = juce::Time::getCurrentTime();
    // Two applications within the millisecond 500 give the times 500 and 501. A clock that was set
    // back also ends in the second branch, so the time still moves forward.
    lastChangeTime = now > lastChangeTime ? now : lastChangeTime + juce::RelativeTime::milliseconds (1);

    // Not through ensureIsUpToDate: its once-a-second limit would drop a change made just after the
    // previous one, and it does nothing for a tree outside an object space.
    checkModificationTime();

    auto* root = dynamic_cast<DataRootDirectory*> (getParent());

    if (root == nullptr)
        return;

    // A child that the rebuild kept did not pass through createChildFile and may still hold its
    // earlier folder and access, so the settings are passed to kept and new children alike.
    auto& list = root->configuration.mediaDirectories;
    // Repeats the rule of listChildNames: with A set to /x and a later A set to /y, only /x is
    // applied.
    juce::StringArray applied;

    for (int i = 0; i < list.getNumElements(); ++i)
    {
        auto* configuration = list.getTypedElement (i);

        // The first configuration of a name made its directory: a later one of that name would
        // give it another folder or access than the one it was made from.
        if (configuration == nullptr || applied.contains (configuration->name.get()))
            continue;

        applied.add (configuration->name.get());

        // A name for which the children hold no MediaDirectory is passed over.
        if (auto* directory = dynamic_cast<MediaDirectory*> (findSubFileByName (configuration->name.get())))
        {
            directory->directoryLabel.set (configuration->name.get());
            directory->nativeFile.setFile (configuration->getFolder());
            // The setting is inverted here, as read-only means not editable. createChildFile
            // passes on just folder and label, so a new directory receives its access at this
            // point.
            directory->editable.setValue (configuration->readOnly.getValue() ? zek::ActivationState::inactive
                                                                             : zek::ActivationState::active);
        }
    }
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (MediaDirectory)
PALVO_DEFINE_STATIC_CLASS (MediaDirectories)

MediaDirectoryClass::MediaDirectoryClass()
    : CppClassOf ({ "Directory", false, {},
                    { ZEK_VARIABLE (MediaDirectory, directoryLabel, "String", true),
                      ZEK_VARIABLE (MediaDirectory, cached, "Boolean", false, { { "advanced", "true" } }),
                      ZEK_VARIABLE (MediaDirectory, missingDirectory, "Boolean", true, { { "advanced", "true" } }) } })
{
}

// lastChangeTime is a plain member and is not declared as a variable of the class.
MediaDirectoriesClass::MediaDirectoriesClass() : CppClassOf ({ "CompositeFile", false, {}, {} }) {}

} // namespace palvo
