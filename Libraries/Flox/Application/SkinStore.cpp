/*
 * Finds, loads, saves and erases skin files, and hands a skin to the open windows. A name is
 * checked first, then turned into a path in the installation's folder or the user's; an empty
 * juce::File stands for a folder or file that is not available. Loading prefers the installation,
 * while saving and erasing share one choice of target. Loading and saving work on the
 * configuration the owner passed in, then set its name with a notification. A file-wide pointer
 * records which store currently supplies the skin choices.
 */
#include "Flox/Application/SkinStore.h"

#include "Flox/Core/FloxLookAndFeel.h"
#include "Zek/Application/Program.h"
#include "Zek/Core/Object.h"

namespace flox
{

namespace
{
    const juce::String skinExtension (".skin");

    juce::File skinFileIn (const juce::File& folder, const juce::String& name)
    {
        // The extension is appended, not substituted: "Blue.v2" becomes "Blue.v2.skin", and
        // listing strips only the last extension, which gives "Blue.v2" back.
        return folder.getChildFile (name + skinExtension);
    }

    // The store whose skins the skin choices offer, if any.
    SkinStore* offeringStore = nullptr;

    void appendSkinNames (const juce::File& folder, juce::StringArray& names)
    {
        if (! folder.isDirectory())
            return;

        for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*" + skinExtension))
            names.add (file.getFileNameWithoutExtension());
    }
}

SkinStore::SkinStore (SkinConfiguration& configurationToUse)
    : configuration (configurationToUse)
{
}

SkinStore::~SkinStore()
{
    // The provider's lambda holds this store's address, so it must go before the store does. If
    // another store has offered its choices since, the provider belongs to that one and stays.
    if (offeringStore == this)
    {
        offeringStore = nullptr;
        SkinChoice::setChoicesProvider ({});
    }
}

void SkinStore::offerSkinChoices()
{
    offeringStore = this;
    SkinChoice::setChoicesProvider ([this] (juce::StringArray& names) { listSkins (names); });
}

juce::File SkinStore::getInstalledSkinsFolder() const
{
    // Callers test for an empty result to learn that there is no installation, so an unset
    // resources folder must give one.
    return resourcesFolder == juce::File() ? juce::File() : resourcesFolder.getChildFile ("Skins");
}

juce::File SkinStore::getUserSkinsFolder() const
{
    if (userSkinsFolder != juce::File())
        return userSkinsFolder;

    if (auto* program = zek::Program::getInstance())
        return program->getDataDirectory ("Skins");

    return {};
}

// A skin's name becomes a file name: anything that could lead out of the skins folders is refused.
bool SkinStore::isValidSkinName (const juce::String& name)
{
    // getChildFile follows separators and takes an absolute path as it is, so "../Warm" would
    // otherwise name a file beside the skins folder.
    return name.isNotEmpty() && name != "." && name != ".."
             && ! name.containsAnyOf ("/\\:") && ! name.containsChar (0);
}

bool SkinStore::isInProgramFolder (const juce::File& file) const
{
    auto folders = programFolders;

    // A flag, not an empty list, selects the system defaults: after setProgramFolders with an
    // empty array, no folder counts as a program folder.
    if (! programFoldersSet)
    {
        folders.add (juce::File::getSpecialLocation (juce::File::globalApplicationsDirectory));
       #if JUCE_WINDOWS
        folders.add (juce::File::getSpecialLocation (juce::File::globalApplicationsDirectoryX86));
       #endif
    }

    for (const auto& folder : folders)
        if (folder != juce::File() && file.isAChildOf (folder))
            return true;

    return false;
}

// With resources in D:/Flox, "Warm" maps to D:/Flox/Skins/Warm.skin; with resources inside a
// program folder, it maps to Warm.skin in the user's folder, which is created here even for a mere
// query by canEraseSkin. The result is empty when the user's folder is needed and there is none.
juce::File SkinStore::getWritableSkinFile (const juce::String& name) const
{
    const auto installed = skinFileIn (getInstalledSkinsFolder(), name);

    if (getInstalledSkinsFolder() != juce::File() && ! isInProgramFolder (installed))
        return installed;

    const auto folder = getUserSkinsFolder();

    if (folder == juce::File())
        return {};

    folder.createDirectory();
    return skinFileIn (folder, name);
}

//==============================================================================
void SkinStore::listSkins (juce::StringArray& names) const
{
    appendSkinNames (getInstalledSkinsFolder(), names);
    appendSkinNames (getUserSkinsFolder(), names);
}

bool SkinStore::isUserSkin (const juce::String& name) const
{
    if (name == defaultSkinName || ! isValidSkinName (name))
        return false;

    const auto folder = getUserSkinsFolder();
    return folder != juce::File() && skinFileIn (folder, name).existsAsFile();
}

bool SkinStore::loadSkin (const juce::String& name, zek::ExecutionContext& context)
{
    if (! isValidSkinName (name))
        return false;

    auto file = getInstalledSkinsFolder() != juce::File() ? skinFileIn (getInstalledSkinsFolder(), name) : juce::File();

    if (! file.existsAsFile())
    {
        const auto folder = getUserSkinsFolder();

        if (folder == juce::File())
            return false;

        folder.createDirectory();
        file = skinFileIn (folder, name);

        // This fallback looks only in the user's folder; the installation's Default.skin is
        // reached by asking for "Default" itself, as loadInitialSkin does on its second attempt.
        if (! file.existsAsFile())
            file = skinFileIn (folder, defaultSkinName);
    }

    if (! file.existsAsFile() || ! zek::loadObjectFromFile (configuration, context, file))
        return false;

    // Set after the load so that the requested name stands, also when the fallback file supplied
    // the content.
    configuration.name.setValue (name, zek::Notify::yes);
    return true;
}

bool SkinStore::saveSkin (const juce::String& name, zek::ExecutionContext& context)
{
    const zek::ScopedExecutionSection section (context, "Save Skin");

    if (name == defaultSkinName)
    {
        context.error ("Modifying the default skin is forbidden.");
        return false;
    }

    if (! isValidSkinName (name))
    {
        context.error ("Invalid skin name " + name.quoted());
        return false;
    }

    const auto file = getWritableSkinFile (name);

    if (file == juce::File() || ! zek::saveObjectToFile (configuration, file, context, true))
        return false;

    configuration.name.setValue (name, zek::Notify::yes);
    return true;
}

bool SkinStore::eraseSkin (const juce::String& name, zek::ExecutionContext& context)
{
    const zek::ScopedExecutionSection section (context, "Erase Skin");

    if (name == defaultSkinName)
    {
        context.error ("Deleting the default skin is forbidden.");
        return false;
    }

    if (! isValidSkinName (name))
    {
        context.error ("Invalid skin name " + name.quoted());
        return false;
    }

    const auto file = getWritableSkinFile (name);

    // Checked before the question, so the user is not asked about a skin that has no file.
    if (! file.existsAsFile())
        return false;

    if (! context.askQuestion ("Are you sure you want to delete " + name + " skin?", "Yes", "No", true))
        return false;

    if (! file.deleteFile())
    {
        context.error ("Could not delete file " + file.getFullPathName());
        return false;
    }

    return true;
}

bool SkinStore::canEraseSkin (const juce::String& name) const
{
    if (name == defaultSkinName || ! isValidSkinName (name))
        return false;

    return getWritableSkinFile (name).existsAsFile();
}

//==============================================================================
juce::String SkinStore::getChosenSkinName (SkinChoice& choice)
{
    if (choice.getValue().isEmpty())
        choice.setValue (defaultSkinName, zek::Notify::yes);

    return choice.getValue();
}

bool SkinStore::loadInitialSkin (SkinChoice& choice, zek::ExecutionContext& context)
{
    const auto name = getChosenSkinName (choice);

    if (loadSkin (name, context))
        return true;

    // Trying "Default" again would only repeat the search that has just failed.
    if (name == defaultSkinName)
        return false;

    choice.setValue (defaultSkinName, zek::Notify::yes);
    return loadSkin (defaultSkinName, context);
}

bool SkinStore::loadChosenSkin (SkinChoice& choice, zek::ExecutionContext& context)
{
    return loadSkin (getChosenSkinName (choice), context);
}

void SkinStore::applySkin (const SkinConfiguration& skin)
{
    if (auto* lookAndFeel = FloxLookAndFeel::getInstance())
        lookAndFeel->applySkinConfiguration (skin);

    auto& desktop = juce::Desktop::getInstance();

    // The look-and-feel already holds the new skin when components are told. Counting down with a
    // null test copes with a window that leaves the desktop during its callback.
    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* component = desktop.getComponent (i))
            component->sendLookAndFeelChange();
}

} // namespace flox
