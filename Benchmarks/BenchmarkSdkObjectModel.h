#pragma once

// The object model with the graphics layer's library, the SDK's and, if the benchmark has one, a
// library of its own, for as long as the object lives; taken down in the reverse order. And the main
// of a program whose benchmarks run over it.

#include "BenchmarkStatistics.h"
#include "Graphics/GraphicsLibrary.h"
#include "PalvoSDK/PalvoSDKLibrary.h"
#include "Zek/Application/ZekLibrary.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/Library.h"

#include <juce_events/juce_events.h>

#include <memory>

class BenchmarkSdkObjectModel
{
public:
    explicit BenchmarkSdkObjectModel (std::unique_ptr<zek::Library> ownLibrary = {})
    {
        auto& topLevel = zek::initializeObjectModel();
        topLevel.addLibrary (std::make_unique<graphics::GraphicsLibrary>());
        topLevel.addLibrary (std::make_unique<palvo::PalvoSDKLibrary>());

        if (ownLibrary != nullptr)
        {
            ownLibraryName = ownLibrary->getLibraryName();
            topLevel.addLibrary (std::move (ownLibrary));
        }
    }

    ~BenchmarkSdkObjectModel()
    {
        if (auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating())
        {
            topLevel->resetDefaultObjects();

            if (ownLibraryName.isNotEmpty())
                topLevel->removeLibrary (ownLibraryName);

            topLevel->removeLibrary ("PalvoSDK");
            topLevel->removeLibrary ("Graphics");
        }

        zek::shutdownObjectModel();
        juce::DeletedAtShutdown::deleteAll();
    }

private:
    juce::String ownLibraryName;
};

/** The main of a benchmark program over the SDK: the registered benchmarks run while the object model
    holds the SDK and ownLibrary (when given). 0 when they ran, 1 when an argument was not understood. */
inline int runSdkBenchmarks (int argc, char** argv, std::unique_ptr<zek::Library> ownLibrary = {})
{
    const BenchmarkSdkObjectModel objectModel (std::move (ownLibrary));
    return zek::benchmarks::runRegisteredBenchmarks (argc, argv) ? 0 : 1;
}
