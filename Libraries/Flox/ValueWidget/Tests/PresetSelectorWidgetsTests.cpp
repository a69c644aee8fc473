#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Core/ObjectMenu.h"
#include "Flox/Core/ObjectMenuBuilder.h"
#include "Flox/Core/StackLayout.h"
#include "Flox/Core/Tests/HistorySpaceTestSupport.h"
#include "Flox/Core/Tests/PopupMenuTestSupport.h"
#include "Flox/Utilities/Button.h"
#include "Flox/ValueWidget/PresetSelectorComboBoxWidget.h"
#include "Flox/ValueWidget/PresetSelectorDefaultWidget.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Core/Accessor.h"

namespace flox::test::presetselectorwidgets
{
namespace
{

/** The object whose presets are chosen: a level the presets hold and a note they ignore. */
class PresetLamp : public zek::Object
{
public:
    PresetLamp()
    {
        level.setParent (this);
        note.setParent (this);
    }

    zek::Integer level;
    zek::StringObject note;
};

class PresetLampClass : public zek::CppClassOf<PresetLamp, PresetLampClass>
{
public:
    PresetLampClass() : CppClassOf ({ "Object", false, {}, {
        ZEK_VARIABLE (PresetLamp, level, "Integer", false),
        ZEK_VARIABLE (PresetLamp, note, "String", false) } }) {}
};

/** A selector beside a lamp with presets in libraries: a preset of the library "Default" is listed
    by its name, any other as "<library>/<name>". Selecting applies the preset's level as one step;
    saving as new is counted. The selection is held in libraryName and presetName. */
class LampPresetSelector : public zek::PresetSelector
{
public:
    LampPresetSelector()
    {
        libraryName.setParent (this);
        presetName.setParent (this);
    }

    struct Entry
    {
        juce::String library, name;
        int level;

        juce::String listedName() const     { return library == "Default" ? name : library + "/" + name; }
    };

    zek::StringObject libraryName;
    zek::StringObject presetName;
    PresetLamp* lamp = nullptr;
    std::vector<Entry> entries;
    juce::StringArray selected;
    int numSavedAsNew = 0;

    void getPresetNames (juce::StringArray& names) override
    {
        for (auto& entry : entries)
            names.add (entry.listedName());
    }

    void selectPreset (const juce::String& name, zek::Notify notify) override
    {
        selected.add (name);

        for (auto& entry : entries)
        {
            if (entry.listedName() != name)
                continue;

            zek::TransactionScope transaction ("Apply preset " + name, *this);
            for (auto* changed : std::initializer_list<zek::Object*> { &lamp->level, &libraryName, &presetName, &modified })
                transaction.recordObject (*changed, false);

            lamp->level.setValue (entry.level, notify);
            libraryName.setValue (entry.library, notify);
            presetName.setValue (entry.name, notify);
            modified.setValue (false, notify);
            return;
        }
    }

    void saveAsNewPreset() override     { ++numSavedAsNew; }

    void declareSelectionDependencies (zek::VariableDependenciesDeclarator& declarator) override
    {
        declarator.declareDependency (libraryName);
        declarator.declareDependency (presetName);
    }

    zek::Preset* getSelectedPreset() override           { return nullptr; }
    juce::String getSelectedPresetName() override       { return presetName.getValue(); }
    zek::Object* getTarget() override                   { return lamp; }

