/*
 * Parses small sources and inspects the resulting trees by casting nodes to their expected
 * classes. parseSource runs the whole path from text to tree, parseCondition wraps a condition in
 * a conditional, and one test feeds hand-made tokens to the parser instead. Further tests flatten
 * conditions back into token lists, expand macro calls against hand-built symbols, and check
 * failure results and very deep nesting. Terminal ids appear as plain numbers and must agree with
 * those the lexer gives out.
 */
#include "Pglsl/Preprocessor/PreprocessorParser.h"
#include "Pglsl/Preprocessor/PreprocessorSymbols.h"

#include <gtest/gtest.h>

#include <sstream>

namespace pglsl
{
namespace
{

// The stream and the parser are gone when this returns, so the tree must not depend on either, and
// the log has to be copied out here. The log is overwritten after a successful parse too.
std::unique_ptr<ParseTreeNode> parseSource (const std::string& source, std::string* log = nullptr)
{
    std::istringstream stream (source);
    PreprocessorParser parser (stream);
    auto root = parser.parse();
    if (log != nullptr)
        *log = parser.getLogText();
    return root;
}

// The condition of the conditional that a source made of one "#if ..." line and "#endif" builds.
std::unique_ptr<ParseTreeNode> parseCondition (const std::string& condition)
{
    // Returns the whole conditional, so callers cast the root to a directive and reach for its
    // condition. The text line gives the branch some content.
    return parseSource ("#if " + condition + "\nx\n#endif\n");
}

std::vector<int> ids (const TokenList& list)
{
    std::vector<int> result;
    for (const auto& token : list.tokens)
        result.push_back (token->id);
    return result;
}

// Joins the texts with single spaces for comparison. The tokens are passed as plain pointers, so
// the vector keeps owning them.
std::string texts (const std::vector<std::unique_ptr<Token>>& tokens)
{
    TokenList list;
    for (const auto& token : tokens)
        list.addToken (token.get());
    return list.toString();
}

TEST (PreprocessorParser, IfndefAndIfNotDefinedBuildOneShape)
{
    for (const char* source : { "#ifndef X\nx\n#endif\n", "#if !defined X\nx\n#endif\n", "#if ! defined ( X )\nx\n#endif\n" })
    {
        SCOPED_TRACE (source);
        auto root = parseSource (source);
        // Casting to the shared base accepts whichever directive class the spelling builds; only
        // the condition below it has to be the same.
        auto* conditional = dynamic_cast<ConditionalDirective*> (root.get());
        ASSERT_NE (conditional, nullptr);
        auto* negation = dynamic_cast<UnaryExpression*> (conditional->condition.get());
        ASSERT_NE (negation, nullptr);
        EXPECT_EQ (negation->symbol, 25);
        auto* defined = dynamic_cast<DefinedOperator*> (negation->operand.get());
        ASSERT_NE (defined, nullptr);
        EXPECT_EQ (defined->name, "X");

        TokenList flat;
        conditional->condition->toTokens (flat);
        // Flattening drops the word "defined" and its parentheses: only the negation and the name
        // remain.
        EXPECT_EQ (ids (flat), (std::vector<int> { 25, 44 }));
        EXPECT_EQ (flat.toString(), "! X");
    }
}

TEST (PreprocessorParser, ConditionsFlattenBackToTokens)
{
    struct Case
    {
        const char* condition;
        std::vector<int> ids;
        const char* text;
    };
    // Grouping parentheses survive flattening, but those of a macro call and its commas do not:
    // "F(a,b)" becomes three identifiers in a row, and "G()" looks like a bare "G". The flat list
    // therefore cannot always be parsed back into the same tree.
    const Case cases[] = {
        { "(1+2)*F(a,b)", { 18, 45, 22, 45, 19, 26, 44, 44, 44 }, "( 1 + 2 ) * F a b" },
        { "defined X", { 44 }, "X" },
        { "1 || 0 && 0", { 45, 41, 45, 40, 45 }, "1 || 0 && 0" },
        { "G()", { 44 }, "G" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.condition);
        auto root = parseCondition (c.condition);
        auto* conditional = dynamic_cast<ConditionalDirective*> (root.get());
        ASSERT_NE (conditional, nullptr);
        TokenList flat;
        conditional->condition->toTokens (flat);
        EXPECT_EQ (ids (flat), c.ids);
        EXPECT_EQ (flat.toString(), c.text);
    }
}

TEST (PreprocessorParser, OperatorsGroupByPrecedenceAndToTheLeft)
{
    auto orRoot = parseCondition ("1 || 0 && 0");
    // The cast to a reference throws std::bad_cast on the wrong node class, which fails the test;
    // the casts to pointers give null instead and need their own check.
    auto* logicalOr = dynamic_cast<LogicalBinaryExpression*> (dynamic_cast<IfDirective&> (*orRoot).condition.get());
    ASSERT_NE (logicalOr, nullptr);
    EXPECT_EQ (logicalOr->symbol, 41);
    // "&&" binds tighter, so the tree is 1 || (0 && 0), with "||" at the root.
    EXPECT_EQ (logicalOr->right->symbol, 40);

    auto minusRoot = parseCondition ("1 - 2 - 3");
    auto* outer = dynamic_cast<BinaryExpression*> (dynamic_cast<IfDirective&> (*minusRoot).condition.get());
    ASSERT_NE (outer, nullptr);
    ASSERT_NE (dynamic_cast<BinaryExpression*> (outer->left.get()), nullptr);
    // Grouping to the left gives (1 - 2) - 3, which is -4, with 3 alone on the right. Grouping to
    // the right would give 1 - (2 - 3), which is 2.
    EXPECT_EQ (dynamic_cast<IntConstant&> (*outer->right).value, 3);

    auto negRoot = parseCondition ("- - 1");
    auto* negation = dynamic_cast<UnaryExpression*> (dynamic_cast<IfDirective&> (*negRoot).condition.get());
    ASSERT_NE (negation, nullptr);
    EXPECT_NE (dynamic_cast<UnaryExpression*> (negation->operand.get()), nullptr);

    auto callRoot = parseCondition ("F ( ) + G ( 1 , 2 )");
    auto* sum = dynamic_cast<BinaryExpression*> (dynamic_cast<IfDirective&> (*callRoot).condition.get());
    ASSERT_NE (sum, nullptr);
    auto& empty = dynamic_cast<Macro&> (*sum->left);
    // An empty argument list is stored as null, so only hasParentheses tells "F()" from a bare
    // "F".
    EXPECT_TRUE (empty.hasParentheses);
    EXPECT_EQ (empty.arguments, nullptr);
    auto& call = dynamic_cast<Macro&> (*sum->right);
    ASSERT_NE (call.arguments, nullptr);
    EXPECT_EQ (call.arguments->expressions.size(), 2u);
    EXPECT_THROW ((*call.arguments)[2], std::runtime_error);
    // EXPECT_THROW checks only the type, so the call is repeated to read the message. No failure
    // is needed for a call that does not throw, as the line above already covers that.
    try
    {
        (*call.arguments)[2];
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ (error.what(), "ExpressionList::operator[]: index out of bounds!");
    }
}

TEST (PreprocessorParser, MacroExpandSubstitutesParameterAfterParameter)
{
    // Splits bodyWords at white space and makes each word an identifier token. A symbol made
    // inside a call expression lives only until the end of that statement.
    auto makeSymbol = [] (std::vector<std::string> parameters, const std::string& bodyWords)
    {
        auto body = std::make_unique<TokenList>();
        std::istringstream words (bodyWords);
        for (std::string w; words >> w;)
            body->addToken (std::make_unique<StringGenericToken> (44, w));
        return std::make_unique<PreprocessorSymbol> ("F", true, std::move (body), std::move (parameters));
    };

    auto root = parseCondition ("F(y, 2)");
    auto& call = dynamic_cast<Macro&> (*dynamic_cast<IfDirective&> (*root).condition);
    // The arguments are y and 2. Replacing x first turns "x y" into "y y"; replacing y then also
    // hits the y just inserted, which gives "2 2". Replacing both at once would have given "y 2".
    EXPECT_EQ (texts (call.expand (makeSymbol ({ "x", "y" }, "x y").get())), "2 2");
    // Two arguments against one parameter give an empty result instead of an exception, and so
    // does a null symbol.
    EXPECT_TRUE (call.expand (makeSymbol ({ "a" }, "a").get()).empty());
    EXPECT_TRUE (call.expand (nullptr).empty());

    auto bareRoot = parseCondition ("F");
    auto& bare = dynamic_cast<Macro&> (*dynamic_cast<IfDirective&> (*bareRoot).condition);
    // Without parentheses the name expands to nothing here, even though the symbol has no
    // parameters that could be missing.
    EXPECT_TRUE (bare.expand (makeSymbol ({}, "x").get()).empty());

    // A text token that spells a parameter's name is not an identifier: it stays, while x becomes y, then 2.
    auto symbol = makeSymbol ({ "x", "y" }, "x");
    symbol->body->addToken (std::make_unique<GenericToken> (43, "y"));
    EXPECT_EQ (texts (call.expand (symbol.get())), "2 y");
}

TEST (PreprocessorParser, IntegerConstantsReadTheirTextAsDecimal)
{
    // The radix of the token is not used: "010" reads as 10, not 8, and reading "0x1F" stops at
    // the x, leaving 0.
    EXPECT_EQ (IntConstant (ConstantToken (45, "010", ConstantToken::integer, ConstantToken::octal)).value, 10);
    EXPECT_EQ (IntConstant (ConstantToken (45, "0x1F", ConstantToken::integer, ConstantToken::hexadecimal)).value, 0);
}

// There is no separate list node: the first item is the root and the later ones are its children,
// so the second item that builds a node is children[0].
TEST (PreprocessorParser, ParticleListsHangOnTheirFirstItem)
{
    auto root = parseSource ("a\n#define F(a, b) a+b\n#\nb\n#define E\n#define G()\n#line 1.5\n#line 12 \"s\"\n#version 330\n");
    auto* first = dynamic_cast<TextNode*> (root.get());
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->text, "a\n");
    ASSERT_EQ (first->children.size(), 6u);  // the null directive and the "#line" with a float build nothing

