/*
 * Checks the selector an element carries in its preset member: how a path or a pair of names leads
 * to a preset, how applying it changes the element's values, and how the present values are saved
 * as a new preset. Choosing runs from the names to a library, from there to the class's list, and
 * then into the element; saving runs the other way and ends with a file in the library's folder.
 * The test context stands in for the dialogs: it hands out prepared answers and records what was
 * asked, offered and reported.
 */
#include "PalvoSDK/Element/Tests/PresetTestSupport.h"

namespace palvo::presettest
{
namespace
{

class PalvoSDKElementPresetSelectorTest : public PresetTest
{
protected:
    /** Libraries "Default" (Foo 5), "Other" (Foo 7, Bar 9) and the user's (Mine 3). */
    void makeLibraries()
    {
        writeClassFile (folder.getChildFile ("Default.presets"), presetFileText ({ { "Foo", 5.0 } }));
        writeClassFile (folder.getChildFile ("Other.presets"), presetFileText ({ { "Foo", 7.0 }, { "Bar", 9.0 } }));
        writeClassFile (userFolder(), presetFileText ({ { "Mine", 3.0 } }));
        addLibraryFolder ("Default.presets");
        addLibraryFolder ("Other.presets");
    }

    /** The listed paths, joined with "|". */
    static juce::String paths (ElementPresetSelector& selector)
    {
        juce::StringArray out;
        selector.listPresetPaths (out);
        return out.joinIntoString ("|");
    }

    /** The stored State of the preset a selector has current, as text. */
    static juce::String storedText (ElementPresetSelector& selector)
    {
        auto* preset = dynamic_cast<ElementPreset*> (selector.getCurrentPreset());
        return preset != nullptr && preset->state.getState() != nullptr ? preset->state.getState()->toText().trim() : juce::String ("<none>");
    }
};

TEST_F (PalvoSDKElementPresetSelectorTest, PathsNameAPresetOfALibraryAndDefaultNamesTheEmbeddedOne)
{
    makeLibraries();
    auto* leaf = makeLeaf();
    auto& selector = leaf->preset;

    // The embedded preset comes first as "Default". Presets of the library named Default are
    // listed by their bare name, those of the others behind their library's name, so the two Foo
    // presets stay apart.
    EXPECT_EQ (paths (selector), "Default|Foo|Other/Foo|Other/Bar|User Presets/Mine");

    struct Case { const char* path; double amount; const char* library; const char* name; };
    // The rows run in order on one selector, and the two unknown paths rely on this: they expect
    // the names the row before them left, "Default" and "Default".
    const Case cases[] =
    {
        { "Foo",               5.0, "Default",      "Foo" },
        { "Other/Foo",         7.0, "Other",        "Foo" },
        { "User Presets/Mine", 3.0, "User Presets", "Mine" },
        { "Default",           1.0, "Default",      "Default" },      // the class default comes back
        { "Other/Bar",         9.0, "Other",        "Bar" },
        { "Default/Default",   1.0, "Default",      "Default" },
        { "Nowhere/Foo",       1.0, "Default",      "Default" },      // unknown: nothing changes
        { "Other/foo",         1.0, "Default",      "Default" },      // names compare exactly
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.path);
        // A value that no preset holds is put in first, so the comparison below fails if nothing
        // was applied; it also wipes out the result of the row before.
        leaf->amount.setValue (2.0);
        selector.setPreset (c.path, true);

        if (juce::String (c.path) != "Nowhere/Foo" && juce::String (c.path) != "Other/foo")
        {
            EXPECT_EQ (leaf->amount.getValue(), c.amount);
            EXPECT_FALSE (selector.modified.getValue());
        }

        EXPECT_EQ (selector.libraryName.get(), c.library);
        EXPECT_EQ (selector.presetName.get(), c.name);
    }

