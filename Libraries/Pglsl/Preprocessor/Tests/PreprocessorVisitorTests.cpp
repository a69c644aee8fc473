/*
 * Runs the preprocessor from source text to output text and log, and checks both. Most tests go
 * through translate, which gives each source a fresh symbol table and visitor, then compare the
 * output and look for a fragment in the log, since errors are reported there and not thrown. Macro
 * expansion is checked a second way, on random macros: against a slow expander written here, and
 * by comparing runs with and without a small output limit. The include tests write their own files
 * into temporary folders and remove them at the end.
 */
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

// Translates one source with a symbol table of its own, so no macro survives into the next call.
// The include tests pass a folder as sourceName, with or without a final slash, and the limit
// tests a smaller outputLimit.
Translated translate (const std::string& source, const std::string& sourceName = {},
                      std::size_t outputLimit = PreprocessorVisitor::maxOutputBytes)
{
    SymbolTable table;
    PreprocessorVisitor visitor (&table, outputLimit);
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

/** A node of any kind number, for the kinds a parse never hands the visitor. */
class PreprocessorVisitorTestNode : public ParseTreeNode
{
public:
    explicit PreprocessorVisitorTestNode (int nodeKind) : ParseTreeNode (0), kind (nodeKind) {}
    // The nodes in the test below differ in this number alone, so it is the kind, not the C++
    // type, that selects what the visitor does.
    int getKind() const override { return kind; }

private:
    int kind;
};

TEST (PreprocessorVisitor, NodesItDoesNotHandleAreRefusedWithTheirLogEntry)
{
    // Logs are compared whole, so these messages have to match the visitor's to the letter. The
    // last three numbers, -1 among them, share one general message that names no particular class.
    const struct { int kind; bool handled; const char* log; } cases[] = {
        { 4, true, "" },
        { 9, false, "  Exception: PreprocessorVisitor::visitNode for class ExpressionList is unimplemented!\n" },
        { 11, false, "  Exception: PreprocessorVisitor::visitNode() for class Statement is umplemented!\n" },
        { 15, false, "  Exception: PreprocessorVisitor::visitNode() for class IdentifierList is umplemented!\n" },
        { 26, false, "  Exception: PreprocessorVisitor::visitNode() for class TokenList is umplemented!\n" },
        { 21, false, "visit() called for ParseTreeNode...\n" },
        { 27, false, "visit() called for ParseTreeNode...\n" },
        { -1, false, "visit() called for ParseTreeNode...\n" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.kind);
        SymbolTable table;
        PreprocessorVisitor visitor (&table);
        PreprocessorVisitorTestNode node (c.kind);
        EXPECT_EQ (visitor.visit (node), c.handled);
        EXPECT_EQ (visitor.log.str(), c.log);
    }
}

TEST (PreprocessorVisitor, DefinesUndefinesAndChoosesBranches)
{
    // output has to match exactly, line ends included; logPart needs only to occur somewhere in
    // the log.
    struct Case
    {
        const char* source;
        const char* output;
        const char* logPart;
    };
    // Blank lines in the outputs are the line ends of directives. #define, #ifdef, #ifndef and an
    // #if or #elif whose condition evaluates each leave one; #undef, #else, #endif and #include
    // leave none. With A and B undefined, #if A, #elif B, #elif 2 evaluates three conditions,
    // hence three newlines before c. A second #define does not replace the first: after A as 1 and
    // then 2, #if A == 1 holds.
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
        // A body parsed once still looks up the macros it names at each use.
        { "#define A B + 1\n#if A == 1\none\n#endif\n#define B 5\n#if A == 6\nsix\n#endif\n", "\n\none\n\n\nsix\n",
          "error: call to undefined macro 'B'!\n" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.source);
        const auto result = translate (c.source);
        EXPECT_EQ (result.output, c.output);
        EXPECT_TRUE (contains (result.log, c.logPart)) << result.log;
        // Y stands only to the right of 0 &&, where it must not be looked up at all; a lookup
        // would name it in the log.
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
    // Shift counts wrap at 32, so 1<<33 is 1<<1, and sums wrap too. 6 & 3 | 8 ^ 1 is (6 & 3) | (8
    // ^ 1), that is 2 | 9 = 11. A leading zero does not mean octal: 010 is ten. The smallest value
    // is written as -2147483647 - 1 because 2147483648 does not fit a 32-bit int.
    const Case cases[] = {
        { "7/2", 3 }, { "-7/2", -3 }, { "-7%2", -1 }, { "1<<33", 2 }, { "-8>>1", -4 }, { "2147483647+1", -2147483647 - 1 },
        { "~0", -1 }, { "!5", 0 }, { "+3", 3 }, { "3 > 2", 1 }, { "3 <= 2", 0 }, { "2 != 2", 0 }, { "6 & 3 | 8 ^ 1", 11 },
        { "1 - 2 - 3", -4 }, { "1 << 2 + 3", 32 }, { "(1 + 2) * 3", 9 }, { "010", 10 }, { "defined X", 0 },
        { "defined __VERSION__", 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.condition);
        // The condition is parsed inside a whole #if, because that yields a ConditionalDirective
        // whose condition can then be evaluated alone. This shows the value itself, where
        // translate would show only whether the branch was taken.
        std::istringstream stream (std::string ("#if ") + c.condition + "\nx\n#endif\n");
        PreprocessorParser parser (stream);
        auto root = parser.parse();
        // Points into root, which therefore has to live until evaluate is done.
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
    // Underscores separate words here, so BAR is replaced inside FOO_BAR but not inside FOOBAR. A
    // call with the wrong number of arguments still uses them up and leaves the parameter names:
    // F(1) for F(a, b) gives a + b. An unclosed call replaces the name alone, so F(2 becomes [ a
    // ](2. A replacement is scanned again together with what follows it, which is how G(1) turns
    // into F(1) and then < 1 >.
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
        // Names holding underscores are whole words too, and so are the words between underscores.
        { "#define M_PI 3.1\n", "float k = M_PI;", "float k = 3.1;" },
        { "#define PI 3\n", "M_PI x_PI_y PI_ MPI", "M_3 x_3_y 3_ MPI" },
        { "#define FOO 1\n", "FOO_BAR _FOO_ FOOBAR", "1_BAR _1_ FOOBAR" },
        { "#define FOO_ 1\n#define _FOO 2\n", "FOO_ _FOO a_FOO FOO__ __FOO FOO_x", "1 2 a_FOO 1_ _2 FOO_x" },
        { "#define __X__ 5\n", "__X__ a__X__ __X__b", "5 a__X__ __X__b" },
        { "", "__VERSION__ __FILE___x", "150 0_x" },
        // Where occurrences overlap, the name that comes first in name order is replaced first.
        { "#define M 1\n#define M_PI 3.1\n", "M_PI", "1_PI" },
        { "#define M_PI 3\n#define PI 4\n", "M_PI X_PI", "3 X_4" },
        { "#define X_PI 1\n#define PI 4\n", "X_PI", "X_4" },
        { "#define A_B 1\n#define B_C 2\n", "A_B_C Z_B_C", "1_C Z_2" },
        // Underscores in function-like macros' names and parameters, and next to their arguments.
        { "#define MAX_OF(a_1, b_1) a_1 > b_1 ? a_1 : b_1\n", "MAX_OF(x_y, 2)", "x_y > 2 ? x_y : 2" },
        { "#define CAT(x) pre_x x_post x\n", "CAT(a) CAT(a_b)", "pre_a a_post a pre_a_b a_b_post a_b" },
        { "#define F(x) [x]\n#define F_G 9\n", "F_G(1) G_F(2)_F", "[ x ]_G(1) G_[ 2 ]_[ x ]" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.definitions) + c.text);
        const auto result = translate (std::string (c.definitions) + c.text);
        // Each #define line leaves its line end ahead of the text and #undef leaves none. #define
        // A 1 and #undef A are two lines with one undefine, so one newline precedes the text. At
        // most one #undef per case is counted.
        const auto lines = std::count (c.definitions, c.definitions + std::strlen (c.definitions), '\n');
        const auto undefines = std::string (c.definitions).find ("#undef") != std::string::npos ? 1 : 0;
        EXPECT_EQ (result.output, std::string (static_cast<std::size_t> (lines - undefines), '\n') + c.expanded);
    }

    EXPECT_TRUE (contains (translate ("#define A B\n#define B A\nA\n").log, "warning: recursive macro 'A'!\n"));
    EXPECT_TRUE (contains (translate ("#define A_ A_ x\nA_\n").log, "warning: recursive macro 'A_'!\n"));
}

