#pragma once

#include "Pglsl/Syntax/Lexer.h"

#include <map>
#include <string>

namespace pglsl
{

/** The type names a lexer knows: the name to its TYPE-NAME token. Its owner keeps it across lexers;
    a lexer only adds to it. */
using TypeNameMap = std::map<std::string, StringGenericToken>;

/** The shader language's lexer: operators by longest match, comments (an annotation comment, whose
    opener is followed by "$", is skipped like any other), keywords and reserved words from the
    terminal table, type names from the type-name map, FIELD-SELECTION after ".", and the name after
    "struct" or "interface" learnt as a type name. A character that begins no token is a token of the
    unnamed symbol holding that character. One thread at a time; the map must not be shared with a
    lexer running at the same time. */
class GLSLLexer : public Lexer
{
public:
    /** On the caller's stream, which must outlive the lexer. Throws std::bad_alloc when the stream
        has failed. The map must outlive the lexer; the built-in structure types are added to it. */
    GLSLLexer (std::istream& stream, const TerminalsMap& terminals, TypeNameMap* typeNames);

    /** On a file the lexer opens and owns; std::bad_alloc when it cannot be read. */
    GLSLLexer (const std::string& fileName, const TerminalsMap& terminals, TypeNameMap* typeNames);

    /** The next token (owned by the caller), or null at the end of input and at every call after. */
    std::unique_ptr<Token> nextToken() override;

private:
    std::unique_ptr<Token> readToken();
    std::unique_ptr<Token> readConstant();
    std::unique_ptr<Token> finishComment();
    void registerBuiltinTypeNames();

    TypeNameMap* typeNames;
    int commentState = 0;  ///< the comment whose opener was read last: 0 none, 1 annotation block, 2 annotation line, 3 block, 4 line
    int previousSymbol = -1;
};

} // namespace pglsl
