/*
 * Checks the GLSL glue written around a shader struct's entry point for each pipeline stage: the
 * uniform, the in and out declarations, main and, for geometry, emitVertex. Each test passes a
 * struct Root as source text to StageFixture::generate, which compiles it, runs the stage
 * generators on an instance of it and returns what they added. That text is compared whole or
 * searched for single lines, and take() gives the messages where they matter. Stages are numbered
 * 0 for vertex, 1 for geometry and 2 for fragment. A new fixture is made for each source, so
 * declarations and messages do not mix.
 */
#include "CompilerTestSupport.h"

#include "Pglsl/Compiler/GLSLPrettyPrinter.h"
#include "Pglsl/Compiler/StageEntryPoints.h"
#include "Pglsl/Syntax/Rewriter.h"

#include <gtest/gtest.h>

namespace pglsl
{
namespace
{

// Put in front of every Root by generate, so a test source can use these names without declaring
// them. The outputs cover three cases for setting gl_Position: position is a vec3 in VertexOutput,
// a vec4 in Vertex4Output and absent in NoPosition.
const char* const stageStructs = R"(
struct VertexInput { vec3 position; vec2 uv; int id; };
struct VertexOutput { vec3 position; vec2 uv; int id; };
struct Vertex4Output { vec4 position; };
struct FragmentInput { vec2 uv; int id; };
struct FragmentOutput { vec4 color; };
struct NoPosition { vec2 uv; };
struct Single { float w; };
)";

/** The source compiled with the stage structs, and an instance of the struct Root with its glue
    text: declarations then functions, each as the printer writes it. */
struct StageFixture : test::LibraryFixture
{
    // Makes Unknown readable as a type although no struct has that name, so the missing-struct
    // case fails at the lookup during generation and not in the parser.
    StageFixture() { library.addTypeNames ({ "Unknown" }); }

    // Returns only what the generators add to the instance; Root's own text and the body of
    // pglslMain are not part of it. A missing Root or entry point gives a marker string instead.
    std::string generate (const std::string& root, int stage, bool geometry)
    {
        compile ("Stage.pglsl", stageStructs + root);
        auto* s = library.findStruct ("Root");
        if (s == nullptr)
            return "<no Root>";
        Rewriter copier;
        // The generators work on this instance, which gets its own copy of the specifier from the
        // rewriter.
        instance = std::make_unique<InstantiatedStruct> (s, copier.rewriteAs<GLSLStructSpecifier> (s->specifier));
        auto* main = s->findMain();
        if (main == nullptr)
            return "<no main>";
        // Stage 1 runs both generators on the same instance, the geometry one first.
        if (stage == 1)
            generateGeometryStageMain (*instance, library, *main);
        generateStageMain (*instance, library, *main, stage, geometry);
        std::string text;
        for (auto& d : instance->declarations)
            text += toGLSL (d.get(), library.getTerminals());
        for (auto& f : instance->functions)
            text += toGLSL (f.get(), library.getTerminals());
        return text;
    }

