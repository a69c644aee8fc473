/*
 * Pins down, character by character, the text that toGLSL and toPrototypeText write for syntax
 * trees. Trees come mostly from parsing short sources, and for raw code and annotations they are
 * built by hand. A last test prints the files of a corpus folder, parses the result and prints it
 * again, which shows that the printer's output is valid input for the parser and does not change
 * on a second pass.
 */
#include "Pglsl/Compiler/GLSLPrettyPrinter.h"
#include "CompilerTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace pglsl
{
namespace
{

// Parses and prints in one step. The parser's log goes into the failure message together with the
// source, so a rejected text shows its reason.
std::string reprint (const std::string& source)
{
    std::string log;
    auto translation = test::parseGLSL (source, &log);
    EXPECT_NE (translation, nullptr) << source << "\n" << log;
    return toGLSL (translation.get(), test::terminals());
}

struct PrintCase
{
    const char* what;
    const char* source;
    const char* printed;
};

TEST (CompilerGLSLPrettyPrinter, WritesEachConstructInItsLayout)
{
    // Blanks and line breaks count. A qualifier brings its own trailing blank, which leaves `in ;`
    // when no type follows. A function definition ends with an empty line, a prototype does not.
    // In a switch only the first statement shares the line of its label: `break;` starts a new
    // one.
    const PrintCase cases[] = {
        { "struct", "struct S { float a; };", "struct S\n{\n  float a;\n};\n" },
        { "struct with a declarator", "struct S { float a; } s, t;", "struct S\n{\n  float a;\n} s, t;\n" },
        { "function with a blank line after it", "void f() { x = 1; }", "void f()\n{\n  x = 1;\n}\n\n" },
        { "if without block goes one level deeper, a block stays",
          "void f() { if (a) b = 1; if (a) { b = 2; } }",
          "void f()\n{\n  if (a)\n    b = 1;\n  if (a)\n  {\n    b = 2;\n  }\n}\n\n" },
        { "else if nests one level deeper each time",
          "void f() { if (a) x = 1; else if (b) x = 2; else x = 3; }",
          "void f()\n{\n  if (a)\n    x = 1;\n  else\n    if (b)\n      x = 2;\n    else\n      x = 3;\n}\n\n" },
        { "do with a block: empty line before while",
          "void f() { do { i++; } while (i < 3); }",
          "void f()\n{\n  do\n  {\n    i++;\n  }\n\n  while (i < 3);\n}\n\n" },
        { "for with a declaration: the condition starts a line",
          "void f() { for (int i = 0; i < 4; ++i) s += i; }",
          "void f()\n{\n  for (int i = 0;\n  i < 4; ++i)\n    s += i;\n}\n\n" },
        { "switch: labels and their statement share a line",
          "void f() { switch (k) { case 1: x = 1; break; default: x = 2; } }",
          "void f()\n{\n  switch (k)\n  {\n    case 1: x = 1;\n    break;\n    default: x = 2;\n  }\n}\n\n" },
        { "qualifier-only layout declaration", "layout(triangles) in;", "layout (triangles) in ;\n" },
        { "layout with values", "layout(line_strip, max_vertices = 4) out;", "layout (line_strip, max_vertices = 4) out ;\n" },
        { "array variable with size and initializer", "const float w[2] = float[2](0.5, 0.25);",
          "const float w[2] = float[2](0.5, 0.25);\n" },
        { "array type", "float[4] w;", "float[4] w;\n" },
        { "precision statement", "precision highp float;", "precision highp float;\n" },
        { "precision on a declaration", "highp float x;", "highp float x;\n" },
        { "qualifiers in GLSL's order", "flat out int k;", "flat out int k;\n" },
        { "conditional, unary, calls, fields and subscripts", "void f() { y = -a.x + (b ? c[1] : t.f(1, 2)); }",
          "void f()\n{\n  y = -a.x + (b ? c[1] : t.f(1, 2));\n}\n\n" },
        { "prototype and jumps", "float g(in vec3 n, float k[2]); void h() { discard; return; }",
          "float g(in vec3 n, float k[2]);\nvoid h()\n{\n  discard;\n  return;\n}\n\n" },
        { "uniform block with its instance", "uniform Lights { vec4 colour; } lights[2];",
          "uniform Lights\n{\n  vec4 colour;\n} lights[2];\n" },
        { "invariant first", "invariant out vec4 p;", "invariant out vec4 p;\n" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (reprint (c.source), c.printed) << c.what;
}

TEST (CompilerGLSLPrettyPrinter, PrototypeTextLeavesOutParameterNamesAndKeepsArraySizes)
{
    auto first = test::parseGLSL ("vec4 shade(in vec3 n, float k[2]) { return vec4(1.0); }");
    auto renamed = test::parseGLSL ("vec4 shade(in vec3 normal, float weights[2]) { return vec4(0.0); }");
    auto otherQualifier = test::parseGLSL ("vec4 shade(out vec3 n, float k[2]) { return vec4(1.0); }");
    // All three must have parsed, since the lambda below dereferences them.
    ASSERT_TRUE (first != nullptr && renamed != nullptr && otherQualifier != nullptr);

    // Reads the first declaration only, so each source has to begin with a function definition.
    auto prototypeOf = [] (GLSLTranslation& t, bool withReturn)
    {
        auto* definition = dynamic_cast<GLSLFunctionDefinition*> (t.declarations.front().get());
        return toPrototypeText (definition->prototype.get(), test::terminals(), withReturn);
    };
    // The blank that would precede the name stays, giving `vec3 ,`, and the array size follows its
    // type directly.
    EXPECT_EQ (prototypeOf (*first, true), "vec4 shade(in vec3 , float [2])");
    EXPECT_EQ (prototypeOf (*first, false), "shade(in vec3 , float [2])");
    // Renamed parameters give the same text, so it can be used to recognise one signature across
    // declarations. A changed qualifier, as in the next line, makes a different one.
    EXPECT_EQ (prototypeOf (*renamed, true), prototypeOf (*first, true));
    EXPECT_NE (prototypeOf (*otherQualifier, true), prototypeOf (*first, true));
}

TEST (CompilerGLSLPrettyPrinter, RawCodeIsCopiedAtTheIndentationAndAnnotationsAreNotWritten)
{
    auto list = std::make_unique<GLSLStatementList> (std::make_unique<GLSLRawCodeStatement> ("gl_Position = p;\n"));
    // This piece has no line break at its end, so the next one continues the same line and gets no
    // indentation: the result is `  a = 1; b = 2;`. Indentation is written only at the start of a
    // line.
    list->statements.push_back (std::make_unique<GLSLRawCodeStatement> ("a = 1;"));
    list->statements.push_back (std::make_unique<GLSLRawCodeStatement> (" b = 2;\n"));
    GLSLCompoundStatement block (std::move (list), true);
    EXPECT_EQ (toGLSL (&block, test::terminals()), "{\n  gl_Position = p;\n  a = 1; b = 2;\n}\n");

    // The tokens are handed over by address, so they are declared ahead of the variable and
    // outlive it.
    const StringGenericToken name (GLSLSymbols::identifier, "position");
    const StringGenericToken semantic (GLSLSymbols::identifier, "POSITION");
    // The semantic is stored on the variable, yet only "position" is printed.
    GLSLVariable variable (&name, false, nullptr, nullptr, &semantic);
    EXPECT_EQ (toGLSL (&variable, test::terminals()), "position");
}

TEST (CompilerGLSLPrettyPrinter, EveryCorpusFileReadsTheSameWhenPrintedParsedAndPrintedAgain)
{
    const std::filesystem::path folder = std::filesystem::path (ZEK_SOURCE_ROOT) / "Benchmarks" / "GlslCorpus";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator (folder))
    {
        // Binary mode keeps the line ends as they are in the file.
        std::ifstream file (entry.path(), std::ios::binary);
        std::string source ((std::istreambuf_iterator<char> (file)), std::istreambuf_iterator<char>());
        // Cuts a leading version line up to and including its line break, before the text reaches
        // the parser. A version line further down is left alone.
        if (source.rfind ("#version", 0) == 0)
            source = source.substr (source.find ('\n') + 1);

        // The first print may differ from the file in layout, so the file itself is no yardstick.
        // From then on the text has to stay fixed: printing the parsed `once` must give `once`
        // again.
        const auto once = reprint (source);
        const auto twice = reprint (once);
        // Two empty texts would compare equal, so this keeps a printer that writes nothing from
        // passing.
        EXPECT_FALSE (once.empty()) << entry.path();
        EXPECT_EQ (once, twice) << entry.path();
        ++files;
    }
    // An empty folder would skip the loop and pass without checking anything.
    EXPECT_GT (files, 0) << "no corpus in " << folder;
}

} // namespace
} // namespace pglsl
