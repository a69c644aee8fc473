// Finding a tool from an element 20 annotated levels below its lookup root (a chain of 3D groups in a
// document), as layers and the link machinery do, against the reference: a plain walk up the parent
// pointers that compares the class of each tool of each annotated element with the asked class. Four
// shapes: the bank on the element itself (near), on the root (far), on the root behind a bank that is
// not editable halfway up (editableOnly), and no bank at all (the walk stops at the root). Each
// iteration times a batch of 256 lookups through both, in turn first. "ratio" is the median lookup
// over the median plain walk (target: at most 3). The program fails when the two find different tools.

#include "BenchmarkSdkObjectModel.h"
#include "BenchmarkStatistics.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/Layer/Group3dLayer.h"
#include "PalvoSDK/Tool/Animation/AnimationBank.h"
#include "PalvoSDK/Tool/Link.h"
#include "PalvoSDK/Tool/ToolLookup.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace
{

bool toolsDiffer = false;

constexpr int toolLookupLevels = 20;
constexpr int toolLookupBatch = 256;

enum class ToolLookupShape { near, far, editableOnly, missing };

/** The reference: from object up the parent pointers, the first tool of exactly cls on an annotated
    element (an editable one when asked), with no bound and no class inheritance. */
palvo::Tool* findToolPlain (zek::Object* object, zek::Class* cls, bool editableOnly)
{
    for (auto* level = object; level != nullptr; level = level->getParent())
    {
        auto* annotated = dynamic_cast<palvo::AnnotatedElement*> (level);

        if (annotated == nullptr)
            continue;

        for (int i = 0; i < annotated->tools.getNumElements(); ++i)
        {
            auto* tool = annotated->tools.getTypedElement (i);

            if (tool != nullptr && tool->getClass() == cls
                 && (! editableOnly || tool->editable.getValue() == zek::ActivationState::active))
                return tool;
        }
    }

    return nullptr;
}

palvo::AnimationBank* addToolLookupBank (palvo::AnnotatedElement& host)
{
    auto* bank = dynamic_cast<palvo::AnimationBank*> (palvo::AnimationBank::getStaticClass()->createObject());
    host.tools.append (bank, false);
    return bank;
}

void findToolAgainstPlainWalk (benchmark::State& state, ToolLookupShape shape)
{
    auto* documentClass = zek::findClass ("Document(Element)");
    auto* document = documentClass != nullptr ? dynamic_cast<palvo::Document*> (documentClass->createObject()) : nullptr;

    if (document == nullptr)
    {
        toolsDiffer = true;
        state.SkipWithError ("no document class");
        return;
    }

    document->addReference();

    // Document -> group 0 (the root) -> group 1 -> ... -> group 20, each in the layers of the one above.
    std::vector<palvo::Group3dLayer*> groups;

    for (int i = 0; i <= toolLookupLevels; ++i)
    {
        auto* group = dynamic_cast<palvo::Group3dLayer*> (palvo::Group3dLayer::getStaticClass()->createObject());

        if (groups.empty())
            document->content.set (group, false);
        else
            groups.back()->layers.append (group, false);

        groups.push_back (group);
    }

    auto* from = groups.back();
    auto* cls = palvo::AnimationBank::getStaticClass();
    bool editableOnly = false;

    switch (shape)
    {
        case ToolLookupShape::near:     addToolLookupBank (*from); break;
        case ToolLookupShape::far:      addToolLookupBank (*groups.front()); break;
        case ToolLookupShape::editableOnly:
            addToolLookupBank (*groups[(size_t) toolLookupLevels / 2])->editable.setValue (zek::ActivationState::inactive);
            addToolLookupBank (*groups.front());
            editableOnly = true;
            break;
        case ToolLookupShape::missing:  cls = palvo::LinkBank::getStaticClass(); break;
    }

    const auto editability = editableOnly ? palvo::ToolEditability::editableOnly : palvo::ToolEditability::any;
    std::vector<double> oursSeconds, referenceSeconds;
    std::vector<palvo::Tool*> ourTools, plainTools;
    ourTools.reserve ((size_t) toolLookupBatch);
    plainTools.reserve ((size_t) toolLookupBatch);
    zek::benchmarks::AlternatingOrder turns;

    for (auto _ : state)
    {
        ourTools.clear();
        plainTools.clear();
        double ours = 0.0, plain = 0.0;

        const auto runOurs = [&]
        {
            ours = zek::benchmarks::secondsOf ([&]
            {
                for (int i = 0; i < toolLookupBatch; ++i)
                    ourTools.push_back (palvo::findTool (from, cls, palvo::ToolReach::upToRoot, editability));

                benchmark::DoNotOptimize (ourTools.data());
            });
        };

        const auto runReference = [&]
        {
            plain = zek::benchmarks::secondsOf ([&]
            {
                for (int i = 0; i < toolLookupBatch; ++i)
                    plainTools.push_back (findToolPlain (from, cls, editableOnly));

                benchmark::DoNotOptimize (plainTools.data());
            });
        };

        turns.run (runOurs, runReference);

        if (ourTools != plainTools || (shape != ToolLookupShape::missing && ourTools.front() == nullptr))
        {
            toolsDiffer = true;
            state.SkipWithError ("the lookup and the plain walk find different tools");
            break;
        }

        oursSeconds.push_back (ours);
        referenceSeconds.push_back (plain);
        state.SetIterationTime (ours);
    }

    document->releaseReference();

    zek::benchmarks::reportMedianRatio (state, "findTool", oursSeconds, "plain_parent_walk", referenceSeconds,
                                        zek::benchmarks::microseconds);
    state.counters["levels"] = toolLookupLevels;
    state.counters["batch"] = toolLookupBatch;
}

} // namespace

int main (int argc, char** argv)
{
    const BenchmarkSdkObjectModel objectModel;

    const std::pair<const char*, ToolLookupShape> shapes[] =
    {
        { "findTool/near", ToolLookupShape::near },
        { "findTool/far", ToolLookupShape::far },
        { "findTool/editableOnly", ToolLookupShape::editableOnly },
        { "findTool/missing", ToolLookupShape::missing },
    };

    for (const auto& [name, shape] : shapes)
        benchmark::RegisterBenchmark (name, findToolAgainstPlainWalk, shape)
            ->Unit (benchmark::kMicrosecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (200));

    const bool ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    if (toolsDiffer)
        std::fprintf (stderr, "the lookup and the plain walk find different tools\n");

    return ran && ! toolsDiffer ? 0 : 1;
}
