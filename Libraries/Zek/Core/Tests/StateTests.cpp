/*
 * Checks a dynamically typed value, State, and its byte block, StateBuffer, by building values,
 * acting on them and comparing the result with texts, hashes or pointers written out in the test.
 * Small helpers recompute the hash from its definition and read printed reals back, so the
 * expectations do not depend on the code under test. The cases move from construction and type
 * changes through variable lists, equality, hashing, copying and cloning to printed texts, class
 * lookup, shared handles across threads and raw buffers. Equality, hashing and copying treat uid,
 * change count, description and buffer ownership differently, and much of the checking concerns
 * those differences. Each test builds its own States; the C locale is process-wide, and the one
 * test that changes it puts it back.
 */
#include "Zek/Core/State.h"

#include "Zek/Core/ClassExpression.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/Tests/StateRoundTrip.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <thread>

namespace zek
{
namespace
{

using test::expressionNamed;
using test::variablesState;

//==============================================================================
// Reference hashing, written from the definition: FNV-1a 64 over the bytes of a contribution,
// folded into the seed with the golden-ratio combining step.
juce::uint64 referenceFnv1a (const std::vector<juce::uint8>& bytes)
{
    juce::uint64 h = 14695981039346656037ull;   // 0xcbf29ce484222325

    for (auto b : bytes)
    {
        // The xor comes before the multiplication, which is what makes this FNV-1a and not FNV-1.
        // The product wraps modulo 2^64, and with no bytes the start value comes back unchanged.
        h ^= b;
        h *= 1099511628211ull;                   // 0x100000001b3
    }

    return h;
}

// The sum wraps modulo 2^64. With seed 0 both shifts vanish and the result is just the hash of the
// bytes plus 0x9e3779b9. The seed is shifted as well as xored, so the order of contributions
// matters, and tests must chain calls in the order in which State hashes its parts.
juce::uint64 referenceCombine (juce::uint64 seed, const std::vector<juce::uint8>& bytes)
{
    return seed ^ (referenceFnv1a (bytes) + 0x9e3779b9ull + (seed << 6) + (seed >> 2));
}

// Shifting, rather than copying memory, gives the same bytes on any host. There are eight bytes
// however small the value is: 0x1f becomes 1f followed by seven zeros. Those zeros count, because
// FNV changes its state for each byte.
std::vector<juce::uint8> littleEndian (juce::uint64 v)
{
    std::vector<juce::uint8> bytes;

    for (int i = 0; i < 8; ++i)
        bytes.push_back ((juce::uint8) ((v >> (8 * i)) & 0xff));

    return bytes;
}

// No end pointer is passed, so characters after the number would go unnoticed. The round-trip test
// therefore also checks the form of the text with isReadableRealToken.
double readDouble (const juce::String& text)
{
    // The "C" locale is the process default in tests: strtod reads "." as the decimal point.
    return std::strtod (text.toRawUTF8(), nullptr);
}

// Comparing with == would accept 0.0 for -0.0 and reject a NaN against itself. Comparing the bytes
// tells the two zeros apart, which the round trip of printed reals needs.
bool sameBits (double a, double b)
{
    return std::memcmp (&a, &b, sizeof (double)) == 0;
}

// The token rules of the text reader for a real: only "0123456789.-+e", exactly one ".", at most one
// "e", at most two "-" and two "+".
bool isReadableRealToken (const juce::String& text)
{
    // Equal first and last positions mean that a character occurs at most once. Both are -1 when
    // it is absent, which is allowed for "e" but ruled out for "." by the >= 0 test. Two minus
    // signs are needed for a text such as "-1.0e-20", one for the number and one for the exponent.
    return text.containsOnly ("0123456789.-+e")
        && text.indexOfChar ('.') >= 0 && text.indexOfChar ('.') == text.lastIndexOfChar ('.')
        && text.indexOfChar ('e') == text.lastIndexOfChar ('e')
        && text.length() - text.removeCharacters ("-").length() <= 2
        && text.length() - text.removeCharacters ("+").length() <= 2;
}

//==============================================================================
TEST (CoreState, FreshStateAndConstructors)
{
    State fresh;
    EXPECT_TRUE (fresh.isVoid());
    EXPECT_EQ (fresh.getClassExpression(), nullptr);
    EXPECT_EQ (fresh.uid, 0u);
    EXPECT_EQ (fresh.getVersion(), 0);
    // The default change count is -1, not 0, so a count that was set to zero can be told from one
    // that was not set.
    EXPECT_EQ (fresh.getNumChanges(), -1);
    EXPECT_TRUE (fresh.getDescription().isEmpty());

    EXPECT_EQ (State (true).getType(), State::Type::boolean);
    EXPECT_TRUE (State (true).getBoolean());
    EXPECT_EQ (State ((juce::int64) -7).getInteger(), -7);
    EXPECT_EQ (State (42).getInteger(), 42);
    EXPECT_EQ (State (2.5).getReal(), 2.5);
    EXPECT_EQ (State (juce::String ("abc")).getString(), "abc");
    // The literal spells its two accented letters as two UTF-8 bytes each, so this fails if the
    // constructor reads the text byte by byte as Latin-1.
    EXPECT_EQ (State ("d\xc3\xa9j\xc3\xa0").getString(), juce::String::fromUTF8 ("d\xc3\xa9j\xc3\xa0"));
    EXPECT_EQ (State::weakPointerTo (9).getWeakPointer(), 9u);
    int x = 0;
    EXPECT_EQ (State (static_cast<void*> (&x)).getNativePointer(), &x);

    const auto* object = expressionNamed ("Object");
    // Here the class expression is the value held by the State. That is separate from the
    // expression set with setClassExpression, which tags a State of any type and is read by
    // getClassExpression.
    State expressionValue (object);
    EXPECT_EQ (expressionValue.getType(), State::Type::classExpression);
    EXPECT_EQ (expressionValue.getClassExpressionValue(), object);
}

TEST (CoreState, TypeNames)
{
    // These words also appear in the messages of checkType, so changing one changes the error
    // texts checked in CheckTypeMessage.
    const std::pair<State::Type, const char*> names[] = {
        { State::Type::voidType, "void" }, { State::Type::boolean, "boolean" }, { State::Type::integer, "integer" },
        { State::Type::real, "real" }, { State::Type::string, "string" }, { State::Type::weakPointer, "weakPointer" },
        { State::Type::ownedPointer, "ownedPointer" }, { State::Type::variables, "variables" },
        { State::Type::classExpression, "classExpression" }, { State::Type::nativePointer, "nativePointer" },
        { State::Type::buffer, "buffer" }
    };

    for (auto& [type, name] : names)
        EXPECT_EQ (State::getTypeName (type), name);
}

TEST (CoreState, SetTypeReplacesTheValueAndKeepsAnExistingList)
{
    // Going through every type in turn frees each owned value (LeakSanitizer watches this).
    State s;
    s.setString ("text");
    s.setBuffer (3, "abc", true);
    s.setOwnedState (makeState (1));
    // The State owns a child at this point. Adding a variable to something that is not a list
    // drops the old value and starts a list with this one entry.
    s.addVariable ("a", makeState (2));
    EXPECT_EQ (s.getNumVariables(), 1);

    // addVariable keeps the list that is there.
    s.addVariable ("b", makeState (3));
    EXPECT_EQ (s.getNumVariables(), 2);

    // Asking for the type the State already has keeps the list and both entries; the calls below
    // change the type and so start from an empty value.
    s.setType (State::Type::variables);
    EXPECT_EQ (s.getNumVariables(), 2);

    s.setType (State::Type::string);
    EXPECT_EQ (s.getString(), "");
    s.setType (State::Type::ownedPointer);
    EXPECT_EQ (s.getOwnedState(), nullptr);
    s.setType (State::Type::buffer);
    // A new buffer State has a buffer object of size zero, not a null one. ASSERT ends the test
    // here on failure, since the next line dereferences the pointer.
    ASSERT_NE (s.getBuffer(), nullptr);
    EXPECT_EQ (s.getBuffer()->getSize(), 0u);
    s.setType (State::Type::integer);
    EXPECT_EQ (s.getInteger(), 0);
    EXPECT_EQ (s.getString(), "");          // not a string State: an empty text, never a stale one
    EXPECT_EQ (s.getBuffer(), nullptr);
}

TEST (CoreState, CheckTypeMessage)
{
    State integer (5);
    juce::String error;
    EXPECT_TRUE (integer.checkType (State::Type::integer, error));
    EXPECT_TRUE (error.isEmpty());

    EXPECT_FALSE (integer.checkType (State::Type::string, error));
    // The message joins both type names with the short text of the State, so it depends on
    // getTypeName and on toShortString.
    EXPECT_EQ (error, "Wrong type: expected string, found integer (in 5)");

    // The short text is cut at depth 2.
    auto nested = variablesState ({ { "a", variablesState ({ { "b", variablesState ({ { "c", makeState (1) } }) } }) } });
    // Each nested list uses up one level: the outer list is written at depth 2, the list in "a" at
    // depth 1, and the list in "b" has depth 0 left and shrinks to {...}.
    EXPECT_FALSE (nested->checkType (State::Type::real, error));
    EXPECT_EQ (error, "Wrong type: expected real, found variables (in {a = {b = {...}}})");
}

//==============================================================================
TEST (CoreState, VariablesWithDuplicateNamesActOnTheFirst)
{
    auto first = makeState (1);
    auto second = makeState (2);
    State s;
    // Adding does not look for an existing name, so "x" stands at index 0 and again at index 2.
    // Lookups go from the front and stop at the first match.
    s.addVariable ("x", first);
    s.addVariable ("y", makeState (3));
    s.addVariable ("x", second);

    EXPECT_EQ (s.indexOfVariable ("x"), 0);
    EXPECT_EQ (s.findVariableValue ("x"), first);
    EXPECT_EQ (s.findVariableValuePointer ("x"), first.get());
    EXPECT_EQ (s.indexOfVariable ("X"), -1);   // case-sensitive
    EXPECT_EQ (s.findVariableValue ("z"), nullptr);
    EXPECT_EQ (s.findVariableValuePointer ("z"), nullptr);

    // Taking removes the entry and hands its value to the caller. What remains is "y" followed by
    // the second "x", so the next lookup of "x" finds the value that was hidden until now.
    EXPECT_EQ (s.takeVariable ("x"), first);
    EXPECT_EQ (s.getNumVariables(), 2);
    EXPECT_EQ (s.getVariableName (0), "y");
    EXPECT_EQ (s.findVariableValue ("x"), second);
    EXPECT_EQ (s.takeVariable ("nothing"), nullptr);
}

TEST (CoreState, VariableListOperations)
{
    State s;
    s.addVariable ("b", makeState (2));
    // The last argument puts the entry at the front. Step by step the list is {b}, then {a, b},
    // then {a, b, 3}, and finally {0, a, b, 3}.
    s.addVariable ("a", makeState (1), true);
    s.addUnnamedVariable (makeState (3));
    s.addUnnamedVariable (makeState (0), true);

    EXPECT_EQ (s.toString(), "{0, a = 1, b = 2, 3}");
    // An unnamed entry has the empty string as its name, so searching for "" finds the first
    // unnamed one.
    EXPECT_EQ (s.indexOfVariable (""), 0);

    s.setVariableName (0, "zero");
    s.setVariableValue (1, makeState ("one"));
    // Index 2 is "b" at this point. Removing it moves the unnamed 3 down from index 3 to index 2.
    s.removeVariable (2);
    EXPECT_EQ (s.toString(), "{zero = 0, a = \"one\", 3}");
    EXPECT_EQ (s.getVariableValuePointer (1)->getString(), "one");

    // Any other type reads as an empty list.
    State integer (4);
    // Reading through the list methods does not turn the integer into a list; the lookups report
    // nothing found.
    EXPECT_EQ (integer.getNumVariables(), 0);
    EXPECT_EQ (integer.indexOfVariable ("a"), -1);
    EXPECT_EQ (integer.findVariableValue ("a"), nullptr);
    EXPECT_EQ (integer.takeVariable ("a"), nullptr);

    State reserved;
    // Reserving makes a fresh State a list even though it adds no entry, so it changes the type as
    // well as the capacity.
    reserved.reserveVariables (10);
    EXPECT_EQ (reserved.getType(), State::Type::variables);
    EXPECT_EQ (reserved.getNumVariables(), 0);
}

TEST (CoreState, RemoveVoidVariables)
{
    struct Case
    {
        const char* name;
        StatePtr state;
        const char* expected;
    };

    // A list left without entries turns into a void State, and so does one that was empty from the
    // start. The "adjacent voids" case catches a loop that steps past the entry which moves into a
    // freed slot: after "a" goes, "b" takes its index.
    const Case cases[] = {
        { "all void", variablesState ({ { "a", makeState() }, { "b", makeState() } }), "void" },
        { "void then value", variablesState ({ { "a", makeState() }, { "b", makeState (1) } }), "{b = 1}" },
        { "adjacent voids", variablesState ({ { "a", makeState() }, { "b", makeState() }, { "c", makeState (2) }, { "d", makeState() } }), "{c = 2}" },
        { "null value", variablesState ({ { "a", StatePtr() }, { "b", makeState (true) } }), "{b = true}" },
        { "only null", variablesState ({ { "a", StatePtr() } }), "void" },
        { "nothing void", variablesState ({ { "a", makeState (1) }, { "", makeState ("s") } }), "{a = 1, \"s\"}" },
        // Only direct entries go: a nested list keeps its void entries.
        { "nested kept", variablesState ({ { "a", variablesState ({ { "b", makeState() } }) } }), "{a = {b = void}}" },
        { "empty list", variablesState ({}), "void" },
        { "not a list", makeState (7), "7" },
    };

    for (auto& c : cases)
    {
        // The table is const, but the handles in it point to States that can be changed, so each
        // case is modified in place and can be used just once.
        c.state->removeVoidVariables();
        EXPECT_EQ (c.state->toString(), c.expected) << c.name;
    }
}

//==============================================================================
TEST (CoreState, EqualityIgnoresChangeCountAndDescription)
{
    State a (5), b (5);
    a.setNumChanges (3);
    a.setDescription ("Document v1");
    b.setNumChanges (99);
    EXPECT_TRUE (a.equals (b));

    // From here one field at a time is made to differ and then put back, so each failed comparison
    // has a single cause. Uid, version and class expression all take part in equality.
    b.uid = 1;
    EXPECT_FALSE (a.equals (b));
    b.uid = 0;
    b.setVersion (2);
    EXPECT_FALSE (a.equals (b));
    b.setVersion (0);
    b.setClassExpression (expressionNamed ("Object"));
    EXPECT_FALSE (a.equals (b));
    a.setClassExpression (expressionNamed ("Object"));
    EXPECT_TRUE (a.equals (b));
}

TEST (CoreState, EqualityOfValues)
{
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const auto* object = expressionNamed ("Object");
    const auto* other = expressionNamed ("Class");
    int x = 0, y = 0;

    struct Case
    {
        const char* name;
        StatePtr a, b;
        bool equal;
    };

    // Reals compare by their bits, so 0.0 differs from -0.0 while a NaN equals the same NaN. Lists
    // compare entry by entry, with names and order included. A null value counts as void, but an
    // empty list does not.
    const Case cases[] = {
        { "void", makeState(), makeState(), true },
        { "void vs false", makeState(), makeState (false), false },
        { "boolean", makeState (true), makeState (true), true },
        { "integer vs real", makeState (1), makeState (1.0), false },
        { "zero and negative zero", makeState (0.0), makeState (-0.0), false },
        { "same NaN", makeState (nan), makeState (nan), true },
        { "strings", makeState ("abc"), makeState ("abc"), true },
        { "strings differ in case", makeState ("abc"), makeState ("ABC"), false },
        { "weak pointers", makeState (State::weakPointerTo (4)), makeState (State::weakPointerTo (5)), false },
        { "class values", makeState (object), makeState (object), true },
        { "class values differ", makeState (object), makeState (other), false },
        { "native pointers", makeState (static_cast<void*> (&x)), makeState (static_cast<void*> (&y)), false },
        { "variables", variablesState ({ { "a", makeState (1) } }), variablesState ({ { "a", makeState (1) } }), true },
        { "variable names", variablesState ({ { "a", makeState (1) } }), variablesState ({ { "b", makeState (1) } }), false },
        { "variable order", variablesState ({ { "a", makeState (1) }, { "b", makeState (2) } }),
                            variablesState ({ { "b", makeState (2) }, { "a", makeState (1) } }), false },
        { "variable count", variablesState ({ { "a", makeState (1) } }), variablesState ({ { "a", makeState (1) }, { "a", makeState (1) } }), false },
        { "null value is void", variablesState ({ { "a", StatePtr() } }), variablesState ({ { "a", makeState() } }), true },
        { "null value vs integer", variablesState ({ { "a", StatePtr() } }), variablesState ({ { "a", makeState (0) } }), false },
        { "empty list vs void", variablesState ({}), makeState(), false },
    };

    for (auto& c : cases)
    {
        // Both directions are checked because a null value or a longer list may stand on either
        // side, and a comparison that looks at one side alone would pass in one direction.
        EXPECT_EQ (c.a->equals (*c.b), c.equal) << c.name;
        EXPECT_EQ (c.b->equals (*c.a), c.equal) << c.name;

        // Equal States must have equal hashes, but the reverse is not required. For instance, 0.0
        // and -0.0 are unequal here yet share a hash, so nothing is asserted about the hashes of
        // unequal pairs.
        if (c.equal)
        {
            EXPECT_EQ (c.a->hash(), c.b->hash()) << c.name;
        }
    }
}

TEST (CoreState, EqualityOfOwnedChildrenAndBuffers)
{
    auto ownedOf = [] (StatePtr child) { auto s = makeState(); s->setOwnedState (child); return s; };

    EXPECT_TRUE (ownedOf (makeState (1))->equals (*ownedOf (makeState (1))));
    EXPECT_FALSE (ownedOf (makeState (1))->equals (*ownedOf (makeState (2))));
    EXPECT_TRUE (ownedOf ({})->equals (*ownedOf ({})));
    EXPECT_TRUE (ownedOf ({})->equals (*ownedOf (makeState())));     // a null child reads as void
    EXPECT_FALSE (ownedOf ({})->equals (*ownedOf (makeState (0))));

    auto child = makeState (1);
    // Both children hold 1 and differ in uid alone. Equality goes into the owned child and
    // compares it as a full State, uid included, whereas the hash takes nothing but the child's
    // uid.
    child->uid = 8;
    auto other = makeState (1);
    EXPECT_FALSE (ownedOf (child)->equals (*ownedOf (other)));

    const char bytes[] = "abcd";
    State owned, alsoOwned, referenced, different;
    owned.setBuffer (4, bytes, true);
    alsoOwned.setBuffer (4, bytes, true);
    referenced.setBuffer (4, bytes, false);
    different.setBuffer (4, "abce", true);

    EXPECT_TRUE (owned.equals (alsoOwned));
    EXPECT_FALSE (owned.equals (referenced));   // same bytes, one owned and one referenced
    EXPECT_FALSE (owned.equals (different));
    // The two owned buffers are equal while holding separate copies of the bytes, so equality of
    // owned blocks goes by content and not by address.
    EXPECT_NE (owned.getBuffer()->getData(), alsoOwned.getBuffer()->getData());

    State alsoReferenced;
    alsoReferenced.setBuffer (4, bytes, false);
    EXPECT_TRUE (referenced.equals (alsoReferenced));
}

//==============================================================================
TEST (CoreState, HashOfVoidMatchesTheDefinition)
{
    // Check the reference itself on published FNV-1a 64 vectors first.
    EXPECT_EQ (referenceFnv1a ({}), 0xcbf29ce484222325ull);
    EXPECT_EQ (referenceFnv1a ({ 'a' }), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ (referenceFnv1a ({ 'f', 'o', 'o', 'b', 'a', 'r' }), 0x85944171f73967e8ull);

    // Void: the null class-expression address (8 zero bytes), then the 32-bit integer 51.
    const auto afterClass = referenceCombine (0, littleEndian (0));
    // 51 is 0x33, given as four bytes because it is a 32-bit value. Passing it through
    // littleEndian would add four more zero bytes and produce another hash.
    const auto expected = referenceCombine (afterClass, { 0x33, 0x00, 0x00, 0x00 });

    EXPECT_EQ (State().hash(), expected);
    // hash() is the same as hashInto with a seed of 0. The next check starts from another seed, to
    // show that the seed enters the first combining step and is not merely added at the end.
    EXPECT_EQ (State().hashInto (0), expected);
    EXPECT_EQ (State().hashInto (12345), referenceCombine (referenceCombine (12345, littleEndian (0)), { 0x33, 0, 0, 0 }));
}

TEST (CoreState, HashContributionsFollowTheDefinition)
{
    // This is the seed after the class expression step of a State that has none. The expected
    // values below continue from it, because that step precedes the value.
    const auto start = referenceCombine (0, littleEndian (0));

    // Strings: JUCE's 64-bit text hash, h = h * 101 + c from 0: "ab" is 97 * 101 + 98.
    EXPECT_EQ (State ("ab").hash(), referenceCombine (start, littleEndian (97 * 101 + 98)));
    // A boolean contributes a single byte, while the integers below contribute eight.
    EXPECT_EQ (State (true).hash(), referenceCombine (start, { 1 }));
    // The value is widened to 64 bits with its sign before it is split, so -2 gives fe followed by
    // seven ff bytes.
    EXPECT_EQ (State (-2).hash(), referenceCombine (start, littleEndian ((juce::uint64) (juce::int64) -2)));
    EXPECT_EQ (State::weakPointerTo (0x1f).hash(), referenceCombine (start, littleEndian (0x1f)));

    // Reals by their bits, negative zero as zero.
    const double x = 2.5;
    juce::uint64 bits;
    // Copying the memory reads the bit pattern of the double without a pointer cast, which the
    // language's aliasing rules would not allow.
    std::memcpy (&bits, &x, 8);
    EXPECT_EQ (State (2.5).hash(), referenceCombine (start, littleEndian (bits)));
    EXPECT_EQ (State (-0.0).hash(), State (0.0).hash());

    // A class expression contributes its address.
    const auto* object = expressionNamed ("Object");
    State tagged;
    tagged.setClassExpression (object);
    // The State is still void, so the marker 51 follows the address of the expression, just as it
    // follows the eight zero bytes when there is none. As an address goes in, such a hash holds
    // for the running process and must not be stored.
    EXPECT_EQ (tagged.hash(), referenceCombine (referenceCombine (0, littleEndian ((juce::uint64) reinterpret_cast<std::uintptr_t> (object))),
                                                { 0x33, 0, 0, 0 }));

    // Variables: each name's text hash, then the value from the running seed.
    State list;
    list.addVariable ("a", makeState (true));
    // The text hash of "a" is 0 * 101 + 97 = 97. The value then goes through its own two steps
    // from this seed: its null class expression, followed by the byte 1 for true.
    const auto afterName = referenceCombine (start, littleEndian (97));
    const auto afterValue = referenceCombine (referenceCombine (afterName, littleEndian (0)), { 1 });
    EXPECT_EQ (list.hash(), afterValue);

    // Buffers contribute nothing beyond the class expression.
    State buffer;
    buffer.setBuffer (3, "xyz", true);
    // Two buffers with different bytes therefore share a hash, and telling them apart is left to
    // equals.
    EXPECT_EQ (buffer.hash(), start);
}

TEST (CoreState, HashOfOwnedChildUsesItsUidAndExclusionSkipsAnEntry)
{
    auto child = makeState (1);
    child->uid = 77;
    auto sameUidOtherContent = makeState ("different");
    sameUidOtherContent->uid = 77;

    State a, b, nullChild;
    a.setOwnedState (child);
    b.setOwnedState (sameUidOtherContent);
    nullChild.setOwnedState ({});

    // The children hold 1 and "different", but both carry uid 77. The owned child enters the hash
    // by its uid alone, so a change inside it leaves the hash of its owner as it was.
    EXPECT_EQ (a.hash(), b.hash());
    EXPECT_EQ (a.hash(), referenceCombine (referenceCombine (0, littleEndian (0)), littleEndian (77)));
    // A missing child contributes uid 0, which also means that it hashes like a child whose uid
    // was not set.
    EXPECT_EQ (nullChild.hash(), referenceCombine (referenceCombine (0, littleEndian (0)), littleEndian (0)));

    auto skipped = makeState (5);
    State list;
    list.addVariable ("a", makeState (1));
    list.addVariable ("b", skipped);

    State withoutB;
    withoutB.addVariable ("a", makeState (1));

    // The excluded State is recognised by its address. Its name is left out together with its
    // value; otherwise the name hash of "b" would remain and the result would differ from the list
    // without that entry.
    EXPECT_EQ (list.hashInto (0, skipped.get()), withoutB.hash());
    EXPECT_NE (list.hash(), withoutB.hash());
    // When the State itself is the excluded one, nothing is contributed, not even the class
    // expression, and the seed comes back unchanged.
    EXPECT_EQ (list.hashInto (42, &list), 42u);

    // A null variable value hashes as void and is not taken for the (absent) excluded State.
    State withNull, withVoid;
    withNull.addVariable ("a", {});
    withVoid.addVariable ("a", makeState());
    EXPECT_EQ (withNull.hash(), withVoid.hash());
}

//==============================================================================
TEST (CoreState, VersionChangeCountAndDescriptionAreSetAndCopiedEachOnItsOwn)
{
    struct Fields { juce::int64 version, numChanges; const char* description; };
    const auto read = [] (const State& s) { return Fields { s.getVersion(), s.getNumChanges(), s.getDescription().toRawUTF8() }; };
    const auto expectFields = [&] (const State& s, Fields expected, const char* what)
    {
        const auto f = read (s);
        EXPECT_EQ (f.version, expected.version) << what;
        EXPECT_EQ (f.numChanges, expected.numChanges) << what;
        // Both sides are plain character pointers, so the texts must be compared with STREQ;
        // EXPECT_EQ would compare addresses.
        EXPECT_STREQ (f.description, expected.description) << what;
    };

    // Each one set alone leaves the others at their defaults; set back, it reads as its default.
    State versioned, counted, described;
    versioned.setVersion (-3);
    // Zero is a real change count and must not be taken for the default of -1.
    counted.setNumChanges (0);
    described.setDescription ("show.state");
    expectFields (versioned, { -3, -1, "" }, "version only");
    expectFields (counted, { 0, 0, "" }, "change count only");
    expectFields (described, { 0, -1, "show.state" }, "description only");
    counted.setNumChanges (-1);
    expectFields (counted, { 0, -1, "" }, "change count set back");

    // A copy holds fields of its own: changing them leaves the source as it was.
    State copy (described);
    copy.setDescription ("other.state");
    copy.setVersion (9);
    expectFields (described, { 0, -1, "show.state" }, "source of a changed copy");
    expectFields (copy, { 9, -1, "other.state" }, "changed copy");

    // Copying a State that has none of them over one that has them brings the defaults back.
    State (7).copyTo (copy);
    expectFields (copy, { 0, -1, "" }, "copy of a plain State");
    copy = versioned;
    expectFields (copy, { -3, -1, "" }, "assigned");
}

//==============================================================================
TEST (CoreState, CopyToIsShallow)
{
    auto child = makeState (1);
    State source;
    source.setOwnedState (child);
    source.uid = 3;
    source.setVersion (4);
    source.setNumChanges (5);
    source.setDescription ("from a file");
    source.setClassExpression (expressionNamed ("Object"));

    State target ("old value");
    source.copyTo (target);
    EXPECT_TRUE (target.equals (source));
    // equals ignores the change count and the description, so the check above would pass without
    // them and they need checks of their own.
    EXPECT_EQ (target.getNumChanges(), 5);
    EXPECT_EQ (target.getDescription(), "from a file");

    // Shared child: a change through one is seen through the other.
    child->setInteger (2);
    EXPECT_EQ (target.getOwnedState()->getInteger(), 2);
    EXPECT_EQ (target.getOwnedState(), source.getOwnedState());

    // The list is copied, its values shared.
    State list;
    list.addVariable ("a", child);
    State listCopy (list);
    // The copy has its own list, so the new entry does not show in the source, while entry 0 still
    // refers to the same child in both.
    listCopy.addVariable ("b", makeState (9));
    EXPECT_EQ (list.getNumVariables(), 1);
    EXPECT_EQ (listCopy.getVariableValue (0), child);

    // Owned bytes are copied, referenced bytes stay referenced.
    const char bytes[] = "wxyz";
    State owned, referenced;
    owned.setBuffer (4, bytes, true);
    referenced.setBuffer (4, bytes, false);
    State ownedCopy (owned), referencedCopy (referenced);
    EXPECT_NE (ownedCopy.getBuffer()->getData(), owned.getBuffer()->getData());
    EXPECT_TRUE (ownedCopy.getBuffer()->ownsBytes());
    EXPECT_EQ (referencedCopy.getBuffer()->getData(), bytes);
    EXPECT_FALSE (referencedCopy.getBuffer()->ownsBytes());
}

TEST (CoreState, CopyIntoTheStateThatHoldsTheSource)
{
    // The target is the last holder of the source: the copy must not read a released State.
    auto holder = makeState();
    {
        // The handle ends with this block, which leaves the list in holder as the sole owner of
        // the inner State.
        auto inner = makeState ("inner text");
        holder->addVariable ("a", inner);
    }

    State* inner = holder->getVariableValuePointer (0);
    // Overwriting holder drops its list and with it the State being copied. copyTo must keep the
    // source alive, or take out what it needs, before it lets the old value go. The raw pointer
    // adds no reference, so inner must not be used after this line.
    inner->copyTo (*holder);
    EXPECT_EQ (holder->getString(), "inner text");
}

TEST (CoreState, ClearUidsLeavesWeakPointers)
{
    // The child has uid 12 and also holds 12 as a weak pointer value, so the test shows that the
    // uid is cleared while the equal number in the value stays.
    auto child = makeState (State::weakPointerTo (12));
    child->uid = 12;
    auto owned = makeState();
    owned->uid = 2;
    owned->setOwnedState (child);

    State root;
    root.uid = 1;
    root.addVariable ("o", owned);
    root.addVariable ("n", {});
    auto nullChild = makeState();
    nullChild->setOwnedState ({});
    nullChild->uid = 3;
    root.addVariable ("c", nullChild);

    // The walk goes through list entries and on into owned children. The null entry "n" and the
    // null child in "c" must be passed over without being dereferenced.
    root.clearUids();
    EXPECT_EQ (root.uid, 0u);
    EXPECT_EQ (owned->uid, 0u);
    EXPECT_EQ (child->uid, 0u);
    EXPECT_EQ (nullChild->uid, 0u);
    EXPECT_EQ (child->getWeakPointer(), 12u);
}

//==============================================================================
TEST (CoreState, CloneWithUidKeyRemapsReferencesInsideTheTree)
{
    const juce::uint64 key = 0x5a5a0000ffff1234ull;

    auto a = makeState (1);
    a->uid = 5;
    a->setNumChanges (8);

    State root;
    root.uid = 3;
    root.setNumChanges (2);
    root.setVersion (6);
    root.setDescription ("doc");
    root.addVariable ("a", a);
    root.addVariable ("b", makeState (State::weakPointerTo (5)));
    root.addVariable ("c", makeState (State::weakPointerTo (9)));
    root.addVariable ("d", makeState (State::weakPointerTo (0)));
    root.addVariable ("e", {});

    // New uids are the old ones xored with the key. As (3 ^ key) ^ key is 3, a second clone with
    // the same key restores them, which the last check of this test relies on.
    auto clone = State::cloneWithUidKey (root, key);

    EXPECT_EQ (clone->uid, 3 ^ key);
    // Version and description are carried over, but the change count goes back to its default of
    // -1, on the root and on the nested State alike.
    EXPECT_EQ (clone->getNumChanges(), -1);
    EXPECT_EQ (clone->getVersion(), 6);
    EXPECT_EQ (clone->getDescription(), "doc");
    EXPECT_EQ (clone->findVariableValue ("a")->uid, 5 ^ key);
    EXPECT_EQ (clone->findVariableValue ("a")->getNumChanges(), -1);
    // Uid 5 belongs to "a" in this tree, so the reference follows it to its new uid. Uid 9 is not
    // in the tree and 0 means no target, so these two keep their values; xoring them would make
    // them point at nothing that exists.
    EXPECT_EQ (clone->findVariableValue ("b")->getWeakPointer(), 5 ^ key);
    EXPECT_EQ (clone->findVariableValue ("c")->getWeakPointer(), 9u);    // outside the tree
    EXPECT_EQ (clone->findVariableValue ("d")->getWeakPointer(), 0u);
    // The entry "e" is kept with its name and a null value; it is neither dropped nor turned into
    // a void State.
    EXPECT_EQ (clone->findVariableValue ("e"), nullptr);
    EXPECT_EQ (clone->getVariableName (4), "e");

    // A deep copy: nothing is shared with the source.
    EXPECT_NE (clone->findVariableValue ("a"), a);
    EXPECT_EQ (a->uid, 5u);

    // Cloning back with the same key gives the source again (up to change counts).
    EXPECT_TRUE (State::cloneWithUidKey (*clone, key)->equals (root));
}

TEST (CoreState, CloneCopiesEveryValueType)
{
    const char bytes[] = "1234";
    auto ownedChild = makeState ("child");
    ownedChild->uid = 10;

    State root;
    root.addVariable ("string", makeState ("s"));
    root.addVariable ("real", makeState (1.5));
    root.addVariable ("class", makeState (expressionNamed ("Object")));
    auto owned = makeState();
    owned->setOwnedState (ownedChild);
    root.addVariable ("owned", owned);
    auto nullOwned = makeState();
    nullOwned->setOwnedState ({});
    root.addVariable ("nullOwned", nullOwned);
    auto ownedBuffer = makeState();
    ownedBuffer->setBuffer (4, bytes, true);
    root.addVariable ("ownedBuffer", ownedBuffer);
    auto referencedBuffer = makeState();
    referencedBuffer->setBuffer (4, bytes, false);
    root.addVariable ("referencedBuffer", referencedBuffer);

    auto clone = State::cloneWithUidKey (root, 1);
    // The clone is compared with a second clone and not with root, because the key changes the
    // child's uid and root would no longer be equal.
    auto expected = State::cloneWithUidKey (root, 1);

    EXPECT_TRUE (clone->equals (*expected));
    // With key 1 the uid becomes 10 ^ 1 = 11, so the owned child is remapped as well as copied.
    EXPECT_EQ (clone->findVariableValue ("owned")->getOwnedState()->uid, 11u);
    EXPECT_NE (clone->findVariableValue ("owned")->getOwnedState(), ownedChild);
    EXPECT_EQ (clone->findVariableValue ("nullOwned")->getOwnedState(), nullptr);
    // Owned bytes get a block of their own in the clone, while a referenced buffer keeps pointing
    // at the caller's array, which must therefore outlive the clone too.
    EXPECT_NE (clone->findVariableValue ("ownedBuffer")->getBuffer()->getData(), ownedBuffer->getBuffer()->getData());
    EXPECT_EQ (clone->findVariableValue ("referencedBuffer")->getBuffer()->getData(), bytes);
    EXPECT_EQ (clone->findVariableValue ("class")->getClassExpressionValue(), expressionNamed ("Object"));
}

TEST (CoreState, TwoTreesThroughOneRemapper)
{
    const juce::uint64 key = 0x100;

    // First tree: object 1 pointing at object 2 of the second tree; second tree the other way.
    State first;
    first.uid = 1;
    first.addVariable ("toSecond", makeState (State::weakPointerTo (2)));
    State second;
    second.uid = 2;
    second.addVariable ("toFirst", makeState (State::weakPointerTo (1)));

    // The remapper remembers the uids it has met from one call to the next, so the order in which
    // trees are cloned decides which references between them are remapped.
    StateUidRemapper remapper (key);
    auto firstClone = remapper.cloneWithNewUids (first);
    auto secondClone = remapper.cloneWithNewUids (second);

    EXPECT_EQ (firstClone->uid, 1 ^ key);
    EXPECT_EQ (secondClone->uid, 2 ^ key);
    // The second tree's reference to the first is remapped: its uid was collected already.
    EXPECT_EQ (secondClone->findVariableValue ("toFirst")->getWeakPointer(), 1 ^ key);
    // The first tree was cloned before the second's uids were known.
    EXPECT_EQ (firstClone->findVariableValue ("toSecond")->getWeakPointer(), 2u);

    EXPECT_EQ (remapper.remapUid (0), 0u);
    // By now both trees have been seen, so uid 2 gives 0x102. The clone of the first tree was made
    // earlier and is not corrected afterwards. Uid 3 was in neither tree and stays as it is.
    EXPECT_EQ (remapper.remapUid (2), 2 ^ key);
    EXPECT_EQ (remapper.remapUid (3), 3u);
    EXPECT_EQ (remapper.getKey(), key);
}

//==============================================================================
TEST (CoreState, ShortStrings)
{
    int x = 0;
    auto owned = makeState();
    owned->setOwnedState (makeState (3));
    auto nullOwned = makeState();
    nullOwned->setOwnedState ({});
    auto nested = variablesState ({ { "a", makeState (1) }, { "", makeState ("x") }, { "n", StatePtr() },
                                    { "v", variablesState ({ { "b", makeState (2) } }) } });
    State buffer;
    buffer.setBuffer (2, "ab", true);
    State nullExpression;
    // Setting the type alone leaves the expression null, and such a value is printed as void.
    nullExpression.setType (State::Type::classExpression);
    auto emptyList = variablesState ({});

    struct Case
    {
        const char* name;
        // The table holds references and not copies, so each State must be a named object that
        // lives until the loop below has finished.
        const State& state;
        juce::uint64 depth;
        juce::String expected;
    };

    const State voidState, yes (true), no (false), minus (-12), weak (State::weakPointerTo (0xabc)), nil (State::weakPointerTo (0));
    const State tricky (juce::String ("a\\\"b")), classValue (expressionNamed ("Object")), pointer (static_cast<void*> (&x));

    // Depth limits nesting and leaves simple values alone. A list at depth 0 is written as {...}
    // and an owned child as "=> ...". Each level down uses one, so at depth 1 the outer list shows
    // its entries but the list in "v" is cut. A buffer has an empty text.
    const Case cases[] = {
        { "void", voidState, 1, "void" },
        { "true", yes, 1, "true" },
        { "false", no, 1, "false" },
        { "integer", minus, 1, "-12" },
        { "weak", weak, 1, "-> @abc" },
        { "weak nil", nil, 1, "-> nil" },
        { "escapes", tricky, 1, "\"a\\\\\\\"b\"" },
        { "class", classValue, 1, "Object" },
        { "null class value", nullExpression, 1, "void" },
        { "native", pointer, 1, "0x" + juce::String::toHexString ((juce::int64) reinterpret_cast<std::uintptr_t> (&x)) },
        { "buffer", buffer, 1, "" },
        { "owned", *owned, 1, "=> 3" },
        { "owned depth 0", *owned, 0, "=> ..." },
        { "owned null child", *nullOwned, 1, "=> void" },
        { "variables", *nested, 2, "{a = 1, \"x\", n = void, v = {b = 2}}" },
        { "variables depth 1", *nested, 1, "{a = 1, \"x\", n = void, v = {...}}" },
        { "variables depth 0", *nested, 0, "{...}" },
        { "empty list", *emptyList, 1, "{}" },
    };

    for (auto& c : cases)
        EXPECT_EQ (c.state.toShortString (c.depth), c.expected) << c.name;

    EXPECT_EQ (nested->toString(), "{a = 1, \"x\", n = void, v = {b = 2}}");
    // The text has four characters: a, a backslash, a quote and b. The backslash and the quote
    // each get a backslash in front, which makes six, and the surrounding quotes bring it to
    // eight.
    EXPECT_EQ (tricky.toShortString (1).length(), 8);
}

TEST (CoreState, TheShortTextOfAWideStateHoldsEveryEntry)
{
    // 320,000 entries make about 2.5 MB of text, all of it written (no depth or width cut at depth 1).
    auto wide = makeState();
    wide->setType (State::Type::variables);

    // The digits come to 1,808,890 characters, the separators to 2 * 319,999 = 639,998 and the
    // braces to 2, which is 2,448,890 in all.
    for (int i = 0; i < 320000; ++i)
        wide->addUnnamedVariable (makeState ((juce::int64) i));

    const auto text = wide->toShortString (1);
    // On failure a short part of the text is shown, so the message does not carry megabytes of
    // output.
    EXPECT_TRUE (text.startsWith ("{0, 1, 2, ")) << text.substring (0, 40);
    EXPECT_TRUE (text.endsWith (", 319999}"));
}

TEST (CoreState, ShortStringsOfReals)
{
    const auto max = std::numeric_limits<double>::max();

    struct Case
    {
        double value;
        const char* expected;
    };

    // The fixed form with twelve decimals is kept when it reads back as the same double:
    // 0.100000000000 does, 0.333333333333 does not, so one third takes its shortest form. For
    // -1e47 the sign and 48 digits make 49 characters, so the cut would lose a digit and the
    // exponent form is used. The largest finite values print as oo, and infinities and NaN as 0.0.
    const Case cases[] = {
        { 2.5, "2.500000000000" },
        { 0.0, "0.000000000000" },
        { -0.0, "-0.000000000000" },
        { -3.25, "-3.250000000000" },
        { 0.1, "0.100000000000" },
        { 123456789.125, "123456789.125000000000" },
        { max, "+oo" },
        { -max, "-oo" },
        { std::numeric_limits<double>::infinity(), "0.0" },
        { -std::numeric_limits<double>::infinity(), "0.0" },
        { std::numeric_limits<double>::quiet_NaN(), "0.0" },
        // Texts that twelve decimals or the 48-character cut would change take the shortest exact form.
        { 1e-20, "1.0e-20" },
        { 0.1234567890123456, "0.1234567890123456" },
        { 1.0 / 3.0, "0.3333333333333333" },
        { 1e48, "1.0e+48" },
        { 1.2345678901234566e48, "1.2345678901234566e+48" },
        { 1.25e300, "1.25e+300" },
        { -1e47, "-1.0e+47" },
        { 5e-324, "5.0e-324" },
    };

    for (auto& c : cases)
        EXPECT_EQ (State (c.value).toShortString (1), c.expected) << c.value;

    // 1e40 has 41 integer digits: the cut keeps them and six of the twelve decimals.
    char digits[64];
    // The digits are taken from the C library because the double nearest to 1e40 is not exactly a
    // one followed by forty zeros. They fill 41 characters, the point one more, and six decimals
    // bring the text to 48.
    std::snprintf (digits, sizeof (digits), "%.0f", 1e40);
    ASSERT_EQ (std::strlen (digits), 41u);
    EXPECT_EQ (State (1e40).toShortString (1), juce::String (digits) + ".000000");

    // 1e47 fills the 48 characters with integer digits: "." is appended and it still reads back.
    std::snprintf (digits, sizeof (digits), "%.0f", 1e47);
    // The appended point makes 49 characters. Without it the text would be a row of digits, which
    // isReadableRealToken rejects because a real must contain a point.
    EXPECT_EQ (State (1e47).toShortString (1), juce::String (digits) + ".");
}

TEST (CoreState, ShortStringsOfRealsReadBack)
{
    // The values sit at the edges of the format: 5e-324 is the smallest positive double,
    // 2.2250738585072014e-308 the smallest normal one, and 1.7976931348623155e308 lies just below
    // the largest, which prints as +oo and could not be read back. 9007199254740993 is 2^53 + 1,
    // which no double holds, so the value tested is 2^53.
    std::vector<double> values { 2.5, 0.0, -0.0, 1e-20, 0.1234567890123456, 1e48, -1e47, 1e47, 1e40, 5e-324,
                                 2.2250738585072014e-308, 1.7976931348623155e308, 0.1, 1.0 / 3.0, -123.456,
                                 9007199254740993.0, 1e15 + 0.3 };

    // The fixed seed gives the same numbers on each run, so a failure can be repeated.
    juce::Random random (1234);

    for (int i = 0; i < 2000; ++i)
    {
        double x;
        const auto bits = (juce::uint64) random.nextInt64();
        // Filling in random bits spreads the values over the whole range of exponents, where
        // scaling a random fraction would give numbers of similar size.
        std::memcpy (&x, &bits, sizeof (x));

        // Infinities and NaN are left out because they print as 0.0 and cannot read back as
        // themselves.
        if (std::isfinite (x))
            values.push_back (x);
    }

    for (auto x : values)
    {
        const auto text = State (x).toShortString (1);
        EXPECT_TRUE (isReadableRealToken (text)) << text;
        EXPECT_TRUE (sameBits (readDouble (text), x)) << text << " for " << x;
    }
}

TEST (CoreState, ShortStringsOfRealsIgnoreTheCLocale)
{
    // Under a locale with a decimal comma the text must not change.
    const char* previous = std::setlocale (LC_ALL, nullptr);
    // The text is copied because the string returned by setlocale may be overwritten by a later
    // call, and the loop below makes such calls.
    const std::string saved = previous != nullptr ? previous : "C";
    const char* candidates[] = { "de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "fr_FR" };
    bool switched = false;

    for (auto* candidate : candidates)
        if (std::setlocale (LC_ALL, candidate) != nullptr)
        {
            // setlocale returns null and changes nothing when a locale is not installed, so the
            // loop goes on to the next name and stops at the first that works.
            switched = true;
            break;
        }

    // The two values cover both ways of writing a real: this one needs the shortest exact form,
    // and 2.5 keeps its twelve decimals. Both texts must be made while the other locale is active.
    const auto text = State (0.1234567890123456).toShortString (1);
    const auto fixed = State (2.5).toShortString (1);
    // The locale is restored before anything is checked, since it applies to the whole process and
    // readDouble relies on "." as the decimal point in the other tests.
    std::setlocale (LC_ALL, saved.c_str());

    EXPECT_EQ (text, "0.1234567890123456");
    EXPECT_EQ (fixed, "2.500000000000");

    // If no candidate could be set, the checks above ran under the old locale and prove nothing
    // about a decimal comma, so the test fails instead of passing quietly.
    EXPECT_TRUE (switched) << "no locale with a decimal comma: the locale de_DE.UTF-8 is not installed (scripts/setup generates it)";
}

//==============================================================================
TEST (CoreState, ClassAccessWithoutExpression)
{
    State s;
    // The text starts out filled so that the check shows it is replaced and not appended to.
    juce::String error ("stale");
    EXPECT_EQ (s.getClass (&error), nullptr);
    EXPECT_EQ (error, "no class expression");
    EXPECT_EQ (s.getUpToDateClassExpression(), nullptr);
    EXPECT_EQ (s.getClassWithLegacyNames (&error), nullptr);
    // getClass goes by the expression that tags the State, getClassValue by the value it holds. An
    // integer holds no class, so the answers are null and an empty list.
    EXPECT_EQ (State (5).getClassValue(), nullptr);
    EXPECT_TRUE (State (5).getClassValues().empty());

    const auto* object = expressionNamed ("Object");
    s.setClassExpression (object);
    EXPECT_EQ (s.getClassExpression(), object);
    EXPECT_EQ (s.getUpToDateClassExpression(), object);
}

TEST (CoreState, ClassAccessOfAnUnknownName)
{
    State s;
    // An unknown name is accepted when it is set; the failure appears when the class is looked up,
    // with the name in the error text.
    s.setClassExpression (expressionNamed ("NoSuchClassAnywhere"));
    juce::String error;
    EXPECT_EQ (s.getClass (&error), nullptr);
    EXPECT_EQ (error, "Could not find class \"NoSuchClassAnywhere\"");

    // The same name held as a value fails without a message: the result is null or an empty list.
    State value (expressionNamed ("NoSuchClassAnywhere"));
    EXPECT_EQ (value.getClassValue(), nullptr);
    EXPECT_TRUE (value.getClassValues().empty());
}

//==============================================================================
TEST (CoreState, StatePtrCountsAcrossThreads)
{
    auto shared = makeState ("shared");
    std::atomic<int> started { 0 };
    std::vector<std::thread> threads;

    for (int t = 0; t < 4; ++t)
        threads.emplace_back ([&]
        {
            ++started;

            for (int i = 0; i < 20000; ++i)
            {
                // In each round the copy adds a reference, the move passes it on, and the
                // assignment takes a new one while releasing the old. The count is back where it
                // was when the round ends, so a lost update would delete the State too early or
                // leave it undeleted.
                StatePtr copy (shared);
                StatePtr moved (std::move (copy));
                moved = shared;
            }
        });

    // The threads refer to the handle by reference, so they must all have ended before it is reset
    // below or goes out of scope.
    for (auto& t : threads)
        t.join();

    EXPECT_EQ (started.load(), 4);
    EXPECT_EQ (shared->getString(), "shared");

    // The last handle deletes the State (the sanitizers check it happens once).
    StatePtr last (shared);
    // After this the handle in last is the sole owner. Assigning it to itself would then bring the
    // count to zero if the old reference were released before the new one was taken.
    shared.reset();
    EXPECT_EQ (last->getString(), "shared");
    last = last;    // self-assignment keeps the State alive
    EXPECT_EQ (last->getString(), "shared");
}

//==============================================================================
TEST (CoreStateBuffer, ConstructionAssignmentAndMoves)
{
    const char bytes[] = "abcdef";

    StateBuffer empty;
    EXPECT_EQ (empty.getSize(), 0u);
    EXPECT_EQ (empty.getData(), nullptr);
    EXPECT_FALSE (empty.ownsBytes());

    StateBuffer owned (6, bytes, true);
    EXPECT_TRUE (owned.ownsBytes());
    EXPECT_NE (owned.getData(), bytes);
    EXPECT_EQ (std::memcmp (owned.getData(), bytes, 6), 0);

    StateBuffer referenced (6, bytes, false);
    EXPECT_EQ (referenced.getData(), bytes);

    // Assigning a block's own bytes to itself.
    owned.assign (3, static_cast<const char*> (owned.getData()) + 2, true);
    EXPECT_EQ (owned.getSize(), 3u);
    EXPECT_EQ (std::memcmp (owned.getData(), "cde", 3), 0);

    owned = owned;
    EXPECT_EQ (owned.getSize(), 3u);

    // moveTo: an owning source hands its block over, a referring one is copied into an owned block.
    StateBuffer target (2, "zz", true);
    // The address is noted before the move so that the next check can show that the block itself
    // changed hands and was not copied. The bytes "zz" that target held are replaced.
    const void* block = owned.getData();
    owned.moveTo (target);
    EXPECT_EQ (target.getData(), block);
    EXPECT_TRUE (target.ownsBytes());
    EXPECT_FALSE (owned.ownsBytes());

    StateBuffer copied;
    // A borrowed block cannot be handed over, so the target gets its own copy and no longer
    // depends on the lifetime of the array.
    referenced.moveTo (copied);
    EXPECT_TRUE (copied.ownsBytes());
    EXPECT_NE (copied.getData(), bytes);
    EXPECT_EQ (std::memcmp (copied.getData(), bytes, 6), 0);

    copied.clear();
    EXPECT_EQ (copied.getSize(), 0u);
    EXPECT_FALSE (copied.ownsBytes());
}

TEST (CoreStateBuffer, SetSizeAndAllocate)
{
    StateBuffer buffer (3, "abc", false);
    // The buffer refers to a string literal, which must not be written to, so resizing moves the
    // bytes into an owned block. With true as the second argument the old bytes are kept and the
    // three added ones are zero.
    auto* grown = static_cast<char*> (buffer.setSize (6, true));
    ASSERT_NE (grown, nullptr);
    EXPECT_TRUE (buffer.ownsBytes());
    EXPECT_EQ (std::memcmp (grown, "abc\0\0\0", 6), 0);

    // Shrinking keeps the first bytes. The address returned earlier may no longer be valid after a
    // change of size, so the new result is used from here on.
    auto* shrunk = static_cast<char*> (buffer.setSize (2, true));
    EXPECT_EQ (std::memcmp (shrunk, "ab", 2), 0);
    EXPECT_EQ (buffer.setSize (2, false), shrunk);      // unchanged size: same block

    // Size zero gives a null pointer, which here means an empty buffer and not a failed
    // allocation. allocate (0) below follows the same rule.
    EXPECT_EQ (buffer.setSize (0, false), nullptr);
    EXPECT_EQ (buffer.getSize(), 0u);

    auto* block = buffer.allocate (16);
    ASSERT_NE (block, nullptr);
    EXPECT_EQ (buffer.getSize(), 16u);
    EXPECT_TRUE (buffer.ownsBytes());
    EXPECT_EQ (buffer.allocate (0), nullptr);
    EXPECT_EQ (buffer.getSize(), 0u);

    StateBuffer a (2, "xy", true), b (2, "xy", true), c (2, "xy", false);
    EXPECT_TRUE (a.equals (b));
    // The bytes are the same, but one block is owned and the other referenced. StateBuffer counts
    // that as a difference, and equality of buffer States shows the same result.
    EXPECT_FALSE (a.equals (c));
    EXPECT_TRUE (StateBuffer().equals (StateBuffer()));
}

} // namespace
} // namespace zek
