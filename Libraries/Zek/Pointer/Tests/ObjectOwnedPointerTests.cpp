/*
 * Exercises the owning pointer: who holds an object, who its parent is, and when it is destroyed,
 * attached to a space or replaced. Most tests put an item into a pointer, either a loose one or
 * the "child" and "shared" members of a holder, then change, load or copy that pointer and look at
 * the item's identity, parent and reference count. Two facts work together throughout: the
 * reference count decides whether an object survives, and the parent names the pointer that
 * adopted it last. Export and load tests carry the same tree through States, as text and as
 * binary, and check whether objects are kept in place or made anew.
 */
#include "Zek/Pointer/Tests/PointerTestSupport.h"

#include "Zek/Core/ObjectImporter.h"

namespace zek::pointertest
{
namespace
{

class PointerOwned : public PointerModelTest {};

//==============================================================================
TEST_F (PointerOwned, SettingTheHeldObjectAgainSendsNothing)
{
    ObjectOwnedPointer pointer;
    auto* item = makeItem (1);

    // The first call takes the reference and becomes the parent. The second must see that the
    // object is already held: taking another reference would give a count of 2, and dropping the
    // old one first would destroy the item.
    pointer.set (item, true);
    pointer.set (item, true);

    EXPECT_EQ (pointer.getNumChanges(), 1);
    EXPECT_EQ (item->getReferenceCount(), 1);
    EXPECT_EQ (item->getParent(), &pointer);
}

TEST_F (PointerOwned, ReplacingDestroysASolelyHeldObjectAndSparesASharedOne)
{
    struct Case { const char* name; bool secondHolder; };

    for (auto c : { Case { "sole holder", false }, Case { "second holder adopted it", true } })
    {
        SCOPED_TRACE (c.name);
        bool destroyed = false;
        auto* first = makeItem (1);
        // The item raises this flag when it is destroyed, so the test can learn of it without
        // touching a deleted object.
        first->destroyed = &destroyed;

        ObjectOwnedPointer pointer;
        pointer.set (first, true);

        // A second owner that adopted the object since: the pointer must not clear its parent.
        ObjectOwnedPointer adopter;

        // Adoption raises the count from 1 to 2 and moves the parent to the adopter. Replacing the
        // object in the first pointer then brings the count back to 1, and the parent has to stay
        // with the adopter.
        if (c.secondHolder)
            adopter.set (first, false);

        pointer.set (makeItem (2), true);

        EXPECT_EQ (destroyed, ! c.secondHolder);

        if (c.secondHolder)
        {
            EXPECT_EQ (first->getParent(), &adopter);
            EXPECT_EQ (first->getReferenceCount(), 1);
        }

        EXPECT_EQ (dynamic_cast<PointerTestItem*> (pointer.get())->value.getValue(), 2);
    }
}

TEST_F (PointerOwned, ReleaseHandsTheObjectOverWithoutDestroyingIt)
{
    ObjectSpace space;
    auto holder = makeHolder();
    holder->attach (&space, nullptr, nullptr);

    // Empty: nothing to give and nothing said.
    EXPECT_EQ (holder->child.release(), nullptr);
    EXPECT_EQ (holder->child.getNumChanges(), 0);

    bool destroyed = false;
    auto* item = makeItem (7);
    item->destroyed = &destroyed;
    holder->child.set (item, false);
    // The holder is attached, so setting the item has already registered it and given it a uid.
    // The uid is kept here for the lookup after the item is gone.
    const auto uid = item->getUid();
    ASSERT_NE (uid, 0u);

    EXPECT_EQ (holder->child.release(), item);
    EXPECT_FALSE (holder->child.isSet());
    EXPECT_EQ (holder->child.getNumChanges(), 1);
    EXPECT_FALSE (destroyed);
    // Release drops the pointer's reference without deleting, so the count is 0 while the object
    // lives. The parent is cleared, yet the uid and the registration in the space stay, so the
    // object can still be found by uid.
    EXPECT_EQ (item->getReferenceCount(), 0);
    EXPECT_EQ (item->getParent(), nullptr);
    EXPECT_EQ (item->getUid(), uid);
    EXPECT_EQ (item->getSpace(), &space);
    EXPECT_EQ (space.findObject (uid), item);

    // The caller owns it now.
    item->addReference();
    // The released item has a count of 0, so the line above first raises it to 1. Letting go of
    // that reference then destroys the item and takes it out of the space.
    item->releaseReference (true);
    EXPECT_TRUE (destroyed);
    EXPECT_EQ (space.findObject (uid), nullptr);
}

TEST_F (PointerOwned, AFreshObjectJoinsThePointersSpaceOnlyWhenThePointerIsAttached)
{
    ObjectSpace space;
    auto attached = makeHolder();
    attached->attach (&space, nullptr, nullptr);
    auto loose = makeHolder();

    auto* a = makeItem (1);
    attached->child.set (a, true);
    // Joining the space happens inside set(): the pointer passes its own space on to the new
    // object, which receives a nonzero uid there.
    EXPECT_EQ (a->getSpace(), &space);
    EXPECT_TRUE (a->isAttached());
    EXPECT_NE (a->getUid(), 0u);
    EXPECT_EQ (a->getParent(), &attached->child);
    EXPECT_EQ (space.findObject (a->getUid()), a);

    auto* b = makeItem (2);
    loose->child.set (b, true);
    EXPECT_EQ (b->getSpace(), nullptr);
    EXPECT_FALSE (b->isAttached());
    // Without a space there is nothing to register with, so the uid stays 0. The parent link is
    // made all the same, and the later attach follows it down to this object.
    EXPECT_EQ (b->getUid(), 0u);
    EXPECT_EQ (b->getParent(), &loose->child);

    // Attaching the loose holder later brings its held object along.
    loose->attach (&space, nullptr, nullptr);
    EXPECT_EQ (b->getSpace(), &space);
    EXPECT_NE (b->getUid(), 0u);
    EXPECT_EQ (b->getParent(), &loose->child);
}

TEST_F (PointerOwned, DestroyingTheTreeDetachesWhatItSolelyHoldsAndKeepsWhatOthersHold)
{
    // Locals are destroyed in reverse order, so the space and both flags outlive the keeper and
    // the holder that depend on them.
    ObjectSpace space;
    bool soleDestroyed = false, sharedDestroyed = false;
    auto* sole = makeItem (1);
    sole->destroyed = &soleDestroyed;
    auto* shared = makeItem (2);
    shared->destroyed = &sharedDestroyed;

    ObjectOwnedPointer keeper;
    {
        auto holder = makeHolder();
        holder->attach (&space, nullptr, nullptr);
        holder->child.set (sole, false);
        holder->shared.set (shared, false);
        keeper.set (shared, false);   // adopts it: a second holder and a new parent

        // Read now because the item is gone after the reset below.
        const auto soleUid = sole->getUid();
        // The mark travels down to what the tree alone holds. The shared item has two references
        // and the keeper as parent, so it is passed over and must not be treated as going away
        // with the holder.
        holder->markDying();
        EXPECT_TRUE (sole->hasFlag (Object::dying));
        EXPECT_FALSE (shared->hasFlag (Object::dying));

        holder.reset();
        EXPECT_TRUE (soleDestroyed);
        EXPECT_EQ (space.findObject (soleUid), nullptr);
    }

    EXPECT_FALSE (sharedDestroyed);
    EXPECT_EQ (shared->getParent(), &keeper);
    // The keeper has the last reference once the holder is gone, so emptying it brings the count
    // from 1 to 0 and destroys the item.
    keeper.set (nullptr, false);
    EXPECT_TRUE (sharedDestroyed);
}

//==============================================================================
TEST_F (PointerOwned, ExportWritesTheClassOnlyWhenItDiffersFromTheTarget)
{
    struct Case { const char* name; const char* itemClass; juce::uint32 flags; State::Type type; bool namesClass; };
    // The child pointer's target is PointerTestItem. A held object of exactly that class needs no
    // class name in its State, since loading falls back to the target; a subclass must be named or
    // it would come back as the plain item. An empty pointer has no owned State to write and
    // becomes a weak pointer.
    const Case cases[] =
    {
        { "empty",             nullptr,                  0,                                State::Type::weakPointer, false },
        { "exact target",      "PointerTestItem",        0,                                State::Type::ownedPointer, false },
        { "subclass",          "PointerTestSpecialItem", 0,                                State::Type::ownedPointer, true },
        { "as reference",      "PointerTestItem",        ObjectExporter::exportReferences, State::Type::weakPointer, false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ObjectSpace space;
        auto holder = makeHolder();
        // Attaching gives the held item a uid, which the export by reference writes in place of
        // its contents.
        holder->attach (&space, nullptr, nullptr);

        if (c.itemClass != nullptr)
            holder->child.set (makeItem (3, c.itemClass), false);

        const auto state = StateObjectExporter::objectToState (holder->child, c.flags, false);
        ASSERT_EQ (state->getType(), c.type);

        if (c.type == State::Type::weakPointer)
        {
            // Uid 0 stands for "no object", so the empty pointer and the reference share one State
            // type and differ in the number.
            EXPECT_EQ (state->getWeakPointer(), c.itemClass != nullptr ? holder->child.get()->getUid() : 0u);
            continue;
        }

        const auto nested = state->getOwnedState();
        ASSERT_NE (nested, nullptr);
        EXPECT_EQ (nested->getClassExpression() != nullptr, c.namesClass);
        EXPECT_EQ (nested->findVariableValue ("value")->getInteger(), 3);
    }
}

TEST_F (PointerOwned, LoadingAnEmptyPointerStateEmptiesThePointer)
{
    auto holder = makeHolder();
    holder->child.set (makeItem (1), false);

    juce::String reports;
    ToStringExecutionContext context (reports);
    // A weak pointer to uid 0 is what exporting an empty pointer gives, so this load is the
    // reverse of that export and must not report a missing object.
    EXPECT_TRUE (loadObjectFromState (holder->child, context, makeState (State::weakPointerTo (0)), false));
    EXPECT_FALSE (holder->child.isSet());
    EXPECT_TRUE (reports.isEmpty()) << reports;
}

TEST_F (PointerOwned, LoadingKeepsAHeldObjectOfTheSameClassAndReplacesOtherwise)
{
    struct Case { const char* name; const char* heldClass; const char* stateClass; bool kept; };
    // The held object is kept when its class equals the class the State asks for. A State that
    // names none asks for the pointer's target, so in the last case the special item is replaced
    // by a plain one even though it inherits from the target.
    const Case cases[] =
    {
        { "same class, no class named", "PointerTestItem",        nullptr,                  true },
        { "same class named",           "PointerTestSpecialItem", "PointerTestSpecialItem", true },
        { "other class",                "PointerTestItem",        "PointerTestSpecialItem", false },
        { "state implies the target",   "PointerTestSpecialItem", nullptr,                  false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto holder = makeHolder();
        auto* held = makeItem (1, c.heldClass);
        holder->child.set (held, false);

        // The value 9 differs from the held item's 1, so finding it afterwards proves the contents
        // were loaded, also where the object was kept.
        auto nested = makeState();
        nested->addVariable ("value", makeState (9));

        if (c.stateClass != nullptr)
            nested->setClass (*findClass (c.stateClass));

        auto state = makeState();
        state->setOwnedState (nested);

        juce::String reports;
        ToStringExecutionContext context (reports);
        ASSERT_TRUE (loadObjectFromState (holder->child, context, state, false)) << reports;

        auto* now = dynamic_cast<PointerTestItem*> (holder->child.get());
        ASSERT_NE (now, nullptr);
        EXPECT_EQ (now == held, c.kept);
        EXPECT_EQ (now->value.getValue(), 9);
        EXPECT_EQ (now->getClass(), findClass (c.stateClass != nullptr ? c.stateClass : "PointerTestItem"));
        EXPECT_EQ (now->getParent(), &holder->child);
    }
}

TEST_F (PointerOwned, AFailedLoadKeepsThePreviousObject)
{
    auto holder = makeHolder();
    auto* held = makeItem (1);
    holder->child.set (held, false);

    juce::String reports;
    ToStringExecutionContext context (reports);
    // No object has this uid, so the reference cannot be resolved. The held object must be given
    // up only after a load has succeeded, otherwise this failure would leave the pointer empty.
    EXPECT_FALSE (loadObjectFromState (holder->child, context, makeState (State::weakPointerTo (0x1234)), false));
    EXPECT_EQ (holder->child.get(), held);
    EXPECT_TRUE (reports.contains ("Could not find object with uid @1234")) << reports;
}

TEST_F (PointerOwned, AnObjectOfAClassThatIsNoTargetIsRefusedAndTheHeldOneKept)
{
    // A State may name any class: a typed pointer that took it would hand it out cast to its target.
    for (const char* text : { "{child = => 'PointerTestHolder {}}", "{shared = => 'PointerTestHolder {}}" })
    {
        SCOPED_TRACE (text);
        auto holder = makeHolder();
        auto* held = makeItem (1);
        holder->child.set (held, false);

        juce::String reports;
        ToStringExecutionContext context (reports);
        const auto state = State::readFromText (context, text, "test");
        ASSERT_NE (state, nullptr) << reports;

        EXPECT_FALSE (loadObjectFromState (*holder, context, state, false));
        EXPECT_EQ (holder->child.get(), held);
        EXPECT_EQ (held->getParent(), &holder->child);
        EXPECT_EQ (holder->shared.get(), nullptr);
        // The report names both classes, the one asked for and the pointer's target.
        EXPECT_TRUE (reports.contains ("PointerTestHolder does not inherit from PointerTestItem")) << reports;
    }
}

TEST_F (PointerOwned, HolderRoundTripsThroughTextAndBinaryIntoTheSameObjects)
{
    auto source = makeHolder();
    // A subclass item is used so that the class name has to survive the trip: without it the load
    // would make a plain PointerTestItem and the cast below would give null.
    source->child.set (makeItem (42, "PointerTestSpecialItem"), false);

    const auto state = StateObjectExporter::objectToState (*source, 0, true);

    for (auto& carried : { throughText (state), throughBinary (state) })
    {
        ASSERT_NE (carried, nullptr);

        // Into a fresh holder: a new object of the named class.
        auto fresh = makeHolder();
        juce::String reports;
        ToStringExecutionContext context (reports);
        ASSERT_TRUE (loadObjectFromState (*fresh, context, carried, false)) << reports;
        auto* made = dynamic_cast<PointerTestSpecialItem*> (fresh->child.get());
        ASSERT_NE (made, nullptr);
        EXPECT_EQ (made->value.getValue(), 42);

        // Into the same holder again, after a change: loaded in place, identity kept.
        made->value.setValue (5, Notify::no);
        // The value was set to 5 just above, so reading 42 again shows that the State was applied
        // to the kept object.
        ASSERT_TRUE (loadObjectFromState (*fresh, context, carried, false)) << reports;
        EXPECT_EQ (fresh->child.get(), made);
        EXPECT_EQ (made->value.getValue(), 42);
        EXPECT_TRUE (reports.isEmpty()) << reports;
    }
}

TEST_F (PointerOwned, AnAttachedHolderGetsItsOwnObjectsBackByUid)
{
    ObjectSpace space;
    auto holder = makeHolder();
    holder->attach (&space, nullptr, nullptr);
    auto* child = makeItem (3);
    auto* shared = makeItem (4);
    // Setting the items into an attached holder registers them, so the State exported below can
    // carry their uids.
    holder->child.set (child, false);
    holder->shared.set (shared, false);

    const auto state = StateObjectExporter::objectToState (*holder, 0, true);

    for (auto& carried : { throughText (state), throughBinary (state) })
    {
        ASSERT_NE (carried, nullptr);
        // Both values are changed on each pass, so the second carried form cannot succeed on what
        // the first one restored.
        child->value.setValue (30, Notify::no);
        shared->value.setValue (40, Notify::no);

        juce::String reports;
        ToStringExecutionContext context (reports);
        ASSERT_TRUE (loadObjectFromState (*holder, context, carried, false)) << reports;
        EXPECT_EQ (holder->child.get(), child);
        EXPECT_EQ (holder->shared.get(), shared);
        EXPECT_EQ (child->value.getValue(), 3);
        EXPECT_EQ (shared->value.getValue(), 4);
        // A load that finds the object already held must balance its references; one left over
        // would keep the child alive after its holder.
        EXPECT_EQ (child->getReferenceCount(), 1);
        EXPECT_TRUE (reports.isEmpty()) << reports;
    }
}

//==============================================================================
TEST_F (PointerOwned, CopyToKeepsTheTargetsObjectOfTheSameClassAndClonesOtherwise)
{
    struct Case { const char* name; const char* sourceClass; const char* targetClass; bool kept; };
    // Copying follows the same rule as loading: an object of the source's class is reused and
    // takes the new value, any other is replaced by a clone. An empty source empties the target.
    const Case cases[] =
    {
        { "same class",   "PointerTestItem", "PointerTestItem",        true },
        { "other class",  "PointerTestItem", "PointerTestSpecialItem", false },
        { "target empty", "PointerTestItem", nullptr,                  false },
        { "source empty", nullptr,           "PointerTestItem",        false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto source = makeHolder();
        auto target = makeHolder();

        if (c.sourceClass != nullptr)
            source->child.set (makeItem (8, c.sourceClass), false);

        PointerTestItem* before = nullptr;

        // The assignment inside the argument remembers the item under its own type while handing
        // it to the pointer, for the identity check after the copy.
        if (c.targetClass != nullptr)
            target->child.set (before = makeItem (1, c.targetClass), false);

        EXPECT_TRUE (source->child.copyTo (target->child));

        if (c.sourceClass == nullptr)
        {
            EXPECT_FALSE (target->child.isSet());
            continue;
        }

        auto* after = dynamic_cast<PointerTestItem*> (target->child.get());
        ASSERT_NE (after, nullptr);
        EXPECT_EQ (after == before, c.kept);
        // Even when the target had nothing to reuse, it receives an object of its own. Sharing the
        // source's item would give it two owners, and a change through one holder would show in
        // the other.
        EXPECT_NE (after, source->child.get());
        EXPECT_EQ (after->value.getValue(), 8);
        EXPECT_EQ (after->getClass(), findClass (c.sourceClass));
        EXPECT_EQ (after->getParent(), &target->child);
    }
}

TEST_F (PointerOwned, EqualityIsIdentityWhileEqualsUnderComparesValues)
{
    ObjectOwnedPointer a, b, emptyA, emptyB;
    a.set (makeItem (4), false);
    b.set (makeItem (4), false);

    EXPECT_TRUE (emptyA.equals (emptyB));
    // Two separate items with the value 4 are unequal here because equals() compares which object
    // is held; two empty pointers are equal.
    EXPECT_FALSE (a.equals (b));           // equal values, two objects
    EXPECT_FALSE (a.equals (emptyA));

    const IsReadonlyPredicate nothingSkipped (false);
    EXPECT_TRUE (a.equalsUnder (b, nothingSkipped));
    EXPECT_TRUE (emptyA.equalsUnder (emptyB, nothingSkipped));
    // Both directions are checked because the empty side may be the one asked or the one passed
    // in, and each must give false without reaching into a null object.
    EXPECT_FALSE (emptyA.equalsUnder (a, nothingSkipped));
    EXPECT_FALSE (a.equalsUnder (emptyA, nothingSkipped));

    dynamic_cast<PointerTestItem*> (b.get())->value.setValue (5, Notify::no);
    // With 4 against 5 the comparison has to go into the held objects, so the same two pointers
    // that matched above now differ.
    EXPECT_FALSE (a.equalsUnder (b, nothingSkipped));
}

TEST_F (PointerOwned, ToStringShowsTheHeldObjectBetweenAngleBrackets)
{
    ObjectOwnedPointer pointer;
    EXPECT_EQ (pointer.toString(), "nil");

    auto* text = findClass ("String")->createObject();
    dynamic_cast<StringObject*> (text)->set ("hello", Notify::no);
    pointer.set (text, false);
    // The expected text is built from the held object's own toString(), so the test fixes the
    // brackets and leaves the string's format to its class.
    EXPECT_EQ (pointer.toString(), "<" + text->toString() + ">");
    EXPECT_TRUE (pointer.toString().contains ("hello"));
}

//==============================================================================
TEST_F (PointerOwned, TargetClassComesFromThePointersClass)
{
    ObjectOwnedPointer plain;
    // The plain class carries the target "Object", so a pointer without a narrower class accepts
    // any object.
    EXPECT_EQ (plain.getTargetClass(), findClass ("Object"));

    OwnedPointer<PointerTestItem> typed;
    EXPECT_EQ (typed.getTargetClass(), findClass ("PointerTestItem"));
    EXPECT_EQ (typed.getClassName(), "OwnedPointer(PointerTestItem)");
    // Classes are compared by address, so asking for the same target again must give the one
    // existing class and not a second equal one.
    EXPECT_EQ (typed.getClass(), getOwnedPointerClass (findClass ("PointerTestItem")));

    // Made at run time: the class follows the target, and back.
    ObjectOwnedPointer runtime;
    // Changing the target swaps the pointer's class for the generated one. The target is an
    // attribute of that class, which is why both are checked, and null leads back to the plain
    // class.
    runtime.setTargetClass (findClass ("PointerTestSpecialItem"));
    EXPECT_EQ (runtime.getClass(), findClass ("OwnedPointer(PointerTestSpecialItem)"));
    EXPECT_EQ (runtime.getTargetClass(), findClass ("PointerTestSpecialItem"));

    runtime.setTargetClass (nullptr);
    EXPECT_EQ (runtime.getClass(), findClass ("ObjectOwnedPointer"));
    EXPECT_EQ (runtime.getTargetClass(), findClass ("Object"));
}

TEST_F (PointerOwned, GeneratedClassesCarryTheirNameTargetAndInheritedAttributes)
{
    struct Case { const char* expression; const char* friendlyName; const char* target; };
    // The friendly name is a prefix for the pointer kind followed by the target class's name in
    // separate words, so PointerTestItem under OwnedPointer gives "Child Pointer Test Item".
    const Case cases[] =
    {
        { "OwnedPointer(PointerTestItem)",         "Child Pointer Test Item", "PointerTestItem" },
        { "OwnedPointer(PointerTestSpecialItem)",  "Child Pointer Test Special Item", "PointerTestSpecialItem" },
        { "SharedPointer(PointerTestItem)",        "Shared Pointer Test Item", "PointerTestItem" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.expression);
        auto* cls = findClass (c.expression);
        ASSERT_NE (cls, nullptr);
        EXPECT_EQ (cls->getName(), c.friendlyName);
        EXPECT_EQ (cls->getClassAttribute ("target", nullptr), findClass (c.target));
        // The fallback passed is true, so a result of false shows that the attribute was really
        // found and not just missing.
        EXPECT_FALSE (cls->getBooleanAttribute ("animatable", true));
        EXPECT_FALSE (cls->isAbstract());

        auto* instance = cls->createObject();
        ASSERT_NE (instance, nullptr);
        EXPECT_EQ (instance->getClass(), cls);
        // A newly created object has no references. Taking one and releasing it destroys the
        // object, which nothing else owns here.
        instance->addReference();
        instance->releaseReference (true);
    }

    EXPECT_EQ (findClass ("ObjectOwnedPointer")->getClassAttribute ("target", nullptr), findClass ("Object"));
    // Naming Object explicitly still makes a class of its own, derived from the plain pointer
    // class and not identical to it.
    EXPECT_EQ (findClass ("OwnedPointer(Object)")->getBaseClass(), findClass ("ObjectOwnedPointer"));
}

TEST_F (PointerOwned, AHeldObjectIsNamedByItsPointer)
{
    auto holder = makeHolder();
    auto* item = makeItem (1);
    holder->child.set (item, false);

    // The item has no name of its own, so it answers with that of its parent pointer, which comes
    // from the variable "child" and reads "Child".
    EXPECT_EQ (item->getName(), holder->child.getName());
    EXPECT_EQ (item->getName(), "Child");

    // An object the pointer no longer holds is not named by it.
    ObjectOwnedPointer adopter;
    auto* other = makeItem (2);
    adopter.set (other, false);
    EXPECT_EQ (other->getName(), adopter.getName());
    // The holder's pointer is asked about an item held elsewhere and must give an empty name, not
    // the name of its own child.
    EXPECT_TRUE (holder->child.getHeldObjectName (*other).isEmpty());
}

TEST_F (PointerOwned, DisplayAttributesComeFromTheDeclarationThenTheClass)
{
    auto holder = makeHolder();
    ObjectOwnedPointer loose;
    loose.setTargetClass (findClass ("PointerTestItem"));

    // The declaration of "child" says both; the other pointers fall back to the defaults.
    EXPECT_TRUE (holder->child.getDisplayInElementTree());
    // The two flags have opposite defaults, false for the tree and true for the selector. The
    // child's declaration reverses both, so neither result could come from a fallback.
    EXPECT_FALSE (holder->child.getDisplayTypeSelector());
    EXPECT_FALSE (holder->shared.getDisplayInElementTree());
    EXPECT_TRUE (holder->shared.getDisplayTypeSelector());
    EXPECT_FALSE (loose.getDisplayInElementTree());
    EXPECT_TRUE (loose.getDisplayTypeSelector());

    // A declaration handed in stands for the object's own.
    auto* childDeclaration = holder->getVariableDeclarationAt (0);
    // Declaration 0 belongs to "child". Passing it makes the loose pointer, which has just
    // answered with the defaults, give the child's answers instead.
    EXPECT_TRUE (loose.getDisplayInElementTree (childDeclaration));
    EXPECT_FALSE (loose.getDisplayTypeSelector (childDeclaration));
}

TEST_F (PointerOwned, IsOwnedOnlyByNeedsTheParentAndASingleReference)
{
    ObjectOwnedPointer first, second;
    auto* item = makeItem (1);

    EXPECT_FALSE (isOwnedOnlyBy (nullptr, &first));
    first.set (item, false);
    EXPECT_TRUE (isOwnedOnlyBy (item, &first));
    // A single reference is not enough: the item must also have the asking pointer as its parent.
    EXPECT_FALSE (isOwnedOnlyBy (item, &second));

    second.set (item, false);   // two references, parent is now the second pointer
    EXPECT_FALSE (isOwnedOnlyBy (item, &first));
    // The second pointer is now the parent, but the count is 2, so neither pointer may treat the
    // item as its own to destroy.
    EXPECT_FALSE (isOwnedOnlyBy (item, &second));
}

//==============================================================================
TEST_F (PointerOwned, AnObjectRegisteredWithUidOneBecomesTheSpacesRoot)
{
    bool destroyed = false;
    {
        ObjectSpace space;
        auto* root = makeItem (1);
        root->destroyed = &destroyed;
        // The uid has to be set before attaching, because attaching is what registers the object
        // under it and makes uid 1 the root.
        root->setUid (1);
        root->attach (&space, nullptr, nullptr);

        EXPECT_EQ (space.getRoot(), root);
        EXPECT_EQ (space.findObject (1), root);
        // The test keeps a bare pointer, so this one reference is the space's, and the space
        // decides how long the root lives.
        EXPECT_EQ (root->getReferenceCount(), 1);

        // A second object asking for uid 1 is moved off it, but still becomes the root: the space
        // releases the tree it held.
        auto holder = makeHolder();
        holder->setUid (1);
        holder->attach (&space, nullptr, nullptr);
        // Uid 1 is still taken by the first root at registration, so the holder moves to the next
        // number, 2. Being the root therefore does not imply having uid 1.
        EXPECT_EQ (holder->getUid(), 2u);
        EXPECT_EQ (space.getRoot(), holder.get());
        // The space held the sole reference to the first root, so replacing it there destroys the
        // item at once, while the space is still alive.
        EXPECT_TRUE (destroyed);
        EXPECT_TRUE (capture.getText().contains ("!!!!!!!!! UID Conflict !!!!!!!!!"));
    }
}

} // namespace
} // namespace zek::pointertest