// The expansion as repeated passes of whole-word search and replace, one macro after another in name
// order, until a pass finds nothing: the plain reading that the one-scan expander must agree with.
bool expandSymbolByPass (std::string& text, const PreprocessorSymbol& symbol)
{
    bool found = false;
    // The search resumes one character after the start of the last replacement, so inserted text
    // is searched as well. A macro whose body holds its own name would be found again for ever,
    // here or in later passes: callers must pass tables without such macros.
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
            // Parameters are substituted one after the other in the same text, so an argument that
            // holds a later parameter's name is replaced again. If the counts differ the parameter
            // names stay.
            if (collected.arguments.size() == symbol.parameters.size())
                for (std::size_t p = 0; p < collected.arguments.size(); ++p)
                    replacement = substituteParameter (replacement, symbol.parameters[p], collected.arguments[p]);
            // Only a closed argument list is replaced together with the name; otherwise its text
            // stays behind the replacement.
            if (collected.closed)
                stretchEnd = collected.end;
        }
        text.replace (i, stretchEnd - i, replacement);
    }
    return found;
}

std::string expandTextByPasses (std::string text, const SymbolTable& table)
{
    // An ordered map, which makes the passes below go through the macros in name order; the result
    // depends on it where names overlap, as M does with M_PI.
    std::map<std::string, PreprocessorSymbol*> visible;
    table.collectAll (visible);
    // Ends only when a whole pass replaces nothing, so the macros must not lead back to
    // themselves.
    for (bool found = true; found;)
    {
        // In the loop below the call stands to the left of ||, so it runs for each defined macro
        // even when an earlier one was already found.
        found = false;
        for (const auto& [name, symbol] : visible)
            if (symbol->defined)
                found = expandSymbolByPass (text, *symbol) || found;
    }
    return text;
}

