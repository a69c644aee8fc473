// The instance hash of a draw, which the shader engine computes at every draw that binds a shader
// chain, against a plain walk over the same objects: each iteration times a batch of instance
// hashes of one scene, then a batch of plain walks that read every variable of the same objects
// (following the same pointers, vector and selection) and sum their values. "ratio" is the
// median of the hash batches over the median of the plain batches, measured in the same run.
// Two scenes: a root with a weak pointer, a selection and an owned vector of n shapes, n = 4 and 32
// (circles and squares alternating, every fourth inactive).

#include "BenchmarkStatistics.h"
#include "Graphics/GraphicsLibrary.h"
#include "Graphics/OpenGL/InstanceHashShaderChainVisitor.h"
#include "Pglsl/Compiler/SourceLibrary.h"
#include "Zek/Application/ZekLibrary.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Container/ObjectSelection.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/Library.h"
#include "Zek/Pointer/ObjectWeakPointer.h"
#include "Zek/Standard/StandardEnumerations.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace
{

using namespace graphics;

/** A meta-class whose class attribute "shaderSourceCode" holds source. */
template <class ObjectType, class Self>
class SourceClass : public zek::CppClassOf<ObjectType, Self>
{
public:
    using Base = zek::CppClassOf<ObjectType, Self>;
    // The text pointer is kept as it is and not copied, so the characters must outlive the class
    // object. Each class below passes a string literal, which lives for the whole program.
    SourceClass (typename Base::Description description, const char* sourceText) : Base (std::move (description)), source (sourceText) {}

    // The base class declares its attributes first, then the source text is added as one more.
    // InstanceHash reads it back by the same attribute name to fill the source library, so the two
    // spellings must agree.
    void declareAttributes (zek::ExecutionContext& context) override
    {
        Base::declareAttributes (context);
        this->declareAttribute ("shaderSourceCode", zek::makeState (juce::String (source)));
    }

private:
    const char* source;
};

class BenchShape : public zek::Object
{
public:
    // Each member variable gets this object as its parent. A variable added to this class needs
    // the same call here and a ZEK_VARIABLE row in BENCH_SHAPE_CLASS, because plainWalk reaches
    // members through getVariable and not by name.
    BenchShape()
    {
        size.setParent (this);
        activation.setParent (this);
        filled.setParent (this);
    }

    zek::Real size;
    zek::ActivationState activation;
    zek::Boolean filled;
};

class BenchCircle : public BenchShape {};
class BenchSquare : public BenchShape {};

class BenchScene : public zek::Object
{
public:
    BenchScene()
    {
        for (auto* v : std::initializer_list<zek::Object*> { &focus, &picks, &shapes, &gain, &invert })
            v->setParent (this);
    }

    zek::WeakPointer<zek::Object> focus;
    zek::Selection<zek::Object> picks;
    zek::OwnedVector<zek::Object> shapes;
    zek::Real gain;
    zek::Boolean invert;
};

// Both shape structs implement this interface, and the scene struct declares its members with it,
// so a circle or a square can stand in any slot. The sources include it as
// BenchShapeInterface.pglsl, the name under which InstanceHash adds it.
const char* const shapeInterface = "interface BenchShapeInterface { float distance(vec2 p); };\n";

// Name is used both as a type and, through #Name, as the struct's name in the shader text. The
// body must be a string literal: it is joined to the literals around it, and its quotes keep
// commas such as the one in max(a, b) from splitting the macro's arguments. The struct has fields
// for size and filled but none for activation, which is a variable of the object only.
#define BENCH_SHAPE_CLASS(Name, body) \
    class Name##Class : public SourceClass<Name, Name##Class> \
    { \
    public: \
        Name##Class() : SourceClass ({ "Object", false, {}, { \
            ZEK_VARIABLE (Name, size, "Real", false), \
            ZEK_VARIABLE (Name, activation, "ActivationState", false), \
            ZEK_VARIABLE (Name, filled, "Boolean", false) } }, \
            "#include \"BenchShapeInterface.pglsl\"\nstruct " #Name " : BenchShapeInterface { float size; bool filled; " \
            "float distance(vec2 p) { return " body "; } };\n") {} \
    };

