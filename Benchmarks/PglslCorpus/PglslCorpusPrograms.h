/*
 * Builds a fixed set of small shader programs as data and turns any of them into the text of its
 * stages. A program carries its source texts and a function that makes the root struct value of a
 * stage, with the member values that stage is to have. The caller owns the source library and
 * first fills it through addSources, because the root functions look their structs up there by
 * name. emitProgram then asks for one root per stage, wraps it in a signature and collects the
 * emitted text.
 */
#pragma once

// Shader programs that the compiler's tests and benchmark share: the pglsl sources of each and the
// signature that selects its structs, values and stages.

#include "Pglsl/Compiler/ShaderValues.h"
#include "Pglsl/Compiler/SourceLibrary.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pglsl::corpus
{

// The programs below fill this struct by position, so the order of the members matters: geometry
// and constantFolding are both bool, and swapping them would still compile.
struct Program
{
    std::string name;
    std::vector<std::pair<std::string, std::string>> sources;  ///< file name, text
    // When false, stage 1 is skipped and root is never asked for it.
    bool geometry = false;
    bool constantFolding = true;
    /** The root value of a stage (0, 1, 2) from a library holding the sources. */
    std::function<std::unique_ptr<ShaderStructValue> (SourceLibrary&, int stage)> root;
    /** The globals struct's name, empty for none. */
    std::string globals;
};

// Every program adds this text as its first source. Sprite is the vertex stage of all but
// "integers", which brings its own but still uses VertexInput and FragmentOutput from here.
inline const char* const stageStructs = R"(
struct VertexInput { vec3 position; vec2 uv; };
struct VertexOutput { vec3 position; vec2 uv; int layer; };
struct FragmentInput { vec2 uv; int layer; };
struct FragmentOutput { vec4 color; };

struct Sprite
{
  float scale;
  VertexOutput pglslMain(VertexInput v)
  {
    return VertexOutput(v.position * scale, v.uv, 1);
  }
};
)";

// The library must already hold the source that declares the struct, so this is called from the
// root functions, after addSources.
inline std::unique_ptr<ShaderStructValue> value (SourceLibrary& library, const std::string& structName)
{
    return std::make_unique<ShaderStructValue> (library.findStruct (structName));
}

// The vertex root that four programs share. With scale 0.5 a position of (1, 2, 0) leaves the
// stage as (0.5, 1, 0).
inline std::unique_ptr<ShaderStructValue> sprite (SourceLibrary& library)
{
    auto v = value (library, "Sprite");
    v->addReal ("scale", 0.5);
    return v;
}

