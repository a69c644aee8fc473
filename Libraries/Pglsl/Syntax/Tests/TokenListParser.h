#pragma once

#include "Pglsl/Syntax/Parser.h"

#include <deque>

namespace pglsl::test
{

/** An engine without a lexer that takes its tokens from a list, and counts its table lookups
    (the subclasses' getAction adds to lookups). */
class TokenListParser : public Parser
{
public:
    TokenListParser() : Parser (nullptr, false) {}

    std::unique_ptr<Token> getNextToken() override
    {
        if (tokens.empty())
            return nullptr;
        auto token = std::move (tokens.front());
        tokens.pop_front();
        return token;
    }

    std::deque<std::unique_ptr<Token>> tokens;
    int lookups = 0;
};

} // namespace pglsl::test
