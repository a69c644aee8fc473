/*
 * Exercises the object map through a composition that holds one, and string vectors on their own.
 * The fixture builds a model, a report capture and an object space, then attaches a fresh
 * composition whose widgets map most tests fill with newWidget and newString. The tests follow
 * ownership, change signals and key lookup, then export maps to a State and load them back. Change
 * counters and deletion watchers are attached just before the step under test, so that setup does
 * not count.
 */
#include "Zek/Container/Tests/VectorTestSupport.h"

#include "Zek/Core/DebugOutput.h"
#include "Zek/Core/ObjectImporter.h"

namespace zek::vectortest
{

using zek::test::ScopedReportCapture;

//==============================================================================
class ContainerMap : public ::testing::Test
{
protected:
    // The order of these members matters: they are constructed from top to bottom and destroyed in
    // reverse, so the model outlives the capture and the space. The composition is released in
    // TearDown, before any of them goes.
    ScopedVectorModel model;
    ScopedReportCapture capture;
    ObjectSpace space;
    TestComposition* composition = nullptr;

    void SetUp() override
    {
        composition = static_cast<TestComposition*> (TestCompositionClass::getInstance()->createObject (nullptr));
        // A created object starts without a reference; this one keeps the composition alive until
        // TearDown gives it back.
        composition->addReference();
        composition->attach (&space, nullptr, nullptr);
    }

    void TearDown() override
    {
        composition->releaseReference (true);
    }

    ObjectMap& widgets()    { return composition->widgets; }

    // The widget is returned without a reference, and the map that receives it becomes its owner.
    // The label is set silently so that preparing a widget signals nothing.
    TestWidget* newWidget (const juce::String& label)
    {
        auto* widget = static_cast<TestWidget*> (TestWidgetClass::getInstance()->createObject (nullptr));
        widget->label.setValue (label, Notify::no);
        return widget;
    }

