// Frame buffers on a real context: the parameter checks and their texts, the attachments and draw
// buffers, the mipmap viewport, render-buffer samples, drawing into a texture, and the per-native-
// context objects deleted on their own context after release, with a second thread.

#include "Graphics/Buffer/OwnedColor2dBuffer.h"
#include "Graphics/OpenGL/GLFrameBuffer.h"
#include "Graphics/OpenGL/GLPixelBuffers.h"
#include "Graphics/OpenGL/Tests/GLBufferLayerTestSupport.h"
#include "Graphics/Type/ColorRenderTargetParameters.h"
#include "Graphics/Type/DepthRenderTargetParameters.h"
#include "Zek/Standard/MemoryBlockDescription.h"

#include <gtest/gtest.h>

#include <thread>

namespace graphics
{
namespace
{

using test::ScopedGLCallRecorder;

using test::firstPixel;
using test::rgbaBytes;

// Fixture whose two helpers append one render target to the parameters. The context, the device,
// the function table and the raw OpenGL calls come from the base class. The order in which a test
// calls the helpers fixes the index of each target, which the tests later use to look up records
// and textures.
class GLFrameBufferTest : public test::GLBufferLayerTest
{
protected:
    static void addColour (FrameBufferParameters& parameters, juce::int64 targetType)
    {
        parameters.addColorRenderTarget (targetType, PixelComponents::colorWithAlpha, PixelType::clamped8Bits, false, false,
                                         CubeFace::positiveX);
    }

