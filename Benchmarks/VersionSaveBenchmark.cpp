// A version of a document of about 2 MB of State text, saved: Document::saveVersion (the version
// file found and its folder made sure of, the document State built from the open content and handed
// to the volume's storage device, which writes it safely on its thread; timed until the device's
// answer reaches the rendering service), against the reference, zek::State::writeToFile of the
// document's State built the same way (an exporter of the content, default values left out), to a
// file of the same folder. Each iteration times both, in turn first. "ratio" is the median of the
// first over the median of the second (target: at most 1.2). "writeToFile_alone_median_ms" is the
// write of a State built beforehand, without the export. The program fails when a version is not
// written whole.

#include "BenchmarkDataWorld.h"
#include "BenchmarkStatistics.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/Layer/TextureGenerator.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/Library.h"
#include "Zek/Core/ObjectExporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace
{

bool versionLost = false;

/** An element of the benchmark's document: a few values. */
class VersionSaveBenchmarkNode : public palvo::AnnotatedElement
{
public:
    VersionSaveBenchmarkNode()
    {
        for (auto* variable : std::initializer_list<zek::Object*> { &x, &y, &text })
            variable->setParent (this);
    }

    zek::Real x, y;
    zek::StringObject text;
};

/** The content of the benchmark's document: a texture generator holding nodes. */
class VersionSaveBenchmarkCompo : public palvo::TextureGenerator
{
public:
    VersionSaveBenchmarkCompo()        { children.setParent (this); }
    // Only stored and opened here, never drawn.
    glm::vec2 getSize() const override                                  { return {}; }
    glm::vec2 getResolution() const override                            { return {}; }
    bool produceTexture (palvo::TextureGenerationResult&) override     { return false; }

    zek::OwnedVector<palvo::Element> children;
};

class VersionSaveBenchmarkNodeClass : public zek::CppClassOf<VersionSaveBenchmarkNode, VersionSaveBenchmarkNodeClass>
{
public:
    VersionSaveBenchmarkNodeClass()
        : CppClassOf ({ "AnnotatedElement", false, {},
                        { ZEK_VARIABLE (VersionSaveBenchmarkNode, x, "Real", false),
                          ZEK_VARIABLE (VersionSaveBenchmarkNode, y, "Real", false),
                          ZEK_VARIABLE (VersionSaveBenchmarkNode, text, "String", false) } }) {}
};

class VersionSaveBenchmarkCompoClass : public zek::CppClassOf<VersionSaveBenchmarkCompo, VersionSaveBenchmarkCompoClass>
{
public:
    VersionSaveBenchmarkCompoClass()
        : CppClassOf ({ "TextureGenerator", false, {}, { ZEK_VARIABLE (VersionSaveBenchmarkCompo, children, "OwnedVector(Element)", false) } }) {}
};

const zek::LibraryRegistration versionSaveBenchmarkRows[] =
{
    zek::registerClass<VersionSaveBenchmarkNodeClass> ("VersionSaveBenchmarkNode"),
    zek::registerClass<VersionSaveBenchmarkCompoClass> ("VersionSaveBenchmarkCompo"),
};

class VersionSaveBenchmarkLibrary : public zek::Library
{
public:
    VersionSaveBenchmarkLibrary()               { addRegistrations (versionSaveBenchmarkRows); }
    ~VersionSaveBenchmarkLibrary() override     { undeclare(); removeRegistrations (versionSaveBenchmarkRows); }
    juce::String getLibraryName() const override    { return "VersionSaveBenchmark"; }
};

//==============================================================================
/** The data tree with an engine, whose media directory holds the open folder document "Doc.compo". */
class VersionSaveWorld : public BenchmarkDataWorld
{
public:
    VersionSaveWorld()
        : BenchmarkDataWorld ("VersionSaveBenchmark", [] (const juce::File&) {}, std::make_unique<VersionSaveBenchmarkLibrary>())
    {
        rendering->engineSpace.setRootObject (new palvo::Engine(), true);

        const auto folder = media.getChildFile ("Doc.compo");
        folder.createDirectory();
        folder.getChildFile (".content").replaceWithText ("{content = => 'VersionSaveBenchmarkCompo {}}");
        document = dynamic_cast<palvo::Document*> (root->getFile (folder, false));
        zek::SuccessStatus status;

        if (document == nullptr || ! document->open (status, {}))
        {
            document = nullptr;
            return;
        }

        // About 2 MB of State text.
        auto& children = dynamic_cast<VersionSaveBenchmarkCompo&> (*document->getContent()).children;

        for (int i = 0; i < 12000; ++i)
        {
            auto* node = dynamic_cast<VersionSaveBenchmarkNode*> (zek::findClass ("VersionSaveBenchmarkNode")->createObject());
            node->label.setValue ("Node " + juce::String (i));
            node->x.setValue (i * 0.25);
            node->y.setValue (-i * 1.5);
            node->text.set ("Text of node " + juce::String (i));
            children.append (node, false);
        }
    }

    ~VersionSaveWorld()
    {
        rendering->engineSpace.clear();
    }

    /** The document State as the document writes it. */
    zek::StatePtr buildDocumentState() const
    {
        zek::StateObjectExporter exporter (zek::ObjectExporter::omitDefaultValues);
        exporter.writeObjectVariable ("softwareVersion", document->softwareVersion);
        exporter.writeOwnedObjectVariable ("content", document->content.get(), nullptr);
        exporter.writeObjectVariable ("uiState", document->uiState);
        return exporter.getRootState();
    }

    /** Waits for the storage device's answer to the version just handed to it and lets the document hear it. */
    bool waitForTheWrite()
    {
        const auto deadline = juce::Time::getMillisecondCounter() + 60000;

        while (rendering->getNumQueuedMessages() == 0)
        {
            if (juce::Time::getMillisecondCounter() > deadline)
                return false;

            juce::Thread::yield();
        }

        rendering->dispatchMessages (rendering->getExecutionContext());
        return true;
    }

    palvo::Document* document = nullptr;
};

void saveVersion_againstWriteToFile (benchmark::State& state)
{
    VersionSaveWorld world;

    if (world.document == nullptr)
    {
        versionLost = true;
        state.SkipWithError ("the document did not open");
        return;
    }

    auto& context = world.rendering->getExecutionContext();
    const auto referenceFile = world.media.getChildFile ("Doc.compo").getChildFile (".versions").getChildFile ("Reference");
    const auto referenceState = world.buildDocumentState();
    std::vector<double> oursSeconds, referenceSeconds, writeAlone;
    zek::benchmarks::AlternatingOrder turns;
    juce::int64 versionSize = 0;

    for (auto _ : state)
    {
        double ours = 0.0, reference = 0.0;

        const auto runOurs = [&]
        {
            ours = zek::benchmarks::secondsOrFailure ([&]
            {
                world.document->saveVersion ("Version");
                return world.waitForTheWrite();
            });

            const auto written = world.document->getVersionFile ("Version");
            versionSize = written.getSize();

            if (versionSize < 1024 * 1024)
                ours = -1.0;
        };

        const auto runReference = [&]
        {
            zek::StatePtr built;    // released after the timing, as the device releases its State after answering

            reference = zek::benchmarks::secondsOrFailure ([&]
            {
                built = world.buildDocumentState();
                return built != nullptr && built->writeToFile (context, referenceFile, referenceFile.getParentDirectory());
            });

            writeAlone.push_back (zek::benchmarks::secondsOrFailure ([&]
            {
                return referenceState->writeToFile (context, referenceFile, referenceFile.getParentDirectory());
            }));
        };

        turns.run (runOurs, runReference);

        if (ours < 0.0 || reference < 0.0)
        {
            versionLost = true;
            state.SkipWithError (ours < 0.0 ? "the version was not written whole" : "the reference was not written");
            return;
        }

        oursSeconds.push_back (ours);
        referenceSeconds.push_back (reference);
        state.SetIterationTime (ours);
    }

    zek::benchmarks::reportMedianRatio (state, "saveVersion", oursSeconds, "export_writeToFile", referenceSeconds,
                                        zek::benchmarks::milliseconds);
    std::sort (writeAlone.begin(), writeAlone.end());
    state.counters["writeToFile_alone_median_ms"] = writeAlone.empty() ? 0.0 : writeAlone[writeAlone.size() / 2] * 1000.0;
    state.counters["version_kb"] = (double) versionSize / 1024.0;
}

} // namespace

int main (int argc, char** argv)
{
    benchmark::RegisterBenchmark ("saveVersion/2MB", saveVersion_againstWriteToFile)
        ->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (20));

    const bool ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    if (versionLost)
        std::fprintf (stderr, "a version was not written whole\n");

    return ran && ! versionLost ? 0 : 1;
}
