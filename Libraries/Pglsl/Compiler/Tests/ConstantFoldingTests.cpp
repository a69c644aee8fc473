/*
 * Checks the folding of constants by comparing printed GLSL. An expression goes through fold,
 * which wraps it in an assignment, and foldBody, which wraps statements in a function, parses it,
 * folds it and prints the body. Each test is mostly a table of source and expected text, so the
 * expectations also depend on how the printer writes numbers and spacing.
 */
#include "Pglsl/Compiler/ConstantFolding.h"
#include "Pglsl/Compiler/GLSLPrettyPrinter.h"
#include "CompilerTestSupport.h"

#include <gtest/gtest.h>

namespace pglsl
{
namespace
{

/** The body of "void f() { <statements> }" after folding, without the braces' lines. */
std::string foldBody (const std::string& statements)
{
    // The statements get lines of their own, so the braces can be cut off by line afterwards.
    auto translation = test::parseGLSL ("void f() {\n" + statements + "\n}\n");
    EXPECT_NE (translation, nullptr) << statements;
    if (translation == nullptr)
        return "unparsed";
    auto* function = translation->declarations.front().get();
    // Printed before folding and compared after it, since the rewriter must return a new tree and
    // leave its input alone.
    const auto before = toGLSL (function, test::terminals());

    ConstantFoldingRewriter folding;
    auto folded = folding.rewrite (function);
    EXPECT_EQ (toGLSL (function, test::terminals()), before) << "the input is not changed";
    const auto text = toGLSL (folded.get(), test::terminals());
    // The first opening and the last closing brace belong to the function, so blocks inside the
    // body keep theirs. The 2 skips the brace and its line break.
    const auto open = text.find ("{\n"), close = text.rfind ("}\n");
    return open == std::string::npos || close == std::string::npos ? text : text.substr (open + 2, close - open - 2);
}

std::string fold (const std::string& expression)
{
    auto body = foldBody ("x = " + expression + ";");
    const std::string prefix = "  x = ", suffix = ";\n";
    if (body.rfind (prefix, 0) == 0 && body.size() >= prefix.size() + suffix.size())
        return body.substr (prefix.size(), body.size() - prefix.size() - suffix.size());
    // No expected value looks like this, so a body of another shape fails the comparison and shows
    // what was printed.
    return "unexpected: " + body;
}

TEST (CompilerConstantFolding, ArithmeticAndComparisonsOfLiteralsFold)
{
    // One float operand makes the result a float, so 2 + 3.0 prints as 5.000000000, while -7 / 2
    // is cut towards zero to -3. Literals of different types are never equal here, hence 1 == 1.0
    // is false. Integers wrap at 32 bits: 65536 * 65536 is 2 to the 32nd and leaves 0.
    const std::pair<const char*, const char*> cases[] = {
        { "2 + 3", "5" }, { "2 + 3.0", "5.000000000" }, { "7 / 2", "3" }, { "-7 / 2", "-3" }, { "0.05 + 0.05", "0.100000001" },
        { "2.0 * 0.5", "1.0" }, { "0.5 - 0.5", "0.0" }, { "-0.25", "-0.250000000" }, { "-(-2.5)", "2.500000000" },
        { "1 == 1.0", "false" }, { "1 != 1.0", "true" }, { "2 < 3", "true" }, { "2 < 3.5", "true" }, { "3 >= 3", "true" },
        { "true == true", "true" }, { "true < false", "true < false" }, { "1u + 1u", "1u + 1u" },
        { "2147483647 + 1", "-2147483648" }, { "-2147483647 - 1 - 1", "2147483647" }, { "65536 * 65536", "0" },
        { "(2 * 3) + y", "6 + y" }, { "2 * (3 + y)", "2 * (3 + y)" }, { "-(3)", "-3" },
        { "(y)", "y" }, { "((3))", "3" }, { "((a + b))", "(a + b)" }, { "(2 + 3)", "5" },
        { "true ? y : z", "y" }, { "false ? y : z", "z" }, { "c ? 1 + 1 : z", "c ? 2 : z" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (fold (c.first), c.second) << c.first;
}

TEST (CompilerConstantFolding, IdentitiesSimplifyAndUnsafeCasesStayAsWritten)
{
    // An operation goes only where the other operand is the result as it stands. Divisions by zero
    // stay, and so does -2147483648 / -1, whose quotient 2147483648 does not fit a signed 32-bit
    // integer; its operand is still folded.
    const std::pair<const char*, const char*> cases[] = {
        { "y * 1", "y" }, { "1.0 * v", "v" }, { "y / 1", "y" }, { "0 + y", "y" }, { "y + 0.0", "y" }, { "y - 0", "y" },
        { "0 - y", "0 - y" }, { "y * 0", "y * 0" }, { "1 / 0", "1 / 0" }, { "1.0 / 0.0", "1.0 / 0.0" },
        { "(-2147483647 - 1) / -1", "-2147483648 / -1" }, { "y % 1", "y % 1" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (fold (c.first), c.second) << c.first;
}

TEST (CompilerConstantFolding, HexadecimalAndOctalLiteralsFoldByTheirBits)
{
    // 010 is 8, so doubling it gives 16. 0xFFFFFFFF has the bits of -1, so adding 1 gives 0. The
    // octal literal with eleven sevens needs 33 bits and stays. The decimal 4294967296 wraps to 0,
    // so adding 1 gives 1.
    const std::pair<const char*, const char*> cases[] = {
        { "0x10 + 1", "17" }, { "010 * 2", "16" }, { "0x1F + 1", "32" }, { "0XfF - 0", "255" }, { "00 + 7", "7" },
        { "017 == 15", "true" }, { "0x7FFFFFFF + 1", "-2147483648" }, { "0xFFFFFFFF + 1", "0" }, { "-0x10", "-16" },
        // Bits past 32 are GLSL's error to report, and unsigned literals stay as written.
        { "0x100000000 + 1", "0x100000000 + 1" }, { "077777777777 + 1", "077777777777 + 1" },
        { "3u + 1u", "3u + 1u" }, { "0x10u * 2u", "0x10u * 2u" },
        // Decimal literals read as before.
        { "10 * 2", "20" }, { "4294967296 + 1", "1" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (fold (c.first), c.second) << c.first;
}

TEST (CompilerConstantFolding, BranchesWithALiteralConditionKeepOnlyTheOneTaken)
{
    EXPECT_EQ (foldBody ("if (true) a = 1; else a = 2;"), "  a = 1;\n");
    // The condition is folded first, from 1 > 2 to false, and the block that is kept retains its
    // braces.
    EXPECT_EQ (foldBody ("if (1 > 2) a = 1; else { a = 2; }"), "  {\n    a = 2;\n  }\n");
    // With no else there is nothing to keep, so the whole statement disappears and the next one
    // follows directly.
    EXPECT_EQ (foldBody ("if (false) a = 1;\nb = 2;"), "  b = 2;\n");
    EXPECT_EQ (foldBody ("if (c) a = 1 + 1;"), "  if (c)\n    a = 2;\n");
}

} // namespace
} // namespace pglsl