// The flag is copied into every program and changes nothing else, so two calls with different
// flags give the same sources and values.
inline std::vector<Program> programs (bool constantFolding = true)
{
    std::vector<Program> all;

    // Vertex and fragment, literals of every kind.
    all.push_back ({ "blur",
                     { { "Stages.pglsl", stageStructs },
                       { "Blur.pglsl", R"(
float weight(float x) { return exp(-x * x); }
float weight(int k) { return weight(float(k)); }
float unused(float x) { return x; }

struct Blur
{
  int radius;
  float amount;
  bool flip;
  FragmentOutput pglslMain(FragmentInput f)
  {
    float sum = 0.0;
    for (int k = -radius; k <= radius; k++)
      sum += weight(k) * amount;
    vec2 uv = flip ? vec2(f.uv.x, 1.0 - f.uv.y) : f.uv;
    if (radius > 2)
      sum = sum * 1.0 + 0.0;
    return FragmentOutput(vec4(uv, sum, float(f.layer)));
  }
};
)" } },
                     false, constantFolding,
                     [] (SourceLibrary& library, int stage)
                     {
                         if (stage == 0)
                             return sprite (library);
                         auto v = value (library, "Blur");
                         // Radius 3 makes the loop run from -3 to 3, seven rounds, and also
                         // satisfies the radius > 2 branch, whose arithmetic leaves sum as it was.
                         // With flip true, a uv of (0.25, 0.25) becomes (0.25, 0.75). The round
                         // for k = 0 has weight 1 and adds -0.25.
                         v->addInteger ("radius", 3);
                         v->addReal ("amount", -0.25);
                         v->addBoolean ("flip", true);
                         return v;
                     },
                     {} });

    // An interface member with two implementations, three lights in a length loop.
    all.push_back ({ "lights",
                     { { "Stages.pglsl", stageStructs },
                       { "Lights.pglsl", R"(
interface Light { vec3 shade(vec3 n); };
struct Spot : Light { float power; vec3 shade(vec3 n) { return vec3(pow(max(n.z, 0.0), power)); } };
struct Point : Light { vec3 color; vec3 shade(vec3 n) { return color * n.z; } };

struct Scene
{
  Light lights[3];
  mat3 frame;
  FragmentOutput pglslMain(FragmentInput f)
  {
    vec3 sum = vec3(0.0);
    float w[lights.length];
    for (int i = 0; i < lights.length; ++i)
    {
      w[i] = 1.0;
      sum += lights[i].shade(mul(frame, vec3(f.uv, 1.0))) * w[i];
    }
    return FragmentOutput(vec4(sum, 1.0));
  }
};
)" } },
                     false, constantFolding,
                     [] (SourceLibrary& library, int stage)
                     {
                         if (stage == 0)
                             return sprite (library);
                         // The list has to match the three elements of Scene's lights, whose
                         // length also sizes the array w and bounds the loop. Two Spots and a
                         // Point put both implementations of Light behind the same indexed call:
                         // for n.z = 0.5 the Spots give 0.25 and 0.125, while the Point scales its
                         // color by 0.5.
                         std::vector<std::unique_ptr<ShaderStructValue>> lights;
                         for (double power : { 2.0, 3.0 })
                         {
                             lights.push_back (value (library, "Spot"));
                             lights.back()->addReal ("power", power);
                         }
                         lights.push_back (value (library, "Point"));
                         auto v = value (library, "Scene");
                         v->addStructList ("lights", std::move (lights));
                         return v;
                     },
                     {} });

    // A geometry stage with its layouts between vertex and fragment.
    all.push_back ({ "spread",
                     { { "Stages.pglsl", stageStructs },
                       { "Spread.pglsl", R"(
layout(triangles) in;
layout(triangle_strip, max_vertices = 3) out;

struct Spread
{
  float offset;
  VertexOutput pglslMain(VertexOutput v[3])
  {
    for (int i = 0; i < 3; i++)
    {
      VertexOutput o = v[i];
      o.position = o.position + vec3(offset, 0.0, 0.0);
      o.layer = v[i].layer;
      emitVertex(o);
    }
    EndPrimitive();
  }
};
)" },
                       { "Plain.pglsl", R"(
struct Plain
{
  FragmentOutput pglslMain(FragmentInput f) { return FragmentOutput(vec4(f.uv, 0.0, 1.0)); }
};
)" } },
                     true, constantFolding,
                     [] (SourceLibrary& library, int stage)
                     {
                         // The one program with three stages, so each stage number has its own
                         // root. An x of 1.0 leaves Sprite as 0.5 and Spread as 0.625, after its
                         // offset of 0.125.
                         if (stage == 0)
                             return sprite (library);
                         if (stage == 2)
                             return value (library, "Plain");
                         auto v = value (library, "Spread");
                         v->addReal ("offset", 0.125);
                         return v;
                     },
                     {} });

    // Custom code with iChannelResolution[2] and a non-const variable, and a globals struct.
    all.push_back ({ "custom",
                     { { "Stages.pglsl", stageStructs },
                       { "Effect.pglsl", R"(
struct Globals { float time; vec2 resolution; };

struct Effect
{
  float gain;
  FragmentOutput pglslMain(FragmentInput f)
  {
    return FragmentOutput(shade(f.uv) * gain + vec4(globals.time));
  }
};
)" } },
                     false, constantFolding,
                     [] (SourceLibrary& library, int stage)
                     {
                         if (stage == 0)
                             return sprite (library);
                         auto v = value (library, "Effect");
                         // Effect calls shade, which no pglsl source here declares; this GLSL text
                         // supplies it along with the uniforms it reads. The variable t starts at
                         // 2.0 and is raised before use, so the single call returns 3.0 as its
                         // fourth component, before gain and time are applied.
                         v->customCode = "uniform vec3 iResolution;\nuniform vec3 iChannelResolution[4];\nfloat t = 2.0;\n"
                                         "vec4 shade(vec2 p) { t = t + 1.0; return vec4(p / iResolution.xy, iChannelResolution[2].x, t); }";
                         return v;
                     },
                     "Globals" });

    // Integers of every kind, and a struct holding one, passed from the vertex to the fragment stage.
    all.push_back ({ "integers",
                     { { "Stages.pglsl", stageStructs },
                       { "Integers.pglsl", R"(
struct Tag { int id; float weight; };
struct CountedVertex { vec3 position; uint count; ivec2 cell; uvec3 mask; Tag tag; };
struct CountedFragment { uint count; ivec2 cell; uvec3 mask; Tag tag; };

struct Counter
{
  float scale;
  CountedVertex pglslMain(VertexInput v)
  {
    return CountedVertex(v.position * scale, uint(v.uv.x * 8.0), ivec2(v.uv * 4.0), uvec3(1u, 2u, 3u), Tag(int(v.uv.y * 2.0), 0.5));
  }
};

struct Bins
{
  float gain;
  FragmentOutput pglslMain(CountedFragment f)
  {
    return FragmentOutput(vec4(float(f.count) * gain, float(f.cell.x + f.cell.y), float(f.mask.z), float(f.tag.id) * f.tag.weight));
  }
};
)" } },
                     false, constantFolding,
                     [] (SourceLibrary& library, int stage)
                     {
                         // Both stages have structs of their own, and CountedFragment repeats the
                         // names and types of CountedVertex except position. If every vertex has
                         // uv (0.5, 0.5), Counter passes count 4, cell (2, 2), mask (1, 2, 3) and
                         // a tag of 1 and 0.5; Bins with gain 0.25 then writes (1.0, 4.0, 3.0,
                         // 0.5).
                         if (stage == 0)
                         {
                             auto v = value (library, "Counter");
                             v->addReal ("scale", 0.5);
                             return v;
                         }
                         auto v = value (library, "Bins");
                         v->addReal ("gain", 0.25);
                         return v;
                     },
                     {} });

    return all;
}

/** The texts of the program's stages, keyed "vert", "geom" and "frag"; false with the failing stage
    when one does not emit. */
inline bool emitProgram (SourceLibrary& library, const Program& program, std::vector<std::pair<std::string, std::string>>& stages);

} // namespace pglsl::corpus

#include "Pglsl/Compiler/Emission.h"

#include <sstream>

namespace pglsl::corpus
{

// Two passes, so that every text is in the library before the first is looked up: a file such as
// Blur.pglsl uses structs that Stages.pglsl declares. The results of the lookups are dropped.
inline void addSources (SourceLibrary& library, const Program& program)
{
    for (const auto& [name, text] : program.sources)
        library.addSource (name, text);
    for (const auto& [name, text] : program.sources)
        library.findSource (juce::String (name));
}

// Stages come out in the order vertex, geometry, fragment. On a false return the list holds just
// the stages emitted before the one that failed, and the partial text of that one is discarded.
inline bool emitProgram (SourceLibrary& library, const Program& program, std::vector<std::pair<std::string, std::string>>& stages)
{
    stages.clear();
    // Null stands for a program without globals; only "custom" names a struct.
    auto* globals = program.globals.empty() ? nullptr : library.findStruct (program.globals);
    for (int stage : { 0, 1, 2 })
    {
        if (stage == 1 && ! program.geometry)
            continue;
        // Each stage gets a new root and signature, even when the library has emitted the program
        // before. The signature is handed the root, and the geometry flag goes to every stage, not
        // only to stage 1.
        ShaderSignature signature (program.root (library, stage), program.geometry, globals, program.constantFolding);
        std::ostringstream text;
        if (! emitShaderStage (library, signature, stage, text))
            return false;
        // Indexed by stage number, not by place in the result: without a geometry stage "frag" is
        // the second entry, so readers should go by the key.
        static const char* const extensions[] = { "vert", "geom", "frag" };
        stages.emplace_back (extensions[stage], text.str());
    }
    return true;
}

} // namespace pglsl::corpus
