/*
 * Checks the debugging output of the compiler: the text each switch sends as information messages,
 * and the outline that the tree printer writes. The first test compiles one fixed source
 * repeatedly, with a fresh library and other switches each time, while the second parses its
 * sources directly and needs no library. Most expectations look only at the start of a message and
 * at one fragment in it.
 */
#include "CompilerTestSupport.h"

#include "Pglsl/Compiler/TreePrettyPrinter.h"

#include <gtest/gtest.h>

namespace pglsl
{
namespace
{

// X has no replacement and Y has three tokens, so the symbol dump shows both forms. The expected
// texts below depend on this source.
const char* const dumpedSource = "#define X\n#define Y 2 + 3\nfloat foo = Y;\nstruct S { float k; };\n";

/** The information messages of one compilation of the source with the switches set by set. */
template <typename SetSwitches>
std::vector<std::string> dumpsOf (SetSwitches set, std::vector<std::string>* errors = nullptr)
{
    test::LibraryFixture f;
    Compiler compiler ("Dumped.pglsl", dumpedSource);
    // The switches have to be set before compile, which does the reporting.
    set (compiler.debug);
    EXPECT_TRUE (compiler.compile (f.library, false));
    std::vector<std::string> information;
    for (auto& message : f.take())
    {
        // The prefix "information: " is 13 characters long, hence the 13 cut off here. Warnings
        // and errors go to the other list, or are dropped when the caller passes none.
        if (message.rfind ("information: ", 0) == 0)
            information.push_back (message.substr (13));
        else if (errors != nullptr)
            errors->push_back (message);
    }
    return information;
}

// With contains left empty only the start counts, because an empty text is found in every string.
bool anyStartsWith (const std::vector<std::string>& messages, const std::string& start, const std::string& contains = {})
{
    for (const auto& m : messages)
        if (m.rfind (start, 0) == 0 && m.find (contains) != std::string::npos)
            return true;
    return false;
}

TEST (CompilerDumps, EachSwitchReportsItsStageAndNoneReportsNothing)
{
    // The baseline: with no switch set there is no information message, so whatever appears below
    // comes from the switches.
    EXPECT_TRUE (dumpsOf ([] (Compiler::DebugSwitches&) {}).empty());

    const auto input = dumpsOf ([] (Compiler::DebugSwitches& d) { d.input = true; });
    EXPECT_EQ (input, std::vector<std::string> { std::string ("Input ===>\n") + dumpedSource });

    const auto tokens = dumpsOf ([] (Compiler::DebugSwitches& d) { d.tokens = true; });
    ASSERT_EQ (tokens.size(), 1u);
    EXPECT_TRUE (anyStartsWith (tokens, "Tokenizer ===>\n", "IDENTIFIER[foo] ")) << tokens[0];

    const auto preprocessor = dumpsOf ([] (Compiler::DebugSwitches& d) { d.preprocessorLog = true; });
    EXPECT_TRUE (anyStartsWith (preprocessor, "Preprocessor Log ===>   accepted.")) << testing::PrintToString (preprocessor);
    // Y is replaced by its tokens but not calculated: the result reads 2 + 3, not 5.
    EXPECT_TRUE (anyStartsWith (preprocessor, "Preprocessor Res ===>\n", "float foo = 2 + 3;"));
    EXPECT_TRUE (anyStartsWith (preprocessor, "Preprocessor Symbols ==>\n", "PP Symbol X => <no-tokens\nPP Symbol Y => 2 + 3\n"))
        << testing::PrintToString (preprocessor);

    const auto ppTokens = dumpsOf ([] (Compiler::DebugSwitches& d) { d.preprocessorTokens = true; });
    EXPECT_TRUE (anyStartsWith (ppTokens, "Preprocessor Tokens ===>\n")) << testing::PrintToString (ppTokens);

    // Two switches at once, to show that their reports do not replace each other.
    const auto printed = dumpsOf ([] (Compiler::DebugSwitches& d) { d.prettyPrint = true; d.parserLog = true; });
    EXPECT_TRUE (anyStartsWith (printed, "Pretty Printer ==>\n", "struct S\n{\n  float k;\n}")) << testing::PrintToString (printed);
    EXPECT_TRUE (anyStartsWith (printed, "Parser Log ===>\n"));
    EXPECT_TRUE (anyStartsWith (printed, "Parser Print ===>\n\ntranslation \n  declaration-list ")) << testing::PrintToString (printed);

    std::vector<std::string> errors;
    // Here silence is the success: neither information nor errors may come from comparing the tree
    // with its copy.
    EXPECT_TRUE (dumpsOf ([] (Compiler::DebugSwitches& d) { d.rewriteCheck = true; }, &errors).empty());
    EXPECT_TRUE (errors.empty()) << "a tree the copy reproduces reports nothing";
}

// Each level of the tree is indented by two more spaces, so the expected start checks the nesting
// as well as the labels.
TEST (CompilerDumps, TheTreeOutlineLabelsEveryNodeAtItsDepth)
{
    auto tree = test::parseGLSL ("float f(float x) { return x * y; }");
    ASSERT_NE (tree, nullptr);
    std::ostringstream text;
    TreePrettyPrinterVisitor printer (text, test::terminals());
    tree->accept (printer);
    const auto outline = text.str();
    EXPECT_EQ (outline.rfind ("\ntranslation \n  function-definition \n    function-prototype \n      type-specifier float", 0), 0u) << outline;
    EXPECT_NE (outline.find ("binary-expression \n"), std::string::npos) << outline;
    // The operator stands on the line of the left operand, so x * y shows x followed by the star.
    EXPECT_NE (outline.find ("primary-expression x * \n"), std::string::npos) << outline;

    auto declared = test::parseGLSL ("float g(float x);\nfloat h = true ? 1.0 : 2.0;");
    ASSERT_NE (declared, nullptr);
    std::ostringstream other;
    TreePrettyPrinterVisitor second (other, test::terminals());
    declared->accept (second);
    // g is the only function in this source and has no body, so a bare prototype carries this
    // label too.
    EXPECT_NE (other.str().find ("\n  function-definition "), std::string::npos) << other.str();
    EXPECT_NE (other.str().find ("condition-expression "), std::string::npos) << other.str();
}

} // namespace
} // namespace pglsl
