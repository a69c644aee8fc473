/*
 * Runs whole sources through the compiler and checks what it leaves behind: include links, macros,
 * registered globals, structs, functions and layouts, and the messages. Each test has its own
 * LibraryFixture, whose library keeps the sources and type names between compilations and whose
 * recorder collects the messages. Calling take empties that record, so a later check sees only
 * what was reported since the previous one.
 */
#include "CompilerTestSupport.h"

#include <gtest/gtest.h>

namespace pglsl
{
namespace
{

using Messages = std::vector<std::string>;

// Includes the same source twice, to separate the list of includes, which keeps both entries, from
// the linked functions, which appear once.
TEST (CompilerDriver, AnIncludeLeavesAnEmptyLineAndLinksTheIncludedSourceOnce)
{
    test::LibraryFixture f;
    f.library.addSource ("Helpers.pglsl", "#define SCALE 2.0\nfloat helper (float x) { return x * SCALE; }\n");
    f.library.addSource ("Main.pglsl", "#include \"Helpers.pglsl\"\n#include \"Helpers.pglsl\"\n"
                                       "float own (float y) { return helper (y) * SCALE; }\n");
    auto& main = *f.library.findSource ("Main.pglsl") ;
    auto* helpers = f.library.findSource ("Helpers.pglsl");
    ASSERT_NE (helpers, nullptr);
    EXPECT_EQ (main.includes, (std::vector<Compiler*> { helpers, helpers }));
    // One helper plus own makes 2; linking at every include would give 3.
    ASSERT_EQ (main.functions.size(), 2u);
    // Compares pointers: the includer refers to the very function the included source holds, not
    // to a copy of it.
    EXPECT_EQ (main.functions[0], helpers->functions[0]);
    EXPECT_EQ (main.functions[1]->prototype->name->text, "own");
    EXPECT_TRUE (f.take().empty()) << ::testing::PrintToString (f.messages);

    // The directives' lines stay, empty, so that later lines keep their numbers; the macro of the
    // include expands in the including source.
    Compiler again ("Again.pglsl", "#include \"Helpers.pglsl\"\nfloat k = SCALE;\n");
    EXPECT_EQ (again.preprocess (f.library, false), "\nfloat k = 2.0;\n");
}

TEST (CompilerDriver, ASourceOfMacrosAloneCompilesEmptyAndGivesItsMacrosToItsIncluders)
{
    test::LibraryFixture f;
    f.library.addSource ("Constants.pglsl", "#ifndef CONSTANTS\n#define CONSTANTS\n// Shared numbers.\n/* two */\n#define STEP 0.001\n#endif\n");
    auto* main = f.compile ("UsesConstants.pglsl", "#include \"Constants.pglsl\"\nfloat step() { return STEP; }\n");
    ASSERT_NE (main, nullptr) << ::testing::PrintToString (f.messages);
    EXPECT_TRUE (f.take().empty()) << ::testing::PrintToString (f.messages);

    auto* constants = f.library.findSource ("Constants.pglsl");
    ASSERT_NE (constants, nullptr);
    // An existing translation with no declarations is what tells an empty source from a failed
    // one, which has a null translation.
    ASSERT_NE (constants->translation, nullptr);
    EXPECT_TRUE (constants->translation->declarations.empty());
    // Only step counts, since the included source has no functions to link.
    EXPECT_EQ (main->functions.size(), 1u);

    // A comment left open is still the parser's to report.
    Compiler open ("Open.pglsl", "/* never closed\n");
    EXPECT_FALSE (open.compile (f.library, true));
    EXPECT_EQ (f.take().size(), 1u);
}

TEST (CompilerDriver, AFailedParseIsAnErrorAndLeavesNoTranslation)
{
    test::LibraryFixture f;
    Compiler compiler ("X.pglsl", "void f() {\n  x = ;\n}\n");
    EXPECT_FALSE (compiler.compile (f.library, true));
    EXPECT_EQ (compiler.translation, nullptr);
    const auto messages = f.take();
    ASSERT_EQ (messages.size(), 1u);
    // Searching backwards from position 0 can only match at the start, so this checks the
    // beginning of the message and leaves the parser's further wording open. The faulty assignment
    // is on the second line of the source.
    EXPECT_EQ (messages[0].rfind ("error: Parsing X.pglsl: Error in line 2", 0), 0u) << messages[0];
}

// The condition divides by zero. One error comes out, yet the source compiles and the declaration
// after the block is registered; whether a is kept is not checked.
TEST (CompilerDriver, ABrokenDirectiveIsReportedAndCompilationGoesOn)
{
    test::LibraryFixture f;
    auto* compiler = f.compile ("P.pglsl", "#if 1 / 0\nfloat a;\n#endif\nfloat b;\n");
    const auto messages = f.take();
    ASSERT_EQ (messages.size(), 1u) << ::testing::PrintToString (messages);
    EXPECT_EQ (messages[0].rfind ("error: Preprocessing P.pglsl: ", 0), 0u) << messages[0];
    ASSERT_NE (compiler, nullptr);
    // findVariable gives an index, so 0 already means found.
    EXPECT_GE (compiler->globals.findVariable ("b"), 0);
}

// One source holds each kind of top-level item, so that an item landing in the wrong list shows up
// in the counts.
TEST (CompilerDriver, TopLevelItemsAreRegisteredByTheirKind)
{
    test::LibraryFixture f;
    auto* compiler = f.compile ("Geo.pglsl", "layout(triangles) in;\n"
                                             "layout(line_strip, max_vertices = 4) out;\n"
                                             "layout(location = 0) in vec3 position;\n"
                                             "struct S { float a; } s;\n"
                                             "uniform float gain;\n"
                                             "float f() { return 1.0; }\n"
                                             "float g();\n");
    ASSERT_NE (compiler, nullptr) << ::testing::PrintToString (f.messages);
    EXPECT_EQ (compiler->layouts.size(), 2u);
    EXPECT_EQ (compiler->findDeclaredStruct ("S"), f.library.findStruct ("S"));
    EXPECT_EQ (compiler->findDeclaredStruct ("s"), nullptr);
    // Only position and gain count as globals: the s declared together with struct S is not among
    // them.
    ASSERT_EQ (compiler->globals.getNumVariables(), 2u);
    EXPECT_EQ (compiler->globals.getVariableName (0), "position");
    EXPECT_EQ (compiler->globals.getVariableName (1), "gain");
    // The prototype g has no body and is not counted.
    ASSERT_EQ (compiler->functions.size(), 1u);

    const ConstantToken* value = nullptr;
    // The flag picks the direction, true for in and false for out. max_vertices is on the out
    // layout, so asking with false finds it and asking with true does not.
    EXPECT_TRUE (compiler->findLayoutValue ("max_vertices", false, &value));
    ASSERT_NE (value, nullptr);
    EXPECT_EQ (value->text, "4");
    EXPECT_FALSE (compiler->hasLayoutValue ("max_vertices", true));
    EXPECT_TRUE (compiler->hasLayoutValue ("triangles", true));
    EXPECT_TRUE (compiler->findLayoutValue ("triangles", true, &value));
    // An identifier without a value is found but sets value to null. The pointer still held the
    // token for 4 from the call before, so this shows that it is overwritten.
    EXPECT_EQ (value, nullptr);
    // location belongs to the variable position, not to a layout declaration, so it is not found.
    EXPECT_FALSE (compiler->hasLayoutValue ("location", true));

    // A layout declaration without storage qualifier has no direction: it answers neither.
    auto* undirected = f.compile ("Undirected.pglsl", "layout(std140);\n");
    ASSERT_NE (undirected, nullptr) << ::testing::PrintToString (f.messages);
    EXPECT_EQ (undirected->layouts.size(), 1u);
    EXPECT_FALSE (undirected->hasLayoutValue ("std140", true));
    EXPECT_FALSE (undirected->hasLayoutValue ("std140", false));
}

// Compiling again must succeed without parsing anew: the globals and functions point into the
// tree, and a replaced tree would leave them dangling.
TEST (CompilerDriver, ACompiledSourceKeepsTheTreeItsDeclarationsPointInto)
{
    test::LibraryFixture f;
    auto* compiler = f.compile ("Once.pglsl", "float a;\nfloat f() { return a; }\n");
    ASSERT_NE (compiler, nullptr);
    auto* tree = compiler->translation.get();
    EXPECT_TRUE (compiler->compile (f.library, true));
    EXPECT_EQ (compiler->translation.get(), tree);
    // Still 1 after the second call; registering the globals again would have raised the count or
    // reported a duplicate.
    EXPECT_EQ (compiler->globals.getNumVariables(), 1u);
    EXPECT_EQ (compiler->globals.getVariableName (0), "a");
    EXPECT_EQ (compiler->functions.size(), 1u);
    EXPECT_TRUE (f.take().empty());
}

TEST (CompilerDriver, TypeNamesLearntInOneSourceStayForTheNext)
{
    test::LibraryFixture f;
    ASSERT_NE (f.compile ("Light.pglsl", "struct Light { vec3 colour; };"), nullptr);
    auto* user = f.compile ("Scene.pglsl", "uniform Light key;");
    ASSERT_NE (user, nullptr) << ::testing::PrintToString (f.messages);
    // Kind 3 is what a single variable of a struct type gets, so Light was recognised as the
    // struct from the other source.
    EXPECT_EQ (user->globals.getVariableKind (0), 3);

    // Registers the bare name with no struct behind it, which is enough for the declaration to
    // parse.
    f.library.addTypeNames ({ "Extra" });
    EXPECT_NE (f.compile ("Extra.pglsl", "Extra e;"), nullptr) << ::testing::PrintToString (f.messages);
}

} // namespace
} // namespace pglsl
