/*
 * Checks the GLSL text that emission writes for shader stages. Corpus programs are compiled into a
 * fixture's library and emitted as one text per stage, which is either handed to the external
 * glslangValidator or searched for expected snippets. The other tests build trees of
 * ShaderStructValue by hand, wrap them in a ShaderSignature and emit a single stage, to reach the
 * nesting bound and the failure messages. Messages pile up in the fixture until take() is called,
 * so tests that compare emission errors take the compile messages first.
 */
#include "CompilerTestSupport.h"

#include "PglslCorpus/PglslCorpusPrograms.h"

#include <gtest/gtest.h>

namespace pglsl
{
namespace
{

using Stages = std::vector<std::pair<std::string, std::string>>;

/** glslangValidator -l over the stage files; its exit code and output. */
std::pair<int, std::string> validate (const std::string& programName, const Stages& stages)
{
    // The random Uuid gives each call its own folder, so parallel or repeated runs never overwrite
    // each other's stage files.
    auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("PglslEmission-" + juce::Uuid().toString());
    folder.createDirectory();
    // With -l the files are linked as one program, so a mismatch between the outputs of one stage
    // and the inputs of the next is found too, not just errors within a file.
    juce::StringArray command { "glslangValidator", "-l" };
    for (const auto& [extension, text] : stages)
    {
        // The validator derives the stage from the file extension, so the first half of each pair
        // must be one it knows, such as "vert", "geom" or "frag".
        auto file = folder.getChildFile (juce::String (programName) + "." + juce::String (extension));
        file.replaceWithText (juce::String (text));
        command.add (file.getFullPathName());
    }
    juce::ChildProcess process;
    // A tool that cannot be started gives -1, which the caller's check against 0 turns into a test
    // failure rather than a silent skip.
    if (! process.start (command))
    {
        folder.deleteRecursively();
        return { -1, "glslangValidator could not be started" };
    }
    // The output is drained before the wait: a child blocked on a full pipe would never exit if
    // the wait came first. The timeout therefore only covers the time between the end of the
    // output and the exit.
    const auto output = process.readAllProcessOutput().toStdString();
    process.waitForProcessToFinish (60000);
    const auto exitCode = (int) process.getExitCode();
    folder.deleteRecursively();
    return { exitCode, output };
}

TEST (CompilerEmission, EveryCorpusProgramEmitsStagesThatGlslangLinks)
{
    // Each program is emitted with folding on and off, and both texts have to link.
    for (bool folding : { true, false })
        for (const auto& program : corpus::programs (folding))
        {
            // A new library for each program keeps the structs and messages of one from reaching
            // the next.
            test::LibraryFixture f;
            corpus::addSources (f.library, program);
            Stages stages;
            // The streamed f.take() is evaluated only when the assertion fails, so on success the
            // next line still sees each message of the emission. The assertion ends the whole test
            // because the steps below need filled stages.
            ASSERT_TRUE (corpus::emitProgram (f.library, program, stages)) << program.name << testing::PrintToString (f.take());
            EXPECT_TRUE (f.take().empty()) << program.name;
            // Searching backwards from position 0 can only match at the very start, which makes
            // this a prefix test: 0 means the version line and its blank line come first.
            for (const auto& stage : stages)
                EXPECT_EQ (stage.second.rfind ("#version 330 core\n\n", 0), 0u) << program.name << "." << stage.first;
            const auto [exitCode, output] = validate (program.name, stages);
            EXPECT_EQ (exitCode, 0) << program.name << (folding ? " folded\n" : "\n") << output << "\n"
                                    << stages.back().second;
        }
}

// Returns the text of the first stage with this extension.
std::string stageText (const Stages& stages, const std::string& extension)
{
    for (const auto& [e, text] : stages)
        if (e == extension)
            return text;
    // A missing stage gives an empty text, so a check that expects to find something in it fails.
    return {};
}

TEST (CompilerEmission, TheTextHoldsWhatMainReachesInCallOrder)
{
    test::LibraryFixture f;
    // The programs are picked by their position in this list, so reordering the corpus breaks the
    // expectations below. `stages` is reused for all four, and as stageText returns the first
    // match, emission has to replace the previous program's entries.
    const auto all = corpus::programs();
    Stages stages;
    corpus::addSources (f.library, all[0]);
    ASSERT_TRUE (corpus::emitProgram (f.library, all[0], stages));
    const auto fragment = stageText (stages, "frag");
    EXPECT_NE (fragment.find ("  FragmentOutput res = Blur_pglslMain(fragmentShader, FragmentInput(var_uv, var_layer));\n"
                              "  color = res.color;\n"),
               std::string::npos)
        << fragment;
    // GLSL does not interpolate integers, so an integer input of the fragment stage must be
    // declared flat.
    EXPECT_NE (fragment.find ("flat in int var_layer;"), std::string::npos);
    EXPECT_EQ (fragment.find ("unused"), std::string::npos) << "an unreached free function is left out";
    const auto overloadFloat = fragment.find ("float weight(float x)");
    const auto overloadInt = fragment.find ("float weight(int k)");
    const auto caller = fragment.find ("Blur_pglslMain(const Blur _this_");
    // Both positions must be real before they are compared: npos is the largest size_t and would
    // win the std::max below.
    ASSERT_NE (overloadFloat, std::string::npos) << fragment;
    ASSERT_NE (overloadInt, std::string::npos) << fragment;
    EXPECT_LT (std::max (overloadFloat, overloadInt), caller) << "callees come before their callers";
    // The search starts one character past the earlier overload and must land on the later one, so
    // any other `float weight` between the two fails the check.
    EXPECT_EQ (fragment.find ("float weight", std::min (overloadFloat, overloadInt) + 1), std::max (overloadFloat, overloadInt))
        << "overloads sit together";
    // The match stops at the first semicolon, which leaves the line layout of the loop condition
    // open.
    EXPECT_NE (fragment.find ("for (int k = -3;"), std::string::npos) << fragment;
    // The nine decimals are part of the match, so a change in how constants are formatted shows up
    // here.
    EXPECT_NE (fragment.find ("weight(k) * -0.250000000"), std::string::npos) << fragment;
    EXPECT_NE (fragment.find ("vec2 uv = vec2(f.uv.x, 1.0 - f.uv.y);"), std::string::npos) << fragment;
    // Including the closing brace pins the assignment as the last statement of its block.
    EXPECT_NE (stageText (stages, "vert").find ("gl_Position = vec4(res.position.xyz, 1.0);\n}"), std::string::npos);

    test::LibraryFixture lights;
    corpus::addSources (lights.library, all[1]);
    ASSERT_TRUE (corpus::emitProgram (lights.library, all[1], stages));
    const auto scene = stageText (stages, "frag");
    // The elements of `lights` become separate numbered members, because a GLSL array can hold
    // only one type. The two spots even get a struct each, Spot and Spot_1.
    EXPECT_NE (scene.find ("struct Scene\n{\n  Spot lights_0;\n  Spot_1 lights_1;\n  Point lights_2;\n  mat3 frame;\n}"), std::string::npos)
        << scene;
    EXPECT_NE (scene.find ("float w[3];"), std::string::npos);
    // A method becomes a free function prefixed with its struct's name and takes the object as
    // first argument. Element 1 has type Spot_1, so the call goes to Spot_1_shade and not to the
    // function of Spot. The brackets around both factors belong to the expected text.
    EXPECT_NE (scene.find ("Spot_1_shade(_this_.lights_1, ((vec3(f.uv, 1.0)) * (_this_.frame)))"), std::string::npos) << scene;

    test::LibraryFixture spread;
    corpus::addSources (spread.library, all[2]);
    ASSERT_TRUE (corpus::emitProgram (spread.library, all[2], stages));
    const auto geometry = stageText (stages, "geom");
    EXPECT_NE (geometry.find ("/// Layouts ///\nlayout (triangles) in ;\n"), std::string::npos) << geometry;
    EXPECT_NE (geometry.find ("EmitVertex();}"), std::string::npos);
    EXPECT_NE (stageText (stages, "vert").find ("flat out int vargs_layer;"), std::string::npos);

    test::LibraryFixture custom;
    corpus::addSources (custom.library, all[3]);
    ASSERT_TRUE (corpus::emitProgram (custom.library, all[3], stages));
    const auto effect = stageText (stages, "frag");
    // The struct has to be declared ahead of the uniform that uses it, as GLSL has no forward use
    // of types.
    EXPECT_NE (effect.find ("/// Dependent structs ///\nstruct Globals\n"), std::string::npos) << effect;
    EXPECT_NE (effect.find ("uniform Globals globals;\n"), std::string::npos) << effect;
}

TEST (CompilerEmission, ShaderValuesNestNoDeeperThanTheBound)
{
    // Each link holds the next through an interface member: a chain of values as deep as one likes.
    const char* const source = "interface Link { float f(); };\n"
                               "struct Chain : Link { Link next; float f() { return next.f() + 1.0; } };\n"
                               "struct End : Link { float f() { return 1.0; } };\n"
                               "struct Head { Link first; FragmentOutput pglslMain(FragmentInput v) { return FragmentOutput(vec4(first.f())); } };";
    // Below Head lie `links` Chains and one End, so links + 1 values. With maxNesting - 1 links
    // that is exactly maxNesting, the deepest tree accepted. One more link pushes End past the
    // bound, and at four times the bound a Chain is the first value beyond it.
    for (const int links : { GLSLEmitter::maxNesting - 1, GLSLEmitter::maxNesting, 4 * GLSLEmitter::maxNesting })
    {
        SCOPED_TRACE (links);
        test::LibraryFixture f;
        f.compile ("Stages.pglsl", corpus::stageStructs);
        f.compile ("Chain.pglsl", source);
        // Drops what compiling reported, so that only messages of the emission are compared below.
        f.take();

        // The chain is built from the inside out: each new link takes ownership of the chain so
        // far and then becomes the chain itself, until Head takes the whole of it.
        auto value = std::make_unique<ShaderStructValue> (f.library.findStruct ("End"));
        for (int i = 0; i < links; ++i)
        {
            auto link = std::make_unique<ShaderStructValue> (f.library.findStruct ("Chain"));
            link->addStruct ("next", std::move (value));
            value = std::move (link);
        }
        auto head = std::make_unique<ShaderStructValue> (f.library.findStruct ("Head"));
        head->addStruct ("first", std::move (value));
        ShaderSignature signature (std::move (head), false, nullptr, true);

        std::ostringstream text;
        const bool emitted = emitShaderStage (f.library, signature, 2, text);
        auto messages = f.take();
        // Keeps only messages that start with "error: ", so other kinds of message do not disturb
        // the exact comparison.
        messages.erase (std::remove_if (messages.begin(), messages.end(), [] (const std::string& m) { return m.rfind ("error: ", 0) != 0; }),
                        messages.end());
        if (links < GLSLEmitter::maxNesting)
        {
            EXPECT_TRUE (emitted);
            EXPECT_TRUE (messages.empty()) << testing::PrintToString (messages);
            EXPECT_NE (text.str().find ("void main()"), std::string::npos);
        }
        else
        {
            EXPECT_FALSE (emitted);
            // The first value past the bound is named.
            EXPECT_EQ (messages, std::vector<std::string> { links == GLSLEmitter::maxNesting ? "error: Shader values of End nest too deep"
                                                                                             : "error: Shader values of Chain nest too deep" });
            // Only main has to be absent. The stream may already hold text written before the
            // failure, which is not checked.
            EXPECT_EQ (text.str().find ("void main()"), std::string::npos);
        }
    }
}

TEST (CompilerEmission, FailuresAreReportedAndEmitNothingFurther)
{
    // One failing emission: the source to compile, the struct to instantiate and the exact errors
    // expected, in order.
    struct Case
    {
        const char* what;
        const char* source;
        // Name of the root struct, optionally followed by "+null" or "+empty", which selects what
        // the test stores in its member m.
        const char* root;
        std::vector<std::string> messages;
    };
    // In the recursion case the prototype of a lets b call it before its definition, which closes
    // the cycle a, b, a. GLSL forbids recursion, so no order with callees first exists.
    const Case cases[] = {
        { "interface root", "interface I { float f(); };", "I", { "error: Cannot instantiate interface I" } },
        { "interface member without value", "interface I { float f(); };\nstruct S { I m; FragmentOutput pglslMain(FragmentInput v) { return FragmentOutput(vec4(0.0)); } };",
          "S", { "error: Missing pointer value for S::m" } },
        { "null list element", "interface I { float f(); };\nstruct A : I { float f() { return 1.0; } };\nstruct S { I m[2]; FragmentOutput pglslMain(FragmentInput v) { return FragmentOutput(vec4(0.0)); } };",
          "S+null", { "error: Missing pointer value for S::m" } },
        { "empty entry for a single member", "interface I { float f(); };\nstruct S { I m; FragmentOutput pglslMain(FragmentInput v) { return FragmentOutput(vec4(0.0)); } };",
          "S+empty", { "error: Missing type inline for variable 'S::m'" } },
        { "recursion",
          "float a(float x);\nfloat b(float x) { return a(x); }\nfloat a(float x) { return b(x); }\n"
          "struct S { float k; FragmentOutput pglslMain(FragmentInput v) { return FragmentOutput(vec4(a(k))); } };",
          "S", { "error: Cyclic dependency in functions" } },
    };
    for (const auto& c : cases)
    {
        test::LibraryFixture f;
        f.compile ("Stages.pglsl", corpus::stageStructs);
        f.compile ("S.pglsl", c.source);
        f.take();
        // Held as std::string so that the comparisons below compare text and not pointers.
        const std::string root = c.root;
        // "S+null" is cut to "S". Without a plus sign find gives npos, and substr then keeps the
        // whole name.
        auto value = std::make_unique<ShaderStructValue> (f.library.findStruct (root.substr (0, root.find ('+'))));
        // The null case gives m[2] one valid A followed by a null, and expects the same message as
        // for a member that was never set. The empty case passes a list without entries to the
        // single member m. The other roots get no values at all.
        if (root == "S+null")
        {
            std::vector<std::unique_ptr<ShaderStructValue>> list;
            list.push_back (std::make_unique<ShaderStructValue> (f.library.findStruct ("A")));
            list.push_back (nullptr);
            value->addStructList ("m", std::move (list));
        }
        else if (root == "S+empty")
            value->addStructList ("m", {});
        ShaderSignature signature (std::move (value), false, nullptr, true);
        std::ostringstream text;
        // The signature owns the value tree by now, and each case has to return false as well as
        // report its error.
        EXPECT_FALSE (emitShaderStage (f.library, signature, 2, text)) << c.what;
        auto messages = f.take();
        messages.erase (std::remove_if (messages.begin(), messages.end(), [] (const std::string& m) { return m.rfind ("error: ", 0) != 0; }),
                        messages.end());
        EXPECT_EQ (messages, c.messages) << c.what;
        EXPECT_EQ (text.str().find ("void main()"), std::string::npos) << c.what;
    }
}

} // namespace
} // namespace pglsl
