// Evaluation of a buffer shape: 4,096 calls of palvo::BufferFunctionShape::compute on a ramp of 1024
// samples, at inputs spread over [0, 1], against the reference, the same clamped linear interpolation
// written inline over a std::vector<float> holding the same samples. Each iteration times both, in
// turn first, over the same inputs. "ratio" is the median of the first over the median of the second
// (target: at most 3). The program fails when the two sums differ.

#include "BenchmarkSdkObjectModel.h"
#include "BenchmarkStatistics.h"
#include "PalvoSDK/Tool/Function/FunctionShape.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace
{

bool sumsDiffer = false;

/** Samples of a curve that is not a straight line, so that every interpolation counts. */
class FunctionShapeBenchmarkCurve : public palvo::BufferFunctionShape
{
public:
    void fillSamples (zek::Float32Buffer& target) override
    {
        for (juce::uint64 i = 0; i < target.getNumElements(); ++i)
        {
            const float x = (float) i / (float) numSamples;
            target[i] = x * x * (3.0f - 2.0f * x);
        }
    }
};

class FunctionShapeBenchmarkCurveClass : public zek::CppClassOf<FunctionShapeBenchmarkCurve, FunctionShapeBenchmarkCurveClass>
{ public: FunctionShapeBenchmarkCurveClass() : CppClassOf ({ "BufferFunctionShape", false }) {} };

class FunctionShapeBenchmarkLibrary : public zek::Library
{
public:
    FunctionShapeBenchmarkLibrary()             { addRegistrations (rows); }
    ~FunctionShapeBenchmarkLibrary() override   { removeRegistrations (rows); }
    juce::String getLibraryName() const override    { return "FunctionShapeBenchmark"; }

private:
    const zek::LibraryRegistration rows[1] = { zek::registerClass<FunctionShapeBenchmarkCurveClass> ("FunctionShapeBenchmarkCurve") };
};

/** The clamped linear read of samples, as the shape's contract states it. */
double inlineLinearRead (const std::vector<float>& samples, double x)
{
    const auto n = (long) samples.size();
    const double t = (x > 0.0 ? (x < 1.0 ? x : 1.0) : 0.0) * (double) n;
    const auto i = (long) t;

    if (i < n - 1)
        return (double) samples[(size_t) i] + (double) (samples[(size_t) i + 1] - samples[(size_t) i]) * (t - (double) i);

    return (double) samples[(size_t) n - 1];
}

void computeAgainstInlineInterpolation (benchmark::State& state)
{
    constexpr int calls = 4096;
    std::unique_ptr<palvo::FunctionShape> shape (dynamic_cast<palvo::FunctionShape*> (zek::findClass ("FunctionShapeBenchmarkCurve")->createObject()));
    auto& buffer = dynamic_cast<palvo::BufferFunctionShape&> (*shape);
    buffer.updateSamples();
    const auto& samples = static_cast<const zek::Float32Buffer&> (buffer.samples);
    const std::vector<float> copy (samples.getElements(), samples.getElements() + samples.getNumElements());

    // Inputs in a scattered order over [0, 1], the ends included.
    std::vector<double> inputs;
    for (int i = 0; i < calls; ++i)
        inputs.push_back ((double) ((i * 2654435761u) % (unsigned) calls) / (double) (calls - 1));

    std::vector<double> oursSeconds, referenceSeconds;
    zek::benchmarks::AlternatingOrder turns;

    for (auto _ : state)
    {
        double ours = 0.0, plain = 0.0, oursSum = 0.0, plainSum = 0.0;

        // Through the base class, as a fade or an ease calls its shape.
        const auto runOurs = [&]
        {
            palvo::FunctionShape& curve = *shape;
            ours = zek::benchmarks::secondsOf ([&]
            {
                double sum = 0.0;
                for (auto x : inputs)
                    sum += curve.compute (x);
                benchmark::DoNotOptimize (sum);
                oursSum = sum;
            });
        };

        const auto runReference = [&]
        {
            plain = zek::benchmarks::secondsOf ([&]
            {
                double sum = 0.0;
                for (auto x : inputs)
                    sum += inlineLinearRead (copy, x);
                benchmark::DoNotOptimize (sum);
                plainSum = sum;
            });
        };

        turns.run (runOurs, runReference);

        if (oursSum != plainSum)
        {
            sumsDiffer = true;
            std::fprintf (stderr, "compute %.17g, inline %.17g\n", oursSum, plainSum);
            state.SkipWithError ("the two sums differ");
            break;
        }

        oursSeconds.push_back (ours);
        referenceSeconds.push_back (plain);
        state.SetIterationTime (ours);
    }

    zek::benchmarks::reportMedianRatio (state, "BufferFunctionShape_compute", oursSeconds,
                                        "inline_vector_interpolation", referenceSeconds, zek::benchmarks::microseconds);
    state.counters["calls"] = calls;
}

} // namespace

int main (int argc, char** argv)
{
    const BenchmarkSdkObjectModel objectModel (std::make_unique<FunctionShapeBenchmarkLibrary>());

    benchmark::RegisterBenchmark ("BufferFunctionShape/compute", computeAgainstInlineInterpolation)
        ->Unit (benchmark::kMicrosecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (2000));

    const bool ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    if (sumsDiffer)
        std::fprintf (stderr, "the two sums differ\n");

    return ran && ! sumsDiffer ? 0 : 1;
}
