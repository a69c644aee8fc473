/*
 * Checks how a preset library maps a folder to lists of presets, with one class file per element
 * class, and how the set of libraries is put together. The tests write class files below the
 * fixture's folder, let a library scan the names and read a list when it is asked for, then look
 * at the lists or at the files left behind. Libraries made straight from a folder are used alone,
 * while libraries() gives the shared set that is searched and listed as a whole.
 */
#include "PalvoSDK/Element/Tests/PresetTestSupport.h"

#include "PalvoSDK/File/Directory.h"

namespace palvo::presettest
{
namespace
{

class PalvoSDKElementPresetLibraryTest : public PresetTest
{
protected:
    // Joins the names in the order the set keeps them, so one string comparison checks content and
    // order together. The user library is not in this list.
    static juce::String libraryNames (ElementPresetLibraries& all)
    {
        juce::StringArray names;

        for (int i = 0; i < all.libraries.getNumElements(); ++i)
            names.add (all.libraries.getTypedElement (i)->name.get());

        return names.joinIntoString ("|");
    }

    static juce::String presetNames (ElementPresets* list)
    {
        juce::StringArray names;

        if (list != nullptr)
            for (int i = 0; i < list->presets.getNumElements(); ++i)
                names.add (list->presets.getTypedElement (i)->name.get());

        return names.joinIntoString ("|");
    }
};

TEST_F (PalvoSDKElementPresetLibraryTest, AFolderListsItsClassFilesAndReadsEachOnceOnDemand)
{
    auto libraryFolder = folder.getChildFile ("Mine.presets");
    writeClassFile (libraryFolder, presetFileText ({ { "Foo", 5.0 }, { "Bar", 6.0 } }));
    libraryFolder.getChildFile ("DescriptionTool.preset").replaceWithText ("'ElementPresets {presets = {}, elementClass = \"DescriptionTool\"}");
    libraryFolder.getChildFile ("notes.txt").replaceWithText ("not a preset file");

    ElementPresetLibrary library (libraryFolder);
    EXPECT_EQ (library.name.get(), "Mine");
    library.refreshNames();
    EXPECT_EQ (library.names.toStringArray().joinIntoString ("|"), "DescriptionTool|PresetTestLeaf");
    // The DescriptionTool file holds an empty list and still counts: the answer comes from the
    // file names, not from what the files contain.
    EXPECT_TRUE (library.hasPresetsFor (DescriptionTool::getStaticClass()));
    EXPECT_FALSE (library.hasPresetsFor (Tool::getStaticClass()));

    auto* first = library.getPresets (context(), leafClass());
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (presetNames (first), "Foo|Bar");
    EXPECT_EQ (first->elementClass.getClass(), leafClass());

    // The second time the list already read answers: the file is not read again.
    writeClassFile (libraryFolder, "garbage {");
    // The class file is garbage by now, so reading it again would give another result or a report;
    // the same pointer and no reports show that the kept list was used.
    EXPECT_EQ (library.getPresets (context(), leafClass()), first);
    EXPECT_TRUE (context().reports.isEmpty()) << context().reports.joinIntoString ("\n");

    ElementPresetLibrary missing (folder.getChildFile ("Nowhere.presets"));
    EXPECT_EQ (missing.getPresets (context(), leafClass()), nullptr);
    EXPECT_TRUE (missing.names.toStringArray().isEmpty());
}

TEST_F (PalvoSDKElementPresetLibraryTest, WrittenPresetsAreReadBackByAFreshLibrary)
{
    auto libraryFolder = folder.getChildFile ("Written.presets");
    auto* leaf = makeLeaf();
    leaf->amount.setValue (4.5);
    leaf->title.set ("saved");

    {
        // The inner block destroys this library before the next one is made, so whatever the
        // second finds must have come from the file. No save call is needed: createFromObject
        // writes it.
        ElementPresetLibrary library (libraryFolder);
        auto* list = library.getOrCreatePresets (leafClass());
        ASSERT_NE (list, nullptr);
        list->createFromObject (*leaf, "One", nullptr);
        EXPECT_TRUE (library.hasPresetsFor (leafClass())) << "the names are scanned again after a write";
    }

    ElementPresetLibrary reread (libraryFolder);
    auto* list = reread.getPresets (context(), leafClass());
    ASSERT_NE (list, nullptr);
    EXPECT_EQ (presetNames (list), "One");
    leaf->amount.setValue (1.0);
    leaf->title.set ("");
    list->presets.getTypedElement (0)->applyTo (*leaf, nullptr);
    EXPECT_EQ (leaf->amount.getValue(), 4.5);
    EXPECT_EQ (leaf->title.get(), "saved");

    // Reading the whole folder gives every class file's list, keyed by its class.
    ElementPresetLibrary whole (libraryFolder);
    whole.loadAll (context());
    ASSERT_EQ (whole.presets.size(), 1u);
    EXPECT_EQ (presetNames (whole.presets.findValue (zek::ClassObject (leafClass()))), "One");

    // Removing a class forgets its presets and its file.
    reread.deletePresets (leafClass());
    EXPECT_FALSE (libraryFolder.getChildFile ("PresetTestLeaf.preset").exists());
    EXPECT_FALSE (reread.hasPresetsFor (leafClass()));
    EXPECT_TRUE (context().reports.isEmpty()) << context().reports.joinIntoString ("\n");
}

TEST_F (PalvoSDKElementPresetLibraryTest, ALibraryWhoseFolderIsNotEditableWritesNothing)
{
    auto& file = addLibraryFolder ("Locked.presets");
    file.editable.setValue (zek::ActivationState::inactive);
    auto* locked = libraries().findLibrary ("Locked");
    ASSERT_NE (locked, nullptr);
    EXPECT_FALSE (locked->isEditable());

    auto* leaf = makeLeaf();
    // The locked library still hands out a list, so the call goes through as usual; only the
    // writing is left out, and without a report.
    locked->getOrCreatePresets (leafClass())->createFromObject (*leaf, "Nope", nullptr);
    EXPECT_FALSE (folder.getChildFile ("Locked.presets/PresetTestLeaf.preset").exists());
    EXPECT_TRUE (context().reports.isEmpty());

    // The user library has no file and is always writable.
    auto& user = libraries().userLibrary;
    EXPECT_TRUE (user.isEditable());
    user.getOrCreatePresets (leafClass())->createFromObject (*leaf, "Yes", nullptr);
    EXPECT_TRUE (userFolder().getChildFile ("PresetTestLeaf.preset").existsAsFile());
}

TEST_F (PalvoSDKElementPresetLibraryTest, AClassFileThatCouldNotBeReadIsNeverWrittenOver)
{
    // None of the three braces is closed, which makes the text unreadable as a whole although a
    // preset name stands in it.
    const juce::String broken ("'ElementPresets {presets = {=> 'ElementPreset {name = \"Precious\"");
    writeClassFile (userFolder(), broken);
    auto* leaf = makeLeaf();

    // The selector finds nothing to list and saving makes a list for the class afresh...
    context().textAnswers = { "New" };
    leaf->preset.saveAsNewPreset();
    // ...but the unreadable file, which may hold presets worth keeping, is left as it is.
    const auto classFile = userFolder().getChildFile ("PresetTestLeaf.preset");
    EXPECT_EQ (classFile.loadFileAsString(), broken);
    EXPECT_TRUE (context().reports.contains ("error: " + classFile.getFullPathName() + " could not be read and is left as it is"))
        << context().reports.joinIntoString ("\n");
}

TEST_F (PalvoSDKElementPresetLibraryTest, TheFirstBuiltInLibraryLeadsTheListAndTheUserLibraryIsFoundAsUser)
{
    addLibraryFolder ("A.presets");
    auto& advanced = addLibraryFolder ("Standard Pack/Presets/Advanced Presets.presets");
    addLibraryFolder ("Standard Pack/Presets/Default.presets");
    // The folders went in as A, Advanced Presets, Default. Advanced Presets, the first built-in
    // one, moves to the front and the others keep their order, which puts A at index 1 for the
    // lookup below.
    EXPECT_EQ (libraryNames (libraries()), "Advanced Presets|A|Default");

    auto& user = libraries().userLibrary;
    // The user library is kept apart from the list and answers to "user"; its shown name, "User
    // Presets", finds nothing here, though preset paths use it.
    EXPECT_EQ (libraries().findLibrary ("user"), &user);
    EXPECT_EQ (libraries().findLibrary ("User Presets"), nullptr);
    EXPECT_EQ (libraries().findLibrary ("A"), libraries().libraries.getTypedElement (1));
    EXPECT_EQ (user.name.get(), "user-presets");
    EXPECT_EQ (user.getName(), "User Presets");
    EXPECT_EQ (user.getFolder(), userFolder());

    // The two built-in folders always take part; the flag of another folder can be changed.
    EXPECT_TRUE (advanced.isBuiltIn());
    EXPECT_FALSE (advanced.includeInPresetLibraries.isEditable());
    EXPECT_FALSE (libraryFiles.front()->isBuiltIn());
    EXPECT_TRUE (libraryFiles.front()->includeInPresetLibraries.isEditable());
}

TEST_F (PalvoSDKElementPresetLibraryTest, AnAttachedFolderTakesPartWhileItsFlagIsSet)
{
    // A data tree of two library folders: a built-in one, which always takes part, and one of the user's.
    auto* root = new Directory (folder);
    auto* builtIn = new ElementPresetLibraryFile (folder.getChildFile ("Standard Pack/Presets/Default.presets"));
    auto* own = new ElementPresetLibraryFile (folder.getChildFile ("Own.presets"));
    folder.getChildFile ("Own.presets").createDirectory();
    folder.getChildFile ("Own.presets/PresetTestLeaf.preset").replaceWithText (presetFileText ({ { "Foo", 1.0 } }));
    root->files.append (builtIn, false);
    root->files.append (own, false);
    // Setting the root attaches both files, and no library is added by hand here: the set picks up
    // the attached files whose flag is on. The flag of Own was not set, so only Default is listed.
    ui.space.setRootObject (root, true);

    EXPECT_TRUE (builtIn->includeInPresetLibraries.getValue());
    EXPECT_EQ (libraryNames (libraries()), "Default");

    own->includeInPresetLibraries.setValue (true);
    EXPECT_EQ (libraryNames (libraries()), "Default|Own");
    // The count is brought up to date by this call. Own has one class file with the one preset
    // Foo, hence 1.
    own->refreshNumPresets();
    EXPECT_EQ (own->numPresets.getValue(), 1);

    own->includeInPresetLibraries.setValue (false);
    EXPECT_EQ (libraryNames (libraries()), "Default");
    EXPECT_FALSE (builtIn->includeInPresetLibraries.isEditable());
}

TEST_F (PalvoSDKElementPresetLibraryTest, HeadingsSearchAndMergingSeeEveryLibrary)
{
    writeClassFile (folder.getChildFile ("Shared.presets"), presetFileText ({ { "Warm", 2.0 }, { "Cold", 3.0 } }));
    writeClassFile (userFolder(), presetFileText ({ { "Mine", 4.0 } }));
    addLibraryFolder ("Shared.presets");
    addLibraryFolder ("Empty.presets");

    EXPECT_TRUE (libraries().hasPresetsFor (leafClass()));
    EXPECT_FALSE (libraries().hasPresetsFor (DescriptionTool::getStaticClass()));

    juce::StringArray headings;
    libraries().listWithHeadings (leafClass(), headings);
    // Each library with presets for the class gives a blank entry, its heading and its preset
    // names, so the joined text starts with a separator and has two in a row before "User
    // Presets". Empty has nothing for the class and gets no heading.
    EXPECT_EQ (headings.joinIntoString ("|"), "|Shared|Warm|Cold||User Presets|Mine");

    std::vector<zek::Preset*> found;
    // The search takes part of a name: "ar" lies in "Warm" but in neither "Cold" nor "Mine".
    libraries().searchPresets ("ar", found);                // only lists already read, not the user's
    ASSERT_EQ (found.size(), 1u);
    EXPECT_EQ (found.front()->name.get(), "Warm");

    // The source list is merged twice and gives its preset both times, so merging must not take
    // presets out of it. In Shared the new preset goes behind the existing two; in Empty, which
    // had no list for the class, one is made.
    ElementPresets extra (leafClass());
    extra.presets.append (new ElementPreset ("Extra"), false);
    auto* shared = libraries().findLibrary ("Shared");
    shared->mergePresets (extra);
    EXPECT_EQ (presetNames (shared->getPresets (context(), leafClass())), "Warm|Cold|Extra");
    libraries().findLibrary ("Empty")->mergePresets (extra);
    EXPECT_EQ (presetNames (libraries().findLibrary ("Empty")->getPresets (context(), leafClass())), "Extra");
}

} // namespace
} // namespace palvo::presettest
