// The world matrices of a stage kept current while one leaf moves per frame: the leaf's placement is
// edited (which marks its stage element in the stage's invalidator) and the stage root's pre-update
// recomputes the marked subtree. The reference, measured in the same run on the same stage, is what
// keeping no dirty set would cost: every world matrix of the stage recomputed by plain glm products,
// walking the stage's groups and reading each element's cached placement matrix, into plain matrices.
// Each iteration times one edit and root update, then one full recomputation; "ratio" is the median of
// the first over the median of the second. Also shown: "edit_median_us", the edit alone (the object
// model telling the placement's owners of the change), and "compact_ratio", against recomputing the
// same tree held as compact nodes with their placement matrices by value, which no stage has but
// which bounds what any recomputation could cost. Stages of 10,000 elements under a loaded pipeline,
// in three shapes: deep (500 chains of 20 nested groups), wide (100 groups side by side of 99 leaves
// each: lists longer than that make the engine's loading itself quadratic in the siblings, which is
// no part of what is measured) and mixed (10 groups of 10 groups of 99 leaves: 10,010 elements).

#include "BenchmarkSdkObjectModel.h"
#include "BenchmarkStatistics.h"
#include "CompactMatrixTree.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/Layer/Geometry/PositionOrientation3dPlacement.h"
#include "PalvoSDK/Project/Pipeline/Pipeline.h"
#include "PalvoSDK/Project/Stage/GroupStageElement.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace
{

/** A stage element with nothing of its own: a leaf of the stage. */
class BenchStageLeaf : public palvo::StageElement {};

class BenchStageLeafClass : public zek::CppClassOf<BenchStageLeaf, BenchStageLeafClass>
{ public: BenchStageLeafClass() : CppClassOf ({ "StageElement", false, {}, {} }) {} };

class BenchLibrary : public zek::Library
{
public:
    BenchLibrary()                                  { addClass<BenchStageLeafClass> ("StageWorldMatrixBenchLeaf"); }
    juce::String getLibraryName() const override    { return "StageWorldMatrixBenchmark"; }
};

using Node = zek::benchmarks::CompactMatrixNode;

/** Every world matrix below group (whose own is parent) recomputed from the elements' placement
    matrices into worlds, in visit order, as a stage without a dirty set would each frame. */
void recomputeStage (palvo::GroupStageElement& group, const glm::mat4& parent, std::vector<glm::mat4>& worlds)
{
    for (int i = 0, n = group.elements.getNumElements(); i < n; ++i)
    {
        auto* element = group.elements.getTypedElement (i);

        if (element == nullptr)
            continue;

        worlds.push_back (parent * element->getPlacementMatrix());

        if (auto* inner = dynamic_cast<palvo::GroupStageElement*> (element))
        {
            const auto world = worlds.back();
            recomputeStage (*inner, world, worlds);
        }
    }
}

/** Places element somewhere of its own, from index. */
void place (palvo::StageElement& element, int index)
{
    if (auto* placement = dynamic_cast<palvo::PositionOrientation3dPlacement*> (element.placement.get()))
    {
        placement->position.setComponents (0.01 * index, 0.5, -0.25);
        placement->orientation.setAngles ({ 0.0f, 0.001f * (float) (index % 1000), 0.0f });
    }
}

/** The shape of a stage: groups nested `levels.size()` deep, levels[i] groups in each group of
    level i - 1, then `leaves` leaves in each group of the last level (or in the root without levels). */
struct Shape
{
    std::vector<int> levels;
    int leaves;
};

/** Fills group (and reference, its counterpart) after shape from level on; leaves receives every leaf
    made, in order. Answers the number of elements made. */
int grow (palvo::GroupStageElement& group, Node& reference, const Shape& shape, size_t level, int& index,
          std::vector<palvo::StageElement*>& leaves)
{
    int made = 0;
    const auto count = level < shape.levels.size() ? shape.levels[level] : shape.leaves;
    reference.children.reserve ((size_t) count);

    for (int i = 0; i < count; ++i)
    {
        palvo::StageElement* element;

        if (level < shape.levels.size())
            element = dynamic_cast<palvo::GroupStageElement*> (zek::findClass ("GroupStageElement")->createObject());
        else
            element = dynamic_cast<palvo::StageElement*> (zek::findClass ("StageWorldMatrixBenchLeaf")->createObject());

        place (*element, index++);
        group.elements.append (element, false);
        reference.children.push_back ({ element->getPlacementMatrix(), glm::mat4 (1.0f), {} });
        ++made;

        if (auto* inner = dynamic_cast<palvo::GroupStageElement*> (element); inner != nullptr && level < shape.levels.size())
            made += grow (*inner, reference.children.back(), shape, level + 1, index, leaves);
        else
            leaves.push_back (element);
    }

    return made;
}

double secondsSince (std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}

void StageWorldMatrix (benchmark::State& state, Shape shape)
{
    // The stage runs on a rendering service's thread: this one, caller-driven, not initialised.
    palvo::RenderingService service ("rendering", { true, {} });
    const zek::Service::ScopedCurrent onRendering (&service);
    auto* engine = new palvo::Engine();
    service.engineSpace.setRootObject (engine, true);

    auto* pipeline = dynamic_cast<palvo::Pipeline*> (zek::findClass ("Pipeline")->createObject());
    auto& stage = pipeline->stage;
    Node reference;
    std::vector<palvo::StageElement*> leaves;
    int index = 0;
    const auto made = grow (stage, reference, shape, 0, index, leaves);
    state.counters["elements"] = made;

    // Loading the stage computes every world matrix once.
    service.dataSpace.setRootObject (pipeline, true);
    pipeline->attachToEngine (engine, true);

    if (! stage.isLoaded() || leaves.empty())
    {
        state.SkipWithError ("the stage did not load");
        return;
    }

    auto& frame = engine->renderingContext.frameInformation;
    const glm::mat4 identity (1.0f);
    std::vector<double> updateSeconds, recomputeSeconds, compactSeconds, editSeconds;
    std::vector<glm::mat4> worlds;
    worlds.reserve ((size_t) made);
    size_t moved = 0;

    for (auto _ : state)
    {
        // A different leaf each frame, spread over the stage.
        auto* leaf = leaves[(moved * 7919) % leaves.size()];
        auto* placement = dynamic_cast<palvo::PositionOrientation3dPlacement*> (leaf->placement.get());
        frame.number.setValue (frame.number.getValue() + 1);

        auto start = std::chrono::steady_clock::now();
        const auto& position = placement->position;
        placement->position.setComponents (position.getXValue() + 0.001, position.getYValue(), position.getZValue());
        editSeconds.push_back (secondsSince (start));
        stage.preUpdate (frame);
        const auto updateTime = secondsSince (start);

        start = std::chrono::steady_clock::now();
        worlds.clear();
        recomputeStage (stage, identity, worlds);
        benchmark::DoNotOptimize (worlds.data());
        const auto recomputeTime = secondsSince (start);

        start = std::chrono::steady_clock::now();
        zek::benchmarks::computeWorldMatrices (reference, identity);
        benchmark::DoNotOptimize (reference);
        compactSeconds.push_back (secondsSince (start));

        state.SetIterationTime (updateTime);
        updateSeconds.push_back (updateTime);
        recomputeSeconds.push_back (recomputeTime);
        ++moved;
    }

    // The last moved leaf's world matrix is its parent's times its placement, as written this frame.
    auto* last = leaves[((moved - 1) * 7919) % leaves.size()];
    auto* parent = palvo::StageElement::findParentStageElement (*last);
    const auto expected = (parent != nullptr ? parent->worldMatrix.getMatrix() : identity) * last->getPlacementMatrix();
    const auto& actual = last->worldMatrix.getMatrix();
    float distance = 0.0f;

    for (int c = 0; c < 4; ++c)
        distance += glm::length (expected[c] - actual[c]);

    if (distance > 1.0e-4f || ! stage.invalidator.dirtyStageElements.isEmpty())
        state.SkipWithError ("the moved leaf's world matrix is not current");

    if (worlds.size() != (size_t) made)
        state.SkipWithError ("the reference did not reach every element");

    zek::benchmarks::reportMedianRatio (state, "update", updateSeconds, "glm_recompute", recomputeSeconds,
                                        zek::benchmarks::microseconds);

    state.counters["edit_median_us"] = 1e6 * zek::benchmarks::median (editSeconds);
    state.counters["compact_ratio"] = zek::benchmarks::median (updateSeconds) / zek::benchmarks::median (compactSeconds);
    pipeline->detachFromEngine();
    service.dataSpace.clear();
    service.engineSpace.clear();
}

// About 10,000 elements each: 500 chains 20 deep; 100 groups of 99 leaves; 10 × 10 groups of 99 leaves.
BENCHMARK_CAPTURE (StageWorldMatrix, deep, Shape { { 500, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 }, 1 })
    ->UseManualTime()->Unit (benchmark::kMicrosecond)->MinTime (zek::benchmarks::minTime (0.5));
BENCHMARK_CAPTURE (StageWorldMatrix, wide, Shape { { 100 }, 99 })
    ->UseManualTime()->Unit (benchmark::kMicrosecond)->MinTime (zek::benchmarks::minTime (0.5));
BENCHMARK_CAPTURE (StageWorldMatrix, mixed, Shape { { 10, 10 }, 99 })
    ->UseManualTime()->Unit (benchmark::kMicrosecond)->MinTime (zek::benchmarks::minTime (0.5));

} // namespace

int main (int argc, char** argv)
{
    const BenchmarkSdkObjectModel objectModel (std::make_unique<BenchLibrary>());
    return zek::benchmarks::runRegisteredBenchmarks (argc, argv) ? 0 : 1;
}
