/*
 * Covers the library that stores named sources, compiles them on lookup, resolves their includes
 * and merges a common source into the others. Tests add text or files, trigger the work with
 * findSource or compile, and compare the messages that take() hands over and removes. Adding a
 * source reports name conflicts or unreadable files, while parse and include errors appear when it
 * is looked up. The last test reads include texts from class attributes.
 */
#include "CompilerTestSupport.h"

#include "Zek/Core/Class.h"

#include <gtest/gtest.h>

namespace pglsl
{
namespace
{

using Messages = std::vector<std::string>;

TEST (CompilerSourceLibrary, ANameAddedTwiceKeepsItsFirstText)
{
    test::LibraryFixture f;
    EXPECT_TRUE (f.library.addSource ("A.pglsl", "struct First { float a; };"));
    EXPECT_FALSE (f.library.addSource ("A.pglsl", "struct Second { float b; };"));
    EXPECT_EQ (f.take(), Messages { "error: Shader name conflict: A.pglsl, keeping only the first occurence" });

    // This lookup compiles the source, after which its structs are known to the library. Only
    // First may turn up, as the second text was refused.
    ASSERT_NE (f.library.findSource ("A.pglsl"), nullptr);
    EXPECT_TRUE (f.library.hasStruct ("First"));
    EXPECT_FALSE (f.library.hasStruct ("Second"));
}

TEST (CompilerSourceLibrary, AMissingNameIsReportedAndCreatesNoEntry)
{
    test::LibraryFixture f;
    EXPECT_EQ (f.library.findSource ("B.pglsl"), nullptr);
    EXPECT_EQ (f.take(), Messages { "error: Could not find file B.pglsl" });
    // Succeeds without a message only if the failed lookup left nothing under this name; an entry
    // would cause a name conflict.
    EXPECT_TRUE (f.library.addSource ("B.pglsl", "float b;"));
    EXPECT_TRUE (f.take().empty());

    EXPECT_FALSE (f.library.setCommonSource ("Missing.pglsl"));
    EXPECT_EQ (f.library.getCommonSource(), nullptr);
    EXPECT_EQ (f.take(), Messages { "error: Could not find file Missing.pglsl" });
}

// A failed compilation is not remembered as a result: the second lookup parses again and gives one
// error again, instead of a silent null.
TEST (CompilerSourceLibrary, AFailingSourceIsCompiledAndReportedAgainAtEveryLookup)
{
    test::LibraryFixture f;
    f.library.addSource ("Bad.pglsl", "float x = ;");
    for (int lookup = 0; lookup < 2; ++lookup)
    {
        EXPECT_EQ (f.library.findSource ("Bad.pglsl"), nullptr);
        const auto messages = f.take();
        ASSERT_EQ (messages.size(), 1u) << "lookup " << lookup;
        // rfind with position 0 tests for a prefix, so the line and the parser's own wording may
        // vary.
        EXPECT_EQ (messages[0].rfind ("error: Parsing Bad.pglsl: Error in line", 0), 0u) << messages[0];
    }
}

TEST (CompilerSourceLibrary, FilesAreReadWholeAndMissingOnesReported)
{
    test::LibraryFixture f;
    const auto folder = juce::File::createTempFile ("pglsl");
    // createTempFile only picks an unused name, so the folder still has to be created.
    ASSERT_TRUE (folder.createDirectory());
    const auto file = folder.getChildFile ("Light.pglsl");
    ASSERT_TRUE (file.replaceWithText ("struct Light { vec3 colour; };\n"));

    EXPECT_TRUE (f.library.addSourceFile ("Light.pglsl", file));
    ASSERT_NE (f.library.findSource ("Light.pglsl"), nullptr);
    EXPECT_TRUE (f.library.hasStruct ("Light"));

    // A folder exists on disk but is no file to read, so it counts as missing.
    EXPECT_FALSE (f.library.addSourceFile ("Dir.pglsl", folder));
    EXPECT_EQ (f.take(), Messages { "error: File " + folder.getFullPathName().toStdString() + " do not exists" });
    folder.deleteRecursively();
}

// The common functions come before the source's own, so that twice is declared before own calls
// it. Macros carry over too: ONE expands in a source without an include line.
TEST (CompilerSourceLibrary, TheCommonSourceMergesIntoEveryOtherSourceButItself)
{
    test::LibraryFixture f;
    f.library.addSource ("Common.pglsl", "float twice (float x) { return 2.0 * x; }\n#define ONE 1\n");
    ASSERT_TRUE (f.library.setCommonSource ("Common.pglsl"));
    auto* common = f.library.getCommonSource();
    EXPECT_TRUE (common->includes.empty());

    auto* source = f.compile ("Use.pglsl", "float own() { return twice (float (ONE)); }");
    ASSERT_NE (source, nullptr) << ::testing::PrintToString (f.messages);
    ASSERT_EQ (source->includes, std::vector<Compiler*> { common });
    ASSERT_EQ (source->functions.size(), 2u);
    EXPECT_EQ (source->functions[0]->prototype->name->text, "twice");
    EXPECT_EQ (source->functions[1]->prototype->name->text, "own");
    EXPECT_TRUE (f.take().empty());

    // Clearing the library deletes the common source too: later sources compile without it.
    f.library.clear();
    EXPECT_EQ (f.library.getCommonSource(), nullptr);
    auto* alone = f.compile ("Alone.pglsl", "float own() { return 1.0; }");
    ASSERT_NE (alone, nullptr);
    EXPECT_TRUE (alone->includes.empty());
    EXPECT_EQ (alone->functions.size(), 1u);
}

TEST (CompilerSourceLibrary, ASourceOfMacrosOnlyCompilesAndItsMacrosExpandWhereItIsUsed)
{
    // Blanks, comments and directives only: nothing is left for the grammar, which is no failure.
    test::LibraryFixture f;
    f.library.addSource ("Constants.pglsl", "#ifndef CONSTANTS_PGLSL\n#define CONSTANTS_PGLSL\n// The step.\n/* of differences */\n"
                                            "#define STEP 0.001\n#endif\n");
    ASSERT_TRUE (f.library.setCommonSource ("Constants.pglsl"));
    auto* constants = f.library.getCommonSource();
    // A translation that is present but empty tells a source of macros from one that failed to
    // parse.
    ASSERT_NE (constants->translation, nullptr);
    EXPECT_TRUE (constants->translation->declarations.empty());

    auto* merged = f.compile ("Merged.pglsl", "float step() { return STEP; }");
    ASSERT_NE (merged, nullptr) << ::testing::PrintToString (f.messages);
    // This compiler is not stored in the library but takes its include from there. The guarded
    // file leaves no text of its own; what remains is the line break after the directive and STEP
    // replaced by 0.001.
    Compiler included ("Included.pglsl", "#include \"Constants.pglsl\"\nfloat k = STEP * 2.0;\n");
    EXPECT_EQ (included.preprocess (f.library, false), "\nfloat k = 0.001 * 2.0;\n");
    EXPECT_TRUE (f.take().empty());

    // Text that is not a declaration still fails to parse.
    EXPECT_EQ (f.compile ("Broken.pglsl", "// a comment, then\nfloat ;;; x"), nullptr);
    EXPECT_FALSE (f.take().empty());
}

// The error names the source that is entered a second time. Starting from A, the path runs A, B
// and A again, so A is reported and not B, whose directive closes the circle.
TEST (CompilerSourceLibrary, IncludeCyclesEndWithAnErrorNamingTheSource)
{
    test::LibraryFixture f;
    f.library.addSource ("Self.pglsl", "#include \"Self.pglsl\"\nfloat a;\n");
    f.library.addSource ("A.pglsl", "#include \"B.pglsl\"\nfloat a;\n");
    f.library.addSource ("B.pglsl", "#include \"A.pglsl\"\nfloat b;\n");

    f.library.findSource ("Self.pglsl");
    auto messages = f.take();
    // Searches the list instead of comparing it whole, since a broken include may bring further
    // messages.
    EXPECT_NE (std::find (messages.begin(), messages.end(), "error: Include cycle: Self.pglsl"), messages.end())
        << ::testing::PrintToString (messages);

    f.library.findSource ("A.pglsl");
    messages = f.take();
    EXPECT_NE (std::find (messages.begin(), messages.end(), "error: Include cycle: A.pglsl"), messages.end())
        << ::testing::PrintToString (messages);
}

TEST (CompilerSourceLibrary, IncludesNestedTooDeeplyEndWithAnError)
{
    test::LibraryFixture f;
    // Six sources more than the limit. With 64, the chain runs from C0 to C69, and each source
    // includes the next except the last, which includes nothing.
    const int chain = SourceLibrary::maxIncludeDepth + 6;
    for (int i = 0; i < chain; ++i)
        f.library.addSource ("C" + std::to_string (i) + ".pglsl",
                             (i + 1 < chain ? "#include \"C" + std::to_string (i + 1) + ".pglsl\"\n" : std::string())
                                 + "float v" + std::to_string (i) + ";\n");

    f.library.findSource ("C0.pglsl");
    const auto messages = f.take();
    // Counting from C0, the sources up to C63 fit, so the first one refused is C64.
    const auto expected = "error: Includes nested deeper than 64 sources: C" + std::to_string (SourceLibrary::maxIncludeDepth) + ".pglsl";
    EXPECT_NE (std::find (messages.begin(), messages.end(), expected), messages.end()) << ::testing::PrintToString (messages);

    // The sources beyond the limit were not compiled and still compile on their own.
    EXPECT_NE (f.library.findSource ("C" + juce::String (chain - 1) + ".pglsl"), nullptr);
}

// The smallest class that can carry attributes; it has no base and creates nothing.
struct ClassWithAttributes : zek::Class
{
    zek::Class* getBaseClass() override { return nullptr; }
    zek::Object* createInstance() override { return nullptr; }
};

// An include's name is the attribute name without its shaderInclude prefix, plus .pglsl, so
// shaderIncludeHSL gives HSL.pglsl. Three attributes must not appear: the origin path, the count
// because it is a number, and shaderSourceCode because its prefix differs.
TEST (CompilerSourceLibrary, ClassIncludesSkipTheirOriginAndNonStringAttributes)
{
    ClassWithAttributes cls;
    cls.setAttribute ("shaderIncludeHSL", zek::makeState (juce::String ("vec3 hsl (vec3 c) { return c; }")));
    cls.setAttribute ("shaderIncludeHSLOrigin", zek::makeState (juce::String ("/src/HSL.pglsl")));
    cls.setAttribute ("shaderIncludeCount", zek::makeState (3));
    cls.setAttribute ("shaderSourceCode", zek::makeState (juce::String ("float a;")));

    const auto includes = getShaderIncludes (cls);
    ASSERT_EQ (includes.size(), 1u);
    EXPECT_EQ (includes[0].first, "HSL.pglsl");
    EXPECT_EQ (includes[0].second, "vec3 hsl (vec3 c) { return c; }");
    EXPECT_EQ (getShaderIncludeSource (cls, "HSL.pglsl"), includes[0].second);
    EXPECT_EQ (getShaderIncludeSource (cls, "HSLOrigin.pglsl"), "");

    // The bare prefix is accepted as well and leaves nothing before the extension.
    cls.setAttribute ("shaderInclude", zek::makeState (juce::String ("x")));
    EXPECT_EQ (getShaderIncludes (cls).back().first, ".pglsl");
}

} // namespace
} // namespace pglsl