    // Loading through the captured service's context lets a test check afterwards that nothing was
    // reported.
    ExecutionContext& context()     { return capture.getService().getExecutionContext(); }
};

TEST_F (ContainerMap, AnEqualKeyReplacesTheEntryAndReleasesTheOldValue)
{
    ChangeCounter counter;
    counter.attach (widgets());
    DeletionWatcher watcher;

    auto* first = newWidget ("first");
    watcher.attach (*first);
    widgets().set (newString ("a"), first, true);
    EXPECT_TRUE (first->isAttached()) << "an attached map takes its values into its space";
    EXPECT_EQ (first->getParent(), &widgets());

    auto* second = newWidget ("second");
    widgets().set (newString ("a"), second, true);

    EXPECT_EQ (widgets().size(), 1u);
    EXPECT_TRUE (watcher.wasDeleted (*first));
    // One change for the first set and one for the replacement: swapping a value is not signalled
    // as a removal plus an insertion.
    EXPECT_EQ (counter.of (widgets()), 2);

    // A fresh string of the same text is the same key.
    StringObject probe ("a");
    EXPECT_EQ (widgets().find (probe), second);
    StringObject absent ("b");
    EXPECT_EQ (widgets().find (absent), nullptr);
    // Removing a key that is not there signals nothing even with the notify flag set, so the count
    // stays at 2 and the real removal below makes it 3.
    widgets().remove (absent, true);
    EXPECT_EQ (counter.of (widgets()), 2);

    widgets().remove (probe, true);
    EXPECT_EQ (widgets().size(), 0u);
    EXPECT_EQ (counter.of (widgets()), 3);
    counter.detachAll();
}

TEST_F (ContainerMap, SettingTheKeyAndValueItAlreadyHoldsKeepsThemAlive)
{
    auto* key = newString ("k");
    auto* value = newWidget ("v");
    widgets().set (key, value, false);

    DeletionWatcher watcher;
    watcher.attach (*key);
    watcher.attach (*value);

    // The map holds the only reference to both objects. Letting go of the old entry before taking
    // hold of the new one would destroy the very key and value being set.
    widgets().set (key, value, true);

    EXPECT_TRUE (watcher.deleted.empty());
    ASSERT_EQ (widgets().size(), 1u);
    EXPECT_EQ (widgets().getEntries().front().key, key);
    EXPECT_EQ (key->getReferenceCount(), 1);
    EXPECT_EQ (value->getReferenceCount(), 1);
    EXPECT_EQ (key->getParent(), &widgets());
    EXPECT_EQ (value->getParent(), &widgets());
}

TEST_F (ContainerMap, GetOrCreateMakesOneDefaultValueOnce)
{
    ChangeCounter counter;
    counter.attach (widgets());

    StringObject key ("x");
    // The key lives on the stack, so the map could not own it; it must store a key of its own.
    auto* created = widgets().getOrCreate (key);
    ASSERT_NE (dynamic_cast<TestWidget*> (created), nullptr);
    EXPECT_EQ (counter.of (widgets()), 1);
    EXPECT_NE (widgets().getEntries().front().key, &key) << "the map holds its own copy of the key";

    // The second call finds the entry, so it creates nothing and signals no further change.
    EXPECT_EQ (widgets().getOrCreate (key), created);
    EXPECT_EQ (counter.of (widgets()), 1);

    // Handing over a key that is already present gives the present value and disposes of the key.
    EXPECT_EQ (widgets().insertKey (newString ("x"), true), created);
    EXPECT_EQ (widgets().size(), 1u);
    counter.detachAll();
}

TEST_F (ContainerMap, TextFormAndClassesFollowTheDeclaration)
{
    auto* value = newWidget ("w");
    widgets().set (newString ("a"), value, false);

    // The expected text is put together from the key's and the value's own toString, so the test
    // fixes only the braces and the equals sign of the map.
    EXPECT_EQ (widgets().toString(), "{" + StringObject ("a").toString() + " = " + value->toString() + "}");
    EXPECT_EQ (widgets().getKeyClass(), findClass ("String"));
    EXPECT_EQ (widgets().getValueClass(), TestWidgetClass::getInstance());

    auto* cls = findClass ("Map({key=String,value=TestWidget})");
    ASSERT_NE (cls, nullptr);
    EXPECT_EQ (cls->getName(), "List of Widgets per " + findClass ("String")->getName());
    EXPECT_TRUE (cls->inheritsFrom (ObjectMapClass::getInstance()));

    NamedObjectMap named;
    EXPECT_EQ (named.getClass(), NamedObjectMapClass::getInstance());
    EXPECT_EQ (named.getKeyClass(), findClass ("String"));
}

TEST_F (ContainerMap, ReloadingItsOwnExportKeepsValuesAndChangesNothing)
{
    auto* a = newWidget ("A");
    auto* b = newWidget ("B");
    widgets().set (newString ("a"), a, false);
    widgets().set (newString ("b"), b, false);

    const auto state = StateObjectExporter::objectToState (widgets(), 0, true);

    // The one exported state is tried in each form that carriedForms gives, and the same map is
    // loaded again every time.
    for (auto& carried : carriedForms (state))
    {
        ChangeCounter counter;
        counter.attach (widgets());

        EXPECT_TRUE (loadObjectFromState (widgets(), context(), carried, false));
        StringObject keyA ("a"), keyB ("b");
        // These compare addresses: loading must match entries by key and keep the existing
        // widgets, not put equal new ones in their place.
        EXPECT_EQ (widgets().find (keyA), a);
        EXPECT_EQ (widgets().find (keyB), b);
        EXPECT_EQ (counter.of (widgets()), 0);
        counter.detachAll();
    }

    EXPECT_TRUE (capture.getText().isEmpty()) << capture.getText();
}

TEST_F (ContainerMap, WholeHolderRoundTripsThroughTextAndBinary)
{
    composition->layers.append (newLayer ("L1", 3), false);
    composition->widgets.set (newString ("a"), newWidget ("A"), false);
    composition->widgets.set (newString ("b"), newWidget ("B"), false);

    const auto state = StateObjectExporter::objectToState (*composition, 0, true);

    for (auto& carried : carriedForms (state))
    {
        auto* copy = static_cast<TestComposition*> (TestCompositionClass::getInstance()->createObject (nullptr));
        copy->addReference();

        EXPECT_TRUE (loadObjectFromState (*copy, context(), carried, false));
        EXPECT_TRUE (copy->widgets.equals (composition->widgets)) << copy->widgets.toString();
        EXPECT_TRUE (copy->layers.equals (composition->layers)) << copy->layers.toString();
        StringObject key ("b");
        ASSERT_NE (copy->widgets.find (key), nullptr);
        // The loaded value must belong to the copy's map and not to the map it was exported from.
        EXPECT_EQ (copy->widgets.find (key)->getParent(), &copy->widgets);

        copy->releaseReference (true);
    }

    EXPECT_TRUE (capture.getText().isEmpty()) << capture.getText();
}

TEST_F (ContainerMap, ADuplicateKeyInALoadedStateKeepsTheFirstEntry)
{
    juce::StringArray debugLines;
    auto previous = setDebugOutputSink ([&] (const juce::String& line) { debugLines.add (line); });

    // Two exports of one entry each under the same key, joined into one State, then an entry without key.
    const auto exportOne = [this] (const juce::String& label)
    {
        auto* other = static_cast<ObjectMap*> (findClass ("Map({key=String,value=TestWidget})")->createObject (nullptr));
        other->addReference();
        other->set (newString ("k"), newWidget (label), false);
        auto exported = StateObjectExporter::objectToState (*other, 0, false);
        other->releaseReference (true);
        return exported;
    };

    auto state = exportOne ("first");
    ASSERT_EQ (state->getNumVariables(), 1);
    // An exported map has one variable per entry, so index 0 is the whole second entry. It is
    // added without a name, next to the first one with the same key "k".
    state->addVariable ({}, exportOne ("second")->getVariableValue (0));

    auto keyless = exportOne ("no key");
    auto* keylessEntry = keyless->getVariableValuePointer (0);
    juce::String errors;
    ToStringExecutionContext parseContext (errors);
    auto valueOnly = State::readFromText (parseContext, "{}", "test");
    ASSERT_NE (valueOnly, nullptr) << errors;
    // Only the entry's variable at index 1, its value, is carried over, which leaves an entry with
    // no key.
    valueOnly->addVariable ("value", keylessEntry->getVariableValue (1));
    state->addVariable ({}, valueOnly);

    // The state now has three entries: "first", "second" under the same key, and the one without
    // key. Loading still reports success, and only "first" stays.
    EXPECT_TRUE (loadObjectFromState (widgets(), context(), state, false));
    // The sink refers to the local debugLines, so the previous one is put back once the load is
    // done.
    setDebugOutputSink (previous);

    ASSERT_EQ (widgets().size(), 1u);
    StringObject key ("k");
    auto* value = dynamic_cast<TestWidget*> (widgets().find (key));
    ASSERT_NE (value, nullptr);
    EXPECT_EQ (value->label.getValue(), "first");

    // Two entries were dropped but one line is expected, the one about the repeated key; the entry
    // without key is passed over without a debug line.
    ASSERT_EQ (debugLines.size(), 1);
    EXPECT_TRUE (debugLines[0].startsWith ("FATAL Error: key is not unique!! Friendly name = ")) << debugLines[0];
}

TEST_F (ContainerMap, CopyGoesThroughAStateAndLeavesTheSourcesObjectsAlone)
{
    auto* a = newWidget ("A");
    widgets().set (newString ("a"), a, false);

    auto* target = static_cast<ObjectMap*> (findClass ("Map({key=String,value=TestWidget})")->createObject (nullptr));
    target->addReference();
    target->attach (&space, nullptr, nullptr);

    EXPECT_TRUE (widgets().copyTo (*target));
    EXPECT_TRUE (target->equals (widgets()));
    StringObject key ("a");
    // The copy has an equal widget of its own with another uid, while the source's widget keeps
    // its parent.
    EXPECT_NE (target->find (key), a);
    EXPECT_EQ (a->getParent(), &widgets());
    EXPECT_NE (target->find (key)->getUid(), a->getUid());

    target->releaseReference (true);
}

//==============================================================================
TEST (ContainerStringVector, SetStringsResizesSilentlyThenNotifiesOnce)
{
    ScopedVectorModel model;
    StringVector strings (juce::StringArray { "a", "b", "c" });
    EXPECT_EQ (strings.getClass(), StringVectorClass::getInstance());
    EXPECT_TRUE (strings.getClass()->inheritsFrom (findClass ("OwnedVector(String)")));
    EXPECT_NE (StringVectorClass::getInstance(), findClass ("OwnedVector(String)"));

    ChangeCounter counter;
    counter.attach (strings);
    // Going from three elements to two resizes the vector, which gives its single change at the
    // end. The new texts are signalled by the elements and do not add to the vector's count.
    strings.setStrings (juce::StringArray { "x", "y" }, true);

    EXPECT_EQ (strings.toStringArray(), (juce::StringArray { "x", "y" }));
    EXPECT_EQ (counter.of (strings), 1);
    EXPECT_EQ (strings.indexOfText ("y"), 1);
    EXPECT_FALSE (strings.containsText ("X"));

    strings.setStrings (juce::StringArray { "x", "y" }, true);
    EXPECT_EQ (counter.of (strings), 1) << "the same texts are no change";
    counter.detachAll();
}

} // namespace zek::vectortest
