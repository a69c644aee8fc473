// The shader techniques' snapshot of the render target, over a context that makes frame buffers of
// its own: when it is made, kept, made again and released, what is copied into it before each draw,
// and what the fragment shader then reads as the previous target.

#include "PalvoSDK/Graphics/BlendingMode/CustomBlendFragmentShader.h"
#include "PalvoSDK/Graphics/BlendingMode/ShaderBlendingModeTechnique.h"
#include "PalvoSDK/Graphics/Texture/UniformTexture.h"
#include "PalvoSDK/Tests/JournalGraphicsContext.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"

#include "Graphics/Buffer/FrameBuffer.h"
#include "Graphics/Buffer/PixelBuffer.h"
#include "Graphics/Context/Tests/InertGraphicsContext.h"
#include "Graphics/Type/FrameBufferParameters.h"
#include "Graphics/Type/PixelFormat.h"
#include "Graphics/Type/RenderTargetType.h"

#include <memory>
#include <vector>

namespace palvo
{
namespace
{

/** A frame buffer of a description (copied), whose colour target 0 is a fake buffer of its size;
    it notes every colour copy made into another frame buffer. */
class ShaderSnapshotFakeFrameBuffer : public graphics::FrameBuffer
{
public:
    struct Copy { int sourceIndex; graphics::FrameBuffer* target; int targetIndex; bool linear; };

    explicit ShaderSnapshotFakeFrameBuffer (const graphics::FrameBufferParameters& description)
    {
        description.copyTo (parameters);
        pixels = std::make_unique<test::FakePixels> ((juce::uint64) parameters.width.getValue(),
                                                     (juce::uint64) parameters.height.getValue(),
                                                     test::FakePixelsAlpha::premultiplied);
    }

    /** width x height with one premultiplied RGBA 2D colour target. */
    static std::unique_ptr<ShaderSnapshotFakeFrameBuffer> withColour (int width, int height)
    {
        graphics::FrameBufferParameters description (width, height, 1, false);
        description.addColorRenderTarget (graphics::RenderTargetType::pixel2dBuffer, 4, 0, true, false, 0);
        return std::make_unique<ShaderSnapshotFakeFrameBuffer> (description);
    }

    bool bind() override                            { return true; }
    void unbind() override {}
    const graphics::FrameBufferParameters& getParameters() const override   { return parameters; }
    void setCubeFace (int) override {}
    void setMipmapLevel (int) override {}
    int getMipmapLevel() const override             { return 0; }
    int getNumRenderTargets() const override        { return parameters.renderTargets.getNumElements(); }
    graphics::Pixel2dBuffer* getPixel2dBuffer (int index) override      { return index == 0 && getNumRenderTargets() > 0 ? pixels.get() : nullptr; }
    graphics::Pixel2dBufferArray* getPixel2dBufferArray (int) override  { return nullptr; }
    graphics::PixelCubeMapBuffer* getPixelCubeMapBuffer (int) override  { return nullptr; }
    void copyColorTo (int sourceIndex, FrameBuffer& target, int targetIndex, bool linear) override
    {
        copies.push_back ({ sourceIndex, &target, targetIndex, linear });
    }
    void copyTo (int, FrameBuffer&, int) override {}
    void copyDepthTo (FrameBuffer&) override {}
    void copyToPixelCubeMapBuffer (int, graphics::PixelCubeMapBuffer&, int, int) override {}
    void copyToPixel2dBuffer (int, graphics::Pixel2dBuffer&, int) override {}

    graphics::FrameBufferParameters parameters;
    std::unique_ptr<test::FakePixels> pixels;
    std::vector<Copy> copies;
};

/** A context that makes fake frame buffers (or refuses to while refusing is set), notes what it was
    asked, and tracks blending as on or off. */
class ShaderSnapshotContext : public graphics::test::InertGraphicsContext
{
public:
    struct Made { zek::Object* owner; juce::String name; int width, height; };

    graphics::FrameBuffer* createFrameBuffer (const graphics::FrameBufferParameters& parameters, zek::Object* owner,
                                              const juce::String& name) override
    {
        made.push_back ({ owner, name, parameters.width.getValue(), parameters.height.getValue() });
        if (refusing)
            return nullptr;

        ++alive;
        return new ShaderSnapshotFakeFrameBuffer (parameters);
    }

