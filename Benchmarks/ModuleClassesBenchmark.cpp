// Creating objects by class name: every concrete class that the SDK's module libraries "File" (with
// its sub-library "Message") and "Device" register, each looked up by its name in the class registry
// (zek::findClass) and created there (zek::Class::createObject: the class set, the default instance's
// values copied in), then deleted; against the reference, the same objects constructed with `new`
// by their meta-classes (zek::Class::createInstance, the bare `new ObjectType()` of each class) and
// deleted. The classes are whatever the libraries register, in their order, so the benchmark keeps no
// list of its own. Each iteration times both, in turn first, over the same rounds of the whole walk;
// "ratio" is the median of the first over the median of the second (target: at most 3). The program
// fails when a library is missing or holds no concrete class, or when a name does not resolve to its
// class or the two ways do not make the same objects.

#include "BenchmarkSdkObjectModel.h"
#include "BenchmarkStatistics.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/Library.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{

juce::String failure;

/** One concrete class of a module library: its name, and the class itself for the reference. */
struct ModuleClass
{
    juce::String name;
    zek::Class* cls;
};

/** The concrete classes of the library at that path and of its sub-libraries, in registration order;
    empty (with the failure noted) when the library is missing or makes nothing. Each class is made
    both ways once, which also builds its default instance before anything is timed. */
std::vector<ModuleClass> concreteClassesOf (const juce::String& path)
{
    std::vector<ModuleClass> result;
    auto* library = zek::TopLevelLibrary::getInstance()->findLibraryByPath (path);

    if (library == nullptr)
    {
        failure = "no library " + path;
        return result;
    }

    std::vector<zek::Class*> classes;
    library->collectClasses (zek::findClass ("Object"), true, classes);

    for (auto* cls : classes)
    {
        const auto name = cls->getClassExpressionText();

        if (zek::findClass (name) != cls)
        {
            failure = name + " does not resolve to its class";
            return {};
        }

        std::unique_ptr<zek::Object> byName (cls->createObject());
        std::unique_ptr<zek::Object> constructed (cls->createInstance());

        if ((byName == nullptr) != (constructed == nullptr) || (byName != nullptr && byName->getClass() != cls))
        {
            failure = name + " is not made alike by name and by construction";
            return {};
        }

        // A class whose factory makes nothing (no default constructor) is in neither walk.
        if (byName != nullptr)
            result.push_back ({ name, cls });
    }

    if (result.empty())
        failure = path + " holds no concrete class";

    return result;
}

void createByNameAgainstNew (benchmark::State& state, const juce::String& path, int rounds)
{
    const auto classes = concreteClassesOf (path);

    if (classes.empty())
    {
        state.SkipWithError (failure.toRawUTF8());
        return;
    }

    std::vector<double> byNameSeconds, newSeconds;
    bool byNameFirst = true;

    for (auto _ : state)
    {
        double byName = 0.0, constructed = 0.0;
        int missed = 0;

        const auto runByName = [&]
        {
            byName = zek::benchmarks::secondsOf ([&]
            {
                for (int r = 0; r < rounds; ++r)
                {
                    for (auto& c : classes)
                    {
                        auto* cls = zek::findClass (c.name);

                        if (cls == nullptr)
                        {
                            ++missed;
                            continue;
                        }

                        std::unique_ptr<zek::Object> made (cls->createObject());
                        benchmark::DoNotOptimize (made.get());
                        missed += made == nullptr ? 1 : 0;
                    }
                }
            });
        };

        const auto runNew = [&]
        {
            constructed = zek::benchmarks::secondsOf ([&]
            {
                for (int r = 0; r < rounds; ++r)
                {
                    for (auto& c : classes)
                    {
                        std::unique_ptr<zek::Object> made (c.cls->createInstance());
                        benchmark::DoNotOptimize (made.get());
                        missed += made == nullptr ? 1 : 0;
                    }
                }
            });
        };

        if (byNameFirst) { runByName(); runNew(); }
        else             { runNew(); runByName(); }

        if (missed != 0)
        {
            failure = juce::String (missed) + " objects of " + path + " were not made";
            state.SkipWithError (failure.toRawUTF8());
            break;
        }

        byNameSeconds.push_back (byName);
        newSeconds.push_back (constructed);
        state.SetIterationTime (byName);
        byNameFirst = ! byNameFirst;
    }

    zek::benchmarks::reportMedianRatio (state, "createByName", byNameSeconds, "new", newSeconds, zek::benchmarks::microseconds);
    state.counters["classes"] = (double) classes.size();
    state.counters["rounds"] = rounds;
}

} // namespace

int main (int argc, char** argv)
{
    const BenchmarkSdkObjectModel objectModel;

    benchmark::RegisterBenchmark ("createByName/File", createByNameAgainstNew, juce::String ("PalvoSDK/File"), 200)
        ->Unit (benchmark::kMicrosecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (30));
    benchmark::RegisterBenchmark ("createByName/Device", createByNameAgainstNew, juce::String ("PalvoSDK/Engine/Device"), 200)
        ->Unit (benchmark::kMicrosecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (30));

    const bool ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    if (failure.isNotEmpty())
        std::fprintf (stderr, "%s\n", failure.toRawUTF8());

    return ran && failure.isEmpty() ? 0 : 1;
}
