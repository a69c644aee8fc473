/*
 * Rewrites member functions as free GLSL functions that take their instance as _this_, and
 * compares the printed text. The fixtures bypass the cached instantiation: they build the
 * instance's struct by hand, fill a key with literals or inlined instances, and run the extractor
 * over the functions of a compiled struct. What the key fixes or splits must therefore match the
 * members a test passes in. The cases cover renamed calls, literals, lists of instances with their
 * loops, global variables and geometry input.
 */
#include "CompilerTestSupport.h"

#include "Pglsl/Compiler/GLSLPrettyPrinter.h"
#include "Pglsl/Compiler/MemberFunctionExtraction.h"
#include "Pglsl/Syntax/GLSLSymbols.h"

#include <gtest/gtest.h>

namespace pglsl
{
namespace
{

using Members = std::vector<std::pair<std::string, std::string>>;

/** A struct specifier of the name with one member per (type, name). */
std::unique_ptr<GLSLStructSpecifier> makeSpecifier (const std::string& name, const Members& members)
{
    // Stays null until the first member, because the list is constructed from its first
    // declaration. Without members the specifier receives a null list.
    std::unique_ptr<GLSLStructDeclarationList> list;
    for (const auto& [type, member] : members)
    {
        auto declaration = std::make_unique<GLSLDeclarationList> (std::make_unique<GLSLTypeSpecifier> (type),
                                                                  std::make_unique<GLSLVariable> (member, 0));
        if (list == nullptr)
            list = std::make_unique<GLSLStructDeclarationList> (std::move (declaration));
        else
            list->members.push_back (std::move (declaration));
    }
    const Token keyword (GLSLSymbols::structKeyword);
    const StringGenericToken nameToken (GLSLSymbols::identifier, name);
    return std::make_unique<GLSLStructSpecifier> (&keyword, &nameToken, std::move (list), nullptr);
}

/** Extracts every member function of a struct for an instance whose specifier is given, and
    returns the instance's declarations and functions as printed. */
struct ExtractionFixture : test::LibraryFixture
{
    // The key must be filled before this call. The instance name, not the struct name, becomes the
    // prefix of the functions, so one struct can be extracted several times. An unknown struct
    // gives a marker text that fails the comparison.
    std::string extract (const std::string& structName, const std::string& instanceName, const Members& instanceMembers,
                         int stage = 2)
    {
        auto* s = library.findStruct (structName);
        if (s == nullptr)
            return "<no struct>";
        InstantiatedStruct instance (s, makeSpecifier (instanceName, instanceMembers));
        std::string text;
        {
            // Nothing here fills instance.declarations, so any declaration printed below was added
            // by the extractor while it rewrote the functions.
            MemberFunctionExtractor extractor (library, *s, instance, key, stage, nullptr);
            for (auto* function : s->functions)
                instance.functions.push_back (extractor.rewrite (function));
        }
        for (auto& d : instance.declarations)
            text += toGLSL (d.get(), library.getTerminals());
        for (auto& f : instance.functions)
            text += toGLSL (f.get(), library.getTerminals());
        return text;
    }

