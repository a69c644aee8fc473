/*
 * Tests the preferences editor on small settings objects whose classes a test library registers by
 * name. The editor works on its own copy of the target: it lists the copy's categories in a table,
 * and a selected row passes through currentObject to the contextual editor and the header. Most
 * tests open an editor on one of the record's two shapes, an object with declared variables or a
 * map with entries, then change the copy and compare it with the record. The record must be filled
 * before the editor opens, because the copy is taken then. Undo steps recorded for the record's
 * space show which actions reached the target.
 */
#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Core/Tests/HistorySpaceTestSupport.h"
#include "Flox/Editor/ObjectOwnedVectorEditor.h"
#include "Flox/Editor/PreferencesEditor.h"
#include "Flox/Editor/PreferencesTableRow.h"
#include "Flox/Editor/PreferencesTableWidget.h"
#include "Flox/Layout/WidgetSlot.h"
#include "Flox/Menu/Toolbar.h"
#include "Flox/Static/EmptyPanelWidget.h"
#include "Flox/Utilities/LanguageChoice.h"
#include "Flox/ValueWidget/MainColumnTableRowWidget.h"
#include "Zek/Atomic/ConfigurableString.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Container/ObjectMap.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/State.h"

namespace flox::test
{
namespace
{

/** One group of preferences: a level whose class default is 5. */
class PrefsGroup : public zek::Object
{
public:
    // Constructing a member does not link it to its owner, so the constructor does; the parent
    // chain from a level up to its group depends on it.
    PrefsGroup()    { level.setParent (this); }

    // The starting value repeats the "default" attribute in PrefsGroupClass. Tests expect 5 both
    // in a fresh record and after a reset, so the two have to change together.
    zek::Integer level { 5 };
};

/** A preferences object whose variables are its groups; some are no categories (hidden, read-only). */
class PrefsSettings : public zek::Object
{
public:
    PrefsSettings()
    {
        // A new member needs an entry here for its parent and another in PrefsSettingsClass to
        // become a variable.
        for (auto* variable : std::initializer_list<zek::Object*> { &network, &videoOutputs, &hidden, &locked,
                                                                    &outputs, &inputs, &builtinVideoOutputs, &extra })
            variable->setParent (this);
    }

    // The four are alike in C++; only their declarations differ. hidden is declared with visible =
    // false and locked as read-only, and either is enough to keep a group out of the categories.
    PrefsGroup network, videoOutputs, hidden, locked;
    // Each vector is one category as a whole: its elements get no rows of their own, and it is
    // listed even while empty.
    zek::OwnedVector<PrefsGroup> outputs, inputs;
    // Gets no row itself, but decides the label of videoOutputs: while it is empty that row reads
    // "Video Outputs", with one element "Additional Video Outputs".
    zek::OwnedVector<PrefsGroup> builtinVideoOutputs;
    /** Not shown, but compared: an owned object equal by value in the copy. */
    zek::OwnedPointer<PrefsGroup> extra;
};

/** The root of the test space: the preferences in both shapes. */
class PrefsRecord : public zek::Object
{
public:
    PrefsRecord()
    {
        settings.setParent (this);
        groups.setParent (this);
    }

