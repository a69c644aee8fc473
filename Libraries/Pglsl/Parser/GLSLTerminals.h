#pragma once

#include "Pglsl/Syntax/ParseTree.h"

namespace pglsl
{

/** The shader language's terminal table: operators and punctuation (1 to 45) by their text, the
    keywords (46 to 78), the native type keywords (79 to 141), the reserved words (all 151) and
    "interface" (153) with a keyword token each, and the names of the token classes (142 to 150). The
    lexer turns an identifier with a keyword token into that keyword. */
class GLSLTerminals : public TerminalsMap
{
public:
    GLSLTerminals();
};

} // namespace pglsl
