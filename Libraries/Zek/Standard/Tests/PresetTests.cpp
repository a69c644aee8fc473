/*
 * Tests presets from storing a value to saving through a selector, using small classes built
 * around a light. A change to a watched variable of the light reaches the selector, which sets its
 * modified flag if the change is a relevant edit; selecting or overriding a preset clears the flag
 * again. Saving either asks through an execution context whether to override the selected preset,
 * or goes straight to a new one. The test classes have to be registered in the top-level library
 * before objects are made by class name, and the fixture removes them again afterwards.
 */
#include "StandardTestSupport.h"

#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Standard/DefaultPreset.h"
#include "Zek/Standard/ObjectPresets.h"
#include "Zek/Standard/PresetSelector.h"

namespace zek::standardtest
{

//==============================================================================
// A light with a level (declared default 5), a label, an on/off switch and a read-only serial
// number; a preset that keeps a light's level; the preset list of lights; and a selector beside a
// light that watches its level, label and serial number but cares only about the level and serial.

class StandardTestLight : public Object
{
public:
    StandardTestLight()
    {
        // The variables are plain members, so the light has to make itself their parent.
        for (auto* variable : std::initializer_list<Object*> { &level, &label, &enabled, &serial })
            variable->setParent (this);
    }

    Integer level;
    StringObject label;
    Boolean enabled;
    Integer serial;
};

class StandardTestLightClass : public CppClassOf<StandardTestLight, StandardTestLightClass>
{
public:
    // Defaults are given as text to be read, which is why the string carries its own quotes.
    // Serial is the only read-only variable and has no declared default, so a reset takes it to 0.
    StandardTestLightClass() : CppClassOf ({ "Object", false, {}, {
        ZEK_VARIABLE (StandardTestLight, level, "Integer", false, { { "default", "5" } }),
        ZEK_VARIABLE (StandardTestLight, label, "String", false, { { "default", "\"Spot\"" } }),
        ZEK_VARIABLE (StandardTestLight, enabled, "Boolean", false, { { "default", "true" } }),
        ZEK_VARIABLE (StandardTestLight, serial, "Integer", true) } }) {}
};

// Keeps the level and nothing else, so applying it leaves the label, the switch and the serial
// number of a light as they are.
class StandardTestLevelPreset : public Preset
{
public:
    StandardTestLevelPreset()       { level.setParent (this); }

    Integer level;
    // One entry for each store, in call order: true when the preset was just created, false when
    // an existing one was overridden.
    std::vector<bool> storedAsNew;

    void storeFrom (Object& target, bool isNewPreset) override
    {
        // Recorded before the class check, so a store from an object that is not a light is noted
        // too, although it leaves the level alone.
        storedAsNew.push_back (isNewPreset);

        if (auto* light = dynamic_cast<StandardTestLight*> (&target))
            level.setValue (light->level.getValue());
    }

    void applyTo (Object& target, TransactionScope* transaction) override
    {
        if (auto* light = dynamic_cast<StandardTestLight*> (&target))
        {
            // The transaction is optional. When there is one, the level is recorded before it is
            // overwritten, while it still holds the old value.
            if (transaction != nullptr)
                transaction->recordObject (light->level, false);

            light->level.setValue (level.getValue());
        }
    }
};

class StandardTestLevelPresetClass : public CppClassOf<StandardTestLevelPreset, StandardTestLevelPresetClass>
{
public:
    StandardTestLevelPresetClass() : CppClassOf ({ "Preset", false, {}, {
        ZEK_VARIABLE (StandardTestLevelPreset, level, "Integer", false) } }) {}
};

class StandardTestLightPresets : public Presets<StandardTestLight>
{
public:
    // Lets a test make the list read-only, in which case the selector may not override presets the
    // list owns.
    bool writable = true;

    bool isWritable() const override    { return writable; }

    // Takes a light because objects of other classes are turned away earlier: applyPreset returns
    // false for them.
    bool applyTypedPreset (StandardTestLight& light, Preset& preset) override
    {
        preset.applyTo (light, nullptr);
        return true;
    }