    InstantiationKey key;
};

// Calls to members gain _this_ and the instance's prefix, while the free function h and the
// vector's own length() stay as they are. mul(m, v) becomes a product with its operands swapped,
// ((v) * (m)), each in parentheses to keep its grouping. The void of e disappears because _this_
// takes its place in the parameter list.
TEST (CompilerMemberFunctionExtraction, MemberFunctionsBecomeFreeFunctionsOfTheInstance)
{
    ExtractionFixture f;
    f.compile ("Light.pglsl", "float h(float y) { return y; }\n"
                              "struct Light {\n"
                              "  float k;\n"
                              "  float f(float x) { return x * k; }\n"
                              "  float g(vec3 v, mat3 m) { return f(2.0) + h(v.x) + v.length() + mul(m, v).x; }\n"
                              "  float e(void) { return 1.0; }\n"
                              "};");
    ASSERT_TRUE (f.take().empty());
    const auto first = f.extract ("Light", "Light", { { "float", "k" } });
    EXPECT_EQ (first, "float Light_f(const Light _this_, float x)\n{\n  return x * _this_.k;\n}\n\n"
                      "float Light_g(const Light _this_, vec3 v, mat3 m)\n{\n"
                      "  return Light_f(_this_, 2.0) + h(v.x) + v.length() + ((v) * (m)).x;\n}\n\n"
                      "float Light_e(const Light _this_)\n{\n  return 1.0;\n}\n\n");
    EXPECT_TRUE (f.take().empty());

    // The same struct under another instance name: the definition, the parameter type and the
    // inner call have to change together, or Light_1_g would call a function of Light.
    const auto second = f.extract ("Light", "Light_1", { { "float", "k" } });
    EXPECT_NE (second.find ("float Light_1_f(const Light_1 _this_, float x)"), std::string::npos) << second;
    EXPECT_NE (second.find ("Light_1_f(_this_, 2.0)"), std::string::npos) << second;
}

TEST (CompilerMemberFunctionExtraction, MembersFixedByTheKeyBecomeLiterals)
{
    struct Case
    {
        const char* literal;
        const char* expected;
    };
    // A negative value is put in parentheses, so the subtraction reads x - (-3). The text
    // 1.000000000 is shortened to 1.0, yet 2.500000000 keeps its digits.
    const Case cases[] = {
        { "-3", "return x - (-3);" },
        { "1.000000000", "return x - 1.0;" },
        { "2.500000000", "return x - 2.500000000;" },
        { "true", "return x - true;" },
    };
    for (const auto& c : cases)
    {
        // Each case gets a new library, since they all compile a source of the same name and
        // expect no messages left from the case before.
        ExtractionFixture f;
        f.compile ("S.pglsl", "struct S { float k; float m; float f(float x) { return x - k; } };");
        f.key.literals = { { "k", c.literal } };
        // Lists m alone: k is fixed by the key, so the instance has no such member and reading
        // _this_.k would not compile.
        const auto text = f.extract ("S", "S", { { "float", "m" } });
        EXPECT_NE (text.find (c.expected), std::string::npos) << c.literal << "\n" << text;
        EXPECT_TRUE (f.take().empty()) << c.literal;
    }

    // A text that is neither a number nor a boolean is reported with its struct and member; the
    // printed functions are not examined here.
    ExtractionFixture unreadable;
    unreadable.compile ("S.pglsl", "struct S { float k; float m; float f(float x) { return x - k; } };");
    unreadable.key.literals = { { "k", "nan" } };
    unreadable.extract ("S", "S", { { "float", "m" } });
    EXPECT_EQ (unreadable.take(), std::vector<std::string> { "error: Invalid value 'nan' for S::k" });
}

// The two readers do not overlap: integers take an optional sign and decimal digits, and reals
// need a decimal point, so "3" is no real and "1.5" no integer. Hexadecimal and exponent forms are
// refused by the reader they are tried on.
TEST (CompilerMemberFunctionExtraction, LiteralTextsAreReadStrictly)
{
    std::int32_t i = 7;
    EXPECT_TRUE (readIntegerLiteral ("-12", i));
    EXPECT_EQ (i, -12);
    EXPECT_TRUE (readIntegerLiteral ("", i));
    EXPECT_EQ (i, 0);
    EXPECT_FALSE (readIntegerLiteral ("1.5", i));
    EXPECT_FALSE (readIntegerLiteral ("0x1F", i));
    float r = 0.0f;
    EXPECT_TRUE (readRealLiteral (".5", r));
    EXPECT_FLOAT_EQ (r, 0.5f);
    EXPECT_TRUE (readRealLiteral ("-2.25", r));
    EXPECT_FLOAT_EQ (r, -2.25f);
    EXPECT_FALSE (readRealLiteral ("3", r));
    EXPECT_FALSE (readRealLiteral ("1e5", r));
    EXPECT_EQ (makeLiteralExpression ("nan"), nullptr);
}

// Wraps a loop in S::sum() over a list of three T instances. Their differing names, T, T_1 and
// T_2, show in the output which element a copy of the loop body refers to.
struct InstanceListFixture : ExtractionFixture
{
    InstanceListFixture (const std::string& loop)
    {
        compile ("T.pglsl", "struct T { float k; float f() { return k; } };\n"
                            "struct S {\n  T lights[3];\n"
                            "  float sum() {\n    float s = 0.0;\n    float w[lights.length];\n"
                            "    " + loop + "\n    return s;\n  }\n};");
        auto* t = library.findStruct ("T");
        for (const char* name : { "T", "T_1", "T_2" })
            elements.push_back (std::make_unique<InstantiatedStruct> (t, makeSpecifier (name, { { "float", "k" } })));
        // The key holds plain pointers; the instances belong to elements and have to stay there
        // while extract runs.
        key.inlines = { { "lights", { elements[0].get(), elements[1].get(), elements[2].get() } } };
    }

