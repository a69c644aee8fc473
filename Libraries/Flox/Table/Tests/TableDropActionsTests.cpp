/*
 * Checks which places a table offers for a drop, in a gap between two rows or inside a row, and
 * what the actions for those places do when asked, carried out, marked and named. A small
 * registered object tree is the table's root, and a recording drop handler stands in for the
 * global one and decides by target which drops are taken. The gap and row tests collect actions
 * through the fixture and compare them as short strings, while others build actions directly and
 * look at the handler's record. The handler, the default look-and-feel and the class library are
 * process-wide, so the fixture installs them before a test and withdraws them after it.
 */
#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Core/DropHandler.h"
#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Table/Table.h"
#include "Flox/Table/TableDropActions.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Integer.h"

#include <functional>
#include <limits>

namespace flox::test
{
namespace
{
//==============================================================================
// A tree three levels deep below its top: DropActionsTop holds two Middles (m1, m2), each two
// Leaves (a, b), each two values (count, on). Every row is the look-and-feel's plain variable row.
struct DropActionsLeaf : zek::Object
{
    DropActionsLeaf()    { count.setParent (this); on.setParent (this); }
    zek::Integer count;
    zek::Boolean on;
};

struct DropActionsMiddle : zek::Object
{
    DropActionsMiddle()  { a.setParentAndVariables (this); b.setParentAndVariables (this); }
    DropActionsLeaf a, b;
};

struct DropActionsTop : zek::Object
{
    DropActionsTop()     { m1.setParentAndVariables (this); m2.setParentAndVariables (this); }
    DropActionsMiddle m1, m2;
};

// The order of the variables is the order of the child rows: count is child 0 and on is child 1,
// so the tests expect the gap between them as index 1 of the leaf. Swapping two entries here or in
// the classes below would change the expected places.
class DropActionsLeafClass : public zek::CppClassOf<DropActionsLeaf, DropActionsLeafClass>
{
public:
    DropActionsLeafClass() : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (DropActionsLeaf, count, "Integer", false),
                                                                 ZEK_VARIABLE (DropActionsLeaf, on, "Boolean", false) } }) {}
};

class DropActionsMiddleClass : public zek::CppClassOf<DropActionsMiddle, DropActionsMiddleClass>
{
public:
    DropActionsMiddleClass() : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (DropActionsMiddle, a, "DropActionsLeaf", false),
                                                                   ZEK_VARIABLE (DropActionsMiddle, b, "DropActionsLeaf", false) } }) {}
};

class DropActionsTopClass : public zek::CppClassOf<DropActionsTop, DropActionsTopClass>
{
public:
    DropActionsTopClass() : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (DropActionsTop, m1, "DropActionsMiddle", false),
                                                                ZEK_VARIABLE (DropActionsTop, m2, "DropActionsMiddle", false) } }) {}
};

class DropActionsTestLibrary : public zek::Library
{
public:
    DropActionsTestLibrary()            { addRegistrations (classes); }
    // The declarations are withdrawn while the registrations they came from are still in place, so
    // undeclare() has to stay first.
    ~DropActionsTestLibrary() override  { undeclare(); removeRegistrations (classes); }

    // The fixture's destructor removes the library by this name, so the two strings must stay the
    // same.
    juce::String getLibraryName() const override    { return "DropActionsTest"; }

private:
    // The names given here are the ones the ZEK_VARIABLE entries above use as type names, such as
    // "DropActionsLeaf" for the members a and b; a renamed entry has to be changed in both places.
    static constexpr zek::LibraryRegistration classes[] =
    {
        zek::registerClass<DropActionsLeafClass>   ("DropActionsLeaf"),
        zek::registerClass<DropActionsMiddleClass> ("DropActionsMiddle"),
        zek::registerClass<DropActionsTopClass>    ("DropActionsTop"),
    };
};

//==============================================================================
/** Takes every drop except into the refused targets, and keeps what it carried out. */
class DropActionsHandler : public DropHandler
{
public:
    // One carried-out drop: the object that received it and the child it was placed after, where a
    // null neighbour means the front. Both are compared by address, so an equal-looking object
    // elsewhere in the tree does not match.
    struct Performed
    {
        zek::Object* target;
        zek::Object* neighbour;
        bool operator== (const Performed& other) const  { return target == other.target && neighbour == other.neighbour; }
    };