    // Lives until the next generate or the fixture's end. Being in the derived struct, it is
    // destroyed before the base's library, which holds the struct it refers to.
    std::unique_ptr<InstantiatedStruct> instance;
};

TEST (CompilerStageEntryPoints, FragmentMainBuildsTheInputAndCopiesEveryOutput)
{
    StageFixture f;
    const auto text = f.generate ("struct Root { float k; FragmentOutput pglslMain(FragmentInput v) { return FragmentOutput(vec4(k)); } };", 2, false);
    // Members become interface variables in declaration order. Inputs carry the var_ prefix that
    // the vertex stage gives its outputs, and are passed to the constructor in the same order;
    // outputs keep their bare names.
    EXPECT_EQ (text, "uniform Root fragmentShader;\n"
                     "in vec2 var_uv;\n"
                     "flat in int var_id;\n"
                     "out vec4 color;\n"
                     "void main()\n{\n"
                     "  FragmentOutput res = Root_pglslMain(fragmentShader, FragmentInput(var_uv, var_id));\n"
                     "  color = res.color;\n"
                     "}\n\n");
    EXPECT_TRUE (f.take().empty());
}

TEST (CompilerStageEntryPoints, EveryIntegerTypeCrossingAStageBoundaryIsFlat)
{
    // GLSL interpolates only floating-point values: integer scalars and vectors, and structs holding
    // them, enter the fragment stage flat, and leave the vertex stage flat to match.
    const std::string types = "struct Tag { float w; int id; };\nstruct Outer { vec2 v; Tag tag; };\nstruct Soft { vec2 v; mat2 m; };\n"
                              "struct Mixed { vec3 position; uint count; ivec2 cell; uvec3 mask; Tag tag; Outer outer; Soft soft; "
                              "uvec4 bits; ivec4 code; int many[2]; float f; };\n";
    // Each pattern has two marks: the first takes the direction, the second the name prefix. In
    // the vertex case "flat ? uint ?count;" becomes "flat out uint var_count;". Outer belongs here
    // only through its member tag, so the check for integers has to go through nested structs.
    const char* const expected[] = { "flat ? uint ?count;\n", "flat ? ivec2 ?cell;\n", "flat ? uvec3 ?mask;\n", "flat ? Tag ?tag;\n",
                                     "flat ? Outer ?outer;\n", "flat ? uvec4 ?bits;\n", "flat ? ivec4 ?code;\n", "flat ? int ?many[2];\n" };
    // Soft and f hold floating-point values alone, so they must carry no flat.
    const char* const smooth[] = { "? Soft ?soft;\n", "? float ?f;\n" };

    struct Case
    {
        const char* root;
        int stage;
        const char* direction;
        const char* prefix;
    };
    // The same Mixed leaves the vertex stage and enters the fragment stage, so both sides of the
    // boundary are held to one list of flat members.
    const Case cases[] = {
        { "struct Root { Mixed pglslMain(VertexInput v) { return Mixed(v.position, 1u, ivec2(0), uvec3(0u), Tag(0.0, 0), "
          "Outer(vec2(0.0), Tag(0.0, 0)), Soft(vec2(0.0), mat2(1.0)), uvec4(0u), ivec4(0), int[2](0, 0), 0.0); } };", 0, "out", "var_" },
        { "struct Root { FragmentOutput pglslMain(Mixed v) { return FragmentOutput(vec4(v.f)); } };", 2, "in", "var_" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stage);
        StageFixture f;
        const auto text = f.generate (types + c.root, c.stage, false);
        // Works on a copy of the line. The second search finds the second mark because the first
        // is already replaced; a pattern with fewer than two marks would make replace throw
        // std::out_of_range.
        auto fill = [&] (std::string line)
        {
            line.replace (line.find ('?'), 1, c.direction);
            line.replace (line.find ('?'), 1, c.prefix);
            return line;
        };
        for (const char* line : expected)
            EXPECT_NE (text.find (fill (line)), std::string::npos) << fill (line) << "\n" << text;
        for (const char* line : smooth)
        {
            // The leading line feed proves that no qualifier stands before the direction, as in
            // "out float var_f;" on a line of its own.
            EXPECT_NE (text.find ("\n" + fill (line)), std::string::npos) << fill (line) << "\n" << text;
            EXPECT_EQ (text.find ("flat " + fill (line)), std::string::npos) << text;
        }
        EXPECT_TRUE (f.take().empty());
    }

    // Vertex inputs and fragment outputs never are.
    StageFixture inputs;
    const auto vertex = inputs.generate (types + "struct Root { VertexOutput pglslMain(Mixed v) { return VertexOutput(v.position, vec2(0.0), 0); } };", 0, false);
    // VertexOutput has an int too, so the text does contain a "flat out" line; only the in
    // direction is ruled out.
    EXPECT_EQ (vertex.find ("flat in"), std::string::npos) << vertex;
    EXPECT_NE (vertex.find ("\nin uint count;\n"), std::string::npos) << vertex;
}

TEST (CompilerStageEntryPoints, VertexOutputsAreNamedForTheNextStageAndSetThePosition)
{
    const char* root = "struct Root { VertexOutput pglslMain(VertexInput v) { return VertexOutput(v.position, v.uv, v.id); } };";
    StageFixture withoutGeometry;
    const auto text = withoutGeometry.generate (root, 0, false);
    // Vertex inputs keep their member names, while outputs take var_, the names the fragment stage
    // reads. A vec3 position is also widened to a vec4 with w = 1.0 for gl_Position.
    EXPECT_EQ (text, "uniform Root vertexShader;\n"
                     "in vec3 position;\n"
                     "in vec2 uv;\n"
                     "in int id;\n"
                     "out vec3 var_position;\n"
                     "out vec2 var_uv;\n"
                     "flat out int var_id;\n"
                     "void main()\n{\n"
                     "  VertexOutput res = Root_pglslMain(vertexShader, VertexInput(position, uv, id));\n"
                     "  var_position = res.position;\n"
                     "  var_uv = res.uv;\n"
                     "  var_id = res.id;\n"
                     "  gl_Position = vec4(res.position.xyz, 1.0);\n"
                     "}\n\n");

    // With a geometry stage in between, the output prefix becomes vargs_, which that stage reads,
    // leaving var_ for what it writes itself.
    StageFixture withGeometry;
    const auto geometryText = withGeometry.generate (root, 0, true);
    EXPECT_NE (geometryText.find ("out vec3 vargs_position;\n"), std::string::npos) << geometryText;
    EXPECT_NE (geometryText.find ("flat out int vargs_id;\n"), std::string::npos) << geometryText;
    EXPECT_NE (geometryText.find ("  vargs_uv = res.uv;\n"), std::string::npos) << geometryText;

    // A vec4 position goes to gl_Position unchanged. The closing brace in the searched text pins
    // this as the last statement of main.
    StageFixture vec4Position;
    const auto vec4Text = vec4Position.generate ("struct Root { Vertex4Output pglslMain(Single v) { return Vertex4Output(vec4(0.0)); } };", 0, false);
    EXPECT_NE (vec4Text.find ("Root_pglslMain(vertexShader, Single(w));\n"), std::string::npos) << vec4Text;
    EXPECT_NE (vec4Text.find ("  gl_Position = res.position;\n}\n\n"), std::string::npos) << vec4Text;
}

TEST (CompilerStageEntryPoints, GeometryReadsArraysAndEmitsThroughEmitVertex)
{
    StageFixture f;
    const auto text = f.generate ("struct Root { VertexOutput pglslMain(VertexOutput v[3]) { return v[0]; } };", 1, true);
    // Inputs arrive as unsized arrays, and main passes only the uniform. The outputs are copied in
    // emitVertex, once for each emitted vertex, so main ignores the value pglslMain returns.
    EXPECT_EQ (text, "uniform Root geometryShader;\n"
                     "in vec3[] vargs_position;\n"
                     "in vec2[] vargs_uv;\n"
                     "flat in int[] vargs_id;\n"
                     "out vec3 var_position;\n"
                     "out vec2 var_uv;\n"
                     "flat out int var_id;\n"
                     "void emitVertex(const VertexOutput res)\n{\n"
                     "  var_position = res.position;\n"
                     "  var_uv = res.uv;\n"
                     "  var_id = res.id;\n"
                     "  gl_Position = vec4(res.position.xyz, 1.0); EmitVertex();}\n\n"
                     "void main()\n{\n"
                     "  Root_pglslMain(geometryShader);\n"
                     "}\n\n");
}

TEST (CompilerStageEntryPoints, MissingStructsAndPositionsLeaveMainOut)
{
    struct Case
    {
        const char* what;
        const char* root;
        int stage;
        // Compared as a whole list, so the number and order of messages count as well as their
        // wording.
        std::vector<std::string> messages;
    };
    // An input fails whether its name is unknown or a native type, since neither has a struct to
    // take members from. The other two fail because nothing can supply gl_Position.
    const Case cases[] = {
        { "unknown input", "struct Root { FragmentOutput pglslMain(Unknown v) { return FragmentOutput(vec4(0.0)); } };", 2,
          { "error: Could not find struct Unknown" } },
        { "native input", "struct Root { FragmentOutput pglslMain(vec2 v) { return FragmentOutput(vec4(0.0)); } };", 2,
          { "error: Could not find struct vec2" } },
        { "vertex output without position", "struct Root { NoPosition pglslMain(Single v) { return NoPosition(vec2(0.0)); } };", 0,
          { "error: Struct NoPosition has no member variable called 'position'" } },
        { "geometry vertex without position", "struct Root { NoPosition pglslMain(Single v[3]) { return NoPosition(vec2(0.0)); } };", 1,
          { "error: Struct NoPosition has no member variable called 'position'",
            "error: Struct NoPosition has no member variable called 'position'" } },
    };
    for (const auto& c : cases)
    {
        StageFixture f;
        const auto text = f.generate (c.root, c.stage, false);
        EXPECT_EQ (text.find ("main()"), std::string::npos) << c.what << "\n" << text;
        EXPECT_EQ (text.find ("emitVertex"), std::string::npos) << c.what << "\n" << text;
        // The two searches above would also pass on the marker strings "<no Root>" and "<no
        // main>"; the messages show that generation was really reached.
        EXPECT_EQ (f.take(), c.messages) << c.what;
    }
}

} // namespace
} // namespace pglsl
