#pragma once

#include "Pglsl/Syntax/ParseTree.h"

#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <string>

namespace pglsl
{

/** The character-level base of the shader language's two lexers: a stream read one character at a
    time with a line and position count, character classes, and scanners for identifiers and numbers.
    One thread at a time. */
class Lexer
{
public:
    /** Opens the file (no newline translation) and owns the stream. Throws std::bad_alloc when the
        file cannot be read, which is how a missing include shows itself to its caller. */
    Lexer (const std::string& fileName, const TerminalsMap& terminals);

    /** Reads the caller's stream, which must outlive the lexer and is not closed by it; the name is
        "[stream]". Throws std::bad_alloc when the stream is in a failed state. */
    Lexer (std::istream& stream, const TerminalsMap& terminals);

    virtual ~Lexer();

    Lexer (const Lexer&) = delete;
    Lexer& operator= (const Lexer&) = delete;

    /** Rewinds the stream: line 1, position 0, no current character. */
    virtual void restart();

    /** The next token (owned by the caller), or null when the input is exhausted. */
    virtual std::unique_ptr<Token> nextToken() = 0;

    /** Reads the next character into current and returns it. At the end of the input current
        becomes 0 and a std::runtime_error is thrown: "Lexer::readChar(): No more characters to read
        from the stream!". After a line feed the line grows and the position restarts at 1. */
    char readChar();

    /** The next character without consuming it; 255 at the first look past the end, 0 once the
        stream has failed: values outside every character class. */
    int peekChar();

    /** Reads one character and keeps it when it is the expected one; otherwise steps back and
        restores current, line and position. The end-of-input error passes through. */
    bool readCharIf (char expected);
    bool readCharIf (const std::function<bool (int)>& predicate);

    /** An identifier from current on (null when current cannot start one); on return current is its
        last character and the stream stands right after it. */
    std::unique_ptr<StringGenericToken> readIdentifier (int tokenId);

    /** A number from current on: a digit, or a '.' that the caller saw followed by a digit. Null when
        no character was taken. */
    std::unique_ptr<ConstantToken> readNumber (int tokenId);

    static bool isIdentifierStart (int c);
    static bool isDigit (int c);
    static bool isHexDigit (int c);
    static bool isOctalDigit (int c);
    static bool isNewline (int c);
    static bool isWhiteSpace (int c);

    const std::string& getSourceName() const { return sourceName; }
    char getCurrent() const { return current; }
    int getLine() const { return line; }
    int getPosition() const { return position; }

protected:
    std::istream* stream = nullptr;
    std::string sourceName;
    char current = 0;
    std::map<std::string, std::unique_ptr<StringGenericToken>> keywordTokens;
    int line = 1;
    int position = 0;

private:
    void copyKeywords (const TerminalsMap& terminals);
    void checkStream();
    bool readCharUnlessEnd();

    std::unique_ptr<std::istream> ownedStream;
};

} // namespace pglsl