    // Notes the request before deciding, so the last kind and selection are known even when the
    // answer is no. Nothing goes into performed here, which lets a test tell asking from dropping.
    bool canDrop (const DropRequest& request) override
    {
        lastKind = request.kind;
        lastObjects = &request.objects;
        return accepts (request);
    }

    // Decides afresh instead of relying on an earlier canDrop(), so a target refused in between
    // gets no entry in performed. It leaves lastKind and lastObjects alone; those describe the
    // last question, not the last drop.
    bool performDrop (const DropRequest& request) override
    {
        if (! accepts (request))
            return false;

        performed.push_back ({ &request.target, request.neighbour });
        return true;
    }

    std::vector<zek::Object*> refusedTargets;
    std::vector<Performed> performed;
    // Stays -1 until canDrop() is called, a value that differs from the flags the fixture passes.
    int lastKind = -1;
    zek::ObjectSelection* lastObjects = nullptr;

private:
    bool accepts (const DropRequest& request) const
    {
        // Judges by the target alone and ignores the neighbour, so refusing an object closes all
        // its gaps as well as its inside, but not the places in its children.
        return std::find (refusedTargets.begin(), refusedTargets.end(), &request.target) == refusedTargets.end();
    }
};

//==============================================================================
/** The tree in a table (root shown unless a test says otherwise) with the handler installed. */
class TableDropActionsTest : public FloxModelTest
{
protected:
    // The current handler is read in the initialiser list, before the body replaces it, so that
    // the destructor can put it back.
    TableDropActionsTest() : previousHandler (DropHandler::getInstance())
    {
        // The classes are registered before the table gets its root, so the tree's variables are
        // known by the time rows are made for them.
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<DropActionsTestLibrary>());
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        DropHandler::setInstance (&handler);
        table.setRootObject (&top, true);
    }

    // Runs while all members still exist. The global handler and look-and-feel must stop pointing
    // at members about to be destroyed, the root row lets go of the tree, and the default objects
    // are reset before the library with their classes is removed.
    ~TableDropActionsTest() override
    {
        DropHandler::setInstance (previousHandler);
        table.rootRow.set (nullptr, false);
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        auto* topLevel = zek::TopLevelLibrary::getInstance();
        topLevel->resetDefaultObjects();
        topLevel->removeLibrary ("DropActionsTest");
    }

    void expandAll()
    {
        // Expanding can bring up rows that need expanding themselves, so the pass is repeated
        // until one leaves the number of rows unchanged. Starting from -1, which no row count
        // equals, guarantees a first pass.
        for (int previous = -1; previous != table.getNumAccessibleRows();)
        {
            previous = table.getNumAccessibleRows();
            table.getRootRow()->setExpanded (true, true);
        }
    }

    /** The row of target (null for null), which must exist. */
    ObjectTableRow* rowOf (zek::Object* target)
    {
        if (target == nullptr)
            return nullptr;

        // A missing row is reported but does not end the test, and null is returned. Callers that
        // dereference the result therefore need a target whose row exists, which for deeper
        // objects means expanding first.
        auto* row = table.findRow (target);
        EXPECT_NE (row, nullptr);
        return row;
    }

    /** "top", "top.m2.b.on", ...: the place of an object in the tree (its members' names as in C++). */
    juce::String pathOf (const zek::Object* object) const
    {
        // Goes by address and not by the objects' own names or parents, so the text is right even
        // if those are what a change has broken. Null gives "none" and an object outside the tree
        // "elsewhere", which keeps failure messages readable.
        if (object == &top)
            return "top";

        for (auto* middle : { &top.m1, &top.m2 })
        {
            const juce::String middlePath = middle == &top.m1 ? "top.m1" : "top.m2";

            if (object == middle)
                return middlePath;

            for (auto* leaf : { &middle->a, &middle->b })
            {
                const auto leafPath = middlePath + (leaf == &middle->a ? ".a" : ".b");

                if (object == leaf)
                    return leafPath;

                if (object == &leaf->count)
                    return leafPath + ".count";

                if (object == &leaf->on)
                    return leafPath + ".on";
            }
        }

        return object == nullptr ? "none" : "elsewhere";
    }

    /** "between top.m2 1" or "inside top.m1": where each action puts the objects. */
    std::vector<juce::String> describe (const TableDropActionList& actions) const
    {
        // Keeps the order of the actions, so comparing the result with a list of expected places
        // also checks which one is offered first.
        std::vector<juce::String> result;

        for (auto& action : actions)
        {
            const auto where = pathOf (action->getRow().getTarget());

            // The type of the action decides the wording, and isBetween() is checked against it on
            // the way, so every test that uses these strings also covers that flag.
            if (auto* between = dynamic_cast<BetweenTableDropAction*> (action.get()))
            {
                EXPECT_TRUE (action->isBetween());
                result.push_back ("between " + where + " " + juce::String (between->getIndex()));
            }
            else
            {
                EXPECT_FALSE (action->isBetween());
                result.push_back ("inside " + where);
            }
        }

        return result;
    }

    // Null for upper or lower stands for the edge of the table, above the first row or below the
    // last one. Anything else must have a row.
    std::vector<juce::String> gap (zek::Object* upper, zek::Object* lower)
    {
        return describe (collectBetweenDropActions (table, rowOf (upper), rowOf (lower), dragged, flags, nullptr));
    }

    // The target must have a row, since it is dereferenced here; unlike a gap, a row has no null
    // case.
    std::vector<juce::String> insides (zek::Object* target)
    {
        TableDropActionList actions;
        collectInsideDropActions (table, *rowOf (target), dragged, flags, nullptr, actions);
        return describe (actions);
    }

    FloxLookAndFeel lookAndFeel;
    DropActionsHandler handler;
    DropHandler* previousHandler;
    // Declared before the table, so it is destroyed after it and the objects outlive the rows that
    // refer to them.
    DropActionsTop top;
    Table table;
    zek::ObjectSelection dragged;
    // Reaches the handler as the kind of the request, which is how a test can see that it was
    // passed on.
    const int flags = 2;
};