BENCH_SHAPE_CLASS (BenchCircle, "length(p) - size")
BENCH_SHAPE_CLASS (BenchSquare, "max(abs(p.x), abs(p.y)) - size")
#undef BENCH_SHAPE_CLASS

class BenchSceneClass : public SourceClass<BenchScene, BenchSceneClass>
{
public:
    // The array sizes in the shader text bound the scene that InstanceHash may build: it selects
    // two shapes and appends at most 32. A larger Arg in the registration, or more picks, needs
    // larger arrays here.
    BenchSceneClass() : SourceClass ({ "Object", false, {}, {
        ZEK_VARIABLE (BenchScene, focus, "WeakPointer(Object)", false),
        ZEK_VARIABLE (BenchScene, picks, "Selection(Object)", false),
        ZEK_VARIABLE (BenchScene, shapes, "OwnedVector(Object)", false),
        ZEK_VARIABLE (BenchScene, gain, "Real", false),
        ZEK_VARIABLE (BenchScene, invert, "Boolean", false) } },
        "#include \"BenchShapeInterface.pglsl\"\n"
        "struct BenchScene { BenchShapeInterface focus; BenchShapeInterface picks[2]; BenchShapeInterface shapes[32];"
        " float gain; bool invert; };\n") {}
};

class BenchLibrary : public zek::Library
{
public:
    // These names serve twice: findClass looks the classes up by them, and InstanceHash adds
    // ".pglsl" to them to name their sources.
    BenchLibrary()
    {
        addClass<BenchCircleClass> ("BenchCircle");
        addClass<BenchSquareClass> ("BenchSquare");
        addClass<BenchSceneClass> ("BenchScene");
    }

    juce::String getLibraryName() const override    { return "ShaderChainHashBenchmark"; }
};

//==============================================================================
/** Reads every variable of object and of what it links to, as the chain walk reaches them. */
double plainWalk (zek::Object& object)
{
    // The walk recurses into linked objects and keeps no record of where it has been, so a shape
    // reached by two paths is read twice and a cycle of links would never end. With four shapes it
    // visits the root, one focus, two picks and four elements: eight objects.
    double sum = 0.0;
    const int count = object.getNumVariables();
    for (int i = 0; i < count; ++i)
    {
        auto* variable = object.getVariable (i);
        // A variable is handled by the first type that matches, and one of any other type adds
        // nothing. The inactive state only adds its value to the sum; an inactive shape's other
        // variables are still read.
        if (auto* real = dynamic_cast<zek::Real*> (variable))
            sum += real->getValue();
        else if (auto* boolean = dynamic_cast<zek::Boolean*> (variable))
            sum += boolean->getValue() ? 1.0 : 0.0;
        else if (auto* state = dynamic_cast<zek::ActivationState*> (variable))
            sum += (double) state->getValue();
        else if (auto* weak = dynamic_cast<zek::ObjectWeakPointer*> (variable))
        {
            // An empty weak pointer is skipped and adds nothing, as is a null entry in the
            // selection or the vector below.
            if (auto* target = weak->get())
                sum += plainWalk (*target);
        }
        else if (auto* selection = dynamic_cast<zek::ObjectSelection*> (variable))
        {
            for (int k = 0; k < selection->getNumSelected(); ++k)
                if (auto* selected = selection->get (k))
                    sum += plainWalk (*selected);
        }
        else if (auto* vector = dynamic_cast<zek::ObjectOwnedVector*> (variable))
        {
            for (int k = 0; k < vector->getNumElements(); ++k)
                if (auto* element = vector->getElement (k))
                    sum += plainWalk (*element);
        }
    }
    return sum;
}

double secondsSince (std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}

