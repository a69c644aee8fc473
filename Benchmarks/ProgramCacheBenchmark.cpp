// The program-binary cache against the driver, on Mesa's EGL surfaceless platform: each iteration
// takes 30 generated GLSL 3.30 programs (a vertex and a fragment stage, about 3.5 KB, constants of
// their own), has the driver compile and link them, then has a fresh cache load the same 30 from
// their ".shdr" files with findProgram, alternating the two in one run. The iteration time is the
// cache's; "ratio" is the cache's time over the driver's, both measured in the same iterations.
//   Cold: every iteration's programs are new to the driver (MESA_SHADER_CACHE_DIR is a fresh folder
//         and the constants change), so it compiles them for real.
//   MesaCached: the same 30 programs every iteration, so Mesa's own shader cache serves the compiles.

#include "BenchmarkOffscreenContext.h"
#include "BenchmarkStatistics.h"
#include "Graphics/GraphicsLibrary.h"
#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/OpenGL/GLGraphicsContext.h"
#include "Graphics/OpenGL/GLProgram.h"
#include "Graphics/OpenGL/GLProgramCache.h"
#include "Graphics/OpenGL/GLShader.h"
#include "Graphics/OpenGL/NativeGraphicsContextScope.h"
#include "Graphics/OpenGL/native/LinuxGraphicsDevice.h"
#include "Graphics/OpenGL/native/LinuxNativeGraphicsContextManager.h"
#include "Graphics/Type/GraphicsContextConfiguration.h"
#include "Graphics/Type/GraphicsContextProperties.h"
#include "Zek/Application/ZekLibrary.h"
#include "Zek/Core/ExecutionContext.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{

using namespace graphics;

constexpr int programsPerIteration = 30;

double secondsSince (std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}

/** Stage sources of one program, of about 3.5 KB together; salt makes its constants its own. */
std::pair<juce::String, juce::String> makeSources (int salt)
{
    juce::String vertex ("#version 330 core\nin vec4 position;\nin vec3 normal;\nin vec2 texCoord;\n"
                         "uniform mat4 modelViewProjection;\nuniform mat3 normalMatrix;\n"
                         "out vec3 worldNormal;\nout vec2 uv;\nout float fog;\n");
    for (int i = 0; i < 6; ++i)
        vertex << "const float wave" << i << " = " << juce::String (0.001 * (salt * 7 + i + 1), 6) << ";\n"
               << "float ripple" << i << " (vec2 p) { return sin (p.x * wave" << i << " + p.y * " << (i + 2)
               << ".0) * cos (p.y * wave" << i << "); }\n";
    vertex << "void main()\n{\n    vec4 p = position;\n";
    for (int i = 0; i < 6; ++i)
        vertex << "    p.z += ripple" << i << " (p.xy + vec2 (" << i << ".0, " << (salt % 13) << ".0));\n";
    vertex << "    worldNormal = normalize (normalMatrix * normal);\n    uv = texCoord * " << (salt % 5 + 1)
           << ".0;\n    fog = clamp (length (p.xyz) * 0.01, 0.0, 1.0);\n    gl_Position = modelViewProjection * p;\n}\n";

    juce::String fragment ("#version 330 core\nin vec3 worldNormal;\nin vec2 uv;\nin float fog;\n"
                           "uniform sampler2D albedo;\nuniform vec4 tint;\nuniform vec3 lightDirection[4];\n"
                           "out vec4 color;\n");
    for (int i = 0; i < 8; ++i)
        fragment << "const vec3 palette" << i << " = vec3 (" << juce::String (0.01 * ((salt + i) % 97), 4) << ", "
                 << juce::String (0.013 * i, 4) << ", " << juce::String (1.0 / (salt + i + 2), 6) << ");\n";
    fragment << "vec3 shade (vec3 n)\n{\n    vec3 sum = vec3 (0.0);\n    for (int i = 0; i < 4; ++i)\n"
                "        sum += max (dot (n, lightDirection[i]), 0.0) * palette0;\n    return sum;\n}\n"
                "void main()\n{\n    vec3 n = normalize (worldNormal);\n    vec4 base = texture (albedo, uv) * tint;\n"
                "    vec3 lit = base.rgb * shade (n);\n";
    for (int i = 1; i < 8; ++i)
        fragment << "    lit = mix (lit, lit * palette" << i << ", " << juce::String (0.1 * i, 2) << ");\n";
    fragment << "    color = vec4 (mix (lit, vec3 (0.5), fog), base.a);\n}\n";
    return { vertex, fragment };
}

