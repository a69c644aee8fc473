#include "Pglsl/Preprocessor/PreprocessorVisitor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include <unistd.h>

namespace pglsl
{
namespace
{

struct Translated
{
    std::string output;
    std::string log;
};

Translated translate (const std::string& source, const std::string& sourceName = {})
{
    SymbolTable table;
    PreprocessorVisitor visitor (&table);
    std::istringstream stream (source);
    Translated result;
    result.output = visitor.translate (stream, sourceName).str();
    result.log = visitor.log.str();
    return result;
}

bool contains (const std::string& text, const std::string& part)
{
    return text.find (part) != std::string::npos;
}

TEST (PreprocessorVisitor, DefinesUndefinesAndChoosesBranches)
{
    struct Case
    {
        const char* source;
        const char* output;
        const char* logPart;
    };
    const Case cases[] = {
        { "#if __VERSION__ >= 150\nyes\n#else\nno\n#endif\n", "\nyes\n", "" },
        { "#if __FILE__ == 0 && __LINE__ == 0\nyes\n#endif\n", "\nyes\n", "" },
        { "#define A 1\n#define A 2\n#if A == 1\nyes\n#endif\n", "\n\n\nyes\n", "" },
        { "#define A 1\n#undef A\n#ifdef A\nno\n#endif\nA\n#if A\nyes\n#endif\n", "\n\nA\n\nyes\n", "" },
        { "#if X\nno\n#endif\n", "\n", "error: call to undefined macro 'X'!\n" },
        { "#if 0\n#define Q 1\n#endif\n#ifdef Q\nno\n#endif\n", "\n\n", "" },
        { "#if 0 && Y\nno\n#elif 1 || Z\nyes\n#endif\n", "\n\nyes\n", "" },
        { "#ifndef G\ntaken\n#endif\n", "\ntaken\n", "" },
        { "#ifndef G\n#\n#endif\nafter\n", "\nafter\n", "warning: empty if statement!\n" },
        { "#if A\na\n#elif B\nb\n#elif 2\nc\n#else\nd\n#endif\n", "\n\n\nc\n", "" },
        { "#define F(x) x + 1\n#if F(2) == 3 && F(1) == 2\nyes\n#endif\n", "\n\nyes\n", "" },
        { "#define F(x) x\n#if F(1, 2)\nno\n#endif\n", "\n\n", "error: number of formal parameters does not match the number of actual parameters!\n" },
        { "#define N() 4\n#if N() == 4\nyes\n#endif\n", "\n\nyes\n", "" },
        { "#define Q (a+1)\n#if Q\nno\n#endif\n", "\n\n", "failed to parse macro body:\n" },
        { "#include \"m.pglsl\"\nafter\n", "after\n", "failed to open file 'm.pglsl' for inclusion!\n" },
        { "#include \"../m.pglsl\"\nafter\n", "after\n", "error: include name '../m.pglsl' leaves the source's folder!\n" },
        { "#version 330 core\n#extension GL_ARB_x : enable\n#line 4\n#pragma optimize(on)\n#error stop\nend\n", "\n\n\n\n\nend\n", "" },
        { "#if 1\n", "", "following symbol 'newline'" },
        { "#if 1/0\nx\n#endif\nafter\n", "after\n", "  Exception: division by zero!\n" },
        { "#if 1%0\nx\n#endif\n", "", "  Exception: division by zero!\n" },
        { "#if (-2147483647-1)/-1\nx\n#endif\n", "", "  Exception: division overflow!\n" },
        { "#define A A\n#if A\nx\n#endif\n", "\n\n", "warning: recursive macro 'A'!\n" },
        { "#pragma\n", "", "following symbol" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.source);
        const auto result = translate (c.source);
        EXPECT_EQ (result.output, c.output);
        EXPECT_TRUE (contains (result.log, c.logPart)) << result.log;
        if (std::string (c.source).find ("Y") != std::string::npos)
            EXPECT_FALSE (contains (result.log, "'Y'")) << result.log;
    }
}

TEST (PreprocessorVisitor, EvaluatesInSignedThirtyTwoBitIntegers)
{
    struct Case
    {
        const char* condition;
        std::int32_t value;
    };
    const Case cases[] = {
        { "7/2", 3 }, { "-7/2", -3 }, { "-7%2", -1 }, { "1<<33", 2 }, { "-8>>1", -4 }, { "2147483647+1", -2147483647 - 1 },
        { "~0", -1 }, { "!5", 0 }, { "+3", 3 }, { "3 > 2", 1 }, { "3 <= 2", 0 }, { "2 != 2", 0 }, { "6 & 3 | 8 ^ 1", 11 },
        { "1 - 2 - 3", -4 }, { "1 << 2 + 3", 32 }, { "(1 + 2) * 3", 9 }, { "010", 10 }, { "defined X", 0 },
        { "defined __VERSION__", 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.condition);
        std::istringstream stream (std::string ("#if ") + c.condition + "\nx\n#endif\n");
        PreprocessorParser parser (stream);
        auto root = parser.parse();
        auto* conditional = dynamic_cast<ConditionalDirective*> (root.get());
        ASSERT_NE (conditional, nullptr);
        SymbolTable table;
        PreprocessorVisitor visitor (&table);
        EXPECT_EQ (visitor.evaluate (*conditional->condition), c.value);
    }
}

TEST (PreprocessorVisitor, ExpandsMacrosInText)
{
    struct Case
    {
        const char* definitions;
        const char* text;
        const char* expanded;
    };
    const Case cases[] = {
        { "#define MAX(x, y) ((x)>(y)?(x):(y))\n", "MAX(a, b)", "( ( a ) > ( b ) ? ( a ) : ( b ) )" },
        { "#define BAR 2\n", "FOO_BAR FOOBAR", "FOO_2 FOOBAR" },
        { "#define F(a, b) a+b\n", "F( ( 1, 2 ), 3 )", "( 1, 2 ) + 3 " },
        { "#define F(a, b) a+b\n", "F(1)", "a + b" },
        { "#define F(a, b) a+b\n#define G(x) x\n", "F + G(1)", "a + b + 1" },
        { "#define F(a) [a]\n", "F (1) F(2", "[ 1 ] [ a ](2" },
        { "#define A 1\n#undef A\n", "A", "A" },
        { "#define A B + B\n#define B 3\n", "A", "3 + 3" },
        { "#define Z A\n#define A 7\n", "Z", "7" },
        { "#define G F\n#define F(x) <x>\n", "G(1)", "< 1 >" },
        { "#define A A\n", "A", "A" },
        { "#define A B\n#define B A\n", "A B", "A B" },
        { "#define E\n", "x E y", "x  y" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.definitions) + c.text);
        const auto result = translate (std::string (c.definitions) + c.text);
        const auto lines = std::count (c.definitions, c.definitions + std::strlen (c.definitions), '\n');
        const auto undefines = std::string (c.definitions).find ("#undef") != std::string::npos ? 1 : 0;
        EXPECT_EQ (result.output, std::string (static_cast<std::size_t> (lines - undefines), '\n') + c.expanded);
    }

