/*
 * Checks how an output is created, rendered and destroyed, and how a plain window draws and
 * describes its memory. CountingOutput stands in for a real output and records the calls that
 * renderFrame(), ensureCreated() and destroyIfCreated() make on it. RecordingCallback does the
 * same on the drawing side, keeping the context and output it was last given. With these two the
 * tests can check call counts and arguments without a system window.
 */
#include "Graphics/Buffer/Tests/GraphicsObjectModelTest.h"
#include "Graphics/Context/Tests/InertGraphicsContext.h"
#include "Graphics/Output/GraphicsWindow.h"

#include "Zek/Core/ExecutionContext.h"
#include "Zek/Network/Tests/DeclarationsTestSupport.h"
#include "Zek/Standard/MemoryBlockDescription.h"

namespace graphics
{
namespace
{

class GraphicsOutputTest : public test::GraphicsObjectModelTest {};

/** An output whose creation succeeds or fails as told, counting what it is asked. */
class CountingOutput : public GraphicsOutput
{
public:
    std::pair<juce::int32, juce::int32> getSize() const override    { return { 0, 0 }; }

    // Keeps the address of each context it is given, so a test can check both how often creation
    // was tried and where its messages would go.
    bool create (zek::ExecutionContext& context) override
    {
        createContexts.push_back (&context);
        return createSucceeds;
    }

    void destroy (zek::ExecutionContext&) override                 { ++destroys; }
    void render (GraphicsContext&) override                         { ++renders; }

    // Tests switch this between frames to turn a failing output into a working one.
    bool createSucceeds = true;
    std::vector<zek::ExecutionContext*> createContexts;
    int destroys = 0, renders = 0;
};

/** Counts the frames it is asked to draw, and for which output. */
class RecordingCallback : public GraphicsOutputCallback
{
public:
    void render (GraphicsContext& context, GraphicsOutput& output) override
    {
        renderedContext = &context;
        renderedOutput = &output;
        ++renders;
    }

