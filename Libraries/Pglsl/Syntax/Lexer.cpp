/*
 * Turns a byte stream into characters, identifiers and numbers for the lexers derived from it,
 * counting lines and positions as it goes. The scanning methods share one convention: current has
 * already been taken from the stream, and peekChar looks at what comes after it. readIdentifier
 * and readNumber start from current and extend their text while the peeked character still fits,
 * so a derived nextToken has to read a character before calling them. The stream is checked and
 * rewound during construction, and restart rewinds it again for another pass.
 */
#include "Pglsl/Syntax/Lexer.h"

#include <fstream>
#include <new>
#include <stdexcept>

namespace pglsl
{

Lexer::Lexer (const std::string& fileName, const TerminalsMap& terminals)
    : sourceName (fileName),
      ownedStream (std::make_unique<std::ifstream> (fileName, std::ios::in | std::ios::binary))
{
    // stream is declared before ownedStream and so initialised before it; it is set here, once the
    // owned stream exists.
    stream = ownedStream.get();
    copyKeywords (terminals);
    checkStream();
}

Lexer::Lexer (std::istream& callerStream, const TerminalsMap& terminals)
    : stream (&callerStream), sourceName ("[stream]")
{
    copyKeywords (terminals);
    checkStream();
}

Lexer::~Lexer()
{
    // ownedStream is null for a lexer on a caller's stream; the cast then yields null too, and the
    // caller's stream stays open.
    if (auto* file = dynamic_cast<std::ifstream*> (ownedStream.get()))
        file->close();
}

void Lexer::copyKeywords (const TerminalsMap& terminals)
{
    for (const auto& [name, token] : terminals.getKeywordTokens())
        keywordTokens.emplace (name, std::make_unique<StringGenericToken> (*token));
}

void Lexer::checkStream()
{
    if (stream->fail() || stream->bad())
        throw std::bad_alloc();
    stream->clear();
    stream->seekg (0, std::ios::beg);
}

void Lexer::restart()
{
    // clear comes first: seekg does nothing on a stream whose fail bit is set, as it is after
    // readChar ran into the end.
    stream->clear();
    stream->seekg (0, std::ios::beg);
    line = 1;
    position = 0;
    current = 0;
}

char Lexer::readChar()
{
    ++position;
    const int c = stream->get();
    // Compared as an int before the cast, so a byte of 255 isn't taken for the end of the input.
    if (c == std::char_traits<char>::eof())
    {
        current = 0;
        throw std::runtime_error ("Lexer::readChar(): No more characters to read from the stream!");
    }

    current = static_cast<char> (c);
    if (current == '\n')
    {
        ++line;
        position = 1;
    }
    return current;
}

int Lexer::peekChar()
{
    if (stream->fail())
        return 0;
    const int c = stream->peek();
    if (c == std::char_traits<char>::eof())
        return 255;
    return static_cast<unsigned char> (c);
}

bool Lexer::readCharIf (char expected)
{
    // The operators' longest match asks this for nearly every character: no predicate object here.
    const char previousCurrent = current;
    const int previousLine = line;
    const int previousPosition = position;

    if (readChar() == expected)
        return true;

    // unget gives back the character but not the counts: a rejected line feed had already raised
    // line and reset position.
    stream->unget();
    current = previousCurrent;
    line = previousLine;
    position = previousPosition;
    return false;
}

bool Lexer::readCharIf (const std::function<bool (int)>& predicate)
{
    // An empty std::function would throw when called, so it is refused before a character is read.
    if (! predicate)
        return false;

    const char previousCurrent = current;
    const int previousLine = line;
    const int previousPosition = position;

    readChar();
    if (predicate (static_cast<unsigned char> (current)))
        return true;

    stream->unget();
    current = previousCurrent;
    line = previousLine;
    position = previousPosition;
    return false;
}

bool Lexer::isIdentifierStart (int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool Lexer::isDigit (int c)           { return c >= '0' && c <= '9'; }
bool Lexer::isHexDigit (int c)        { return isDigit (c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
bool Lexer::isOctalDigit (int c)      { return c >= '0' && c <= '7'; }
bool Lexer::isNewline (int c)         { return c == '\n' || c == '\r'; }
bool Lexer::isWhiteSpace (int c)      { return c == '\t' || c == '\v' || c == '\f' || c == ' ' || isNewline (c); }

std::unique_ptr<StringGenericToken> Lexer::readIdentifier (int tokenId)
{
    if (! isIdentifierStart (static_cast<unsigned char> (current)))
        return nullptr;

    std::string text (1, current);
    // For "a1+" this returns "a1", with current at '1' and '+' still unread; at the end of the
    // input the peeked value stops the loop before readChar could throw.
    for (int next = peekChar(); isIdentifierStart (next) || isDigit (next); next = peekChar())
        text += readChar();
    return std::make_unique<StringGenericToken> (tokenId, std::move (text));
}

bool Lexer::readCharUnlessEnd()
{
    // A number may end with the input (1e at the very end): what was taken so far is the number.
    if (peekChar() == 255 || peekChar() == 0)
        return false;
    readChar();
    return true;
}

std::unique_ptr<ConstantToken> Lexer::readNumber (int tokenId)
{
    std::string text;
    int radix = ConstantToken::decimal;
    int valueType = ConstantToken::integer;
    bool exponent = false;
    bool first = true;

    auto isRadixDigit = [&radix] (int c)
    {
        return radix == ConstantToken::hexadecimal ? isHexDigit (c)
             : radix == ConstantToken::octal       ? isOctalDigit (c)
                                                   : isDigit (c);
    };

    for (;;)
    {
        const int c = static_cast<unsigned char> (current);
        if (isRadixDigit (c))
        {
            text += current;
            // A leading zero settles the radix by what follows: "0x1F" becomes hexadecimal, "0.5"
            // stays decimal, "017" becomes octal, and so does a lone "0".
            if (first && current == '0')
            {
                const int next = peekChar();
                if (next == 'x' || next == 'X')
                {
                    text += readChar();
                    radix = ConstantToken::hexadecimal;
                }
                else if (next == '.')
                    valueType = ConstantToken::floatingPoint;
                else if (next != '0')
                    radix = ConstantToken::octal;
            }
            first = false;

            const int next = peekChar();
            if (next == 'u' || next == 'U')
            {
                if (valueType == ConstantToken::integer)
                {
                    text += readChar();
                    valueType = ConstantToken::unsignedInteger;
                }
                break;
            }
            // In "1.5f" the suffix joins the text; in "1f" the number ends at "1" and the 'f'
            // stays unread. In hexadecimal it is a digit instead.
            if ((next == 'f' || next == 'F') && radix != ConstantToken::hexadecimal)
            {
                if (valueType == ConstantToken::floatingPoint)
                    text += readChar();
                break;
            }
            if (next == '.')
            {
                readChar();
                if (radix != ConstantToken::decimal)
                    break;
                text += '.';
                valueType = ConstantToken::floatingPoint;
                // "2.x" ends here as the floating-point "2.", with 'x' left in the stream for the
                // next token.
                if (! isDigit (peekChar()))
                    break;
                readChar();
                continue;
            }
            if ((next == 'e' || next == 'E') && radix != ConstantToken::hexadecimal)
            {
                // For "1e+5" the text is now "1e"; the '+' is read just below and taken in the
                // next pass by the sign branch, which exponent enables.
                text += readChar();
                valueType = ConstantToken::floatingPoint;
                exponent = true;
                if (! readCharUnlessEnd())
                    break;
                continue;
            }
            if (isRadixDigit (next))
            {
                readChar();
                continue;
            }
            break;
        }

        // Not a digit of the radix: after an exponent letter, or a number that starts with '.'.
        if ((c == 'f' || c == 'F') && valueType == ConstantToken::floatingPoint)
            text += current;
        else if (c == '.' && radix == ConstantToken::decimal)
        {
            valueType = ConstantToken::floatingPoint;
            if (! first || isDigit (peekChar()))
                text += current;
        }
        else if ((c == '+' || c == '-') && exponent)
            text += current;
        else
            break;

        first = false;
        if (! readCharUnlessEnd())
            break;
    }

    if (text.empty())
        return nullptr;
    // The text keeps its prefix and suffix, as in "0x1Fu"; radix and valueType tell how to read
    // it.
    return std::make_unique<ConstantToken> (tokenId, std::move (text), valueType, radix);
}

} // namespace pglsl
