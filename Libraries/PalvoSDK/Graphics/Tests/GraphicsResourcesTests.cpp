/*
 * Checks the SDK's texture, transform, pixel decoder and renderer classes against small buffers
 * whose bytes are known in advance. Tests that need only the object model create objects through
 * their registered classes and inspect attributes, while tests that touch pixels run with a
 * graphics context. Pixel data starts as a 32-bit colour, is written into an rgba byte buffer,
 * goes to a texture, and is read back as text for comparison. Buffers and textures made through
 * the graphics fixture stay in its vectors until graphics are released. The helper tests depend on
 * a rendering service being current on the thread, and the last test registers a small class
 * library and removes it again.
 */
#include "PalvoSDK/Engine/RenderingService.h"
#include "Graphics/Buffer/OwnedColor2dBuffer.h"
#include "PalvoSDK/Graphics/DefaultPglslImpl.h"
#include "PalvoSDK/Graphics/ConcreteGraphicsRenderer.h"
#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Graphics/PixelDecoder/BlendFieldsDeinterlacedTexture.h"
#include "PalvoSDK/Graphics/PixelDecoder/DecoderTextureSet.h"
#include "PalvoSDK/Graphics/Texture/HelpersTexture.h"
#include "PalvoSDK/Graphics/Texture/ModifyPositionTexture.h"
#include "PalvoSDK/Graphics/Texture/Sampler2dTexture.h"
#include "PalvoSDK/Graphics/Texture/TexturePixels.h"
#include "PalvoSDK/Graphics/Texture/UniformTexture.h"
#include "PalvoSDK/Graphics/Transform2d.h"
#include "PalvoSDK/Layer/Texture/FullMaskTexture.h"
#include "PalvoSDK/Tests/SdkGraphicsFixture.h"

#include "Graphics/Buffer/FrameBuffer.h"
#include "Graphics/OpenGL/ColorGLPixelBuffers.h"
#include "Graphics/OpenGL/GLFrameBuffer.h"
#include "Graphics/OpenGL/GLPixelBuffers.h"

#include <glm/gtc/matrix_transform.hpp>

namespace palvo
{
namespace
{

using graphics::PixelColorSpace;
using graphics::PixelFormat;
using graphics::PixelSubSampling;

// With the defaults a colour space alone gives a format with no flags and no subsampling.
// Components are uint8 whatever the arguments, which is why the helpers below can address an rgba
// pixel as four consecutive bytes.
PixelFormat resourcesTestFormat (juce::int64 colorSpace, int flags = 0, juce::int64 subSampling = PixelSubSampling::none)
{
    return PixelFormat (colorSpace, flags, subSampling, zek::BufferComponentType::uint8);
}

/** A width × height rgba byte buffer of one colour (r, g, b, a bytes). */
std::unique_ptr<graphics::OwnedColor2dBuffer> resourcesTestBuffer (int width, int height, juce::uint32 colour)
{
    auto buffer = std::make_unique<graphics::OwnedColor2dBuffer> (resourcesTestFormat (PixelColorSpace::rgba), width, height);
    // The pointer is used as one unbroken run of width × height × 4 bytes, with no padding between
    // rows.
    auto* bytes = buffer->lockForWriting();

    // Shifting takes the colour from its top byte down, so the result does not depend on the
    // machine's byte order. For 0x10203040 the shifts 24, 16, 8 and 0, each cut to a byte, give
    // 16, 32, 48 and 64.
    for (int i = 0; i < width * height; ++i)
        for (int c = 0; c < 4; ++c)
            bytes[i * 4 + c] = (juce::uint8) (colour >> (24 - 8 * c));

    // The lock ends before the buffer is handed out, with the same pointer that locking returned,
    // so a caller can go straight on to upload it.
    buffer->unlockWriting (bytes);
    return buffer;
}

/** The first pixel of a texture's level 0, as "r g b a". */
juce::String resourcesTestFirstPixel (graphics::Pixel2dBuffer& texture)
{
    // The host copy has the texture's full size because readLevel fetches the whole level,
    // although only its first four bytes are used.
    graphics::OwnedColor2dBuffer image (resourcesTestFormat (PixelColorSpace::rgba), (int) texture.getWidth(), (int) texture.getHeight());

    // A failed read comes back as a text no colour can produce, so the caller's comparison fails
    // and prints the cause.
    if (! texture.readLevel (image, 0))
        return "unreadable";

    // The text is built while the lock is held; p must not be read after unlockReading.
    const auto* p = image.lockForReading();
    const auto text = juce::String (p[0]) + " " + juce::String (p[1]) + " " + juce::String (p[2]) + " " + juce::String (p[3]);
    image.unlockReading (p);
    return text;
}

//==============================================================================
/** The SDK's object model with a graphics context of its own on EGL surfaceless, current on the
    test's thread. */
class PalvoSDKGraphicsResourcesTest : public test::SdkGraphicsTest
{
protected:
    void releaseGraphics() override
    {
        // Textures go before the buffers they were made from, since createPixel2dBuffer was given
        // raw pointers to those buffers.
        uploads.clear();
        buffers.clear();
    }

