/*
 * Exercises shared pointers both alone and as a variable of a holder: reference counting,
 * parenthood, copying, equality, export to states and loading back, class lookup and detaching.
 * Items come from makeItem with a count of 0, and the first pointer that takes one gives it its
 * first reference. Most expectations therefore read the item's count or parent after a pointer has
 * been set, copied, loaded or emptied. Where an ObjectSpace is used, it is declared ahead of the
 * holders attached to it, so it is destroyed after them.
 */
#include "Zek/Pointer/Tests/PointerTestSupport.h"

#include "Zek/Core/ObjectImporter.h"

namespace zek::pointertest
{
namespace
{

class PointerShared : public PointerModelTest {};

//==============================================================================
TEST_F (PointerShared, TheObjectLivesWhileAnyPointerHoldsIt)
{
    // Declared ahead of both pointers so that it outlives them: the item's destructor writes
    // through this address.
    bool destroyed = false;
    auto* item = makeItem (1);
    item->destroyed = &destroyed;

    // Held by unique_ptr so that each pointer can be destroyed at a chosen moment. The count goes
    // from 0 to 1 to 2 here.
    auto first = std::make_unique<ObjectSharedPointer> (item);
    auto second = std::make_unique<ObjectSharedPointer> (item);
    EXPECT_EQ (item->getReferenceCount(), 2);

    first.reset();
    EXPECT_FALSE (destroyed);
    EXPECT_EQ (item->getReferenceCount(), 1);

    second.reset();
    // Only the flag may be read now, since the item went with its last reference.
    EXPECT_TRUE (destroyed);
}

TEST_F (PointerShared, AnObjectWithAnOwnerKeepsItsParent)
{
    ObjectOwnedPointer owner;
    auto* item = makeItem (1);
    owner.set (item, false);

    ObjectSharedPointer shared;
    shared.set (item, true);
    // The shared pointer adds a reference but leaves an existing parent in place.
    EXPECT_EQ (item->getParent(), &owner);
    EXPECT_EQ (shared.getNumChanges(), 1);

    // Setting the same object again says nothing.
    shared.set (item, true);
    EXPECT_EQ (shared.getNumChanges(), 1);

    // The owner goes first: the shared pointer keeps the object alive, and may take it as parent
    // only when it is free.
    owner.set (nullptr, false);
    // The remaining reference is the shared pointer's. It does not step in as parent when the
    // owner lets go; parenthood is decided when set is called.
    EXPECT_EQ (item->getReferenceCount(), 1);
    EXPECT_EQ (item->getParent(), nullptr);

    ObjectSharedPointer orphanHolder;
    auto* orphan = makeItem (2);
    // This item has no parent yet, so the shared pointer becomes it at once.
    orphanHolder.set (orphan, false);
    EXPECT_EQ (orphan->getParent(), &orphanHolder);
}

TEST_F (PointerShared, CopyToSharesTheVeryObject)
{
    auto source = makeHolder();
    auto target = makeHolder();
    auto* item = makeItem (3);
    source->shared.set (item, false);
    // The target starts with another item, so the copy has to replace something rather than fill
    // an empty pointer.
    target->shared.set (makeItem (9), false);

    EXPECT_TRUE (source->shared.copyTo (target->shared));
    EXPECT_EQ (target->shared.get(), item);
    // One reference from each pointer. A cloned item would have left this count at 1.
    EXPECT_EQ (item->getReferenceCount(), 2);
    EXPECT_TRUE (source->shared.equals (target->shared));

    ObjectSharedPointer empty;
    // Copying from an empty pointer succeeds and empties the target, which takes the item's count
    // from 2 back to 1.
    EXPECT_TRUE (empty.copyTo (target->shared));
    EXPECT_FALSE (target->shared.isSet());
    EXPECT_EQ (item->getReferenceCount(), 1);
}

TEST_F (PointerShared, EqualsIsIdentityAndToStringShowsTheObject)
{
    ObjectSharedPointer a, b, emptyA, emptyB;
    // Both items carry the value 4, so a comparison by content would call them equal; only
    // identity tells them apart.
    a.set (makeItem (4), false);
    b.set (makeItem (4), false);

    EXPECT_TRUE (emptyA.equals (emptyB));
    EXPECT_FALSE (a.equals (b));
    EXPECT_FALSE (a.equals (emptyA));

    EXPECT_EQ (emptyA.toString(), "nil");
    EXPECT_EQ (a.toString(), "<" + a.get()->toString() + ">");
}

TEST_F (PointerShared, TwoPointersToOneObjectExportNestedOrAsReferences)
{
    ObjectSpace space;
    auto first = makeHolder();
    first->attach (&space, nullptr, nullptr);
    auto second = makeHolder();
    second->attach (&space, nullptr, nullptr);

    // A subclass of the pointer's target class, so the exported state has to name the class for a
    // reader to create the right object.
    auto* item = makeItem (6, "PointerTestSpecialItem");
    first->shared.set (item, false);
    second->shared.set (item, false);
    // The reference export below depends on a real uid, because 0 is what an empty pointer
    // exports.
    ASSERT_NE (item->getUid(), 0u);

    // The State exporter keeps no record: the object is written under both.
    for (auto* holder : { first.get(), second.get() })
    {
        const auto state = StateObjectExporter::objectToState (holder->shared, 0, false);
        ASSERT_EQ (state->getType(), State::Type::ownedPointer);
        EXPECT_EQ (state->getOwnedState()->findVariableValue ("value")->getInteger(), 6);
        EXPECT_NE (state->getOwnedState()->getClassExpression(), nullptr);   // differs from the target
    }

    // As references: both name the uid, and loading them finds the one object in the space.
    auto loadedA = makeHolder();
    // The loading holders join the same space, as that is where the uid is looked up.
    loadedA->attach (&space, nullptr, nullptr);
    auto loadedB = makeHolder();
    loadedB->attach (&space, nullptr, nullptr);

    const std::pair<PointerTestHolder*, PointerTestHolder*> pairs[] = { { first.get(), loadedA.get() }, { second.get(), loadedB.get() } };

    for (auto& p : pairs)
    {
        // With exportReferences the state carries just the uid, whereas flags of 0 above wrote out
        // the object itself.
        const auto state = StateObjectExporter::objectToState (p.first->shared, ObjectExporter::exportReferences, false);
        ASSERT_EQ (state->getType(), State::Type::weakPointer);
        EXPECT_EQ (state->getWeakPointer(), item->getUid());

        juce::String reports;
        ToStringExecutionContext context (reports);
        EXPECT_TRUE (loadObjectFromState (p.second->shared, context, state, false)) << reports;
        EXPECT_EQ (p.second->shared.get(), item);
    }

    // One reference each from first, second, loadedA and loadedB: loading added holders of the
    // same item and made no new one.
    EXPECT_EQ (item->getReferenceCount(), 4);
}

TEST_F (PointerShared, EmptyPointerExportsUidZeroAndLoadingItEmpties)
{
    ObjectSharedPointer empty;
    const auto state = StateObjectExporter::objectToState (empty, 0, false);
    // An empty pointer has no object to nest, so even without exportReferences it is written as a
    // weak pointer, with uid 0.
    ASSERT_EQ (state->getType(), State::Type::weakPointer);
    EXPECT_EQ (state->getWeakPointer(), 0u);

    ObjectSharedPointer full;
    // Filled first, so that loading uid 0 has to let go of an object.
    full.set (makeItem (1), false);
    juce::String reports;
    ToStringExecutionContext context (reports);
    EXPECT_TRUE (loadObjectFromState (full, context, state, false)) << reports;
    EXPECT_FALSE (full.isSet());
}

TEST_F (PointerShared, HolderRoundTripsThroughTextAndBinary)
{
    auto source = makeHolder();
    source->shared.set (makeItem (11), false);
    const auto state = StateObjectExporter::objectToState (*source, 0, true);

    for (auto& carried : { throughText (state), throughBinary (state) })
    {
        ASSERT_NE (carried, nullptr);
        // A new target for each format, so the binary pass cannot succeed on an object left by the
        // text pass.
        auto target = makeHolder();
        juce::String reports;
        ToStringExecutionContext context (reports);
        ASSERT_TRUE (loadObjectFromState (*target, context, carried, false)) << reports;

        auto* made = dynamic_cast<PointerTestItem*> (target->shared.get());
        ASSERT_NE (made, nullptr);
        EXPECT_EQ (made->value.getValue(), 11);
        // The loaded item was made for this pointer and had no parent, so the pointer becomes its
        // parent.
        EXPECT_EQ (made->getParent(), &target->shared);
        EXPECT_TRUE (reports.isEmpty()) << reports;
    }
}

TEST_F (PointerShared, TargetClassAndGeneratedClass)
{
    ObjectSharedPointer plain;
    // Without a template argument the target is the root class, so any object fits.
    EXPECT_EQ (plain.getTargetClass(), findClass ("Object"));

    SharedPointer<PointerTestItem> typed;
    // The generated class is registered under its full name with the argument in brackets, and
    // that name finds it again below.
    EXPECT_EQ (typed.getClassName(), "SharedPointer(PointerTestItem)");
    EXPECT_EQ (typed.getTargetClass(), findClass ("PointerTestItem"));
    EXPECT_EQ (findClass ("SharedPointer(PointerTestItem)")->getBaseClass(), findClass ("ObjectSharedPointer"));
}

TEST_F (PointerShared, DyingAndDetachingReachOnlyASolelyHeldObject)
{
    ObjectSpace space;
    auto holder = makeHolder();
    holder->attach (&space, nullptr, nullptr);
    auto* item = makeItem (1);
    holder->shared.set (item, false);
    ASSERT_TRUE (item->isAttached());

    ObjectSharedPointer other;
    // A second reference. While the count is 2, neither detaching nor marking as dying is passed
    // on to the item, because another pointer still uses it.
    other.set (item, false);
    holder->shared.detachVariablesFromSpace();
    EXPECT_TRUE (item->isAttached());
    holder->shared.markDying();
    EXPECT_FALSE (item->hasFlag (Object::dying));

    // Back to a single reference, so the same detach call now reaches the item.
    other.set (nullptr, false);
    // Read while the item is still attached, to show afterwards that the space no longer finds it.
    const auto uid = item->getUid();
    holder->shared.detachVariablesFromSpace();
    EXPECT_FALSE (item->isAttached());
    EXPECT_EQ (space.findObject (uid), nullptr);
}

} // namespace
} // namespace zek::pointertest