/** One EGL surfaceless context with a graphics context and the shader folder, for the whole run. */
struct Bench : public benchmarks::OffscreenContext
{
    int nextSalt = 1;

    Bench()
        : OffscreenContext ({ { "position", 0 }, { "normal", 1 }, { "texCoord", 2 } }, "ProgramCacheBenchmark")
    {
        if (context == nullptr)
            return;

        auto& table = native->getFunctionTable();
        properties.vendorName.setValue (table.getVendor());
        properties.renderName.setValue (table.getRenderer());
        properties.renderVersion.setValue (table.getVersion());
        properties.shadingLanguageVersion.setValue (table.getShadingLanguageVersion());
    }

    bool isValid() const    { return context != nullptr && native->getFunctionTable().isSupported (GLFunctionTable::arbGetProgramBinary); }
    GLFunctionTable& table() { return native->getFunctionTable(); }

    /** A program's description with its two stages compiled (by the driver) into shaders. */
    GLProgramDescription compile (int salt, std::vector<std::unique_ptr<GLShader>>& keep)
    {
        const auto sources = makeSources (salt);
        GLProgramDescription description;
        description.vertexHash = (juce::uint64) salt;
        description.fragmentHash = (juce::uint64) salt + 0x100000000ull;
        description.usedAttributes = { "position", "normal", "texCoord" };
        description.usedOutputs = { "color" };

        for (auto [stage, text] : { std::pair<GLenum, juce::String> { GL_VERTEX_SHADER, sources.first },
                                    std::pair<GLenum, juce::String> { GL_FRAGMENT_SHADER, sources.second } })
        {
            keep.push_back (std::make_unique<GLShader>());
            keep.back()->setSource (text);
            keep.back()->compile (table(), stage);
            description.shaders.insert (keep.back().get());
        }
        return description;
    }

    void releaseShaders (std::vector<std::unique_ptr<GLShader>>& shaders)
    {
        for (auto& shader : shaders)
            shader->release (table());
        shaders.clear();
    }
};

std::unique_ptr<Bench> theBench;

Bench& getBench()
{
    if (theBench == nullptr)
        theBench = std::make_unique<Bench>();
    return *theBench;
}

/** The driver compiling and linking the programs of salts; false when one fails. */
bool driverCompileAndLink (Bench& bench, const std::vector<int>& salts, double& seconds)
{
    std::vector<std::unique_ptr<GLShader>> shaders;
    std::vector<std::unique_ptr<GLProgram>> programs;
    bool ok = true;

    const auto start = std::chrono::steady_clock::now();
    for (auto salt : salts)
    {
        auto description = bench.compile (salt, shaders);
        programs.push_back (std::make_unique<GLProgram>());
        ok = programs.back()->link (*bench.context, description, {}) && ok;
    }
    seconds = secondsSince (start);

    programs.clear();
    bench.releaseShaders (shaders);
    return ok;
}

/** Writes the ".shdr" files of the programs of salts (not measured). */
bool writeCacheFiles (Bench& bench, const std::vector<int>& salts)
{
    std::vector<std::unique_ptr<GLShader>> shaders;
    GLProgramCache cache;
    zek::ToStringExecutionContext log;
    cache.initialize (log, *bench.context, bench.shadersFolder);
    bool ok = true;

    for (auto salt : salts)
    {
        auto description = bench.compile (salt, shaders);
        ok = cache.createProgram (description.computeKey(), description, log) != nullptr && ok;
    }

    cache.clear();
    bench.releaseShaders (shaders);
    return ok;
}

