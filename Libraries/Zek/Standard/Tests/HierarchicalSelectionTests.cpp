/*
 * Exercises a tree selection that stores only its topmost selected objects, the scopes, and works
 * out the selected leaves from them. The fixture builds a small rig of lamps, attaches it to an
 * object space and points a selection at it. Tests then select and deselect objects and compare
 * the scopes, whose order matters in the checks, with the expected list. Changing the scopes marks
 * the leaves out of date, and asking for the leaves brings them up to date. The later tests cover
 * class generation and loading from saved states, for which both the rig and the selection must
 * know the same space.
 */
#include "StandardTestSupport.h"

#include "Zek/Atomic/NameableObject.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Pointer/ObjectSpace.h"
#include "Zek/Standard/HierarchicalSelection.h"
#include "Zek/Standard/HierarchicalSelectionClassGenerator.h"
#include "Zek/Standard/StandardEnumerations.h"

namespace zek::standardtest
{

//==============================================================================
// A lighting rig: two owned vectors of lamps (front and back) as variables of the rig. The rig's
// children are its variables, a vector's children its elements, and lamps are the leaves.

class StandardTestLamp : public NameableObject
{
public:
    StandardTestLamp() = default;
};

class StandardTestLampClass : public CppClassOf<StandardTestLamp, StandardTestLampClass>
{
public:
    StandardTestLampClass() : CppClassOf ({ "NameableObject" }) {}
};

class StandardTestRig : public Object
{
public:
    // Makes the rig the parent of both vectors, so that a path leads upwards from a vector to its
    // rig as well as down. This is the only place where the rig's own code sets that link.
    StandardTestRig()
    {
        front.setParent (this);
        back.setParent (this);
    }

    OwnedVector<StandardTestLamp> front;
    OwnedVector<StandardTestLamp> back;
};

class StandardTestRigClass : public CppClassOf<StandardTestRig, StandardTestRigClass>
{
public:
    // The declaration order, front before back, is the order in which the rig's children are
    // expected: getChildren on the root must give A and then B.
    StandardTestRigClass() : CppClassOf ({ "Object", false, {}, {
        ZEK_VARIABLE (StandardTestRig, front, "OwnedVector(StandardTestLamp)", false),
        ZEK_VARIABLE (StandardTestRig, back, "OwnedVector(StandardTestLamp)", false) } }) {}
};

/** A selection of lamps that knows its rig; its class is the generated HierarchicalSelection(StandardTestLamp). */
class StandardTestLampSelection : public TypedHierarchicalSelection<StandardTestLamp>
{
public:
    // Tells the selection where its tree ends. The answer may be null, in which case selectAll
    // leaves nothing selected.
    Object* getRoot() override      { return root; }

    // Borrowed, not owned: the fixture keeps the rig alive and destroys the selection before it
    // lets the rig go.
    Object* root = nullptr;
};

class StandardHierarchicalSelectionTestLibrary : public Library
{
public:
    StandardHierarchicalSelectionTestLibrary()
    {
        addClass<StandardTestLampClass> ("StandardTestLamp");
        addClass<StandardTestRigClass> ("StandardTestRig");
    }

    juce::String getLibraryName() const override    { return "StandardHierarchicalSelectionTests"; }
};

namespace
{

using Status = HierarchicalSelectionStatus;

using atomictest::SelfChangeCounter;

/** The rig root -> { A = front -> { a1, a2 }, B = back -> { b1 } }, attached to a space so that
    selections of it can be saved, and a selection over it. */
class StandardHierarchicalSelection : public StandardModelTest
{
protected:
    // The order matters. The library has to be registered before findClass can look up the rig's
    // class, and the rig must exist before lamps are added and before makeSelection copies its
    // pointer.
    StandardHierarchicalSelection()
    {
        TopLevelLibrary::getInstance()->addLibrary (std::make_unique<StandardHierarchicalSelectionTestLibrary>());

        root = dynamic_cast<StandardTestRig*> (findClass ("StandardTestRig")->createObject());
        // The fixture holds its own reference to the rig until the destructor gives it back with
        // releaseReference.
        root->addReference();
        a1 = addLamp (root->front, "a1");
        a2 = addLamp (root->front, "a2");
        b1 = addLamp (root->back, "b1");
        root->attach (&space, nullptr, &space);

        selection = makeSelection();
    }