    // Last arguments seen, kept as plain pointers that are only compared, not followed.
    GraphicsContext* renderedContext = nullptr;
    GraphicsOutput* renderedOutput = nullptr;
    int renders = 0;
};

TEST_F (GraphicsOutputTest, LibraryDeclaresTheCallbackTheOutputAndTheWindowInOrder)
{
    using zek::declarationstest::expectDeclaration;
    expectDeclaration ({ "GraphicsOutputCallback", "Object", true, {} });
    // The third value says whether the class is abstract: the output is, the window below is not.
    expectDeclaration ({ "GraphicsOutput", "Object", true, { { "callback", "OwnedPointer(GraphicsOutputCallback)" } } });
    // The inherited callback is expected before the window's own configuration, so base variables
    // come first.
    expectDeclaration ({ "GraphicsWindow", "GraphicsOutput", false,
                         { { "callback", "OwnedPointer(GraphicsOutputCallback)" },
                           { "configuration", "GraphicsWindowConfiguration" } } });

    auto* output = zek::TopLevelLibrary::getInstance()->findLibrary ("Graphics")->findLibrary ("Output");
    ASSERT_NE (output, nullptr);
    const char* expected[] = { "GraphicsOutputCallback", "GraphicsOutput", "GraphicsWindow" };
    // The count must match before the loop, which indexes expected with the library's own class
    // count.
    ASSERT_EQ (output->getNumClasses(), (int) std::size (expected));

    for (int i = 0; i < output->getNumClasses(); ++i)
        EXPECT_EQ (output->getClassAt (i)->getClassExpressionText(), juce::String (expected[i]));
}

TEST_F (GraphicsOutputTest, RenderFrameCreatesSilentlyOnceAndRendersWhatever)
{
    test::InertGraphicsContext context;
    CountingOutput output;
    // Two frames fail here and two succeed below, so the totals separate creating from rendering:
    // create() runs 2 + 1 = 3 times, render() 2 + 2 = 4 times.
    output.createSucceeds = false;

    output.renderFrame (context);
    output.renderFrame (context);
    EXPECT_EQ (output.renders, 2) << "rendered even when creation failed";
    ASSERT_EQ (output.createContexts.size(), 2u) << "a failed creation is tried again next frame";
    EXPECT_NE (output.createContexts[0], &zek::getCurrentExecutionContext()) << "its messages go nowhere";
    EXPECT_FALSE (output.isCreated());

    output.createSucceeds = true;
    output.renderFrame (context);
    output.renderFrame (context);
    // Only the first of the two later frames calls create(); the second finds the output already
    // created.
    EXPECT_EQ (output.createContexts.size(), 3u);
    EXPECT_TRUE (output.isCreated());
    EXPECT_EQ (output.renders, 4);
}

TEST_F (GraphicsOutputTest, CreatedOutputIsDestroyedOnceAndWhenItLeavesItsSpace)
{
    CountingOutput output;
    output.destroyIfCreated();
    EXPECT_EQ (output.destroys, 0) << "never created";

    // A context other than the current one, so its address shows that ensureCreated() passes on
    // what it was given.
    zek::ExecutionContext reporting;
    output.ensureCreated (&reporting);
    output.ensureCreated();
    // One entry after two calls: the second ensureCreated() finds the output created and does not
    // call create().
    ASSERT_EQ (output.createContexts, std::vector<zek::ExecutionContext*> { &reporting });

    output.destroyIfCreated();
    output.destroyIfCreated();
    // The second destroyIfCreated() does nothing, because the first cleared the created state.
    EXPECT_EQ (output.destroys, 1);
    EXPECT_FALSE (output.isCreated());

    // Creation works again after a destroy, and without an argument the current execution context
    // is used.
    output.ensureCreated();
    EXPECT_EQ (output.createContexts.back(), &zek::getCurrentExecutionContext());
    // Leaving the space must destroy a created output by itself, taking the count from 1 to 2 with
    // no call to destroyIfCreated().
    output.detachVariablesFromSpace();
    EXPECT_EQ (output.destroys, 2);
    EXPECT_FALSE (output.isCreated());
}

TEST_F (GraphicsOutputTest, PlainWindowHasNoSystemWindowButRendersThroughItsCallback)
{
    GraphicsWindow window;
    window.configuration.bounds.size.width.setValue (640);
    window.configuration.bounds.size.height.setValue (360);
    EXPECT_EQ (window.getSize(), (std::pair<juce::int32, juce::int32> { 640, 360 }));
    EXPECT_EQ (window.getNativeWindowHandle(), nullptr);
    EXPECT_EQ (window.getNativeContext(), nullptr);

    test::InertGraphicsContext context;
    // The window's create() returns false, yet the frame still reaches render(), which finds no
    // callback and returns.
    window.renderFrame (context);   // no callback: nothing drawn, nothing broken
    EXPECT_FALSE (window.isCreated());

    auto* callback = new RecordingCallback();
    // The callback variable is declared an OwnedPointer, so the test does not delete the object
    // and uses its own pointer only while the window lives.
    window.callback.set (callback, false);
    window.renderFrame (context);
    EXPECT_EQ (callback->renders, 1);
    EXPECT_EQ (callback->renderedContext, &context);
    EXPECT_EQ (callback->renderedOutput, &window);
}

TEST_F (GraphicsOutputTest, WindowDescribesTheBuffersItsConfigurationAsksFor)
{
    GraphicsWindow window;
    window.configuration.name.setValue ("Main output");
    window.configuration.bounds.size.width.setValue (100);
    window.configuration.bounds.size.height.setValue (50);
    window.configuration.graphicsDeviceParameters.multiSampling.setValue (4);
    // Any non-zero depth makes the depth block appear; the case of 0 is checked at the end.
    window.configuration.graphicsDeviceParameters.depthBufferBits.setValue (24);

    zek::MemoryBlockDescription description;
    window.describeMemory (description);
    EXPECT_EQ (description.identifier.getValue(), "Main output");
    ASSERT_EQ (description.properties.getNumElements(), 3);
    EXPECT_EQ (description.properties.getTypedElement (2)->name.getValue(), "Multi sampling");
    EXPECT_EQ (description.properties.getTypedElement (2)->value.getValue(), "4");

    struct Block { const char* name; juce::uint64 bytes; };
    const Block expected[] =
    {
        { "Front Buffer", 100 * 50 * 4 }, { "Back Buffer", 100 * 50 * 4 },
        { "Multisample Buffer", 100 * 50 * 4 * 4 }, { "Depth Buffer", 100 * 50 * 4 * 3 },
        { "Aux. Buffer 1", 100 * 50 * 4 }, { "Aux. Buffer 2", 100 * 50 * 4 },
        { "Aux. Buffer 3", 100 * 50 * 4 }, { "Aux. Buffer 4", 100 * 50 * 4 },
    };
    ASSERT_EQ (description.subBlocks.getNumElements(), (int) std::size (expected));
    // For 100 × 50 pixels the sum is 20000 + 20000 + 80000 + 60000 + 4 × 20000 = 260000 bytes.
    juce::uint64 total = 0;

    for (int i = 0; i < description.subBlocks.getNumElements(); ++i)
    {
        auto& block = *description.subBlocks.getTypedElement (i);
        EXPECT_EQ (block.identifier.getValue(), juce::String (expected[i].name));
        EXPECT_EQ (block.sizeInBytes.getValue(), expected[i].bytes) << expected[i].name;
        total += expected[i].bytes;
    }

    // describeMemory() does not set this total itself, so it has to come from adding the blocks.
    EXPECT_EQ (description.sizeInBytes.getValue(), total);

    // Without depth bits there is no depth buffer.
    window.configuration.graphicsDeviceParameters.depthBufferBits.setValue (0);
    // A fresh description is needed because describeMemory() adds blocks and clears none; the
    // first one would keep its earlier eight.
    zek::MemoryBlockDescription noDepth;
    window.describeMemory (noDepth);
    // Only the depth block drops out, leaving 7 of 8; the multisample block depends on the sample
    // count alone.
    EXPECT_EQ (noDepth.subBlocks.getNumElements(), (int) std::size (expected) - 1);
}

} // namespace
} // namespace graphics
