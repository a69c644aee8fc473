// Costs of the standard values that grow with show data: large buffers go to and from State as raw
// bytes (never element by element), and every class name of an older document is brought up to
// date when the document is loaded.

#include "BenchmarkStatistics.h"
#include "Zek/Application/ZekLibrary.h"
#include "Zek/Core/ClassExpression.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/LegacyClassNames.h"
#include "Zek/Core/Object.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/State.h"
#include "Zek/Standard/VectorBuffer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

void startObjectModelOnce()
{
    static const bool started = [] { zek::initializeObjectModel(); return true; }();
    benchmark::DoNotOptimize (started);
}

/** A buffer of numElements floats, as vertex data would fill it. */
std::unique_ptr<zek::Float32Buffer> makeBuffer (juce::int64 numElements)
{
    auto buffer = std::make_unique<zek::Float32Buffer>();
    buffer->setNumElements ((juce::uint64) numElements, false);

    for (juce::int64 i = 0; i < numElements; ++i)
        (*buffer)[(juce::uint64) i] = (float) i * 0.5f;

    return buffer;
}

/** A buffer exported to a State and written in the binary syntax, as a mirroring message carries it. */
void exportBufferToBinary (benchmark::State& state)
{
    startObjectModelOnce();
    const auto buffer = makeBuffer (state.range (0));
    juce::MemoryOutputStream out;

    for (auto _ : state)
    {
        out.reset();
        auto tree = zek::StateObjectExporter::objectToState (*buffer, 0, true);
        tree->writeBinary (out);
        benchmark::DoNotOptimize (out.getData());
    }

    state.SetBytesProcessed (state.iterations() * state.range (0) * (juce::int64) sizeof (float));
}

/** The same bytes read back and loaded into a buffer of the same class. */
void loadBufferFromBinary (benchmark::State& state)
{
    startObjectModelOnce();
    const auto source = makeBuffer (state.range (0));
    juce::MemoryOutputStream out;
    zek::StateObjectExporter::objectToState (*source, 0, true)->writeBinary (out);
    const auto encoding = out.getMemoryBlock();

    for (auto _ : state)
    {
        juce::MemoryInputStream in (encoding, false);
        juce::String error;
        auto tree = zek::State::readBinary (in, error);
        zek::Float32Buffer target;
        zek::ToStringExecutionContext context;
        benchmark::DoNotOptimize (zek::loadObjectFromState (target, context, tree, false));
    }

    state.SetBytesProcessed (state.iterations() * state.range (0) * (juce::int64) sizeof (float));
}

/** Bringing class names up to date: every legacy name of the table, plus as many current names (the
    common case of a recent document), each converted as a State's class is resolved. */
void updateClassNames (benchmark::State& state)
{
    startObjectModelOnce();
    zek::fillLegacyClassNames();

    std::vector<const zek::ClassExpression*> expressions;
    size_t numRows = 0;
    const auto* rows = zek::getLegacyClassNameRows (numRows);

    for (size_t i = 0; i < numRows; ++i)
        expressions.push_back (zek::ClassExpression::fromName (rows[i].legacyName));

    juce::String error;

    for (auto* text : { "Color", "OwnedVector(Color)", "Float32Buffer", "GroupTask", "MemorySize" })
        for (size_t i = 0; i < numRows / 5; ++i)
            expressions.push_back (zek::ClassExpression::parse (text, error));

    for (auto _ : state)
        for (auto* expression : expressions)
            benchmark::DoNotOptimize (zek::ClassExpression::applyLegacyNames (expression, nullptr));

    state.SetItemsProcessed (state.iterations() * (juce::int64) expressions.size());
}

} // namespace

BENCHMARK (exportBufferToBinary)->Arg (1 << 10)->Arg (1 << 22)->Unit (benchmark::kMicrosecond)->MinTime (zek::benchmarks::minTime (1.0));
BENCHMARK (loadBufferFromBinary)->Arg (1 << 10)->Arg (1 << 22)->Unit (benchmark::kMicrosecond)->MinTime (zek::benchmarks::minTime (1.0));
BENCHMARK (updateClassNames)->Unit (benchmark::kMicrosecond)->MinTime (zek::benchmarks::minTime (1.0));
