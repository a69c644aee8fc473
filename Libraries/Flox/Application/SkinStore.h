#pragma once

#include "Flox/Core/SkinConfiguration.h"
#include "Flox/Utilities/SkinChoice.h"
#include "Zek/Core/ExecutionContext.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace flox
{

//==============================================================================
/**
    The skins of a UI service: State text files named after the skin with the extension ".skin",
    each holding a SkinConfiguration, in two folders: the installation's "Skins" folder (under the
    resources folder) and the per-user "Skins" folder. The store loads the chosen skin into the
    service's configuration, saves that configuration under a name, erases skins and lists them.
    The skin named "Default" (exactly so) can be neither saved over nor erased.

    The UI service owns one, on the message thread: at start it sets the resources folder, calls
    loadInitialSkin with its skin choice, calls offerSkinChoices,
    and then calls loadChosenSkin whenever the choice changes; when its skin configuration changes
    it calls applySkin. Errors and questions go to the execution context given, by default the
    calling thread's.
*/
class SkinStore
{
public:
    /** The store fills and saves this configuration, which must outlive it. */
    explicit SkinStore (SkinConfiguration& configurationToUse);
    /** Withdraws the skin choices it offers. */
    ~SkinStore();

    SkinStore (const SkinStore&) = delete;
    SkinStore& operator= (const SkinStore&) = delete;

    static constexpr const char* defaultSkinName = "Default";

    //==============================================================================
    /** The folder that holds the installation's "Skins" folder. */
    void setResourcesFolder (const juce::File& folder)      { resourcesFolder = folder; }
    const juce::File& getResourcesFolder() const noexcept   { return resourcesFolder; }
    /** The installation's skins: resources folder / "Skins". */
    juce::File getInstalledSkinsFolder() const;

    /** The per-user skins folder; by default the program's data directory "Skins" (none without a
        program). Created when a skin is looked for or saved there. */
    void setUserSkinsFolder (const juce::File& folder)      { userSkinsFolder = folder; }
    juce::File getUserSkinsFolder() const;

    /** The folders of installed programs, where a user may not write: a skin saved or erased for an
        installation inside one of them goes to the per-user folder instead. By default the system's
        program folders (the native one and, on Windows, the 32-bit one). */
    void setProgramFolders (const juce::Array<juce::File>& folders)   { programFolders = folders; programFoldersSet = true; }

    //==============================================================================
    /** Appends the names of the installation's skins, then those of the user's, in the order the
        folders list them (a name in both is listed twice). */
    void listSkins (juce::StringArray& names) const;
    /** Makes listSkins the values every SkinChoice offers, until this store is destroyed or
        another one offers its own. */
    void offerSkinChoices();

    /** False for "Default"; otherwise whether the user's folder holds the skin's file. */
    bool isUserSkin (const juce::String& name) const;

    /** Loads the skin from the installation, else from the user's folder, else the user's
        "Default.skin"; on success the configuration takes the skin's name. False (the configuration
        unchanged) when no file is found or it does not load. */
    bool loadSkin (const juce::String& name, zek::ExecutionContext& context = zek::getCurrentExecutionContext());
    /** Saves the configuration as the skin (into the user's folder when the installation lies in a
        program folder), in a section "Save Skin"; on success the configuration takes the name. */
    bool saveSkin (const juce::String& name, zek::ExecutionContext& context = zek::getCurrentExecutionContext());
    /** Deletes the skin's file, where saveSkin would write it, after asking the user, in a section
        "Erase Skin". True only when a file was deleted. */
    bool eraseSkin (const juce::String& name, zek::ExecutionContext& context = zek::getCurrentExecutionContext());
    /** Whether eraseSkin has a file to delete: false for "Default" and invalid names; else whether
        the skin's file exists where saveSkin would write it. Asks nothing. */
    bool canEraseSkin (const juce::String& name) const;

    //==============================================================================
    /** The chosen skin's name; an empty choice is set to "Default" (with a change) first. */
    static juce::String getChosenSkinName (SkinChoice& choice);
    /** Loads the chosen skin; when it cannot be loaded, the choice becomes "Default" and that skin
        is loaded. Returns whether a skin was loaded. */
    bool loadInitialSkin (SkinChoice& choice, zek::ExecutionContext& context = zek::getCurrentExecutionContext());
    /** Loads the skin the choice names now (an emptied choice: "Default"). */
    bool loadChosenSkin (SkinChoice& choice, zek::ExecutionContext& context = zek::getCurrentExecutionContext());

    /** Hands the skin to the desktop's FloxLookAndFeel (when it is one) and tells every component on
        the desktop that the look-and-feel changed. */
    static void applySkin (const SkinConfiguration& skin);

private:
    SkinConfiguration& configuration;
    juce::File resourcesFolder, userSkinsFolder;
    juce::Array<juce::File> programFolders;
    bool programFoldersSet = false;

    juce::File getWritableSkinFile (const juce::String& name) const;
    bool isInProgramFolder (const juce::File& file) const;
    static bool isValidSkinName (const juce::String& name);
};

} // namespace flox