    void declareDependencies (zek::VariableDependenciesDeclarator& declarator) override
    {
        if (lamp != nullptr)
            declarator.declareDependency (lamp->level);
    }
};

class LampPresetSelectorClass : public zek::CppClassOf<LampPresetSelector, LampPresetSelectorClass>
{
public:
    LampPresetSelectorClass() : CppClassOf ({ "PresetSelector", false, {}, {
        ZEK_VARIABLE (LampPresetSelector, libraryName, "String", false),
        ZEK_VARIABLE (LampPresetSelector, presetName, "String", false) } }) {}
};

/** The same selector without a declared libraryName: its presets are shown by name alone. */
class UnfiledLampPresetSelector : public LampPresetSelector
{
};

class UnfiledLampPresetSelectorClass : public zek::CppClassOf<UnfiledLampPresetSelector, UnfiledLampPresetSelectorClass>
{
public:
    UnfiledLampPresetSelectorClass() : CppClassOf ({ "PresetSelector", false, {}, {
        ZEK_VARIABLE (UnfiledLampPresetSelector, presetName, "String", false) } }) {}
};

/** A lamp and its two selectors. */
class PresetRecord : public zek::Object
{
public:
    PresetLamp lamp;
    LampPresetSelector selector;
    UnfiledLampPresetSelector unfiled;
    zek::Integer other;
};

class PresetRecordClass : public zek::CppClassOf<PresetRecord, PresetRecordClass>
{
public:
    PresetRecordClass() : CppClassOf ({ "Object", false, {}, {
        ZEK_VARIABLE (PresetRecord, lamp, "PresetLamp", false),
        ZEK_VARIABLE (PresetRecord, selector, "LampPresetSelector", false),
        ZEK_VARIABLE (PresetRecord, unfiled, "UnfiledLampPresetSelector", false),
        ZEK_VARIABLE (PresetRecord, other, "Integer", false) } }) {}
};

/** The default menu of the lamp's selector: found by class name with the suffix "Menu". */
class LampPresetSelectorMenu : public ObjectMenu
{
public:
    void fill (ObjectMenuBuilder& builder) override     { builder.addSeparator(); ++numFilled(); }
    static int& numFilled()                             { static int n = 0; return n; }
};

class LampPresetSelectorMenuClass : public zek::CppClassOf<LampPresetSelectorMenu, LampPresetSelectorMenuClass>
{
public:
    LampPresetSelectorMenuClass() : CppClassOf ({ "ObjectMenu", false }) {}
};

class PresetHistoryService : public SpaceHistoryService
{
public:
    PresetHistoryService() : SpaceHistoryService ("presetWidgets") {}
};

using PresetHistoryServiceClass = SpaceHistoryServiceClassOf<PresetHistoryService>;

class PresetWidgetTestLibrary : public zek::Library
{
public:
    PresetWidgetTestLibrary()               { addRegistrations (rows); }
    ~PresetWidgetTestLibrary() override     { undeclare(); removeRegistrations (rows); }

    juce::String getLibraryName() const override    { return "PresetWidgetTests"; }

private:
    static constexpr zek::LibraryRegistration rows[] =
    {
        zek::registerClass<PresetLampClass>                 ("PresetLamp"),
        zek::registerClass<LampPresetSelectorClass>         ("LampPresetSelector"),
        zek::registerClass<UnfiledLampPresetSelectorClass>  ("UnfiledLampPresetSelector"),
        zek::registerClass<PresetRecordClass>               ("PresetRecord"),
        zek::registerClass<LampPresetSelectorMenuClass>     ("LampPresetSelectorMenu"),
        zek::registerClass<PresetHistoryServiceClass>       ("PresetHistoryService"),
    };
};

//==============================================================================
/** A record in a space that records steps; both selectors beside its lamp, with the presets
    Default/Neutral (level 5), Lights/Warm (3) and Lights/Cold (8); the lamp at level 1. */
class PresetWidgetTest : public RecordWidgetTest<FloxModelTest, PresetHistoryService, PresetRecord>
{
protected:
    PresetWidgetTest() : RecordWidgetTest (std::make_unique<PresetWidgetTestLibrary>(), "PresetRecord")
    {
        for (LampPresetSelector* selector : { selector(), static_cast<LampPresetSelector*> (&record->unfiled) })
        {
            selector->lamp = &record->lamp;
            selector->entries = { { "Default", "Neutral", 5 }, { "Lights", "Warm", 3 }, { "Lights", "Cold", 8 } };
        }

        record->lamp.level.setValue (1, zek::Notify::no);
        service->history.clear ("Open");
    }

    LampPresetSelector* selector()      { return &record->selector; }