TEST (PreprocessorVisitor, OneScanExpansionAgreesWithRepeatedPasses)
{
    // A fixed seed gives the same macros in each run, so a failing round can be repeated.
    std::mt19937 random (20261215);
    // Uses % and not a standard distribution, whose results may differ from one library to
    // another. count must not be zero.
    auto pick = [&] (std::size_t count) { return static_cast<std::size_t> (random() % count); };

    // Names that overlap where underscores join them, so that name order decides which one is replaced.
    // Bodies are bracketed: a replacement never makes a new name with the text around it. A name that
    // begins or ends with '_' meets no letter or digit on that side, so it is whole from the start.
    const char* const namePool[] = { "A", "B", "M", "PI", "A_B", "B_A", "M_PI", "X_PI", "A__B", "PI_2", "_U", "_U_A", "V_", "B_V_" };
    const char* const fillers[] = { "x_A", "A_x", "PI_x", "M_PI_2", "__A", "q__", "gl_B", "B_2", "A_B_A", "x" };
    // Joining by underscores makes further names across the seams: A, _ and B give A_B, which may
    // itself be a macro.
    const char* const joins[] = { " ", "_", "__", " + ", ";\n" };

    for (int round = 0; round < 400; ++round)
    {
        SCOPED_TRACE (round);
        // Macros that use only those defined before them, so that no expansion refers back to itself.
        // A body may name a macro only when every name whole inside that one is defined before the body's.
        std::vector<std::string> allNames;
        const int macroCount = 1 + static_cast<int> (pick (12));
        for (int m = 0; m < macroCount; ++m)
        {
            std::string name = pick (3) == 0 ? std::string (1, static_cast<char> ('A' + pick (26))) + "_" + std::to_string (m)
                                             : namePool[pick (std::size (namePool))];
            // A second #define of a name would be ignored, leaving two entries for one macro, so a
            // repeated name becomes N and the index, which neither the pool nor the pattern above
            // can produce.
            if (std::find (allNames.begin(), allNames.end(), name) != allNames.end())
                name = "N" + std::to_string (m);
            allNames.push_back (name);
        }
        // Tells whether the body of macro number user may name macro number used. With A_B as
        // number 0 and B as number 2, macro 1 must not name A_B: B is whole inside it, and the
        // body of B may name macro 1, which would close a cycle.
        auto usable = [&] (std::size_t used, std::size_t user)
        {
            for (std::size_t other = used + 1; other < allNames.size(); ++other)
                for (auto at = allNames[used].find (allNames[other]); at != std::string::npos; at = allNames[used].find (allNames[other], at + 1))
                {
                    const auto end = at + allNames[other].size();
                    if ((at == 0 || ! isMacroWordCharacter (allNames[used][at - 1]))
                        && (end == allNames[used].size() || ! isMacroWordCharacter (allNames[used][end])) && other >= user)
                        return false;
                }
            return true;
        };

        std::vector<std::string> names;
        std::vector<int> arities;
        std::string source;
        for (int m = 0; m < macroCount; ++m)
        {
            const std::string name = allNames[static_cast<std::size_t> (m)];
            const int arity = pick (3) == 0 ? static_cast<int> (1 + pick (2)) : 0;
            const std::string parameterNames[] = { pick (2) == 0 ? "p0" : "p_0", pick (2) == 0 ? "p1" : "p_1" };
            std::string body = "[";
            const int bodyWords = static_cast<int> (pick (4));
            for (int w = 0; w < bodyWords; ++w)
            {
                const auto choice = pick (5);
                // names still lacks the macro being written, so names.size() is its index. The
                // first check asks only about the newest macro; the one picked is checked again
                // below and dropped if it will not do.
                if (choice == 0 && ! names.empty() && usable (names.size() - 1, names.size()))
                {
                    const auto used = pick (names.size());
                    if (! usable (used, names.size()))
                        continue;
                    body += " " + names[used];
                    if (arities[used] > 0)
                        body += arities[used] == 1 ? "(v)" : "(v, 2)";
                }
                else if (choice == 1 && arity > 0)
                    body += std::string (pick (2) == 0 ? " " : " pre_") + parameterNames[pick (static_cast<std::size_t> (arity))];
                else if (choice == 2)
                    body += " +";
                else
                    body += choice == 3 ? " v" + std::to_string (w) : " v_" + std::to_string (w);
            }
            body += " ]";
            source += "#define " + name;
            if (arity == 1)
                source += "(" + parameterNames[0] + ")";
            else if (arity == 2)
                source += "(" + parameterNames[0] + ", " + parameterNames[1] + ")";
            source += body + "\n";
            names.push_back (name);
            arities.push_back (arity);
        }

        std::string text;
        for (int w = 0; w < 30; ++w)
        {
            const auto used = pick (names.size());
            if (pick (4) == 0)
                text += fillers[pick (std::size (fillers))];
            else
            {
                text += names[used];
                // A function-like name without arguments is followed by ';': were it followed by a macro
                // whose replacement begins with '(', the passes would give it those arguments or not by
                // name order.
                if (arities[used] > 0 && pick (4) != 0)
                    text += arities[used] == 1 ? "( x_1 * 2 )" : "(y, (1, 2))";
                else if (arities[used] > 0)
                    text += ";";
            }
            text += joins[pick (std::size (joins))];
        }

        SymbolTable table;
        PreprocessorVisitor visitor (&table);
        std::istringstream stream (source + text);
        // translate fills the table that the reference expander reads afterwards, so it has to run
        // first. The expander is given only the text; the line ends that the macroCount
        // definitions leave are put in front.
        const auto output = visitor.translate (stream, {}).str();
        EXPECT_EQ (output, std::string (static_cast<std::size_t> (macroCount), '\n') + expandTextByPasses (text, table))
            << source << text;
    }
}

