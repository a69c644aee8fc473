/*
 * Tests the value types below the parser: tokens with their printing, copying and number
 * conversion, the map of terminals, the set of built-in structure names, and the tree walk.
 * TestTerminals and TestNode open or complete base classes so that they can be used directly.
 * RecordingVisitor stores the order of visits, which is compared with the order in which the tree
 * was built.
 */
#include "Pglsl/Syntax/ParseTree.h"

#include <gtest/gtest.h>

namespace pglsl
{
namespace
{

// Makes addTerminal callable from the tests, where Keywords-style maps would call it from their
// own constructor.
class TestTerminals : public TerminalsMap
{
public:
    using TerminalsMap::addTerminal;
};

class TestNode : public ParseTreeNode
{
public:
    using ParseTreeNode::ParseTreeNode;
    int getKind() const override { return 99; }
};

/** Records the symbols it visits; fails every visit so that the walk is seen not to stop. */
class RecordingVisitor : public ParseTreeVisitor
{
public:
    bool visit (ParseTreeNode& node) override
    {
        visited.push_back (node.symbol);
        return false;
    }
    std::vector<int> visited;
};

TEST (SyntaxTokens, PrintAsIdAndTextWithId)
{
    EXPECT_EQ (Token (5).toString(), "<ID = 5>");
    EXPECT_EQ (StringGenericToken (44, "foo").toString(), "<foo, ID = 44>");
    EXPECT_EQ (GenericToken (7, "##").toString(), "<##, ID = 7>");
    EXPECT_EQ (ConstantToken (145, "12", ConstantToken::integer, ConstantToken::decimal).toString(), "<12, ID = 145>");
}

TEST (SyntaxTokens, FloatConstantsHaveNineDecimalsButZeroAndOne)
{
    // Negative zero compares equal to zero, so it prints without its sign. Zero and one have short
    // forms, and the other values are written with nine decimals.
    const struct { double value; const char* text; } cases[] = {
        { 0.0, "0.0" }, { -0.0, "0.0" }, { 1.0, "1.0" }, { 0.25, "0.250000000" }, { 0.5, "0.500000000" }, { -2.5, "-2.500000000" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        const ConstantToken token (144, c.value);
        EXPECT_EQ (token.text, c.text);
        EXPECT_EQ (token.valueType, ConstantToken::floatingPoint);
        EXPECT_EQ (token.radix, ConstantToken::decimal);
    }
}

TEST (SyntaxTokens, IntegerValueReadsDecimalDigitsOnly)
{
    // Reading stops at the first character that is not a decimal digit, so "0x1F" gives the 0
    // before the 'x', and "010" is ten, not eight. Values outside 32 bits are held at the nearest
    // limit.
    const struct { const char* text; std::int32_t value; } cases[] = {
        { "150", 150 }, { "abc", 0 }, { "0x1F", 0 }, { "010", 10 }, { "12abc", 12 }, { "  42", 42 }, { "-7", -7 },
        { "", 0 }, { "99999999999", 2147483647 }, { "-99999999999", -2147483647 - 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (ConstantToken (145, c.text, ConstantToken::integer, ConstantToken::decimal).getIntegerValue(), c.value);
    }
}

TEST (SyntaxTokens, ClonesKeepClassAndFields)
{
    // The type, radix and place are all given distinct values, so a clone that dropped one of them
    // would be noticed.
    ConstantToken constant (146, "7u", ConstantToken::unsignedInteger, ConstantToken::octal);
    constant.line = 3;
    constant.position = 9;
    auto copy = constant.clone();
    // A clone is returned as a plain Token pointer, so the cast is what shows that the derived
    // class was kept.
    auto* constantCopy = dynamic_cast<ConstantToken*> (copy.get());
    ASSERT_NE (constantCopy, nullptr);
    EXPECT_EQ (constantCopy->text, "7u");
    EXPECT_EQ (constantCopy->valueType, ConstantToken::unsignedInteger);
    EXPECT_EQ (constantCopy->radix, ConstantToken::octal);
    EXPECT_EQ (constantCopy->line, 3);
    EXPECT_EQ (constantCopy->position, 9);

    auto plain = GenericToken (3, "x").clone();
    // The two classes can hold the same ID and text, and only the dynamic type tells their clones
    // apart.
    EXPECT_EQ (dynamic_cast<StringGenericToken*> (plain.get()), nullptr);
    // The temporary clone lives until the end of the full expression, so the raw pointer is still
    // valid during the cast.
    EXPECT_NE (dynamic_cast<StringGenericToken*> (StringGenericToken (3, "x").clone().get()), nullptr);
    EXPECT_NE (dynamic_cast<AnnotationToken*> (AnnotationToken (149, "$a").clone().get()), nullptr);

    // Equality compares the IDs alone; class and text do not matter.
    EXPECT_TRUE (Token (4) == StringGenericToken (4, "other"));
    EXPECT_TRUE (Token (4) != Token (5));
}

TEST (SyntaxTokens, TerminalMapKeepsFirstRegistration)
{
    TestTerminals terminals;
    EXPECT_TRUE (terminals.addTerminal ("if", 66, true));
    // The result is false as soon as either the name or the ID is already known, but the other
    // half is still recorded. Here "if" keeps ID 66 while 70 gains the name "if"; in the next call
    // "else" gains ID 66 while 66 keeps its name.
    EXPECT_FALSE (terminals.addTerminal ("if", 70, true));
    EXPECT_FALSE (terminals.addTerminal ("else", 66, false));
    EXPECT_EQ (terminals.getTerminalId ("if"), 66);
    EXPECT_EQ (terminals.getTerminalId ("else"), 66);
    EXPECT_EQ (terminals.getTerminalName (66), "if");
    EXPECT_EQ (terminals.getTerminalName (70), "if") << "the new id still gets its name";
    EXPECT_EQ (terminals.getTerminalName (71), "");
    EXPECT_EQ (terminals.getTerminalId ("while"), -1);

    // There is one keyword token because "else" was added without the keyword flag and the second
    // "if" did not replace the first.
    ASSERT_EQ (terminals.getKeywordTokens().size(), 1u);
    const auto& keyword = *terminals.getKeywordTokens().at ("if");
    EXPECT_EQ (keyword.id, 66);
    EXPECT_EQ (keyword.text, "if");
    EXPECT_EQ (keyword.line, 0);
    auto copy = keyword.clone();
    EXPECT_EQ (copy->toString(), "<if, ID = 66>");
}

TEST (SyntaxTokens, BuiltInStructureTypeNames)
{
    const auto& names = getBuiltInStructureTypeNames();
    EXPECT_EQ (names.size(), 7u);
    EXPECT_EQ (names.count ("gl_LightSourceParameters"), 1u);
    EXPECT_EQ (names.count ("gl_PointParameters"), 1u);
    // Comparing addresses shows that repeated calls share one set instead of building a new one.
    EXPECT_EQ (&names, &getBuiltInStructureTypeNames());
}

TEST (SyntaxTokens, TraversalIsPreOrderSkipsNullsAndNeverPrunes)
{
    // The tree is 1 with children 2, null and 5, where 2 has the children 3, null and 4. The nulls
    // are pushed straight into the children, because addChild would drop them.
    auto root = std::make_unique<TestNode> (1);
    auto left = std::make_unique<TestNode> (2);
    left->addChild (std::make_unique<TestNode> (3));
    left->children.push_back (nullptr);
    left->addChild (std::make_unique<TestNode> (4));
    root->addChild (std::move (left));
    root->addChild (nullptr);
    root->children.push_back (nullptr);
    root->addChild (std::make_unique<TestNode> (5));
    EXPECT_EQ (root->children.size(), 3u) << "addChild ignores null";

    RecordingVisitor visitor;
    visitor.traverse (root.get());
    // A parent comes before its children, and the false returned from each visit neither skips a
    // subtree nor ends the walk.
    EXPECT_EQ (visitor.visited, (std::vector<int> { 1, 2, 3, 4, 5 }));

    RecordingVisitor none;
    none.traverse (nullptr);
    EXPECT_TRUE (none.visited.empty());
}

} // namespace
} // namespace pglsl