    EXPECT_EQ (selector.getCurrentPreset(), &selector.defaultPreset);
    EXPECT_FALSE (selector.canUpdateCurrentPreset());
}

TEST_F (PalvoSDKElementPresetSelectorTest, NoPresetsListNothingAndOffTheUserInterfaceNothingIsReached)
{
    auto* leaf = makeLeaf();
    EXPECT_EQ (paths (leaf->preset), "");                   // not even "Default"

    makeLibraries();
    EXPECT_EQ (paths (leaf->preset), "Default|Foo|Other/Foo|Other/Bar|User Presets/Mine");

    // The guard makes service the current one until the test ends, so the checks from here on run
    // away from the user interface, with the libraries still in place.
    const zek::Service::ScopedCurrent onRenderingAgain { &service };
    EXPECT_EQ (paths (leaf->preset), "");
    leaf->preset.setPreset ("Foo", true);
    EXPECT_EQ (leaf->amount.getValue(), 1.0);
    EXPECT_EQ (leaf->preset.presetName.get(), "");
    leaf->preset.saveAsNewPreset();
    EXPECT_TRUE (context().asked.isEmpty());
    leaf->preset.presetName.set ("Foo");
    leaf->preset.libraryName.set ("Default");
    EXPECT_EQ (leaf->amount.getValue(), 1.0);               // no reaction to the names either
}

TEST_F (PalvoSDKElementPresetSelectorTest, ChangedNamesSelectAndApplyTheirPreset)
{
    makeLibraries();
    auto* leaf = makeLeaf();
    auto& selector = leaf->preset;
    selector.refreshDependencies();                         // as the editors that show it do

    selector.presetName.set ("Bar");                        // without a library: nothing
    EXPECT_EQ (leaf->amount.getValue(), 1.0);
    // Both names are needed: this second change completes the pair Other/Bar, and the preset's 9.0
    // is applied without any call to setPreset.
    selector.libraryName.set ("Other");
    EXPECT_EQ (leaf->amount.getValue(), 9.0);
    EXPECT_EQ (selector.getCurrentPresetName(), "Bar");

    leaf->amount.setValue (4.0);
    EXPECT_TRUE (selector.modified.getValue());             // an edit since the preset was applied
    selector.libraryName.set ("");
    selector.presetName.set ("Default");
    EXPECT_EQ (leaf->amount.getValue(), 1.0);
    EXPECT_FALSE (selector.modified.getValue());
}

TEST_F (PalvoSDKElementPresetSelectorTest, UndoingASetPresetStepRestoresTheNamesAndTheValues)
{
    makeLibraries();
    auto* leaf = makeLeaf();
    // The starting values are set before the history is cleared and transactions are turned on, so
    // they form no step of their own and setPreset becomes step 1.
    leaf->amount.setValue (2.0);
    leaf->title.set ("kept");
    ui.history.clear ("Open");
    zek::StoreMessageProcessor receiver;
    ui.space.enableTransactions (&receiver);

    leaf->preset.setPreset ("Other/Foo", true);
    ASSERT_EQ (ui.history.getPosition(), 1);
    EXPECT_TRUE (ui.history.transactions.getElement (1)->toString().startsWith ("Set preset 'Foo' on "))
        << ui.history.transactions.getElement (1)->toString();
    EXPECT_EQ (leaf->amount.getValue(), 7.0);

    ui.history.undo();
    // Undo brings back the 2.0 the element had, not the class default of 1.0; the names go back in
    // the same single step.
    EXPECT_EQ (leaf->amount.getValue(), 2.0);
    EXPECT_EQ (leaf->title.get(), "kept");
    EXPECT_EQ (leaf->preset.libraryName.get(), "");
    EXPECT_EQ (leaf->preset.presetName.get(), "");

    ui.history.redo();
    EXPECT_EQ (leaf->amount.getValue(), 7.0);
    EXPECT_EQ (leaf->preset.presetName.get(), "Foo");
}

TEST_F (PalvoSDKElementPresetSelectorTest, SavingProposesANameAsksForALibraryAndStoresOnlyWhatPresetsKeep)
{
    auto* leaf = makeLeaf();
    auto& selector = leaf->preset;
    // One value for each kind of variable: amount and title are what a preset keeps, while secret,
    // count and label must stay out of the stored state.
    leaf->amount.setValue (6.0);
    leaf->title.set ("T");
    leaf->secret.setValue (8.0);
    leaf->count.setValue (12);
    leaf->label.set ("Labelled");

    // Only the user library: no choice is offered.
    context().textAnswers = { "Foo" };
    selector.saveAsNewPreset();
    // The text in brackets is the proposal. No preset was chosen yet, so it starts from "Default"
    // and adds the number 2.
    EXPECT_EQ (context().asked.joinIntoString ("|"), "Enter the name of your preset: [Default 2]");
    EXPECT_TRUE (context().offered.isEmpty());
    EXPECT_TRUE (context().sections.isEmpty()) << "the section is left again";
    EXPECT_EQ (selector.libraryName.get(), "User Presets");
    EXPECT_EQ (selector.presetName.get(), "Foo");
    EXPECT_TRUE (selector.canUpdateCurrentPreset());
    // The label, the read-only count and the excluded value are never stored.
    EXPECT_EQ (storedText (selector), "{amount = 6.000000000000, title = \"T\"}");
    EXPECT_TRUE (userFolder().getChildFile ("PresetTestLeaf.preset").existsAsFile());

    // Another editable library: the choice is offered; the second entry is that library.
    addLibraryFolder ("Other.presets");
    context().asked.clear();
    context().textAnswers = { "Foo" };
    // The choice is an index into the offered names: 0 is User Presets, 1 is Other.
    context().libraryChoice = 1;
    selector.saveAsNewPreset();
    EXPECT_EQ (context().asked.joinIntoString ("|"), "Enter the name of your preset: [Foo 2]");
    EXPECT_EQ (context().offered.joinIntoString ("#"), "User Presets|Other");
    EXPECT_EQ (selector.libraryName.get(), "Other");
    EXPECT_EQ (selector.presetName.get(), "Foo");
    EXPECT_TRUE (folder.getChildFile ("Other.presets/PresetTestLeaf.preset").existsAsFile());

    // A dismissed choice takes the user library, where "Foo" exists: the name is made unique.
    context().textAnswers = { "Foo" };
    context().libraryChoice = -1;
    selector.saveAsNewPreset();
    EXPECT_EQ (selector.libraryName.get(), "User Presets");
    EXPECT_EQ (selector.presetName.get(), "Foo 2");

    // A refused name saves nothing.
    selector.saveAsNewPreset();
    // The one prepared answer went to the save before this one, so the question gets none and the
    // names stay as they were.
    EXPECT_EQ (selector.presetName.get(), "Foo 2");

    EXPECT_EQ (paths (selector), "Default|Other/Foo|User Presets/Foo|User Presets/Foo 2");
}

TEST_F (PalvoSDKElementPresetSelectorTest, ANameThatCannotBeMadeUniqueCreatesNothing)
{
    // A taken name gets a higher number at its end, as Foo became Foo 2 in the test above; after
    // 9999 there is no next one to try, so saving must give up.
    writeClassFile (userFolder(), presetFileText ({ { "Foo 9999", 1.0 } }));
    auto* leaf = makeLeaf();

    context().textAnswers = { "Foo 9999" };
    leaf->preset.saveAsNewPreset();
    EXPECT_EQ (context().reports.joinIntoString ("\n"),
               "warning: Preset name 'Foo 9999' already exists and cannot be made unique. Preset creation failed.");
    EXPECT_EQ (leaf->preset.presetName.get(), "");
    EXPECT_EQ (leaf->preset.getCurrentPreset(), &leaf->preset.defaultPreset);

    EXPECT_EQ (paths (leaf->preset), "Default|User Presets/Foo 9999");
}

TEST_F (PalvoSDKElementPresetSelectorTest, AppliedPresetsTakeOnlyPresetableEntriesOverTheClassDefaults)
{
    auto* leaf = makeLeaf();
    leaf->amount.setValue (2.0);
    leaf->title.set ("before");
    leaf->secret.setValue (4.0);
    leaf->label.set ("L");

    // An entry for every kind of variable, and one the class does not have: only "title" is taken,
    // and "amount", absent, goes back to its default.
    ElementPreset preset ("P");
    zek::StateObject::setState (preset.state, zek::State::readFromText (context(), "{title = \"after\", secret = 9.0, count = 5, "
                                                                                   "label = \"X\", unknown = 1}", "test"), false);
    // Each entry is judged by itself: title is taken, secret, count and label are passed over, and
    // the unknown entry does not stop the rest.
    preset.applyTo (*leaf, nullptr);
    EXPECT_EQ (leaf->title.get(), "after");
    EXPECT_EQ (leaf->amount.getValue(), 2.0);               // not in the preset: left alone
    EXPECT_EQ (leaf->secret.getValue(), 4.0);
    EXPECT_EQ (leaf->count.getValue(), 0);
    EXPECT_EQ (leaf->label.get(), "L");

    ElementPresets list (leafClass());
    // Entries that applying would pass over do not make a preset incompatible, but a text for the
    // number amount does, and so does having no state at all.
    EXPECT_TRUE (list.isCompatibleWith (*leaf, preset));
    ElementPreset wrong ("W");
    zek::StateObject::setState (wrong.state, zek::State::readFromText (context(), "{amount = \"text\"}", "test"), false);
    EXPECT_FALSE (list.isCompatibleWith (*leaf, wrong));
    ElementPreset empty ("E");
    EXPECT_FALSE (list.isCompatibleWith (*leaf, empty));
    EXPECT_EQ (list.getName(), "Preset Test Leaf (Preset Test Leaf)");
}

TEST_F (PalvoSDKElementPresetSelectorTest, OlderDocumentsKeptTheNamesAsAPair)
{
    std::unique_ptr<PresetLeaf> leaf (dynamic_cast<PresetLeaf*> (leafClass()->createObject()));
    // In this older form currentPreset holds the library first and the preset second. The separate
    // name entry is passed over: neither name takes "ignored", and no report is made.
    auto state = zek::State::readFromText (context(), "{preset = {name = \"ignored\", currentPreset = {\"Lib\", \"Name\"}}}", "test");
    EXPECT_TRUE (zek::loadObjectFromState (*leaf, context(), state, false));
    EXPECT_EQ (leaf->preset.libraryName.get(), "Lib");
    EXPECT_EQ (leaf->preset.presetName.get(), "Name");
    EXPECT_TRUE (context().reports.isEmpty()) << context().reports.joinIntoString ("\n");
}

TEST_F (PalvoSDKElementPresetSelectorTest, PlayingACueIsNoEditOfTheElement)
{
    std::unique_ptr<PresetLeaf> leaf (dynamic_cast<PresetLeaf*> (leafClass()->createObject()));
    CueTransport transport;
    // The position of a transport moves while a cue plays, so a change of it must not mark the
    // preset as modified; amount is an ordinary value of the element and does.
    EXPECT_FALSE (leaf->preset.isModifyingChange (transport.position));
    EXPECT_TRUE (leaf->preset.isModifyingChange (leaf->amount));

    // A selector made on its own has no element above it. getElement then gives null and leaves
    // one error line, so its result has to be checked before use.
    ElementPresetSelector orphan;
    EXPECT_EQ (orphan.getElement(), nullptr);
    EXPECT_EQ (context().reports.joinIntoString ("\n"), "error: ElementPresetSelector::getElement() do not findParentOfClass Element: bad karma");
}

} // namespace
} // namespace palvo::presettest