using Places = std::vector<juce::String>;

//==============================================================================
TEST_F (TableDropActionsTest, AGapOffersThePlacesBetweenItsRowsOutermostFirst)
{
    // One gap and the places expected for it. arrange runs after the root has been set for the
    // case, because the rows it looks up must belong to the tree as shown then.
    struct Case
    {
        const char* what;
        bool rootVisible;
        std::function<void()> arrange;
        zek::Object* upper;
        zek::Object* lower;
        Places expected;
    };

    const auto expandFirstMiddle = [this] { rowOf (&top.m1)->setExpanded (true, false); };
    const auto expandEverything = [this] { expandAll(); };
    const auto nothing = [] {};

    // Below the last row, top.m2.b.on, three levels end at once: on is child 1 of b, b is child 1
    // of m2 and m2 is child 1 of top, so each offers index 2, from the top level inwards. With a
    // row underneath, the levels that end come first and the front of the lower row last: between
    // top.m1.b.on and m2 these are m1 at 2, m1.b at 2, then top at 1. Above a shown root there is
    // no parent to drop into, so the list is empty.
    const Case cases[] =
    {
        { "above a shown root", true, nothing, nullptr, &top, {} },
        { "above the first row under a hidden root", false, nothing, nullptr, &top.m1, { "between top 0" } },
        { "consecutive children of the root", true, nothing, &top.m1, &top.m2, { "between top 1" } },
        { "an expanded row and its first child", true, expandFirstMiddle, &top.m1, &top.m1.a, { "between top.m1 0" } },
        { "an expanded last row and its first child", true, expandEverything, &top.m2, &top.m2.a, { "between top.m2 0" } },
        { "two values of one leaf", true, expandEverything, &top.m1.a.count, &top.m1.a.on, { "between top.m1.a 1" } },
        { "below a last row three levels deep", true, expandEverything, &top.m2.b.on, nullptr,
          { "between top 2", "between top.m2 2", "between top.m2.b 2" } },
        { "below the same row under a hidden root", false, expandEverything, &top.m2.b.on, nullptr,
          { "between top 2", "between top.m2 2", "between top.m2.b 2" } },
        { "the end of a subtree above the next middle", true, expandEverything, &top.m1.b.on, &top.m2,
          { "between top.m1 2", "between top.m1.b 2", "between top 1" } },
        { "the end of a leaf above the next leaf", true, expandEverything, &top.m1.a.on, &top.m1.b,
          { "between top.m1.a 2", "between top.m1 1" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        table.setRootObject (&top, c.rootVisible);
        c.arrange();
        EXPECT_EQ (gap (c.upper, c.lower), c.expected);
    }

    // The place in front of the first row is the one every row of the gap's level would give.
    table.setRootObject (&top, false);
    const auto actions = collectBetweenDropActions (table, nullptr, rowOf (&top.m1), dragged, flags, nullptr);
    // Has to stop the test on failure, as the next line reads the first element.
    ASSERT_EQ (actions.size(), 1u);
    EXPECT_EQ (&actions[0]->getRow(), table.getRootRow());
}

TEST_F (TableDropActionsTest, AGapLeavesOutThePlacesNoCommandTakes)
{
    expandAll();

    struct Case { const char* what; std::vector<zek::Object*> refused; zek::Object* upper; zek::Object* lower; Places expected; };
    // Refusing a level removes that place and no other. With m2 refused, the gap below the last
    // row loses its middle entry but keeps top at 2 and m2.b at 2. With top refused, the gap above
    // m2 loses top at 1, the front of the lower row, and keeps the two places inside m1.
    const Case cases[] =
    {
        { "a middle level refused", { &top.m2 }, &top.m2.b.on, nullptr, { "between top 2", "between top.m2.b 2" } },
        { "the front of the lower row refused, the walked places stay", { &top }, &top.m1.b.on, &top.m2,
          { "between top.m1 2", "between top.m1.b 2" } },
        { "the only place of two siblings refused", { &top }, &top.m1, &top.m2, {} },
        { "everything refused", { &top, &top.m2, &top.m2.b }, &top.m2.b.on, nullptr, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Assigned and not added to, so no refusal carries over from the previous case.
        handler.refusedTargets = c.refused;
        EXPECT_EQ (gap (c.upper, c.lower), c.expected);
    }

    // The drag's objects and flags are what the commands are asked about.
    EXPECT_EQ (handler.lastKind, flags);
    // The address is compared, so the fixture's own selection must arrive and not a copy. The last
    // case refused everything, yet the request is on record because canDrop() notes it before
    // deciding.
    EXPECT_EQ (handler.lastObjects, &dragged);
}

TEST_F (TableDropActionsTest, ActionsDropIntoTheirRowsTargetAfterThePrecedingChild)
{
    expandAll();
    auto* topRow = table.getRootRow();
    auto* m1Row = rowOf (&top.m1);

    using Performed = DropActionsHandler::Performed;
    struct Case { const char* what; std::unique_ptr<TableDropAction> action; Performed expected; };
    // An index n becomes the child before it as neighbour: 0 gives null, 1 gives m1 and 2 gives
    // m2. An inside action appends, so in m1, whose children are a and b, the neighbour is b.
    Case cases[] =
    {
        { "at the front", std::make_unique<BetweenTableDropAction> (*topRow, 0), { &top, nullptr } },
        { "between the middles", std::make_unique<BetweenTableDropAction> (*topRow, 1), { &top, &top.m1 } },
        { "after the last middle", std::make_unique<BetweenTableDropAction> (*topRow, 2), { &top, &top.m2 } },
        { "inside a middle", std::make_unique<InsideTableDropAction> (*m1Row), { &top.m1, &top.m1.b } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The previous pass ended with its target refused, so the handler is reset before the next
        // action is asked.
        handler.performed.clear();
        handler.refusedTargets.clear();
        EXPECT_TRUE (c.action->canDrop (dragged, flags, nullptr));
        EXPECT_TRUE (handler.performed.empty()) << "asking performs nothing";

        EXPECT_TRUE (c.action->drop (dragged, flags, nullptr));
        EXPECT_EQ (handler.performed, std::vector<Performed> { c.expected });

        // A place whose target no longer takes the objects does nothing.
        handler.performed.clear();
        // The same action that has just succeeded must now fail, which shows that it asks the
        // handler each time and does not keep its earlier answer.
        handler.refusedTargets = { c.expected.target };
        EXPECT_FALSE (c.action->canDrop (dragged, flags, nullptr));
        EXPECT_FALSE (c.action->drop (dragged, flags, nullptr));
        EXPECT_TRUE (handler.performed.empty());
    }
}

TEST_F (TableDropActionsTest, AGapInFrontOfAHiddenRowAlsoOffersTheFrontOfItsChildren)
{
    expandAll();
    auto& topRow = *table.getRootRow();
    // Index 1 of top is the place between m1 and m2. The one action serves the whole test, so its
    // answers have to follow the row's visibility and the handler's refusals as they are at each
    // call.
    const BetweenTableDropAction inFrontOfM2 (topRow, 1);
    handler.refusedTargets = { &top };      // only the hidden row's own front can take them

    // Shown, m2 has its own gaps: this one is top's alone.
    EXPECT_FALSE (inFrontOfM2.canDrop (dragged, flags, nullptr));
    EXPECT_FALSE (inFrontOfM2.drop (dragged, flags, nullptr));
    EXPECT_TRUE (handler.performed.empty());

    // A hidden row leaves no gap of its own to aim at, so the gap in front of it now stands for
    // the front of m2 as well: target m2 with no neighbour.
    rowOf (&top.m2)->setVisible (false);
    EXPECT_TRUE (inFrontOfM2.canDrop (dragged, flags, nullptr));
    EXPECT_TRUE (inFrontOfM2.drop (dragged, flags, nullptr));
    EXPECT_EQ (handler.performed, (std::vector<DropActionsHandler::Performed> { { &top.m2, nullptr } }));

    // Where the parent takes the objects, the parent's place wins.
    handler.performed.clear();
    handler.refusedTargets.clear();
    EXPECT_TRUE (inFrontOfM2.drop (dragged, flags, nullptr));
    // Both places would be taken now. The single entry has m1 as neighbour in top, so the hidden
    // row's front is a fallback and not a second drop.
    EXPECT_EQ (handler.performed, (std::vector<DropActionsHandler::Performed> { { &top, &top.m1 } }));
}

TEST_F (TableDropActionsTest, MarkersLieAboveTheNextShownRowOrBelowTheDeepestLastOne)
{
    expandAll();
    auto& topRow = *table.getRootRow();

    struct Case
    {
        const char* what;
        std::function<void()> arrange;
        ObjectTableRow* parent;
        juce::int64 index;
        zek::Object* expectedRow;
        bool expectedAbove;
    };

    const auto nothing = [] {};
    // The cases share one table and their changes add up: m2.b stays hidden when m2 is collapsed
    // in the last case. All parent rows are looked up while this array is built, before anything
    // is hidden. Index 2 of top lies past its last child, so the line goes below the deepest last
    // row, top.m2.b.on; once m2 is collapsed the descent ends at m2 itself.
    const Case cases[] =
    {
        { "in front of a shown row", nothing, &topRow, 1, &top.m2, true },
        { "after the last row", nothing, &topRow, 2, &top.m2.b.on, false },
        { "in a row without children", nothing, rowOf (&top.m1.a.count), 0, nullptr, false },
        { "in front of a hidden row", [this] { rowOf (&top.m2.b)->setVisible (false); }, rowOf (&top.m2), 1, &top.m2.b.on, false },
        { "after a collapsed last row", [this] { rowOf (&top.m2)->setExpanded (false, false); }, &topRow, 2, &top.m2, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        c.arrange();
        // Starts as the opposite of what is expected, so the call must write the value in every
        // case, even when it returns no row.
        bool above = ! c.expectedAbove;
        auto* marker = BetweenTableDropAction (*c.parent, c.index).getMarkerRow (above);
        EXPECT_EQ (marker != nullptr ? marker->getTarget() : nullptr, c.expectedRow) << pathOf (marker != nullptr ? marker->getTarget() : nullptr);
        EXPECT_EQ (above, c.expectedAbove);
    }

    // Inside a row there is no line: the row itself is marked.
    bool above = true;
    EXPECT_EQ (InsideTableDropAction (topRow).getMarkerRow (above), nullptr);
    EXPECT_FALSE (above);
}

TEST_F (TableDropActionsTest, ARowOffersItsInsideAndThoseOfItsHiddenChildren)
{
    expandAll();
    rowOf (&top.m1)->setVisible (false);
    rowOf (&top.m1.a)->setVisible (false);

    // The descent follows hidden rows downwards and stops at shown ones: top leads to the hidden
    // m1 and on to the hidden m1.a, while m1.b and m2 are shown and offer their own insides.
    EXPECT_EQ (insides (&top), (Places { "inside top", "inside top.m1", "inside top.m1.a" }));
    EXPECT_EQ (insides (&top.m2), Places { "inside top.m2" });

    // A refusing row is left out, its hidden children are still offered.
    handler.refusedTargets = { &top, &top.m2 };
    EXPECT_EQ (insides (&top), (Places { "inside top.m1", "inside top.m1.a" }));
    // The single-row variant answers null for a refusing row, where the collecting one just adds
    // nothing.
    EXPECT_EQ (createInsideDropAction (*rowOf (&top.m2), dragged, flags, nullptr), nullptr);

    handler.refusedTargets.clear();
    auto inside = createInsideDropAction (*rowOf (&top.m2), dragged, flags, nullptr);
    ASSERT_NE (inside, nullptr);
    EXPECT_EQ (&inside->getRow(), rowOf (&top.m2));
}

TEST_F (TableDropActionsTest, IdentitiesTellPlacesApartAndDescriptionsNameThem)
{
    auto& topRow = *table.getRootRow();
    auto& m1Row = *rowOf (&top.m1);

    const BetweenTableDropAction place (topRow, 1);
    EXPECT_TRUE (place.getIdentity().startsWith ("between"));
    EXPECT_EQ (place.getIdentity(), BetweenTableDropAction (topRow, 1).getIdentity());

    // Each differs from the first place in one respect: the index, the row or the kind. Index 11
    // is there because it begins with the same digit as 1, which an identity cut short or compared
    // by its beginning would mix up.
    const std::unique_ptr<TableDropAction> others[] =
    {
        std::make_unique<BetweenTableDropAction> (topRow, 2),
        std::make_unique<BetweenTableDropAction> (topRow, 11),
        std::make_unique<BetweenTableDropAction> (m1Row, 1),
        std::make_unique<InsideTableDropAction> (topRow),
    };

    for (auto& other : others)
        EXPECT_NE (other->getIdentity(), place.getIdentity()) << other->getIdentity();

    EXPECT_TRUE (InsideTableDropAction (topRow).getIdentity().startsWith ("inside"));
    EXPECT_EQ (InsideTableDropAction (m1Row).getIdentity(), InsideTableDropAction (m1Row).getIdentity());

    EXPECT_EQ (BetweenTableDropAction (m1Row, 2).getDescription(), "Inside " + top.m1.getName() + " at position 2");
    EXPECT_EQ (InsideTableDropAction (m1Row).getDescription(), "Inside " + top.m1.getName());
    // Without a name the two descriptions above could match while naming nothing.
    EXPECT_TRUE (top.m1.getName().isNotEmpty());
}

TEST_F (TableDropActionsTest, AnInsideActionIsTakenWithinHalfItsRowsHeight)
{
    // A row whose height the test sets. It is used without a table or target, so the distance can
    // come from the row's height alone.
    struct SizedRow : ObjectTableRow
    {
        int getDefaultRowHeight() override  { return height; }
        int height = defaultRowHeight;
    };

    struct Case { int height; int distance; };
    // Halves are rounded down: 23 gives 11 and 45 gives 22. A row of height 1 gives 0, so its
    // inside is reached only at no distance at all.
    const Case cases[] = { { 22, 11 }, { 23, 11 }, { 20, 10 }, { 45, 22 }, { 1, 0 } };

    for (const auto& c : cases)
    {
        SizedRow row;
        row.height = c.height;
        EXPECT_EQ (InsideTableDropAction (row).getMaximumDistance(), c.distance) << c.height;
    }

    ObjectTableRow plain;
    EXPECT_EQ (InsideTableDropAction (plain).getMaximumDistance(), 11);
    // A gap has no limit of its own, so it remains available however far away the mouse is, while
    // an inside action drops out beyond half a row.
    EXPECT_EQ (BetweenTableDropAction (plain, 0).getMaximumDistance(), std::numeric_limits<int>::max());
}

} // namespace
} // namespace flox::test