    // Fills the preset completely before it joins the list, so whoever looks at the list finds it
    // with its name and level. The list's vector owns it from then on, and the returned pointer is
    // only for use, not for release.
    Preset* createTypedPreset (StandardTestLight& light, const juce::String& name, TransactionScope*) override
    {
        auto* preset = new StandardTestLevelPreset();
        preset->name.setValue (name, Notify::no);
        preset->storeFrom (light, true);
        presets.append (preset, true);
        return preset;
    }
};

class StandardTestLightPresetsClass : public CppClassOf<StandardTestLightPresets, StandardTestLightPresetsClass>
{
public:
    // Names only the base class, since the list adds no variables of its own.
    StandardTestLightPresetsClass() : CppClassOf ({ "ObjectPresets" }) {}
};

// The light and the list are plain pointers set by the test and are not owned. Only the name of
// the selected preset is kept and it is looked up again on every request, so a name that is not in
// the list gives no preset.
class StandardTestLightSelector : public PresetSelector
{
public:
    StandardTestLight* light = nullptr;
    StandardTestLightPresets* list = nullptr;
    juce::String selected;
    bool allowOverride = true;
    bool watchLabel = true;
    int numSavedAsNew = 0;

    void getPresetNames (juce::StringArray& names) override
    {
        for (auto* preset : list->presets.getElements())
            names.add (dynamic_cast<Preset&> (*preset).name.getValue());
    }

    // Remembers the name and clears the modified flag, but does not apply the preset: the light
    // keeps its current values.
    void selectPreset (const juce::String& name, Notify) override
    {
        selected = name;
        modified.setValue (false);
    }

    void saveAsNewPreset() override
    {
        // Counted before the list is involved, so the number tells how often this path was taken,
        // whatever the list does with the request.
        ++numSavedAsNew;
        auto name = juce::String ("Preset");
        // Changes the name in place if it is taken: a second save finds "Preset" in use and
        // continues with "Preset 2".
        list->makeUniquePresetName (name);
        list->createPreset (*light, name, nullptr);
    }

    void declareSelectionDependencies (VariableDependenciesDeclarator&) override {}

    // The list is null until the test sets it, and there is no selection until then.
    Preset* getSelectedPreset() override    { return list != nullptr ? list->findPreset (selected) : nullptr; }
    Object* getTarget() override            { return light; }
    bool canOverridePreset() override       { return allowOverride; }

    // The label flag is read while the dependencies are being declared, so changing it has no
    // effect until refreshDependencies() runs again. The enabled switch is never declared.
    void declareDependencies (VariableDependenciesDeclarator& declarator) override
    {
        declarator.declareDependency (light->level);
        declarator.declareDependency (light->serial);

        if (watchLabel)
            declarator.declareDependency (light->label);
    }

    // Either argument may be the label, so both are compared. Level and serial changes pass this
    // check; that a serial change still leaves the flag alone is due to the variable being
    // read-only, not to this method.
    bool isRelevantChange (Object& object, Object& changedObject) override
    {
        // The label only names the light: renaming it does not depart from the preset.
        return &object != &light->label && &changedObject != &light->label;
    }
};

class StandardPresetTestLibrary : public Library
{
public:
    StandardPresetTestLibrary()
    {
        // The names have to match those the tests pass to findClass() and make().
        addClass<StandardTestLightClass> ("StandardTestLight");
        addClass<StandardTestLevelPresetClass> ("StandardTestLevelPreset");
        addClass<StandardTestLightPresetsClass> ("StandardTestLightPresets");
    }

    // The fixture uses this same name to remove the library again.
    juce::String getLibraryName() const override    { return "StandardPresetTests"; }
};

namespace
{

/** A context that answers every question with a chosen option (or cancels), and keeps what it was asked. */
class AnsweringContext : public ExecutionContext
{
public:
    enum class Answer { first, second, cancel };

    explicit AnsweringContext (Answer a) : answer (a) {}

    // The result alone does not tell the second option from a cancelled question, as both return
    // false; the canceled flag separates them. The question and its options are joined with bars,
    // so an empty third option leaves a bar and a space at the end.
    bool ask (const juce::String& question, bool& canceled, const juce::String& first,
              const juce::String& second, const juce::String& third) override
    {
        asked.add (question + " | " + first + " | " + second + " | " + third);
        canceled = answer == Answer::cancel;
        return answer == Answer::first;
    }

