/*
 * Turns parsed structs into concrete GLSL instances and checks both the printed result and the
 * reported messages. A test compiles source into a library fixture, looks up a struct and calls
 * instantiate with a key of fixed literals, inlined instances or custom code. Opened sections mark
 * real builds, so a call that adds none was answered from the cache. The order of calls matters:
 * instances are numbered as they are created, and take() empties the messages that earlier steps
 * left.
 */
#include "CompilerTestSupport.h"

#include "Pglsl/Compiler/GLSLPrettyPrinter.h"
#include "Pglsl/Compiler/ShaderValues.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace pglsl
{
namespace
{

/** A library whose context also records the sections it opens, as "section: " + name. */
struct InstantiationFixture : test::LibraryFixture
{
    struct SectionRecorder : zek::ExecutionContextView
    {
        explicit SectionRecorder (std::vector<std::string>& m) : messages (m) {}
        void enterSection (const juce::String& name) override { messages.push_back ("section: " + name.toStdString()); }
        std::vector<std::string>& messages;
    };

    InstantiationFixture() { context.addView (std::make_unique<SectionRecorder> (messages)); }

    std::string textOf (InstantiatedStruct* instance)
    {
        if (instance == nullptr)
            return "<none>";
        std::string text = toGLSL (instance->specifier.get(), library.getTerminals()) + "\n";
        for (auto& d : instance->declarations)
            text += toGLSL (d.get(), library.getTerminals());
        for (auto& f : instance->functions)
            text += toGLSL (f.get(), library.getTerminals());
        return text;
    }

    // Folding starts off, so literals appear in the functions as the key spells them; a test that
    // wants reduced expressions switches constantFolding on itself.
    ShaderSignature signature { nullptr, false, nullptr, false };
};

const char* const lightSource = "struct Light {\n  float k;\n  float m;\n  float f(float x) { return x * k + m; }\n};";

// Three different keys give Light, Light_1 and Light_2: the first instance keeps the bare name and
// later ones count up. A repeated key must return the same pointer.
TEST (CompilerInstantiation, InstancesAreCachedPerKeyAndNumberedInOrder)
{
    InstantiationFixture f;
    f.compile ("Light.pglsl", lightSource);
    auto* light = f.library.findStruct ("Light");
    ASSERT_NE (light, nullptr);
    f.take();

    InstantiationKey plain, fixed;
    // Fixing k removes it from the struct and turns x * k into x * 2.000000000, while m stays a
    // member read through _this_.
    fixed.literals = { { "k", "2.000000000" } };
    auto* first = light->instantiate (plain, false, 2, f.signature);
    auto* second = light->instantiate (fixed, false, 2, f.signature);
    EXPECT_EQ (f.take(), (std::vector<std::string> { "section: Instantiate Light", "section: Instantiate Light" }));
    EXPECT_EQ (light->instantiate (plain, false, 2, f.signature), first);
    EXPECT_TRUE (f.take().empty()) << "a cache hit opens no section";

    EXPECT_EQ (f.textOf (first), "struct Light\n{\n  float k;\n  float m;\n}\n"
                                 "float Light_f(const Light _this_, float x)\n{\n  return x * _this_.k + _this_.m;\n}\n\n");
    EXPECT_EQ (f.textOf (second), "struct Light_1\n{\n  float m;\n}\n"
                                  "float Light_1_f(const Light_1 _this_, float x)\n{\n  return x * 2.000000000 + _this_.m;\n}\n\n");

    // With k and m both fixed no member is left, and GLSL has no empty structs, so _dummy_ keeps
    // the declaration valid. Folding then reduces x * 1.0 + 0.0 to x.
    InstantiationKey allFixed;
    allFixed.literals = { { "k", "1.0" }, { "m", "0.0" } };
    f.signature.constantFolding = true;
    const auto folded = f.textOf (light->instantiate (allFixed, false, 2, f.signature));
    EXPECT_EQ (folded, "struct Light_2\n{\n  float _dummy_;\n}\n"
                       "float Light_2_f(const Light_2 _this_, float x)\n{\n  return x;\n}\n\n");
}

// The struct calls shade without declaring it; the key supplies the function. Its code is merged
// as if it belonged to Light: uniforms become members, and functions and plain globals take the
// instance's name as prefix. A key that differs in its code alone still needs an instance of its
// own.
TEST (CompilerInstantiation, CustomCodeIsMergedAndNumberedByTheAskedStruct)
{
    InstantiationFixture f;
    f.compile ("Light.pglsl", "struct FragmentInput { vec2 uv; };\nstruct FragmentOutput { vec4 color; };\n"
                              "struct Light { float k;\n"
                              "  FragmentOutput pglslMain(FragmentInput v) { return FragmentOutput(shade(v.uv)); } };");
    auto* light = f.library.findStruct ("Light");
    ASSERT_NE (light, nullptr);
    InstantiationKey a, b;
    // The uniform array is split into one member per element, so iChannelResolution[2] becomes
    // _this_.iChannelResolution2. The global t is declared without its value, as Light_t, and gets
    // 2.0 at the start of main.
    a.customSourceCode = "uniform vec3 iResolution;\nuniform vec3 iChannelResolution[4];\nfloat t = 2.0;\n"
                         "vec4 shade(vec2 p) { return vec4(p, iChannelResolution[2].x * t, k); }";
    b.customSourceCode = "vec4 shade(vec2 p) { return vec4(p, 0.0, 1.0); }";
    const auto first = f.textOf (light->instantiate (a, true, 2, f.signature));
    const auto second = f.textOf (light->instantiate (b, true, 2, f.signature));
    EXPECT_NE (first.find ("struct Light\n{\n  float k;\n  vec3 iResolution;\n  vec3 iChannelResolution0;\n  vec3 iChannelResolution1;\n  vec3 iChannelResolution2;\n  vec3 iChannelResolution3;\n}"), std::string::npos) << first;
    EXPECT_NE (first.find ("float Light_t;"), std::string::npos) << first;
    EXPECT_NE (first.find ("{\n  Light_t = 2.0;\n  return FragmentOutput(Light_shade(_this_, v.uv));"), std::string::npos) << first;
    EXPECT_NE (first.find ("return vec4(p, _this_.iChannelResolution2.x * Light_t, _this_.k);"), std::string::npos) << first;
    EXPECT_NE (first.find ("FragmentOutput res = Light_pglslMain(fragmentShader, FragmentInput(var_uv));"), std::string::npos) << first;
    EXPECT_NE (second.find ("struct Light_1\n"), std::string::npos) << second;
}

// Splitting turns an array size into that many struct members, so without the cap a size of 100000
// would flood the shader. Elements 0 to 63 remain.
TEST (CompilerInstantiation, ChannelResolutionsBecomeAtMostSixtyFourMembers)
{
    InstantiationFixture f;
    f.compile ("Light.pglsl", "struct FragmentInput { vec2 uv; };\nstruct FragmentOutput { vec4 color; };\n"
                              "struct Light { float k;\n"
                              "  FragmentOutput pglslMain(FragmentInput v) { return FragmentOutput(shade(v.uv)); } };");
    auto* light = f.library.findStruct ("Light");
    ASSERT_NE (light, nullptr);
    for (const int size : { 64, 65, 100000 })
    {
        SCOPED_TRACE (size);
        InstantiationKey key;
        key.customSourceCode = "uniform vec3 iChannelResolution[" + std::to_string (size) + "];\n"
                               "vec4 shade(vec2 p) { return vec4(p, iChannelResolution[63].x, k); }";
        const auto text = f.textOf (light->instantiate (key, true, 2, f.signature));
        std::size_t members = 0;
        // The leading blanks and the type restrict the match to member declarations; the use in
        // shade reads _this_.iChannelResolution63 and is not counted.
        for (auto at = text.find ("  vec3 iChannelResolution"); at != std::string::npos; at = text.find ("  vec3 iChannelResolution", at + 1))
            ++members;
        EXPECT_EQ (members, 64u) << text.substr (0, 300);
        EXPECT_NE (text.find ("  vec3 iChannelResolution63;\n"), std::string::npos);
        EXPECT_NE (text.find ("_this_.iChannelResolution63.x"), std::string::npos);
    }
}

// Neither refusal may leave Extra behind or spoil Light for later keys, which the ordinary key at
// the end proves.
TEST (CompilerInstantiation, CustomCodeDeclaringAStructIsRefusedAndLeavesTheLibraryAsItWas)
{
    InstantiationFixture f;
    f.compile ("Light.pglsl", "struct FragmentInput { vec2 uv; };\nstruct FragmentOutput { vec4 color; };\n"
                              "struct Light { float k;\n"
                              "  FragmentOutput pglslMain(FragmentInput v) { return FragmentOutput(shade(v.uv)); } };");
    auto* light = f.library.findStruct ("Light");
    ASSERT_NE (light, nullptr);
    f.take();

    // The merged code lives only for the merge: a struct it declared would outlive its tree. Asked
    // again, the name is a learnt type name by then and the parse refuses it: refused all the same.
    InstantiationKey key;
    key.customSourceCode = "struct Extra { float a; };\nvec4 shade(vec2 p) { return vec4(p, 0.0, 1.0); }";
    EXPECT_EQ (light->instantiate (key, true, 2, f.signature), nullptr);
    const auto messages = f.take();
    EXPECT_NE (std::find (messages.begin(), messages.end(), "error: Struct Extra cannot be declared in Light code"), messages.end())
        << ::testing::PrintToString (messages);
    EXPECT_EQ (f.library.findStruct ("Extra"), nullptr);
    EXPECT_EQ (light->instantiate (key, true, 2, f.signature), nullptr);
    EXPECT_EQ (f.library.findStruct ("Extra"), nullptr);

    InstantiationKey plain;
    plain.customSourceCode = "vec4 shade(vec2 p) { return vec4(p, 0.0, 1.0); }";
    EXPECT_NE (light->instantiate (plain, true, 2, f.signature), nullptr);
}

// An interface member without an inlined type fails before an instance exists, so nothing is
// cached and a second call reports again. A missing main is found later: its null result is
// cached, and two calls give one section and one error.
TEST (CompilerInstantiation, FailuresBeforeTheInstanceRepeatAndAMissingMainIsCachedSilent)
{
    InstantiationFixture f;
    f.compile ("S.pglsl", "interface I { float f(); };\nstruct A : I { float f() { return 1.0; } };\n"
                          "struct S { I light; float g() { return light.f(); } };");
    auto* s = f.library.findStruct ("S");
    ASSERT_NE (s, nullptr);
    f.take();

    InstantiationKey missing;
    EXPECT_EQ (s->instantiate (missing, false, 2, f.signature), nullptr);
    EXPECT_EQ (s->instantiate (missing, false, 2, f.signature), nullptr);
    const std::string error = "error: Missing type inline for variable 'S::light'";
    EXPECT_EQ (f.take(), (std::vector<std::string> { "section: Instantiate S", error, "section: Instantiate S", error }));

    auto* a = f.library.findStruct ("A")->instantiate ({}, false, 2, f.signature);
    ASSERT_NE (a, nullptr);
    InstantiationKey filled;
    filled.inlines = { { "light", { a } } };
    const auto text = f.textOf (s->instantiate (filled, false, 2, f.signature));
    EXPECT_NE (text.find ("  A light;\n"), std::string::npos) << text;
    EXPECT_NE (text.find ("return A_f(_this_.light);"), std::string::npos) << text;
    f.take();

    // Asking for a main is not part of the cache lookup: filled was built with false above, so
    // true gets that same instance and the absent main goes unnoticed.
    EXPECT_EQ (s->instantiate (filled, true, 2, f.signature), s->instantiate (filled, false, 2, f.signature));
    // Only a key not seen before reaches the search for a main; setting geometry is enough to miss
    // the cache.
    InstantiationKey asMain = filled;
    asMain.geometry = true;
    EXPECT_EQ (s->instantiate (asMain, true, 2, f.signature), nullptr);
    EXPECT_EQ (s->instantiate (asMain, true, 2, f.signature), nullptr);
    EXPECT_EQ (f.take(), (std::vector<std::string> { "section: Instantiate S", "error: Could not find main function in S" }));
}

} // namespace
} // namespace pglsl
