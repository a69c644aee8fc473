// Filling an owned vector of a running element one element at a time, as a tracking system fills
// with the trackers a device names or an editor pastes a list: each append attaches the new element
// to the engine and refreshes the activation of every element the vector holds. The reference is
// the same appends to an element outside the engine (the object model's own cost: creation,
// ownership, notification). Each iteration times one fill of each, then empties both; "ratio" is
// the median fill in the engine over the median fill outside it, measured in the same run. Shapes:
// 100 and 1,000 leaves, and 100 elements that each hold 10 leaves of their own.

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
class FillElement : public palvo::Element
{
public:
    FillElement()   { children.setParent (this); }

    zek::OwnedVector<palvo::Element> children;
};

class FillElementClass : public zek::CppClassOf<FillElement, FillElementClass>
{
public:
    FillElementClass() : CppClassOf ({ "Element", false, {}, { ZEK_VARIABLE (FillElement, children, "OwnedVector(Element)", false) } }) {}
};

class FillBenchLibrary : public zek::Library
{
public:
    FillBenchLibrary()                              { addClass<FillElementClass> ("FillElement"); }
    juce::String getLibraryName() const override    { return "ElementFillBenchmark"; }
};

FillElement* makeFillElement (int leaves)
{
    auto* cls = zek::findClass ("FillElement");
    auto* element = dynamic_cast<FillElement*> (cls->createObject());

    for (int i = 0; i < leaves; ++i)
        element->children.append (dynamic_cast<FillElement*> (cls->createObject()), false);

    return element;
}

/** Appends count elements of leaves leaves each to target, one by one, with notification. */
double fill (FillElement& target, int count, int leaves)
{
    const auto start = std::chrono::steady_clock::now();

    for (int i = 0; i < count; ++i)
        target.children.append (makeFillElement (leaves), true);

    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}

bool allActive (const FillElement& target)
{
    for (auto* item : target.children.getElements())
        if (auto* element = dynamic_cast<palvo::Element*> (item); element == nullptr || ! element->isActive())
            return false;

    return true;
}

void ElementFill (benchmark::State& state)
{
    const auto count = (int) state.range (0);
    const auto leaves = (int) state.range (1);

    // The elements run on a rendering service's thread: this one, caller-driven, not initialised.
    palvo::RenderingService service ("rendering", { true, {} });
    const zek::Service::ScopedCurrent onRendering (&service);
    auto* engine = new palvo::Engine();
    service.engineSpace.setRootObject (engine, true);

    auto* running = makeFillElement (0);
    service.dataSpace.setRootObject (running, true);
    running->attachToEngine (engine, true);
    std::unique_ptr<FillElement> outside (makeFillElement (0));

    if (! running->isActive())
    {
        state.SkipWithError ("the element did not start");
        return;
    }

    std::vector<double> engineSeconds, outsideSeconds;
    bool started = true;

    for (auto _ : state)
    {
        const auto engineTime = fill (*running, count, leaves);
        const auto outsideTime = fill (*outside, count, leaves);
        started = started && allActive (*running);

        state.SetIterationTime (engineTime);
        engineSeconds.push_back (engineTime);
        outsideSeconds.push_back (outsideTime);

        state.PauseTiming();
        running->children.clear (true);
        outside->children.clear (true);
        state.ResumeTiming();
    }

    if (! started)
        state.SkipWithError ("an appended element did not start");

    zek::benchmarks::reportMedianRatio (state, "fill_in_engine", engineSeconds, "fill_outside", outsideSeconds,
                                        zek::benchmarks::milliseconds);

    running->detachFromEngine();
    service.dataSpace.clear();
    service.engineSpace.clear();
}

// (elements appended, leaves each holds)
BENCHMARK (ElementFill)->Args ({ 100, 0 })->Args ({ 1000, 0 })->Args ({ 100, 10 })
    ->UseManualTime()->Unit (benchmark::kMillisecond)->MinTime (zek::benchmarks::minTime (0.5));

} // namespace

int main (int argc, char** argv)
{
    const BenchmarkSdkObjectModel objectModel (std::make_unique<FillBenchLibrary>());

    const auto ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    return ran ? 0 : 1;
}
