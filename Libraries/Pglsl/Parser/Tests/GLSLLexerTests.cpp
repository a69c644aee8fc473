/*
 * Runs the lexer over short sources and compares the tokens with literal ids, texts and positions.
 * Most tests go through lex, which drains a fresh lexer into plain records, or through ids, which
 * keeps only the numbers. Type names are the one state that can pass from one lexer to the next,
 * and only when a test hands in its own map. The last two tests look at the terminal table itself
 * and at sources that cannot be read.
 */
#include "Pglsl/Parser/GLSLLexer.h"
#include "Pglsl/Parser/GLSLTerminals.h"

#include <gtest/gtest.h>

#include <sstream>

namespace pglsl::glsllexertest
{
namespace
{

struct Lexed
{
    int id;
    std::string text;  ///< "" for a token without text
    int line = 0, position = 0;
};

// Without a map from the caller each call gets an empty one of its own, so struct names learned
// from one source cannot change the tokens of the next.
std::vector<Lexed> lex (const std::string& source, TypeNameMap* typeNames = nullptr)
{
    static const GLSLTerminals terminals;
    TypeNameMap ownMap;
    std::istringstream stream (source);
    GLSLLexer lexer (stream, terminals, typeNames != nullptr ? typeNames : &ownMap);
    std::vector<Lexed> tokens;
    while (auto token = lexer.nextToken())
    {
        // Only a GenericToken carries text; for other tokens the cast gives null and the record an
        // empty string.
        const auto* generic = dynamic_cast<const GenericToken*> (token.get());
        tokens.push_back ({ token->id, generic != nullptr ? generic->text : std::string(), token->line, token->position });
        // Keeps a lexer that never returns null from hanging the test: the loop stops at 1001
        // tokens, and the expectation below then reports the token that still comes.
        if (tokens.size() > 1000)
            break;
    }
    EXPECT_EQ (lexer.nextToken(), nullptr) << "once ended, the lexer stays ended";
    return tokens;
}

std::vector<int> ids (const std::string& source)
{
    std::vector<int> result;
    for (const auto& token : lex (source))
        result.push_back (token.id);
    return result;
}

// The numbers are repeated by hand instead of being read from GLSLTerminals, so a shifted table
// entry fails here. 152 has no entry in that table; it is what the lexer gives for a character
// that begins no token.
enum : int
{
    plusPlus = 3, notEqual = 8, shiftLeftAssign = 12, leftParenthesis = 22, dot = 30, semicolon = 33, assign = 34,
    minus = 36, plus = 38, greater = 29, shiftRight = 2, logicalAnd = 9, structKeyword = 75, vec3 = 93,
    identifier = 142, typeName = 143, floatConstant = 144, intConstant = 145, uintConstant = 146,
    fieldSelection = 147, reserved = 151, unnamed = 152, interfaceKeyword = 153
};

// The longest operator wins at each step: "a+++b" gives "++" and then "+", and "!==" gives "!="
// and then "=". After a dot a plain word becomes a field selection, even across a comment and a
// line break, while a keyword such as "struct" keeps its own id.
TEST (ParserGLSLLexer, OperatorsSplitByLongestMatch)
{
    const struct { const char* source; std::vector<int> ids; } cases[] = {
        { "a+++b", { identifier, plusPlus, plus, identifier } },
        { "x<<=2", { identifier, shiftLeftAssign, intConstant } },
        { "a>>>b", { identifier, shiftRight, greater, identifier } },
        { "!== b", { notEqual, assign, identifier } },
        { "-> b", { minus, greater, identifier } },
        { "&&= b", { logicalAnd, assign, identifier } },
        { "a =", { identifier } },  // the last "=" could begin "==": the end of input drops it
        { "a.5", { identifier, floatConstant } },
        { "a.b", { identifier, dot, fieldSelection } },
        { "obj.method(", { identifier, dot, fieldSelection, leftParenthesis } },
        { "a . /* c */\n b", { identifier, dot, fieldSelection } },
        { "a.struct", { identifier, dot, structKeyword } },
        { "#", { unnamed } },
        { "$", { unnamed } },
        { "", {} },
        { " \t// only a comment\n/* and another */ ", {} },
        { "a+", { identifier } },  // the end of input cuts the operator it could begin
        { "a.", { identifier, dot } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (ids (c.source), c.ids) << c.source;
}

// The suffix "f" belongs to a number only after a fraction or an exponent, so "1f" splits in two
// while "1.5e3f" stays whole; "u" fits integers only, so "1.0u" splits as well. A character of two
// bytes gives two unnamed tokens.
TEST (ParserGLSLLexer, NumbersAndWordsTakeTheirClasses)
{
    const struct { const char* source; std::vector<Lexed> tokens; } cases[] = {
        { "5u", { { uintConstant, "5u" } } },
        { "0x1Fu", { { uintConstant, "0x1Fu" } } },
        { "017", { { intConstant, "017" } } },
        { "1e-5", { { floatConstant, "1e-5" } } },
        { "1.5e3f", { { floatConstant, "1.5e3f" } } },
        { "1.", { { floatConstant, "1." } } },
        { ".5", { { floatConstant, ".5" } } },
        { "1f", { { intConstant, "1" }, { identifier, "f" } } },
        { "1.0u", { { floatConstant, "1.0" }, { identifier, "u" } } },
        { "vec3", { { vec3, "vec3" } } },
        { "sizeof", { { reserved, "sizeof" } } },
        { "buffer", { { reserved, "buffer" } } },
        { "interface", { { interfaceKeyword, "interface" } } },
        { "IDENTIFIER", { { identifier, "IDENTIFIER" } } },
        { "gl_LightSourceParameters", { { typeName, "gl_LightSourceParameters" } } },
        { "\xc3\xa9", { { unnamed, "\xc3" }, { unnamed, "\xa9" } } },
    };
    for (const auto& c : cases)
    {
        const auto tokens = lex (c.source);
        // Stops the test here, since the loop below indexes both lists by the same counter.
        ASSERT_EQ (tokens.size(), c.tokens.size()) << c.source;
        for (std::size_t i = 0; i < tokens.size(); ++i)
        {
            EXPECT_EQ (tokens[i].id, c.tokens[i].id) << c.source << " " << i;
            EXPECT_EQ (tokens[i].text, c.tokens[i].text) << c.source << " " << i;
        }
    }
}

TEST (ParserGLSLLexer, StructAndInterfaceNamesBecomeTypeNames)
{
    TypeNameMap names;
    // Counted from 0, the four Lights are tokens 1, 8, 12 and 16 of 18. The name is registered
    // only after its first token has been made, which is why token 1 is still an identifier.
    const auto tokens = lex ("struct Light { float f; }; Light l; struct Light; a.Light;", &names);
    ASSERT_GE (tokens.size(), 12u);
    EXPECT_EQ (tokens[1].id, identifier) << "the declaring name itself";
    EXPECT_EQ (tokens[8].id, typeName);
    EXPECT_EQ (tokens[12].id, typeName) << "a second struct Light";
    EXPECT_EQ (tokens.back().id, semicolon);
    EXPECT_EQ (tokens[tokens.size() - 2].id, typeName) << "a.Light is the type name, not a field";
    EXPECT_EQ (names.count ("Light"), 1u);
    EXPECT_EQ (names.size(), 8u) << "the seven built-in structures and Light";

    // A new lexer on the same map knows Light from its first token.
    const auto again = lex ("Light", &names);
    ASSERT_EQ (again.size(), 1u);
    EXPECT_EQ (again[0].id, typeName);

    const auto interfaces = lex ("interface I { }; struct S : I { };");
    ASSERT_GE (interfaces.size(), 9u);
    EXPECT_EQ (interfaces[8].id, typeName) << "the base I";
}

TEST (ParserGLSLLexer, CommentsAndAnnotationsGiveNoToken)
{
    const struct { const char* source; std::vector<int> ids; } cases[] = {
        { "/*$ x */", {} },
        { "//$ note\na", { identifier } },
        { "a /*/ b */ c", { identifier, identifier } },
        { "a /*/ b", { identifier } },  // still open at the end: the rest is comment
        { "a /* x ** / y */ b", { identifier, identifier } },
        { "a // b\nc", { identifier, identifier } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (ids (c.source), c.ids) << c.source;
}

TEST (ParserGLSLLexer, TokensCarryLineAndColumn)
{
    // Traced for the second line: the line feed is column 1, the tab 2, so "cd" starts at 3. On
    // the third, "ef" takes 2 and 3 and the lone CR 4, which puts "gh" at 5.
    const auto tokens = lex ("ab\n\tcd\r\nef\rgh");
    ASSERT_EQ (tokens.size(), 4u);
    // The base lexer's columns: the first character is 1, a line feed is the first of its new line;
    // a tab is one column; CR LF is one line, a lone CR none.
    const int expected[][2] = { { 1, 1 }, { 2, 3 }, { 3, 2 }, { 3, 5 } };
    for (std::size_t i = 0; i < tokens.size(); ++i)
    {
        EXPECT_EQ (tokens[i].line, expected[i][0]) << i;
        EXPECT_EQ (tokens[i].position, expected[i][1]) << i;
    }
}

// Checks both directions. Several spellings may lead to one id, but an id leads back to one name
// only, so "buffer" gives 151 and 151 gives "common".
TEST (ParserGLSLLexer, TerminalTableDirections)
{
    const GLSLTerminals terminals;
    EXPECT_EQ (terminals.getTerminalId ("common"), reserved);
    EXPECT_EQ (terminals.getTerminalId ("buffer"), reserved);
    EXPECT_EQ (terminals.getTerminalName (reserved), "common");
    EXPECT_EQ (terminals.getTerminalId ("<<="), shiftLeftAssign);
    EXPECT_EQ (terminals.getTerminalName (shiftLeftAssign), "<<=");
    EXPECT_EQ (terminals.getTerminalId ("mat2"), 95);
    EXPECT_EQ (terminals.getTerminalId ("mat2x2"), 98);
    EXPECT_EQ (terminals.getTerminalId ("usampler2DMSArray"), 141);
    EXPECT_EQ (terminals.getTerminalId ("void"), 78);
    EXPECT_EQ (terminals.getTerminalId ("NATIVE-TYPE"), 148);
    for (int id : { 0, 152, 154, 226 })
        EXPECT_EQ (terminals.getTerminalName (id), "") << id;
    const auto& keywords = terminals.getKeywordTokens();
    // The 33 keywords from 46 to 78, the 63 native types, the 70 reserved words and "interface".
    EXPECT_EQ (keywords.size(), 33u + 63u + 70u + 1u);
    EXPECT_EQ (keywords.count ("IDENTIFIER"), 0u);
    EXPECT_EQ (keywords.count ("+"), 0u);
}

TEST (ParserGLSLLexer, UnreadableSourcesFailConstruction)
{
    const GLSLTerminals terminals;
    TypeNameMap names;
    EXPECT_THROW (GLSLLexer ("/nonexistent/shader.glsl", terminals, &names), std::bad_alloc);
    std::istringstream failed ("x");
    // The stream still holds a character; its failed state alone must make the constructor throw.
    failed.setstate (std::ios::failbit);
    EXPECT_THROW (GLSLLexer (failed, terminals, &names), std::bad_alloc);
    EXPECT_TRUE (names.empty()) << "nothing registered before the source is known to be readable";
}

} // namespace
} // namespace pglsl::glsllexertest
