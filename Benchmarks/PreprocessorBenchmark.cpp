// The shader language's preprocessor against glslang's: each iteration preprocesses one generated
// source of about 1 MB with ours (PreprocessorVisitor::translate on a fresh symbol table), then has
// glslang's TShader::preprocess (no includes) do the same text. The iteration time is ours; "ratio" is
// our time over glslang's, both measured in the same iterations. Sources: (1) plain GLSL with comments
// and a few directives, (2) 400 object- and function-like macros used on every line, with #if blocks.
//
// Given "--translate FILE" first, it preprocesses that file once instead (includes beside it), prints
// the output and then the log, and fails when the source does not parse.

#include "BenchmarkStatistics.h"
#include "Pglsl/Preprocessor/PreprocessorVisitor.h"

#include <benchmark/benchmark.h>
#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{

constexpr std::size_t targetSize = 1 << 20;

std::string makePlainSource()
{
    std::string source = "#version 330 core\n#define LIGHTS 4\n";
    const char* block =
        "// Lighting of one fragment: diffuse and specular terms per light.\n"
        "uniform vec3 lightPosition%d[LIGHTS];\n"
        "/* The material's colours, as the renderer sets them;\n"
        "   the shininess is an exponent. */\n"
        "uniform vec4 diffuseColor%d;\n"
        "uniform float shininess%d;\n"
        "vec3 shade%d (vec3 normal, vec3 position, vec3 eye)\n"
        "{\n"
        "    vec3 sum = vec3 (0.0);\n"
        "    for (int i = 0; i < LIGHTS; ++i)\n"
        "    {\n"
        "        vec3 toLight = normalize (lightPosition%d[i] - position); // direction\n"
        "        float lambert = max (dot (normal, toLight), 0.0);\n"
        "        vec3 halfway = normalize (toLight + normalize (eye - position));\n"
        "        sum += diffuseColor%d.rgb * lambert + pow (max (dot (normal, halfway), 0.0), shininess%d);\n"
        "    }\n"
        "    return sum;\n"
        "}\n"
        "#ifdef LIGHTS\n"
        "float weight%d = 0.5;\n"
        "#else\n"
        "float weight%d = 1.0;\n"
        "#endif\n\n";
    char buffer[4096];
    for (int n = 0; source.size() < targetSize; ++n)
    {
        std::snprintf (buffer, sizeof (buffer), block, n, n, n, n, n, n, n, n, n);
        source += buffer;
    }
    return source;
}

std::string makeMacroSource()
{
    std::string source = "#version 330 core\n";
    for (int m = 0; m < 200; ++m)
    {
        source += "#define K" + std::to_string (m) + " " + std::to_string (m * 3 + 1) + "\n";
        source += "#define F" + std::to_string (m) + "(x, y) ((x) * K" + std::to_string (m) + " + (y))\n";
    }
    for (int n = 0; source.size() < targetSize; ++n)
    {
        const auto a = std::to_string (n % 200);
        const auto b = std::to_string ((n * 7 + 3) % 200);
        if (n % 16 == 0)
            source += "#if K" + a + " > 100 && defined(F" + b + ")\n";
        source += "float v" + std::to_string (n) + " = F" + a + "(K" + b + ", position.x) + F" + b + "(1.0, K" + a + ");\n";
        if (n % 16 == 15)
            source += "#else\nfloat w" + std::to_string (n) + " = K" + a + ";\n#endif\n";
    }
    if (source.rfind ("#if") > source.rfind ("#endif"))
        source += "#endif\n";
    return source;
}

double seconds (std::chrono::steady_clock::duration duration)
{
    return std::chrono::duration<double> (duration).count();
}

bool translateOurs (const std::string& text, std::size_t& outputSize, std::string& log)
{
    pglsl::SymbolTable table;
    pglsl::PreprocessorVisitor visitor (&table);
    std::istringstream stream (text);
    const auto output = visitor.translate (stream, {}).str();
    outputSize = output.size();
    benchmark::DoNotOptimize (output.data());
    log = visitor.log.str();
    return ! output.empty() && log.find ("error") == std::string::npos;
}

bool preprocessGlslang (const std::string& text, std::size_t& outputSize, std::string& log)
{
    glslang::TShader shader (EShLangFragment);
    const char* strings = text.c_str();
    const int length = static_cast<int> (text.size());
    shader.setStringsWithLengths (&strings, &length, 1);
    glslang::TShader::ForbidIncluder includer;
    std::string output;
    const bool done = shader.preprocess (GetDefaultResources(), 330, ECoreProfile, false, false, EShMsgDefault, &output, includer);
    outputSize = output.size();
    if (! done)
        log = shader.getInfoLog();
    return done;
}

void compare (benchmark::State& state, const std::string* source)
{
    double ours = 0.0, theirs = 0.0;
    int runs = 0;
    for (auto _ : state)
    {
        std::size_t ourSize = 0, theirSize = 0;
        std::string log;
        auto start = std::chrono::steady_clock::now();
        const bool oursDone = translateOurs (*source, ourSize, log);
        const double ourSeconds = seconds (std::chrono::steady_clock::now() - start);
        if (! oursDone)
        {
            state.SkipWithError (("our preprocessor refused the source: " + log.substr (0, 400)).c_str());
            return;
        }

        start = std::chrono::steady_clock::now();
        const bool theirsDone = preprocessGlslang (*source, theirSize, log);
        const double theirSeconds = seconds (std::chrono::steady_clock::now() - start);
        if (! theirsDone)
        {
            state.SkipWithError (("glslang refused the source: " + log.substr (0, 400)).c_str());
            return;
        }

        ours += ourSeconds;
        theirs += theirSeconds;
        ++runs;
        state.SetIterationTime (ourSeconds);
    }
    state.SetBytesProcessed (static_cast<int64_t> (state.iterations()) * static_cast<int64_t> (source->size()));
    if (runs > 0 && theirs > 0.0)
    {
        state.counters["ratio"] = ours / theirs;
        state.counters["ours_ms"] = 1000.0 * ours / runs;
        state.counters["glslang_ms"] = 1000.0 * theirs / runs;
    }
}

int translateFile (const char* path)
{
    std::ifstream file (path, std::ios::binary);
    if (! file)
    {
        std::fprintf (stderr, "PreprocessorBenchmark: cannot read %s\n", path);
        return 1;
    }
    pglsl::SymbolTable table;
    pglsl::PreprocessorVisitor visitor (&table);
    const auto folder = std::filesystem::path (path).parent_path().string();
    const auto output = visitor.translate (file, folder).str();
    const auto log = visitor.log.str();
    std::fwrite (output.data(), 1, output.size(), stdout);
    std::fwrite (log.data(), 1, log.size(), stdout);
    return output.empty() && log.find ("accepted") == std::string::npos ? 1 : 0;
}

} // namespace

int main (int argc, char** argv)
{
    if (argc >= 3 && std::strcmp (argv[1], "--translate") == 0)
        return translateFile (argv[2]);

    static const std::string plain = makePlainSource();
    static const std::string macros = makeMacroSource();

    glslang::InitializeProcess();
    benchmark::RegisterBenchmark ("Preprocess/plain", compare, &plain)->UseManualTime()->Unit (benchmark::kMillisecond);
    benchmark::RegisterBenchmark ("Preprocess/macros", compare, &macros)->UseManualTime()->Unit (benchmark::kMillisecond);

    if (! zek::benchmarks::runRegisteredBenchmarks (argc, argv))
        return 1;
    glslang::FinalizeProcess();
    return 0;
}