    // Takes things down in reverse. The selection goes first because it points to the rig and its
    // lamps, then the rig, and last the library that supplies their classes. The top-level library
    // is fetched without creating it, so teardown does not bring a new one to life.
    ~StandardHierarchicalSelection() override
    {
        selection.reset();
        root->releaseReference (true);

        if (auto* topLevel = TopLevelLibrary::getInstanceWithoutCreating())
        {
            topLevel->resetDefaultObjects();
            topLevel->removeLibrary ("StandardHierarchicalSelectionTests");
        }
    }

    // The vector takes over the new lamp, and the returned pointer is only borrowed. It dangles
    // once the lamp is removed and deleted, which is why the deletion test sets a2 to null.
    static StandardTestLamp* addLamp (ObjectOwnedVector& group, const juce::String& name)
    {
        auto* lamp = new StandardTestLamp();
        lamp->name.setValue (name, Notify::no);
        group.append (lamp, false);
        return lamp;
    }

    // Gives both lists the space in which object references are resolved. Tests that load a state
    // build their target here too, so that saved references can lead back to the lamps of this
    // same rig.
    std::unique_ptr<StandardTestLampSelection> makeSelection()
    {
        auto result = std::make_unique<StandardTestLampSelection>();
        result->root = root;
        result->selectedScopes.setSpace (&space);
        result->selectedLeaves.setSpace (&space);
        return result;
    }

    std::vector<Object*> scopes() const     { return selection->selectedScopes.getObjects(); }

    ScopedServiceThread thread;     // addresses resolve while a program runs
    ObjectSpace space;
    StandardTestRig* root = nullptr;
    Object* A = nullptr;
    Object* B = nullptr;
    StandardTestLamp* a1 = nullptr;
    StandardTestLamp* a2 = nullptr;
    StandardTestLamp* b1 = nullptr;
    std::unique_ptr<StandardTestLampSelection> selection;

