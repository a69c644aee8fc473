// The texture lookup-cost walk against the plainest sum of the same numbers:
// - palvo::Texture::computeLookupCost of the top of a 64-deep chain over a sampled texture, against a
//   loop over the same textures that reads each class's "baseLookupCost" attribute and adds it up.
//   Chain shapes: helpers textures; masks (ApplyMaskTexture) whose second input is a uniform texture of their own (two
//   inputs per level); and the masks again with the bottom mask's second input pointing back at the
//   top of the chain (a loop, which counts nothing). Target ratio at most 8.
// Each iteration times both, in turn first. "ratio" is the median of the first over the median of
// the second. The program fails when the walk's cost differs from the sum.

#include "BenchmarkSdkObjectModel.h"
#include "BenchmarkStatistics.h"
#include "PalvoSDK/Graphics/Texture/ApplyMaskTexture.h"
#include "PalvoSDK/Graphics/Texture/HelpersTexture.h"
#include "PalvoSDK/Graphics/Texture/Sampler2dTexture.h"
#include "PalvoSDK/Graphics/Texture/Texture.h"
#include "PalvoSDK/Graphics/Texture/UniformTexture.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{

constexpr int textureCostDepth = 64;
constexpr int textureCostWalksPerSample = 64;
bool textureCostFailed = false;

enum class ChainShape { decorators, masks, loopingMasks };

/** A chain of textures made through their classes; top() is the texture whose cost is asked, and
    every texture the walk reaches (each once) is listed for the reference. */
struct TextureCostChain
{
    std::vector<std::unique_ptr<zek::Object>> textures;

    palvo::Texture* top() const     { return dynamic_cast<palvo::Texture*> (textures.back().get()); }

    template <class T>
    T& add (const char* className)
    {
        textures.emplace_back (zek::findClass (className)->createObject());
        return dynamic_cast<T&> (*textures.back());
    }
};

TextureCostChain makeTextureCostChain (ChainShape shape)
{
    TextureCostChain chain;
    palvo::Texture* below = &chain.add<palvo::Sampler2dTexture> ("Sampler2dTexture");
    palvo::ApplyMaskTexture* bottomMask = nullptr;

    for (int level = 0; level < textureCostDepth; ++level)
    {
        if (shape == ChainShape::decorators)
        {
            auto& decorator = chain.add<palvo::HelpersTexture> ("HelpersTexture");
            decorator.setTexture (below, palvo::DecoratorTexture::ImportHelpers::no);
            below = &decorator;
            continue;
        }

        // The bottom mask of the looping shape reads the top of the chain, set once it exists.
        const bool loopsBack = level == 0 && shape == ChainShape::loopingMasks;
        auto* maskSource = loopsBack ? nullptr : &chain.add<palvo::UniformTexture> ("UniformTexture");
        auto& mask = chain.add<palvo::ApplyMaskTexture> ("ApplyMaskTexture");
        mask.inputTexture.set (below, true);
        mask.maskTexture.set (maskSource, true);

        if (loopsBack)
            bottomMask = &mask;

        below = &mask;
    }

    if (bottomMask != nullptr)
        bottomMask->maskTexture.set (below, true);

    return chain;
}

/** The reference: every texture of the chain counted once, its class's declared cost read each time. */
double sumDeclaredCosts (const TextureCostChain& chain)
{
    double sum = 0.0;

    for (auto& texture : chain.textures)
        sum += texture->getClass()->getRealAttribute ("baseLookupCost", 1.0);

    return sum;
}

void lookupCostAgainstAttributeSum (benchmark::State& state, ChainShape shape)
{
    BenchmarkSdkObjectModel objectModel;
    const auto chain = makeTextureCostChain (shape);
    auto* top = chain.top();
    std::vector<double> oursSeconds, referenceSeconds;
    zek::benchmarks::AlternatingOrder turns;
    double cost = 0.0, sum = 0.0;

    for (auto _ : state)
    {
        double oursTime = 0.0, referenceTime = 0.0;

        turns.run ([&]
        {
            oursTime = zek::benchmarks::secondsOf ([&]
            {
                for (int walk = 0; walk < textureCostWalksPerSample; ++walk)
                {
                    cost = top->computeLookupCost();
                    benchmark::DoNotOptimize (cost);
                }
            });
        },
        [&]
        {
            referenceTime = zek::benchmarks::secondsOf ([&]
            {
                for (int walk = 0; walk < textureCostWalksPerSample; ++walk)
                {
                    sum = sumDeclaredCosts (chain);
                    benchmark::DoNotOptimize (sum);
                }
            });
        });

        if (std::abs (cost - sum) > 1e-9 * sum)
        {
            textureCostFailed = true;
            std::fprintf (stderr, "lookup cost %.17g, sum of declared costs %.17g\n", cost, sum);
            state.SkipWithError ("the lookup cost differs from the sum of the declared costs");
            return;
        }

        oursSeconds.push_back (oursTime);
        referenceSeconds.push_back (referenceTime);
        state.SetIterationTime (oursTime);
    }

    zek::benchmarks::reportMedianRatio (state, "computeLookupCost", oursSeconds, "attribute_sum", referenceSeconds,
                                        zek::benchmarks::microseconds);
    state.counters["textures"] = (double) chain.textures.size();
    state.counters["cost"] = cost;
}

} // namespace

int main (int argc, char** argv)
{
    const struct { const char* name; ChainShape shape; } shapes[] = {
        { "TextureCost/computeLookupCost/decorators64", ChainShape::decorators },
        { "TextureCost/computeLookupCost/masks64", ChainShape::masks },
        { "TextureCost/computeLookupCost/loopingMasks64", ChainShape::loopingMasks },
    };

    for (const auto& s : shapes)
        benchmark::RegisterBenchmark (s.name, lookupCostAgainstAttributeSum, s.shape)
            ->Unit (benchmark::kMicrosecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (2000));

    const bool ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    if (textureCostFailed)
        std::fprintf (stderr, "the lookup-cost walk and the sum of declared costs disagreed\n");

    return ran && ! textureCostFailed ? 0 : 1;
}
