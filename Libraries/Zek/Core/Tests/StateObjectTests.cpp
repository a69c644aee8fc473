/*
 * Checks an object that holds one node of a State tree: how it copies, compares, counts changes,
 * prints, and passes through export and import. Nodes come from parsed text or makeState, are
 * handed to such objects, and are then compared by address where sharing matters and by content
 * where a fresh tree is expected. The later tests go through objectToState or loadObjectFromState,
 * the last one with a text or binary trip between the two.
 */
#include "Zek/Pointer/Tests/PointerTestSupport.h"

#include "Zek/Core/ObjectImporter.h"

namespace zek::pointertest
{
namespace
{

class CoreStateObject : public PointerModelTest
{
protected:
    // A text that reports errors fails the calling test but does not stop it; whatever the reader
    // gave back, perhaps null, is still returned.
    static StatePtr parse (const char* text)
    {
        juce::String errors;
        ToStringExecutionContext context (errors);
        auto state = State::readFromText (context, text, "test");
        EXPECT_TRUE (errors.isEmpty()) << errors;
        return state;
    }
};

//==============================================================================
TEST_F (CoreStateObject, CopiesShareTheNode)
{
    StateObject source (parse ("{ a = 1 }"));
    StateObject target;

    EXPECT_TRUE (source.copyTo (target));
    EXPECT_EQ (target.getState().get(), source.getState().get());
    EXPECT_EQ (target.getClass(), findClass ("State"));
    EXPECT_TRUE (target.equals (source));

    // A change of the node through one is seen through the other.
    source.getState()->findVariableValuePointer ("a")->setInteger (2);
    EXPECT_EQ (target.getState()->findVariableValue ("a")->getInteger(), 2);
}

TEST_F (CoreStateObject, EqualsIsIdentityOfTheNode)
{
    // The same text parsed twice gives two nodes: the trees are equal while the objects are not.
    // Two objects without a node count as equal.
    StateObject a (parse ("{ a = 1 }")), b (parse ("{ a = 1 }")), nullA, nullB;

    EXPECT_TRUE (a.getState()->equals (*b.getState()));
    EXPECT_FALSE (a.equals (b));
    EXPECT_TRUE (nullA.equals (nullB));
    EXPECT_FALSE (nullA.equals (a));
}

TEST_F (CoreStateObject, SettingTheHeldNodeChangesNothing)
{
    const auto node = parse ("5");
    StateObject object;

    StateObject::setState (object, node, true);
    StateObject::setState (object, node, true);
    // The first call takes the node and counts one change; the second brings the node already
    // held, so the count stays at 1 although it passes true as well.
    EXPECT_EQ (object.getNumChanges(), 1);

    StateObject::setState (object, parse ("5"), false);   // another node, silently
    EXPECT_EQ (object.getNumChanges(), 1);
    EXPECT_NE (object.getState().get(), node.get());
}

TEST_F (CoreStateObject, TextIsTheShortTextOfTheNode)
{
    StateObject empty;
    EXPECT_EQ (empty.toString(), "<null>");

    const auto node = parse ("{ a = 1, b = { c = 2 } }");
    StateObject full (node);
    EXPECT_EQ (full.toString(), node->toShortString (1));
}

TEST_F (CoreStateObject, ExportCarriesTheNodeItselfAndImportTakesItBack)
{
    const auto node = parse ("{ a = 1 }");
    StateObject source (node);

    const auto state = StateObjectExporter::objectToState (source, 0, false);
    ASSERT_EQ (state->getType(), State::Type::ownedPointer);
    EXPECT_EQ (state->getOwnedState().get(), node.get());

    StateObject target;
    juce::String reports;
    ToStringExecutionContext context (reports);
    ASSERT_TRUE (loadObjectFromState (target, context, state, false)) << reports;
    EXPECT_EQ (target.getState().get(), node.get());
    EXPECT_EQ (target.getNumChanges(), 1);
}

TEST_F (CoreStateObject, AnEmptyObjectExportsVoidAndLoadsBackEmpty)
{
    StateObject empty;
    const auto state = StateObjectExporter::objectToState (empty, 0, false);
    EXPECT_TRUE (state->isVoid());

    // Starting from a node that holds 3 gives the last check its worth: a load that ignored the
    // void State would leave the 3 behind.
    StateObject target (parse ("3"));
    juce::String reports;
    ToStringExecutionContext context (reports);
    ASSERT_TRUE (loadObjectFromState (target, context, state, false)) << reports;
    EXPECT_EQ (target.getState(), StatePtr());
}

TEST_F (CoreStateObject, TheImporterUnwrapsAChainOfOwnedPointerStates)
{
    // A shared pointer reading an owned-pointer State that names the class "State" and whose own
    // value is itself wrapped twice: the State object made holds the innermost value.
    const auto innermost = makeState (7);
    // From the outside in, outer owns named, named owns middle, and middle owns the 7. The class
    // name sits on the second level, so the import has to pass through outer to find it and then
    // on through middle to reach the value.
    auto middle = makeState();
    middle->setOwnedState (innermost);
    auto named = makeState();
    named->setOwnedState (middle);
    named->setClass (*findClass ("State"));
    auto outer = makeState();
    outer->setOwnedState (named);

    ObjectSharedPointer pointer;
    juce::String reports;
    ToStringExecutionContext context (reports);
    ASSERT_TRUE (loadObjectFromState (pointer, context, outer, false)) << reports;

    auto* made = dynamic_cast<StateObject*> (pointer.get());
    ASSERT_NE (made, nullptr);
    EXPECT_EQ (made->getState().get(), innermost.get());
}

TEST_F (CoreStateObject, AStateVariableOfAHolderRoundTripsThroughTextAndBinary)
{
    // Held by an owned pointer whose object is a State object.
    ObjectOwnedPointer pointer (new StateObject (parse ("{ name = \"x\", inner = { n = 2 } }")));

    const auto state = StateObjectExporter::objectToState (pointer, 0, false);

    for (auto& carried : { throughText (state), throughBinary (state) })
    {
        ASSERT_NE (carried, nullptr);
        ObjectOwnedPointer target;
        juce::String reports;
        ToStringExecutionContext context (reports);
        ASSERT_TRUE (loadObjectFromState (target, context, carried, false)) << reports;

        auto* made = dynamic_cast<StateObject*> (target.get());
        ASSERT_NE (made, nullptr);
        ASSERT_NE (made->getState(), StatePtr());
        // The carriers build new nodes, so equals on the two objects would be false here; the
        // trees they hold are compared instead.
        EXPECT_TRUE (made->getState()->equals (*dynamic_cast<StateObject*> (pointer.get())->getState()))
            << made->getState()->toText();
    }
}

} // namespace
} // namespace zek::pointertest
