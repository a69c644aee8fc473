/*
 * Feeds short sources to the lexer and compares what comes out with literal terminal ids and
 * texts. Most cases pull a whole source through nextToken until it returns null, while the number
 * cases hand a single line straight to cutLine. The rest check the line stamps, how a TokenList
 * prints, and the size bound in the constructor. The ids are written as plain numbers, so
 * renumbering a terminal means changing the tables here as well.
 */
#include "Pglsl/Preprocessor/PreprocessorLexer.h"

#include <gtest/gtest.h>

#include <sstream>

namespace pglsl::preprocessorlexertest
{
namespace
{

// A comparable copy of a token. Tokens that carry no text of their own, such as operators and the
// newline, are recorded with an empty string, so only the id tells them apart.
struct Lexed
{
    int id;
    std::string text;
    bool operator== (const Lexed& other) const { return id == other.id && text == other.text; }
};

// Lets a failed comparison print ids and texts. It has to stay in the namespace of Lexed, because
// GoogleTest finds it by argument-dependent lookup.
std::ostream& operator<< (std::ostream& out, const Lexed& token)
{
    return out << "{" << token.id << ", \"" << token.text << "\"}";
}

std::vector<Lexed> lex (const std::string& source)
{
    PreprocessorTerminals terminals;
    std::istringstream stream (source);
    PreprocessorLexer lexer (stream, terminals);
    std::vector<Lexed> result;
    // The token is released at the end of each turn, so its id and text are copied out first.
    while (auto token = lexer.nextToken())
    {
        auto* generic = dynamic_cast<GenericToken*> (token.get());
        result.push_back ({ token->id, generic != nullptr ? generic->text : std::string() });
        // Stops a lexer that never reaches its end; the check after the loop then fails instead of
        // the test hanging.
        if (result.size() > 10000)
            break;
    }
    // The end is lasting: once null has been returned, another call must return null too.
    EXPECT_EQ (lexer.nextToken(), nullptr);
    return result;
}

TEST (PreprocessorLexer, CutsSourcesIntoTextRunsAndDirectiveTokens)
{
    struct Case
    {
        const char* source;
        std::vector<Lexed> tokens;
    };
    // Id 43 is a text run, but also a piece of a directive line such as "+=". Comments stay inside
    // text runs and vanish from directive lines. Each directive closes with 47 even when the
    // source ends without a newline. Parentheses after a macro name depend on the whole rest of
    // the line: "(a)" gives 18, 44, 19 and "(a+1)*2" gives operator tokens, yet "(a+1)" alone is
    // cut into 43 pieces.
    const Case cases[] = {
        { "void main() { /* a # b */ x = 1; // #c\n}\n", { { 43, "void main() { /* a # b */ x = 1; // #c\n}\n" } } },
        { "#version 330\n", { { 12, "#version" }, { 45, "330" }, { 47, "" } } },
        { "\n\n\r\n#version 330", { { 12, "#version" }, { 45, "330" }, { 47, "" } } },
        { "a\n#undef X\nb", { { 43, "a\n" }, { 3, "#undef" }, { 44, "X" }, { 47, "" }, { 43, "b" } } },
        { "/* a *//b #undef\n", { { 43, "/* a *//b " }, { 3, "#undef" }, { 47, "" } } },
        { "#define A 1 + \\\n    2\n", { { 2, "#define" }, { 44, "A" }, { 45, "1" }, { 22, "" }, { 45, "2" }, { 47, "" } } },
        { "#if 1e5", { { 4, "#if" }, { 45, "1" }, { 44, "e5" }, { 47, "" } } },
        { "# define", { { 1, "" }, { 44, "define" }, { 47, "" } } },
        { "#foo", { { 44, "#foo" }, { 47, "" } } },
        { "#pragma x+=1", { { 11, "#pragma" }, { 44, "x" }, { 43, "+=" }, { 45, "1" }, { 47, "" } } },
        { "#pragma x-=1", { { 11, "#pragma" }, { 44, "x" }, { 23, "" }, { 43, "=" }, { 45, "1" }, { 47, "" } } },
        { "#pragma x++ ;", { { 11, "#pragma" }, { 44, "x" }, { 43, "++" }, { 43, ";" }, { 47, "" } } },
        { "#include \"dir/m.pglsl\"", { { 15, "#include" }, { 21, "" }, { 46, "dir/m.pglsl" }, { 21, "" }, { 47, "" } } },
        { "#error \"open", { { 10, "#error" }, { 21, "" }, { 47, "" } } },
        { "#if a<<b>=c!=d&&e||f|g&h^i // gone", { { 4, "#if" }, { 44, "a" }, { 29, "" }, { 44, "b" }, { 33, "" }, { 44, "c" },
            { 36, "" }, { 44, "d" }, { 40, "" }, { 44, "e" }, { 41, "" }, { 44, "f" }, { 39, "" }, { 44, "g" }, { 37, "" },
            { 44, "h" }, { 38, "" }, { 44, "i" }, { 47, "" } } },
        { "#define X (a+1)", { { 2, "#define" }, { 44, "X" }, { 43, "(" }, { 43, "a" }, { 43, "+" }, { 43, "1" }, { 43, ")" }, { 47, "" } } },
        { "#define X (a)", { { 2, "#define" }, { 44, "X" }, { 18, "" }, { 44, "a" }, { 19, "" }, { 47, "" } } },
        { "#define X (a+1)*2", { { 2, "#define" }, { 44, "X" }, { 18, "" }, { 44, "a" }, { 22, "" }, { 45, "1" }, { 19, "" },
            { 26, "" }, { 45, "2" }, { 47, "" } } },
        { "#define A ## defined", { { 2, "#define" }, { 44, "A" }, { 17, "" }, { 16, "defined" }, { 47, "" } } },
        // An empty branch (blank lines at most) gets one newline token as its content; a text run or
        // another directive in it, or a directive that opens no branch, adds none.
        { "#ifdef A\n#endif", { { 8, "#ifdef" }, { 44, "A" }, { 47, "" }, { 47, "" }, { 7, "#endif" }, { 47, "" } } },
        { "#if 1\n\n\n#else\n#endif", { { 4, "#if" }, { 45, "1" }, { 47, "" }, { 47, "" }, { 6, "#else" }, { 47, "" },
            { 47, "" }, { 7, "#endif" }, { 47, "" } } },
        { "#ifndef A\nx\n#elif 1\n#endif", { { 9, "#ifndef" }, { 44, "A" }, { 47, "" }, { 43, "x\n" }, { 5, "#elif" },
            { 45, "1" }, { 47, "" }, { 47, "" }, { 7, "#endif" }, { 47, "" } } },
        { "#ifdef A\n#\n#endif", { { 8, "#ifdef" }, { 44, "A" }, { 47, "" }, { 1, "" }, { 47, "" }, { 7, "#endif" }, { 47, "" } } },
        { "#define A\n#endif", { { 2, "#define" }, { 44, "A" }, { 47, "" }, { 7, "#endif" }, { 47, "" } } },
        { "", {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.source);
        EXPECT_EQ (lex (c.source), c.tokens);
    }
}

TEST (PreprocessorLexer, ReadsNumbersWithTheirTypeAndRadix)
{
    struct Case
    {
        const char* text;
        std::vector<std::string> numbers;
        int valueType;
        int radix;
    };
    // A leading zero alone decides for octal, so "0" counts as octal too. The suffix stays in the
    // text, as in "1.5f" and "7u".
    const Case cases[] = {
        { "0x1F", { "0x1F" }, ConstantToken::integer, ConstantToken::hexadecimal },
        { "1.5f", { "1.5f" }, ConstantToken::floatingPoint, ConstantToken::decimal },
        { "2.5e-3", { "2.5e-3" }, ConstantToken::floatingPoint, ConstantToken::decimal },
        { "015", { "015" }, ConstantToken::integer, ConstantToken::octal },
        { "0", { "0" }, ConstantToken::integer, ConstantToken::octal },
        { "330", { "330" }, ConstantToken::integer, ConstantToken::decimal },
        { "7u", { "7u" }, ConstantToken::unsignedInteger, ConstantToken::decimal },
        { ".5", { ".5" }, ConstantToken::floatingPoint, ConstantToken::decimal },
    };
    PreprocessorTerminals terminals;
    std::istringstream empty;
    // One lexer on an empty stream serves all the cases, since cutLine gets its text as an
    // argument.
    PreprocessorLexer lexer (empty, terminals);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        auto tokens = lexer.cutLine (c.text, 1, 1);
        // Must be an ASSERT: the next line reads tokens[0], which does not exist when the list is
        // empty.
        ASSERT_EQ (tokens.size(), c.numbers.size());
        auto* number = dynamic_cast<ConstantToken*> (tokens[0].get());
        ASSERT_NE (number, nullptr);
        EXPECT_EQ (number->text, c.numbers[0]);
        EXPECT_EQ (number->valueType, c.valueType);
        EXPECT_EQ (number->radix, c.radix);
    }
}

TEST (PreprocessorLexer, StampsDirectiveTokensWithTheFollowingLine)
{
    PreprocessorTerminals terminals;
    std::istringstream stream ("text\n#define A 1\nmore");
    PreprocessorLexer lexer (stream, terminals);
    auto text = lexer.nextToken();
    EXPECT_EQ (text->line, 0);
    auto define = lexer.nextToken();
    EXPECT_EQ (define->id, 2);
    // The directive stands on the second line counting from one and is stamped 3, while the text
    // run before it is stamped 0.
    EXPECT_EQ (define->line, 3);
    EXPECT_EQ (define->position, 1);
}

TEST (PreprocessorLexer, TokenListPrintsTextsAndTerminalNames)
{
    PreprocessorTerminals terminals;
    TokenList list;
    // These tokens live on the stack and are added by plain pointer, so the list must not try to
    // free them.
    Token open (18);
    StringGenericToken x (44, "x");
    Token times (26);
    ConstantToken two (45, "2", ConstantToken::integer, ConstantToken::decimal);
    list.addToken (&open);
    list.addToken (&x);
    // A null token is skipped: it leaves neither an entry nor an extra space in the printed text.
    list.addToken (nullptr);
    list.addToken (&times);
    list.addToken (&two);
    EXPECT_EQ (list.toString (terminals), "( x * 2");
    EXPECT_EQ (list.copyTokens()->toString(), "( x * 2");
    // The kind is the id of the "*" token, which is neither the first nor the last in the list.
    EXPECT_EQ (list.getKind(), 26);
    EXPECT_EQ (list.symbol, 42);
}

TEST (PreprocessorLexer, RefusesSourcesOverItsBound)
{
    PreprocessorTerminals terminals;
    std::istringstream stream (std::string (PreprocessorLexer::maxSourceBytes + 1, 'a'));
    // One byte over the bound is enough, and the constructor itself throws, before a token is
    // asked for.
    EXPECT_THROW (PreprocessorLexer (stream, terminals), std::bad_alloc);
}

} // namespace
} // namespace pglsl::preprocessorlexertest
