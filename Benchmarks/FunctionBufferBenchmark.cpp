// A bufferisable function's refresh: an identity function from Percentage to ColorWithAlpha sampled
// into its buffer (1,024 samples of 4 floats), against the reference, a plain loop of 1,024
// computeValue calls of the same function into one reused colour. Each iteration changes the
// function, steps the frame, and times both in turn, alternating which goes first. "ratio" is the
// median refresh over the median loop (target: at most 1.5). The program fails when a refresh leaves
// anything but the identity's samples in the buffer.

#include "BenchmarkSdkObjectModel.h"
#include "BenchmarkStatistics.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/Tool/Function/BufferisableFunction.h"
#include "Zek/Atomic/Number.h"
#include "Zek/Core/Library.h"
#include "Zek/Standard/ColorWithAlpha.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace
{

bool samplesWrong = false;

/** Sets every component of its output to its input. */
class IdentityColorFunction : public palvo::BufferisableFunction
{
public:
    bool computeValue (double input, zek::Object& output) override
    {
        const auto n = output.getNumComponents();

        for (int i = 0; i < n; ++i)
            if (auto* component = dynamic_cast<zek::Number*> (output.getComponent (i)))
                component->setValueFromDouble (input);

        return n > 0;
    }
};

class IdentityColorFunctionClass : public zek::CppClassOf<IdentityColorFunction, IdentityColorFunctionClass>
{
public:
    IdentityColorFunctionClass() : CppClassOf ({ "BufferisableFunction({input=Percentage,output=ColorWithAlpha})", false }) {}
};

class FunctionBufferBenchLibrary : public zek::Library
{
public:
    FunctionBufferBenchLibrary()                    { addClass<IdentityColorFunctionClass> ("IdentityColorFunction"); }
    juce::String getLibraryName() const override    { return "FunctionBufferBenchmark"; }
};

void refreshAgainstComputeValueLoop (benchmark::State& state)
{
    // The function runs on a rendering service's thread: this one, caller-driven, not initialised.
    palvo::RenderingService service ("rendering", { true, {} });
    const zek::Service::ScopedCurrent onRendering (&service);
    auto* engine = new palvo::Engine();
    service.engineSpace.setRootObject (engine, true);

    auto* function = dynamic_cast<IdentityColorFunction*> (zek::findClass ("IdentityColorFunction")->createObject());
    service.dataSpace.setRootObject (function, true);
    function->attachToEngine (engine, false);
    auto& frame = engine->renderingContext.frameInformation;

    zek::ColorWithAlpha reused;
    std::vector<double> refreshSeconds, loopSeconds;
    bool refreshFirst = true;
    constexpr int numSamples = palvo::BufferisableFunction::numSamples;

    for (auto _ : state)
    {
        // A change of the function, seen in the next frame: the refresh samples it whole.
        function->changed();
        frame.number.setValue (frame.number.getValue() + 1);

        double refresh = 0.0, loop = 0.0;
        const auto runRefresh = [&] { refresh = zek::benchmarks::secondsOf ([&] { function->refreshBuffer(); }); };
        const auto runLoop = [&]
        {
            loop = zek::benchmarks::secondsOf ([&]
            {
                for (int e = 0; e < numSamples; ++e)
                {
                    function->computeValue ((double) e / (double) (numSamples - 1), reused);
                    benchmark::DoNotOptimize (reused);
                }
            });
        };

        if (refreshFirst) { runRefresh(); runLoop(); }
        else              { runLoop(); runRefresh(); }

        const auto* floats = function->bufferData.getElements();

        if (function->bufferData.getNumElements() != (juce::uint64) (4 * numSamples) || floats == nullptr
             || floats[4 * 512 + 2] != (float) (512.0 / 1023.0) || floats[4 * numSamples - 1] != 1.0f)
        {
            samplesWrong = true;
            state.SkipWithError ("the buffer does not hold the identity's samples");
            break;
        }

        refreshSeconds.push_back (refresh);
        loopSeconds.push_back (loop);
        state.SetIterationTime (refresh);
        refreshFirst = ! refreshFirst;
    }

    zek::benchmarks::reportMedianRatio (state, "refreshBuffer", refreshSeconds, "computeValue_loop", loopSeconds,
                                        zek::benchmarks::microseconds);
    state.counters["samples"] = numSamples;

    function->detachFromEngine();
    service.dataSpace.clear();
    service.engineSpace.clear();
}

} // namespace

int main (int argc, char** argv)
{
    const BenchmarkSdkObjectModel objectModel (std::make_unique<FunctionBufferBenchLibrary>());

    benchmark::RegisterBenchmark ("refreshBuffer/identityToColorWithAlpha", refreshAgainstComputeValueLoop)
        ->Unit (benchmark::kMicrosecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (300));

    const bool ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    if (samplesWrong)
        std::fprintf (stderr, "the buffer does not hold the identity's samples\n");

    return ran && ! samplesWrong ? 0 : 1;
}
