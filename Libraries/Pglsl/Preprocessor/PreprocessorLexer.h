#pragma once

#include "Pglsl/Syntax/Lexer.h"

#include <deque>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace pglsl
{

/** The terminal table of the preprocessor's grammar: "#" (1), the directive keywords and "defined"
    (2 to 16, also keyword tokens), the operators (17 to 41), "token" (42), "text" (43), "identifier"
    (44), "int-constant" (45), "string" (46), "newline" (47), "macro-evaluation" (48) and "pirate" (50). */
class PreprocessorTerminals : public TerminalsMap
{
public:
    PreprocessorTerminals();

    /** The registered name of a preprocessor terminal, "" for other ids; needs no table object. */
    static const char* nameOf (int id);
};

/** A parse-tree node carrying an ordered list of owned tokens (a macro body, a directive's arguments);
    symbol 42, kind 26. Its children stay empty. */
class TokenList : public ParseTreeNode
{
public:
    TokenList();
    explicit TokenList (const Token* first);

    int getKind() const override { return 26; }

    /** Appends a clone of the token; null is ignored. */
    void addToken (const Token* token);
    void addToken (std::unique_ptr<Token> token);

    /** A new list of clones of every token, in order. */
    std::unique_ptr<TokenList> copyTokens() const;

    /** The tokens' texts joined by single spaces: a GenericToken's text, any other token's terminal name. */
    std::string toString (const TerminalsMap& terminals) const;
    std::string toString() const;

    std::vector<std::unique_ptr<Token>> tokens;
};

/** Thrown by the preprocessor lexer for a source over its bound: an allocation failure, as an unreadable
    source is, so that callers that only know that one still refuse it, and a type of its own, so that
    those that can tell it apart say why. */
class SourceTooLarge : public std::bad_alloc
{
public:
    const char* what() const noexcept override { return "source too large"; }
};

/** Cuts a preprocessor source into whole runs of text (id 43, comments and blank lines kept as written)
    and directive lines cut into fine tokens, each line ended by a newline token (47). A '#' outside a
    comment starts a directive. The whole source is read at construction: an unreadable source makes the
    constructor throw std::bad_alloc, one over maxSourceBytes SourceTooLarge. One thread at a time. */
class PreprocessorLexer : public Lexer
{
public:
    static constexpr std::size_t maxSourceBytes = 64u << 20;

    PreprocessorLexer (const std::string& fileName, const PreprocessorTerminals& terminals);
    PreprocessorLexer (std::istream& stream, const PreprocessorTerminals& terminals);

    /** The next token (owned by the caller), or null once the input is finished. */
    std::unique_ptr<Token> nextToken() override;

    /** One directive line (without its line end) cut into tokens, the "#define" correction applied; no
        newline token. Tokens are stamped with the given line and position. */
    std::vector<std::unique_ptr<Token>> cutLine (const std::string& text, int tokenLine, int tokenPosition) const;

    /** 0 start of a text run, 4 in a text run, 1 block comment, 2 line comment, 3 directive, 5 finished. */
    int scanState = 0;
    std::deque<std::unique_ptr<Token>> pendingTokens;

private:
    void readSource();
    std::unique_ptr<Token> textRun (std::size_t begin, std::size_t end) const;
    void collectDirective();
    void advanceTo (std::size_t index);

    std::string source;
    std::size_t index = 0;
    bool branchOpened = false;  ///< the last token line opened a conditional branch and no text followed it
};

} // namespace pglsl