    PrefsSettings settings;
    // Here the categories come from the entries' values instead of declared variables. The map
    // starts empty, so a test that uses it adds its entries first.
    zek::NamedObjectMap groups;
};

// Gives the history service a type of its own, which the library registers and the fixture takes
// as a template argument.
class PrefsService : public SpaceHistoryService
{
public:
    PrefsService() : SpaceHistoryService ("preferences") {}
};

// The "default" attribute is the value resetToDefault returns to: a level of 9 in the copy becomes
// 5 again.
class PrefsGroupClass : public zek::CppClassOf<PrefsGroup, PrefsGroupClass>
{
public:
    PrefsGroupClass() : CppClassOf ({ "Object", false, {},
        { ZEK_VARIABLE (PrefsGroup, level, "Integer", false, { { "default", "5" } }) } }) {}
};

// The order of the variables here is the order of the rows. Attribute values are written as source
// text, so a friendly name carries its own escaped quotes while false stands bare. The type names
// have to match those the library registers, such as PrefsTestGroup.
class PrefsSettingsClass : public zek::CppClassOf<PrefsSettings, PrefsSettingsClass>
{
public:
    PrefsSettingsClass() : CppClassOf ({ "Object", false, {},
        { ZEK_VARIABLE (PrefsSettings, network, "PrefsTestGroup", false, { { "friendlyName", "\"Network\"" } }),
          ZEK_VARIABLE (PrefsSettings, videoOutputs, "PrefsTestGroup", false, { { "friendlyName", "\"Additional Video Outputs\"" } }),
          ZEK_VARIABLE (PrefsSettings, hidden, "PrefsTestGroup", false, { { "visible", "false" } }),
          ZEK_VARIABLE (PrefsSettings, locked, "PrefsTestGroup", true),
          ZEK_VARIABLE (PrefsSettings, outputs, "OwnedVector(PrefsTestGroup)", false, { { "friendlyName", "\"Outputs\"" } }),
          ZEK_VARIABLE (PrefsSettings, inputs, "OwnedVector(PrefsTestGroup)", false, { { "friendlyName", "\"Inputs\"" } }),
          ZEK_VARIABLE (PrefsSettings, builtinVideoOutputs, "OwnedVector(PrefsTestGroup)", false, { { "visible", "false" } }),
          ZEK_VARIABLE (PrefsSettings, extra, "OwnedPointer(PrefsTestGroup)", false, { { "visible", "false" } }) } }) {}
};

class PrefsRecordClass : public zek::CppClassOf<PrefsRecord, PrefsRecordClass>
{
public:
    PrefsRecordClass() : CppClassOf ({ "Object", false, {},
        { ZEK_VARIABLE (PrefsRecord, settings, "PrefsTestSettings", false),
          ZEK_VARIABLE (PrefsRecord, groups, "NamedObjectMap", false) } }) {}
};

using PrefsServiceClass = SpaceHistoryServiceClassOf<PrefsService>;

/** A choice among texts, edited by the configurable-string widget. */
class PrefsChoice : public zek::ConfigurableString
{
public:
    void getChoices (juce::StringArray& choices) const override     { choices = { "left", "right" }; }
};

class PrefsChoiceClass : public zek::CppClassOf<PrefsChoice, PrefsChoiceClass>
{
public:
    PrefsChoiceClass() : CppClassOf ({ "ConfigurableString" }) {}
};

/** A preferences editor whose description has no slot for the category table. */
class PrefsSlotlessEditor : public PreferencesEditor {};

// Replaces just the description and takes the rest from PreferencesEditor. The layout keeps the
// identifier "stackLayout", since the test still expects the editor's stackLayout pointer to be
// filled; only the slot for the table is left out.
class PrefsSlotlessEditorClass : public zek::CppClassOf<PrefsSlotlessEditor, PrefsSlotlessEditorClass>
{
public:
    PrefsSlotlessEditorClass() : CppClassOf ({ "PreferencesEditor", false,
        { { "floxSourceCode", "{ widget = => 'StackLayout { identifier = \"stackLayout\", widgets = { => 'SpacerWidget {} } } }" } } }) {}
};

class PreferencesEditorTestLibrary : public zek::Library
{
public:
    PreferencesEditorTestLibrary()
    {
        // These strings are the names used for lookup in this file: in variable types, in
        // newGroup(), in the fixture's record and in make(). Renaming one means changing it in all
        // those places.
        addClass<PrefsGroupClass> ("PrefsTestGroup");
        addClass<PrefsSettingsClass> ("PrefsTestSettings");
        addClass<PrefsRecordClass> ("PrefsTestRecord");
        addClass<PrefsServiceClass> ("PrefsTestService");
        addClass<PrefsSlotlessEditorClass> ("PrefsTestSlotlessEditor");
        addClass<PrefsChoiceClass> ("PrefsTestChoice");
    }

    // Undeclaring happens in this destructor because virtual calls still reach this class here;
    // once the base destructor runs, getLibraryName() would no longer resolve to the override.
    ~PreferencesEditorTestLibrary() override    { undeclare(); }

    juce::String getLibraryName() const override    { return "PreferencesEditorTest"; }
};

// Hands the library to the base together with the name of the record's class, as the record can be
// created by name only once its class is registered.
class PreferencesEditorTest : public RecordWidgetTest<FloxModelTest, PrefsService, PrefsRecord>
{
protected:
    PreferencesEditorTest() : RecordWidgetTest (std::make_unique<PreferencesEditorTestLibrary>(), "PrefsTestRecord") {}