    EXPECT_TRUE (contains (translate ("#define A B\n#define B A\nA\n").log, "warning: recursive macro 'A'!\n"));
}

// The expansion as repeated passes of whole-word search and replace, one macro after another in name
// order, until a pass finds nothing: the plain reading that the one-scan expander must agree with.
bool expandSymbolByPass (std::string& text, const PreprocessorSymbol& symbol)
{
    bool found = false;
    for (auto i = text.find (symbol.name); i != std::string::npos; i = text.find (symbol.name, i + 1))
    {
        const auto end = i + symbol.name.size();
        if ((i > 0 && isMacroWordCharacter (text[i - 1])) || (end < text.size() && isMacroWordCharacter (text[end])))
            continue;
        found = true;
        auto replacement = symbol.body->toString();
        auto stretchEnd = end;
        if (symbol.functionLike)
        {
            const auto collected = collectArguments (text, end);
            if (collected.arguments.size() == symbol.parameters.size())
                for (std::size_t p = 0; p < collected.arguments.size(); ++p)
                    replacement = substituteParameter (replacement, symbol.parameters[p], collected.arguments[p]);
            if (collected.closed)
                stretchEnd = collected.end;
        }
        text.replace (i, stretchEnd - i, replacement);
    }
    return found;
}

std::string expandTextByPasses (std::string text, const SymbolTable& table)
{
    std::map<std::string, PreprocessorSymbol*> visible;
    table.collectAll (visible);
    for (bool found = true; found;)
    {
        found = false;
        for (const auto& [name, symbol] : visible)
            if (symbol->defined)
                found = expandSymbolByPass (text, *symbol) || found;
    }
    return text;
}

TEST (PreprocessorVisitor, OneScanExpansionAgreesWithRepeatedPasses)
{
    std::mt19937 random (20261215);
    auto pick = [&] (std::size_t count) { return static_cast<std::size_t> (random() % count); };

    for (int round = 0; round < 200; ++round)
    {
        SCOPED_TRACE (round);
        // Macros that use only those defined before them, so that no expansion refers back to itself.
        std::vector<std::string> names;
        std::vector<int> arities;
        std::string source;
        const int macroCount = 1 + static_cast<int> (pick (12));
        for (int m = 0; m < macroCount; ++m)
        {
            const std::string name = std::string (1, static_cast<char> ('A' + pick (26))) + std::to_string (m);
            const int arity = pick (3) == 0 ? static_cast<int> (1 + pick (2)) : 0;
            std::string body;
            const int bodyWords = static_cast<int> (pick (4));
            for (int w = 0; w < bodyWords; ++w)
            {
                const auto choice = pick (4);
                if (choice == 0 && ! names.empty())
                {
                    const auto used = pick (names.size());
                    body += " " + names[used];
                    if (arities[used] > 0)
                        body += arities[used] == 1 ? "(v)" : "(v, 2)";
                }
                else if (choice == 1 && arity > 0)
                    body += " p" + std::to_string (pick (static_cast<std::size_t> (arity)));
                else
                    body += choice == 2 ? " +" : " v" + std::to_string (w);
            }
            source += "#define " + name;
            if (arity == 1)
                source += "(p0)";
            else if (arity == 2)
                source += "(p0, p1)";
            source += body + "\n";
            names.push_back (name);
            arities.push_back (arity);
        }

        std::string text;
        for (int w = 0; w < 30; ++w)
        {
            const auto used = pick (names.size());
            text += names[used];
            // A function-like name without arguments is followed by ';': were it followed by a macro whose
            // replacement begins with '(', the passes would give it those arguments or not by name order.
            if (arities[used] > 0 && pick (4) != 0)
                text += arities[used] == 1 ? "( x * 2 )" : "(y, (1, 2))";
            else if (arities[used] > 0)
                text += ";";
            text += pick (3) == 0 ? ";\n" : " ";
        }

        SymbolTable table;
        PreprocessorVisitor visitor (&table);
        std::istringstream stream (source + text);
        const auto output = visitor.translate (stream, {}).str();
        EXPECT_EQ (output, std::string (static_cast<std::size_t> (macroCount), '\n') + expandTextByPasses (text, table))
            << source << text;
    }
}

TEST (PreprocessorVisitor, HostileSourcesEndWithTheirLogEntry)
{
    std::string doubling;
    doubling += "#define M0 ab\n";
    for (int i = 1; i < 30; ++i)
        doubling += "#define M" + std::to_string (i) + " M" + std::to_string (i - 1) + " M" + std::to_string (i - 1) + "\n";

    std::string conditionDoubling = "#define C0 1\n";
    for (int i = 1; i < 30; ++i)
        conditionDoubling += "#define C" + std::to_string (i) + " C" + std::to_string (i - 1) + " + C" + std::to_string (i - 1) + "\n";

    std::string nestedConditionals;
    for (int i = 0; i < 1001; ++i)
        nestedConditionals += "#ifndef A\n";
    nestedConditionals += "x\n";
    for (int i = 0; i < 1001; ++i)
        nestedConditionals += "#endif\n";

    struct Case
    {
        std::string source;
        const char* logPart;
    };
    const Case cases[] = {
        { "#define A A\nA\n", "warning: recursive macro 'A'!\n" },
        { "#define A B\n#define B A\nA\n", "warning: recursive macro 'A'!\n" },
        { "x\n#pragma", "following symbol" },
        { "#if 1/0\nx\n#endif", "  Exception: division by zero!\n" },
        { "#if (-2147483647-1)/-1\nx\n#endif\n", "  Exception: division overflow!\n" },
        { "#if " + std::string (100000, '(') + "1" + std::string (100000, ')') + "\nx\n#endif\n", "  Exception: expression nested too deeply!\n" },
        { doubling + "M29\n", "error: macro expansion too large!\n" },
        { conditionDoubling + "#if C29\nx\n#endif\n", "  Exception: error: macro expansion too large!\n" },
        { nestedConditionals, "  Exception: conditionals nested too deeply!\n" },
        { "#define F(x) x\n" + std::string (20000, 'F') + std::string (20000, '('), "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.source.substr (0, 60));
        const auto result = translate (c.source);
        EXPECT_TRUE (contains (result.log, c.logPart)) << result.log.substr (0, 2000);
        EXPECT_LE (result.output.size(), PreprocessorVisitor::maxOutputBytes);
    }
}

TEST (PreprocessorVisitor, IncludesFilesBesideTheSourceOnceAtATime)
{
    const auto folder = std::filesystem::temp_directory_path() / ("PreprocessorVisitorTests-" + std::to_string (::getpid()));
    std::filesystem::create_directories (folder / "sub");
    std::ofstream (folder / "sub" / "lib.pglsl") << "#define LIB 5\nlib LIB\n";
    std::ofstream (folder / "self.pglsl") << "self\n#include \"self.pglsl\"\n";
    std::ofstream (folder / "broken.pglsl") << "#if 1\n";

    const auto included = translate ("#include \"sub/lib.pglsl\"\n#if LIB == 5\nyes LIB\n#endif\n", folder.string());
    EXPECT_EQ (included.output, "\nlib 5\n\nyes 5\n");
    EXPECT_TRUE (contains (included.log, "parsing included file 'sub/lib.pglsl'...\n"));

    const auto recursive = translate ("#include \"self.pglsl\"\n", folder.string() + "/");
    EXPECT_EQ (recursive.output, "self\n");
    EXPECT_TRUE (contains (recursive.log, "error: recursive include of 'self.pglsl'!\n")) << recursive.log;

    // A chain of distinct files deeper than the bound ends with a message.
    for (int i = 0; i < 70; ++i)
        std::ofstream (folder / ("chain" + std::to_string (i) + ".pglsl")) << "#include \"chain" << (i + 1) << ".pglsl\"\n";
    const auto chain = translate ("#include \"chain0.pglsl\"\n", folder.string());
    EXPECT_TRUE (contains (chain.log, "error: includes nested too deeply!\n")) << chain.log;

    const auto broken = translate ("#include \"broken.pglsl\"\nafter\n", folder.string());
    EXPECT_EQ (broken.output, "after\n");
    EXPECT_TRUE (contains (broken.log, "failed to parse include directive 'broken.pglsl':\n")) << broken.log;

    std::filesystem::remove_all (folder);
}

TEST (PreprocessorVisitor, SymbolTablesSeeTheirParents)
{
    SymbolTable parent;
    parent.define (std::make_unique<PreprocessorSymbol> ("P", false, nullptr));
    parent.define (std::make_unique<PreprocessorSymbol> ("S", false, nullptr));
    SymbolTable table;
    table.addParent (&parent);
    EXPECT_TRUE (table.define (std::make_unique<PreprocessorSymbol> ("S", true, nullptr)));
    EXPECT_FALSE (table.define (std::make_unique<PreprocessorSymbol> ("S", false, nullptr)));
    EXPECT_EQ (table.lookup ("P"), parent.symbols["P"].get());
    EXPECT_TRUE (table.lookup ("S")->functionLike);
    EXPECT_EQ (table.lookup ("none"), nullptr);
    std::map<std::string, PreprocessorSymbol*> all;
    table.collectAll (all);
    EXPECT_EQ (all.size(), 2u);
    EXPECT_TRUE (all["S"]->functionLike);

    // A cycle of parents is not followed for ever.
    parent.addParent (&table);
    EXPECT_EQ (table.lookup ("none"), nullptr);
}

} // namespace
} // namespace pglsl
