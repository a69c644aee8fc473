// Bison as an oracle of the generator: the same rules, written as bison's input, must show the
// conflicts ours shows and no other. Nothing built uses bison; only this test runs it.

#include "Pglsl/Syntax/Grammar.h"
#include "Pglsl/Syntax/LalrTables.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>

#ifdef _WIN32
 #define popen _popen
 #define pclose _pclose
#endif

namespace pglsl
{
namespace
{

std::string readFile (const std::string& path)
{
    std::ifstream file (path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

/** Bison's input for the grammar: terminal n as token tn, nonterminal n as nn; our start rule is
    kept as the start symbol's rule, so bison's own start rule sits above it as ours would. */
std::string toBisonInput (const Grammar& grammar)
{
    auto nameOf = [] (const GrammarSymbol& symbol)
    {
        return (symbol.isNonterminal() ? "n" : "t") + std::to_string (symbol.number);
    };

    std::string text = "%token";
    for (const auto& symbol : grammar.getSymbols())
        if (! symbol->isNonterminal())
            text += " " + nameOf (*symbol);
    text += "\n%start " + nameOf (*grammar.getRules().front()->head) + "\n%%\n";
    for (const auto& rule : grammar.getRules())
    {
        text += nameOf (*rule->head) + " :";
        if (rule->body.empty())
            text += " %empty";
        for (const auto* symbol : rule->body)
            text += " " + nameOf (*symbol);
        text += " ;\n";
    }
    return text;
}

struct BisonCounts
{
    int shiftReduce = 0, reduceReduce = 0;
    std::string output;
};

BisonCounts runBison (const std::string& input, const std::string& name)
{
    const auto folder = std::filesystem::temp_directory_path() / ("PglslBisonOracle-" + std::to_string (std::random_device{}()));
    std::filesystem::create_directories (folder);
    const auto source = folder / (name + ".y");
    std::ofstream (source, std::ios::binary) << input;

    const std::string command = std::string ("\"") + PGLSL_BISON_PROGRAM + "\" -o \"" + (folder / (name + ".c")).string()
                              + "\" \"" + source.string() + "\" 2>&1";
    BisonCounts counts;
    FILE* pipe = popen (command.c_str(), "r");
    EXPECT_NE (pipe, nullptr);
    if (pipe == nullptr)
        return counts;
    char buffer[512];
    while (std::fgets (buffer, sizeof (buffer), pipe) != nullptr)
        counts.output += buffer;
    EXPECT_EQ (pclose (pipe), 0) << command << "\n" << counts.output;
    std::filesystem::remove_all (folder);

    std::smatch match;
    if (std::regex_search (counts.output, match, std::regex ("([0-9]+) shift/reduce")))
        counts.shiftReduce = std::stoi (match[1]);
    if (std::regex_search (counts.output, match, std::regex ("([0-9]+) reduce/reduce")))
        counts.reduceReduce = std::stoi (match[1]);
    return counts;
}

TEST (SyntaxBisonOracle, ConflictsAgreeWithBisonOnTheSameRules)
{
    const struct
    {
        const char* grammarFile;
        int conflicts;
    } cases[] = {
        { "/Libraries/Pglsl/Preprocessor/Preprocessor.grammar", 0 },
        { "/Libraries/Pglsl/Parser/GLSL.grammar", 1 },  // the dangling "else"
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.grammarFile);
        Grammar grammar;
        std::string error;
        ASSERT_TRUE (grammar.parse (readFile (std::string (ZEK_SOURCE_ROOT) + c.grammarFile), error)) << error;
        const LalrTables tables (grammar);
        EXPECT_EQ (tables.getNumberOfConflicts(), c.conflicts);

        const auto name = std::filesystem::path (c.grammarFile).stem().string();
        const auto bison = runBison (toBisonInput (grammar), name);
        EXPECT_EQ (bison.shiftReduce, c.conflicts) << bison.output;
        EXPECT_EQ (bison.reduceReduce, 0) << bison.output;
        EXPECT_EQ (bison.shiftReduce + bison.reduceReduce, tables.getNumberOfConflicts()) << bison.output;
    }
}

TEST (SyntaxBisonOracle, TheOracleSeesAConflictOursSees)
{
    // A grammar that is plainly ambiguous: both must count its conflicts, so the oracle is not
    // silent by construction.
    Grammar grammar;
    std::string error;
    ASSERT_TRUE (grammar.parse (R"(
0 [S]
1 +
2 x
3 [E]
[S] ::= [E]
[E] ::= [E] + [E]
[E] ::= x
)", error)) << error;
    const LalrTables tables (grammar);
    const auto bison = runBison (toBisonInput (grammar), "ambiguous");
    EXPECT_EQ (tables.getNumberOfConflicts(), 1);
    EXPECT_EQ (bison.shiftReduce, 1) << bison.output;
}

} // namespace
} // namespace pglsl
