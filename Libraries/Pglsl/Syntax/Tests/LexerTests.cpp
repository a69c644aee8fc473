/*
 * Tests the lexer base, the parser action printing, the production constructor and the parse error
 * text. PlainLexer supplies an empty nextToken, so the tests drive the reading helpers themselves:
 * readChar loads the current character, and readIdentifier and readNumber then start from that
 * character, so a readChar has to come first. Both readers leave the last character they took as
 * the current one and the following one unread in the stream.
 */
#include "Pglsl/Syntax/Lexer.h"
#include "Pglsl/Syntax/ParserAction.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

namespace pglsl
{
namespace
{

class Keywords : public TerminalsMap
{
public:
    // The third argument marks the terminal as a keyword, which is what gives the lexer its one
    // keyword token in the count checked below.
    Keywords() { addTerminal ("if", 66, true); }
};

/** The lexer base with no scanning of its own. */
class PlainLexer : public Lexer
{
public:
    using Lexer::Lexer;
    std::unique_ptr<Token> nextToken() override { return nullptr; }
    std::size_t getKeywordCount() const { return keywordTokens.size(); }
};

TEST (SyntaxLexer, UnreadableFileFailsConstructionWithBadAlloc)
{
    const Keywords keywords;
    EXPECT_THROW (PlainLexer ("/nonexistent/folder/missing.pglsl", keywords), std::bad_alloc);

    std::istringstream failed ("x");
    // The stream still holds a character, but its fail bit is set before the lexer sees it, so
    // construction is refused because of the stream's state and not for lack of input.
    failed.setstate (std::ios::failbit);
    EXPECT_THROW (PlainLexer (failed, keywords), std::bad_alloc);
}

TEST (SyntaxLexer, StreamLexerIsNamedAndLeavesTheStreamOpen)
{
    const Keywords keywords;
    std::istringstream source ("ab");
    {
        PlainLexer lexer (source, keywords);
        EXPECT_EQ (lexer.getSourceName(), "[stream]");
        EXPECT_EQ (lexer.getKeywordCount(), 1u);
        EXPECT_EQ (lexer.readChar(), 'a');
    }
    EXPECT_EQ (source.get(), 'b') << "the caller's stream is still usable";
}

TEST (SyntaxLexer, CountsLinesAndPositions)
{
    const Keywords keywords;
    std::istringstream source ("ab\ncd");
    PlainLexer lexer (source, keywords);
    EXPECT_EQ (lexer.getLine(), 1);
    EXPECT_EQ (lexer.getPosition(), 0);

    // A line feed raises the line and sets the position to 1, not 0. The first character of a
    // later line therefore gets position 2 ('c'), while the first of the input gets 1 ('a').
    const struct { char c; int line, position; } steps[] = { { 'a', 1, 1 }, { 'b', 1, 2 }, { '\n', 2, 1 }, { 'c', 2, 2 }, { 'd', 2, 3 } };
    for (const auto& step : steps)
    {
        EXPECT_EQ (lexer.readChar(), step.c);
        EXPECT_EQ (lexer.getLine(), step.line) << step.c;
        EXPECT_EQ (lexer.getPosition(), step.position) << step.c;
    }

    // Peeking at the end gives 255 while the stream has not failed yet. The failed readChar below
    // changes that answer to 0.
    EXPECT_EQ (lexer.peekChar(), 255);
    try
    {
        lexer.readChar();
        FAIL() << "the end of input must be raised";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ (error.what(), "Lexer::readChar(): No more characters to read from the stream!");
    }
    EXPECT_EQ (lexer.getCurrent(), 0);
    // The failed read still counts: the position goes from 3 to 4 and the current character
    // becomes 0.
    EXPECT_EQ (lexer.getPosition(), 4);
    EXPECT_EQ (lexer.peekChar(), 0) << "once the stream failed";

    // Restarting has to clear the stream's failure as well as rewind it, or the 'a' could not be
    // read again.
    lexer.restart();
    EXPECT_EQ (lexer.getLine(), 1);
    EXPECT_EQ (lexer.getPosition(), 0);
    EXPECT_EQ (lexer.readChar(), 'a');
}

TEST (SyntaxLexer, FailedReadCharIfRestoresEverything)
{
    const Keywords keywords;
    std::istringstream source ("a\nb");
    PlainLexer lexer (source, keywords);
    lexer.readChar();

    EXPECT_FALSE (lexer.readCharIf ('x'));
    EXPECT_EQ (lexer.getCurrent(), 'a');
    EXPECT_EQ (lexer.getLine(), 1);
    EXPECT_EQ (lexer.getPosition(), 1);

    EXPECT_FALSE (lexer.readCharIf ([] (int c) { return c == 'b'; }));
    EXPECT_EQ (lexer.getLine(), 1) << "a line feed read and put back leaves the line";
    // An empty function counts as no match; calling it would throw std::bad_function_call.
    EXPECT_FALSE (lexer.readCharIf (std::function<bool (int)>()));

    EXPECT_TRUE (lexer.readCharIf ('\n'));
    EXPECT_EQ (lexer.getLine(), 2);
    EXPECT_TRUE (lexer.readCharIf (&Lexer::isIdentifierStart));
    EXPECT_EQ (lexer.getCurrent(), 'b');
    // After 'b' the input is used up, and the end of input is raised as an exception instead of
    // being returned as a mismatch.
    EXPECT_THROW (lexer.readCharIf ('c'), std::runtime_error);
}

TEST (SyntaxLexer, ReadsIdentifiers)
{
    const Keywords keywords;
    std::istringstream source ("_x1+y");
    PlainLexer lexer (source, keywords);
    lexer.readChar();
    auto identifier = lexer.readIdentifier (142);
    ASSERT_NE (identifier, nullptr);
    EXPECT_EQ (identifier->text, "_x1");
    EXPECT_EQ (identifier->id, 142);
    EXPECT_EQ (lexer.getCurrent(), '1');
    EXPECT_EQ (lexer.readChar(), '+');
    // The current character is now '+', which cannot start an identifier, so the result is null.
    EXPECT_EQ (lexer.readIdentifier (142), nullptr);
}

TEST (SyntaxLexer, ReadsNumbers)
{
    // Each row gives the expected text, value type, radix and the character left unread. An 'f'
    // belongs to the number only after a fraction: "1.5f" is taken whole, while "15f" stops before
    // the 'f'. Likewise "012.x" stops before the point, but "1.x" takes it and becomes a
    // floating-point constant. An end of input shows up as 255.
    const struct { const char* source; const char* text; int valueType, radix; int next; } cases[] = {
        { "42 ", "42", 0, 1, ' ' },
        { "017;", "017", 0, 0, ';' },
        { "0;", "0", 0, 0, ';' },
        { "00;", "00", 0, 1, ';' },
        { "0x1F;", "0x1F", 0, 2, ';' },
        { "0XaBu;", "0XaBu", 1, 2, ';' },
        { "7u;", "7u", 1, 1, ';' },
        { "1.5;", "1.5", 2, 1, ';' },
        { "1.5f;", "1.5f", 2, 1, ';' },
        { "15f;", "15", 0, 1, 'f' },
        { "2e-3;", "2e-3", 2, 1, ';' },
        { "1e+5;", "1e+5", 2, 1, ';' },
        { "0.5;", "0.5", 2, 1, ';' },
        { "1.x", "1.", 2, 1, 'x' },
        { ".5;", ".5", 2, 1, ';' },
        { "012.x", "012", 0, 0, 'x' },
        { "1e", "1e", 2, 1, 255 },
        { "123", "123", 0, 1, 255 },
    };
    const Keywords keywords;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.source);
        std::istringstream source (c.source);
        PlainLexer lexer (source, keywords);
        lexer.readChar();
        auto number = lexer.readNumber (145);
        ASSERT_NE (number, nullptr);
        EXPECT_EQ (number->text, c.text);
        EXPECT_EQ (number->valueType, c.valueType);
        EXPECT_EQ (number->radix, c.radix);
        EXPECT_EQ (lexer.peekChar(), c.next);
    }