    // The split list appears in the instance as one member per element, named after the list and
    // its index.
    std::string run() { return extract ("S", "S", { { "T", "lights_0" }, { "T_1", "lights_1" }, { "T_2", "lights_2" } }); }

    std::vector<std::unique_ptr<InstantiatedStruct>> elements;
};

// The elements have different types, and GLSL cannot index across them, so the loop becomes a
// block with one copy of its body per element. lights[1].f() turns into T_1_f(_this_.lights_1),
// and lights.length becomes 3 outside the loop as well.
TEST (CompilerMemberFunctionExtraction, InstanceListsAreSplitAndTheirLoopsUnrolled)
{
    InstanceListFixture f ("for (int i = 0; i < lights.length; ++i) s += lights[i].f();");
    ASSERT_TRUE (f.take().empty());
    const auto text = f.run();
    EXPECT_NE (text.find ("float w[3];"), std::string::npos) << text;
    EXPECT_NE (text.find ("{\n    s += T_f(_this_.lights_0);\n    s += T_1_f(_this_.lights_1);\n    s += T_2_f(_this_.lights_2);\n  }"),
               std::string::npos)
        << text;
    EXPECT_EQ (text.find ("for"), std::string::npos) << text;
    EXPECT_TRUE (f.take().empty());
}

// 0x1 is one, so two copies remain and lights_0 is never passed. Reading the start as 0 would add
// a third call.
TEST (CompilerMemberFunctionExtraction, AnUnrolledLoopStartsWhereGlslReadsItsFirstValue)
{
    InstanceListFixture f ("for (int i = 0x1; i < lights.length; ++i) s += lights[i].f();");
    ASSERT_TRUE (f.take().empty());
    const auto text = f.run();
    EXPECT_NE (text.find ("{\n    s += T_1_f(_this_.lights_1);\n    s += T_2_f(_this_.lights_2);\n  }"), std::string::npos) << text;
    EXPECT_EQ (text.find ("lights_0)"), std::string::npos) << text;

    // A start GLSL would refuse keeps the loop for its compiler to report.
    InstanceListFixture wide ("for (int i = 0x100000000; i < lights.length; ++i) s += 1.0;");
    ASSERT_TRUE (wide.take().empty());
    // 0x100000000 is 2 to the power of 32, one more than 32 bits can hold. The loop stays with its
    // start untouched, though lights.length still becomes 3. Its body does not index lights, so
    // keeping it raises no error.
    const auto kept = wide.run();
    EXPECT_NE (kept.find ("for (int i = 0x100000000;"), std::string::npos) << kept;
    EXPECT_NE (kept.find ("i < 3; ++i)"), std::string::npos) << kept;
}

// A list of exactly maxUnrolledCopies elements is still unrolled; one more keeps the loop, with
// the count written as its limit.
TEST (CompilerMemberFunctionExtraction, LoopsOverMoreInstancesThanTheCopyBoundStayLoops)
{
    const auto bound = static_cast<std::size_t> (MemberFunctionExtractor::maxUnrolledCopies);
    for (const std::size_t count : { bound, bound + 1 })
    {
        SCOPED_TRACE (count);
        ExtractionFixture f;
        f.compile ("T.pglsl", "struct T { float k; };\nstruct S {\n  T lights[3];\n  float sum() {\n    float s = 0.0;\n"
                              "    for (int i = 0; i < lights.length; ++i) s += 1.0;\n    return s;\n  }\n};");
        ASSERT_TRUE (f.take().empty());
        InstantiatedStruct element (f.library.findStruct ("T"), makeSpecifier ("T", { { "float", "k" } }));
        // The size comes from the key and not from the 3 in the source. One instance may be
        // repeated here because the loop body never touches an element.
        f.key.inlines = { { "lights", std::vector<InstantiatedStruct*> (count, &element) } };
        const auto text = f.extract ("S", "S", { { "float", "x" } });

        std::size_t copies = 0;
        for (auto at = text.find ("s += 1.0;"); at != std::string::npos; at = text.find ("s += 1.0;", at + 1))
            ++copies;
        if (count == bound)
        {
            EXPECT_EQ (copies, count);
            EXPECT_EQ (text.find ("for"), std::string::npos);
        }
        else
        {
            EXPECT_EQ (copies, 1u);
            EXPECT_NE (text.find ("i < " + std::to_string (count) + "; ++i)"), std::string::npos) << text.substr (0, 600);
        }
    }
}

// Unrolling recognises ++i but not i++. A loop that stays cannot address the split list, since
// lights[i] has no single type, so the call is left as written and the extractor reports it.
TEST (CompilerMemberFunctionExtraction, APostfixIncrementKeepsTheLoop)
{
    InstanceListFixture f ("for (int i = 0; i < lights.length; i++) s += lights[i].f();");
    ASSERT_TRUE (f.take().empty());
    const auto text = f.run();
    EXPECT_NE (text.find ("i < 3; i++)"), std::string::npos) << text;
    EXPECT_NE (text.find ("s += lights[i].f();"), std::string::npos) << text;
    EXPECT_EQ (f.take(), std::vector<std::string> { "error: Could not compute type of expression lights[i]" });
}

TEST (CompilerMemberFunctionExtraction, StructVariablesBecomeGlobalsInitialisedInMain)
{
    ExtractionFixture f;
    f.compile ("L.pglsl", "struct FragmentInput { vec2 uv; };\nstruct FragmentOutput { vec4 color; };\n"
                          "struct Light { float k; FragmentOutput pglslMain(FragmentInput v) { return FragmentOutput(vec4(t * c, uv, k)); } };");
    auto* globals = f.compile ("Code.pglsl", "float t = 2.0;\nconst float c = 1.0;\nvarying float uv;");
    ASSERT_NE (globals, nullptr);
    // Puts the variables of another source straight into the struct, which leaves out the merging
    // of custom code and tests the extraction alone.
    f.library.findStruct ("Light")->mergedGlobals.variables = globals->globals.variables;
    ASSERT_TRUE (f.take().empty());

    const auto text = f.extract ("Light", "Light", { { "float", "k" } }, 2);
    // Three kinds of variable, three treatments. The plain t is declared bare and assigned first
    // thing in main, the constant c keeps its initialiser in the declaration, and the varying uv
    // keeps its unprefixed name, which both stages must share to be linked.
    EXPECT_EQ (text, "float Light_t;\nconst float Light_c = 1.0;\nin float uv;\n"
                     "FragmentOutput Light_pglslMain(const Light _this_, FragmentInput v)\n{\n"
                     "  Light_t = 2.0;\n"
                     "  return FragmentOutput(vec4(Light_t * Light_c, uv, _this_.k));\n}\n\n");
    EXPECT_TRUE (f.take().empty());

    // The direction of a varying follows the stage: in for stage 2 above, out for stage 0.
    EXPECT_NE (f.extract ("Light", "Light_1", { { "float", "k" } }, 0).find ("out float uv;"), std::string::npos);
}

// The array parameter vanishes, and its members are read from one array each: v[1].color becomes
// vargs_color[1]. Using a whole element, as in v[2], rebuilds it through the VertexOut
// constructor, with the arguments in the order of the struct's members.
TEST (CompilerMemberFunctionExtraction, GeometryMainReadsThePerMemberInputArrays)
{
    ExtractionFixture f;
    f.compile ("G.pglsl", "struct VertexOut { vec4 position; vec3 color; };\n"
                          "struct G { float k; void pglslMain(VertexOut v[3]) { vec3 c = v[1].color; VertexOut o = v[2]; emitVertex(o); } };\n"
                          "struct Bad { float k; void pglslMain(float x) { } };");
    ASSERT_TRUE (f.take().empty());
    const auto text = f.extract ("G", "G", { { "float", "k" } }, 1);
    EXPECT_EQ (text, "void G_pglslMain(const G _this_)\n{\n"
                     "  vec3 c = vargs_color[1];\n"
                     "  VertexOut o = VertexOut(vargs_position[2], vargs_color[2]);\n"
                     "  emitVertex(o);\n}\n\n");
    EXPECT_TRUE (f.take().empty());

    // A geometry main has to take an array of a struct. A plain float has no members to read, so
    // it is reported.
    f.extract ("Bad", "Bad", { { "float", "k" } }, 1);
    EXPECT_EQ (f.take(), std::vector<std::string> { "error: Invalid geometry input in Bad::pglslMain()" });
}

} // namespace
} // namespace pglsl
