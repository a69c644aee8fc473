/*
 * Turns shader source into the token stream that the preprocessor's grammar reads. The whole input
 * is read into memory at construction, and nextToken then hands it out piece by piece. Text
 * between directives comes out as one run, exactly as written, while a directive line is gathered
 * by collectDirective, cut into small tokens by cutLine and queued in pendingTokens. The scan
 * state, the read index and branchOpened carry over from one call to the next, so tokens must be
 * taken in order until a null marks the end. Token lists own their tokens and can be copied or
 * joined back into text.
 */
#include "Pglsl/Preprocessor/PreprocessorLexer.h"

#include <algorithm>
#include <iterator>
#include <new>

namespace pglsl
{
namespace
{

// These numbers repeat the ids of terminalEntries below, and cutLine writes most operator ids as
// bare numbers. Renumbering an entry means changing it in all of these places.
enum : int
{
    hashId = 1, defineId = 2, ifId = 4, elifId = 5, elseId = 6, endifId = 7, ifdefId = 8, ifndefId = 9, concatenateId = 17, leftParenthesisId = 18, rightParenthesisId = 19, commaId = 20,
    quoteId = 21, textId = 43, identifierId = 44, intConstantId = 45, stringId = 46, newlineId = 47
};

struct TerminalEntry
{
    int id;
    const char* name;
    bool keyword;
};

// Directive names carry their '#' because cutLine looks up a word with the '#' still attached. The
// constructor registers these entries and nameOf searches them, so a name printed for an id is the
// one it was registered under.
constexpr TerminalEntry terminalEntries[] = {
    { 1, "#", false }, { 2, "#define", true }, { 3, "#undef", true }, { 4, "#if", true }, { 5, "#elif", true },
    { 6, "#else", true }, { 7, "#endif", true }, { 8, "#ifdef", true }, { 9, "#ifndef", true },
    { 10, "#error", true }, { 11, "#pragma", true }, { 12, "#version", true }, { 13, "#line", true },
    { 14, "#extension", true }, { 15, "#include", true }, { 16, "defined", true }, { 17, "##", false },
    { 18, "(", false }, { 19, ")", false }, { 20, ",", false }, { 21, "\"", false }, { 22, "+", false },
    { 23, "-", false }, { 24, "~", false }, { 25, "!", false }, { 26, "*", false }, { 27, "/", false },
    { 28, "%", false }, { 29, "<<", false }, { 30, ">>", false }, { 31, "<", false }, { 32, "<=", false },
    { 33, ">=", false }, { 34, ">", false }, { 35, "==", false }, { 36, "!=", false }, { 37, "&", false },
    { 38, "^", false }, { 39, "|", false }, { 40, "&&", false }, { 41, "||", false }, { 42, "token", false },
    { 43, "text", false }, { 44, "identifier", false }, { 45, "int-constant", false }, { 46, "string", false },
    { 47, "newline", false }, { 48, "macro-evaluation", false }, { 50, "pirate", false }
};

bool isWordCharacter (int c)
{
    return Lexer::isIdentifierStart (c) || Lexer::isDigit (c);
}

// The directive lines' number: the characters the rules allow from text[begin] on, with their type.
std::unique_ptr<ConstantToken> scanNumber (const std::string& text, std::size_t& at)
{
    // The caller passes a position holding a digit, or a dot before a digit, so at least one
    // character is taken and cutLine's loop moves on. Past the end charAt gives 0, which matches
    // no case below and ends the number.
    const std::size_t begin = at;
    const std::size_t size = text.size();
    auto charAt = [&] (std::size_t i) { return i < size ? static_cast<unsigned char> (text[i]) : 0; };

    int valueType = ConstantToken::integer;
    int radix = ConstantToken::decimal;
    bool exponent = false;
    std::size_t i = begin;

    // A leading zero settles the radix from the character after it: "0x1F" is hexadecimal and
    // scanning resumes after the x, "0.5" stays decimal and resumes at the dot, and anything else,
    // a lone "0" included, is octal.
    if (charAt (i) == '0')
    {
        const int next = charAt (i + 1);
        if (next == 'x' || next == 'X')
        {
            radix = ConstantToken::hexadecimal;
            i += 2;
        }
        else if (next == '.')
        {
            valueType = ConstantToken::floatingPoint;
            ++i;
        }
        else
        {
            radix = ConstantToken::octal;
            ++i;
        }
    }

    for (; i < size; ++i)
    {
        const int c = charAt (i);
        const bool digit = radix == ConstantToken::hexadecimal ? Lexer::isHexDigit (c)
                         : radix == ConstantToken::octal       ? Lexer::isOctalDigit (c)
                                                               : Lexer::isDigit (c);
        // Digits are tested before the letters below, so in a hexadecimal number e and f count as
        // digits and are not taken for an exponent or a suffix.
        if (digit)
            continue;
        if (c == '.')
        {
            // A dot belongs to decimal numbers only, and one that opens the number needs a digit
            // after it: ".5" is read, and so is "1.".
            if (radix != ConstantToken::decimal || (i == begin && ! Lexer::isDigit (charAt (i + 1))))
                break;
            valueType = ConstantToken::floatingPoint;
            continue;
        }
        // An exponent is taken only once a dot has made the number floating point, and only once.
        // In "1.5e-3" the dot sets the type, the e sets the flag, and the sign passes because it
        // stands right after the e.
        if ((c == 'e' || c == 'E') && valueType == ConstantToken::floatingPoint && ! exponent)
        {
            exponent = true;
            continue;
        }
        if ((c == '+' || c == '-') && exponent && i > begin && (charAt (i - 1) == 'e' || charAt (i - 1) == 'E'))
            continue;
        // A suffix is the last character taken: "10u" keeps its u in the token's text and becomes
        // unsigned, and "1.5f" keeps its f. Any other character ends the number and is left for
        // the caller.
        if ((c == 'f' || c == 'F') && valueType == ConstantToken::floatingPoint)
            ++i;
        else if ((c == 'u' || c == 'U') && valueType == ConstantToken::integer)
        {
            valueType = ConstantToken::unsignedInteger;
            ++i;
        }
        break;
    }

    at = i;
    return std::make_unique<ConstantToken> (intConstantId, text.substr (begin, i - begin), valueType, radix);
}

} // namespace

//==============================================================================
PreprocessorTerminals::PreprocessorTerminals()
{
    for (const auto& entry : terminalEntries)
        addTerminal (entry.name, entry.id, entry.keyword);
}

const char* PreprocessorTerminals::nameOf (int id)
{
    for (const auto& entry : terminalEntries)
        if (entry.id == id)
            return entry.name;
    // An id without an entry gives an empty name, not a null pointer, so callers can build strings
    // from the result.
    return "";
}

//==============================================================================
TokenList::TokenList()
    : ParseTreeNode (42)
{
}

TokenList::TokenList (const Token* first)
    : TokenList()
{
    addToken (first);
}

// Stores a clone, so the caller keeps its own token; a null pointer adds nothing. The overload
// below takes ownership instead.
void TokenList::addToken (const Token* token)
{
    if (token != nullptr)
        tokens.push_back (token->clone());
}

void TokenList::addToken (std::unique_ptr<Token> token)
{
    if (token != nullptr)
        tokens.push_back (std::move (token));
}

// A deep copy: each token is cloned, so the two lists can be changed or destroyed independently.
// Only the tokens are carried over, not the position of the list itself.
std::unique_ptr<TokenList> TokenList::copyTokens() const
{
    auto copy = std::make_unique<TokenList>();
    copy->tokens.reserve (tokens.size());
    for (const auto& token : tokens)
        copy->tokens.push_back (token->clone());
    return copy;
}

namespace
{

template <typename NameOf>
std::string joinTokens (const std::vector<std::unique_ptr<Token>>& tokens, NameOf&& nameOf)
{
    std::string text;
    for (const auto& token : tokens)
    {
        // Comparing addresses finds the first element, so spaces go between tokens and not before
        // the first. The original spacing is not restored: "a+b" comes back as "a + b".
        if (&token != &tokens.front())
            text += ' ';
        // Tokens that carry text of their own print it; the others are known by their id alone and
        // print the name of their terminal.
        if (auto* generic = dynamic_cast<const GenericToken*> (token.get()))
            text += generic->text;
        else
            text += nameOf (token->id);
    }
    return text;
}

} // namespace

std::string TokenList::toString (const TerminalsMap& terminals) const
{
    return joinTokens (tokens, [&] (int id) { return terminals.getTerminalName (id); });
}

std::string TokenList::toString() const
{
    return joinTokens (tokens, [] (int id) { return std::string (PreprocessorTerminals::nameOf (id)); });
}

//==============================================================================
PreprocessorLexer::PreprocessorLexer (const std::string& fileName, const PreprocessorTerminals& terminals)
    : Lexer (fileName, terminals)
{
    readSource();
}

PreprocessorLexer::PreprocessorLexer (std::istream& callerStream, const PreprocessorTerminals& terminals)
    : Lexer (callerStream, terminals)
{
    readSource();
}

// Runs inside the constructors, so a source over the bound throws before a lexer exists. A source
// of exactly maxSourceBytes is still accepted.
void PreprocessorLexer::readSource()
{
    // The size is checked against what arrives, chunk by chunk, before the source grows past its bound.
    char chunk[65536];
    for (;;)
    {
        stream->read (chunk, sizeof (chunk));
        // The last read usually comes up short and sets the stream's fail state, but its bytes
        // still count, so the loop ends on an empty read and not on the stream's state.
        const auto got = static_cast<std::size_t> (stream->gcount());
        if (got == 0)
            break;
        if (source.size() + got > maxSourceBytes)
            throw SourceTooLarge();
        source.append (chunk, got);
    }
    // Reaching the end left the stream in a failed state, in which the seek would do nothing;
    // clearing comes first.
    stream->clear();
    stream->seekg (0, std::ios::end);
}

// Walks over the characters passed to keep line and position in step with index, so index should
// move only through here, and only forward. The column starts again at 1 after each '\n'.
void PreprocessorLexer::advanceTo (std::size_t newIndex)
{
    for (std::size_t i = index; i < newIndex; ++i)
    {
        if (source[i] == '\n')
        {
            ++line;
            position = 1;
        }
        else
            ++position;
    }
    index = newIndex;
}

// Null stands for a run that is empty or holds nothing but line ends. A run with any other
// character is returned whole, its line ends included.
std::unique_ptr<Token> PreprocessorLexer::textRun (std::size_t begin, std::size_t end) const
{
    bool onlyNewlines = true;
    for (std::size_t i = begin; i < end && onlyNewlines; ++i)
        onlyNewlines = isNewline (static_cast<unsigned char> (source[i]));
    if (onlyNewlines)
        return nullptr;
    return std::make_unique<GenericToken> (textId, source.substr (begin, end - begin));
}

std::unique_ptr<Token> PreprocessorLexer::nextToken()
{
    // State 5 means the source is used up, and each further call gives null again. State 3 means a
    // directive is due or its tokens are still being handed out; otherwise a text run is scanned
    // next.
    if (scanState == 5)
        return nullptr;

    if (scanState != 3)
    {
        const std::size_t start = index;
        const std::size_t size = source.size();
        std::size_t i = index;
        for (;;)
        {
            // Only '#' and '/' matter inside a run; everything else passes through as written.
            while (i < size && source[i] != '#' && source[i] != '/')
                ++i;
            if (i >= size)
            {
                advanceTo (size);
                scanState = 5;
                // This may be null when only line ends remain, which the caller sees as the end of
                // input, as it should since nothing follows.
                return textRun (start, size);
            }
            if (source[i] == '#')
            {
                advanceTo (i);
                scanState = 3;
                // The state is already 3, so the call after this one goes straight to the
                // directive. The text counts as content of the branch around it, so no filler
                // token is needed; with no text the directive is read in this same call.
                if (auto run = textRun (start, i))
                {
                    branchOpened = false;
                    return run;
                }
                break;
            }
            const char next = i + 1 < size ? source[i + 1] : 0;
            // Comments are stepped over but stay in the run, so a '#' inside one starts no
            // directive. A line comment stops on its '\n'; an unclosed block comment takes the
            // rest of the source.
            if (next == '/')
            {
                const auto end = source.find ('\n', i + 2);
                i = end == std::string::npos ? size : end;
            }
            else if (next == '*')
            {
                const auto end = source.find ("*/", i + 2);
                i = end == std::string::npos ? size : end + 2;
            }
            else
                ++i;
        }
    }

    if (pendingTokens.empty())
        collectDirective();

    // The queue cannot be empty here, as collectDirective ends each directive with a newline
    // token.
    auto token = std::move (pendingTokens.front());
    pendingTokens.pop_front();
    // Once the last token of the directive is out, scanning goes back to text, or to the end state
    // if the directive reached the end of the source.
    if (pendingTokens.empty())
        scanState = index >= source.size() ? 5 : 0;
    return token;
}

void PreprocessorLexer::collectDirective()
{
    // From the '#' to the line end; a backslash before a line end joins the next line with one space.
    std::string text;
    const std::size_t size = source.size();
    std::size_t i = index;
    while (i < size && ! isNewline (static_cast<unsigned char> (source[i])))
    {
        if (source[i] == '\\' && i + 1 < size && isNewline (static_cast<unsigned char> (source[i + 1])))
        {
            i += 1;
            while (i < size && isWhiteSpace (static_cast<unsigned char> (source[i])))
                ++i;
            text += ' ';
            continue;
        }
        text += source[i++];
    }
    if (i < size)
        ++i;  // the line end belongs to the directive
    // Counting runs over the source and not the joined text, so lines joined by a backslash still
    // advance the line number.
    advanceTo (i);

    auto tokens = cutLine (text, line, position);
    const int keyword = tokens.empty() ? 0 : tokens.front()->id;

    // A branch with nothing in it (its blank lines make no text run) would leave the grammar's branch
    // without a particle and fail the whole source: the branch gets a newline token as its one particle,
    // which builds no node, so the conditional sees an empty branch and goes on.
    const bool closesBranch = keyword == elifId || keyword == elseId || keyword == endifId;
    // For "#if A" directly followed by "#endif", the queue becomes newline, #endif, newline. With
    // a "#define" between them the flag is already false, since that directive fills the branch.
    if (closesBranch && branchOpened)
        pendingTokens.push_back (std::make_unique<Token> (newlineId));
    branchOpened = keyword == ifId || keyword == ifdefId || keyword == ifndefId || keyword == elifId || keyword == elseId;

    for (auto& token : tokens)
        pendingTokens.push_back (std::move (token));
    pendingTokens.push_back (std::make_unique<Token> (newlineId));
}

// Cuts one joined directive line into tokens, all stamped with the line and position given. Blanks
// separate tokens and leave no trace, which is why the macro body check at the end has to judge by
// the tokens alone.
std::vector<std::unique_ptr<Token>> PreprocessorLexer::cutLine (const std::string& text, int tokenLine, int tokenPosition) const
{
    std::vector<std::unique_ptr<Token>> tokens;
    const std::size_t size = text.size();
    auto charAt = [&] (std::size_t i) { return i < size ? static_cast<unsigned char> (text[i]) : 0; };
    auto add = [&] (std::unique_ptr<Token> token)
    {
        token->line = tokenLine;
        token->position = tokenPosition;
        tokens.push_back (std::move (token));
    };
    auto addPlain = [&] (int id) { add (std::make_unique<Token> (id)); };
    auto addText = [&] (std::string characters) { add (std::make_unique<GenericToken> (textId, std::move (characters))); };

    std::size_t i = 0;
    while (i < size)
    {
        const int c = charAt (i);
        const int n = charAt (i + 1);

        if (isWhiteSpace (c))
        {
            ++i;
            continue;
        }

        if (c == '"')
        {
            addPlain (quoteId);
            std::size_t end = i + 1;
            // An escaped quote is stepped over as a pair, so it does not close the string. The
            // string token holds what stands between the quotes, backslashes included.
            while (end < size && text[end] != '"')
                end += (text[end] == '\\' && charAt (end + 1) == '"') ? 2 : 1;
            if (end >= size)
                break;  // an unterminated string gives no string token
            add (std::make_unique<StringGenericToken> (stringId, text.substr (i + 1, end - i - 1)));
            addPlain (quoteId);
            i = end + 1;
            continue;
        }

        // Must come before the word case below, which accepts a '#' as the start of a word and
        // would split the pair.
        if (c == '#' && n == '#')
        {
            addPlain (concatenateId);
            i += 2;
            continue;
        }
        // A '#' standing alone is a token of its own. One with a letter right after it falls
        // through to the word case, so "#ifdef" is looked up as a single word.
        if (c == '#' && (n == 0 || isWhiteSpace (n)))
        {
            addPlain (hashId);
            ++i;
            continue;
        }

        if (isIdentifierStart (c) || c == '#')
        {
            std::size_t end = i + 1;
            while (end < size && isWordCharacter (charAt (end)))
                ++end;
            auto word = text.substr (i, end - i);
            auto keyword = keywordTokens.find (word);
            // The table's token is a shared prototype; a clone is added because add writes the
            // line and position into it and the list takes ownership.
            if (keyword != keywordTokens.end())
                add (keyword->second->clone());
            else
                add (std::make_unique<StringGenericToken> (identifierId, std::move (word)));
            i = end;
            continue;
        }

        if (isDigit (c) || (c == '.' && isDigit (n)))
        {
            add (scanNumber (text, i));
            continue;
        }

        // An id left at 0 means the characters have no terminal of their own and go out as text:
        // "+=" and "++" as one token of two characters, a single "=" or "." as one of one.
        int id = 0;
        int length = 1;
        switch (c)
        {
            case '(': id = leftParenthesisId; break;
            case ')': id = rightParenthesisId; break;
            case ',': id = commaId; break;
            case '-': id = 23; break;
            case '~': id = 24; break;
            case '*': id = 26; break;
            case '%': id = 28; break;
            case '^': id = 38; break;
            case '+': if (n == '+' || n == '=') length = 2; else id = 22; break;
            case '!': if (n == '=') { id = 36; length = 2; } else id = 25; break;
            case '/': if (n == '/') i = size; else id = 27; break;
            case '<': if (n == '<') { id = 29; length = 2; } else if (n == '=') { id = 32; length = 2; } else id = 31; break;
            case '>': if (n == '>') { id = 30; length = 2; } else if (n == '=') { id = 33; length = 2; } else id = 34; break;
            case '=': if (n == '=') { id = 35; length = 2; } break;
            case '&': if (n == '&') { id = 40; length = 2; } else id = 37; break;
            case '|': if (n == '|') { id = 41; length = 2; } else id = 39; break;
            default: break;
        }
        if (i >= size)
            break;  // a line comment ends the line
        if (id != 0)
            addPlain (id);
        else
            addText (text.substr (i, static_cast<std::size_t> (length)));
        i += static_cast<std::size_t> (length);
    }

    // "#define X (a+1)": parentheses that hold more than names and commas and close the line are the
    // body of an object-like macro, not a parameter list.
    if (tokens.size() >= 5 && tokens[0]->id == defineId && tokens[1]->id == identifierId
        && tokens[2]->id == leftParenthesisId)
    {
        int depth = 1;
        bool onlyFormals = true;
        // Starts past the last token, so a parenthesis that never closes cannot pass the test
        // below.
        std::size_t closing = tokens.size();
        for (std::size_t t = 3; t < tokens.size(); ++t)
        {
            const int id = tokens[t]->id;
            if (id == leftParenthesisId)
                ++depth;
            else if (id == rightParenthesisId && --depth == 0)
            {
                closing = t;
                break;
            }
            // Nested parentheses count as harmless, so only an operator, a number or other such
            // token marks the stretch as a body.
            if (id != identifierId && id != leftParenthesisId && id != rightParenthesisId && id != commaId)
                onlyFormals = false;
        }
        // In "#define X (a+1)" the match is the last token and the '+' cleared onlyFormals, so it
        // is a body. In "#define F(a,b) (a+b)" the first group closes early and holds names and
        // commas only, so it stays a parameter list.
        if (closing == tokens.size() - 1 && ! onlyFormals)
        {
            for (std::size_t t = 2; t < tokens.size(); ++t)
            {
                auto* generic = dynamic_cast<const GenericToken*> (tokens[t].get());
                // As text tokens the parentheses lose their own ids, so the grammar cannot read
                // them as a parameter list. Each keeps its spelling: its own text, or its
                // terminal's name for tokens such as '+'.
                auto replaced = std::make_unique<GenericToken> (textId, generic != nullptr ? generic->text
                                                                                       : PreprocessorTerminals::nameOf (tokens[t]->id));
                replaced->line = tokens[t]->line;
                replaced->position = tokens[t]->position;
                tokens[t] = std::move (replaced);
            }
        }
    }
    return tokens;
}

} // namespace pglsl