TEST (PreprocessorVisitor, EmptyBranchesWarnOnlyForTheFirstAndTheOutputGoesOn)
{
    struct Case
    {
        const char* source;
        const char* output;
        bool warns;
    };
    // The warning belongs to the first branch of an #if or #elif, whether it is taken or not: #if
    // 0 directly followed by #else warns although the #else part is written. An empty #else does
    // not warn, and neither does a conditional inside a branch that is skipped. Blank lines, even
    // with a carriage return, count as empty.
    const Case cases[] = {
        { "#ifndef G\n#endif\nafter\n", "\nafter\n", true },
        { "#ifdef G\n\n\r\n#endif\nafter\n", "\nafter\n", true },
        { "#if 0\n#else\nelse\n#endif\n", "\nelse\n", true },
        { "#if 1\nthen\n#else\n#endif\nafter\n", "\nthen\nafter\n", false },
        { "#if 0\nthen\n#elif 1\n#else\nelse\n#endif\nafter\n", "\n\nafter\n", true },
        { "#ifdef A\n#ifndef B\n#endif\n#endif\nafter\n", "\nafter\n", false },
        { "#ifndef A\n#ifndef B\n#endif\n#endif\nafter\n", "\n\nafter\n", true },
        { "#ifndef A\n#ifdef B\n#else\n#endif\n#endif\nx\n", "\n\nx\n", true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.source);
        const auto result = translate (c.source);
        EXPECT_EQ (result.output, c.output);
        EXPECT_EQ (contains (result.log, "warning: empty if statement!\n"), c.warns) << result.log;
        EXPECT_FALSE (contains (result.log, "Error")) << result.log;
    }
}

