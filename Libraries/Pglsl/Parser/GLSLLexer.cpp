/*
 * Splits shader source into tokens on top of the base Lexer's character reading. nextToken repeats
 * readToken until it yields a token; a null from readToken means only that a comment was opened or
 * skipped, while the end of input arrives as an exception. Words are looked up first among the
 * keywords, then in the type-name map, and are otherwise plain identifiers. previousSymbol carries
 * one token of context, by which a name after a dot or after struct is treated differently. The
 * constructors fill the type names and the keyword index before any token is read.
 */
#include "Pglsl/Parser/GLSLLexer.h"

#include "Zek/Core/StateCodecSupport.h"

#include <stdexcept>

namespace pglsl
{

namespace
{
    enum : int
    {
        dotSymbol = 30, semicolonSymbol = 33, structSymbol = 75, identifierSymbol = 142, typeNameSymbol = 143,
        floatSymbol = 144, intSymbol = 145, uintSymbol = 146, fieldSelectionSymbol = 147, unnamedSymbol = 152,
        interfaceSymbol = 153
    };
}

GLSLLexer::GLSLLexer (std::istream& source, const TerminalsMap& terminals, TypeNameMap* names)
    : Lexer (source, terminals), typeNames (names)
{
    registerBuiltinTypeNames();
    indexKeywords();
}

GLSLLexer::GLSLLexer (const std::string& fileName, const TerminalsMap& terminals, TypeNameMap* names)
    : Lexer (fileName, terminals), typeNames (names)
{
    registerBuiltinTypeNames();
    indexKeywords();
}

namespace
{
    // FNV-1a: XOR with the byte, then multiply. The cast keeps bytes above 127 from being
    // sign-extended where char is signed.
    std::size_t hashOfText (const char* text, std::size_t length)
    {
        std::size_t hash = zek::codec::fnv1aOffsetBasis;
        for (std::size_t i = 0; i < length; ++i)
            hash = (hash ^ static_cast<unsigned char> (text[i])) * zek::codec::fnv1aPrime;
        return hash;
    }
}

void GLSLLexer::indexKeywords()
{
    // Every identifier is looked up: a table at most a quarter full finds a word in one or two probes,
    // where the ordered map compares it with eight or nine keywords.
    std::size_t slots = 16;
    // Doubling keeps the size a power of two, so slots - 1 works as a mask. With 100 keywords it
    // grows from 16 to 512, the first size not below 400.
    while (slots < keywordTokens.size() * 4)
        slots *= 2;
    keywordSlots.assign (slots, nullptr);
    for (const auto& entry : keywordTokens)
    {
        auto slot = hashOfText (entry.first.data(), entry.first.size()) & (slots - 1);
        // On a collision the next free slot is taken, wrapping at the end. The slots point into
        // keywordTokens, so its entries must stay in place while the index is in use.
        while (keywordSlots[slot] != nullptr)
            slot = (slot + 1) & (slots - 1);
        keywordSlots[slot] = &entry;
    }
}

// Follows the same probe order as indexKeywords. The loop ends because most slots are null, and
// reaching a null one means the word is no keyword.
const StringGenericToken* GLSLLexer::findKeyword (const std::string& text) const
{
    const std::size_t mask = keywordSlots.size() - 1;
    for (auto slot = hashOfText (text.data(), text.size()) & mask;; slot = (slot + 1) & mask)
    {
        const auto* entry = keywordSlots[slot];
        if (entry == nullptr)
            return nullptr;
        if (entry->first == text)
            return entry->second.get();
    }
}

// emplace leaves a name that is already present, so lexers using the same map one after another
// can repeat this. Without a map no identifier becomes a type name.
void GLSLLexer::registerBuiltinTypeNames()
{
    if (typeNames == nullptr)
        return;
    for (const auto& name : getBuiltInStructureTypeNames())
        typeNames->emplace (name, StringGenericToken (typeNameSymbol, name));
}

std::unique_ptr<Token> GLSLLexer::nextToken()
{
    try
    {
        for (;;)
            if (auto token = readToken())
                return token;
    }
    catch (const std::runtime_error&)
    {
        // The base's end of input: whatever was being read is dropped, and the source has ended.
        return nullptr;
    }
}

// Returns null in each case. commentState is cleared only once the close has been found, so a
// comment cut off by the end of input stays open for the next call.
std::unique_ptr<Token> GLSLLexer::finishComment()
{
    switch (commentState)
    {
        case 4:
            while (! isNewline (static_cast<unsigned char> (current)))
                readChar();
            commentState = 0;
            return nullptr;
        case 3:
            // The opener's star does not count towards the close: "/*/" is still open.
            do
                readChar();
            while (! (current == '*' && peekChar() == '/'));
            readChar();
            commentState = 0;
            return nullptr;
        case 2:
            readChar();
            while (! isNewline (static_cast<unsigned char> (current)))
                readChar();
            commentState = 0;
            return nullptr;  // an annotation comment gives no token
        case 1:
            for (;;)
            {
                readChar();
                if (current == '*' && peekChar() == '/')
                    break;
            }
            readChar();
            commentState = 0;
            return nullptr;
        default:
            return nullptr;
    }
}

std::unique_ptr<Token> GLSLLexer::readToken()
{
    if (commentState == 4 || commentState == 2 || commentState == 1)
        return finishComment();
    // After a plain block comment, reading goes on with the next token in the same call.
    if (commentState == 3)
        finishComment();

    // Zero characters are skipped like blanks. The loop leaves current on the first character of
    // the token.
    do
    {
        readChar();
        if (previousSymbol == semicolonSymbol && isNewline (static_cast<unsigned char> (current)))
            previousSymbol = -1;
    }
    while (current == 0 || isWhiteSpace (static_cast<unsigned char> (current)));

    // Taken before longer operators and words move the reader on, so a token is placed at its
    // first character.
    const int tokenLine = line, tokenPosition = position;
    std::unique_ptr<Token> token;
    auto make = [&token] (int symbol) { token = std::make_unique<Token> (symbol); };
    auto either = [this, &make] (char next, int matched, int otherwise)
    {
        make (readCharIf (next) ? matched : otherwise);
    };

    switch (current)
    {
        case '+': make (readCharIf ('+') ? 3 : readCharIf ('=') ? 14 : 38); break;
        case '-': make (readCharIf ('-') ? 4 : readCharIf ('=') ? 17 : 36); break;
        case '*': either ('=', 16, 39); break;
        case '%': either ('=', 18, 41); break;
        // Nesting the tests gives the longest match: "<<=" fails the first test, then reads the
        // second "<" and the "=", giving 12. "<<" alone gives 1 and "<" gives 28.
        case '<': make (readCharIf ('=') ? 5 : readCharIf ('<') ? (readCharIf ('=') ? 12 : 1) : 28); break;
        case '>': make (readCharIf ('=') ? 6 : readCharIf ('>') ? (readCharIf ('=') ? 13 : 2) : 29); break;
        case '=': either ('=', 7, 34); break;
        case '!': either ('=', 8, 35); break;
        case '&': make (readCharIf ('&') ? 9 : readCharIf ('=') ? 19 : 44); break;
        case '|': make (readCharIf ('|') ? 10 : readCharIf ('=') ? 20 : 42); break;
        case '^': make (readCharIf ('^') ? 11 : readCharIf ('=') ? 21 : 43); break;
        case '/':
            if (readCharIf ('/'))
            {
                // Only the opener is read here; the null sends nextToken round again, and the next
                // readToken skips the body.
                commentState = readCharIf ('$') ? 2 : 4;
                return nullptr;
            }
            if (readCharIf ('*'))
            {
                commentState = readCharIf ('$') ? 1 : 3;
                return nullptr;
            }
            either ('=', 15, 40);
            break;
        case '.':
            // A dot before a digit begins a number such as .5, so no token is made and the
            // constant branch below takes it.
            if (! isDigit (peekChar()))
                make (dotSymbol);
            break;
        case '(': make (22); break;
        case ')': make (23); break;
        case '[': make (24); break;
        case ']': make (25); break;
        case '{': make (26); break;
        case '}': make (27); break;
        case ',': make (31); break;
        case ':': make (32); break;
        case ';': make (semicolonSymbol); break;
        case '?': make (45); break;
        case '~': make (37); break;
        default: break;
    }

    if (token == nullptr)
    {
        const int c = static_cast<unsigned char> (current);
        if (isDigit (c) || c == '.')
            token = readConstant();
        else if (isIdentifierStart (c))
        {
            auto identifier = readIdentifier (identifierSymbol);
            // Keywords come first, so an entry in the type-name map cannot hide one. Table tokens
            // are cloned because each returned token gets its own line and position.
            if (const auto* keyword = findKeyword (identifier->text))
                token = keyword->clone();
            else
            {
                auto known = typeNames != nullptr ? typeNames->find (identifier->text) : TypeNameMap::iterator();
                // The null test must come first: without a map the iterator is only
                // value-initialized and may not be compared.
                if (typeNames != nullptr && known != typeNames->end())
                    token = known->second.clone();
                else
                    token = std::move (identifier);
            }
        }
        else
            token = std::make_unique<StringGenericToken> (unnamedSymbol, std::string (1, current));
    }

    // Keywords and known type names already have their own symbols and pass by. In "struct Foo"
    // with a new name, Foo stays 142 and is learnt, so the next Foo is 143; in "a.b" the b changes
    // from 142 to 147.
    if (token->id == identifierSymbol)
    {
        if (previousSymbol == dotSymbol)
            token->id = fieldSelectionSymbol;
        else if ((previousSymbol == structSymbol || previousSymbol == interfaceSymbol) && typeNames != nullptr)
        {
            const auto& text = static_cast<const StringGenericToken&> (*token).text;
            typeNames->emplace (text, StringGenericToken (typeNameSymbol, text));
        }
    }

    token->line = tokenLine;
    token->position = tokenPosition;
    // Stored after the id may have changed, so the next token sees the final symbol.
    previousSymbol = token->id;
    return token;
}

// The number is read with the unnamed symbol, then its value type selects 145, 146 or 144. If
// readNumber gives null, the current character becomes an unnamed token, so the result is not
// null.
std::unique_ptr<Token> GLSLLexer::readConstant()
{
    auto constant = readNumber (unnamedSymbol);
    if (constant == nullptr)
        return std::make_unique<StringGenericToken> (unnamedSymbol, std::string (1, current));
    switch (constant->valueType)
    {
        case ConstantToken::integer:         constant->id = intSymbol; break;
        case ConstantToken::unsignedInteger: constant->id = uintSymbol; break;
        case ConstantToken::floatingPoint:   constant->id = floatSymbol; break;
        default: break;
    }
    return constant;
}

} // namespace pglsl