    std::istringstream letters ("abc");
    PlainLexer lexer (letters, keywords);
    lexer.readChar();
    EXPECT_EQ (lexer.readNumber (145), nullptr);
}

TEST (SyntaxLexer, ActionsPrintAsCodeAndText)
{
    // The base action has no printed form of its own, so both of its strings are empty.
    const struct { std::unique_ptr<ParserAction> action; const char* code; const char* text; } cases[] = {
        { std::make_unique<ParserActionReduce> (7), "ParserActionReduce(7);", "reduce: pid = 7" },
        { std::make_unique<ParserActionTransition> (12), "ParserActionTransition(12);", "transition -> 12" },
        { std::make_unique<ParserActionError>(), "ParserActionError();", "error" },
        { std::make_unique<ParserActionAccept>(), "ParserActionAccept();", "accept" },
        { std::make_unique<ParserAction> (9, 1), "", "" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (c.action->toCode(), c.code);
        EXPECT_EQ (c.action->toString(), c.text);
    }
    EXPECT_EQ (ParserActionError().message, "");
    EXPECT_EQ (ParserActionError().kind, ParserAction::error);

    const int body[] = { 3, 4, 5 };
    const Production production (2, body, 3);
    EXPECT_EQ (production.head, 2);
    EXPECT_EQ (production.body, (std::vector<int> { 3, 4, 5 }));
}

TEST (SyntaxLexer, ParseErrorPrefixesItsPlaceWhenKnown)
{
    ParseError error;
    error.message = "unexpected symbol 'x'";
    EXPECT_EQ (error.toString(), "unexpected symbol 'x'");
    error.line = 3;
    EXPECT_EQ (error.toString(), "unexpected symbol 'x'") << "position 0";
    error.position = 1;
    EXPECT_EQ (error.toString(), "Error in line 3 near position 1:\nunexpected symbol 'x'");
}

} // namespace
} // namespace pglsl
