// A document of the data tree stored as a folder (its State in ".content", about 2 MB of State
// text), opened: Document::open (the State file read under the document's name, the root element
// set loading, the uids checked against the data space, the content loaded and the document's
// descriptive variables refreshed), against the reference, zek::State::readFromFile of the same
// ".content" followed by zek::loadObjectFromState of its "content" entry into an owned pointer of the
// same data space. Both sides make the same element tree in the same space; each iteration times both,
// in turn first, and destroys both trees untimed. "ratio" is the median of the first over the median of
// the second (target: at most 1.2). Three shapes of content: a flat list of small elements, a tree four
// wide, and fewer elements that carry description tools with long documentation.
// The program fails when either side does not come back with the whole tree.

#include "BenchmarkDataWorld.h"
#include "BenchmarkStatistics.h"
#include "PalvoSDK/Element/Tool.h"
#include "PalvoSDK/Engine/Device/StorageDevice.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/Layer/TextureGenerator.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/Library.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include <unistd.h>

namespace
{

bool treeLost = false;

/** An element of the benchmark's documents: a few values and the elements below it. */
class DocumentOpenBenchmarkNode : public palvo::AnnotatedElement
{
public:
    DocumentOpenBenchmarkNode()
    {
        for (auto* variable : std::initializer_list<zek::Object*> { &children, &x, &y, &text })
            variable->setParent (this);
    }

    zek::OwnedVector<palvo::Element> children;
    zek::Real x, y;
    zek::StringObject text;
};

/** The content of the benchmark's documents: a texture generator holding nodes. */
class DocumentOpenBenchmarkCompo : public palvo::TextureGenerator
{
public:
    DocumentOpenBenchmarkCompo()        { children.setParent (this); }
    // Only stored and opened here, never drawn.
    glm::vec2 getSize() const override                                  { return {}; }
    glm::vec2 getResolution() const override                            { return {}; }
    bool produceTexture (palvo::TextureGenerationResult&) override     { return false; }

    zek::OwnedVector<palvo::Element> children;
};

class DocumentOpenBenchmarkNodeClass : public zek::CppClassOf<DocumentOpenBenchmarkNode, DocumentOpenBenchmarkNodeClass>
{
public:
    DocumentOpenBenchmarkNodeClass()
        : CppClassOf ({ "AnnotatedElement", false, {},
                        { ZEK_VARIABLE (DocumentOpenBenchmarkNode, children, "OwnedVector(Element)", false),
                          ZEK_VARIABLE (DocumentOpenBenchmarkNode, x, "Real", false),
                          ZEK_VARIABLE (DocumentOpenBenchmarkNode, y, "Real", false),
                          ZEK_VARIABLE (DocumentOpenBenchmarkNode, text, "String", false) } }) {}
};

class DocumentOpenBenchmarkCompoClass : public zek::CppClassOf<DocumentOpenBenchmarkCompo, DocumentOpenBenchmarkCompoClass>
{
public:
    DocumentOpenBenchmarkCompoClass()
        : CppClassOf ({ "TextureGenerator", false, {}, { ZEK_VARIABLE (DocumentOpenBenchmarkCompo, children, "OwnedVector(Element)", false) } }) {}
};

const zek::LibraryRegistration documentOpenBenchmarkRows[] =
{
    zek::registerClass<DocumentOpenBenchmarkNodeClass> ("DocumentOpenBenchmarkNode"),
    zek::registerClass<DocumentOpenBenchmarkCompoClass> ("DocumentOpenBenchmarkCompo"),
};

class DocumentOpenBenchmarkLibrary : public zek::Library
{
public:
    DocumentOpenBenchmarkLibrary()              { addRegistrations (documentOpenBenchmarkRows); }
    ~DocumentOpenBenchmarkLibrary() override    { undeclare(); removeRegistrations (documentOpenBenchmarkRows); }
    juce::String getLibraryName() const override    { return "DocumentOpenBenchmark"; }
};

/** The shapes of content the documents hold. */
enum class Shape { flat, tree, annotated };

/** The elements of a tree, its root included. */
int countElements (const zek::Object& object)
{
    int count = dynamic_cast<const palvo::Element*> (&object) != nullptr ? 1 : 0;
    const zek::ObjectOwnedVector* list = nullptr;

    if (auto* node = dynamic_cast<const DocumentOpenBenchmarkNode*> (&object))
        list = &node->children;
    else if (auto* compo = dynamic_cast<const DocumentOpenBenchmarkCompo*> (&object))
        list = &compo->children;

    if (list != nullptr)
        for (int i = 0; i < list->getNumElements(); ++i)
            if (auto* child = list->getElement (i))
                count += countElements (*child);

    return count;
}

//==============================================================================
/** The data tree with an engine, whose media directory holds the document folder "Doc.compo",
    written once through the document's own save. */
class DocumentWorld : public BenchmarkDataWorld
{
public:
    explicit DocumentWorld (Shape shape)
        : BenchmarkDataWorld ("DocumentOpenBenchmark", [] (const juce::File&) {}, std::make_unique<DocumentOpenBenchmarkLibrary>())
    {
        rendering->engineSpace.setRootObject (new palvo::Engine(), true);

        auto& context = rendering->getExecutionContext();
        auto* content = dynamic_cast<palvo::Element*> (zek::findClass ("DocumentOpenBenchmarkCompo")->createObject());
        fill (*content, shape);
        numElements = countElements (*content);

        auto* made = palvo::Document::createForElement (*content, "Doc", &root->unsavedDocuments);
        root->unsavedDocuments.append (made, true);
        made->createDocumentFile (context, media.getChildFile ("Doc.compo"), true);
        contentFile = media.getChildFile ("Doc.compo").getChildFile (".content");
        made->writeDocumentState (context, contentFile);

        // Closing the device writes what it was handed; the document made for writing goes.
        rendering->engineSpace.clear();
        root->unsavedDocuments.remove (made, true);

        document = dynamic_cast<palvo::Document*> (root->getFile (media.getChildFile ("Doc.compo"), false));
        holder = std::make_unique<zek::ObjectOwnedPointer>();
        holder->setParent (root);
    }

