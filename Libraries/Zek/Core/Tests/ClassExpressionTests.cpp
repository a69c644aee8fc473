/*
 * Tests how class expressions are parsed, interned, printed, compared, written to and read from a
 * binary stream, and substituted. Interned expressions can be compared by address, so most checks
 * take text or bytes through one route and expect the very pointer another route gives. The
 * fixture's class model supplies TestCircle, TestSquare and TestBox to the tests that resolve or
 * substitute, and its registry counts the names read from input. The two helper functions turn
 * text into an expression and an expression into bytes, recording a test failure when that does
 * not work.
 */
#include "RegistryTestLibrary.h"

#include "Zek/Core/ClassExpression.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/StateTextParser.h"

#include <gtest/gtest.h>

namespace
{

using namespace zek;
using namespace zek::registrytest;

// A failed parse is recorded as a non-fatal failure and null is returned, so callers either assert
// on the result or skip the row. The message carries both the text and the parser's error, which
// tells rows of a table apart.
const ClassExpression* parse (const juce::String& text)
{
    juce::String error;
    auto* e = ClassExpression::parse (text, error);
    EXPECT_NE (e, nullptr) << text << ": " << error;
    return e;
}

// gtest constructs the fixture anew for each test, so the model is set up before the test body
// starts and torn down after it ends.
class CoreClassExpression : public ::testing::Test
{
protected:
    ScopedRegistryTestModel model;
};

//==============================================================================
TEST_F (CoreClassExpression, SpellingsOfOneTemplateInstanceInternToOnePointer)
{
    // EXPECT_EQ on two of these pointers compares addresses, so the checks below prove that one
    // shared object is found again, which is stricter than two objects with equal content.
    const auto* expected = parse ("OwnedVector(Layer)");
    ASSERT_NE (expected, nullptr);
    EXPECT_EQ (expected->getKind(), ClassExpression::Kind::templateInstance);
    EXPECT_EQ (expected->getName(), "OwnedVector");
    ASSERT_NE (expected->getParameters(), nullptr);
    // A sole unnamed parameter is held as the State's own class expression value, not as a list
    // with one entry. That is why the "target=" spellings below must lose their name to reach the
    // same pointer.
    EXPECT_EQ (expected->getParameters()->getClassExpressionValue(), ClassExpression::fromName ("Layer"));

    for (auto* text : { " OwnedVector(Layer) ", "OwnedVector (Layer)", "OwnedVector(target=Layer)",
                        "\tOwnedVector( Layer )\r\n", "OwnedVector(target = Layer)" })
        EXPECT_EQ (parse (text), expected) << text;

    // The other interning front-ends reach the same expression.
    EXPECT_EQ (ClassExpression::templateInstance ("OwnedVector", State (ClassExpression::fromName ("Layer"))), expected);
    // The parameters can be handed over as a State or as a handle to one. Both have to intern to
    // the expression the parser made.
    EXPECT_EQ (ClassExpression::templateInstance ("OwnedVector", makeState (ClassExpression::fromName ("Layer"))), expected);

    auto* circle = model.find ("TestCircle");
    ASSERT_NE (circle, nullptr);
    EXPECT_EQ (ClassExpression::templateInstanceOf ("OwnedVector", circle), parse ("OwnedVector(TestCircle)"));
    // A null class or an empty parameter handle yields null and not a template instance without
    // parameters, which matches the parser refusing "Name()".
    EXPECT_EQ (ClassExpression::templateInstanceOf ("OwnedVector", nullptr), nullptr);
    EXPECT_EQ (ClassExpression::templateInstance ("OwnedVector", StatePtr()), nullptr);

    // Named entries of several parameters: the braces are optional, the names and order are kept.
    EXPECT_EQ (parse ("Map(key=String, value=State)"), parse ("Map({key=String,value=State})"));
    EXPECT_NE (parse ("Map({value=State,key=String})"), parse ("Map({key=String,value=State})"));
    EXPECT_NE (parse ("OwnedVector(Layer)"), parse ("OwnedVector(Layers)"));
}

TEST_F (CoreClassExpression, TextsThatAreNotClassExpressionsFailWithTheirError)
{
    struct Case { const char* text; const char* error; };

    // Only a text of length zero gets the "Empty" message. Three blanks count as an unparsable
    // text, and the message quotes them untrimmed, so that row expects four spaces after the
    // colon: one from the message and three from the input.
    const Case cases[] = {
        { "",                       "Empty class expression" },
        { "OwnedVector(Layer) x",   "Could not parse class expression: OwnedVector(Layer) x" },
        { "Name()",                 "Could not parse class expression: Name()" },
        { "Name(a,)",               "Could not parse class expression: Name(a,)" },
        { "Name(a",                 "Could not parse class expression: Name(a" },
        { "nil",                    "Could not parse class expression: nil" },
        { "void",                   "Could not parse class expression: void" },
        { "true",                   "Could not parse class expression: true" },
        { "false",                  "Could not parse class expression: false" },
        { "3Layer",                 "Could not parse class expression: 3Layer" },
        { "_Layer",                 "Could not parse class expression: _Layer" },
        { "A:",                     "Could not parse class expression: A:" },
        { "A:1b",                   "Could not parse class expression: A:1b" },
        { "(Layer)",                "Could not parse class expression: (Layer)" },
        { "   ",                    "Could not parse class expression:    " },
        { "A B",                    "Could not parse class expression: A B" },
    };

    for (auto& c : cases)
    {
        // Declared inside the loop so that each row starts with an empty error and cannot pass on
        // the text left by the row before.
        juce::String error;
        EXPECT_EQ (ClassExpression::parse (c.text, error), nullptr) << c.text;
        EXPECT_EQ (error, c.error) << c.text;
    }
}

TEST_F (CoreClassExpression, ParsingAnswersExactlyAsTheTextReader)
{
    // Bare class names take a short way past the text reader: the answer must be the reader's all
    // the same, for names and for texts that only look like one.
    const juce::String texts[] = {
        // Plain names, with every printable byte a name may hold.
        "Object", "x", "Vector3d", "TestCircle", "a.b_c-d<e>", "A'b\"c", "Z~!@#$%^&*+-/?;|\\.<>`",
        // Keywords are no names; other spellings of them are.
        "nil", "void", "true", "false", "Nil", "True", "False", "nilx", "void2", "trueish",
        // Names that do not start with a letter.
        "", "3Layer", "_Layer", "-A", "'A", "\"A\"", "@1f", "~A",
        // Blanks around or inside.
        " A", "A ", "\tA", "A\r\n", "A B",
        // A byte that ends a name: parameters, qualifiers, lists, separators.
        "A,B", "A{", "A}", "A(", "A)", "A()", "A=", "A[", "A]", "A:", "A:b", "A :b", "A:b:c",
        "OwnedVector(Layer)", "TestBox(TestCircle)", "TestBox(TestCircle):target",
        // Control and non-ASCII bytes are left to the reader.
        "A\x01" "B", "A\x7f", juce::String::fromUTF8 ("Caf\xc3\xa9"), juce::String::fromUTF8 ("\xc3\xa9t\xc3\xa9"),
    };

    for (auto& text : texts)
    {
        juce::String error;
        const auto* parsed = ClassExpression::parse (text, error);

        ToStringExecutionContext context;
        // The reader is the reference answer. The empty text is kept from it because parse has a
        // separate error for that case, so null is expected there directly.
        const auto* read = text.isEmpty() ? nullptr : StateTextParser (context, text, "Test").parseWholeClassExpression();

        // Holds for successes and failures alike: both sides are null, or both are the same
        // interned pointer.
        EXPECT_EQ (parsed, read) << text;

        if (read == nullptr)
            EXPECT_EQ (error, text.isEmpty() ? juce::String ("Empty class expression")
                                             : "Could not parse class expression: " + text) << text;
        else
            EXPECT_TRUE (error.isEmpty()) << text << ": " << error;
    }

    // A name the reader refuses past the limit on new names read fails the same way here, and is
    // neither interned nor counted.
    const auto savedLimit = ClassRegistry::getMaxExpressionsFromInput();
    // With the limit set to the count already reached, the next unknown name is one too many. For
    // example, at a count of 40 the limit becomes 40 and a 41st name is refused.
    const auto numRead = model.registry().getNumExpressionsFromInput();
    ClassRegistry::setMaxExpressionsFromInput (numRead);

    // The random part makes the name one the registry has not met, and the "Fresh" prefix makes it
    // start with a letter. Without that prefix an identifier beginning with a digit would be
    // refused for its spelling, as "3Layer" is, and the limit would go untested.
    const auto fresh = "Fresh" + juce::Uuid().toString();
    juce::String error;
    EXPECT_EQ (ClassExpression::parse (fresh, error), nullptr);
    EXPECT_EQ (error, "Could not parse class expression: " + fresh);
    EXPECT_EQ (model.registry().getNumExpressionsFromInput(), numRead);

    // A known name still reads past the limit.
    error.clear();
    EXPECT_EQ (ClassExpression::parse ("TestCircle", error), ClassExpression::fromName ("TestCircle")) << error;

    // The limit is set through a static function and outlives this test's model, so it has to be
    // put back for the tests that follow. The checks since it was lowered are EXPECT and not
    // ASSERT, so a failing one still lets control reach this line.
    ClassRegistry::setMaxExpressionsFromInput (savedLimit);
}

TEST_F (CoreClassExpression, TextAndIdentifierForms)
{
    struct Case { const char* text; const char* printed; const char* identifier; };

    // An identifier puts the parameters before the template name, from the inside out:
    // OwnedVector(Layer) gives Layer + OwnedVector, and the Map row with it as value gives String
    // + LayerOwnedVector + Map, leaving out the entry names. Qualified expressions keep their
    // printed text as identifier, even when the qualifier is a template instance.
    const Case cases[] = {
        { "Object",                                     "Object",                                   "Object" },
        { "Vector3d",                                   "Vector3d",                                 "Vector3d" },
        { "a.b_c-d<e>",                                 "a.b_c-d<e>",                               "a.b_c-d<e>" },
        { "OwnedVector(Layer)",                         "OwnedVector(Layer)",                       "LayerOwnedVector" },
        { "Map({key=String,value=State})",              "Map({key = String, value = State})",       "StringStateMap" },
        { "Map(key=String, value=OwnedVector(Layer))",  "Map({key = String, value = OwnedVector(Layer)})", "StringLayerOwnedVectorMap" },
        { "Size(3)",                                    "Size(3)",                                  "3Size" },
        { "Label(\"x\")",                               "Label(\"x\")",                             "\"x\"Label" },
        { "A:b:c",                                      "A:b:c",                                    "A:b:c" },
        { " A : b ",                                    "A:b",                                      "A:b" },
        { "OwnedVector(Layer):target",                  "OwnedVector(Layer):target",                "OwnedVector(Layer):target" },
    };

    for (auto& c : cases)
    {
        const auto* e = parse (c.text);

        // The helper has already recorded the failure. Skipping the row avoids using a null
        // pointer and lets the remaining rows run.
        if (e == nullptr)
            continue;

        EXPECT_EQ (e->toString(), c.printed) << c.text;
        EXPECT_EQ (e->getIdentifierName(), c.identifier) << c.text;

        // The printed form reads back as the same interned expression.
        EXPECT_EQ (parse (e->toString()), e) << c.text;
    }

    EXPECT_EQ (ClassExpression().toString(), "<noclass>");
}

TEST_F (CoreClassExpression, QualifiedNamesNestToTheLeft)
{
    // "A:b:c" is read as (A:b):c, so the outermost node holds the last name, "c", and its
    // qualifier is everything before that. Code that walks from this node therefore meets the
    // names from right to left.
    const auto* e = parse ("A:b:c");
    ASSERT_NE (e, nullptr);
    EXPECT_EQ (e->getKind(), ClassExpression::Kind::qualified);
    EXPECT_EQ (e->getName(), "c");
    EXPECT_EQ (e->getQualifier(), ClassExpression::qualified (ClassExpression::fromName ("A"), "b"));
    EXPECT_EQ (e, ClassExpression::qualified (ClassExpression::qualified (ClassExpression::fromName ("A"), "b"), "c"));
    EXPECT_EQ (ClassExpression::qualified (nullptr, "c"), nullptr);
}

TEST_F (CoreClassExpression, EqualityIsStructural)
{
    const auto* a = parse ("Map({key=String,value=State})");
    const auto* b = parse ("OwnedVector(Layer)");
    // These three are constructed directly and not through the interning functions, so they have
    // addresses of their own. Only a comparison of kind, name, qualifier and parameters can find
    // the first and third equal to parsed expressions.
    const ClassExpression copy (ClassExpression::Kind::templateInstance, "Map", nullptr, a->getParameters());
    const ClassExpression differentName (ClassExpression::Kind::templateInstance, "Mop", nullptr, a->getParameters());
    const ClassExpression qualifiedCopy (ClassExpression::Kind::qualified, "c", parse ("A:b"), {});

    EXPECT_TRUE (ClassExpression::equals (nullptr, nullptr));
    EXPECT_FALSE (ClassExpression::equals (a, nullptr));
    EXPECT_FALSE (ClassExpression::equals (nullptr, a));
    EXPECT_TRUE (ClassExpression::equals (a, a));
    EXPECT_TRUE (ClassExpression::equals (a, &copy));
    EXPECT_FALSE (ClassExpression::equals (a, &differentName));
    EXPECT_FALSE (ClassExpression::equals (a, b));
    EXPECT_TRUE (ClassExpression::equals (parse ("A:b:c"), &qualifiedCopy));
    EXPECT_FALSE (ClassExpression::equals (parse ("A:b:d"), &qualifiedCopy));
}

//==============================================================================
juce::MemoryBlock writeToBytes (const ClassExpression* e)
{
    juce::MemoryOutputStream out;
    EXPECT_TRUE (ClassExpression::writeBinary (e, out));
    return out.getMemoryBlock();
}

TEST_F (CoreClassExpression, BinaryLayout)
{
    const auto objectBytes = writeToBytes (ClassExpression::fromName ("Object"));
    // A presence byte 1, the kind byte 1 for a plain name, the six letters with a terminating
    // zero, then one zero each for the absent qualifier and the absent parameters: 11 bytes in
    // all.
    const juce::uint8 expected[] = { 0x01, 0x01, 0x4F, 0x62, 0x6A, 0x65, 0x63, 0x74, 0x00, 0x00, 0x00 };
    EXPECT_EQ (objectBytes, juce::MemoryBlock (expected, sizeof (expected)));

    const auto absent = writeToBytes (nullptr);
    ASSERT_EQ (absent.getSize(), 1u);
    EXPECT_EQ (absent[0], 0);

    // A qualified name writes its qualifier as a whole field and no parameters.
    const auto qualifiedBytes = writeToBytes (parse ("A:b"));
    // The qualifier sits between the name and the final parameters byte. Four bytes open "b" with
    // kind 3, the next six are the complete field of the plain name "A", and the last zero closes
    // "b".
    const juce::uint8 expectedQualified[] = { 0x01, 0x03, 'b', 0x00, 0x01, 0x01, 'A', 0x00, 0x00, 0x00, 0x00 };
    EXPECT_EQ (qualifiedBytes, juce::MemoryBlock (expectedQualified, sizeof (expectedQualified)));
}

TEST_F (CoreClassExpression, BinaryRoundTrips)
{
    for (auto* text : { "Object", "OwnedVector(Layer)", "A:b:c", "Map({key=String,value=OwnedVector(Layer)})",
                        "Converter({source=OwnedPointer(sourcePointed), target=OwnedPointer(targetPointed)})",
                        "OwnedVector(Layer):target", "Size(3)" })
    {
        const auto* e = parse (text);
        const auto bytes = writeToBytes (e);

        juce::MemoryInputStream in (bytes, false);
        const ClassExpression* read = nullptr;
        juce::String error;
        EXPECT_TRUE (ClassExpression::readBinary (in, read, error)) << text << ": " << error;
        EXPECT_EQ (read, e) << text;
        // The reader must stop exactly at the end of the field, since leftover bytes would shift
        // whatever follows it in a larger stream.
        EXPECT_TRUE (in.isExhausted()) << text;
    }

    juce::MemoryInputStream absent ("\0", 1, false);
    // Starts out non-null on purpose: reading an absent expression succeeds and has to overwrite
    // the variable with null, which an initial null would not show.
    const ClassExpression* read = parse ("Object");
    juce::String error;
    EXPECT_TRUE (ClassExpression::readBinary (absent, read, error));
    EXPECT_EQ (read, nullptr);
}

TEST_F (CoreClassExpression, BinaryReadFailures)
{
    auto readBytes = [] (const juce::MemoryBlock& bytes, juce::String& error)
    {
        juce::MemoryInputStream in (bytes, false);
        const ClassExpression* read = nullptr;
        const auto ok = ClassExpression::readBinary (in, read, error);
        EXPECT_EQ (read, nullptr);
        return ok;
    };

    juce::String error;
    EXPECT_FALSE (readBytes ({}, error));
    EXPECT_EQ (error, "Unexpected end of stream, expected Class Expression");

    // Laid out like the plain name "X", with only the kind byte changed to 4, so the failure can
    // come from nothing but the kind.
    const juce::uint8 kindFour[] = { 0x01, 0x04, 'X', 0x00, 0x00, 0x00 };
    error = {};
    EXPECT_FALSE (readBytes (juce::MemoryBlock (kindFour, sizeof (kindFour)), error));
    EXPECT_EQ (error, "Unexpected type of class expression");

    // Every truncation of a valid field fails with an error, never reads past the end.
    const auto full = writeToBytes (parse ("Map({key=String,value=OwnedVector(Layer)}):target"));

    // Runs from zero bytes up to one byte short of the whole field. The expression combines a
    // qualifier, named parameters and a nested template instance, so the cuts fall inside each of
    // these parts.
    for (size_t length = 0; length < full.getSize(); ++length)
    {
        error = {};
        EXPECT_FALSE (readBytes (juce::MemoryBlock (full.getData(), length), error)) << length;
        EXPECT_TRUE (error.isNotEmpty()) << length;
    }
}

TEST_F (CoreClassExpression, DeeplyNestedBinaryQualifiersFailInsteadOfOverflowingTheStack)
{
    juce::MemoryOutputStream out;

    for (int i = 0; i < 200000; ++i)
    {
        // These four bytes open a qualified name whose qualifier comes next, so each round nests
        // one level deeper. After 200000 rounds the stream holds 800000 bytes and no innermost
        // name, so the input is also cut short. The test therefore asks for some error and not for
        // a particular one.
        const juce::uint8 level[] = { 0x01, 0x03, 'a', 0x00 };
        out.write (level, sizeof (level));
    }

    juce::MemoryInputStream in (out.getData(), out.getDataSize(), false);
    const ClassExpression* read = nullptr;
    juce::String error;
    EXPECT_FALSE (ClassExpression::readBinary (in, read, error));
    EXPECT_EQ (read, nullptr);
    EXPECT_TRUE (error.isNotEmpty());
}

TEST_F (CoreClassExpression, NestedParametersCountTowardsTheNestingLimitOfTheBinaryReader)
{
    // Box(Box(...(Leaf))): each level is a class expression inside a parameters State.
    auto nest = [] (int levels)
    {
        const auto* e = ClassExpression::fromName ("Leaf");

        for (int i = 0; i < levels; ++i)
            e = ClassExpression::templateInstance ("Box", makeState (e));

        return e;
    };

    auto readBack = [] (const ClassExpression* e, juce::String& error)
    {
        // The depth limit applies to reading: writeToBytes expects writing to succeed even for the
        // tree that is too deep. The result of readBinary is dropped here because a null pointer
        // already tells the caller that it failed.
        const auto bytes = writeToBytes (e);
        juce::MemoryInputStream in (bytes, false);
        const ClassExpression* read = nullptr;
        ClassExpression::readBinary (in, read, error);
        return read;
    };

    juce::String error;
    const auto* shallow = nest (50);
    EXPECT_EQ (readBack (shallow, error), shallow) << error;

    error = {};
    EXPECT_EQ (readBack (nest (State::maxNestingDepth + 10), error), nullptr);
    EXPECT_TRUE (error.isNotEmpty());
}

TEST_F (CoreClassExpression, LongChainsBuiltByCodeArePrintedWrittenAndResolvedWithoutRecursion)
{
    // TestCircle:diff:diff:...: a missing "diff" answers the class itself, so the chain resolves.
    constexpr int steps = 200000;
    const auto* chain = ClassExpression::fromName ("TestCircle");
    const ClassExpression* halfway = nullptr;

    for (int i = 0; i < steps; ++i)
    {
        chain = ClassExpression::qualified (chain, "diff");

        // At this point the chain has 100001 steps, since the step for i has just been added. It
        // gives the comparison below a chain of the same names but a different length.
        if (i == steps / 2)
            halfway = chain;
    }

    const auto text = chain->toString();
    // "TestCircle" has 10 characters and each ":diff" adds 5, which makes 1000010.
    EXPECT_EQ (text.length(), 10 + 5 * steps);
    EXPECT_TRUE (text.startsWith ("TestCircle:diff:diff"));
    EXPECT_TRUE (text.endsWith (":diff:diff"));

    EXPECT_TRUE (ClassExpression::equals (chain, chain));
    EXPECT_FALSE (ClassExpression::equals (chain, halfway));
    // A separate outermost node over the shared qualifier, so the comparison cannot end at once on
    // equal addresses of the two arguments.
    const ClassExpression unshared (ClassExpression::Kind::qualified, "diff", chain->getQualifier(), {});
    EXPECT_TRUE (ClassExpression::equals (chain, &unshared));

    juce::String error;
    EXPECT_EQ (model.registry().resolve (chain, error), model.find ("TestCircle")) << error;
    EXPECT_EQ (chain->getIdentifierName(), text);

    auto* box = model.find ("TestBox(TestCircle)");
    ASSERT_NE (box, nullptr) << model.lastError;
    // None of the names in the chain is replaced by an attribute of the box, and an unchanged
    // expression must come back as the same pointer.
    EXPECT_EQ (chain->substitute (*box), chain);

    // The unknown name lies one step inside the end, so the error has to name "absent" and the
    // class text before it, although another "diff" follows.
    const auto* missing = ClassExpression::qualified (ClassExpression::qualified (chain, "absent"), "diff");
    error = {};
    EXPECT_EQ (model.registry().resolve (missing, error), nullptr);
    EXPECT_TRUE (error.startsWith ("Could not find parameter absent in class TestCircle:diff")) << error.substring (0, 80);

    // Written whole; the binary reader refuses it as nested too deeply, without recursing through it.
    juce::MemoryOutputStream out;
    EXPECT_TRUE (ClassExpression::writeBinary (chain, out));
    // The innermost field takes 15 bytes: presence, kind, "TestCircle" with its zero (11), and two
    // absent markers. Each step adds 8: presence, kind, "diff" with its zero (5), and the absent
    // parameters. Together that is 1600015 bytes.
    EXPECT_EQ (out.getDataSize(), (size_t) (1 + 1 + 11 + 1 + 1) + (size_t) steps * (1 + 1 + 5 + 1));

    juce::MemoryInputStream in (out.getData(), out.getDataSize(), false);
    const ClassExpression* read = nullptr;
    EXPECT_FALSE (ClassExpression::readBinary (in, read, error));
    EXPECT_EQ (read, nullptr);
    // The variable still held the resolution error from above, so this also shows that the reader
    // replaces an old text.
    EXPECT_EQ (error, "Class expression nested too deeply");

    State tagged (1);
    tagged.setClassExpression (chain);
    EXPECT_TRUE (tagged.toText().endsWith (":diff 1\n"));
}

//==============================================================================
TEST_F (CoreClassExpression, SubstitutionPutsInTheAttributesOfAClass)
{
    auto* box = model.find ("TestBox(TestCircle)");
    ASSERT_NE (box, nullptr) << model.lastError;
    auto* square = model.find ("TestSquare");
    ASSERT_NE (square, nullptr);

    struct Case { Class* cls; const char* text; const char* expected; };

    // The box has the class TestCircle as "target", while "width" of the square is the number 3. A
    // number can stand in for a name inside parameters, so Size(width) becomes Size(3), but a bare
    // "width" stays because a number is no class expression. "diff" and "interpolationKey" on
    // their own answer the class itself, and unknown names such as "Other" are kept.
    const Case cases[] = {
        { box,    "target",                                 "TestCircle" },
        { box,    "Other",                                  "Other" },
        { box,    "OwnedVector(target)",                    "OwnedVector(TestCircle)" },
        { box,    "Map({key=String, value=target})",        "Map({key = String, value = TestCircle})" },
        { box,    "Map({key=target, value=3})",             "Map({key = TestCircle, value = 3})" },
        { box,    "target:diff",                            "TestCircle:diff" },
        { box,    "diff",                                   "TestBox(TestCircle)" },
        { box,    "interpolationKey",                       "TestBox(TestCircle)" },
        { box,    "Wrapper(OwnedVector(target))",           "Wrapper(OwnedVector(TestCircle))" },
        { square, "Size(width)",                            "Size(3)" },
        { square, "width",                                  "width" },
        { square, "Size(3)",                                "Size(3)" },
    };

    for (auto& c : cases)
    {
        const auto* e = parse (c.text);

        if (e == nullptr)
            continue;

        const auto* substituted = e->substitute (*c.cls);
        ASSERT_NE (substituted, nullptr) << c.text;
        EXPECT_EQ (substituted->toString(), c.expected) << c.text;
        // Beyond printing alike, the result must be the interned expression that parsing the
        // expected text gives, so substituted expressions can be compared by address too.
        EXPECT_EQ (substituted, parse (c.expected)) << c.text;
    }
}

} // namespace