    Answer answer;
    juce::StringArray asked;
};

class StandardPreset : public StandardModelTest
{
protected:
    StandardPreset()
    {
        TopLevelLibrary::getInstance()->addLibrary (std::make_unique<StandardPresetTestLibrary>());
    }

    ~StandardPreset() override
    {
        // The order matters: the test objects go first, while their classes are still registered,
        // then the default objects are reset, and only then is the library removed.
        owned.clear();

        // Avoids creating a new top-level library merely to clean it up.
        if (auto* topLevel = TopLevelLibrary::getInstanceWithoutCreating())
        {
            topLevel->resetDefaultObjects();
            topLevel->removeLibrary ("StandardPresetTests");
        }
    }

    /** A counted object of the class, released by the fixture. */
    template <class T>
    T* make (const char* className)
    {
        auto* object = dynamic_cast<T*> (findClass (className)->createObject());
        // Takes the fixture's own reference. The deleter below gives that reference back instead
        // of deleting the object, since it is reference counted.
        object->addReference();
        owned.emplace_back (object, [] (Object* o) { o->releaseReference (true); });
        return object;
    }

    // The deleter type is a plain function pointer, so objects of different classes fit in one
    // vector; a lambda without captures converts to it.
    std::vector<std::unique_ptr<Object, void (*) (Object*)>> owned;
};

//==============================================================================
TEST_F (StandardPreset, ClassesAndNewInstances)
{
    for (auto* name : { "Preset", "ObjectPresets", "PresetSelector" })
    {
        auto* cls = findClass (name);
        ASSERT_NE (cls, nullptr) << name;
        EXPECT_TRUE (cls->isAbstract()) << name;
        // Asking an abstract class for an object gives null and does not fail in any other way.
        EXPECT_EQ (cls->createObject(), nullptr) << name;
        EXPECT_EQ (cls->getBaseClass(), findClass ("Object")) << name;
    }

    EXPECT_EQ (findClass ("DefaultPreset")->getBaseClass(), findClass ("Preset"));
    EXPECT_FALSE (findClass ("DefaultPreset")->isAbstract());

    auto* preset = make<DefaultPreset> ("DefaultPreset");
    ASSERT_NE (preset, nullptr);
    EXPECT_EQ (preset->name.getValue(), "Default");
    EXPECT_EQ (preset->getClass(), DefaultPresetClass::getInstance());

    auto* presets = findClass ("ObjectPresets");
    // Checked with ASSERT because the next line reads the entry at index 0.
    ASSERT_EQ (presets->getNumVariables(), 1);
    EXPECT_EQ (presets->getVariableDeclarationAt (0)->getDeclaredClass(), findClass ("OwnedVector(Preset)"));

    auto* selector = findClass ("PresetSelector");
    ASSERT_EQ (selector->getNumVariables(), 1);
    EXPECT_EQ (selector->getVariableDeclarationAt (0)->getName(), "modified");
    EXPECT_TRUE (selector->getVariableDeclarationAt (0)->isReadOnly());

    // The list's own vector takes the class of an owned vector of presets.
    StandardTestLightPresets list;
    EXPECT_EQ (list.presets.getClass(), findClass ("OwnedVector(Preset)"));

    expectRoundTrips (*preset, [] { return std::make_unique<DefaultPreset>(); });

    // Unlike the default preset, this one has a variable of its own, so the round trip has to
    // carry both the inherited name and the level.
    StandardTestLevelPreset levelPreset;
    levelPreset.name.setValue ("Bright");
    levelPreset.level.setValue (9);
    expectRoundTrips (levelPreset, [] { return std::make_unique<StandardTestLevelPreset>(); });
}

TEST_F (StandardPreset, DefaultPresetResetsEveryVariableToItsClassDefault)
{
    ScopedServiceThread thread;
    auto* light = make<StandardTestLight> ("StandardTestLight");
    EXPECT_EQ (light->level.getValue(), 5);

    // All four variables are moved away from their defaults, so each one shows whether the reset
    // reached it.
    light->level.setValue (42);
    light->label.setValue ("Wash");
    light->enabled.setValue (false);
    light->serial.setValue (7);

    DefaultPreset preset;
    preset.storeFrom (*light, true);    // keeps nothing and changes nothing
    EXPECT_EQ (light->level.getValue(), 42);

    ChangeCounter counter;
    counter.attach (light->level);
    {
        // The inner block ends the transaction before the values and the change count are checked.
        TransactionScope transaction ("Reset", *light);
        preset.applyTo (*light, &transaction);
    }
    counter.detachFromAll();

    EXPECT_EQ (light->level.getValue(), 5);
    EXPECT_EQ (light->label.getValue(), "Spot");
    EXPECT_TRUE (light->enabled.getValue());
    // Being read-only does not keep a variable from being reset, and without a declared default it
    // returns to 0.
    EXPECT_EQ (light->serial.getValue(), 0);
    // Going from 42 to 5 is announced exactly once.
    EXPECT_EQ (counter.of (light->level), 1);

    // Without a transaction as well; an object already at its defaults is left unchanged.
    light->level.setValue (1);
    preset.applyTo (*light, nullptr);
    EXPECT_EQ (light->level.getValue(), 5);

    ChangeCounter quiet;
    // Attached to the light itself this time, and the light is already at its defaults, so
    // applying the preset again must announce nothing.
    quiet.attach (*light);
    preset.applyTo (*light, nullptr);
    EXPECT_EQ (quiet.of (*light), 0);
    quiet.detachFromAll();
}

TEST_F (StandardPreset, ListsFindAndNamePresetsExactly)
{
    StandardTestLightPresets list;
    auto* light = make<StandardTestLight> ("StandardTestLight");

    auto* bright = list.createPreset (*light, "Bright", nullptr);
    auto* dim = list.createPreset (*light, "Dim", nullptr);
    ASSERT_NE (bright, nullptr);
    ASSERT_NE (dim, nullptr);

    std::vector<Preset*> all;
    list.getPresets (all);
    // Presets are listed in the order they were created.
    EXPECT_EQ (all, (std::vector<Preset*> { bright, dim }));

    EXPECT_EQ (list.findPreset ("Dim"), dim);
    // Names are compared exactly: another case, a trailing space or an empty name finds nothing.
    EXPECT_EQ (list.findPreset ("bright"), nullptr);
    EXPECT_EQ (list.findPreset ("Bright "), nullptr);
    EXPECT_EQ (list.findPreset ({}), nullptr);

    // A taken name gets a number, starting at 2, and a free name is left alone. "bright" counts as
    // free because only "Bright" is in the list.
    const std::pair<const char*, const char*> uniqueNames[] = {
        { "Bright",  "Bright 2" },
        { "Dim",     "Dim 2" },
        { "Other",   "Other" },
        { "bright",  "bright" },
    };

    for (auto& [name, expected] : uniqueNames)
    {
        juce::String candidate (name);
        list.makeUniquePresetName (candidate);
        EXPECT_EQ (candidate, expected) << name;
    }

    list.createPreset (*light, "Bright 2", nullptr);
    list.createPreset (*light, "Cue007", nullptr);

    // A taken name that already ends in a number is counted up instead of getting a second one:
    // "Bright 2" becomes "Bright 3", and "Cue007" becomes "Cue008" with its leading zeros kept.
    const std::pair<const char*, const char*> numbered[] = {
        { "Bright 2", "Bright 3" },
        { "Cue007",   "Cue008" },
    };

    for (auto& [name, expected] : numbered)
    {
        juce::String candidate (name);
        list.makeUniquePresetName (candidate);
        EXPECT_EQ (candidate, expected) << name;
    }
}

TEST_F (StandardPreset, TypedListsRefuseObjectsOfOtherClasses)
{
    StandardTestLightPresets list;
    auto* light = make<StandardTestLight> ("StandardTestLight");
    light->level.setValue (8);

    auto* preset = list.createPreset (*light, "Eight", nullptr);
    ASSERT_NE (preset, nullptr);

    // A preset serves here as the target, simply because it is an object but not a light.
    DefaultPreset notALight;
    EXPECT_EQ (list.createPreset (notALight, "Nope", nullptr), nullptr);
    EXPECT_FALSE (list.applyPreset (notALight, *preset));
    // The refused creation left nothing behind, so only "Eight" is in the list.
    EXPECT_EQ (list.presets.getNumElements(), 1);

    // Moved away from the stored 8, so that applying the preset has a visible effect.
    light->level.setValue (2);
    EXPECT_TRUE (list.applyPreset (*light, *preset));
    EXPECT_EQ (light->level.getValue(), 8);
}

//==============================================================================
/** A light, its preset list holding "Bright" (level 9), and a selector with Bright selected. */
class StandardPresetSelector : public StandardPreset
{
protected:
    StandardPresetSelector()
    {
        light = make<StandardTestLight> ("StandardTestLight");
        list = make<StandardTestLightPresets> ("StandardTestLightPresets");
        // Set before the preset is created, because creating it stores the light's current level;
        // this is how Bright comes to hold 9.
        light->level.setValue (9);
        bright = dynamic_cast<StandardTestLevelPreset*> (list->createPreset (*light, "Bright", nullptr));

        selector.light = light;
        selector.list = list;
        selector.selectPreset ("Bright", Notify::yes);
        // Comes last because declaring the dependencies dereferences the light, which therefore
        // has to be set first.
        selector.refreshDependencies();
    }