    auto& define = dynamic_cast<DefineDirective&> (*first->children[0]);
    EXPECT_EQ (define.name, "F");
    EXPECT_TRUE (define.functionLike);
    ASSERT_NE (define.parameters, nullptr);
    EXPECT_EQ (define.parameters->names, (std::vector<std::string> { "a", "b" }));
    EXPECT_EQ (define.body->toString(), "a + b");

    EXPECT_EQ (dynamic_cast<TextNode&> (*first->children[1]).text, "b\n");

    auto& empty = dynamic_cast<DefineDirective&> (*first->children[2]);
    EXPECT_FALSE (empty.functionLike);
    // A macro without a body has an empty token list, not a null one.
    EXPECT_TRUE (empty.body->tokens.empty());
    auto& noParameters = dynamic_cast<DefineDirective&> (*first->children[3]);
    // "G()" has null parameters just like a macro without parentheses, so functionLike is what
    // separates the two.
    EXPECT_TRUE (noParameters.functionLike);
    EXPECT_EQ (noParameters.parameters, nullptr);

    auto& line = dynamic_cast<LineDirective&> (*first->children[4]);
    EXPECT_EQ (line.lineNumber.text, "12");
    EXPECT_EQ (line.sourceString.text, "s");
    auto& version = dynamic_cast<VersionDirective&> (*first->children[5]);
    EXPECT_EQ (version.version.text, "330");
    // A profile that was not given is still an identifier token; only its empty text shows that it
    // is absent.
    EXPECT_EQ (version.profile.id, 44);
    EXPECT_EQ (version.profile.text, "");
}

TEST (PreprocessorParser, ElifPartsChainThroughElseBranch)
{
    auto root = parseSource ("#if A\na\n#elif B\nb\n#elif C\nc\n#endif\n");
    auto* first = dynamic_cast<IfDirective*> (root.get());
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (dynamic_cast<TextNode&> (*first->thenBranch).text, "a\n");
    // Each "#elif" becomes an IfDirective in the elseBranch of the part before it, so three parts
    // nest three deep, and a closing "#else" belongs to the last "#elif".
    auto* second = dynamic_cast<IfDirective*> (first->elseBranch.get());
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (dynamic_cast<TextNode&> (*second->thenBranch).text, "b\n");
    auto* third = dynamic_cast<IfDirective*> (second->elseBranch.get());
    ASSERT_NE (third, nullptr);
    EXPECT_EQ (dynamic_cast<TextNode&> (*third->thenBranch).text, "c\n");
    EXPECT_EQ (third->elseBranch, nullptr);

    auto withElse = parseSource ("#ifdef A\n#\n#elif B\nb\n#else\nd\n#endif\n");
    auto* ifdef = dynamic_cast<IfdefDirective*> (withElse.get());
    ASSERT_NE (ifdef, nullptr);
    // A branch holding only a null directive ends up null, so code that walks the branches has to
    // allow for that.
    EXPECT_EQ (ifdef->thenBranch, nullptr);
    auto& elif = dynamic_cast<IfDirective&> (*ifdef->elseBranch);
    EXPECT_EQ (dynamic_cast<TextNode&> (*elif.elseBranch).text, "d\n");
}

TEST (PreprocessorParser, ExpressionMarkerParsesTokensAsOneExpression)
{
    // The token with id 50 in front makes the parser accept a bare expression. It must come first
    // and no newline may follow the expression; the last two checks break one of these conditions
    // each and get no tree.
    auto tokens = [] (bool marker, bool newline)
    {
        std::vector<std::unique_ptr<Token>> result;
        if (marker)
            result.push_back (std::make_unique<Token> (50));
        result.push_back (std::make_unique<ConstantToken> (45, "1", 0, 1));
        result.push_back (std::make_unique<Token> (22));
        result.push_back (std::make_unique<ConstantToken> (45, "2", 0, 1));
        if (newline)
            result.push_back (std::make_unique<Token> (47));
        return result;
    };

    PreprocessorParser parser (tokens (true, false));
    auto root = parser.parse();
    auto* sum = dynamic_cast<BinaryExpression*> (root.get());
    ASSERT_NE (sum, nullptr);
    EXPECT_EQ (dynamic_cast<IntConstant&> (*sum->left).value, 1);
    EXPECT_EQ (dynamic_cast<IntConstant&> (*sum->right).value, 2);

    EXPECT_EQ (PreprocessorParser (tokens (true, true)).parse(), nullptr);
    EXPECT_EQ (PreprocessorParser (tokens (false, false)).parse(), nullptr);
}

TEST (PreprocessorParser, SyntaxErrorsGiveNoTreeAndAMessage)
{
    std::string log;
    EXPECT_EQ (parseSource ("#if 1\n", &log), nullptr);
    EXPECT_NE (log.find ("following symbol 'newline'"), std::string::npos) << log;
    EXPECT_EQ (parseSource ("", &log), nullptr);
    // A null root therefore does not prove a syntax error: it also results when a source holds
    // nothing that builds a node.
    EXPECT_EQ (parseSource ("#\n", &log), nullptr);  // nothing yields a node
}

TEST (PreprocessorParser, DeepTreesAreBuiltFlattenedOnlyToABoundAndFreedWithoutRecursion)
{
    // Deep enough that one stack frame or more per level would risk overflowing the stack while
    // the tree is built or freed.
    const int depth = 100000;
    auto root = parseCondition (std::string (depth, '(') + "1" + std::string (depth, ')'));
    auto* conditional = dynamic_cast<IfDirective*> (root.get());
    ASSERT_NE (conditional, nullptr);
    TokenList flat;
    // Flattening has a depth bound and throws past it, although the same tree parsed without
    // trouble.
    EXPECT_THROW (conditional->condition->toTokens (flat), std::runtime_error);
    // Frees the deep tree at a known place, so a recursive destructor would show up here. It
    // leaves the conditional pointer dangling.
    root.reset();

    // The "#" lines build nothing, so each inner conditional becomes the branch of the one around
    // it, a chain of 100000. The temporary root is freed at the end of the check, which tests the
    // release of nested branches too.
    std::string nested;
    for (int i = 0; i < depth; ++i)
        nested += "#ifdef A\n#\n";
    for (int i = 0; i < depth; ++i)
        nested += "#endif\n";
    EXPECT_NE (parseSource (nested), nullptr);
}

} // namespace
} // namespace pglsl