    // Runs after the constructor and before each test body, so A and B are still null while the
    // constructor builds the rig. They point at members of the rig and live exactly as long as it
    // does.
    void SetUp() override
    {
        A = &root->front;
        B = &root->back;
    }
};

//==============================================================================
TEST_F (StandardHierarchicalSelection, SelectingEveryChildMergesScopesUpToTheRoot)
{
    // The front group still has an unselected child, a2, so a1 stays a scope of its own.
    selection->select (*a1);
    EXPECT_EQ (scopes(), (std::vector<Object*> { a1 }));

    // Now both children of A are selected, and A replaces a1 and a2 as the single scope.
    selection->select (*a2);
    EXPECT_EQ (scopes(), (std::vector<Object*> { A }));

    // b1 is the only child of B, so B becomes complete at once. With A and B both covered, the
    // merge goes on to the root, and one scope stands for three lamps.
    selection->select (*b1);
    EXPECT_EQ (scopes(), (std::vector<Object*> { root }));

    // Selecting only marks the leaves as out of date. The call to getSelectedLeaves rebuilds them
    // and clears the mark, so these three checks depend on their order.
    EXPECT_TRUE (selection->areLeavesOutOfDate());
    EXPECT_EQ (selection->getSelectedLeaves(), (std::vector<Object*> { a1, a2, b1 }));
    EXPECT_FALSE (selection->areLeavesOutOfDate());

    // Status takes in what a scope covers: A and B count as fully selected although only the root
    // is in the scope list.
    for (auto* item : std::initializer_list<Object*> { root, A, B })
        EXPECT_EQ (selection->getStatus (*item), Status::selectedGroup) << item->getName();

    for (auto* item : std::initializer_list<Object*> { a1, a2, b1 })
        EXPECT_EQ (selection->getStatus (*item), Status::selectedItem) << item->getName();
}

TEST_F (StandardHierarchicalSelection, SelectingAGroupDropsTheScopesBelowIt)
{
    selection->select (*a1);
    selection->select (*B);
    EXPECT_EQ (scopes(), (std::vector<Object*> { a1, B }));

    // A swallows the scope a1 below it. A and B then make up all the children of the root, so the
    // result is the root and not the pair A, B.
    selection->select (*A);
    EXPECT_EQ (scopes(), (std::vector<Object*> { root }));

    // Selecting the root itself stops there: what holds the root is outside the tree.
    selection->selectedScopes.clear (false);
    selection->select (*root);
    EXPECT_EQ (scopes(), (std::vector<Object*> { root }));
}

TEST_F (StandardHierarchicalSelection, DeselectingInsideAScopeNarrowsItLevelByLevel)
{
    selection->selectAll();
    EXPECT_EQ (scopes(), (std::vector<Object*> { root }));

    // The root scope is opened into A and B, then A into a1 and a2, and a1 is dropped. B stays
    // whole, and a2 comes after it because A was opened later.
    selection->deselect (*a1);
    EXPECT_EQ (scopes(), (std::vector<Object*> { B, a2 }));

    // After a1 is taken out, the groups above it are partly selected, while B is still complete.
    // b1 counts as selected through its scope B, without being a scope itself.
    const std::pair<Object*, int> expected[] = {
        { root, Status::partiallySelectedGroup },
        { A,    Status::partiallySelectedGroup },
        { B,    Status::selectedGroup },
        { a1,   Status::unselectedItem },
        { a2,   Status::selectedItem },
        { b1,   Status::selectedItem },
    };

    for (auto& [item, status] : expected)
        EXPECT_EQ (selection->getStatus (*item), status) << item->getName();

    // Leaves come in scope order, not tree order: the scopes are B, a2, so b1 comes before a2.
    EXPECT_EQ (selection->getSelectedLeaves(), (std::vector<Object*> { b1, a2 }));

    // Both are scopes themselves at this point, so removing them opens nothing further and leaves
    // the list empty.
    selection->deselect (*a2);
    selection->deselect (*B);
    EXPECT_TRUE (scopes().empty());
    EXPECT_EQ (selection->getStatus (*root), Status::unselectedGroup);
    EXPECT_EQ (selection->getStatus (*A), Status::unselectedGroup);
    EXPECT_TRUE (selection->getSelectedLeaves().empty());
}

TEST_F (StandardHierarchicalSelection, DeselectingAGroupRemovesTheScopesBelowIt)
{
    selection->select (*a1);
    selection->select (*b1);            // b1 is all of B
    EXPECT_EQ (scopes(), (std::vector<Object*> { a1, B }));

    // A is not a scope here, but a1 below it is. Deselecting the group must clear what lies under
    // it and leave the neighbouring B alone.
    selection->deselect (*A);
    EXPECT_EQ (scopes(), (std::vector<Object*> { B }));
    EXPECT_EQ (selection->getStatus (*root), Status::partiallySelectedGroup);
    EXPECT_EQ (selection->getStatus (*B), Status::selectedGroup);
}

TEST_F (StandardHierarchicalSelection, ChangesAreSignalledOnceAndOnlyWhenSomethingChanged)
{
    SelfChangeCounter counter;
    counter.attach (selection->selectedScopes);

    selection->select (*A);
    EXPECT_EQ (counter.of (selection->selectedScopes), 1);

    selection->select (*a1);            // already covered
    EXPECT_EQ (counter.of (selection->selectedScopes), 1);

    selection->deselect (*b1);          // not selected
    EXPECT_EQ (counter.of (selection->selectedScopes), 1);

    // Notify::no silences the signal but not the work: the scopes still merge to the root and the
    // leaves are still marked out of date.
    selection->select (*b1, Notify::no);
    EXPECT_EQ (counter.of (selection->selectedScopes), 1);
    EXPECT_EQ (scopes(), (std::vector<Object*> { root }));
    EXPECT_TRUE (selection->areLeavesOutOfDate());
    EXPECT_EQ (selection->getSelectedLeaves().size(), 3u);

    selection->deselect (*a2, Notify::no);    // opening scopes above a2 is silent
    EXPECT_EQ (counter.of (selection->selectedScopes), 1);
    EXPECT_TRUE (selection->areLeavesOutOfDate());

    selection->deselect (*a1);                // a1 is a scope itself: removed and signalled
    // The check sets a lower limit only, so it does not fix how many signals one removal sends.
    EXPECT_GE (counter.of (selection->selectedScopes), 2);
    EXPECT_EQ (scopes(), (std::vector<Object*> { B }));

    // The counter is local and goes away before the fixture's selection does, so it is detached
    // while both still exist.
    counter.detachFromAll();
}

TEST_F (StandardHierarchicalSelection, LeavesFollowEditsMadeDirectlyAndDeletions)
{
    selection->select (*A);
    EXPECT_EQ (selection->getSelectedLeaves(), (std::vector<Object*> { a1, a2 }));

    // An editor writing into the scopes directly.
    selection->selectedScopes.set ({ B }, true);
    // No select or deselect was called here, so the mark has to follow from the change of the
    // scope list itself.
    EXPECT_TRUE (selection->areLeavesOutOfDate());
    EXPECT_EQ (selection->getSelectedLeaves(), (std::vector<Object*> { b1 }));

    // A selected lamp that is deleted drops out of the scopes and the leaves.
    selection->selectedScopes.set ({ a2, b1 }, true);
    EXPECT_EQ (selection->getSelectedLeaves(), (std::vector<Object*> { a2, b1 }));
    // Removes the lamp from its vector and deletes it. The selection is not told by the test, yet
    // neither of its lists may keep the pointer.
    root->front.remove (a2, true);
    a2 = nullptr;
    EXPECT_EQ (selection->getSelectedLeaves(), (std::vector<Object*> { b1 }));

    // Setting the same leaves again signals nothing.
    SelfChangeCounter counter;
    counter.attach (selection->selectedLeaves);
    // Recomputes the leaves even though they are current. The result is again b1 alone, so the
    // list must not report a change.
    selection->updateLeaves();
    EXPECT_EQ (counter.of (selection->selectedLeaves), 0);
    counter.detachFromAll();
}

TEST_F (StandardHierarchicalSelection, SelectAllWithoutRootClears)
{
    selection->select (*a1);
    selection->root = nullptr;
    // Without a root there is nothing to select, and the earlier scope a1 must go as well instead
    // of surviving the call.
    selection->selectAll();
    EXPECT_TRUE (scopes().empty());
    EXPECT_TRUE (selection->getSelectedLeaves().empty());
}

TEST_F (StandardHierarchicalSelection, ChildrenLeavesAndNames)
{
    std::vector<Object*> children;
    // The vector is cleared between the calls, so the checks hold whether getChildren appends to
    // it or replaces its contents.
    selection->getChildren (*root, children);
    EXPECT_EQ (children, (std::vector<Object*> { A, B }));

    children.clear();
    selection->getChildren (*A, children);
    EXPECT_EQ (children, (std::vector<Object*> { a1, a2 }));

    // A leaf has no children, even though a lamp declares a variable (its name).
    children.clear();
    selection->getChildren (*a1, children);
    EXPECT_TRUE (children.empty());

    EXPECT_TRUE (selection->isLeaf (*a1));
    EXPECT_FALSE (selection->isLeaf (*A));
    // Only lamps count as selectable items. The root is refused here although select accepts it,
    // because a group is a way to select the lamps below it.
    EXPECT_TRUE (selection->isSelectableItem (*b1));
    EXPECT_FALSE (selection->isSelectableItem (*root));
    EXPECT_EQ (selection->getItemName (*a2), "a2");
    EXPECT_EQ (selection->getTargetClass(), findClass ("StandardTestLamp"));
}

TEST_F (StandardHierarchicalSelection, GeneratedAndPlainClasses)
{
    auto* plain = findClass ("HierarchicalSelection");
    ASSERT_NE (plain, nullptr);
    EXPECT_EQ (plain, HierarchicalSelectionClass::getInstance());
    // The plain class describes the shared variables but cannot be instantiated, so createObject
    // gives null. It has no target either, and the attribute lookup returns the null default.
    EXPECT_TRUE (plain->isAbstract());
    EXPECT_EQ (plain->createObject(), nullptr);
    EXPECT_EQ (plain->getClassAttribute ("target", nullptr), nullptr);
    EXPECT_EQ (plain->getIntegerAttribute ("heightWhenUsedInParameterRow", 0), 100);
    ASSERT_EQ (plain->getNumVariables(), 2);
    EXPECT_EQ (plain->getVariableDeclarationAt (0)->getName(), "selectedScopes");
    EXPECT_EQ (plain->getVariableDeclarationAt (1)->getName(), "selectedLeaves");
    EXPECT_EQ (plain->getVariableDeclarationAt (0)->getDeclaredClass(), findClass ("ObjectSelection"));
    // Scopes are writable because they are the stored truth. Leaves are read-only because they are
    // derived from the scopes.
    EXPECT_FALSE (plain->getVariableDeclarationAt (0)->isReadOnly());
    EXPECT_TRUE (plain->getVariableDeclarationAt (1)->isReadOnly());

    // Looking up the name with a class in brackets yields the class for that target. It inherits
    // the two variables and the row height from the plain class and adds the target attribute.
    auto* generated = findClass ("HierarchicalSelection(StandardTestLamp)");
    ASSERT_NE (generated, nullptr);
    EXPECT_NE (dynamic_cast<HierarchicalSelectionClassGenerator::HierarchicalSelectionClass*> (generated), nullptr);
    EXPECT_TRUE (generated->isAbstract());
    EXPECT_EQ (generated->getBaseClass(), plain);
    EXPECT_TRUE (generated->inheritsFrom (plain));
    EXPECT_EQ (generated->getClassAttribute ("target", nullptr), findClass ("StandardTestLamp"));
    EXPECT_EQ (generated->getIntegerAttribute ("heightWhenUsedInParameterRow", 0), 100);
    EXPECT_EQ (generated->getNumVariables(), 2);
    EXPECT_EQ (generated->createObject(), nullptr);

    // The typed selection takes the generated class, and its variables are reached through it.
    EXPECT_EQ (selection->getClass(), generated);
    EXPECT_EQ (selection->getClassName(), "HierarchicalSelection(StandardTestLamp)");
    EXPECT_EQ (selection->getVariable (0), &selection->selectedScopes);
    EXPECT_EQ (selection->getVariable (1), &selection->selectedLeaves);

    // A target class that cannot be found gives null, not a selection class without a target.
    EXPECT_EQ (findClass ("HierarchicalSelection(NoSuchStandardClass)"), nullptr);
}

TEST_F (StandardHierarchicalSelection, RoundTripsThroughTextAndBinary)
{
    selection->select (*a2);
    selection->select (*B);

    // The factory hands out selections that already have their root and space, because an empty
    // one could not resolve the saved references.
    expectRoundTrips (*selection, [this] { return std::unique_ptr<Object> (makeSelection().release()); });

    const auto state = StateObjectExporter::objectToState (*selection, 0, false);
    auto loaded = makeSelection();
    juce::String reports;
    ToStringExecutionContext context (reports);
    ASSERT_TRUE (loadObjectFromState (*loaded, context, throughText (state), false)) << reports;
    EXPECT_EQ (loaded->selectedScopes.getObjects(), (std::vector<Object*> { a2, B }));
    // The leaves are worked out from the loaded scopes: a2 stands for itself and B contributes b1.
    EXPECT_EQ (loaded->getSelectedLeaves(), (std::vector<Object*> { a2, b1 }));
}

TEST_F (StandardHierarchicalSelection, LoadsAStateThatHoldsOnlyTheScopes)
{
    selection->select (*a1);
    selection->select (*B);

    // The older form: the bare list of scope references, with no selectedScopes entry.
    const auto scopesOnly = StateObjectExporter::objectToState (selection->selectedScopes, 0, false);
    ASSERT_NE (scopesOnly, nullptr);
    ASSERT_EQ (scopesOnly->getNumVariables(), 2);

    // The bare list has to load the same way from both encodings and without any report, so the
    // older form counts as valid input.
    for (auto& carried : { throughText (scopesOnly), throughBinary (scopesOnly) })
    {
        auto loaded = makeSelection();
        juce::String reports;
        ToStringExecutionContext context (reports);
        EXPECT_TRUE (loadObjectFromState (*loaded, context, carried, false)) << reports;
        EXPECT_TRUE (reports.isEmpty()) << reports;
        EXPECT_EQ (loaded->selectedScopes.getObjects(), (std::vector<Object*> { a1, B }));
        EXPECT_TRUE (loaded->areLeavesOutOfDate());
        EXPECT_EQ (loaded->getSelectedLeaves(), (std::vector<Object*> { a1, b1 }));
    }
}

TEST_F (StandardHierarchicalSelection, AStateNamingOnlyTheLeavesIsNotTakenForScopes)
{
    selection->select (*a1);
    selection->updateLeaves();
    // The flag is needed to get the leaves into the state at all, since selectedLeaves is a
    // read-only variable.
    const auto state = StateObjectExporter::objectToState (*selection, ObjectExporter::exportReadOnlyVariables, false);
    ASSERT_NE (state, nullptr);

    // Keep only the entry of the read-only leaves.
    auto leaves = state->findVariableValue ("selectedLeaves");
    ASSERT_NE (leaves, nullptr);
    // Builds a state of named variables whose single entry is selectedLeaves, so it has no
    // selectedScopes entry, just like the bare list of the previous test.
    auto leavesOnly = makeState();
    leavesOnly->setType (State::Type::variables);
    leavesOnly->addVariable ("selectedLeaves", leaves);

    auto loaded = makeSelection();
    juce::String reports;
    ToStringExecutionContext context (reports);
    // The return value is ignored on purpose of the check: what counts is that the named leaves do
    // not end up as scopes.
    loadObjectFromState (*loaded, context, leavesOnly, false);
    EXPECT_TRUE (loaded->selectedScopes.isEmpty());
}

} // namespace
} // namespace zek::standardtest