    StandardTestLight* light = nullptr;
    StandardTestLightPresets* list = nullptr;
    // Owned by the list, so the pointer is valid as long as the list keeps the preset.
    StandardTestLevelPreset* bright = nullptr;
    // As a member of the derived fixture it is destroyed before the base destructor releases the
    // light and the list it points to.
    StandardTestLightSelector selector;
};

TEST_F (StandardPresetSelector, ModifiedFollowsRelevantEditableChangesOfWatchedVariables)
{
    EXPECT_FALSE (selector.modified.getValue());
    EXPECT_EQ (selector.getSelectedPresetName(), "Bright");
    EXPECT_EQ (selector.getModifiedDependencies().getSelector(), &selector);

    light->enabled.setValue (false);    // not watched
    EXPECT_FALSE (selector.modified.getValue());

    light->label.setValue ("Renamed");  // watched, but not relevant
    EXPECT_FALSE (selector.modified.getValue());

    light->serial.setValue (3);         // watched, relevant, but read-only: not an edit
    EXPECT_FALSE (selector.modified.getValue());

    // Counts the changes of the flag, not of the level: the level is edited twice, to 4 and to 6,
    // but the flag turns true once and the second edit finds it already set.
    ChangeCounter counter;
    counter.attach (selector.modified);
    light->level.setValue (4);
    EXPECT_TRUE (selector.modified.getValue());
    light->level.setValue (6);
    EXPECT_EQ (counter.of (selector.modified), 1);
    counter.detachFromAll();

    // Selecting the same preset again also clears the flag, although the level is still 6.
    selector.selectPreset ("Bright", Notify::yes);
    EXPECT_FALSE (selector.modified.getValue());
}

TEST_F (StandardPresetSelector, RefreshingDependenciesForgetsTheOldOnes)
{
    EXPECT_TRUE (selector.getModifiedDependencies().isObserving (light->label));

    // Takes effect only through the refresh on the next line, which drops the old dependencies and
    // declares the current ones.
    selector.watchLabel = false;
    selector.refreshDependencies();
    EXPECT_FALSE (selector.getModifiedDependencies().isObserving (light->label));
    EXPECT_TRUE (selector.getModifiedDependencies().isObserving (light->level));

    // A watcher without selector hears changes and does nothing with them.
    PresetSelector::PresetModifiedDependencies orphan (nullptr);
    // Both watchers now observe the level, so the change from 9 to 1 reaches each of them, and the
    // one without a selector must not touch its null pointer.
    orphan.declareDependency (light->level);
    light->level.setValue (1);
    EXPECT_TRUE (selector.modified.getValue());     // the selector's own watcher still works
    // Stops observing while the light still exists.
    orphan.clearDependencies();
}

TEST_F (StandardPresetSelector, OverridingStoresTheTargetIntoTheSelectedPreset)
{
    // Departs from Bright, which holds 9, and so sets the modified flag.
    light->level.setValue (3);
    ASSERT_TRUE (selector.modified.getValue());

    AnsweringContext context (AnsweringContext::Answer::first);
    selector.savePreset (context);

    // The text ends with a bar and a space because only two options are offered and the third is
    // empty.
    EXPECT_EQ (context.asked, juce::StringArray ("Saving new preset. Please choose an option. | Override 'Bright' | Save as new preset | "));
    EXPECT_EQ (bright->level.getValue(), 3);
    // The vector holds true from the creation in the fixture and then false from this save, so the
    // last entry belongs to the override.
    EXPECT_EQ (bright->storedAsNew.back(), false);
    EXPECT_FALSE (selector.modified.getValue());
    EXPECT_EQ (selector.numSavedAsNew, 0);
    EXPECT_EQ (list->presets.getNumElements(), 1);
}

TEST_F (StandardPresetSelector, TheSecondOptionSavesANewPreset)
{
    light->level.setValue (3);
    AnsweringContext context (AnsweringContext::Answer::second);
    selector.savePreset (context);

    EXPECT_EQ (context.asked.size(), 1);
    EXPECT_EQ (selector.numSavedAsNew, 1);
    // The light's 3 went into the new preset, and Bright keeps its 9.
    EXPECT_EQ (bright->level.getValue(), 9);
    ASSERT_EQ (list->presets.getNumElements(), 2);
    // The name was still free, so it was used without a number.
    EXPECT_NE (list->findPreset ("Preset"), nullptr);
}

TEST_F (StandardPresetSelector, CancellingOrAContextThatCannotAskSavesNothing)
{
    light->level.setValue (3);

    AnsweringContext cancelling (AnsweringContext::Answer::cancel);
    selector.savePreset (cancelling);
    EXPECT_EQ (cancelling.asked.size(), 1);

    // The plain base context gives no usable answer, which has to count as cancelling and not as a
    // choice of the second option.
    ExecutionContext cannotAsk;
    selector.savePreset (cannotAsk);

    {
        ScopedServiceThread thread;     // the current context of a service cannot ask either
        selector.savePreset();
    }

    EXPECT_EQ (selector.numSavedAsNew, 0);
    EXPECT_EQ (bright->level.getValue(), 9);
    // Nothing was saved, so the light still differs from its preset and the flag stays set.
    EXPECT_TRUE (selector.modified.getValue());
    EXPECT_EQ (list->presets.getNumElements(), 1);
}

TEST_F (StandardPresetSelector, WithoutTheRightToOverrideItSavesANewPresetWithoutAsking)
{
    struct Case { const char* what; std::function<void()> setUp; };

    // Each case breaks exactly one of the conditions for overriding: a preset is selected, the
    // selector allows it, and the list that owns the preset is writable.
    const Case cases[] = {
        { "no selected preset",     [this] { selector.selected = "Missing"; } },
        { "selector refuses",       [this] { selector.allowOverride = false; } },
        { "list is not writable",   [this] { list->writable = false; } },
    };

    for (auto& c : cases)
    {
        // The cases share one fixture and change it, so everything they touch is put back before
        // the next one runs.
        selector.selected = "Bright";
        selector.allowOverride = true;
        list->writable = true;
        selector.numSavedAsNew = 0;
        c.setUp();

        AnsweringContext context (AnsweringContext::Answer::first);
        selector.savePreset (context);
        EXPECT_TRUE (context.asked.isEmpty()) << c.what;
        EXPECT_EQ (selector.numSavedAsNew, 1) << c.what;
        EXPECT_EQ (bright->level.getValue(), 9) << c.what;
    }

    // A preset that no list owns may be overridden.
    StandardTestLevelPreset loose;
    loose.name.setValue ("Loose");
    // Returns a fixed preset instead of looking up a name, so the selected preset need not be in
    // the list.
    struct LooseSelector : StandardTestLightSelector
    {
        Preset* preset = nullptr;
        Preset* getSelectedPreset() override    { return preset; }
    } looseSelector;
    looseSelector.light = light;
    // The last case left this list read-only. That does not prevent the override below, because
    // the list does not own the loose preset.
    looseSelector.list = list;
    looseSelector.preset = &loose;

    AnsweringContext context (AnsweringContext::Answer::first);
    light->level.setValue (12);
    looseSelector.savePreset (context);
    EXPECT_EQ (context.asked.size(), 1);
    EXPECT_EQ (loose.level.getValue(), 12);
}

} // namespace
} // namespace zek::standardtest