    ~DocumentWorld()
    {
        holder.reset();
    }

    juce::File contentFile;
    palvo::Document* document = nullptr;
    std::unique_ptr<zek::ObjectOwnedPointer> holder;     // the reference's target, in the same space
    int numElements = 0;

private:
    static DocumentOpenBenchmarkNode* makeNode (int index)
    {
        auto* node = dynamic_cast<DocumentOpenBenchmarkNode*> (zek::findClass ("DocumentOpenBenchmarkNode")->createObject());
        node->label.setValue ("Node " + juce::String (index));
        node->x.setValue (index * 0.25);
        node->y.setValue (-index * 1.5);
        node->text.set ("Text of node " + juce::String (index));
        return node;
    }

    /** About 2 MB of State text in each shape. */
    static void fill (palvo::Element& content, Shape shape)
    {
        auto& top = dynamic_cast<DocumentOpenBenchmarkCompo&> (content).children;

        if (shape == Shape::flat)
        {
            for (int i = 0; i < 12000; ++i)
                top.append (makeNode (i), false);
        }
        else if (shape == Shape::tree)
        {
            // Four wide, six deep below the root: 5,460 nodes.
            int index = 0;
            std::function<void (zek::ObjectOwnedVector&, int)> grow = [&] (zek::ObjectOwnedVector& list, int depth)
            {
                for (int i = 0; i < 4; ++i)
                {
                    auto* node = makeNode (index++);
                    list.append (node, false);

                    if (depth < 5)
                        grow (node->children, depth + 1);
                }
            };

            grow (top, 0);
        }
        else
        {
            const juce::String paragraph ("<p>A long description of what this element does and how it should be used.</p>");

            for (int i = 0; i < 2500; ++i)
            {
                auto* node = makeNode (i);
                auto* tool = dynamic_cast<palvo::DescriptionTool*> (zek::findClass ("DescriptionTool")->createObject());
                tool->author.set ("Author " + juce::String (i % 7));
                tool->documentation.set ("<description>" + juce::String::repeatedString (paragraph, 6) + "</description>");
                node->tools.append (tool, false);
                top.append (node, false);
            }
        }
    }
};

void openAgainstReadAndLoad (benchmark::State& state, Shape shape)
{
    DocumentWorld world (shape);
    auto& context = world.rendering->getExecutionContext();
    std::vector<double> oursSeconds, referenceSeconds;
    zek::benchmarks::AlternatingOrder turns;

    if (world.document == nullptr || ! world.contentFile.existsAsFile())
    {
        treeLost = true;
        state.SkipWithError ("the document was not written");
        return;
    }

    for (auto _ : state)
    {
        double ours = 0.0, reference = 0.0;

        const auto runOurs = [&]
        {
            zek::SuccessStatus status;
            ours = zek::benchmarks::secondsOrFailure ([&] { return world.document->open (status, {}); });

            if (ours >= 0.0 && (world.document->getContent() == nullptr || countElements (*world.document->getContent()) != world.numElements))
                ours = -1.0;

            world.document->content.set (nullptr, true);
        };

        const auto runReference = [&]
        {
            reference = zek::benchmarks::secondsOrFailure ([&]
            {
                auto read = zek::State::readFromFile (context, world.contentFile);
                auto entry = read != nullptr ? read->findVariableValue ("content") : zek::StatePtr();
                return entry != nullptr && zek::loadObjectFromState (*world.holder, context, entry, false);
            });

            if (reference >= 0.0 && (world.holder->get() == nullptr || countElements (*world.holder->get()) != world.numElements))
                reference = -1.0;

            world.holder->set (nullptr, true);
        };

        turns.run (runOurs, runReference);

        if (ours < 0.0 || reference < 0.0)
        {
            treeLost = true;
            state.SkipWithError (ours < 0.0 ? "the document did not open whole" : "the reference did not load the whole tree");
            return;
        }

        oursSeconds.push_back (ours);
        referenceSeconds.push_back (reference);
        state.SetIterationTime (ours);
    }

    zek::benchmarks::reportMedianRatio (state, "open", oursSeconds, "readFromFile_loadObjectFromState", referenceSeconds,
                                        zek::benchmarks::milliseconds);
    state.counters["content_kb"] = (double) world.contentFile.getSize() / 1024.0;
    state.counters["elements"] = world.numElements;
}

} // namespace

int main (int argc, char** argv)
{
    const std::pair<const char*, Shape> shapes[] = { { "open/flat", Shape::flat }, { "open/tree", Shape::tree },
                                                     { "open/annotated", Shape::annotated } };

    for (const auto& [name, shape] : shapes)
        benchmark::RegisterBenchmark (name, [shape = shape] (benchmark::State& state) { openAgainstReadAndLoad (state, shape); })
            ->Unit (benchmark::kMillisecond)->UseManualTime()->Iterations (zek::benchmarks::iterations (20));

    const bool ran = zek::benchmarks::runRegisteredBenchmarks (argc, argv);

    if (treeLost)
        std::fprintf (stderr, "a document did not come back whole\n");

    return ran && ! treeLost ? 0 : 1;
}