    void releaseFrameBuffer (graphics::FrameBuffer*& frameBuffer) override
    {
        if (frameBuffer == nullptr)
            return;

        ++released;
        --alive;
        delete frameBuffer;
        frameBuffer = nullptr;
    }

    void setBlending (int, int, int, int, int, int) override   { blending = true; }
    void disableBlending() override                             { blending = false; }

    std::vector<Made> made;
    bool refusing = false, blending = true;
    int alive = 0, released = 0;
};

/** A darken technique with a context that makes snapshots; the technique gives its snapshot back
    at the end. */
class PalvoSDKShaderBlendingSnapshotTest : public test::SdkObjectModelTest
{
protected:
    void SetUp() override
    {
        test::SdkObjectModelTest::SetUp();
        created = create ("DarkenBlendingModeTechnique");
        technique = dynamic_cast<ShaderBlendingModeTechnique*> (created.get());
        ASSERT_NE (technique, nullptr);
        shader = dynamic_cast<CustomBlendFragmentShader*> (technique->getFragmentShader());
        ASSERT_NE (shader, nullptr);
    }

    void TearDown() override
    {
        if (technique != nullptr)
            technique->releaseContextObjects (context);

        EXPECT_EQ (context.alive, 0);
        created.reset();
        test::SdkObjectModelTest::TearDown();
    }

    /** One draw's technique calls: apply into target, the shader, then finish. What the shader read
        as its previous target during the draw. */
    zek::Object* drawInto (graphics::FrameBuffer* target)
    {
        technique->apply (context, target);
        EXPECT_FALSE (context.blending);
        auto* drawn = technique->getFragmentShader();
        EXPECT_EQ (drawn, shader);
        auto* previous = shader->previousTarget.get();
        technique->finish (context);
        EXPECT_EQ (technique->getSnapshotSampler().getPixelBuffer(), nullptr);
        return previous;
    }

    bool readsTransparentBlack (zek::Object* previous)
    {
        auto* uniform = dynamic_cast<UniformTexture*> (previous);
        return uniform != nullptr && uniform->getParent() == technique && uniform->color.getColour().getARGB() == 0u;
    }