/** A fresh cache (as in a new run) finding the programs of salts from their files. */
bool cacheLoad (Bench& bench, const std::vector<int>& salts, double& seconds)
{
    GLProgramCache cache;
    zek::ToStringExecutionContext log;
    cache.initialize (log, *bench.context, bench.shadersFolder);
    bool ok = true;

    const auto start = std::chrono::steady_clock::now();
    for (auto salt : salts)
    {
        GLProgramDescription description;
        description.vertexHash = (juce::uint64) salt;
        description.fragmentHash = (juce::uint64) salt + 0x100000000ull;
        description.usedAttributes = { "position", "normal", "texCoord" };
        description.usedOutputs = { "color" };
        bool found = false;
        ok = cache.findProgram (description.computeKey(), description, found) != nullptr && ok;
    }
    seconds = secondsSince (start);

    cache.clear();
    return ok;
}

void run (benchmark::State& state, bool freshPrograms)
{
    auto& bench = getBench();
    if (! bench.isValid())
    {
        state.SkipWithError ("no EGL surfaceless context with program binaries");
        return;
    }

    auto newSalts = [&bench]
    {
        std::vector<int> salts;
        for (int i = 0; i < programsPerIteration; ++i)
            salts.push_back (bench.nextSalt++);
        return salts;
    };

    // The same programs every iteration: compiled once here, Mesa's cache serves the driver later.
    const auto fixedSalts = newSalts();
    double warmUp = 0;
    if (! freshPrograms && (! writeCacheFiles (bench, fixedSalts) || ! driverCompileAndLink (bench, fixedSalts, warmUp)))
    {
        state.SkipWithError ("a program did not link");
        return;
    }

    double ours = 0, driver = 0;
    for (auto _ : state)
    {
        // Fresh: the driver compiles programs it never saw, the cache loads as many others whose
        // files were written just before (not measured).
        const auto driverSalts = freshPrograms ? newSalts() : fixedSalts;
        const auto cacheSalts = freshPrograms ? newSalts() : fixedSalts;
        if (freshPrograms && ! writeCacheFiles (bench, cacheSalts))
        {
            state.SkipWithError ("a program did not link");
            return;
        }

        double driverSeconds = 0, ourSeconds = 0;
        const bool linked = driverCompileAndLink (bench, driverSalts, driverSeconds);
        const bool loaded = cacheLoad (bench, cacheSalts, ourSeconds);
        if (! linked || ! loaded)
        {
            state.SkipWithError (linked ? "a cache file did not load" : "a program did not link");
            return;
        }

        driver += driverSeconds;
        ours += ourSeconds;
        state.SetIterationTime (ourSeconds);
    }

    if (driver > 0.0)
    {
        state.counters["ratio"] = ours / driver;
        state.counters["cache_ms"] = 1000.0 * ours / (double) state.iterations();
        state.counters["driver_ms"] = 1000.0 * driver / (double) state.iterations();
    }
}

void Cold (benchmark::State& state)         { run (state, true); }
void MesaCached (benchmark::State& state)   { run (state, false); }

BENCHMARK (Cold)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (zek::benchmarks::iterations (6));
BENCHMARK (MesaCached)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (zek::benchmarks::iterations (6));

} // namespace

int main (int argc, char** argv)
{
    // Mesa's own cache starts empty, so that the driver's first compile of a program is real.
    const auto mesaCache = juce::File::getSpecialLocation (juce::File::tempDirectory)
                               .getChildFile ("ProgramCacheBenchmarkMesa_" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
    mesaCache.createDirectory();
    setenv ("MESA_SHADER_CACHE_DIR", mesaCache.getFullPathName().toRawUTF8(), 1);

    zek::initializeObjectModel().addLibrary (std::make_unique<graphics::GraphicsLibrary>());

    const auto ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    theBench.reset();
    mesaCache.deleteRecursively();
    zek::shutdownObjectModel();
    return ran ? 0 : 1;
}
