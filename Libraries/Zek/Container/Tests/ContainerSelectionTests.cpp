/*
 * Drives ObjectSelection through the items that the fixture makes and holds, checking what the
 * selection contains and how many change signals it sends. A SelfChangeCounter is attached first,
 * so each count includes the signals of all steps after that point. Several tests pass false as
 * the notify argument to set up contents without moving the count. Selected objects stay owned by
 * the fixture: deleting one leaves a dead entry, which a later read or the service's update drops.
 * The later tests cover descriptions, queries over parents and classes, comparison, loading from
 * States and the generated classes.
 */
#include "ContainerTestSupport.h"

namespace zek::containertest
{
namespace
{

using ContainerSelection = ContainerModelTest;

//==============================================================================
TEST_F (ContainerSelection, AddHonoursOnlyIfAbsentAndClampsPositions)
{
    auto* a = makeItem ("A");
    auto* b = makeItem ("B");
    auto* c = makeItem ("C");

    ObjectSelection selection;
    SelfChangeCounter counter;
    counter.attach (selection);

    // The second argument asks for a change signal, the third refuses an object that is already
    // selected. The repeat on the next line is therefore neither added nor signalled, while the
    // call with the third argument false puts the same object in twice and signals again.
    selection.add (a, true, true, -1);
    selection.add (a, true, true, -1);
    EXPECT_EQ (selection.size(), 1u);
    EXPECT_EQ (counter.of (selection), 1);

    selection.add (a, true, false, -1);
    EXPECT_EQ (selection.size(), 2u);
    EXPECT_EQ (counter.of (selection), 2);

    selection.clear (false);
    selection.add (b, false, false, 0);     // position 0 on an empty selection appends
    selection.add (c, false, false, 99);    // beyond the end appends
    selection.add (a, false, false, 0);     // inserts first
    EXPECT_EQ (selection.getObjects(), (std::vector<Object*> { a, b, c }));
    EXPECT_EQ (selection.first(), a);
    EXPECT_EQ (selection.last(), c);
    EXPECT_EQ (selection.indexOf (c), 2);
    // An index past the end gives null, so callers can probe a position without checking the size
    // first.
    EXPECT_EQ (selection.get (7), nullptr);

    // Entries belong to the selection and are not attached.
    EXPECT_EQ (selection.getWeakPointer (0)->getParent(), &selection);
    EXPECT_EQ (selection.getWeakPointer (0)->getUid(), 0u);

    // Removing an entry leaves the selected object alone.
    selection.remove (b);
    EXPECT_EQ (selection.getObjects(), (std::vector<Object*> { a, c }));
    EXPECT_EQ (dynamic_cast<NameableObject*> (b)->name.getValue(), "B");
    selection.remove (b);                   // not selected: nothing
    EXPECT_EQ (selection.size(), 2u);
    // Locals are destroyed in reverse order, so the counter would go before the selection it
    // watches. Detaching here ends the link while both still exist.
    counter.detachFromAll();
}

TEST_F (ContainerSelection, SelectAndSetSendNothingWhenUnchanged)
{
    auto* a = makeItem ("A");
    auto* b = makeItem ("B");

    ObjectSelection selection;
    SelfChangeCounter counter;
    counter.attach (selection);

    selection.select (a);
    EXPECT_EQ (counter.of (selection), 1);
    selection.select (a);
    EXPECT_EQ (counter.of (selection), 1);

    selection.set ({ a, b });
    EXPECT_EQ (counter.of (selection), 2);
    selection.set ({ a, b });
    EXPECT_EQ (counter.of (selection), 2);
    // setReversed compares the resulting order, not the list passed in: { b, a } reversed is the
    // a, b already held, so the count stays at 2. Passing { a, b } next gives b, a, which is a
    // real change and the third signal.
    selection.setReversed ({ b, a });
    EXPECT_EQ (counter.of (selection), 2);
    selection.setReversed ({ a, b });
    EXPECT_EQ (selection.getObjects(), (std::vector<Object*> { b, a }));
    EXPECT_EQ (counter.of (selection), 3);
    counter.detachFromAll();
}

TEST_F (ContainerSelection, DeletedObjectsDropOutOnReadOrWhenTheTriggerIsDelivered)
{
    ScopedServiceThread thread;
    auto* a = makeItem ("A");
    auto* b = makeItem ("B");
    auto* c = makeItem ("C");

    ObjectSelection selection;
    // b is in the list twice, so one deletion has to drop two entries and still send a single
    // change.
    selection.set ({ a, b, c, b }, false);
    SelfChangeCounter counter;
    counter.attach (selection);

    // A read right after the deletion no longer sees it, and the selection sends one change.
    deleteItem (b);
    // Asked before contains(), because a read is what drops dead entries and sends the change.
    EXPECT_TRUE (selection.getCleanupTrigger().isPending());
    EXPECT_FALSE (selection.contains (b));
    EXPECT_EQ (selection.getObjects(), (std::vector<Object*> { a, c }));
    EXPECT_EQ (counter.of (selection), 1);

    // Without a read, the change comes when the service delivers the trigger; several deletions
    // in one step cost one change.
    auto* d = makeItem ("D");
    // Added without a signal, so the count stays at 1 and the next increase can come only from the
    // deletions.
    selection.add (d, false);
    deleteItem (a);
    deleteItem (d);
    // Only the counter is looked at here. Reading the selection before update() would do the
    // cleanup itself, and the delivery of the trigger would no longer be what is tested.
    EXPECT_EQ (counter.of (selection), 1);
    thread.getService().update();
    EXPECT_EQ (counter.of (selection), 2);
    EXPECT_EQ (selection.getObjects(), (std::vector<Object*> { c }));
    EXPECT_EQ (counter.of (selection), 2);
    counter.detachFromAll();
}

TEST_F (ContainerSelection, WithoutAutomaticRemovalADeadEntryStays)
{
    auto* a = makeItem ("A");
    auto* b = makeItem ("B");

    ObjectSelection selection;
    selection.setAutoRemoveDeleted (false);
    selection.set ({ a, b }, false);
    deleteItem (a);

    // The dead entry keeps its place and still counts, so b stays at index 1 instead of moving to
    // 0.
    EXPECT_EQ (selection.size(), 2u);
    EXPECT_EQ (selection.get (0), nullptr);
    EXPECT_EQ (selection.get (1), b);
    EXPECT_EQ (selection.getDescription(), "<null> and B");

    // Turned on again, the next read drops the entry lost meanwhile, without waiting for another loss.
    selection.setAutoRemoveDeleted (true);
    EXPECT_EQ (selection.getObjects(), (std::vector<Object*> { b }));
    deleteItem (b);
    // size() counts as a read as well: it drops the dead entry before it answers.
    EXPECT_EQ (selection.size(), 0u);
}

TEST_F (ContainerSelection, DescriptionsJoinNamesAndGroupByClass)
{
    ObjectSelection selection;
    EXPECT_EQ (selection.getDescription(), "<Empty selection>");

    auto* a = makeItem ("A");
    auto* b = makeItem ("B");
    auto* c = makeItem ("C");

    const struct { std::vector<Object*> objects; const char* text; } cases[] =
    {
        { { a }, "A" },
        { { a, b }, "A and B" },
        { { a, b, c }, "A, B and C" },
    };

    for (auto& k : cases)
    {
        selection.set (k.objects, false);
        EXPECT_EQ (selection.getDescription(), k.text);
        // toString() puts commas throughout, so the expected text is derived from the description:
        // "A, B and C" becomes "{A, B, C}".
        EXPECT_EQ (selection.toString(), "{" + juce::String (k.text).replace (" and ", ", ") + "}");
    }

    juce::StringArray lines;
    selection.describeByClass (lines);
    EXPECT_EQ (lines, juce::StringArray ("A, B and C"));

    // Two of one class and five of another: the first two by name, the rest counted.
    std::vector<Object*> mixed { a, b };

    for (int i = 0; i < 5; ++i)
        mixed.push_back (makeItem ("G" + juce::String (i), false, "ContainerTestOtherItem"));

    selection.set (mixed, false);
    lines.clear();
    selection.describeByClass (lines);
    // The group name comes from the class's friendlyName attribute, "Gadget", made plural, not
    // from the registered class name.
    EXPECT_EQ (lines, juce::StringArray ("A and B", "5 Gadgets"));
}

TEST_F (ContainerSelection, QueriesOverAncestorsClassesAndParents)
{
    auto* parent = makeItem ("parent");
    auto* x = makeItem ("x");
    auto* y = makeItem ("y");
    auto* gadget = makeItem ("g", false, "ContainerTestOtherItem");
    x->setParent (parent);
    y->setParent (parent);

    ObjectSelection selection;
    selection.set ({ x, y }, false);
    EXPECT_TRUE (selection.allHaveSameParent());
    EXPECT_TRUE (selection.allInheritFrom (findClass ("ContainerTestItem")));
    EXPECT_FALSE (selection.hasSingleOfClass (findClass ("ContainerTestItem")));
    EXPECT_EQ (selection.getCommonClass(), findClass ("ContainerTestItem"));

    std::set<Object*> parents;
    EXPECT_EQ (selection.getCommonParent (parents), parent);
    EXPECT_EQ (parents, (std::set<Object*> { parent }));

    ObjectSelection ancestors;
    ancestors.select (parent);
    EXPECT_EQ (ancestors.findSelectedAncestorOf (*x, false), parent);
    // Only parent is selected, so this is true because an object counts as its own descendant
    // while the second argument is false. With true it is left out and nothing matches.
    EXPECT_TRUE (ancestors.containsDescendantOf (*parent, false));
    EXPECT_FALSE (ancestors.containsDescendantOf (*parent, true));

    selection.add (gadget, false);
    // The gadget shares only the base class with x and y, and it has no parent, so both answers
    // change with this one entry.
    EXPECT_EQ (selection.getCommonClass(), findClass ("NameableObject"));
    EXPECT_FALSE (selection.allHaveSameParent());

    selection.removeDescendantsOfSelection (ancestors, false);
    EXPECT_EQ (selection.getObjects(), (std::vector<Object*> { gadget }));
    EXPECT_TRUE (selection.hasSingleOfClass (findClass ("ContainerTestOtherItem")));

    // The fixture releases its items in the order they were made, parent first, so x and y must
    // let go of it before that.
    x->setParent (nullptr);
    y->setParent (nullptr);
}

TEST_F (ContainerSelection, EqualsComparesIdentityAndEqualsUnderTheResolvedObjects)
{
    auto* a = makeItem ("same");
    auto* b = makeItem ("same");

    ObjectSelection first, second;
    first.select (a, false);
    second.select (b, false);

    EXPECT_FALSE (first.equals (second));

    // Under a predicate, two distinct but equal objects compare equal; different ones do not.
    IsReadonlyPredicate predicate (false);
    // The names match at this point, so the two objects count as equal although equals() tells
    // them apart. Renaming b below is enough to break it.
    EXPECT_TRUE (first.equalsUnder (second, predicate));
    dynamic_cast<NameableObject*> (b)->name.setValue ("other");
    EXPECT_FALSE (first.equalsUnder (second, predicate));

    // copyTo gives the same objects.
    ObjectSelection copy;
    EXPECT_TRUE (first.copyTo (copy));
    EXPECT_TRUE (copy.equals (first));
}

TEST_F (ContainerSelection, StatesRoundTripThroughTextAndBinaryKeepingIdentities)
{
    ScopedServiceThread thread;     // addresses resolve while a program runs
    auto* a = makeItem ("A", true);
    auto* b = makeItem ("B", true);

    ObjectSelection source;
    // Source and target use the same space, the one a and b are attached to, so loading finds
    // these very objects again.
    source.setSpace (&space);
    source.set ({ b, a }, false);

    const auto state = StateObjectExporter::objectToState (source, 0, false);
    ASSERT_NE (state, nullptr);
    EXPECT_EQ (state->getNumVariables(), 2);

    for (auto& carried : { throughText (state), throughBinary (state) })
    {
        // A fresh target for each form, since loading into one already filled would change nothing
        // and send no signal.
        ObjectSelection target;
        target.setSpace (&space);
        SelfChangeCounter counter;
        counter.attach (target);

        juce::String reports;
        ToStringExecutionContext context (reports);
        EXPECT_TRUE (loadObjectFromState (target, context, carried, false)) << reports;
        EXPECT_EQ (target.getObjects(), (std::vector<Object*> { b, a }));
        EXPECT_EQ (counter.of (target), 1);

        // Loading the same State again changes nothing.
        EXPECT_TRUE (loadObjectFromState (target, context, carried, false)) << reports;
        EXPECT_EQ (counter.of (target), 1);
        counter.detachFromAll();
    }
}

TEST_F (ContainerSelection, ObjectsOutsideEverySpaceAreNotWrittenAndAVoidStateEmpties)
{
    ScopedServiceThread thread;
    auto* loose = makeItem ("loose");

    ObjectSelection selection;
    selection.select (loose, false);
    const auto state = StateObjectExporter::objectToState (selection, 0, false);
    ASSERT_NE (state, nullptr);
    // The selection holds one entry, yet the State has none: an object without a space is left
    // out, not written as a null.
    EXPECT_EQ (state->getNumVariables(), 0);

    SelfChangeCounter counter;
    counter.attach (selection);
    juce::String reports;
    ToStringExecutionContext context (reports);
    EXPECT_TRUE (loadObjectFromState (selection, context, makeState(), false)) << reports;
    EXPECT_EQ (selection.size(), 0u);
    EXPECT_EQ (counter.of (selection), 1);
    counter.detachFromAll();
}

TEST_F (ContainerSelection, GeneratedClassesAndTypedForm)
{
    auto* cls = findClass ("Selection(ContainerTestOtherItem)");
    ASSERT_NE (cls, nullptr);
    EXPECT_EQ (cls->getName(), "Selection of Gadgets");
    EXPECT_TRUE (cls->inheritsFrom (findClass ("ObjectSelection")));
    EXPECT_EQ (cls->getClassAttribute ("target", nullptr), findClass ("ContainerTestOtherItem"));
    EXPECT_EQ (findClass ("ObjectSelection")->getIntegerAttribute ("heightWhenUsedInParameterRow", 0), 70);

    std::unique_ptr<Object> created (cls->createObject());
    EXPECT_NE (dynamic_cast<ObjectSelection*> (created.get()), nullptr);

    Selection<ContainerTestItem> typed;
    EXPECT_EQ (typed.getClassName(), "Selection(ContainerTestItem)");
    auto* item = makeItem ("typed");
    typed.select (item);
    EXPECT_EQ (typed.first(), item);
}

} // namespace
} // namespace zek::containertest
