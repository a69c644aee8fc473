// Reads arbitrary text as the file paths a document's references store, one a line, as a
// consolidation rewrites them to name their files inside the folder it gathers them into, and as
// paths the cache task sorts into metadata and media. It traps when:
// - a rewritten path names a place outside the folder, or the folder itself;
// - a rewritten path holds an empty, "." or ".." component, or is not the end of what it was;
// - the paths that come out are not as many as those that went in.

#include "FuzzInput.h"

#include "PalvoSDK/File/ComputeCacheTask.h"
#include "PalvoSDK/File/ConsolidateElementVisitor.h"

namespace
{
    constexpr size_t maxConsolidatedPathFuzzInput = 4096;
    constexpr int maxConsolidatedPathFuzzLines = 64;

    void checkConsolidatedPath (bool condition)
    {
        if (! condition)
            std::abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto text = zek::fuzz::inputAsText (data, size, maxConsolidatedPathFuzzInput);

    if (! text.has_value())
        return 0;

    juce::StringArray paths;
    paths.addLines (*text);
    paths.removeRange (maxConsolidatedPathFuzzLines, paths.size());

    for (const auto& path : paths)
        juce::ignoreUnused (palvo::isMetadataFile (path));

    const auto rewritten = palvo::ConsolidateElementVisitor::getConsolidatedPaths (paths);
    checkConsolidatedPath (rewritten.size() == paths.size());

    const juce::File folder ("/consolidated");

    for (int i = 0; i < rewritten.size(); ++i)
    {
        const auto before = palvo::ConsolidateElementVisitor::splitPathComponents (paths[i]);
        const auto after = palvo::ConsolidateElementVisitor::splitPathComponents (rewritten[i]);
        checkConsolidatedPath (after.size() <= before.size());

        for (int j = 0; j < after.size(); ++j)
        {
            checkConsolidatedPath (after[j].trim().isNotEmpty() && after[j] != "." && after[j] != "..");
            checkConsolidatedPath (after[j] == before[before.size() - after.size() + j]);
        }

        if (after.isEmpty())
            continue;

        const auto target = palvo::ConsolidateElementVisitor::getTargetInside (folder, rewritten[i]);
        checkConsolidatedPath (target.isAChildOf (folder));
    }

    return 0;
}
