// The pre-pass that runs over a scene before every frame is drawn (world matrices written, light
// lists filled, every element's kind and activation honoured) against a plain recursive walk over
// the same groups, which asks each one's placement for its matrix (through the same hook) and stores
// the same products (its parent's world matrix times its own) in a list. Each iteration times one
// pre-pass, then one plain walk; "ratio" is the median pre-pass over the median walk, measured in the
// same run. For scale, the same products are also computed over compact nodes that hold their
// matrices and children by value ("compact_walk", and the pre-pass's "ratio_to_compact"): the cost of
// reading the object model's layers at all. Two shapes of 1,000 3D groups, each placed by a matrix
// of its own: 100 chains 10 deep, and 1,000 groups side by side.

#include "BenchmarkSdkObjectModel.h"
#include "BenchmarkStatistics.h"
#include "CompactMatrixTree.h"
#include "PalvoSDK/Layer/Geometry/Placement3d.h"
#include "PalvoSDK/Layer/Group3dLayer.h"
#include "PalvoSDK/Layer/Layer.h"
#include "PalvoSDK/Layer/Scene.h"
#include "PalvoSDK/LayerServices.h"
#include "Zek/Core/Hook.h"
#include "Zek/Core/ObjectCast.h"
#include "Zek/Core/Library.h"

#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>

#include <chrono>
#include <memory>
#include <vector>

namespace
{

/** A 3D placement holding its matrix, which the placement hook's stand-in below answers. */
class BenchPlacement : public palvo::Placement3d
{
public:
    glm::mat4 matrix { 1.0f };

    void setFromMatrix (const glm::mat4& newMatrix) override    { matrix = newMatrix; }
    glm::mat4 computeMatrix() override                          { return matrix; }

    static bool matrixOf (zek::Object& placement, glm::mat4& result)
    {
        // As a placement module would, the cast is remembered for the one type met.
        thread_local zek::TypeCastCache<BenchPlacement> placements;
        auto* bench = placements.cast (&placement);

        if (bench == nullptr)
            return false;

        result = bench->matrix;
        return true;
    }
};

class BenchPlacementClass : public zek::CppClassOf<BenchPlacement, BenchPlacementClass>
{ public: BenchPlacementClass() : CppClassOf ({ "Placement3d", false, {}, {} }) {} };

class BenchLibrary : public zek::Library
{
public:
    BenchLibrary()                                  { addClass<BenchPlacementClass> ("LayerPrePassBenchPlacement"); }
    juce::String getLibraryName() const override    { return "LayerPrePassBenchmark"; }
};

/** The plain walk over the groups: each one's matrix from the placement hook, times its parent's,
    appended to worlds; then its layers. */
void walkGroups (const zek::ObjectOwnedVector& layers, const glm::mat4& parent, std::vector<glm::mat4>& worlds)
{
    for (auto* item : layers.getElements())
    {
        auto* group = static_cast<palvo::Group3dLayer*> (item);
        glm::mat4 local (1.0f);
        palvo::layerservices::getPlacementMatrix.callOr (false, *group->placement.get(), local);
        worlds.push_back (parent * local);
        walkGroups (group->layers, worlds.back(), worlds);
    }
}

using Node = zek::benchmarks::CompactMatrixNode;

/** The matrix of the index-th group: a turn and a shift of its own. */
glm::mat4 makeLocal (int index)
{
    const auto turned = glm::rotate (glm::mat4 (1.0f), 0.001f * (float) (index + 1), glm::vec3 (0.0f, 0.0f, 1.0f));
    return glm::translate (turned, glm::vec3 (0.01f * (float) index, 0.5f, -0.25f));
}

/** Adds under layers (and under reference) `count` chains of `depth` nested groups; returns the number
    of groups made. */
int grow (zek::ObjectOwnedVector& layers, Node& reference, int count, int depth, int& index)
{
    int made = 0;

    for (int chain = 0; chain < count; ++chain)
    {
        auto* into = &layers;
        auto* referenceInto = &reference;

        for (int level = 0; level < depth; ++level)
        {
            auto* group = dynamic_cast<palvo::Group3dLayer*> (zek::findClass ("Group3dLayer")->createObject());
            auto* placement = new BenchPlacement();
            placement->matrix = makeLocal (index);
            group->placement.set (placement, false);
            into->append (group, false);
            into = &group->layers;

            referenceInto->children.push_back ({ makeLocal (index), glm::mat4 (1.0f), {} });
            referenceInto = &referenceInto->children.back();
            ++index;
            ++made;
        }
    }

    return made;
}

double secondsSince (std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}

void LayerPrePass (benchmark::State& state)
{
    const auto chains = (int) state.range (0);
    const auto depth = (int) state.range (1);

    const zek::ScopedHookReplacement<bool (zek::Object&, glm::mat4&)> placements { palvo::layerservices::getPlacementMatrix,
                                                                                   &BenchPlacement::matrixOf };
    std::unique_ptr<palvo::Scene> scene (dynamic_cast<palvo::Scene*> (zek::findClass ("Scene")->createObject()));
    Node reference;
    int index = 0;

    // Each chain's vector reserves nothing: a vector of nodes grows as the groups' vectors do.
    const auto made = grow (scene->layers, reference, chains, depth, index);
    state.counters["layers"] = made;

    const glm::mat4 start (1.0f);
    scene->runPrePass (start);    // the matrices written once: the frames after compare them
    std::vector<glm::mat4> worlds;
    worlds.reserve ((size_t) made);
    std::vector<double> prePassSeconds, walkSeconds, compactSeconds;

    for (auto _ : state)
    {
        auto begin = std::chrono::steady_clock::now();
        scene->runPrePass (start);
        const auto prePassTime = secondsSince (begin);

        begin = std::chrono::steady_clock::now();
        worlds.clear();
        walkGroups (scene->layers, start, worlds);
        benchmark::DoNotOptimize (worlds.data());
        const auto walkTime = secondsSince (begin);

        begin = std::chrono::steady_clock::now();
        zek::benchmarks::computeWorldMatrices (reference, start);
        benchmark::DoNotOptimize (reference);
        const auto compactTime = secondsSince (begin);

        state.SetIterationTime (prePassTime);
        prePassSeconds.push_back (prePassTime);
        walkSeconds.push_back (walkTime);
        compactSeconds.push_back (compactTime);
    }

    // The same products, the same order: the walk saw what the pre-pass wrote.
    if (worlds.size() != (size_t) made || scene->layers.getNumElements() == 0
         || dynamic_cast<palvo::Layer&> (*scene->layers.getElement (0)).worldMatrix.getMatrix() != worlds.front())
        state.SkipWithError ("the walks disagree");

    const auto compactMedian = zek::benchmarks::median (compactSeconds);
    zek::benchmarks::reportMedianRatio (state, "pre_pass", prePassSeconds, "plain_walk", walkSeconds,
                                        zek::benchmarks::microseconds);
    state.counters["compact_walk_median_us"] = zek::benchmarks::microseconds.perSecond * compactMedian;
    state.counters["ratio_to_compact"] = compactMedian > 0.0 ? zek::benchmarks::median (prePassSeconds) / compactMedian : 0.0;
}

// 100 chains 10 deep, and 1,000 groups side by side: 1,000 layers each.
BENCHMARK (LayerPrePass)->Args ({ 100, 10 })->Args ({ 1000, 1 })
    ->UseManualTime()->Unit (benchmark::kMicrosecond)->MinTime (zek::benchmarks::minTime (0.5));

} // namespace

int main (int argc, char** argv)
{
    return runSdkBenchmarks (argc, argv, std::make_unique<BenchLibrary>());
}