    PresetSelectorComboBoxWidget* makeCombo (zek::Object* target)
    {
        return make<PresetSelectorComboBoxWidget> ("PresetSelectorComboBoxWidget", target, true, 160, 22);
    }

    /** The box's items as "text#id", "*" after the selected one, blank-separated. */
    static juce::String describeItems (TreeStructuredComboBox& box)
    {
        juce::StringArray items;

        for (int i = 0; i < box.getNumItems(); ++i)
            items.add (box.getItemText (i) + "#" + juce::String (box.getItemId (i))
                       + (box.getItemId (i) == box.getSelectedId() ? "*" : ""));

        return items.joinIntoString (" ");
    }

    /** Picks the item of that text as the popup does (asynchronous notification), and lets the
        notification arrive. */
    void pick (TreeStructuredComboBox& box, const juce::String& text)
    {
        for (int i = 0; i < box.getNumItems(); ++i)
            if (box.getItemText (i) == text)
                box.setSelectedId (box.getItemId (i));

        pumpMessages (30);
    }
};

//==============================================================================
TEST_F (PresetWidgetTest, TheListHoldsThePresetsAndTheTextTheSelectedOneWithItsLibrary)
{
    const struct Case
    {
        const char* label;
        bool unfiled;
        const char* library;
        const char* preset;
        bool modified;
        const char* text;
        const char* items;
    } cases[] =
    {
        { "another library",            false, "Lights",  "Warm",    false, "Lights/Warm",   "Neutral#1 Lights/Warm#2* Lights/Cold#3" },
        { "the default library",        false, "Default", "Neutral", false, "Neutral",       "Neutral#1* Lights/Warm#2 Lights/Cold#3" },
        { "no library",                 false, "",        "Neutral", false, "Neutral",       "Neutral#1* Lights/Warm#2 Lights/Cold#3" },
        { "modified",                   false, "Lights",  "Cold",    true,  "Lights/Cold *", "Neutral#1 Lights/Warm#2 Lights/Cold#3" },
        { "no preset, modified",        false, "",        "",        true,  "",              "Neutral#1 Lights/Warm#2 Lights/Cold#3" },
        { "no preset in a library",     false, "Lights",  "",        true,  "",              "Neutral#1 Lights/Warm#2 Lights/Cold#3" },
        { "not listed",                 false, "Lights",  "Amber",   false, "Lights/Amber",  "Neutral#1 Lights/Warm#2 Lights/Cold#3" },
        { "no libraryName variable",    true,  "Lights",  "Warm",    false, "Warm",          "Neutral#1 Lights/Warm#2 Lights/Cold#3" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        LampPresetSelector& target = c.unfiled ? record->unfiled : *selector();
        target.libraryName.setValue (c.library, zek::Notify::no);
        target.presetName.setValue (c.preset, zek::Notify::no);
        target.modified.setValue (c.modified, zek::Notify::no);

        auto* combo = makeCombo (&target);
        ASSERT_NE (combo, nullptr);
        auto* box = combo->getContentComponent();
        ASSERT_NE (box, nullptr);

        EXPECT_EQ (box->getText(), c.text);
        EXPECT_EQ (describeItems (*box), c.items);
        EXPECT_EQ (box->separators, "/") << "a library's presets make a sub-menu";
    }

    EXPECT_TRUE (steps().isEmpty()) << "showing writes nothing: " << steps().joinIntoString ("|");
}

TEST_F (PresetWidgetTest, APickAppliesThePresetAndTheTextFollowsEditsAndOutsideSelections)
{
    selector()->libraryName.setValue ("Default", zek::Notify::no);
    selector()->presetName.setValue ("Neutral", zek::Notify::no);
    selector()->refreshDependencies();

    auto* combo = makeCombo (selector());
    ASSERT_NE (combo, nullptr);
    auto* box = combo->getContentComponent();
    ASSERT_EQ (box->getText(), "Neutral");

    // An edit of a watched variable marks the selection; one the selector does not watch does not.
    record->lamp.note.setValue ("spare", zek::Notify::yes);
    EXPECT_EQ (box->getText(), "Neutral");
    record->lamp.level.setValue (4, zek::Notify::yes);
    ASSERT_TRUE (selector()->modified.getValue());
    EXPECT_EQ (box->getText(), "Neutral *");

    // A pick applies that preset: one step, the level set, the mark gone, the item selected.
    pick (*box, "Lights/Warm");
    EXPECT_EQ (selector()->selected, juce::StringArray ("Lights/Warm"));
    EXPECT_EQ (record->lamp.level.getValue(), 3);
    EXPECT_FALSE (selector()->modified.getValue());
    EXPECT_EQ (box->getText(), "Lights/Warm");
    EXPECT_EQ (describeItems (*box), "Neutral#1 Lights/Warm#2* Lights/Cold#3");
    EXPECT_EQ (steps(), juce::StringArray ("Apply preset Lights/Warm"));

    // Picking the shown preset again while modified applies it again.
    record->lamp.level.setValue (9, zek::Notify::yes);
    EXPECT_EQ (box->getText(), "Lights/Warm *");
    pick (*box, "Lights/Warm");
    EXPECT_EQ (record->lamp.level.getValue(), 3);
    EXPECT_EQ (box->getText(), "Lights/Warm");

    // A selection made elsewhere (undo) is shown, and a new preset in the selector's list appears
    // at the next refresh. A modified selection ticks no item, so that picking it applies it again.
    service->history.undo();
    EXPECT_EQ (box->getText(), "Lights/Warm *");
    selector()->entries.push_back ({ "Lights", "Amber", 6 });
    selector()->presetName.setValue ("Cold", zek::Notify::yes);
    EXPECT_EQ (box->getText(), "Lights/Cold *");
    EXPECT_EQ (describeItems (*box), "Neutral#1 Lights/Warm#2 Lights/Cold#3 Lights/Amber#4");
    selector()->modified.setValue (false, zek::Notify::yes);
    EXPECT_EQ (box->getText(), "Lights/Cold");
    EXPECT_EQ (describeItems (*box), "Neutral#1 Lights/Warm#2 Lights/Cold#3* Lights/Amber#4");

    // Its own refreshes never pick: the selector was asked exactly twice.
    EXPECT_EQ (selector()->selected.size(), 2);
}

TEST_F (PresetWidgetTest, AnEmptyTextAReadOnlyOrAWrongTargetAppliesNothing)
{
    auto* combo = makeCombo (selector());
    ASSERT_NE (combo, nullptr);
    auto* box = combo->getContentComponent();

    // No selected preset: the notification of an empty text asks nothing.
    box->setText ({}, juce::dontSendNotification);
    combo->comboBoxChanged (box);
    EXPECT_TRUE (selector()->selected.isEmpty());

    // A target that is not a preset selector: no items and no reaction.
    auto* inert = makeCombo (&record->other);
    ASSERT_NE (inert, nullptr);
    EXPECT_FALSE (inert->hasTarget());
    EXPECT_EQ (inert->getDisplayName(), "");
    if (auto* inertBox = inert->getContentComponent())
        EXPECT_EQ (inertBox->getNumItems(), 0);
    record->other.setValue (3, zek::Notify::yes);
    EXPECT_TRUE (selector()->selected.isEmpty());
}

TEST_F (PresetWidgetTest, TheRightButtonShowsTheSelectorsDefaultMenu)
{
    auto* combo = makeCombo (selector());
    ASSERT_NE (combo, nullptr);
    auto* box = combo->getContentComponent();
    LampPresetSelectorMenu::numFilled() = 0;

    const auto now = juce::Time::getCurrentTime();
    const juce::Point<float> at (10.0f, 10.0f);
    const juce::MouseEvent right (juce::Desktop::getInstance().getMainMouseSource(), at,
                                  juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f,
                                  0.0f, box, box, now, at, now, 1, false);
    box->mouseUp (right);

    EXPECT_GE (LampPresetSelectorMenu::numFilled(), 1) << "the menu of the selector's class was filled";
    EXPECT_FALSE (box->isPopupActive()) << "the list stays closed";
    EXPECT_TRUE (selector()->selected.isEmpty());
}

//==============================================================================
TEST_F (PresetWidgetTest, TheDesignedEditorHoldsTheComboAndSavesThroughItsButton)
{
    selector()->libraryName.setValue ("Lights", zek::Notify::no);
    selector()->presetName.setValue ("Warm", zek::Notify::no);

    // The selector learns its lamp only after the editor took it as target: the watched variables
    // are declared again when the editor is shown.
    selector()->lamp = nullptr;
    auto* editor = make<PresetSelectorDefaultWidget> ("PresetSelectorDefaultWidget", selector(), false);
    ASSERT_NE (editor, nullptr);
    selector()->lamp = &record->lamp;
    showWidget (*editor, 240, 26);

    auto* stack = dynamic_cast<StackLayout*> (editor->getContent());
    ASSERT_NE (stack, nullptr);
    ASSERT_EQ (stack->getNumWidgets(), 2);
    auto* combo = dynamic_cast<PresetSelectorComboBoxWidget*> (stack->getWidget (0));
    ASSERT_NE (combo, nullptr);
    EXPECT_EQ (combo->getTarget(), selector()) << "the designed widget's target reaches the drop-down";
    EXPECT_TRUE (combo->layoutOptions.stretchInParentHorizontal.getValue());
    ASSERT_NE (combo->getContentComponent(), nullptr);
    EXPECT_EQ (combo->getContentComponent()->getText(), "Lights/Warm");

    auto* save = dynamic_cast<Button*> (editor->findChildByIdentifier ("save", true, 20));
    ASSERT_NE (save, nullptr);
    EXPECT_TRUE (save->isEditable.getValue());
    EXPECT_GT (combo->getWidth(), save->getWidth()) << "the drop-down takes the room the button leaves";
    EXPECT_LE (save->getRight(), 240);

    // Showing the editor made the selector watch its lamp: an edit marks the text.
    record->lamp.level.setValue (7, zek::Notify::yes);
    EXPECT_TRUE (selector()->modified.getValue());
    EXPECT_EQ (combo->getContentComponent()->getText(), "Lights/Warm *");

    // No preset of the selector's own is selected (getSelectedPreset is null): the save makes a new one.
    save->clicked();
    EXPECT_EQ (selector()->numSavedAsNew, 1);

    // Repointed to the other selector: it is watched from then on, and the drop-down follows.
    record->unfiled.presetName.setValue ("Cold", zek::Notify::no);
    editor->setTarget (&record->unfiled, true);
    auto* rebuilt = dynamic_cast<PresetSelectorComboBoxWidget*> (
        dynamic_cast<StackLayout*> (editor->getContent())->getWidget (0));
    ASSERT_NE (rebuilt, nullptr);
    EXPECT_EQ (rebuilt->getTarget(), &record->unfiled);
    EXPECT_EQ (rebuilt->getContentComponent()->getText(), "Cold");
    record->lamp.level.setValue (2, zek::Notify::yes);
    EXPECT_TRUE (record->unfiled.modified.getValue());
    EXPECT_EQ (rebuilt->getContentComponent()->getText(), "Cold *");
}

TEST_F (PresetWidgetTest, TheDesignedEditorIsInertOnAnotherTarget)
{
    auto* editor = make<PresetSelectorDefaultWidget> ("PresetSelectorDefaultWidget", &record->other, true, 240, 26);
    ASSERT_NE (editor, nullptr);
    EXPECT_FALSE (editor->hasTarget());

    // Built all the same (a designed widget always is); its button saves nothing.
    auto* save = dynamic_cast<Button*> (editor->findChildByIdentifier ("save", true, 20));
    ASSERT_NE (save, nullptr);
    save->clicked();
    EXPECT_EQ (selector()->numSavedAsNew, 0);
    EXPECT_TRUE (steps().isEmpty());
}

} // namespace
} // namespace flox::test::presetselectorwidgets
