// The engine's per-frame pass over registered element trees whose elements are idle (active, with
// nothing of their own to do), against the same walk through the object model's variables by index:
// each element's variables read in declaration order, its activation tested and its owned vector of
// children walked. Each iteration times one pass, then one reference walk of the same tree; "ratio"
// is the median pass over the median walk, measured in the same run. The trees hold 10,000 idle
// leaves in owned vectors four levels below the root, in several shapes (branchings per level).

#include "BenchmarkSdkObjectModel.h"
#include "BenchmarkStatistics.h"
#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Core/Library.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace
{

/** An element that does nothing of its own and holds its children in an owned vector. */
class IdleElement : public palvo::Element
{
public:
    IdleElement()   { children.setParent (this); }

    zek::OwnedVector<palvo::Element> children;
};

class IdleElementClass : public zek::CppClassOf<IdleElement, IdleElementClass>
{
public:
    IdleElementClass() : CppClassOf ({ "Element", false, {}, { ZEK_VARIABLE (IdleElement, children, "OwnedVector(Element)", false) } }) {}
};

class BenchLibrary : public zek::Library
{
public:
    BenchLibrary()                                  { addClass<IdleElementClass> ("IdleElement"); }
    juce::String getLibraryName() const override    { return "ElementPassBenchmark"; }
};

/** The reference: every variable of object by index; the activation read, the owned vectors walked. */
juce::int64 walkByIndex (zek::Object& object)
{
    juce::int64 sum = 0;
    const auto count = object.getNumVariables();

    for (int i = 0; i < count; ++i)
    {
        auto* variable = object.getVariable (i);

        if (auto* state = dynamic_cast<zek::ActivationState*> (variable))
            sum += state->getValue();
        else if (auto* vector = dynamic_cast<zek::ObjectOwnedVector*> (variable))
            for (auto* item : vector->getElements())
                if (item != nullptr)
                    sum += walkByIndex (*item);
    }

    return sum;
}

/** Builds the levels below parent: branching[level] children each, down to the last level. */
void grow (IdleElement& parent, const std::vector<int>& branching, size_t level)
{
    if (level >= branching.size())
        return;

    auto* cls = zek::findClass ("IdleElement");

    for (int i = 0; i < branching[level]; ++i)
    {
        auto* child = dynamic_cast<IdleElement*> (cls->createObject());
        parent.children.append (child, false);
        grow (*child, branching, level + 1);
    }
}

double secondsSince (std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}

void ElementPass (benchmark::State& state)
{
    const std::vector<int> branching { (int) state.range (0), (int) state.range (1), (int) state.range (2), (int) state.range (3) };

    // The elements run on a rendering service's thread: this one, caller-driven, not initialised.
    palvo::RenderingService service ("rendering", { true, {} });
    const zek::Service::ScopedCurrent onRendering (&service);
    auto* engine = new palvo::Engine();
    service.engineSpace.setRootObject (engine, true);

    auto* root = dynamic_cast<IdleElement*> (zek::findClass ("IdleElement")->createObject());
    grow (*root, branching, 0);
    service.dataSpace.setRootObject (root, true);
    root->attachToEngine (engine, true);

    auto& context = engine->renderingContext;
    auto& frame = context.frameInformation;

    if (! root->isActive() || context.updateList.getNumSelected() != 1)
    {
        state.SkipWithError ("the tree did not start");
        return;
    }

    std::vector<double> passSeconds, walkSeconds;
    juce::int64 sums = 0;

    for (auto _ : state)
    {
        frame.number.setValue (frame.number.getValue() + 1);

        auto start = std::chrono::steady_clock::now();
        context.updateElements();
        const auto passTime = secondsSince (start);

        start = std::chrono::steady_clock::now();
        sums += walkByIndex (*root);
        const auto walkTime = secondsSince (start);

        state.SetIterationTime (passTime);
        passSeconds.push_back (passTime);
        walkSeconds.push_back (walkTime);
    }

    benchmark::DoNotOptimize (sums);

    if (root->getLastUpdateFrame() != (int) frame.number.getValue())
        state.SkipWithError ("the pass did not update the root");

    zek::benchmarks::reportMedianRatio (state, "pass", passSeconds, "walk_by_index", walkSeconds,
                                        zek::benchmarks::microseconds);

    root->detachFromEngine();
    service.dataSpace.clear();
    service.engineSpace.clear();
}

// Branchings per level, four levels, 10,000 leaves each: even, wide at the top, wide at the bottom.
BENCHMARK (ElementPass)->Args ({ 10, 10, 10, 10 })->Args ({ 1000, 5, 2, 1 })->Args ({ 1, 2, 5, 1000 })
    ->UseManualTime()->Unit (benchmark::kMicrosecond)->MinTime (zek::benchmarks::minTime (0.5));

} // namespace

int main (int argc, char** argv)
{
    const BenchmarkSdkObjectModel objectModel (std::make_unique<BenchLibrary>());

    const auto ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    return ran ? 0 : 1;
}