    static void addDepth (FrameBufferParameters& parameters, juce::int64 targetType)
    {
        parameters.addDepthRenderTarget (targetType, DepthPixelType::clamped24Bits, false, CubeFace::positiveX);
    }
};

TEST_F (GLFrameBufferTest, ParametersAreCheckedWithTheirOwnTexts)
{
    // One row is one allocation. The text is compared for successes as well, because a request
    // that is merely reduced still returns true and leaves a message: 16 samples are granted as at
    // most 4, with the hardware limit named in the text.
    struct Case { int width, height, samples; juce::int64 type; bool result; juce::String text; };
    const auto maximum = table().getMaxSamples();
    const Case cases[] = {
        { 0, 1080, 1, RenderTargetType::buffer, false, "Bad FrameBuffer parameters: null size" },
        { 64, 64, 4, RenderTargetType::pixel2dBuffer, false,
          "Bad FrameBuffer parameters: multisampled texture not supported use buffer instead" },
        { 64, 64, 2, RenderTargetType::cubeMap, false,
          "Bad FrameBuffer parameters: multisampled cubemap not supported use buffer instead" },
        { 512, 256, 1, RenderTargetType::cubeMap, false,
          "Bad FrameBuffer parameters: cubemap should width and height should be equals" },
        { table().getMaxRenderbufferSize() + 1, 16, 1, RenderTargetType::buffer, false,
          "Bad FrameBuffer parameters: size exceed render buffer size limit" },
        { 64, 64, 1, RenderTargetType::pixel2dBufferArray, false, "Buffer allocation failure" },
        { 64, 64, 16, RenderTargetType::buffer, true, "Your hardware maximum multisampling is 4" },
        { 64, 64, 1, RenderTargetType::cubeMap, true, "" },
        { 64, 32, 1, RenderTargetType::pixel2dBuffer, true, "" },
    };

    // The row asking for 16 samples spells out the number 4 in its expected text, so the test
    // stops here on a driver with another limit instead of failing later with a confusing text
    // mismatch.
    ASSERT_EQ (maximum, 4) << "llvmpipe's limit";

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        FrameBufferParameters parameters (c.width, c.height, c.samples, false);
        addColour (parameters, c.type);
        GLFrameBuffer frameBuffer (*context, "Frame");
        juce::String error;
        EXPECT_EQ (frameBuffer.allocate (parameters, error), c.result);
        EXPECT_EQ (error, c.text);
        // A failed allocation has to leave neither the object that holds the per-context frame
        // buffers nor a render target. A caller can therefore tell the failure from the state as
        // well as from the return value.
        EXPECT_EQ (frameBuffer.getMultiContextFrameBuffer() != nullptr, c.result);
        EXPECT_EQ (frameBuffer.getNumRenderTargets(), c.result ? 1 : 0) << "a failure leaves nothing";

        // Only the 16-sample row gets in here, since the other buffer rows fail. Its render buffer
        // must hold no more samples than the maximum.
        if (c.result && c.type == RenderTargetType::buffer)
        {
            EXPECT_LE (frameBuffer.getRecords()[0].renderBuffer->getSamples(), maximum);
        }
    }
}

TEST_F (GLFrameBufferTest, ColourAttachmentsAreNumberedApartFromDepth)
{
    // Depth is put between the two colours on purpose. The target indices run 0, 1, 2, while the
    // attachment points come out as colour 0, depth, colour 1, so the colour number can't be taken
    // from the index.
    FrameBufferParameters parameters (64, 64, 1, false);
    addColour (parameters, RenderTargetType::buffer);
    addDepth (parameters, RenderTargetType::buffer);
    addColour (parameters, RenderTargetType::pixel2dBuffer);
    GLFrameBuffer frameBuffer (*context, "Three");
    juce::String error;
    ASSERT_TRUE (frameBuffer.allocate (parameters, error)) << error;

    ASSERT_EQ (frameBuffer.getRecords().size(), 3u);
    EXPECT_EQ (frameBuffer.getRecords()[0].attachmentPoint, GL_COLOR_ATTACHMENT0);
    EXPECT_EQ (frameBuffer.getRecords()[1].attachmentPoint, GL_DEPTH_ATTACHMENT);
    EXPECT_EQ (frameBuffer.getRecords()[2].attachmentPoint, GL_COLOR_ATTACHMENT1);
    // The lookup goes by target index with depth counted in, so the second colour is found at 2
    // and not at 1. Index 3 is one past the end and gives null.
    EXPECT_NE (frameBuffer.getPixel2dBuffer (2), nullptr);
    EXPECT_EQ (frameBuffer.getPixel2dBuffer (3), nullptr);

    // Recording starts after the allocation, so the log holds the calls of the bind alone. Both
    // colour attachments have to be named in a single draw-buffer call; without it OpenGL would
    // draw to colour attachment 0 only.
    ScopedGLCallRecorder calls (table());
    ASSERT_TRUE (frameBuffer.bind());
    EXPECT_EQ (calls.count ("DrawBuffers 0 1"), 1) << calls.toString();
    EXPECT_EQ (gl().CheckFramebufferStatus (GL_DRAW_FRAMEBUFFER), (GLenum) GL_FRAMEBUFFER_COMPLETE);
    frameBuffer.unbind();
    EXPECT_EQ (table().getBoundDrawFramebuffer(), 0u);

    GLFrameBuffer empty (*context, "Empty");
    ASSERT_TRUE (empty.allocate (FrameBufferParameters (16, 16, 1, false), error));
    // Cleared after the allocation, so that a generated name in the log can only stem from the
    // bind. With no colour target, the draw buffer must be set to none, as a new frame buffer
    // object otherwise starts with colour attachment 0 selected.
    calls.clear();
    EXPECT_TRUE (empty.bind());
    EXPECT_EQ (calls.toString(), "GenFramebuffers, DrawBuffer none") << "made at the first bind";
    empty.unbind();

    zek::MemoryBlockDescription report;
    frameBuffer.describeMemory (report);
    EXPECT_EQ (report.identifier.getValue(), "<not used>");
    EXPECT_EQ (report.subBlocks.getNumElements(), 3);
}

TEST_F (GLFrameBufferTest, AMipmapLevelShrinksTheViewportUntilUnbind)
{
    FrameBufferParameters parameters;
    addColour (parameters, RenderTargetType::buffer);
    GLFrameBuffer frameBuffer (*context, "Mip");
    juce::String error;
    ASSERT_TRUE (frameBuffer.allocate (parameters, error)) << error;

    // This is the viewport that the unbind has to bring back, so it is set before the bind. At
    // level 2 each side is divided by 4: 1920 / 4 = 480 and 1080 / 4 = 270.
    table().setViewport ({ 0, 0, 1920, 1080 });
    frameBuffer.setMipmapLevel (2);
    EXPECT_EQ (frameBuffer.getMipmapLevel(), 2);
    // The level is written into the parameters of the render target too, so a reader of the
    // parameters and a caller of the getter see the same value.
    EXPECT_EQ (dynamic_cast<RenderTargetParameters*> (frameBuffer.getParameters().renderTargets.getElement (0))->mipmapLevel.getValue(), 2);

    ASSERT_TRUE (frameBuffer.bind());
    EXPECT_EQ (table().getViewport(), (GLRectangle { 0, 0, 480, 270 }));
    frameBuffer.unbind();
    EXPECT_EQ (table().getViewport(), (GLRectangle { 0, 0, 1920, 1080 }));

    GLint viewport[4] = {};
    gl().GetIntegerv (GL_VIEWPORT, viewport);
    EXPECT_EQ (viewport[2], 1920) << "GL itself, not only the cache";
}

TEST_F (GLFrameBufferTest, RenderBuffersKeepTheSamplesGLGives)
{
    GLRenderBuffer multi (*context, "Multi", rgbaBytes(), 32, 16, 2);
    EXPECT_NE (multi.getGLName(), 0u);
    EXPECT_EQ (multi.getSamples(), 4) << "llvmpipe rounds 2 up to 4";

    GLRenderBuffer single (*context, "Single", rgbaBytes(), 32, 16, 1);
    // One sample means ordinary storage, for which OpenGL reports 0 samples and not 1. The memory
    // report below repeats that 0.
    EXPECT_EQ (single.getSamples(), 0);
    zek::MemoryBlockDescription report;
    single.describeMemory (report);
    // 32 by 16 pixels of 4 bytes each, which makes 2048 bytes.
    EXPECT_EQ (report.sizeInBytes.getValue(), 32u * 16 * 4);
    EXPECT_EQ (report.properties.getTypedElement (2)->name.getValue(), "Multi-sampling");
    EXPECT_EQ (report.properties.getTypedElement (2)->value.getValue(), "0");

    // The name is copied first because the release sets the stored one to 0, and the test still
    // has to ask OpenGL about the old name.
    const auto name = multi.getGLName();
    // Bound through the table so that the release has a remembered binding to clear. OpenGL drops
    // the binding of a deleted render buffer by itself, and a table that kept the old name would
    // then disagree with it.
    table().bindRenderbuffer (name);
    multi.release();
    single.release();
    EXPECT_EQ (multi.getGLName(), 0u);
    EXPECT_FALSE (gl().IsRenderbuffer (name));
    EXPECT_EQ (table().getBoundRenderbuffer(), 0u);
}

TEST_F (GLFrameBufferTest, ATextureClearedThroughAReferenceFrameBufferReadsTheColour)
{
    OwnedGLPixel2dBuffer texture (*context, "Target", rgbaBytes(), 4, 4, false);
    // The depth texture is 8 by 8 while the colour texture is 4 by 4. The pair is refused with a
    // null result rather than a partly built frame buffer.
    OwnedGLPixel2dBuffer wrongDepth (*context, "Depth", PixelFormat (PixelColorSpace::depth, 0, 0, zek::BufferComponentType::float32),
                                     8, 8, false);
    EXPECT_EQ (context->createReferenceFrameBuffer (texture, &wrongDepth, nullptr, "Mismatch"), nullptr);

    FrameBuffer* frameBuffer = context->createReferenceFrameBuffer (texture, nullptr, nullptr, "Reference");
    ASSERT_NE (frameBuffer, nullptr);
    // No size was passed in: the width of 4 is taken from the texture.
    EXPECT_EQ (frameBuffer->getParameters().width.getValue(), 4);
    ASSERT_TRUE (frameBuffer->bind());
    // The clear goes to whichever frame buffer is bound, so it has to stay between the bind and
    // the unbind.
    context->clearColor ({ 1.0f, 0.0f, 0.0f, 1.0f });
    frameBuffer->unbind();
    // Takes the pointer by reference and sets it to null, which the next check relies on.
    context->releaseFrameBuffer (frameBuffer);
    EXPECT_EQ (frameBuffer, nullptr);

    OwnedColor2dBuffer image (rgbaBytes(), 4, 4);
    ASSERT_TRUE (texture.readLevel (image, 0));
    const auto* pixel = image.lockForReading();
    EXPECT_EQ (std::vector<int> ({ pixel[0], pixel[1], pixel[2], pixel[3] }), std::vector<int> ({ 255, 0, 0, 255 }));
    // A row is 4 pixels of 4 bytes, so 16 bytes, and 3 * 16 + 3 * 4 = 60 is where the last pixel
    // begins. Checking the first and the last pixel shows that the clear reached opposite corners.
    EXPECT_EQ (std::vector<int> ({ pixel[60], pixel[61], pixel[62], pixel[63] }), std::vector<int> ({ 255, 0, 0, 255 }));
    image.unlockReading (pixel);
    EXPECT_NE (texture.getTextureId(), 0u) << "the caller's texture stays";
}

TEST_F (GLFrameBufferTest, BlitsAndCopiesCarryTheColourAcross)
{
    OwnedGLPixel2dBuffer sourceTexture (*context, "Source", rgbaBytes(), 8, 8, false);
    OwnedGLPixel2dBuffer targetTexture (*context, "Target", rgbaBytes(), 8, 8, false);
    OwnedGLPixel2dBuffer copyTexture (*context, "Copy", rgbaBytes(), 8, 8, false);
    // The frame buffers are owned here and declared after the textures they refer to. Locals are
    // destroyed in reverse order, so the frame buffers go first.
    std::unique_ptr<FrameBuffer> source (context->createReferenceFrameBuffer (sourceTexture, nullptr, nullptr, "Source"));
    std::unique_ptr<FrameBuffer> target (context->createReferenceFrameBuffer (targetTexture, nullptr, nullptr, "Target"));
    ASSERT_NE (source, nullptr);
    ASSERT_NE (target, nullptr);

    ASSERT_TRUE (source->bind());
    // Source and target get different colours, green and blue. Finding green in the target
    // afterwards can then only come from the copy.
    context->clearColor ({ 0.0f, 1.0f, 0.0f, 1.0f });
    source->unbind();
    ASSERT_TRUE (target->bind());
    context->clearColor ({ 0.0f, 0.0f, 1.0f, 1.0f });
    target->unbind();
    EXPECT_EQ (firstPixel (targetTexture), std::vector<int> ({ 0, 0, 255, 255 }));

    // Read after the clear and after the check of the blue pixel, so that a higher count below is
    // owed to the copy alone.
    const auto version = targetTexture.getNumChanges();
    source->copyColorTo (0, *target, 0, false);
    EXPECT_EQ (firstPixel (targetTexture), std::vector<int> ({ 0, 255, 0, 255 }));
    EXPECT_GT (targetTexture.getNumChanges(), version) << "the target's texture has new contents";
    // A copy between frame buffers needs a read and a draw binding. Both were 0 before the call
    // and have to be 0 after it, or later drawing would land in the wrong frame buffer.
    EXPECT_EQ (table().getBoundReadFramebuffer(), 0u) << "bindings put back";
    EXPECT_EQ (table().getBoundDrawFramebuffer(), 0u);

    source->copyToPixel2dBuffer (0, copyTexture, 0);
    EXPECT_EQ (firstPixel (copyTexture), std::vector<int> ({ 0, 255, 0, 255 }));
    EXPECT_EQ (gl().GetError(), (GLenum) GL_NO_ERROR);
}

TEST_F (GLFrameBufferTest, AnotherCubeFaceIsAttachedAtTheNextBind)
{
    FrameBufferParameters parameters (16, 16, 1, false);
    addColour (parameters, RenderTargetType::cubeMap);
    GLFrameBuffer frameBuffer (*context, "Cube");
    juce::String error;
    ASSERT_TRUE (frameBuffer.allocate (parameters, error)) << error;
    ASSERT_NE (frameBuffer.getPixelCubeMapBuffer (0), nullptr);

    // Asks OpenGL which cube face is attached to the frame buffer bound for drawing, so it is
    // meaningful only between a bind and an unbind.
    auto attachedTarget = [&]
    {
        GLint target = 0;
        gl().GetFramebufferAttachmentParameteriv (GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                                  GL_FRAMEBUFFER_ATTACHMENT_TEXTURE_CUBE_MAP_FACE, &target);
        return target;
    };

    ASSERT_TRUE (frameBuffer.bind());
    EXPECT_EQ (attachedTarget(), GL_TEXTURE_CUBE_MAP_POSITIVE_X);
    frameBuffer.unbind();

    // Called while nothing is bound. The parameters change at once, but the attachment is replaced
    // at the following bind, which is why the face is asked from OpenGL only after that.
    frameBuffer.setCubeFace (CubeFace::negativeZ);
    EXPECT_EQ (dynamic_cast<RenderTargetParameters*> (frameBuffer.getParameters().renderTargets.getElement (0))->face.getValue(),
               CubeFace::negativeZ);
    ASSERT_TRUE (frameBuffer.bind());
    EXPECT_EQ (attachedTarget(), GL_TEXTURE_CUBE_MAP_NEGATIVE_Z);
    frameBuffer.unbind();
}

TEST_F (GLFrameBufferTest, EachNativeContextKeepsItsObjectUntilItsOwnCollection)
{
    auto& manager = device->getNativeContextManager();
    auto* second = manager.createOffscreenContext();
    ASSERT_NE (second, nullptr);
    auto& registry = context->getFrameBufferRegistry();

    FrameBufferParameters parameters (32, 32, 1, false);
    addColour (parameters, RenderTargetType::pixel2dBuffer);
    GLFrameBuffer frameBuffer (*context, "Shared");
    juce::String error;
    ASSERT_TRUE (frameBuffer.allocate (parameters, error)) << error;
    // Kept as a plain pointer to look up the registry. It doesn't keep the object alive, so it is
    // used only before the resources are released below.
    auto* multi = frameBuffer.getMultiContextFrameBuffer().get();

    ASSERT_TRUE (frameBuffer.bind());
    const auto here = table().getBoundDrawFramebuffer();
    frameBuffer.unbind();

    GLuint there = 0;
    bool completeThere = false;
    // Runs the work on a new thread with the second context current. The join lets the captured
    // locals be read safely afterwards. A failed assertion inside leaves only the lambda it is in,
    // so the results keep their starting values and the checks after the join fail.
    auto onSecond = [&] (auto&& work)
    {
        std::thread ([&]
        {
            NativeGraphicsContextScope secondScope (manager, second);
            ASSERT_TRUE (secondScope.hasSucceeded());
            work();
        }).join();
    };

    onSecond ([&]
    {
        ASSERT_TRUE (frameBuffer.bind());
        there = second->getFunctionTable().getBoundDrawFramebuffer();
        completeThere = second->getFunctionTable().gl().CheckFramebufferStatus (GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        frameBuffer.unbind();
    });

    // The two names are each compared with 0 and not with one another. Frame buffer objects aren't
    // shared between contexts, so both contexts may well hand out the same number.
    EXPECT_NE (here, 0u);
    EXPECT_NE (there, 0u);
    EXPECT_TRUE (completeThere) << "the shared texture is attached there too";
    EXPECT_EQ (registry.getNumNativeFrameBuffers (*multi), 2);

    context->releaseContextObjects();
    EXPECT_EQ (registry.getNumNativeFrameBuffers (*multi), 2) << "still held by the frame buffer";

    // Releasing deletes nothing yet: the entry remains and OpenGL still knows the name. The
    // deletion is left to a collection made while the owning context is current.
    frameBuffer.releaseResources();
    EXPECT_EQ (registry.getNumEntries(), 1);
    EXPECT_TRUE (gl().IsFramebuffer (here));

    context->releaseContextObjects();
    EXPECT_FALSE (gl().IsFramebuffer (here)) << "deleted on its own context";
    EXPECT_EQ (registry.getNumEntries(), 1) << "the second context's object waits for its own collection";

    bool deletedThere = false;
    onSecond ([&]
    {
        // The same call as on the first thread, but now the second context is current, so it is
        // that context's object that goes. The name is checked through the second table because it
        // means nothing on the first context.
        context->releaseContextObjects();
        deletedThere = ! second->getFunctionTable().gl().IsFramebuffer (there);
    });

    EXPECT_TRUE (deletedThere);
    EXPECT_EQ (registry.getNumEntries(), 0);
    manager.releaseOffscreenContext (second);
}

TEST_F (GLFrameBufferTest, ReleasingTheNativeContextsObjectsTakesThoseInUseToo)
{
    FrameBufferParameters parameters (16, 16, 1, false);
    addColour (parameters, RenderTargetType::buffer);
    GLFrameBuffer frameBuffer (*context, "Held");
    juce::String error;
    ASSERT_TRUE (frameBuffer.allocate (parameters, error)) << error;
    ASSERT_TRUE (frameBuffer.bind());
    const auto name = table().getBoundDrawFramebuffer();
    frameBuffer.unbind();

    // Unlike the collection in the previous test, this call also deletes objects whose frame
    // buffer is still alive, and leaves the registry empty.
    context->releaseNativeContextObjects();
    EXPECT_FALSE (gl().IsFramebuffer (name));
    EXPECT_EQ (context->getFrameBufferRegistry().getNumEntries(), 0);

    ASSERT_TRUE (frameBuffer.bind()) << "made again at the next bind";
    // Compared with 0 and not with the earlier name, since OpenGL is free to give out a deleted
    // name again.
    EXPECT_NE (table().getBoundDrawFramebuffer(), 0u);
    frameBuffer.unbind();
}

} // namespace
} // namespace graphics