    ShaderSnapshotContext context;
    std::unique_ptr<zek::Object> created;
    ShaderBlendingModeTechnique* technique = nullptr;
    CustomBlendFragmentShader* shader = nullptr;
};

//==============================================================================
TEST_F (PalvoSDKShaderBlendingSnapshotTest, TwoDrawsIntoOneTargetShareOneSnapshotEachCopyingTheTargetFirst)
{
    auto target = ShaderSnapshotFakeFrameBuffer::withColour (1920, 1080);

    auto* previous = drawInto (target.get());
    auto* snapshot = technique->getSnapshot();
    ASSERT_NE (snapshot, nullptr);
    ASSERT_EQ (context.made.size(), 1u);
    EXPECT_EQ (context.made[0].owner, technique);
    EXPECT_EQ (context.made[0].name, technique->getName());
    EXPECT_TRUE (snapshot->getParameters().equals (target->getParameters()));

    // The shader read the snapshot's colour target through the technique's sampler, without gamma.
    EXPECT_EQ (previous, &technique->getSnapshotSampler());
    EXPECT_TRUE (technique->getSnapshotSampler().ignoreGamma.getValue());

    drawInto (target.get());
    EXPECT_EQ (technique->getSnapshot(), snapshot);
    EXPECT_EQ (context.made.size(), 1u);

    // Colour target 0 into the snapshot's colour target 0, unfiltered, before each of the two draws.
    ASSERT_EQ (target->copies.size(), 2u);
    for (auto& copy : target->copies)
    {
        EXPECT_EQ (copy.sourceIndex, 0);
        EXPECT_EQ (copy.target, snapshot);
        EXPECT_EQ (copy.targetIndex, 0);
        EXPECT_FALSE (copy.linear);
    }

    // Between the shader and finish the sampler holds the snapshot's buffer, of its size.
    technique->apply (context, target.get());
    technique->getFragmentShader();
    EXPECT_EQ (technique->getSnapshotSampler().getPixelBuffer(), snapshot->getPixel2dBuffer (0));
    technique->finish (context);
    EXPECT_EQ (technique->getSnapshotSampler().getPixelBuffer(), nullptr);
}

TEST_F (PalvoSDKShaderBlendingSnapshotTest, ATargetOfOtherParametersMakesTheSnapshotAgainAtItsSize)
{
    auto large = ShaderSnapshotFakeFrameBuffer::withColour (1920, 1080);
    auto small = ShaderSnapshotFakeFrameBuffer::withColour (640, 480);

    drawInto (large.get());
    drawInto (small.get());
    ASSERT_EQ (context.made.size(), 2u);
    EXPECT_EQ (context.made[1].width, 640);
    EXPECT_EQ (context.made[1].height, 480);
    EXPECT_EQ (context.released, 1);
    EXPECT_EQ (context.alive, 1);
    ASSERT_NE (technique->getSnapshot(), nullptr);
    EXPECT_TRUE (technique->getSnapshot()->getParameters().equals (small->getParameters()));
    EXPECT_EQ (small->copies.size(), 1u);

    // Another target of the same parameters reuses it.
    auto other = ShaderSnapshotFakeFrameBuffer::withColour (640, 480);
    drawInto (other.get());
    EXPECT_EQ (context.made.size(), 2u);
    ASSERT_EQ (other->copies.size(), 1u);
    EXPECT_EQ (other->copies[0].target, technique->getSnapshot());
}

TEST_F (PalvoSDKShaderBlendingSnapshotTest, TheDefaultTargetIsNotCopiedAndReadsTransparentBlackUntilASnapshotExists)
{
    // Nothing copied yet: the shader's target is transparent black, so compute gives the source.
    EXPECT_TRUE (readsTransparentBlack (drawInto (nullptr)));
    EXPECT_TRUE (context.made.empty());

    // Once a draw into a frame buffer made a snapshot, the default target reads what it left.
    auto target = ShaderSnapshotFakeFrameBuffer::withColour (64, 32);
    drawInto (target.get());
    auto* snapshot = technique->getSnapshot();
    EXPECT_EQ (drawInto (nullptr), &technique->getSnapshotSampler());
    EXPECT_EQ (technique->getSnapshot(), snapshot);
    EXPECT_EQ (target->copies.size(), 1u);
}

TEST_F (PalvoSDKShaderBlendingSnapshotTest, ASnapshotTheContextCannotMakeLeavesTransparentBlackAndIsTriedAgain)
{
    auto target = ShaderSnapshotFakeFrameBuffer::withColour (64, 32);

    context.refusing = true;
    EXPECT_TRUE (readsTransparentBlack (drawInto (target.get())));
    EXPECT_EQ (technique->getSnapshot(), nullptr);
    EXPECT_TRUE (target->copies.empty());

    context.refusing = false;
    EXPECT_EQ (drawInto (target.get()), &technique->getSnapshotSampler());
    EXPECT_EQ (context.made.size(), 2u);
    EXPECT_EQ (target->copies.size(), 1u);
}

TEST_F (PalvoSDKShaderBlendingSnapshotTest, ReleasingEndsTheSnapshotAndTheNextDrawMakesANewOne)
{
    auto target = ShaderSnapshotFakeFrameBuffer::withColour (64, 32);
    drawInto (target.get());
    ASSERT_EQ (context.alive, 1);

    technique->releaseContextObjects (context);
    EXPECT_EQ (technique->getSnapshot(), nullptr);
    EXPECT_EQ (context.alive, 0);
    EXPECT_TRUE (readsTransparentBlack (drawInto (nullptr)));

    drawInto (target.get());
    EXPECT_NE (technique->getSnapshot(), nullptr);
    EXPECT_EQ (context.made.size(), 2u);
}

TEST_F (PalvoSDKShaderBlendingSnapshotTest, ATargetWithoutRenderTargetsIsNotCopied)
{
    ShaderSnapshotFakeFrameBuffer empty (graphics::FrameBufferParameters (64, 32, 1, false));
    EXPECT_TRUE (readsTransparentBlack (drawInto (&empty)));
    EXPECT_TRUE (context.made.empty());
    EXPECT_TRUE (empty.copies.empty());
}

} // namespace
} // namespace palvo
