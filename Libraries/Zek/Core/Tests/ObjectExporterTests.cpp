/*
 * Checks how objects are written out as State trees and reduced to hashes. Tests set up sample
 * objects, export them with different options and read the resulting tree back by variable name,
 * looking at what was left out as closely as at what was written. One test drives the writer calls
 * directly, without an object, and the last ones send the same kind of calls to an exporter that
 * folds them into a number. The sample classes come from a model that the fixture keeps alive
 * around each test.
 */
#include "Zek/Core/Tests/ObjectStateTestClasses.h"
#include "Zek/Core/Tests/TestClasses.h"

#include "Zek/Core/ClassExpression.h"

#include <gtest/gtest.h>

#include <cstring>

namespace zek::test::objectstate
{
namespace
{

//==============================================================================
const ClassExpression* expressionOf (const char* className)
{
    // An unknown class name gives null instead of a crash. Expressions are compared by pointer, so
    // a match means the registered class's own expression.
    auto* cls = findClass (className);
    return cls != nullptr ? cls->getExpression() : nullptr;
}

// Keeps the order of the State, so comparing the result with a list checks the order of the
// variables as well as their presence.
juce::StringArray variableNamesOf (const State& state)
{
    juce::StringArray names;

    for (int i = 0; i < state.getNumVariables(); ++i)
        names.add (state.getVariableName (i));

    return names;
}

class CoreObjectExporter : public ::testing::Test
{
protected:
    // Created before the test body and destroyed after it, so the sample objects, which are locals
    // of the body, are gone before their classes are.
    ScopedObjectStateModel model;
};

//==============================================================================
TEST_F (CoreObjectExporter, OmittedDefaultsLeaveTheRootVoidAndDropDefaultVariables)
{
    auto settings = createSample<SampleSettings> ("SampleSettings");
    ASSERT_NE (settings, nullptr);
    // A uid is given explicitly so that the test can see it survive when all values are omitted.
    settings->setUid (0x51);

    // Everything at its default: the root keeps its uid and class, but no value.
    const auto untouched = Object::exportState (*settings, true, true);
    EXPECT_TRUE (untouched->isVoid());
    EXPECT_EQ (untouched->uid, 0x51u);
    EXPECT_EQ (untouched->getClassExpression(), expressionOf ("SampleSettings"));

    // One variable off its default: only that one is written. The nested item is compared with the
    // item of the default instance (its declared size 7), so a changed name alone leaves only the name.
    settings->level.set (5);
    settings->item.name.set ("bolt");

    // The first flag asks for defaults to be omitted, the second for the class to be named. The
    // level is now 5 instead of its default 42, while the label is untouched and therefore missing
    // from the expected names.
    const auto changed = Object::exportState (*settings, true, true);
    ASSERT_EQ (changed->getType(), State::Type::variables);
    EXPECT_EQ (variableNamesOf (*changed), juce::StringArray ("level", "item"));
    EXPECT_EQ (changed->findVariableValue ("level")->getInteger(), 5);

    const auto item = changed->findVariableValue ("item");
    ASSERT_EQ (item->getType(), State::Type::variables);
    // The size is absent because it still equals 7, the default within SampleSettings, and not
    // because it equals the item class's own default of 3.
    EXPECT_EQ (variableNamesOf (*item), juce::StringArray ("name"));
    EXPECT_EQ (item->findVariableValue ("name")->getString(), "bolt");
}

TEST_F (CoreObjectExporter, ReadOnlyVariablesOnlyWithTheFlagAndInternalOnesNever)
{
    auto settings = createSample<SampleSettings> ("SampleSettings");
    ASSERT_NE (settings, nullptr);
    // Both the internal and the read-only variable get values off their defaults, so their absence
    // below cannot be explained by omitted defaults.
    settings->secret.set (99);
    settings->serial.set (1234);
    settings->setNumChanges (17);

    const auto plain = StateObjectExporter::objectToState (*settings, 0, true);
    // The label appears although it is at its default, since no flag asks for omission. The serial
    // and secret variables are kept out by their kind.
    EXPECT_EQ (variableNamesOf (*plain), juce::StringArray ("level", "label", "item"));
    // -1 means that no change count was recorded, which the importer treats differently from a
    // count of 0.
    EXPECT_EQ (plain->getNumChanges(), -1);

    const auto mirrored = StateObjectExporter::objectToMirroringState (*settings, true, false);
    // The flag for read-only variables lets serial in at its place between label and item. Even
    // then secret stays out.
    EXPECT_EQ (variableNamesOf (*mirrored), juce::StringArray ("level", "label", "serial", "item"));
    EXPECT_EQ (mirrored->findVariableValue ("serial")->getInteger(), 1234);
    EXPECT_EQ (mirrored->getClassExpression(), expressionOf ("SampleSettings"));

    // Change counters are written for every object, embedded ones too.
    EXPECT_EQ (mirrored->getNumChanges(), 17);
    EXPECT_EQ (mirrored->findVariableValue ("level")->getNumChanges(), settings->level.getNumChanges());

    const auto withoutReadOnly = StateObjectExporter::objectToMirroringState (*settings, false, true);
    EXPECT_EQ (variableNamesOf (*withoutReadOnly), juce::StringArray ("level", "label", "item"));
}

TEST_F (CoreObjectExporter, UidsAreWrittenForRootsOnlyAndNotWithOmitUids)
{
    auto settings = createSample<SampleSettings> ("SampleSettings");
    ASSERT_NE (settings, nullptr);
    settings->setUid (0x51);
    settings->level.setUid (0x99);   // a variable never carries a uid, even when one was stored

    const auto state = StateObjectExporter::objectToState (*settings, 0, false);
    EXPECT_EQ (state->uid, 0x51u);
    // The last argument decides whether the class is named. The root's uid is written
    // independently of it.
    EXPECT_EQ (state->getClassExpression(), nullptr);
    EXPECT_EQ (state->findVariableValue ("level")->uid, 0u);

    const auto anonymous = StateObjectExporter::objectToState (*settings, ObjectExporter::omitUids, true);
    // Leaving out the uid does not affect the class: the two are controlled separately.
    EXPECT_EQ (anonymous->uid, 0u);
    EXPECT_EQ (anonymous->getClassExpression(), expressionOf ("SampleSettings"));
}

TEST_F (CoreObjectExporter, OwnedObjectsAreNestedReferencedOrNull)
{
    auto holder = createSample<SampleHolder> ("SampleHolder");
    ASSERT_NE (holder, nullptr);

    // A null owned object is a null reference, with or without exportReferences.
    for (auto flags : { 0u, (juce::uint32) ObjectExporter::exportReferences })
    {
        // With nothing held there is no State to nest, so both ways of exporting end in a
        // reference to uid 0.
        const auto state = StateObjectExporter::objectToState (*holder, flags, true);
        const auto held = state->findVariableValue ("held");
        ASSERT_NE (held, nullptr);
        EXPECT_EQ (held->getType(), State::Type::weakPointer);
        EXPECT_EQ (held->getWeakPointer(), 0u);
    }

    // The item gets a uid and a size off its default, so that the reference and the nested form
    // can each be recognised by a value of their own.
    auto* item = findClass ("SampleItem")->createObject (holder.get());
    item->setUid (0x77);
    static_cast<SampleItem*> (item)->size.set (12);
    holder->setHeld (item);

    const auto referenced = StateObjectExporter::objectToState (*holder, ObjectExporter::exportReferences, true);
    EXPECT_EQ (referenced->findVariableValue ("held")->getType(), State::Type::weakPointer);
    // Only the uid is written. The item's size is not in the tree, so a reader has to find object
    // 0x77 elsewhere.
    EXPECT_EQ (referenced->findVariableValue ("held")->getWeakPointer(), 0x77u);

    // Nested: the owned object is not embedded, so it carries its uid, and its class is left out
    // because the holder declares exactly that class.
    const auto nested = StateObjectExporter::objectToState (*holder, 0, true);
    const auto owned = nested->findVariableValue ("held");
    ASSERT_EQ (owned->getType(), State::Type::ownedPointer);
    const auto child = owned->getOwnedState();
    ASSERT_NE (child, nullptr);
    EXPECT_EQ (child->uid, 0x77u);
    EXPECT_EQ (child->getClassExpression(), nullptr);
    EXPECT_EQ (child->findVariableValue ("size")->getInteger(), 12);

    // An owned object is never compared with a default, but its own variables are swept.
    static_cast<SampleItem*> (item)->size.set (3);
    const auto swept = StateObjectExporter::objectToState (*holder, ObjectExporter::omitDefaultValues, true);
    const auto sweptChild = swept->findVariableValue ("held")->getOwnedState();
    ASSERT_NE (sweptChild, nullptr);
    // The name was never set and the size is back at 3, so both variables are swept away and the
    // child is void. Its uid must remain, or the object would lose its identity.
    EXPECT_TRUE (sweptChild->isVoid());
    EXPECT_EQ (sweptChild->uid, 0x77u);
    // The void child does not make held disappear: that an object exists is information in itself.
    // The title, still at its default, is dropped.
    EXPECT_EQ (variableNamesOf (*swept), juce::StringArray ("held"));

    // An object of a subclass of the declared class names its class.
    auto* special = findClass ("SampleSpecialItem")->createObject (holder.get());
    // Replaces the first item in the holder. From here on item is not used again.
    holder->setHeld (special);

    const auto subclassed = StateObjectExporter::objectToState (*holder, 0, true);
    const auto specialChild = subclassed->findVariableValue ("held")->getOwnedState();
    ASSERT_NE (specialChild, nullptr);
    EXPECT_EQ (specialChild->getClassExpression(), expressionOf ("SampleSpecialItem"));
    // Variables of the base class come first, followed by the one that the subclass adds.
    EXPECT_EQ (variableNamesOf (*specialChild), juce::StringArray ("name", "size", "extra"));
}

TEST_F (CoreObjectExporter, AnObjectWithoutClassIsReportedAndWrittenWithoutOne)
{
    // The capture has to exist before the export, since the report is made while the object is
    // being written.
    ScopedReportCapture capture;
    UnlistedObject object;

    const auto state = StateObjectExporter::objectToState (object, 0, true);
    EXPECT_EQ (state->getClassExpression(), nullptr);

    const auto lines = capture.getLines();
    ASSERT_EQ (lines.size(), 1);
    EXPECT_TRUE (lines[0].startsWith ("Error: Error: object ")) << lines[0];
    EXPECT_TRUE (lines[0].endsWith ("UnlistedObjecthas no class")) << lines[0];

    // Without class, nothing is asked and nothing reported.
    StateObjectExporter::objectToState (object, 0, false);
    // The capture keeps collecting, so a count that is still 1 proves that the second export added
    // no line.
    EXPECT_EQ (capture.getLines().size(), 1);
}

TEST_F (CoreObjectExporter, WritersBuildTheTreeInPlace)
{
    // Each writer call below appends one variable to the exporter's root, in call order. The test
    // later relies on that order to reach the last variable by index.
    StateObjectExporter exporter (0);
    const auto shared = makeState (juce::int64 (8));
    const char bytes[] = { 1, 2, 3, 4 };

    exporter.writeBooleanVariable ("flag", true);
    exporter.writeIntegerVariable ("small", juce::int32 (-2));
    // 0.5 is exact in both float and double, so widening it does not change the value and an exact
    // comparison is valid.
    exporter.writeRealVariable ("ratio", 0.5f);
    // The accented letter is two bytes of UTF-8. The expected string is decoded explicitly, so a
    // writer that took the bytes as single characters would fail.
    exporter.writeStringVariable ("text", "caf\xc3\xa9");
    exporter.writeWeakPointerVariable ("ref", 0x42);
    exporter.writeStateVariable ("shared", shared);
    // The variable is still created, only without a value, so it counts towards the total of ten.
    exporter.writeStateVariable ("none", StatePtr());
    exporter.writeBufferVariable ("copied", sizeof (bytes), bytes, true);
    // The last argument decides between copying and referring. With false only the address is
    // kept, so the array must outlive every use of the tree.
    exporter.writeBufferVariable ("referred", sizeof (bytes), bytes, false);

    {
        // The surrounding braces end this scope, and with it the unnamed variable, before the root
        // is read. The integer goes into the owned State and not into the variable itself.
        const ObjectExporter::VariableScope scope (exporter, "");
        exporter.beginOwnedState ("SampleItem");
        exporter.writeInteger (5);
        exporter.endVariable();
    }

    const auto root = exporter.getRootState();
    // Nine named variables and the unnamed one.
    ASSERT_EQ (root->getNumVariables(), 10);

    EXPECT_TRUE (root->findVariableValue ("flag")->getBoolean());
    EXPECT_EQ (root->findVariableValue ("small")->getInteger(), -2);
    EXPECT_EQ (root->findVariableValue ("ratio")->getReal(), 0.5);
    EXPECT_EQ (root->findVariableValue ("text")->getString(), juce::String (juce::CharPointer_UTF8 ("caf\xc3\xa9")));
    EXPECT_EQ (root->findVariableValue ("ref")->getWeakPointer(), 0x42u);

    // States are shared, not copied; a null State writes nothing.
    EXPECT_EQ (root->findVariableValue ("shared")->getOwnedState(), shared);
    EXPECT_TRUE (root->findVariableValue ("none")->isVoid());

    auto* copied = root->findVariableValue ("copied")->getBuffer();
    auto* referred = root->findVariableValue ("referred")->getBuffer();
    ASSERT_NE (copied, nullptr);
    ASSERT_NE (referred, nullptr);
    EXPECT_TRUE (copied->ownsBytes());
    // Different addresses with equal contents prove a copy. The other buffer shows the array's own
    // address.
    EXPECT_NE (copied->getData(), (const void*) bytes);
    EXPECT_EQ (std::memcmp (copied->getData(), bytes, sizeof (bytes)), 0);
    EXPECT_FALSE (referred->ownsBytes());
    EXPECT_EQ (referred->getData(), (const void*) bytes);

    // Index 9 is the last of ten.
    const auto unnamed = root->getVariableValue (9);
    EXPECT_EQ (root->getVariableName (9), "");
    ASSERT_EQ (unnamed->getType(), State::Type::ownedPointer);
    EXPECT_EQ (unnamed->getOwnedState()->getClassExpression(), expressionOf ("SampleItem"));
    EXPECT_EQ (unnamed->getOwnedState()->getInteger(), 5);
}

//==============================================================================
// The hash of a single item folded into seed 0: FNV-1a over its bytes, then the combining step.
juce::uint64 foldedItem (const void* bytes, size_t size)
{
    // The starting value matters even for short input: every byte is mixed into it. The order
    // inside the loop, exclusive or before multiplication, is what separates FNV-1a from FNV-1.
    juce::uint64 h = 0xcbf29ce484222325ULL;

    for (size_t i = 0; i < size; ++i)
    {
        h ^= static_cast<const juce::uint8*> (bytes)[i];
        h *= 0x100000001b3ULL;
    }

    // With seed 0 both shifted terms vanish and the result is simply h + 0x9e3779b9. The full form
    // is kept so that it can be compared with the general combining step.
    const juce::uint64 seed = 0;
    return seed ^ (h + 0x9e3779b9ULL + (seed << 6) + (seed >> 2));
}

TEST_F (CoreObjectExporter, HashOfALeafFollowsTheItemFormula)
{
    auto text = createSample<SampleText> ("SampleText");
    ASSERT_NE (text, nullptr);
    text->set ("abc");

    const auto code = (juce::uint64) juce::String ("abc").hashCode64();
    juce::uint8 littleEndian[8];

    // Puts the lowest byte first by shifting, whatever the byte order of the machine. A code of
    // 0x0102 would give 02, 01 and six zeros.
    for (int i = 0; i < 8; ++i)
        littleEndian[i] = (juce::uint8) (code >> (8 * i));

    EXPECT_EQ (text->computeHash(), foldedItem (littleEndian, 8));

    // A boolean counts as a single byte with the value 1, not as a wider integer. More bytes would
    // give another hash.
    const juce::uint8 one = 1;
    ComputeHashObjectExporter exporter;
    exporter.writeBoolean (true);
    EXPECT_EQ (exporter.getHash(), foldedItem (&one, 1));
}

TEST_F (CoreObjectExporter, HashComparesValuesButHeldObjectsByIdentity)
{
    auto a = createSample<SampleSettings> ("SampleSettings");
    auto b = createSample<SampleSettings> ("SampleSettings");
    ASSERT_NE (a, nullptr);
    ASSERT_NE (b, nullptr);

    // The baseline: without it the inequalities below would prove nothing about the variable that
    // was changed.
    EXPECT_EQ (a->computeHash(), b->computeHash());

    // Read-only variables count; internal ones do not.
    b->serial.set (1);
    EXPECT_NE (a->computeHash(), b->computeHash());
    // Restores serial so that secret is the only difference left. The equality that follows also
    // shows that having been set and reset leaves no trace in the hash.
    b->serial.set (0);
    b->secret.set (1);
    EXPECT_EQ (a->computeHash(), b->computeHash());
    b->item.name.set ("x");
    // The embedded item contributes its values, unlike a held object, which is told apart by
    // identity.
    EXPECT_NE (a->computeHash(), b->computeHash());

    // +0.0 and -0.0 hash alike; names of variables count.
    auto hashOf = [] (auto write)
    {
        // A hash builds up over the calls made to one exporter, so each sequence of writes needs a
        // fresh one.
        ComputeHashObjectExporter exporter;
        write (exporter);
        return exporter.getHash();
    };

    // The two zeros compare equal but have different bit patterns, so hashing the raw bytes would
    // separate them.
    EXPECT_EQ (hashOf ([] (ObjectExporter& e) { e.writeReal (0.0); }), hashOf ([] (ObjectExporter& e) { e.writeReal (-0.0); }));
    EXPECT_NE (hashOf ([] (ObjectExporter& e) { e.writeReal (0.0); }), hashOf ([] (ObjectExporter& e) { e.writeReal (1.0); }));
    EXPECT_NE (hashOf ([] (ObjectExporter& e) { e.writeIntegerVariable ("a", 1); }),
               hashOf ([] (ObjectExporter& e) { e.writeIntegerVariable ("b", 1); }));

    // Equal States hash alike; equal bytes at two addresses do not.
    EXPECT_EQ (hashOf ([] (ObjectExporter& e) { e.writeState (makeState (juce::String ("s"))); }),
               hashOf ([] (ObjectExporter& e) { e.writeState (makeState (juce::String ("s"))); }));

    // Two arrays with the same contents at different addresses. They are written without copying,
    // and the hashes are expected to differ.
    const char first[] = { 1, 2 };
    const char second[] = { 1, 2 };
    EXPECT_NE (hashOf ([&] (ObjectExporter& e) { e.writeBuffer (2, first, false); }),
               hashOf ([&] (ObjectExporter& e) { e.writeBuffer (2, second, false); }));

    // Two holders of equal but distinct items differ.
    auto holderA = createSample<SampleHolder> ("SampleHolder");
    auto holderB = createSample<SampleHolder> ("SampleHolder");
    holderA->setHeld (findClass ("SampleItem")->createObject (holderA.get()));
    holderB->setHeld (findClass ("SampleItem")->createObject (holderB.get()));
    // Establishes that the items agree in value, so the differing hashes below can only come from
    // their identity.
    ASSERT_TRUE (holderA->held->equals (*holderB->held));
    EXPECT_NE (holderA->computeHash(), holderB->computeHash());
}

} // namespace
} // namespace zek::test::objectstate
