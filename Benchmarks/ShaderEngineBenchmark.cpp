// The shader engine's draw path on Mesa's EGL surfaceless platform: a draw whose program instance
// exists already (instance-hash walk, one lookup, the program kept in use, the uniform replay), against
// the reference of hand-written binding code that reads the same values from the same objects and
// uploads them by location. Each sample is a batch of draws whose colour changes at every draw, so
// both sides upload; "ratio" is the engine's median over the reference's, from samples taken in turn.
//   Plain:  a vertex stage (one float) and a fragment stage (one vec4).
//   Linked: the fragment stage reaches its colour through a weak pointer to another object.

#include "BenchmarkOffscreenContext.h"
#include "BenchmarkStatistics.h"
#include "Graphics/Context/FragmentShader.h"
#include "Graphics/Context/VertexShader.h"
#include "Graphics/GraphicsLibrary.h"
#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/OpenGL/GLGraphicsContext.h"
#include "Graphics/OpenGL/NativeGraphicsContextScope.h"
#include "Graphics/OpenGL/ShaderEngine.h"
#include "Graphics/OpenGL/native/LinuxGraphicsDevice.h"
#include "Graphics/OpenGL/native/LinuxNativeGraphicsContextManager.h"
#include "Graphics/Type/GraphicsContextConfiguration.h"
#include "Graphics/Type/GraphicsContextProperties.h"
#include "Graphics/Type/Vector4d.h"
#include "Zek/Application/ZekLibrary.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/Library.h"
#include "Zek/Core/State.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace
{

using namespace graphics;

// A single draw is too short to time alone, so each clock interval covers 2000 draws and is
// divided by this number to give seconds per draw.
constexpr int drawsPerSample = 2000;

//==============================================================================
template <class ObjectType, class SelfType>
class SourceClassOf : public zek::CppClassOf<ObjectType, SelfType>
{
public:
    // Only the pointer is stored, so the text must live as long as the class object; the classes
    // below all pass string literals.
    SourceClassOf (typename zek::CppClassOf<ObjectType, SelfType>::Description description, const char* sourceText)
        : zek::CppClassOf<ObjectType, SelfType> (std::move (description)), source (sourceText) {}

    void declareAttributes (zek::ExecutionContext& context) override
    {
        zek::CppClassOf<ObjectType, SelfType>::declareAttributes (context);
        this->declareAttribute ("shaderSourceCode", zek::makeState (juce::String (source)));
    }

private:
    const char* source;
};

class BenchVertex : public VertexShader { public: zek::Real scale; };
class BenchColor : public FragmentShader { public: Vector4d color; };
class BenchTint : public zek::Object {};
class BenchTintColor : public BenchTint { public: Vector4d color; };
class BenchTinted : public FragmentShader { public: zek::ObjectWeakPointer source; };

class BenchVertexClass : public SourceClassOf<BenchVertex, BenchVertexClass>
{
public:
    // This source also defines the input and output structs of both stages. The fragment sources
    // include it for FragmentInput and FragmentOutput, so renaming those structs or this class's
    // source breaks the two fragment shaders as well.
    BenchVertexClass() : SourceClassOf ({ "Object", false, {}, { ZEK_VARIABLE (BenchVertex, scale, "Real", false) } },
        "struct VertexInput { vec3 position; };\nstruct VertexOutput { vec4 position; float unused; };\n"
        "struct FragmentInput { float unused; };\nstruct FragmentOutput { vec4 color; };\n"
        "struct BenchVertex { float scale;\n"
        "  VertexOutput pglslMain(VertexInput v) { return VertexOutput(vec4(v.position * scale, 1.0), 0.0); } };\n") {}
};

class BenchColorClass : public SourceClassOf<BenchColor, BenchColorClass>
{
public:
    BenchColorClass() : SourceClassOf ({ "Object", false, {}, { ZEK_VARIABLE (BenchColor, color, "Vector4d", false) } },
        "#include \"BenchVertex.pglsl\"\n"
        "struct BenchColor { vec4 color; FragmentOutput pglslMain(FragmentInput f) { return FragmentOutput(color); } };\n") {}
};

class BenchTintClass : public SourceClassOf<BenchTint, BenchTintClass>
{
public:
    // BenchTint has no variables and its shader text is only an interface. It lets BenchTinted
    // call tint() without naming the struct that implements it.
    BenchTintClass() : SourceClassOf ({ "Object", true }, "interface BenchTint { vec4 tint(); };\n") {}
};

class BenchTintColorClass : public SourceClassOf<BenchTintColor, BenchTintColorClass>
{
public:
    // The struct's field has the same name as the object's variable, and run looks the uniform up
    // as "fragmentShader.source.color". Renaming the field means changing that string too.
    BenchTintColorClass() : SourceClassOf ({ "BenchTint", false, {}, { ZEK_VARIABLE (BenchTintColor, color, "Vector4d", false) } },
        "#include \"BenchTint.pglsl\"\nstruct BenchTintColor : BenchTint { vec4 color; vec4 tint() { return color; } };\n") {}
};

class BenchTintedClass : public SourceClassOf<BenchTinted, BenchTintedClass>
{
public:
    // The object's pointer may hold any Object, but the shader declares the member as a BenchTint.
    // The object linked at run time must therefore be of a class whose struct implements that
    // interface, as BenchTintColor does.
    BenchTintedClass() : SourceClassOf ({ "Object", false, {}, { ZEK_VARIABLE (BenchTinted, source, "WeakPointer(Object)", false) } },
        "#include \"BenchVertex.pglsl\"\n#include \"BenchTint.pglsl\"\n"
        "struct BenchTinted { BenchTint source;\n"
        "  FragmentOutput pglslMain(FragmentInput f) { return FragmentOutput(source.tint()); } };\n") {}
};

class BenchLibrary : public zek::Library
{
public:
    // The constructor and destructor pass the same table, so what is registered is exactly what is
    // removed. A new class needs only a row in it.
    BenchLibrary()              { addRegistrations (rows); }
    ~BenchLibrary() override    { removeRegistrations (rows); }
    juce::String getLibraryName() const override    { return "ShaderEngineBenchmark"; }

private:
    static inline const zek::LibraryRegistration rows[] =
    {
        zek::registerClass<BenchVertexClass>    ("BenchVertex"),
        zek::registerClass<BenchColorClass>     ("BenchColor"),
        zek::registerClass<BenchTintClass>      ("BenchTint"),
        zek::registerClass<BenchTintColorClass> ("BenchTintColor"),
        zek::registerClass<BenchTintedClass>    ("BenchTinted"),
    };
};

//==============================================================================
struct ReleaseObject
{
    // These objects are reference counted, so the owner gives its reference back instead of
    // deleting the object.
    void operator() (zek::Object* object) const     { object->releaseReference(); }
};

// The reference added here is the one ReleaseObject gives back, so the returned pointer holds one
// count of its own for as long as it lives. The class name must be registered and must create a T.
template <class T>
std::unique_ptr<T, ReleaseObject> make (const char* className)
{
    auto* object = dynamic_cast<T*> (zek::findClass (className)->createObject());
    object->addReference();
    return std::unique_ptr<T, ReleaseObject> (object);
}

/** One EGL surfaceless context whose shader engine loaded the benchmark's classes. */
struct Bench : public benchmarks::OffscreenContext
{
    zek::ToStringExecutionContext log;
    // Stays false when there is no context or when its initialisation fails, and run checks it
    // before it uses anything else.
    bool started = false;

    Bench()
        : OffscreenContext ({ { "position", 0 } }, "ShaderEngineBenchmark")
    {
        // The shift gives 8 * 2^30 = 8,589,934,592 as the bound.
        properties.videoRamUsage.setBound (8ull << 30);

        if (context == nullptr)
            return;

        // Both folders are set before initialize, so the engine never starts up with other ones.
        // Programs and dumps share a single folder.
        context->getShaderEngine().setProgramFolder (shadersFolder);
        context->getShaderEngine().setDumpFolder (shadersFolder);
        started = context->initialize (log, "Benchmark", false);
    }

    GladGLContext& gl()     { return native->getFunctionTable().gl(); }
};

double secondsSince (std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}

// Both benchmarks share this body, and linked selects the fragment object, the colour that changes
// and the uniform's name. Each side's loop must make the same changes and uploads, or the ratio no
// longer compares like with like.
void run (benchmark::State& state, bool linked)
{
    // Declared first and so destroyed last: the objects made below are released while the context
    // still exists.
    Bench bench;
    if (! bench.started)
    {
        state.SkipWithError ("no EGL surfaceless context");
        return;
    }

    // All four objects are made in both modes and the link is set in both, so the setup is the
    // same; Plain just never binds the tinted fragment.
    auto vertex = make<BenchVertex> ("BenchVertex");
    auto color = make<BenchColor> ("BenchColor");
    auto tinted = make<BenchTinted> ("BenchTinted");
    auto tint = make<BenchTintColor> ("BenchTintColor");
    tinted->source.set (tint.get(), false);
    vertex->scale.setValue (1.0);
    zek::Object* fragment = linked ? static_cast<zek::Object*> (tinted.get()) : color.get();
    // A reference to the colour that the bound chain really reads. Changing the other object's
    // colour would leave the uniforms as they are, and the draws would have nothing new to upload.
    Vector4d& shownColor = linked ? tint->color : color->color;
    auto& engine = bench.context->getShaderEngine();

    // This first bind builds the program, so that cost stays out of the samples. It also makes the
    // program current, which the query below depends on.
    if (! engine.bindShaderChain (vertex.get(), nullptr, fragment, nullptr, nullptr))
    {
        state.SkipWithError ("the program did not build");
        return;
    }

    auto& gl = bench.gl();
    GLint program = 0;
    gl.GetIntegerv (GL_CURRENT_PROGRAM, &program);
    // A uniform's name is the stage followed by the path of members, so a link adds one step to
    // it. GL gives -1 for a name it does not know and ignores uploads to that location without an
    // error, so a wrong name would make the reference look faster than it is.
    const auto scaleLocation = gl.GetUniformLocation ((GLuint) program, "vertexShader.scale");
    const auto colorLocation = gl.GetUniformLocation ((GLuint) program, linked ? "fragmentShader.source.color" : "fragmentShader.color");
    auto& table = bench.native->getFunctionTable();

    std::vector<double> engineSamples, referenceSamples;
    // The counter runs on through both loops and all iterations, so two draws in a row never share
    // a colour. Steps 1, 255 and 256 give 1/255, 1.0 and 0.0. Only x changes, yet the whole vec4
    // is uploaded by the reference.
    int step = 0;

    for (auto _ : state)
    {
        bool ok = true;
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < drawsPerSample; ++i)
        {
            shownColor.x.setValue ((double) (++step % 256) / 255.0);
            // The call stands before "&& ok", so every draw still binds after a failure and the
            // batch keeps its full length.
            ok = engine.bindShaderChain (vertex.get(), nullptr, fragment, nullptr, nullptr) && ok;
        }
        const auto engineSeconds = secondsSince (start);

        // The reference: the same objects read and uploaded by hand, with the program kept in use.
        start = std::chrono::steady_clock::now();
        for (int i = 0; i < drawsPerSample; ++i)
        {
            shownColor.x.setValue ((double) (++step % 256) / 255.0);
            // The check is part of the reference's cost: hand-written code would also ask for the
            // current program at each draw and switch only when it differs.
            if (table.getCurrentProgram() != (GLuint) program)
                table.useProgram ((GLuint) program);
            // In Linked mode the reference follows the weak pointer and checks the type at every
            // draw, so that it pays for reaching the colour through the link as the engine must.
            auto* source = linked ? dynamic_cast<BenchTintColor*> (tinted->source.get()) : nullptr;
            const auto value = (linked && source != nullptr ? source->color : color->color).getVector();
            gl.Uniform1f (scaleLocation, (float) vertex->scale.getValue());
            gl.Uniform4f (colorLocation, value.x, value.y, value.z, value.w);
        }
        const auto referenceSeconds = secondsSince (start);

        // Failure is looked at only after both timed loops, so the test costs neither side
        // anything, and a failed batch adds no sample.
        if (! ok)
        {
            state.SkipWithError ("a draw failed");
            return;
        }

        engineSamples.push_back (engineSeconds / drawsPerSample);
        referenceSamples.push_back (referenceSeconds / drawsPerSample);
        // The reported time covers the engine's whole batch of 2000 draws; the reference appears
        // only in the ratio and the medians, which are per draw.
        state.SetIterationTime (engineSeconds);
    }

    zek::benchmarks::reportMedianRatio (state, "engine", engineSamples, "reference", referenceSamples,
                                        zek::benchmarks::microseconds);
}

void Plain (benchmark::State& state)    { run (state, false); }
void Linked (benchmark::State& state)   { run (state, true); }

// The iteration count is fixed, so each side gets a known number of samples for its median. Manual
// time keeps the reference loop out of the reported time.
BENCHMARK (Plain)->UseManualTime()->Unit (benchmark::kMicrosecond)->Iterations (zek::benchmarks::iterations (30));
BENCHMARK (Linked)->UseManualTime()->Unit (benchmark::kMicrosecond)->Iterations (zek::benchmarks::iterations (30));

} // namespace

int main (int argc, char** argv)
{
    // The graphics library goes in before the benchmark's own, whose classes derive from its
    // shader types and use its Vector4d.
    zek::initializeObjectModel().addLibrary (std::make_unique<graphics::GraphicsLibrary>());
    zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<BenchLibrary>());

    const auto ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    // The instance is asked for without creating it, so that teardown never makes a new top-level
    // library only to empty it; when there is none, both steps are skipped.
    if (auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating())
    {
        topLevel->resetDefaultObjects();
        topLevel->removeLibrary ("ShaderEngineBenchmark");
    }

    zek::shutdownObjectModel();
    return ran ? 0 : 1;
}
