// Feeds arbitrary bytes, cut into preprocessor tokens by a small lexer on the shared lexer base, to the
// LR engine over the preprocessor's generated tables. The scanners must stay inside the input, and
// the engine must end every parse: the fuzzer traps when a parse takes more steps than its tokens
// allow (an engine that shifts the end of input, or reduces in a loop), when a parse neither accepts
// nor reports why, and when the engine's stacks are not empty afterwards.

#include "Pglsl/Preprocessor/PreprocessorTables.h"
#include "Pglsl/Syntax/Parser.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

namespace
{
    // Shader sources are a few kilobytes; longer inputs teach nothing more.
    constexpr size_t maxSourceSize = 16 * 1024;

    class NoKeywords : public pglsl::TerminalsMap {};

    /** Directives by name, identifiers, numbers, newlines; every other byte is a token of its own
        whose symbol the byte chooses, so that every terminal (and some that are none) shows up. */
    class FuzzLexer : public pglsl::Lexer
    {
    public:
        FuzzLexer (std::istream& stream, const pglsl::TerminalsMap& terminals) : Lexer (stream, terminals) {}

        std::unique_ptr<pglsl::Token> nextToken() override
        {
            try
            {
                readChar();
                if (current == '\n')
                    return std::make_unique<pglsl::Token> (47);
                if (isIdentifierStart (static_cast<unsigned char> (current)))
                    return readIdentifier (44);
                if (isDigit (static_cast<unsigned char> (current)))
                    return readNumber (45);
                if (current == '#' && isIdentifierStart (peekChar()))
                {
                    readChar();
                    auto name = readIdentifier (44);
                    static const std::map<std::string, int> directives {
                        { "define", 2 }, { "undef", 3 }, { "if", 4 }, { "elif", 5 }, { "else", 6 }, { "endif", 7 },
                        { "ifdef", 8 }, { "ifndef", 9 }, { "error", 10 }, { "pragma", 11 }, { "version", 12 },
                        { "line", 13 }, { "extension", 14 }, { "include", 15 }
                    };
                    auto found = directives.find (name->text);
                    name->id = found != directives.end() ? found->second : 1;
                    return name;
                }
                return std::make_unique<pglsl::GenericToken> (static_cast<unsigned char> (current) % 52 - 1,
                                                              std::string (1, current));
            }
            catch (const std::runtime_error&)
            {
                return nullptr;  // the end of the input
            }
        }
    };

    class FuzzParser : public pglsl::Parser
    {
    public:
        FuzzParser (pglsl::Lexer& source, long maxLookups) : Parser (&source, false), limit (maxLookups) {}

        std::unique_ptr<pglsl::ParserAction> getAction (int state, int symbol) override
        {
            if (++lookups > limit)
                std::abort();
            return pglsl::PreprocessorTables::getAction (state, symbol);
        }
        void expandParseTree (int, const pglsl::Production&, std::vector<StackSymbol>&) override {}
        std::unique_ptr<pglsl::Production> getProduction (int rule) override { return pglsl::PreprocessorTables::getProduction (rule); }
        int getGoto (int state, int symbol) override { return pglsl::PreprocessorTables::getGoto (state, symbol); }
        std::string getSymbolName (int symbol) override { return pglsl::PreprocessorTables::getSymbolName (symbol); }
        bool isSubstitutable (int body, int stack) override { return pglsl::PreprocessorTables::isSubstitutable (body, stack); }

        bool stacksEmpty() const { return states.empty() && symbols.empty() && nodes.empty(); }

        long lookups = 0;
        long limit;
    };
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > maxSourceSize)
        return 0;

    const NoKeywords terminals;
    std::istringstream source (std::string (reinterpret_cast<const char*> (data), size));
    FuzzLexer lexer (source, terminals);

    // Each token is shifted once, and between two shifts the longest chain of reductions of the
    // grammar (an operand up to a constant expression) is short.
    FuzzParser parser (lexer, 64 * (static_cast<long> (size) + 2));
    auto root = parser.parse();

    // No source of these tokens is a whole preprocessor file; an error the engine cannot place (an
    // empty source) is refused without a log line, so only the tree and the stacks are checked.
    if (root != nullptr || ! parser.stacksEmpty())
        std::abort();
    return 0;
}