TEST (PreprocessorVisitor, HostileSourcesEndWithTheirLogEntry)
{
    // Short sources whose expansion doubles at each level: M1 is ab ab, and M29 would be 2^29
    // copies of ab, over a thousand million characters.
    std::string doubling;
    doubling += "#define M0 ab\n";
    for (int i = 1; i < 30; ++i)
        doubling += "#define M" + std::to_string (i) + " M" + std::to_string (i - 1) + " M" + std::to_string (i - 1) + "\n";

    // The same growth inside a condition, where C29 would be a sum of 2^29 ones and the refusal
    // reaches the log as an exception's message.
    std::string conditionDoubling = "#define C0 1\n";
    for (int i = 1; i < 30; ++i)
        conditionDoubling += "#define C" + std::to_string (i) + " C" + std::to_string (i - 1) + " + C" + std::to_string (i - 1) + "\n";

    // Here the calls double: F0 writes its argument twice and each level calls the one below
    // twice, so F29 would write 2^30 copies.
    std::string callDoubling = "#define F0(x) x x\n";
    for (int i = 1; i < 30; ++i)
        callDoubling += "#define F" + std::to_string (i) + "(x) F" + std::to_string (i - 1) + "(x) F" + std::to_string (i - 1) + "(x)\n";

    // Here the argument doubles instead of the calls: G1(ab) passes ab ab to G0, and G29 would end
    // in 2^29 copies.
    std::string argumentDoubling = "#define G0(x) x\n";
    for (int i = 1; i < 30; ++i)
        argumentDoubling += "#define G" + std::to_string (i) + "(x) G" + std::to_string (i - 1) + "(x x)\n";

    std::string conditionArgumentDoubling = "#define H0(x) x\n";
    for (int i = 1; i < 30; ++i)
        conditionArgumentDoubling += "#define H" + std::to_string (i) + "(x) H" + std::to_string (i - 1) + "((x) + (x))\n";

    // A is never defined, so each of the 1001 nested conditionals would be entered and the nesting
    // is really followed.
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
    // Each source must end with its message instead of using up stack or memory. In the last row
    // the 20000 letters form one word, which is not the macro F, before 20000 parentheses that
    // never close.
    const Case cases[] = {
        { "#define A A\nA\n", "warning: recursive macro 'A'!\n" },
        { "#define A B\n#define B A\nA\n", "warning: recursive macro 'A'!\n" },
        { "x\n#pragma", "following symbol" },
        { "#if 1/0\nx\n#endif", "  Exception: division by zero!\n" },
        { "#if (-2147483647-1)/-1\nx\n#endif\n", "  Exception: division overflow!\n" },
        { "#if " + std::string (100000, '(') + "1" + std::string (100000, ')') + "\nx\n#endif\n", "  Exception: expression nested too deeply!\n" },
        { doubling + "M29\n", "error: macro expansion too large!\n" },
        { doubling + "#define F(x) x x\nF(M29)\n", "error: macro expansion too large!\n" },
        { conditionDoubling + "#if C29\nx\n#endif\n", "  Exception: error: macro expansion too large!\n" },
        { callDoubling + "F29(ab)\n", "error: macro expansion too large!\n" },
        { argumentDoubling + "G29(ab)\n", "error: macro expansion too large!\n" },
        { conditionArgumentDoubling + "#if H29(1)\nx\n#endif\n", "  Exception: error: macro expansion too large!\n" },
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

TEST (PreprocessorVisitor, MacrosThatWouldPassTheOutputBoundAreRefusedBeforeWriting)
{
    std::string doubling = "#define M0 ab\n";
    for (int i = 1; i < 30; ++i)
        doubling += "#define M" + std::to_string (i) + " M" + std::to_string (i - 1) + " M" + std::to_string (i - 1) + "\n";

    struct Case
    {
        std::string text;
        bool refused;
        const char* outputPart;
    };
    // In the row with R, M3 gives 2^3 = 8 copies of ab and the inner R stays, which is the output
    // expected. E drops its argument, so the M29 in it adds nothing to the output.
    const Case cases[] = {
        { "before M29 after\n", true, "before " },
        { "#define N M29 M0\nN\n", true, "" },
        // Inside a function-like macro's replacement, where that macro is hidden.
        { "#define F(x) x x\nF(M29)\n", true, "" },
        // A function-like name may take what follows as its arguments: the count stops there.
        { "#define E(x)\n#define W E(M29) done\nW\n", false, "done" },
        // A macro met again inside itself stays as its name: the count stops there too.
        { "#define R M3 R\nR\n", false, "ab ab ab ab ab ab ab ab R" },
        { "M20\n", false, "ab ab" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        const auto result = translate (doubling + c.text);
        EXPECT_EQ (contains (result.log, "error: macro expansion too large!\n"), c.refused) << result.log.substr (0, 500);
        EXPECT_TRUE (contains (result.output, c.outputPart));
        // Refused before any of the expansion was written.
        if (c.refused)
            EXPECT_LT (result.output.size(), 1000u);
    }
}

TEST (PreprocessorVisitor, FunctionLikeMacrosThatWouldPassTheOutputBoundAreRefusedBeforeWriting)
{
    // F29(ab) doubles its whole expansion at each level, G29(ab) the argument it passes on.
    std::string definitions = "#define F0(x) x x\n#define G0(x) x\n";
    // At level n, F writes 2^(n+1) copies of its argument and G writes 2^n: F15 and G16 both come
    // to 2^16, the count expected below.
    for (int i = 1; i < 30; ++i)
    {
        const auto n = std::to_string (i), before = std::to_string (i - 1);
        definitions += "#define F" + n + "(x) F" + before + "(x) F" + before + "(x)\n";
        definitions += "#define G" + n + "(x) G" + before + "(x x)\n";
    }

    struct Case
    {
        std::string text;
        bool refused;
        const char* outputPart;
        std::size_t words;  ///< the times "ab" is written, when not refused
    };
    // In the row with S, x receives the text y, which the second parameter then replaces with
    // F3(ab), 2^4 = 16 words. The row with R gives ab once outside and once in the call that
    // stays, 2 words.
    const Case cases[] = {
        { "before F29(ab) after\n", true, "before ", 0 },
        { "G29(ab)\n", true, "", 0 },
        { "#define P(x, y) G29(x) y\nP(ab, cd)\n", true, "", 0 },
        // Reached through an object-like macro, with the argument's parentheses inside another's.
        { "#define W F29((a, b))\nW\n", true, "", 0 },
        // Arguments that the macro drops write nothing, however large.
        { "#define D(x)\nD(F29(ab)) done\n", false, "done", 0 },
        { "#define K(x, y) y\nK(G29(ab), kept)\n", false, "kept", 0 },
        // A parameter that receives a later parameter's name is replaced again: the count stops there.
        { "#define S(x, y) x\nS(y, F3(ab))\n", false, "", 16 },
        // A macro met again inside itself stays as its name.
        { "#define R(x) x R(x)\nR(ab)\n", false, "ab R ( ab )", 2 },
        { "F15(ab)\n", false, "", 1u << 16 },
        { "G16(ab)\n", false, "", 1u << 16 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        const auto result = translate (definitions + c.text);
        EXPECT_EQ (contains (result.log, "error: macro expansion too large!\n"), c.refused) << result.log.substr (0, 500);
        EXPECT_TRUE (contains (result.output, c.outputPart)) << result.output.substr (0, 500);
        // Refused before any of the expansion was written.
        if (c.refused)
            EXPECT_LT (result.output.size(), 1000u);
        // Refused rows expect 0 words here: not even a first copy of ab may have been written.
        std::size_t words = 0;
        for (auto at = result.output.find ("ab"); at != std::string::npos; at = result.output.find ("ab", at + 2))
            ++words;
        EXPECT_EQ (words, c.words);
    }
}

TEST (PreprocessorVisitor, ASourceIsRefusedExactlyWhenItsOutputWouldPassTheLimit)
{
    // Random macros that use each other (now and then themselves), take arguments with parentheses,
    // commas and other macros' names, use their parameters several times or not at all: whatever the
    // limit, the output is refused when, and only when, the whole of it is longer; otherwise it is the
    // same as without the limit.
    std::mt19937 random (20261216);
    auto pick = [&] (std::size_t count) { return static_cast<std::size_t> (random() % count); };
    const char* const pieces[] = { "a", "bc", "+", ",", "(", ")", "( 1, 2 )", "" };

    auto expectRefusedExactlyPastTheLimit = [] (const std::string& source, std::size_t limit)
    {
        SCOPED_TRACE (limit);
        // The source is translated without the small limit first, to learn the true size; this
        // works only for sources that stay within the default bound. A limit equal to the size is
        // still accepted.
        const auto whole = translate (source);
        const auto limited = translate (source, {}, limit);
        const bool refused = contains (limited.log, "error: macro expansion too large!\n");
        EXPECT_EQ (refused, whole.output.size() > limit) << source << "\n=> " << whole.output.size() << " bytes:\n" << whole.output;
        EXPECT_LE (limited.output.size(), limit);
        if (! refused)
            EXPECT_EQ (limited.output, whole.output);
    };

    // An argument counted where it is written may be expanded deeper, where more macros are hidden:
    // G5's argument G5((,b)) is written out as it stands inside G5.
    const char* const fixed[] = {
        "#define G4(x) x x\n#define G5(x) G4(x x)\n#define G6(x) G5(x)\n#define G7(x) G6(G5(x))\nG7((,b))\n",
    };
    for (const std::string source : fixed)
    {
        // Five limits from size - 3 to size + 1: the first three must refuse and the last two must
        // not. Needs an output of at least 3 bytes, or the subtraction would wrap around.
        const auto size = translate (source).output.size();
        for (std::size_t limit = size - 3; limit <= size + 1; ++limit)
            expectRefusedExactlyPastTheLimit (source, limit);
    }

    for (int round = 0; round < 300; ++round)
    {
        SCOPED_TRACE (round);
        const int macroCount = 2 + static_cast<int> (pick (8));
        std::vector<int> arities;
        // All the parameter counts are drawn before any body, because a body may call a macro that
        // is defined later.
        for (int m = 0; m < macroCount; ++m)
            arities.push_back (pick (3) == 0 ? 0 : static_cast<int> (1 + pick (2)));
        // Writes a call with as many arguments as the macro has parameters: for two of them and a
        // as inside, M3(a, a q). Commas or parentheses in inside can still change how it is read.
        auto call = [&] (int used, const std::string& inside)
        {
            std::string text = "M" + std::to_string (used);
            if (arities[(std::size_t) used] > 0)
                text += arities[(std::size_t) used] == 1 ? "(" + inside + ")" : "(" + inside + ", " + inside + " q)";
            return text;
        };

        std::string source;
        for (int m = 0; m < macroCount; ++m)
        {
            const int arity = arities[(std::size_t) m];
            source += "#define M" + std::to_string (m);
            if (arity == 1)
                source += "(p)";
            else if (arity == 2)
                source += "(p, q)";
            const int words = 1 + static_cast<int> (pick (4));
            for (int w = 0; w < words; ++w)
            {
                const auto choice = pick (6);
                // Mostly earlier macros, so that chains grow; a later one or itself now and then.
                const int used = m > 0 && pick (6) != 0 ? static_cast<int> (pick ((std::size_t) m)) : static_cast<int> (pick ((std::size_t) macroCount));
                const std::string argument = arity > 0 && pick (2) == 0 ? (pick (2) == 0 ? "p" : "p p") : pieces[pick (std::size(pieces))];
                if (choice <= 1)
                    source += " " + call (used, argument);
                else if (choice == 2 && arity > 0)
                    source += " p p";
                else if (choice == 3 && arity > 1)
                    source += " q";
                else
                    source += std::string (" ") + pieces[pick (std::size(pieces))];
            }
            source += "\n";
        }
        // An x directly after a name without parameters makes another word, such as M3x, which is
        // no macro.
        for (int w = 0; w < 4; ++w)
            source += call (static_cast<int> (pick ((std::size_t) macroCount)), pieces[pick (std::size(pieces))]) + (pick (3) == 0 ? "x" : " ");

        const auto whole = translate (source);
        // Past the default bound the full size is unknown, so there is nothing to compare with.
        // Otherwise two limits are drawn from 0 to twice the size plus one and two from size - 1
        // to size + 1; for an empty output nothing is subtracted, so the limit cannot wrap below
        // zero.
        if (contains (whole.log, "too large"))
            continue;
        // Anywhere, and right around the output's own size, where a count one byte too large shows.
        for (int trial = 0; trial < 4; ++trial)
            expectRefusedExactlyPastTheLimit (source, trial < 2 ? pick (whole.output.size() * 2 + 2)
                                                                : whole.output.size() + pick (3) - std::min<std::size_t> (whole.output.size(), 1));
    }
}

TEST (PreprocessorVisitor, TheOutputLimitHoldsForWhatDirectivesWrite)
{
    // Each directive leaves its line end: only those reach the output here.
    std::string source;
    for (int i = 0; i < 3000; ++i)
        source += "#line 1\n";
    const auto whole = translate (source);
    EXPECT_EQ (whole.output, std::string (3000, '\n'));

    // With 3000 line ends to write and room for 1000, the limit is met without a single macro, yet
    // it is reported in the same words.
    const auto limited = translate (source, {}, 1000);
    EXPECT_TRUE (contains (limited.log, "error: macro expansion too large!\n")) << limited.log.substr (0, 500);
    EXPECT_LE (limited.output.size(), 1000u);
}

TEST (PreprocessorVisitor, ASourcePastTheLexersBoundSaysSo)
{
    // One byte past the bound, which is 64 * 1024 * 1024 = 67108864. No parser is made then, so
    // nothing is written.
    const auto result = translate (std::string (PreprocessorLexer::maxSourceBytes + 1, 'a'));
    EXPECT_TRUE (result.output.empty());
    EXPECT_TRUE (contains (result.log, "  Exception: PreprocessorVisitor::translate(): failed to created preprocessor parser!\n")) << result.log;
    EXPECT_TRUE (contains (result.log, "error: the source is larger than the preprocessor's bound of 67108864 bytes!\n")) << result.log;

    // An unreadable stream is no size matter.
    SymbolTable table;
    PreprocessorVisitor visitor (&table);
    std::istringstream failed;
    // The failed stream also ends without a parser, but must not be reported as a question of
    // size.
    failed.setstate (std::ios::failbit);
    visitor.translate (failed, {});
    EXPECT_TRUE (contains (visitor.log.str(), "failed to created preprocessor parser!\n"));
    EXPECT_FALSE (contains (visitor.log.str(), "larger than"));
}

TEST (PreprocessorVisitor, IncludesFilesBesideTheSourceOnceAtATime)
{
    const auto folder = std::filesystem::temp_directory_path() / ("PreprocessorVisitorTests-" + std::to_string (::getpid()));
    std::filesystem::create_directories (folder / "sub");
    // Each temporary ofstream is closed at the end of its statement, so the files are complete
    // before they are read.
    std::ofstream (folder / "sub" / "lib.pglsl") << "#define LIB 5\nlib LIB\n";
    std::ofstream (folder / "self.pglsl") << "self\n#include \"self.pglsl\"\n";
    std::ofstream (folder / "broken.pglsl") << "#if 1\n";

    // The included file's #define writes one line end and lib LIB becomes lib 5; the #if adds its
    // own line end, and LIB is still defined there. The #include line itself writes nothing.
    const auto included = translate ("#include \"sub/lib.pglsl\"\n#if LIB == 5\nyes LIB\n#endif\n", folder.string());
    EXPECT_EQ (included.output, "\nlib 5\n\nyes 5\n");
    EXPECT_TRUE (contains (included.log, "parsing included file 'sub/lib.pglsl'...\n"));

    // self is written once: a file that is still being included is not included again.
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

TEST (PreprocessorVisitor, IncludeFanOutsEndAtTheBoundOnIncludes)
{
    const auto folder = std::filesystem::temp_directory_path() / ("PreprocessorVisitorFanOut-" + std::to_string (::getpid()));
    std::filesystem::create_directories (folder);

    // Each file includes the next one twice: 2^25 includes, no cycle.
    for (int i = 0; i < 25; ++i)
        std::ofstream (folder / ("fan" + std::to_string (i) + ".pglsl"))
            << "#include \"fan" << (i + 1) << ".pglsl\"\n" << "line " << i << "\n" << "#include \"fan" << (i + 1) << ".pglsl\"\n";
    std::ofstream (folder / "fan25.pglsl") << "leaf\n";

    const auto fan = translate ("#include \"fan0.pglsl\"\nafter\n", folder.string());
    const std::string bound = "error: more than " + std::to_string (PreprocessorVisitor::maxIncludeExpansions) + " includes in one translation!\n";
    EXPECT_TRUE (contains (fan.log, bound)) << fan.log.substr (fan.log.size() - std::min<std::size_t> (fan.log.size(), 500));
    // Said once; every include read is logged, and no more of them than the bound.
    EXPECT_EQ (fan.log.find (bound), fan.log.rfind (bound));
    std::size_t read = 0;
    for (auto at = fan.log.find ("parsing included file"); at != std::string::npos; at = fan.log.find ("parsing included file", at + 1))
        ++read;
    EXPECT_EQ (read, (std::size_t) PreprocessorVisitor::maxIncludeExpansions);
    EXPECT_TRUE (contains (fan.output, "leaf\nline 24\nleaf\n"));
    EXPECT_TRUE (contains (fan.output, "after\n"));
    EXPECT_LT (fan.output.size(), 64u * 1024u);

    // A file whose size alone passes the bound on included sources is not read.
    std::ofstream (folder / "huge.pglsl").close();
    // The file is made by setting its size, with no content written; one byte over the bound is
    // enough, and the missing log entry below shows that it was refused before parsing.
    std::filesystem::resize_file (folder / "huge.pglsl", PreprocessorVisitor::maxIncludedBytes + 1);
    const auto huge = translate ("#include \"huge.pglsl\"\nafter\n", folder.string());
    EXPECT_EQ (huge.output, "after\n");
    EXPECT_TRUE (contains (huge.log, "error: the included sources pass 67108864 bytes in one translation!\n")) << huge.log;
    EXPECT_FALSE (contains (huge.log, "parsing included file 'huge.pglsl'"));

    std::filesystem::remove_all (folder);
}

TEST (PreprocessorVisitor, SymbolTablesSeeTheirParents)
{
    SymbolTable parent;
    // The symbols have no body, since none of the lookups here needs one. The table owns what it
    // is given, while addParent takes a plain pointer and so needs the parent to stay alive.
    parent.define (std::make_unique<PreprocessorSymbol> ("P", false, nullptr));
    parent.define (std::make_unique<PreprocessorSymbol> ("S", false, nullptr));
    SymbolTable table;
    table.addParent (&parent);
    // define looks only at the table's own names: S is new here although the parent has it, and a
    // second S in the same table is refused with the first kept.
    EXPECT_TRUE (table.define (std::make_unique<PreprocessorSymbol> ("S", true, nullptr)));
    EXPECT_FALSE (table.define (std::make_unique<PreprocessorSymbol> ("S", false, nullptr)));
    EXPECT_EQ (table.lookup ("P"), parent.symbols["P"].get());
    EXPECT_TRUE (table.lookup ("S")->functionLike);
    EXPECT_EQ (table.lookup ("none"), nullptr);
    std::map<std::string, PreprocessorSymbol*> all;
    // Collects P from the parent and one S, the table's own, which hides the parent's.
    table.collectAll (all);
    EXPECT_EQ (all.size(), 2u);
    EXPECT_TRUE (all["S"]->functionLike);

    // A cycle of parents is not followed for ever.
    parent.addParent (&table);
    // The name is in neither table, so the search goes all the way round the cycle before it may
    // give up.
    EXPECT_EQ (table.lookup ("none"), nullptr);
}

} // namespace
} // namespace pglsl