    /** A texture of the context, width × height, of one colour. */
    graphics::Pixel2dBuffer& makeTexture (int width, int height, juce::uint32 colour)
    {
        // The buffer is stored first, so the vector owns it when its raw pointer is passed on. The
        // returned reference is to the texture itself, not to a vector slot, so it stays valid
        // when later calls make the vectors grow and ends with releaseGraphics.
        buffers.push_back (resourcesTestBuffer (width, height, colour));
        uploads.push_back (context->createPixel2dBuffer ({ buffers.back().get() }, 0));
        return *uploads.back();
    }

    // Held by pointer so that growth of the vector moves only the pointers and leaves the buffers
    // at their addresses.
    std::vector<std::unique_ptr<graphics::OwnedColor2dBuffer>> buffers;
    std::vector<std::shared_ptr<graphics::ColorGLPixel2dBuffer>> uploads;
};

using PalvoSDKGraphicsResourcesClassTest = test::SdkObjectModelTest;

//==============================================================================
TEST_F (PalvoSDKGraphicsResourcesClassTest, TheResourceClassesAreFoundByNameAndTheAbstractOnesMakeNothing)
{
    // The abstract field is checked twice: against the class's own flag, and against whether
    // create returns null.
    struct Case { const char* name; const char* base; bool abstract; };
    const Case cases[] = {
        { "Transform2d", "Element", true },
        { "Homogeneous2dTransform", "Transform2d", false },
        { "Texture", "Object", true },
        { "LeafTexture", "Texture", true },
        { "DecoratorTexture", "Texture", true },
        { "HelpersTexture", "DecoratorTexture", false },
        { "UniformTexture", "Texture", false },
        { "Sampler2dTexture", "LeafTexture", false },
        { "ModifyPositionTexture", "Texture", false },
        { "DecoderTexture", "LeafTexture", false },
        { "ApplyColorMatrix", "DecoderTexture", false },
        { "MuxedUYVY422ToTexture", "DecoderTexture", false },
        { "MuxedUYVY422RGBAToTexture", "DecoderTexture", false },
        { "MuxedYUYV422ToTexture", "DecoderTexture", false },
        { "Planar3dToTexture", "DecoderTexture", false },
        { "Planar4dToTexture", "DecoderTexture", false },
        { "YCoCgToTexture", "DecoderTexture", false },
        { "BlendFieldsDeinterlacedTexture", "Texture", false },
        { "MaskTexture", "Texture", false },
        { "FullMaskTexture", "MaskTexture", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto* cls = zek::findClass (c.name);
        // The lines below dereference cls, so an unknown name has to stop here; this ends the
        // whole test, not just the current row.
        ASSERT_NE (cls, nullptr);
        // Both sides are class objects compared by address, so the base must be the very object
        // registered under that name.
        EXPECT_EQ (cls->getBaseClass(), zek::findClass (c.base));
        EXPECT_EQ (cls->isAbstract(), c.abstract);
        // Creation has to fail for the abstract classes and succeed for the others, so one
        // comparison covers both directions.
        EXPECT_EQ (create (c.name) == nullptr, c.abstract);
    }

    auto* topLevel = zek::TopLevelLibrary::getInstance();
    // The path names nested libraries, so this fixes where a class is registered as well as the
    // fact that it can be found by its bare name.
    EXPECT_EQ (zek::findClass ("UniformTexture")->getLibrary(), topLevel->findLibraryByPath ("PalvoSDK/Graphics/Texture"));
    EXPECT_EQ (zek::findClass ("YCoCgToTexture")->getLibrary(), topLevel->findLibraryByPath ("PalvoSDK/Graphics/PixelDecoder"));
    EXPECT_EQ (zek::findClass ("Homogeneous2dTransform")->getLibrary(), topLevel->findLibraryByPath ("PalvoSDK/Graphics"));
    EXPECT_EQ (zek::findClass ("Texture")->getBooleanAttribute (nullptr, "creatableInteractively", true), false);
}

TEST_F (PalvoSDKGraphicsResourcesClassTest, MadeByTheirClassesTexturesAndTransformsHoldTheirDeclaredDefaults)
{
    // An object made through its class can differ from one made by the C++ constructor: the first
    // has alpha 1.0, the second alpha 0.0. Code that constructs a UniformTexture directly must
    // therefore set the colour it wants.
    auto uniform = create ("UniformTexture");
    ASSERT_NE (uniform, nullptr);
    EXPECT_EQ (dynamic_cast<UniformTexture&> (*uniform).color.toString(), zek::ColorWithAlpha (0.0, 0.0, 0.0, 1.0).toString());
    EXPECT_EQ (UniformTexture().color.alpha.getValue(), 0.0) << "constructed transparent";

    auto mask = create ("FullMaskTexture");
    ASSERT_NE (mask, nullptr);
    EXPECT_EQ (dynamic_cast<FullMaskTexture&> (*mask).opacity.getValue(), 1.0);

    auto transform = create ("Homogeneous2dTransform");
    ASSERT_NE (transform, nullptr);
    EXPECT_EQ (dynamic_cast<Homogeneous2dTransform&> (*transform).matrix.getMatrix(), glm::mat3 (1.0f));
    EXPECT_TRUE (dynamic_cast<Homogeneous2dTransform&> (*transform).isIdentity());

    auto sampled = create ("Sampler2dTexture");
    ASSERT_NE (sampled, nullptr);
    EXPECT_TRUE (dynamic_cast<Sampler2dTexture&> (*sampled).bottomToTop.getValue());
    EXPECT_EQ (dynamic_cast<Sampler2dTexture&> (*sampled).gamma.getValue(), 2.2);

    auto decoder = create ("DecoderTexture");
    ASSERT_NE (decoder, nullptr);
    EXPECT_EQ (dynamic_cast<DecoderTexture&> (*decoder).frameGamma.getValue(), 2.2);
    EXPECT_FALSE (dynamic_cast<DecoderTexture&> (*decoder).ignoreGamma.getValue());
}

TEST_F (PalvoSDKGraphicsResourcesClassTest, AHomogeneousTransformMapsPointsProjectivelyAndBack)
{
    Homogeneous2dTransform transform;
    // Receives the result of each mapping below. Every read of it follows an ASSERT_TRUE on the
    // call that filled it, so a failed mapping ends the test before a stale value is compared.
    glm::vec2 moved;
    ASSERT_TRUE (transform.transformPoint ({ 0.25f, 0.75f }, moved));
    EXPECT_EQ (moved, glm::vec2 (0.25f, 0.75f));

    // glm takes the values column by column, so the last three, (0.5, 0, 1), are the translation
    // column. The inverse subtracts 0.5 from x, which takes (0.5, 0) to (0, 0).
    transform.matrix.setMatrix (glm::mat3 (1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.5f, 0.0f, 1.0f));     // x + 0.5
    EXPECT_FALSE (transform.isIdentity());
    ASSERT_TRUE (transform.inverseTransformPoint ({ 0.5f, 0.0f }, moved));
    EXPECT_EQ (moved, glm::vec2 (0.0f, 0.0f));
    // Indexing is column first, then row: the third column of the 3 × 3 matrix becomes the fourth
    // of the 4 × 4 one, because z takes up the column between.
    EXPECT_EQ (transform.getMatrix()[3][0], 0.5f) << "the translation lands in the w column of the 4 × 4 form";

    // Scaled homogeneously: (2x, 2y, 2) is the point (x, y).
    transform.matrix.setMatrix (glm::mat3 (2.0f, 0.0f, 0.0f, 0.0f, 2.0f, 0.0f, 0.0f, 0.0f, 2.0f));
    // The input (0.3, 0.6, 1) becomes (0.6, 1.2, 2), and dividing by the last component gives
    // (0.3, 0.6) again. Without that division the result would be doubled. The comparison allows
    // for float rounding.
    ASSERT_TRUE (transform.transformPoint ({ 0.3f, 0.6f }, moved));
    EXPECT_NEAR (moved.x, 0.3f, 1e-6f);
    EXPECT_NEAR (moved.y, 0.6f, 1e-6f);

    transform.matrix.setMatrix (glm::mat3 (0.0f));
    EXPECT_FALSE (transform.inverseTransformPoint ({ 0.5f, 0.5f }, moved)) << "a singular matrix has no inverse";
}

//==============================================================================
TEST (PalvoSDKGraphicsDecoderChoice, TheDecoderFollowsThePlanarFlagTheSubsamplingAndTheColourSpace)
{
    struct Case { PixelFormat format; const char* expected; };
    // The rows pin down an order of precedence. The planar flag is looked at first, and the colour
    // space then picks the planar decoder; next come the packed 4:2:2 layouts, which win even over
    // yCoCg; then yCoCg itself. What is left, including yuv420 without the planar flag, gets
    // ApplyColorMatrix.
    const Case cases[] = {
        { resourcesTestFormat (PixelColorSpace::yuvItu709, PixelFormat::planar), "Planar3dToTexture" },
        { resourcesTestFormat (PixelColorSpace::yuvAItu601Scale64, PixelFormat::planar), "Planar4dToTexture" },
        { resourcesTestFormat (PixelColorSpace::grayScaleAndAlpha, PixelFormat::planar), "ApplyColorMatrix" },
        { resourcesTestFormat (PixelColorSpace::yCoCg, PixelFormat::planar), "Planar4dToTexture" },      // planar wins over yCoCg
        { resourcesTestFormat (PixelColorSpace::yuvItu709, 0, PixelSubSampling::yuyv422), "MuxedYUYV422ToTexture" },
        { resourcesTestFormat (PixelColorSpace::yuvItu709, 0, PixelSubSampling::uyvy422), "MuxedUYVY422ToTexture" },
        { resourcesTestFormat (PixelColorSpace::yuvItu709, 0, PixelSubSampling::uyvy422rgba), "MuxedUYVY422RGBAToTexture" },
        { resourcesTestFormat (PixelColorSpace::yuvItu709, 0, PixelSubSampling::yuv420), "ApplyColorMatrix" },
        { resourcesTestFormat (PixelColorSpace::yCoCg, 0, PixelSubSampling::uyvy422), "MuxedUYVY422ToTexture" },
        { resourcesTestFormat (PixelColorSpace::yCoCg), "YCoCgToTexture" },
        { resourcesTestFormat (PixelColorSpace::rgba), "ApplyColorMatrix" },
        { resourcesTestFormat (PixelColorSpace::bgra, PixelFormat::flagI), "ApplyColorMatrix" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.format.toString());
        // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
        EXPECT_STREQ (DecoderTextureSet::chooseDecoderClass (c.format), c.expected);
    }
}

TEST_F (PalvoSDKGraphicsResourcesClassTest, ADecoderSetGivesItsDecoderTheFrameSizeMatrixFormatAndValueScale)
{
    // The inputs field is the number of buffers a frame in that format is split into: one per
    // plane for the planar rows, a single one for the packed rows. valueScale is expected in
    // alphaScaleFactor and differs from 1.0 just for the Scale64 format.
    struct Case { PixelFormat format; const char* className; size_t inputs; double valueScale; };
    const Case cases[] = {
        { resourcesTestFormat (PixelColorSpace::yuvAItu601Scale64, PixelFormat::planar), "Planar4dToTexture", 4, 64.0 },
        { resourcesTestFormat (PixelColorSpace::yuvItu601, PixelFormat::planar), "Planar3dToTexture", 3, 1.0 },
        { resourcesTestFormat (PixelColorSpace::yuvItu709, 0, PixelSubSampling::uyvy422), "MuxedUYVY422ToTexture", 1, 1.0 },
        { resourcesTestFormat (PixelColorSpace::bgraToRgba), "ApplyColorMatrix", 1, 1.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.format.toString());
        // A null context is enough here, because the decoder and its sampler inputs are plain
        // objects and no buffer is bound.
        DecoderTextureSet set (nullptr, c.format, 1920, 1080);
        auto* decoder = set.getDecoderTexture();
        ASSERT_NE (decoder, nullptr);
        EXPECT_EQ (decoder->getClassName(), juce::String (c.className));
        EXPECT_EQ (set.getSamplerInputs().size(), c.inputs);
        EXPECT_EQ (decoder->resolution.width.getValue(), 1920);
        EXPECT_EQ (decoder->resolution.height.getValue(), 1080);
        // This compares with the format's own matrix, so it shows that the matrix was passed on
        // but not that it does anything; the inequality after the loop covers that.
        EXPECT_EQ (decoder->colorSpaceTransformation.getMatrix(), c.format.getColorSpaceMatrix());
        EXPECT_TRUE (decoder->pixelFormat.equals (c.format));
        EXPECT_EQ (decoder->alphaScaleFactor.getValue(), c.valueScale);
    }

    // The red/blue exchange is not the identity: the matrix really is the format's.
    DecoderTextureSet swapped (nullptr, resourcesTestFormat (PixelColorSpace::bgraToRgba), 4, 4);
    EXPECT_NE (swapped.getDecoderTexture()->colorSpaceTransformation.getMatrix(), glm::mat4 (1.0f));
}

TEST_F (PalvoSDKGraphicsResourcesTest, BindingSetsTheGammaAndGivesEachBufferToItsInputInOrder)
{
    DecoderTextureSet planes (context, resourcesTestFormat (PixelColorSpace::yuvItu601, PixelFormat::planar), 4, 2);
    // Different sizes and colours let a mixed-up input be recognised by both width and first
    // pixel. The buffers are plain rgba rather than real planes, as only their delivery is tested.
    // The fourth is one more than the three-plane format can take.
    auto first = resourcesTestBuffer (4, 2, 0x10203040), second = resourcesTestBuffer (2, 1, 0x50607080),
         third = resourcesTestBuffer (2, 1, 0x90a0b0c0), fourth = resourcesTestBuffer (1, 1, 0xffffffff);
    auto& inputs = planes.getSamplerInputs();
    // Inputs 0 to 2 are indexed below, so a wrong count must end the test here.
    ASSERT_EQ (inputs.size(), 3u);

    // No override: raw values.
    auto* decoder = planes.bind ({ first.get(), second.get() }, std::nullopt);
    ASSERT_EQ (decoder, planes.getDecoderTexture());
    EXPECT_TRUE (decoder->ignoreGamma.getValue());
    ASSERT_NE (inputs[0]->getPixelBuffer(), nullptr);
    ASSERT_NE (inputs[1]->getPixelBuffer(), nullptr);
    EXPECT_EQ (inputs[2]->getPixelBuffer(), nullptr) << "two buffers fill two inputs";
    EXPECT_EQ (inputs[0]->getPixelBuffer()->getWidth(), 4u);
    EXPECT_EQ (inputs[1]->getPixelBuffer()->getWidth(), 2u);
    EXPECT_EQ (resourcesTestFirstPixel (*inputs[0]->getPixelBuffer()), "16 32 48 64");
    EXPECT_EQ (resourcesTestFirstPixel (*inputs[1]->getPixelBuffer()), "80 96 112 128");

    // An override: the frame's gamma; a fourth buffer has no input; the textures are updated in place.
    auto* firstUpload = inputs[0]->getPixelBuffer();
    decoder = planes.bind ({ second.get(), first.get(), third.get(), fourth.get() }, 1.8);
    EXPECT_FALSE (decoder->ignoreGamma.getValue());
    EXPECT_EQ (decoder->frameGamma.getValue(), 1.8);
    EXPECT_EQ (inputs[0]->getPixelBuffer(), firstUpload);
    EXPECT_EQ (resourcesTestFirstPixel (*inputs[0]->getPixelBuffer()), "80 96 112 128");
    EXPECT_EQ (resourcesTestFirstPixel (*inputs[1]->getPixelBuffer()), "16 32 48 64");
    // 0x90a0b0c0 read byte by byte is 144, 160, 176, 192: the input left empty by the first bind
    // is filled once a third buffer is given.
    EXPECT_EQ (resourcesTestFirstPixel (*inputs[2]->getPixelBuffer()), "144 160 176 192");

    // Without a context nothing is uploaded, but the gamma is still set.
    DecoderTextureSet unplugged (nullptr, resourcesTestFormat (PixelColorSpace::rgba), 4, 2);
    auto* rgba = unplugged.bind ({ first.get() }, 2.4);
    ASSERT_NE (rgba, nullptr);
    EXPECT_EQ (rgba->frameGamma.getValue(), 2.4);
    EXPECT_EQ (unplugged.getSamplerInputs().front()->getPixelBuffer(), nullptr);
}

TEST_F (PalvoSDKGraphicsResourcesTest, TheDeinterlacerPointsAtBothFieldsUntilTheirDecodersGo)
{
    // Declared before the decoder sets and so destroyed after them. At the end of the test the
    // even set goes while evenField still points at its decoder, the same situation that the odd
    // set is put through explicitly below.
    BlendFieldsDeinterlacedTexture deinterlacer;
    // Held by a unique_ptr so that it can be destroyed in the middle of the test.
    auto odd = std::make_unique<DecoderTextureSet> (context, resourcesTestFormat (PixelColorSpace::rgba), 4, 1);
    DecoderTextureSet even (context, resourcesTestFormat (PixelColorSpace::rgba), 4, 1);

    deinterlacer.oddField.set (odd->getDecoderTexture(), true);
    deinterlacer.evenField.set (even.getDecoderTexture(), true);
    deinterlacer.blendFields.setValue (true);
    EXPECT_EQ (deinterlacer.oddField.get(), odd->getDecoderTexture());
    EXPECT_EQ (deinterlacer.evenField.get(), even.getDecoderTexture());

    // The field pointers observe the decoders without keeping them alive: the odd one has to
    // become null rather than dangle, and the even one must not be affected.
    odd.reset();
    EXPECT_EQ (deinterlacer.oddField.get(), nullptr) << "destroying a set destroys its decoder";
    EXPECT_EQ (deinterlacer.evenField.get(), even.getDecoderTexture());
}

//==============================================================================
TEST_F (PalvoSDKGraphicsResourcesTest, TheRendererCopiesTexturesOnTheCardAndListsEveryCall)
{
    graphics::OwnedGLPixel2dBuffer target (*context, "Target", resourcesTestFormat (PixelColorSpace::rgba), 4, 4, false);
    // The frame buffer draws into target, which has to outlive it. The raw pointer is given back
    // to the context at the end of the test.
    graphics::FrameBuffer* frameBuffer = context->createReferenceFrameBuffer (target, nullptr, nullptr, "Target");
    ASSERT_NE (frameBuffer, nullptr);
    ASSERT_TRUE (frameBuffer->bind());
    // Opaque blue marks an untouched target: as long as the first pixel reads 0 0 255 255, no draw
    // has reached it. The frame buffer must be bound for the clear to land in it.
    context->clearColor ({ 0.0f, 0.0f, 1.0f, 1.0f });
    frameBuffer->unbind();

    auto renderer = ConcreteGraphicsRenderer::create (*context, false);
    Sampler2dTexture sampled;
    // Opaque red, 2 × 2 against a 4 × 4 target, so the one draw that succeeds also has to cope
    // with different sizes.
    sampled.setPixelBuffer (&makeTexture (2, 2, 0xff0000ff));
    UniformTexture white (1.0, 1.0, 1.0, 1.0);

    // Without a target nothing can be drawn, but the call is listed.
    renderer->renderTexture (&sampled, 1.0);
    // Set only after the first call, so that the same texture at the same opacity is listed once
    // as not drawn and later as drawn.
    renderer->setTargetFrameBuffer (frameBuffer);
    renderer->renderTexture (&white, 1.0);
    EXPECT_EQ (resourcesTestFirstPixel (target), "0 0 255 255") << "a uniform texture needs its shader";
    renderer->renderTexture (&sampled, 0.5);
    EXPECT_EQ (resourcesTestFirstPixel (target), "0 0 255 255") << "half opacity cannot be a copy";
    renderer->renderTexture (&sampled, 1.0);
    EXPECT_EQ (resourcesTestFirstPixel (target), "255 0 0 255");
    renderer->renderTexture (nullptr, 1.0);

    // One row per renderTexture call, in call order. The null texture is listed too, so the list
    // records requests and drawn tells which of them changed the target.
    struct Expected { const Texture* texture; double opacity; bool drawn; };
    const Expected expected[] = {
        { &sampled, 1.0, false }, { &white, 1.0, false }, { &sampled, 0.5, false }, { &sampled, 1.0, true }, { nullptr, 1.0, false },
    };

    const auto& draws = renderer->getTextureDraws();
    // The loop runs to draws.size() and indexes expected with it, so a longer list would read past
    // the array if the test went on.
    ASSERT_EQ (draws.size(), std::size (expected));

    for (size_t i = 0; i < draws.size(); ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (draws[i].texture, expected[i].texture);
        EXPECT_EQ (draws[i].opacity, expected[i].opacity);
        EXPECT_EQ (draws[i].drawn, expected[i].drawn);
    }

    renderer->clearTextureDraws();
    EXPECT_TRUE (renderer->getTextureDraws().empty());
    // The renderer lives until the end of the scope, so it lets go of the frame buffer before the
    // context releases it.
    renderer->setTargetFrameBuffer (nullptr);
    context->releaseFrameBuffer (frameBuffer);
}

TEST_F (PalvoSDKGraphicsResourcesTest, OnlyPixelsShownUnmovedAreFoundBehindDecoratorsAndPositionTextures)
{
    auto& pixels = makeTexture (2, 2, 0x00ff00ff);
    Sampler2dTexture sampled;
    sampled.setPixelBuffer (&pixels);
    // setPixelBuffer also carries the buffer's size and orientation over into the texture's
    // attributes, so they need not be set by hand.
    EXPECT_EQ (sampled.resolution.width.getValue(), 2);
    EXPECT_EQ (sampled.bottomToTop.getValue(), pixels.isBottomToTop());

    HelpersTexture helpers;
    helpers.setTexture (&sampled, DecoratorTexture::ImportHelpers::no);
    ModifyPositionTexture moved;
    Homogeneous2dTransform transform;
    FullMaskTexture mask;
    // The mask stays set through all the checks on moved, which shows that a mask alone does not
    // stop the pixels from being found.
    moved.maskTexture.set (&mask, true);

    EXPECT_EQ (findTexturePixels (sampled), &pixels);
    EXPECT_EQ (findTexturePixels (helpers), &pixels);
    EXPECT_EQ (findTexturePixels (moved), nullptr) << "no input";

    // The search now has two steps to take, from moved through helpers to sampled, before it
    // reaches the pixel buffer.
    moved.inputTexture.set (&helpers, true);
    EXPECT_EQ (findTexturePixels (moved), &pixels) << "no transform";
    moved.transform.set (&transform, true);
    EXPECT_EQ (findTexturePixels (moved), &pixels) << "the identity";
    transform.matrix.setMatrix (glm::mat3 (0.5f));
    EXPECT_EQ (findTexturePixels (moved), nullptr) << "a real move needs the shader";

    // A uniform texture has a colour but no pixel buffer, so there is nothing to return.
    UniformTexture black (0.0, 0.0, 0.0, 1.0);
    EXPECT_EQ (findTexturePixels (black), nullptr);

    // A loop of decorators ends.
    HelpersTexture loopA, loopB;
    // Each of the two decorates the other, so no texture with pixels is ever reached. A search
    // that simply kept following the decorated texture would never return; this one has to give up
    // with null.
    loopA.setTexture (&loopB, DecoratorTexture::ImportHelpers::no);
    loopB.setTexture (&loopA, DecoratorTexture::ImportHelpers::no);
    EXPECT_EQ (findTexturePixels (loopA), nullptr);
}

//==============================================================================
TEST_F (PalvoSDKGraphicsResourcesClassTest, HelpersAreCopiedOnlyWhileTheRenderingServiceRecordsThem)
{
    // The texture and the element are on the heap because both are destroyed partway through,
    // while signal and black stay alive to show what is left behind.
    auto content = std::make_unique<UniformTexture>();
    auto element = std::make_unique<Element>();
    HelpersTexture signal;
    UniformTexture black (0.0, 0.0, 0.0, 1.0);

    // No rendering service on this thread: nothing is recorded.
    content->addHelper (*element);
    EXPECT_TRUE (content->getHelpers().empty());

    RenderingService rendering (RenderingService::serviceName, {});
    // Makes the service current for the rest of the scope. It is declared after the service, so it
    // is undone before the service is destroyed.
    const zek::Service::ScopedCurrent current (&rendering);
    content->addHelper (*element);
    // Two conditions must hold for a record to be made: a current rendering service, and its
    // helpers switch turned on.
    EXPECT_TRUE (content->getHelpers().empty()) << "the switch is off";

    rendering.setHelpersEnabled (true);
    content->addHelper (*element);
    ASSERT_EQ (content->getHelpers().size(), 1u);
    EXPECT_EQ (content->getHelpers().front().getElement(), element.get());

    signal.setTexture (&black, DecoratorTexture::ImportHelpers::no);
    // Copies the records of another texture without decorating it: signal gains one helper while
    // its texture pointer still leads to black.
    signal.addHelpersOf (content.get());
    ASSERT_EQ (signal.getHelpers().size(), 1u);
    EXPECT_EQ (signal.texture.get(), &black);
    // Passing the texture itself or null must be harmless. Appending its own list would turn one
    // record into two.
    signal.addHelpersOf (&signal);
    signal.addHelpersOf (nullptr);
    EXPECT_EQ (signal.getHelpers().size(), 1u) << "its own helpers are not doubled";

    // Setting the decorated texture starts a new list; importing takes the input's.
    signal.setTexture (content.get(), DecoratorTexture::ImportHelpers::yes);
    // One, not two: the record copied earlier was dropped and the same one was imported again from
    // content.
    EXPECT_EQ (signal.getHelpers().size(), 1u);
    signal.setTexture (&black, DecoratorTexture::ImportHelpers::no);
    EXPECT_TRUE (signal.getHelpers().empty());

    // The switch governs copying as well as recording. The list of signal was emptied just before,
    // so it stays empty only if addHelpersOf does nothing. The record in content survives the
    // switch, since it can be copied again below.
    rendering.setHelpersEnabled (false);
    signal.addHelpersOf (content.get());
    EXPECT_TRUE (signal.getHelpers().empty());

    // A record goes with its element, in every host that copied it.
    rendering.setHelpersEnabled (true);
    signal.addHelpersOf (content.get());
    // Both lists hold a record of this element, the original in content and the copy in signal,
    // and both have to lose it without being told by the test.
    element.reset();
    EXPECT_TRUE (signal.getHelpers().empty());
    EXPECT_TRUE (content->getHelpers().empty());

    // The signal texture's pointer empties when the texture it decorates goes.
    signal.setTexture (content.get(), DecoratorTexture::ImportHelpers::no);
    // The decorator does not own what it decorates, so destroying content really ends it and the
    // pointer has to turn null.
    content.reset();
    EXPECT_EQ (signal.texture.get(), nullptr);
}

TEST_F (PalvoSDKGraphicsResourcesTest, ARendererThatDrawsHelpersTakesThoseOfTheTexturesItDraws)
{
    RenderingService rendering (RenderingService::serviceName, {});
    const zek::Service::ScopedCurrent current (&rendering);
    rendering.setHelpersEnabled (true);

    UniformTexture content;
    Element element;
    content.addHelper (element);

    auto drawing = ConcreteGraphicsRenderer::create (*context);   // records: the service's switch is on
    // No target has been set, so nothing can be drawn; the helpers are taken over from the texture
    // all the same.
    drawing->renderTexture (&content, 1.0);
    ASSERT_EQ (drawing->getHelpers().size(), 1u);
    EXPECT_EQ (drawing->getHelpers().front().getElement(), &element);
    drawing->clearHelpers();
    EXPECT_TRUE (drawing->getHelpers().empty());

    auto plain = ConcreteGraphicsRenderer::create (*context);
    // The service's switch is still on here, so an empty list shows that the renderer's own
    // setting overrides it.
    plain->setHelperRecording (ConcreteGraphicsRenderer::HelperRecording::never);
    plain->renderTexture (&content, 1.0);
    EXPECT_TRUE (plain->getHelpers().empty());
}

//==============================================================================
/** An abstract shader class that names its stand-in, the stand-in, and classes that cannot stand in. */
class ResourcesTestShape : public zek::Object {};
class ResourcesTestShapeImpl : public ResourcesTestShape {};
class ResourcesTestUnrelated : public zek::Object {};
class ResourcesTestNoImpl : public zek::Object {};

// The braces give the base class name, the abstract flag and the attributes. The attribute value
// is itself a quoted string, hence the escaped quotation marks inside the C++ literal.
class ResourcesTestShapeClass : public zek::CppClassOf<ResourcesTestShape, ResourcesTestShapeClass>
{ public: ResourcesTestShapeClass() : CppClassOf ({ "Object", true, { { "defaultPglslImpl", "\"ResourcesTestShapeImpl\"" } } }) {} };
class ResourcesTestShapeImplClass : public zek::CppClassOf<ResourcesTestShapeImpl, ResourcesTestShapeImplClass>
{ public: ResourcesTestShapeImplClass() : CppClassOf ({ "ResourcesTestShape", false }) {} };
class ResourcesTestUnrelatedClass : public zek::CppClassOf<ResourcesTestUnrelated, ResourcesTestUnrelatedClass>
{ public: ResourcesTestUnrelatedClass() : CppClassOf ({ "Object", true, { { "defaultPglslImpl", "\"ResourcesTestShapeImpl\"" } } }) {} };
// Names a class the library below does not add, so the lookup by name has to fail.
class ResourcesTestNoImplClass : public zek::CppClassOf<ResourcesTestNoImpl, ResourcesTestNoImplClass>
{ public: ResourcesTestNoImplClass() : CppClassOf ({ "Object", true, { { "defaultPglslImpl", "\"NoSuchResourcesTestClass\"" } } }) {} };

class ResourcesTestLibrary : public zek::Library
{
public:
    ResourcesTestLibrary()
    {
        addClass<ResourcesTestShapeClass> ("ResourcesTestShape");
        addClass<ResourcesTestShapeImplClass> ("ResourcesTestShapeImpl");
        addClass<ResourcesTestUnrelatedClass> ("ResourcesTestUnrelated");
        addClass<ResourcesTestNoImplClass> ("ResourcesTestNoImpl");
    }

    // The same name is used to remove the library at the end of the test, so the two must be
    // changed together.
    juce::String getLibraryName() const override    { return "ResourcesTests"; }
};

TEST_F (PalvoSDKGraphicsResourcesClassTest, AnOwnedPointerIsFilledWithTheClassItsTargetNamesAsDefaultPglslImpl)
{
    // The top-level library is shared through getInstance, so what is added here remains visible
    // to findClass until it is removed below.
    zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<ResourcesTestLibrary>());

    auto pointerTo = [] (const char* target)
    {
        // Returns an empty pointer that knows only its target class, which is all that filling has
        // to go on.
        auto pointer = std::make_unique<zek::ObjectOwnedPointer>();
        pointer->setTargetClass (zek::findClass (target));
        return pointer;
    };

    auto shape = pointerTo ("ResourcesTestShape");
    // True means that an object was made and stored; the next lines dereference it, so failure
    // ends the test.
    ASSERT_TRUE (fillWithDefaultPglslImpl (*shape));
    ASSERT_NE (shape->get(), nullptr);
    EXPECT_EQ (shape->get()->getClassName(), "ResourcesTestShapeImpl");

    // Keeps the address, so that the second call can be shown to leave the same object in place
    // and not an equal new one.
    auto* held = shape->get();
    EXPECT_FALSE (fillWithDefaultPglslImpl (*shape)) << "a held object stays";
    EXPECT_EQ (shape->get(), held);

    struct Case { const char* target; const char* why; };
    const Case refused[] = {
        { "ResourcesTestUnrelated", "the named class does not derive from the target" },
        { "ResourcesTestNoImpl", "the named class does not exist" },
        { "Object", "no attribute on the target" },
        { "Texture", "no attribute on an SDK class either" },
    };

    for (const auto& c : refused)
    {
        SCOPED_TRACE (c.why);
        auto pointer = pointerTo (c.target);
        // A refusal must show in both ways: the return value is false and the pointer is still
        // empty.
        EXPECT_FALSE (fillWithDefaultPglslImpl (*pointer));
        EXPECT_EQ (pointer->get(), nullptr);
    }

    EXPECT_EQ (findDefaultPglslImpl (*zek::findClass ("ResourcesTestShape")), zek::findClass ("ResourcesTestShapeImpl"));
    // shape owns an instance of a class from the test library, so it has to be destroyed before
    // that library and its classes are removed.
    shape.reset();
    zek::TopLevelLibrary::getInstance()->removeLibrary ("ResourcesTests");
}

} // namespace
} // namespace palvo
