// The audio spectrum's work, each case against a reference measured in the same run, one function
// per case. Each iteration times both, in turn first, over the same number of rounds; "ratio" is
// the median of the first over the median of the second.
//
// fftRealAgainstFftw: ffft::FFTReal<float>::transform of N random samples against FFTW 3's planned
// single-precision r2c transform of the same samples (FFTW_MEASURE, out of place), for N = 1024 and
// N = 65536 (target: at most 4). The program fails when the two results differ by more than 1e-4 of
// the largest magnitude.

#include "BenchmarkStatistics.h"
#include "PalvoSDK/Engine/Device/FFTReal.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace
{

bool audioSpectrumResultsDiffer = false;

template <class Run>
double audioSpectrumSecondsOf (Run&& run)
{
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}

void fftRealAgainstFftw (benchmark::State& state)
{
    const auto n = static_cast<int> (state.range (0));
    const auto size = static_cast<size_t> (n);
    // About two million samples a round whatever the length.
    const int rounds = std::max (1, (1 << 21) / n);

    std::vector<float> samples (size), output (size);
    std::mt19937 random (1);
    std::uniform_real_distribution<float> distribution (-1.0f, 1.0f);

    for (auto& sample : samples)
        sample = distribution (random);

    ffft::FFTReal<float> fft (n);

    auto* fftwInput = fftwf_alloc_real (size);
    auto* fftwOutput = fftwf_alloc_complex (size / 2 + 1);
    const auto plan = fftwf_plan_dft_r2c_1d (n, fftwInput, fftwOutput, FFTW_MEASURE); // planning overwrites the arrays
    std::copy (samples.begin(), samples.end(), fftwInput);

    std::vector<double> oursSeconds, referenceSeconds;
    bool oursFirst = true;

    for (auto _ : state)
    {
        double ours = 0.0, reference = 0.0;

        const auto runOurs = [&]
        {
            ours = audioSpectrumSecondsOf ([&]
            {
                for (int i = 0; i < rounds; ++i)
                {
                    fft.transform (output.data(), samples.data());
                    benchmark::ClobberMemory();
                }
            });
        };

        const auto runReference = [&]
        {
            reference = audioSpectrumSecondsOf ([&]
            {
                for (int i = 0; i < rounds; ++i)
                {
                    fftwf_execute (plan);
                    benchmark::ClobberMemory();
                }
            });
        };

        if (oursFirst) { runOurs(); runReference(); }
        else           { runReference(); runOurs(); }

        oursSeconds.push_back (ours);
        referenceSeconds.push_back (reference);
        state.SetIterationTime (ours);
        oursFirst = ! oursFirst;
    }

    // The packed order: real parts 0 .. N/2, then minus the imaginary parts 1 .. N/2 - 1.
    float largest = 0.0f, worst = 0.0f;

    for (size_t k = 0; k <= size / 2; ++k)
    {
        largest = std::max (largest, std::hypot (fftwOutput[k][0], fftwOutput[k][1]));
        worst = std::max (worst, std::abs (output[k] - fftwOutput[k][0]));

        if (k > 0 && k < size / 2)
            worst = std::max (worst, std::abs (output[size / 2 + k] + fftwOutput[k][1]));
    }

    fftwf_destroy_plan (plan);
    fftwf_free (fftwOutput);
    fftwf_free (fftwInput);

    if (! (worst <= 1.0e-4f * largest))
    {
        audioSpectrumResultsDiffer = true;
        state.SkipWithError ("the transform differs from FFTW's");
        return;
    }

    zek::benchmarks::reportMedianRatio (state, "FFTReal_transform", oursSeconds,
                                        "fftwf_execute_r2c", referenceSeconds, zek::benchmarks::milliseconds);
    state.counters["N"] = n;
    state.counters["rounds"] = rounds;
}

} // namespace

int main (int argc, char** argv)
{
    benchmark::RegisterBenchmark ("fftRealAgainstFftw", fftRealAgainstFftw)
        ->Arg (1024)->Arg (65536)
        ->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (30));

    const bool ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    if (audioSpectrumResultsDiffer)
        std::fprintf (stderr, "the transform differs from FFTW's\n");

    return ran && ! audioSpectrumResultsDiffer ? 0 : 1;
}