    // The target may be null; the editor then builds its layout without a copy or a table.
    PreferencesEditor* makeEditor (zek::Object* target)
    {
        return make<PreferencesEditor> ("PreferencesEditor", target, true, 900, 500);
    }

    // Null if the editor has no copy, and also if the copy is of another type, as with the map
    // target.
    static PrefsSettings* copyOf (PreferencesEditor& editor)
    {
        return dynamic_cast<PrefsSettings*> (editor.localPreferences.get());
    }

    // Returns a group that nobody owns yet: each caller passes it on to a vector, a map or an
    // owning pointer. The level is set without notification, as the group is not part of any tree
    // at that point.
    static PrefsGroup* newGroup (int level)
    {
        auto* group = dynamic_cast<PrefsGroup*> (zek::findClass ("PrefsTestGroup")->createObject());
        group->level.setValue (level, zek::Notify::no);
        return group;
    }

    // Collects the labels in row order. The root row is not among the accessible rows, so the
    // result has one label for each category.
    static std::vector<juce::String> rowLabels (Table& table)
    {
        std::vector<juce::String> labels;

        for (int i = 0; i < table.getNumAccessibleRows(); ++i)
            labels.push_back (table.getAccessibleRow (i)->label.getValue());

        return labels;
    }

    // Looks for the widget through the slot's identifier, so null has two causes: the description
    // has no such slot, or the slot holds no table widget because the editor has no target.
    static PreferencesTableWidget* tableWidgetOf (PreferencesEditor& editor)
    {
        auto* slot = dynamic_cast<WidgetSlot*> (editor.findChildByIdentifier (PreferencesEditor::tableSlotIdentifier, true, 20));
        return slot != nullptr ? dynamic_cast<PreferencesTableWidget*> (slot->content.get()) : nullptr;
    }
};

} // namespace

//==============================================================================
TEST_F (PreferencesEditorTest, ItListsTheCopysCategoriesAndShowsTheFirst)
{
    auto* editor = makeEditor (&record->settings);
    ASSERT_NE (editor, nullptr);
    auto* copy = copyOf (*editor);
    ASSERT_NE (copy, nullptr);
    // The copy has to be another object than the target; otherwise each edit would change the
    // record at once and there would be nothing to dismiss.
    EXPECT_NE (copy, &record->settings);
    // The copy's parent is the editor's own pointer, not the record: the editor holds it and lets
    // go of it on deinitialize(), as the end of this test checks.
    EXPECT_EQ (editor->localPreferences.get()->getParent(), &editor->localPreferences);

    // Visible, editable variables only, in declaration order, taken from the copy.
    EXPECT_EQ (editor->getCategories(), (std::vector<zek::Object*> { &copy->network, &copy->videoOutputs, &copy->outputs, &copy->inputs }));

    auto* table = editor->getTable();
    ASSERT_NE (table, nullptr);
    EXPECT_EQ (table->getMainColumnName(), "Preferences");
    EXPECT_TRUE (table->header.stretchToFit.getValue());
    // Eight variables are declared; three are invisible (hidden, builtinVideoOutputs, extra) and
    // one is read-only (locked), which leaves 8 - 3 - 1 = 4 rows.
    EXPECT_EQ (table->getNumAccessibleRows(), 4);
    ASSERT_NE (table->getRootRow(), nullptr);
    // The root stands for the copy itself. It exists beside the four rows and is not counted with
    // them.
    EXPECT_EQ (table->getRootRow()->getTarget(), copy);

    // A category is one row: no child rows, not even for a group's variables.
    for (int i = 0; i < table->getNumAccessibleRows(); ++i)
        EXPECT_EQ (table->getAccessibleRow (i)->getNumChildRows(), 0) << table->getAccessibleRow (i)->label.getValue();

    // The table widget sits in the description's slot, without header, framed by its margins.
    auto* tableWidget = tableWidgetOf (*editor);
    ASSERT_NE (tableWidget, nullptr);
    EXPECT_EQ (tableWidget->getTarget(), table);
    EXPECT_FALSE (tableWidget->showHeader.getValue());
    EXPECT_EQ (tableWidget->layoutOptions.topMargin.getValue(), 19.0);
    EXPECT_EQ (tableWidget->layoutOptions.bottomMargin.getValue(), 10.0);
    EXPECT_EQ (tableWidget->layoutOptions.leftMargin.getValue(), 10.0);

    // The first category is selected and its editor shown, under its name.
    EXPECT_EQ (table->selectedRowTargets.getObjects(), std::vector<zek::Object*> { &copy->network });
    // The selected row target, currentObject and currentObjectName follow one another, so these
    // checks cover the whole path from the table to the header for the first category.
    EXPECT_EQ (editor->currentObject.get(), &copy->network);
    EXPECT_EQ (editor->currentObjectName.getValue(), "Network");

    auto* contextual = editor->contextualEditor.get();
    ASSERT_NE (contextual, nullptr);
    // The contextual editor targets the pointer, not the category it points to. That lets it
    // change its widget when currentObject changes, without being given a new target.
    EXPECT_EQ (contextual->getTarget(), &editor->currentObject);
    auto* shown = dynamic_cast<ObjectValueWidget*> (contextual->getCurrentWidget());
    ASSERT_NE (shown, nullptr);
    EXPECT_EQ (shown->getTarget(), &copy->network);

    auto* header = editor->stackLayout.get();
    ASSERT_NE (header, nullptr);
    // A group's editor brings no toolbar, so the name is the only widget in the header.
    ASSERT_EQ (header->getNumWidgets(), 1);
    auto* name = dynamic_cast<ObjectValueWidget*> (header->getWidget (0));
    ASSERT_NE (name, nullptr);
    // The name widget is bound to the string, so a new selection changes its text and the widget
    // itself can stay.
    EXPECT_EQ (name->getTarget(), &editor->currentObjectName);

    // Another selection follows.
    table->selectTarget (&copy->videoOutputs, false, false);
    EXPECT_EQ (editor->currentObject.get(), &copy->videoOutputs);
    // The shown widget is fetched again, since the earlier pointer belongs to the previous
    // category; the contextual editor around it is still the same.
    shown = dynamic_cast<ObjectValueWidget*> (contextual->getCurrentWidget());
    ASSERT_NE (shown, nullptr);
    EXPECT_EQ (shown->getTarget(), &copy->videoOutputs);

    // Deinitialized: the table and the copy go, the target stays.
    editor->deinitialize();
    // From here on the local pointers copy and table must not be used, because the editor has
    // given up both objects.
    EXPECT_EQ (editor->getTable(), nullptr);
    EXPECT_EQ (editor->localPreferences.get(), nullptr);
    EXPECT_EQ (record->settings.network.level.getValue(), 5);
}

TEST_F (PreferencesEditorTest, AMapListsItsEntriesButEmptyPointersAndTheLanguageChoice)
{
    // Keys are objects too, so each entry needs a new one, which goes to the map.
    auto key = [] (const char* text) { return new zek::StringObject (text); };
    // The levels 1 and 2 serve as marks. The editor shows copies, which have other addresses, so
    // the test recognises the two groups by their numbers.
    auto* held = newGroup (1);
    auto* plain = newGroup (2);
    // Four entries, two of them categories: the pointer counts through the group it holds and the
    // plain group counts directly, while the empty pointer and the language choice are left out.
    record->groups.set (key ("a video"), new zek::ObjectOwnedPointer (held), true);
    record->groups.set (key ("b empty"), new zek::ObjectOwnedPointer(), true);
    record->groups.set (key ("c language"), new LanguageChoice(), true);
    record->groups.set (key ("d audio"), plain, true);

    auto* editor = makeEditor (&record->groups);
    auto* copy = dynamic_cast<zek::ObjectMap*> (editor->localPreferences.get());
    ASSERT_NE (copy, nullptr);

    // The copy's own objects, in the map's order: the held group for the pointer, the plain group.
    std::vector<int> levels;
    for (auto* category : editor->getCategories())
    {
        // The cast works for both categories because the editor lists the group inside the pointer
        // and not the pointer.
        auto* group = dynamic_cast<PrefsGroup*> (category);
        ASSERT_NE (group, nullptr);
        // The held group lies one level deeper than the plain one, below its pointer, so the check
        // asks for a descendant instead of a direct child.
        EXPECT_TRUE (group->isDescendantOf (*copy, true));
        levels.push_back ((int) group->level.getValue());
    }

    // The expected levels are gathered from the copy's entries instead of being written as 1, 2,
    // so the test does not depend on how the map orders its keys.
    std::vector<int> expected;
    // The braces around the pointer branch tie the else to the outer if. Without them it would
    // bind to the inner one, and the plain group would not be collected.
    for (const auto& entry : copy->getEntries())
        if (auto* pointer = dynamic_cast<zek::ObjectOwnedPointer*> (entry.value))
            { if (auto* group = dynamic_cast<PrefsGroup*> (pointer->get())) expected.push_back ((int) group->level.getValue()); }
        else if (auto* group = dynamic_cast<PrefsGroup*> (entry.value))
            expected.push_back ((int) group->level.getValue());

    EXPECT_EQ (levels, expected);
    // Two empty lists would also be equal, so the size is checked separately.
    EXPECT_EQ (levels.size(), 2u);
    ASSERT_NE (editor->getTable(), nullptr);
    EXPECT_EQ (editor->getTable()->getNumAccessibleRows(), 2);
}

TEST_F (PreferencesEditorTest, EditsStayOnTheCopyUntilAppliedInOneUndoableStep)
{
    // Set before the editor opens, so that the copy has to duplicate an object held through a
    // pointer.
    record->settings.extra.set (newGroup (6), true);
    auto* editor = makeEditor (&record->settings);
    auto* copy = copyOf (*editor);
    ASSERT_NE (copy, nullptr);

    // A fresh copy equals the target by value, its own owned objects included.
    ASSERT_NE (copy->extra.get(), nullptr);
    // The two objects have different addresses and yet count as no change: the comparison has to
    // look into owned objects, as comparing pointers would report a change in every fresh copy.
    EXPECT_NE (copy->extra.get(), record->settings.extra.get());
    EXPECT_FALSE (editor->hasUnappliedChanges());

    copy->network.level.setValue (7);
    EXPECT_TRUE (editor->hasUnappliedChanges());
    EXPECT_EQ (record->settings.network.level.getValue(), 5);

    // Dismissing restores the copy from the target, which never changed.
    editor->dismissChanges.trig();
    // The pointer fetched before is used again, so the test relies on the copy being restored in
    // place and not replaced by a new object.
    EXPECT_EQ (copy->network.level.getValue(), 5);
    EXPECT_FALSE (editor->hasUnappliedChanges());
    // Neither the edit of the copy nor its dismissal may leave a step that a user could undo.
    EXPECT_TRUE (steps().isEmpty());

    // Applying writes the copy into the target as one recorded step.
    copy->network.level.setValue (8);
    // A second difference, in another variable, so that the single step expected below covers more
    // than one change.
    copy->outputs.append (newGroup (3), true);
    editor->applyChanges.trig();
    EXPECT_EQ (record->settings.network.level.getValue(), 8);
    ASSERT_EQ (record->settings.outputs.getNumElements(), 1);
    EXPECT_FALSE (editor->hasUnappliedChanges());
    // The whole list is compared: two variables changed, yet there is exactly one step, and one
    // undo would take back both.
    EXPECT_EQ (steps(), juce::StringArray ({ "Apply changes" }));

    // The copy is still the editor's own: editing it again leaves the target.
    copy->network.level.setValue (9);
    EXPECT_EQ (record->settings.network.level.getValue(), 8);
}

TEST_F (PreferencesEditorTest, ResetToDefaultResetsTheCopyToTheClassDefaultsOnly)
{
    // The target is moved away from the defaults first. If it still held them, resetting and
    // dismissing would give the same result and the test could not tell them apart.
    record->settings.network.level.setValue (9);
    record->settings.outputs.append (newGroup (4), true);
    auto* editor = makeEditor (&record->settings);
    auto* copy = copyOf (*editor);
    ASSERT_NE (copy, nullptr);
    EXPECT_EQ (copy->network.level.getValue(), 9);
    // Filling the record may itself have recorded steps, so the list is compared before and after
    // instead of being expected empty.
    const auto stepsBefore = steps();

    editor->resetToDefault.trig();
    EXPECT_EQ (copy->network.level.getValue(), 5);
    EXPECT_EQ (copy->outputs.getNumElements(), 0);
    EXPECT_EQ (record->settings.network.level.getValue(), 9);
    EXPECT_EQ (record->settings.outputs.getNumElements(), 1);
    // The copy now has level 5 and no outputs, the target level 9 and one output, so the reset is
    // waiting to be applied like any other edit.
    EXPECT_TRUE (editor->hasUnappliedChanges());
    EXPECT_EQ (steps(), stepsBefore);
}

TEST_F (PreferencesEditorTest, WithoutTargetOnlyTheLayoutIsBuiltAndTheButtonsDoNothing)
{
    auto* editor = makeEditor (nullptr);
    ASSERT_NE (editor, nullptr);
    EXPECT_NE (editor->getContent(), nullptr);
    EXPECT_NE (editor->contextualEditor.get(), nullptr);
    EXPECT_EQ (editor->getTable(), nullptr);
    EXPECT_EQ (editor->localPreferences.get(), nullptr);
    EXPECT_EQ (tableWidgetOf (*editor), nullptr);
    EXPECT_EQ (editor->currentObjectName.getValue(), "");
    EXPECT_FALSE (editor->hasUnappliedChanges());

    // With no copy to reset, restore or apply, each trigger has to return without creating one or
    // recording a step.
    for (auto* trigger : { &editor->resetToDefault, &editor->dismissChanges, &editor->applyChanges })
        trigger->trig();

    EXPECT_EQ (editor->localPreferences.get(), nullptr);
    EXPECT_TRUE (steps().isEmpty());

    // A target given later builds the rest.
    editor->setTarget (&record->settings, true);
    // The same editor object catches up when it gets a target: copy, table and first selection
    // appear without a new editor.
    ASSERT_NE (editor->getTable(), nullptr);
    EXPECT_EQ (editor->currentObjectName.getValue(), "Network");
}

TEST_F (PreferencesEditorTest, AdditionalVideoOutputsReadVideoOutputsOnlyWithoutBuiltinOnes)
{
    // The number of built-in outputs to add, and the label videoOutputs should then have.
    struct Case { int builtin; const char* label; };

    for (const auto& c : { Case { 0, "Video Outputs" }, Case { 1, "Additional Video Outputs" } })
    {
        SCOPED_TRACE (c.label);
        // The record is shared by both rounds, so what an earlier round added is cleared first.
        record->settings.builtinVideoOutputs.clear (true);

        for (int i = 0; i < c.builtin; ++i)
            record->settings.builtinVideoOutputs.append (newGroup (i), true);

        auto* editor = makeEditor (&record->settings);
        auto* table = editor->getTable();
        ASSERT_NE (table, nullptr);
        // The list has four labels in both rounds, which also shows that filling
        // builtinVideoOutputs never adds a row.
        EXPECT_EQ (rowLabels (*table), (std::vector<juce::String> { "Network", c.label, "Outputs", "Inputs" }));
        // Closes this round's editor before the next round changes the record and opens another.
        closeWidgets();
    }
}

TEST_F (PreferencesEditorTest, CategoryLabelsTakeTheColourOfTheirKind)
{
    struct Case { const char* label; juce::uint32 argb; };

    // Several cases settle which word wins: "Video Output Clock" takes the colour of outputs and
    // not of clocks, "Audio Control" that of controls and not of audio. Matching is
    // case-sensitive, so "network" falls back to 0xffdddddd, as does an empty label.
    for (const auto& c : { Case { "Video Outputs", 0xffe84a5f }, Case { "Main Window", 0xffe84a5f },
                           Case { "GPU", 0xffe84a5f }, Case { "Video Inputs", 0xff8fcfa0 },
                           Case { "Remote Control", 0xfffeceab }, Case { "Clock", 0xff93aab3 },
                           Case { "Audio", 0xff99b898 }, Case { "Network", 0xff93aab3 },
                           Case { "Storage", 0xff887aea }, Case { "Video Output Clock", 0xffe84a5f },
                           Case { "Audio Control", 0xfffeceab }, Case { "network", 0xffdddddd },
                           Case { "", 0xffdddddd } })
    {
        SCOPED_TRACE (c.label);
        // The function is static and works on the label alone, so these cases need no editor.
        EXPECT_EQ (PreferencesTableWidget::getCategoryColour (c.label).getARGB(), c.argb);
    }

    // The cells of the shown table: "Video Outputs" (renamed, no built-in outputs) and "Network".
    auto* editor = makeEditor (&record->settings);
    auto* tableWidget = tableWidgetOf (*editor);
    ASSERT_NE (tableWidget, nullptr);
    auto* table = editor->getTable();

    struct Shown { zek::Object* target; juce::uint32 argb; };
    auto* copy = copyOf (*editor);

    // "Outputs" by itself matches no kind and gets the fallback colour; the first target needs
    // "Video" in its label as well.
    for (const auto& s : { Shown { &copy->videoOutputs, 0xffe84a5f }, Shown { &copy->network, 0xff93aab3 },
                           Shown { &copy->outputs, 0xffdddddd } })
    {
        auto* row = table->findRow (s.target);
        ASSERT_NE (row, nullptr);
        auto* cell = dynamic_cast<MainColumnTableRowWidget*> (tableWidget->createMainColumnWidget (*row, false, false));
        ASSERT_NE (cell, nullptr);
        // Nobody else holds the new cell, so the test takes a reference for as long as it looks at
        // it.
        cell->addReference();
        EXPECT_EQ (cell->labelColour.getColour().getARGB(), s.argb) << row->label.getValue();
        // Gives up the reference taken above. The check in between is an EXPECT, which carries on
        // after a failure; an ASSERT would leave the function and skip this release.
        cell->releaseReference (true);
    }
}

TEST_F (PreferencesEditorTest, TheHeaderHoldsOnlyTheShownCategorysToolbar)
{
    auto* editor = makeEditor (&record->settings);
    auto* copy = copyOf (*editor);
    auto* table = editor->getTable();
    auto* header = editor->stackLayout.get();
    ASSERT_NE (table, nullptr);
    ASSERT_NE (header, nullptr);
    // Kept to check later that the name widget remains the same object while toolbars come and go
    // beside it.
    auto* name = header->getWidget (0);

    // Null unless the header has exactly two widgets, the second being a toolbar.
    auto toolbarOf = [&]() { return header->getNumWidgets() == 2 ? dynamic_cast<Toolbar*> (header->getWidget (1)) : nullptr; };

    // An owned vector's editor brings its toolbar ("Add", "Clear"); another vector replaces it.
    for (auto* vector : { &copy->outputs, &copy->inputs })
    {
        table->selectTarget (vector, false, false);
        EXPECT_EQ (editor->currentObject.get(), vector);
        EXPECT_NE (dynamic_cast<ObjectOwnedVectorEditor*> (editor->contextualEditor->getCurrentWidget()), nullptr);
        // Still two in the second round: the toolbar of inputs takes the place of the one of
        // outputs, where adding it would give three.
        ASSERT_EQ (header->getNumWidgets(), 2);
        EXPECT_EQ (header->getWidget (0), name);
        auto* toolbar = toolbarOf();
        ASSERT_NE (toolbar, nullptr);
        ASSERT_NE (toolbar->stack.get(), nullptr);
        EXPECT_EQ (toolbar->stack->getNumWidgets(), 2);
    }

    // Its buttons act on the copy's vector.
    dynamic_cast<ObjectOwnedVectorEditor*> (editor->contextualEditor->getCurrentWidget())->add.trig();
    EXPECT_EQ (copy->inputs.getNumElements(), 1);
    EXPECT_EQ (record->settings.inputs.getNumElements(), 0);

    // A group's editor has no toolbar: the name alone.
    table->selectTarget (&copy->network, false, false);
    EXPECT_EQ (header->getNumWidgets(), 1);

    // Back on a vector, then nothing selected: the placeholder, no name and no toolbar.
    table->selectTarget (&copy->outputs, false, false);
    EXPECT_EQ (header->getNumWidgets(), 2);
    // Going straight from a vector to no selection checks that the toolbar is removed even when no
    // other category takes over.
    table->selectTarget (nullptr, false, false);
    EXPECT_EQ (editor->currentObject.get(), nullptr);
    EXPECT_EQ (editor->currentObjectName.getValue(), "");
    EXPECT_NE (dynamic_cast<EmptyPanelWidget*> (editor->contextualEditor->getCurrentWidget()), nullptr);
    EXPECT_EQ (header->getNumWidgets(), 1);
}

TEST_F (PreferencesEditorTest, TheClassesAreRegisteredWithTheirBasesAndAttributes)
{
    struct Case { const char* name; const char* base; };

    for (const auto& c : { Case { "PreferencesTableWidget", "TableWidget" }, Case { "PreferencesTableRow", "ObjectTableRow" },
                           Case { "PreferencesRootTableRow", "ObjectTableRow" }, Case { "PreferencesTable", "Table" },
                           Case { "PreferencesEditor", "DesignedObjectValueWidget" } })
    {
        SCOPED_TRACE (c.name);
        auto* cls = zek::findClass (c.name);
        ASSERT_NE (cls, nullptr);
        EXPECT_FALSE (cls->isAbstract());
        EXPECT_EQ (cls->getBaseClass(), zek::findClass (c.base));
    }

    auto* editorClass = zek::findClass ("PreferencesEditor");
    // The fallback is true, so a missing attribute fails this check just as a wrong one does.
    EXPECT_FALSE (editorClass->getBooleanAttribute ("creatableInteractively", true));
    EXPECT_EQ (editorClass->getStringAttribute ("floxSourceCodeOrigin", {}), "Libraries/Flox/Editor/PreferencesEditor.flox");
    EXPECT_EQ (zek::findClass ("PreferencesTable")->getStringAttribute ("mainColumnName", {}), "Preferences");

    // The description on disk is the one compiled in.
    auto& context = zek::getCurrentExecutionContext();
    // The path starts at the parent of the test resources folder, so this reads the description
    // from the source tree and the test needs that tree when it runs.
    auto onDisk = zek::State::readFromFile (context, juce::File (FLOX_TEST_RESOURCES_FOLDER).getParentDirectory()
                                                          .getChildFile ("Libraries/Flox/Editor/PreferencesEditor.flox"));
    ASSERT_NE (onDisk, nullptr);
    auto compiled = editorClass->getAttribute ("floxSourceCode");
    ASSERT_NE (compiled, nullptr);
    // Compares the two by content. It fails when the description file was edited but the compiled
    // attribute still has the old content.
    EXPECT_TRUE (onDisk->equals (*compiled));

    // Variables in order, currentObjectName read-only.
    auto* editor = makeEditor (nullptr);
    const char* names[] = { "currentObject", "localPreferences", "stackLayout", "contextualEditor",
                            "currentObjectName", "resetToDefault", "dismissChanges", "applyChanges" };
    // The index of the first own variable equals the number of inherited ones before it, so the
    // checks below hold even if a base class gains variables.
    const int first = editor->findVariableIndex ("currentObject");
    ASSERT_GE (first, 0);
    // Nothing may follow applyChanges. A new variable means extending the names and raising the 8
    // here and in the loop.
    EXPECT_EQ (editor->getNumVariables(), first + 8);

    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (editor->findVariableIndex (names[i]), first + i) << names[i];

    EXPECT_TRUE (editor->currentObjectName.isReadOnly());
}

TEST_F (PreferencesEditorTest, WithoutTheTableSlotTheListIsDroppedAndTheRestWorks)
{
    // The class name selects the description without a slot; the object is still handled as a
    // PreferencesEditor, from which it derives.
    auto* editor = make<PreferencesEditor> ("PrefsTestSlotlessEditor", &record->settings, true, 600, 400);
    ASSERT_NE (editor, nullptr);
    ASSERT_NE (editor->getContent(), nullptr);
    EXPECT_EQ (tableWidgetOf (*editor), nullptr);

    // The table and the copy are there, the first category selected and named; the buttons act.
    auto* copy = copyOf (*editor);
    ASSERT_NE (copy, nullptr);
    // The table exists apart from the widget that displays it, so selection and naming go on
    // working although no list is visible.
    ASSERT_NE (editor->getTable(), nullptr);
    EXPECT_EQ (editor->currentObject.get(), &copy->network);
    EXPECT_EQ (editor->currentObjectName.getValue(), "Network");
    EXPECT_NE (editor->stackLayout.get(), nullptr);

    copy->network.level.setValue (2);
    editor->applyChanges.trig();
    EXPECT_EQ (record->settings.network.level.getValue(), 2);
}

TEST_F (PreferencesEditorTest, AChoiceCategorysWidgetSitsAtTheTop)
{
    // The map's only entry, so the choice becomes the first category and is shown without a
    // selection being made.
    record->groups.set (new zek::StringObject ("side"), zek::findClass ("PrefsTestChoice")->createObject(), true);
    auto* editor = makeEditor (&record->groups);
    ASSERT_EQ (editor->getCategories().size(), 1u);

    auto* shown = dynamic_cast<ObjectValueWidget*> (editor->contextualEditor->getCurrentWidget());
    ASSERT_NE (shown, nullptr);
    // Makes sure the alignment below is read from the widget for configurable strings and not from
    // some other editor.
    EXPECT_EQ (shown->getClassName(), "ConfigurableStringDefaultWidget");
    EXPECT_EQ ((int) shown->layoutOptions.verticalAlignment.getValue(), (int) Alignment::origin);
}

} // namespace flox::test