void InstanceHash (benchmark::State& state)
{
    const auto numShapes = (int) state.range (0);
    // One walk is short beside the cost and resolution of a clock reading, so 200 walks share each
    // pair of readings and the time is divided afterwards.
    constexpr int walksPerBatch = 200;

    zek::ExecutionContext context;
    pglsl::SourceLibrary library (context);
    ShaderStructureCache cache;
    ShaderChainSettings settings;
    library.addSource ("BenchShapeInterface.pglsl", shapeInterface);
    // The shader text is taken from the registered classes and not from the constants above, so
    // BenchLibrary must have been added before this runs; main does that.
    for (auto* name : { "BenchCircle", "BenchSquare", "BenchScene" })
        library.addSource (juce::String (name).toStdString() + ".pglsl",
                           zek::findClass (name)->getStringAttribute ("shaderSourceCode", {}).toStdString());

    // Scene and focus are owned here, while the root only points at the focus. The shapes made
    // below have no owner in this function because they are handed to the root's owned vector.
    std::unique_ptr<zek::Object> scene (zek::findClass ("BenchScene")->createObject());
    std::unique_ptr<zek::Object> focus (zek::findClass ("BenchCircle")->createObject());
    auto& root = dynamic_cast<BenchScene&> (*scene);
    root.focus.set (focus.get(), false);
    for (int i = 0; i < numShapes; ++i)
    {
        auto* shape = dynamic_cast<BenchShape*> (zek::findClass (i % 2 == 0 ? "BenchCircle" : "BenchSquare")->createObject());
        shape->size.setValue (0.1 * i, zek::Notify::no);
        // Indices 3, 7, 11 and so on are inactive: one shape of 4, or eight of 32. As every odd
        // index is a square, the inactive shapes are all squares.
        if (i % 4 == 3)
            shape->activation.setValue (zek::ActivationState::inactive, zek::Notify::no);
        root.shapes.append (shape, false);
        // The selection takes shapes 0 and 1, an active circle and an active square. They are in
        // the vector too, so each walk reaches them a second time.
        if (i < 2)
            root.picks.add (shape, false);
    }

    // Structures are built by the first hash, as the engine's first draw builds them.
    if (computeInstanceHash (settings, library, cache, root, nullptr, nullptr, nullptr, nullptr) == 0)
    {
        // A hash of zero is taken as failure. Returning before the loop keeps a scene that cannot
        // be walked from being timed as a very fast one.
        state.SkipWithError ("the scene's chain does not walk");
        return;
    }

    std::vector<double> hashSeconds, plainSeconds;
    // The results are summed and later given to DoNotOptimize so that the compiler cannot drop the
    // timed calls. The unsigned sum may wrap without harm, since its value is never used.
    juce::uint64 hashes = 0;
    double sums = 0.0;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < walksPerBatch; ++i)
            hashes += computeInstanceHash (settings, library, cache, root, nullptr, nullptr, nullptr, nullptr);
        const auto hashTime = secondsSince (start);

        start = std::chrono::steady_clock::now();
        for (int i = 0; i < walksPerBatch; ++i)
            sums += plainWalk (root);
        const auto plainTime = secondsSince (start);

        // The reported time is that of the whole hash batch, 200 walks, while the two vectors hold
        // seconds per single walk. Compare the reported time with the medians only after dividing
        // it by 200.
        state.SetIterationTime (hashTime);
        hashSeconds.push_back (hashTime / walksPerBatch);
        plainSeconds.push_back (plainTime / walksPerBatch);
    }
    benchmark::DoNotOptimize (hashes);
    benchmark::DoNotOptimize (sums);

    zek::benchmarks::reportMedianRatio (state, "instance_hash", hashSeconds, "plain_walk", plainSeconds,
                                        zek::benchmarks::microseconds);
}

// Manual time is needed because each iteration also runs the plain walks, which would otherwise
// count towards the reported time.
BENCHMARK (InstanceHash)->Arg (4)->Arg (32)->UseManualTime()->Unit (benchmark::kMicrosecond)
    ->MinTime (zek::benchmarks::minTime (0.5));

} // namespace

int main (int argc, char** argv)
{
    zek::initializeObjectModel().addLibrary (std::make_unique<graphics::GraphicsLibrary>());
    zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<BenchLibrary>());

    const auto ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    // Teardown runs in the reverse direction of the setup: default objects are reset while their
    // classes are still registered, then the library is removed by the name getLibraryName
    // returns, and the object model goes last.
    zek::TopLevelLibrary::getInstance()->resetDefaultObjects();
    zek::TopLevelLibrary::getInstance()->removeLibrary ("ShaderChainHashBenchmark");
    zek::shutdownObjectModel();
    return ran ? 0 : 1;
}
