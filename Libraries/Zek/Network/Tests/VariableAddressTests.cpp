/*
 * Checks addresses made of a space name, a uid and a path of variable names. setObject gives the
 * uid of the owning object and the names down to the variable, and resolve follows them back from
 * the surroundings of a given object. The middle tests move an address to a copy of its object and
 * find spaces through enclosing scopes. The later ones cover path texts, comparison and the States
 * an address is stored as.
 */
#include "Zek/Pointer/Tests/WeakTestSupport.h"

#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/ObjectSpaceScope.h"

namespace zek::weaktest
{
namespace
{

using NetworkVariableAddress = WeakModelTest;

TEST_F (NetworkVariableAddress, AVariableDeepInsideAnOwnerIsAddressedByOwnerUidAndNames)
{
    auto* item = addHeld<WeakItem> ("WeakItem", 0x3c);
    VariableAddress address;

    ASSERT_TRUE (address.setObject (item->record.pair.first));
    EXPECT_EQ (address.uid, 0x3cu);
    EXPECT_EQ (address.spaceName, "launcher");
    EXPECT_EQ (address.path.names.joinIntoString ("|"), "record|pair|first");
    // The text form is the space name, then @ with the uid in hexadecimal, then the names joined
    // by dots.
    EXPECT_EQ (address.toString(), "launcher @3c.record.pair.first");

    ObjectSpaceBase* found = nullptr;
    juce::String error;
    EXPECT_EQ (address.resolve (*item, found, error), &item->record.pair.first) << error;
    EXPECT_EQ (found, &space);

    // An owner not in a space (uid 0) has no address.
    WeakItem loose;
    // Failure also clears the address, which still held the values from the first setObject.
    EXPECT_FALSE (address.setObject (loose.record.count));
    EXPECT_TRUE (address.isEmpty());
}

TEST_F (NetworkVariableAddress, ResolutionFailuresNameWhatWasMissing)
{
    auto* item = addHeld<WeakItem> ("WeakItem", 0x3d);

    struct Case { const char* name; VariableAddress address; juce::String expectedError; };
    // No space name is set here, so the lookup stays in the space of the object passed to resolve,
    // and the error text shows the address from its uid on.
    VariableAddress badName (0x3d);
    badName.path.names.add ("nothing");
    VariableAddress badUid (0x3e);
    VariableAddress otherSpace (0x3d);
    otherSpace.spaceName = "elsewhere";

    // The uid in otherSpace exists, so its error shows that a missing space already ends the
    // search. An empty address fails without any error text.
    const Case cases[] =
    {
        { "unknown variable", badName,    "Could not find variable nothing when resolving address @3d.nothing" },
        { "unknown uid",      badUid,     "Could not find object @3e when resolving address @3e" },
        { "unknown space",    otherSpace, "Could not find space elsewhere when resolving address elsewhere @3d" },
        { "empty address",    {},         "" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ObjectSpaceBase* found = nullptr;
        juce::String error;
        bool throughReference = false;
        EXPECT_EQ (c.address.resolve (*item, found, error), nullptr);
        EXPECT_EQ (error, c.expectedError);
        EXPECT_EQ (c.address.resolveQuiet (*item, found, throughReference), nullptr);
    }
}

TEST_F (NetworkVariableAddress, ARebasedAddressNamesTheCopyOfItsObject)
{
    constexpr juce::uint64 key = 0x5;
    auto* original = addHeld<WeakItem> ("WeakItem", 0x40);
    // The copy's uid is the original's XOR key: 0x40 ^ 0x5 = 0x45.
    auto* copy = addHeld<WeakItem> ("WeakItem", 0x40 ^ key);
    VariableAddress address;
    ASSERT_TRUE (address.setObject (original->record.pair.first));
    address.path.dereferenceAfter = true;

    ObjectSpace other;
    other.name.setValue ("copies", Notify::no);
    VariableAddress rebased;
    // rebase applies key to the uid and takes the name of the given space; the path comes over
    // unchanged, trailing mark included.
    rebased.rebase (address, &other, key);
    EXPECT_EQ (rebased.uid, 0x45u);
    EXPECT_EQ (rebased.spaceName, "copies");
    EXPECT_EQ (rebased.path.names, address.path.names);
    EXPECT_TRUE (rebased.path.dereferenceAfter);
    EXPECT_EQ (rebased.toString(), "copies @45.record.pair.first*");

    // Rebased into the same space, it resolves to the copy's variable.
    rebased.rebase (address, &space, key);
    // With the mark gone, the address stands for the variable itself, as the comparison below
    // expects.
    rebased.path.dereferenceAfter = false;
    ObjectSpaceBase* found = nullptr;
    juce::String error;
    EXPECT_EQ (rebased.resolve (*copy, found, error), &copy->record.pair.first) << error;

    // No uid stays no uid; without a space the name is empty.
    rebased.rebase (VariableAddress(), nullptr, key);
    // A plain XOR would turn uid 0 into 5 and make the address look filled.
    EXPECT_TRUE (rebased.isEmpty());
}

/** A scope that knows one space and leaves every other name to the scope around it. */
class OneSpaceScope : public Object,
                      public ObjectSpaceScope
{
public:
    ObjectSpace* known = nullptr;

    ObjectSpace* findObjectSpace (const juce::String& name) override
    {
        if (known != nullptr && known->getSpaceName() == name)
            return known;

        // The base version passes the question to the next scope outwards and gives null when
        // there is none.
        return ObjectSpaceScope::findObjectSpace (name);
    }
};

/** A scope with the default answer only. */
class PlainScope : public Object,
                   public ObjectSpaceScope {};

TEST_F (NetworkVariableAddress, ObjectsFindTheirScopeAndAScopeAsksTheOneAroundIt)
{
    // Parents are declared before their children, so each child is destroyed before the object it
    // has as parent.
    OneSpaceScope outer;
    outer.known = &space;
    PlainScope inner;
    inner.setParent (&outer);
    Object leaf;
    leaf.setParent (&inner);

    EXPECT_EQ (leaf.findObjectSpaceScope(), &inner);
    // Passing true skips the object itself. leaf is no scope, so it finds inner both ways, while
    // inner finds itself or outer.
    EXPECT_EQ (leaf.findObjectSpaceScope (true), &inner);
    EXPECT_EQ (inner.findObjectSpaceScope(), &inner);
    EXPECT_EQ (inner.findObjectSpaceScope (true), &outer);
    EXPECT_EQ (outer.findObjectSpaceScope (true), nullptr);

    // inner knows no space of its own, so this answer comes from outer.
    EXPECT_EQ (inner.findObjectSpace ("launcher"), &space);
    EXPECT_EQ (inner.findObjectSpace ("elsewhere"), nullptr);
    PlainScope alone;
    EXPECT_EQ (alone.findObjectSpace ("launcher"), nullptr);

    // An address seen from inside the scopes finds its space through them.
    auto* item = addHeld<WeakItem> ("WeakItem", 0x41);
    VariableAddress address (0x41);
    address.spaceName = "launcher";
    ObjectSpaceBase* found = nullptr;
    juce::String error;
    EXPECT_EQ (address.resolve (leaf, found, error), item) << error;
    EXPECT_EQ (found, &space);
}

TEST_F (NetworkVariableAddress, PathTextsParseWithDereferenceMarks)
{
    struct Case { const char* text; bool ok; const char* names; bool before; bool after; };
    // A mark at either end sets a flag and stays out of the names. Empty text is a valid empty
    // path, but an empty name, as in "a..b" or "a.", makes parse fail with no names set.
    const Case cases[] =
    {
        { "*a.b",  true,  "a|b", true,  false },
        { "a.b*",  true,  "a|b", false, true },
        { "a.b",   true,  "a|b", false, false },
        { "",      true,  "",    false, false },
        { "a..b",  false, "",    false, false },
        { "a.",    false, "",    false, false },
        { ".a",    false, "",    false, false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        VariablePath path;
        EXPECT_EQ (path.parse (c.text, ".", {}), c.ok);
        EXPECT_EQ (path.names.joinIntoString ("|"), c.names);
        EXPECT_EQ (path.dereferenceBefore, c.before);
        EXPECT_EQ (path.dereferenceAfter, c.after);

        if (c.ok)
        {
            EXPECT_EQ (path.toString(), c.text);
        }
    }
}

TEST_F (NetworkVariableAddress, ATrailingMarkDoesNotChangeEqualityButOrdersAfter)
{
    VariableAddress plain (5), marked (5);
    plain.path.parse ("a.b", ".", {});
    marked.path.parse ("a.b*", ".", {});

    // The two are equal, yet one sorts before the other: code that uses == treats them as one,
    // while a container ordered by < keeps both.
    EXPECT_TRUE (plain == marked);
    EXPECT_TRUE (plain < marked);
    EXPECT_FALSE (marked < plain);

    VariableAddress leading (5);
    leading.path.parse ("*a.b", ".", {});
    EXPECT_FALSE (plain == leading);

    // Uids order as signed numbers.
    EXPECT_TRUE (VariableAddress (0x8000000000000000ULL) < VariableAddress (1));
}

TEST_F (NetworkVariableAddress, StatesRoundTripAndLoadReportsProblems)
{
    auto exportAddress = [] (const VariableAddress& a)
    {
        StateObjectExporter exporter (0);
        a.exportTo (exporter);
        return exporter.getRootState();
    };

    auto load = [this] (VariableAddress& a, const StatePtr& state)
    {
        ObjectImporter importer (capture.getService().getExecutionContext(), state, false);
        return a.load (importer);
    };

    VariableAddress uidOnly (1), withSpace (0x20), withPath (0x21);
    withSpace.spaceName = "launcher";
    withPath.spaceName = "launcher";
    withPath.path.parse ("*record.pair", ".", {});

    // type is the State form expected: a bare uid, or none, is stored as a weak pointer, while an
    // address with a space name becomes variables, with or without a path.
    struct Case { const char* name; VariableAddress address; State::Type type; };
    const Case cases[] =
    {
        { "empty",            {},        State::Type::weakPointer },
        { "uid only",         uidOnly,   State::Type::weakPointer },
        { "space and uid",    withSpace, State::Type::variables },
        { "space, uid, path", withPath,  State::Type::variables },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto state = exportAddress (c.address);
        EXPECT_EQ (state->getType(), c.type) << state->toText();

        for (auto& carried : { throughText (state), throughBinary (state) })
        {
            VariableAddress read;
            read.path.dereferenceAfter = true;
            ASSERT_TRUE (load (read, carried));
            EXPECT_TRUE (read == c.address) << read.toString();
        }
    }

    // Checked here because the next load is meant to log a problem.
    EXPECT_TRUE (warnings().isEmpty()) << capture.getText();

    {
        SCOPED_TRACE ("no entries");
        VariableAddress read (7);
        auto empty = makeState();
        // The type promises variables but none are added, so load returns false and logs why.
        empty->setType (State::Type::variables);
        EXPECT_FALSE (load (read, empty));
        EXPECT_TRUE (capture.getText().contains ("No variables (in VariableAddress::load)")) << capture.getText();
    }

    {
        SCOPED_TRACE ("a path that does not parse keeps the old path");
        VariableAddress read (7);
        read.path.names.add ("kept");

        auto bad = exportAddress (withPath);
        // Entry 2 holds the path. load refuses the new text and leaves the path already in read as
        // it was.
        bad->getVariableValue (2)->setString ("a..b");
        EXPECT_FALSE (load (read, bad));
        EXPECT_EQ (read.path.names.joinIntoString ("|"), "kept");
    }
}

} // namespace
} // namespace zek::weaktest
