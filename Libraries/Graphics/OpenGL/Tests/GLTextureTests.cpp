// Textures on a real context: owned and reference 2D textures, their mipmap counts and read-back,
// the upload manager's list, and the colour textures that follow images, float buffers, volumes and
// cube faces: uploads, refusals, generated levels and release at the next frame.

#include "Graphics/Buffer/OwnedColor2dBuffer.h"
#include "Graphics/OpenGL/ColorGLPixelBuffers.h"
#include "Graphics/OpenGL/GLColor2dBuffer.h"
#include "Graphics/OpenGL/GraphicsContextObjectUploadManager.h"
#include "Graphics/Type/BufferUsage.h"
#include "Graphics/OpenGL/Tests/GLBufferLayerTestSupport.h"
#include "Zek/Standard/MemoryBlockDescription.h"

#include <gtest/gtest.h>

namespace graphics
{
namespace
{

using test::ScopedGLCallRecorder;

using test::rgbaBytes;

/** An image of width × height whose pixel i holds (i, 2i, 3i, 255) in its bytes. */
std::unique_ptr<OwnedColor2dBuffer> makeImage (int width, int height, const juce::String& name = "Image")
{
    auto image = std::make_unique<OwnedColor2dBuffer> (rgbaBytes(), width, height);
    image->name.setValue (name);
    auto* bytes = image->lockForWriting();

    // The values wrap at 256: pixel 100 holds (100, 200, 44, 255), since 300 - 256 = 44. The index
    // runs straight through the image, so this relies on lines without padding. From pixel 256 on
    // the pattern repeats.
    for (int i = 0; i < width * height; ++i)
    {
        bytes[4 * i] = (juce::uint8) i;
        bytes[4 * i + 1] = (juce::uint8) (2 * i);
        bytes[4 * i + 2] = (juce::uint8) (3 * i);
        bytes[4 * i + 3] = 255;
    }

    image->unlockWriting (bytes);
    return image;
}

bool sameBytes (OwnedColor2dBuffer& a, OwnedColor2dBuffer& b)
{
    // Compares the pixel bytes and not the sizes or names, so the callers pass images of the same
    // dimensions.
    return a.pixelBuffer.contentEquals (b.pixelBuffer);
}

class GLTextureTest : public test::GLBufferLayerTest
{
protected:
    GraphicsContextObjectUploadManager& uploads()     { return context->getUploadManager(); }
};

//==============================================================================
TEST_F (GLTextureTest, OwnedTexturesCountTheirMipmapsAndReadTheirLevels)
{
    // The count leaves out level 0 and follows the longer side: 1024 halves ten times before it
    // reaches 1, and 100 goes 50, 25, 12, 6, 3, 1, which makes 6.
    struct Case { int width, height; bool mipmaps; int count; };
    const Case cases[] = { { 1024, 256, true, 10 }, { 1, 1, true, 0 }, { 1024, 256, false, 0 }, { 100, 30, true, 6 } };

    for (const auto& c : cases)
    {
        OwnedGLPixel2dBuffer texture (*context, "Owned", rgbaBytes(), (juce::uint64) c.width, (juce::uint64) c.height, c.mipmaps);
        EXPECT_NE (texture.getTextureId(), 0u);
        EXPECT_EQ (texture.getNumMipmaps(), c.count) << c.width << " x " << c.height;
    }

    OwnedGLPixel2dBuffer texture (*context, "Owned", rgbaBytes(), 100, 30, true);
    // Level 2 of 100 x 30 is 25 x 7, as 30 / 4 is rounded down. The image must match exactly: 25 x
    // 8 is refused, and so is 25 x 7 for level 1, which is 50 x 15.
    auto right = makeImage (25, 7);
    auto wrong = makeImage (25, 8);
    EXPECT_TRUE (texture.readLevel (*right, 2));
    EXPECT_FALSE (texture.readLevel (*wrong, 2));
    EXPECT_FALSE (texture.readLevel (*right, 1));

    OwnedGLPixel2dBuffer single (*context, "Single", rgbaBytes(), 1, 1, false);
    auto one = makeImage (1, 1);
    // The size check passes because a side does not shrink below 1, so the request gets as far as
    // GL.
    EXPECT_TRUE (single.readLevel (*one, 5)) << "every level of a 1 x 1 texture is 1 x 1";
    // Without this the error left by that read would show up in the GetError check at the end of
    // the test.
    table().clearErrors();  // GL itself has no level 5 to read

    // A lock that gives no bytes reads nothing.
    auto broken = makeImage (25, 7);
    // Seven lines of 400 bytes need far more than the 25 * 7 * 4 = 700 bytes the image holds, so
    // locking it yields null.
    broken->lineStride.setValue (400);
    EXPECT_EQ (broken->lockForWriting(), nullptr);
    EXPECT_FALSE (texture.readLevel (*broken, 2));
    EXPECT_EQ (gl().GetError(), (GLenum) GL_NO_ERROR);
}

TEST_F (GLTextureTest, OwnedTexturesDeleteTheirNameAndReferencesLeaveIt)
{
    // The table's record of what is bound per unit. The test watches it along with GL, since the
    // two have to agree when textures come and go.
    auto* bindings = table().getTextureBindings (GL_TEXTURE_2D);
    GLuint name = 0;

    {
        OwnedGLPixel2dBuffer owned (*context, "Owned", rgbaBytes(), 8, 8, false);
        name = owned.getTextureId();
        EXPECT_EQ (bindings->getBoundTextureOfActiveUnit(), name) << "nothing was bound: the new texture stays";

        {
            // Wraps the existing GL name without taking ownership of it, so its destructor must
            // leave the texture alive.
            ReferenceGLPixel2dBuffer reference (*context, name, "Reference", rgbaBytes(), 8, 8, false);
            EXPECT_EQ (reference.getTextureId(), name);
        }

        EXPECT_TRUE (gl().IsTexture (name)) << "a reference never deletes";
        EXPECT_EQ (bindings->getBoundTextureOfActiveUnit(), 0u) << "but it unbinds";

        // The reference has just unbound the texture. It is bound again here so that creating the
        // next one has an earlier binding to restore.
        bindings->bindTexture (name);
        OwnedGLPixel2dBuffer other (*context, "Other", rgbaBytes(), 4, 4, false);
        EXPECT_EQ (bindings->getBoundTextureOfActiveUnit(), name) << "the texture bound before is bound again";
    }

    // The owner has left its scope, so the name is gone from GL, and the recorded binding must not
    // still point to it.
    EXPECT_FALSE (gl().IsTexture (name));
    EXPECT_EQ (bindings->getBoundTextureOfActiveUnit(), 0u);

    // DXT1 packs a block of 4 x 4 pixels into 8 bytes, so 16 x 16 pixels take 16 blocks, or 128
    // bytes. A size worked out per pixel would not fit.
    const PixelFormat dxt1 (PixelColorSpace::rgb, 0, PixelSubSampling::none, zek::BufferComponentType::uint8, PixelCompression::s3tcDxt1);
    OwnedGLPixel2dBuffer compressed (*context, "Compressed", dxt1, 16, 16, false);
    EXPECT_NE (compressed.getTextureId(), 0u) << "allocated with its compressed size";
    EXPECT_EQ (gl().GetError(), (GLenum) GL_NO_ERROR);

    OwnedGLPixelCubeMapBuffer cube (*context, "Cube", rgbaBytes(), 16, false, false);
    zek::MemoryBlockDescription report;
    cube.describeMemory (report);
    // One sub-block per face, while the size of the report covers the six together: 6 * 16 * 16 *
    // 4 = 6144 bytes.
    EXPECT_EQ (report.subBlocks.getNumElements(), 6);
    EXPECT_EQ (report.sizeInBytes.getValue(), 6u * 16 * 16 * 4);
}

//==============================================================================
TEST_F (GLTextureTest, ColourTexturesUploadOnDemandAndReadBackTheirImages)
{
    auto image = makeImage (16, 8, "Photo");
    // The last argument decides whether missing mipmap levels are generated: 0 here for none, 1 in
    // the tests that want them.
    auto texture = context->createPixel2dBuffer ({ image.get() }, 0);
    ASSERT_NE (texture, nullptr);
    EXPECT_EQ (texture->getUploadedName(), 0u) << "nothing before the first request";
    EXPECT_EQ (uploads().getNumListed(), 0);

    // Asking for the handle is what triggers the upload, and with it the entry in the manager's
    // list.
    const auto name = context->getPixel2dBufferHandle (*texture);
    ASSERT_NE (name, 0u);
    EXPECT_EQ (texture->name.getValue(), "Photo");
    EXPECT_EQ (uploads().getNumListed(), 1);
    EXPECT_EQ (uploads().getMemorySize(), 16u * 8 * 4);

    auto readBack = makeImage (16, 8);
    // Cleared first, because makeImage fills in the same pattern as the source; without this the
    // comparison would pass even if nothing had been read.
    std::memset (readBack->lockForWriting(), 0, 16 * 8 * 4);
    readBack->unlockWriting (nullptr);
    ASSERT_TRUE (texture->readLevel (*readBack, 0));
    EXPECT_TRUE (sameBytes (*image, *readBack));

    // An edit is seen at the next setSources, and goes up over the same storage.
    static_cast<juce::uint8*> (image->lockForWriting())[0] = 200;
    image->unlockWriting (nullptr);
    // Announces the edit made through the lock. The texture still waits for its sources to be set
    // before it looks at the image again.
    image->changed();
    ScopedGLCallRecorder calls (table());
    EXPECT_EQ (texture->getTextureId(), name);
    EXPECT_EQ (calls.count ("TexSubImage2D"), 0) << "unseen until the sources are set";
    context->updatePixel2dBuffer (*texture, { image.get() });
    EXPECT_EQ (texture->getTextureId(), name);
    // One TexSubImage2D and no GenTextures or TexImage2D: the name and the storage are kept
    // because the size and format are unchanged.
    EXPECT_EQ (calls.toString(), "TexSubImage2D 0");
    ASSERT_TRUE (texture->readLevel (*readBack, 0));
    EXPECT_TRUE (sameBytes (*image, *readBack));
    EXPECT_EQ (uploads().getNumListed(), 1) << "listed once";

    // Nobody else holds it: it goes at the next frame.
    texture.reset();
    // Dropping the last outside pointer deletes nothing yet. The manager keeps the entry until
    // beginFrame, which removes it and deletes the GL texture.
    EXPECT_EQ (uploads().getNumListed(), 1);
    context->beginFrame (1);
    EXPECT_EQ (uploads().getNumListed(), 0);
    EXPECT_EQ (uploads().getMemorySize(), 0u);
    EXPECT_FALSE (gl().IsTexture (name));
}

TEST_F (GLTextureTest, MissingLevelsAreGeneratedFromTheLastSource)
{
    // The images start at 256 x 256, so a full chain has nine levels, 256 down to 1. With nine
    // sources nothing is left to generate.
    struct Case { int sources; std::string calls; };
    const Case cases[] = {
        { 1, "BaseLevel 0" },
        { 2, "BaseLevel 1, GenerateMipmap, BaseLevel 0" },
        { 9, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.sources);
        // Owns the images, as sources holds plain pointers; declared outside the inner loop so
        // that they live as long as the texture.
        std::vector<std::unique_ptr<OwnedColor2dBuffer>> images;
        Color2dBufferSources sources;

        for (int level = 0; level < c.sources; ++level)
        {
            // Each level is half the one before: level 1 is 128 x 128 and level 8 is 1 x 1.
            images.push_back (makeImage (juce::jmax (1, 256 >> level), juce::jmax (1, 256 >> level)));
            sources.push_back (images.back().get());
        }

        auto texture = context->createPixel2dBuffer (sources, 1);
        // Started before the first getTextureId(), which does the upload, so that the whole
        // sequence is recorded.
        ScopedGLCallRecorder calls (table());
        ASSERT_NE (texture->getTextureId(), 0u);

        std::string generated;
        // Keeps just the calls that concern generation, in their order, and leaves out the uploads
        // of the levels. With two sources the base level is moved to 1 first, so that GL generates
        // from the second image and does not overwrite it. Afterwards it goes back to 0, or
        // sampling would skip the first image.
        for (auto& call : calls.getCalls())
            if (call.rfind ("BaseLevel", 0) == 0 || call == "GenerateMipmap")
                generated += (generated.empty() ? "" : ", ") + call;

        // With a single source the base level is 0 from the start, so it does not matter whether
        // it is set, and counting the generation is enough.
        if (c.sources == 1)
            EXPECT_EQ (calls.count ("GenerateMipmap"), 1) << "everything from level 0";
        else
            EXPECT_EQ (generated, c.calls);

        EXPECT_EQ (texture->getNumMipmaps(), 8);
        // Starts at -1 so that a query that writes nothing fails the check. GL answers for the
        // texture bound to the active unit, so the one just uploaded has to be still bound.
        GLint base = -1;
        gl().GetTexParameteriv (GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, &base);
        EXPECT_EQ (base, 0);
    }
}

TEST_F (GLTextureTest, MipmapsSwitchedOnAreGeneratedAndSwitchedOffUploadAgain)
{
    auto image = makeImage (64, 64);
    auto texture = context->createPixel2dBuffer ({ image.get() }, 0);
    ASSERT_NE (texture->getTextureId(), 0u);
    EXPECT_EQ (uploads().getMemorySize(), 64u * 64 * 4);

    ScopedGLCallRecorder calls (table());
    // The switch takes effect at once: the GL call is recorded without a further request for the
    // texture name.
    texture->setMipmaps (true);
    EXPECT_EQ (calls.toString(), "GenerateMipmap") << "only the missing levels, from level 0";
    // The full chain has 4096 + 1024 + 256 + 64 + 16 + 4 + 1 = 5461 pixels, about a third more
    // than level 0 alone.
    EXPECT_GT (uploads().getMemorySize(), 64u * 64 * 4) << "the levels are counted";
    EXPECT_EQ (texture->getNumMipmaps(), 6);

    calls.clear();
    texture->setMipmaps (false);
    // The levels are dropped by starting over with a new texture, so a name fetched before the
    // switch must not be used after it.
    EXPECT_EQ (calls.toString(), "GenTextures, TexImage2D 0") << "uploaded again, into a new texture, without mipmaps";
    EXPECT_EQ (uploads().getMemorySize(), 64u * 64 * 4);
    // The change of name must not leave a second entry behind for the same object.
    EXPECT_EQ (uploads().getNumListed(), 1);
}

TEST_F (GLTextureTest, AskingForATextureNameKeepsTheTextureBoundBefore)
{
    auto image = makeImage (4, 4);
    auto texture = context->createPixel2dBuffer ({ image.get() }, 0);
    OwnedGLPixel2dBuffer other (*context, "Other", rgbaBytes(), 4, 4, false);
    auto* bindings = table().getTextureBindings (GL_TEXTURE_2D);
    // Bound before the first request, as the upload inside getTextureId() has to bind its own
    // texture and then put this one back.
    bindings->bindTexture (other.getTextureId());

    const auto name = texture->getTextureId (table());
    EXPECT_NE (name, 0u);
    EXPECT_EQ (bindings->getBoundTextureOfActiveUnit(), other.getTextureId());
}

TEST_F (GLTextureTest, EmptiedSourcesReleaseTheTextureAndSucceed)
{
    auto image = std::make_unique<OwnedColor2dBuffer> (rgbaBytes(), 4, 4);
    auto texture = context->createPixel2dBuffer ({ image.get() }, 0);
    ASSERT_NE (texture->getTextureId(), 0u);

    // The image is destroyed while the texture still has it as its source; the null source takes
    // its place afterwards.
    image.reset();
    texture->setSources ({ nullptr });
    juce::String error;
    // Having nothing to upload counts as success, so true does not mean that there is a texture:
    // the name has to be checked as well.
    EXPECT_TRUE (uploads().upload (table(), *texture, error));
    EXPECT_EQ (texture->getUploadedName(), 0u);
    EXPECT_TRUE (error.isEmpty());
    EXPECT_EQ (uploads().getNumListed(), 0);
}

TEST_F (GLTextureTest, SourcesBeyondTheLimitsAreRefused)
{
    auto floats = std::make_unique<zek::Float32Buffer>();
    // One element more than the limit, the smallest size that has to be refused.
    floats->setNumElements ((juce::uint64) table().getMaxTextureSize() + 1, false);
    auto line = context->createPixel1dBuffer ({ floats.get() }, 0);
    juce::String error;
    // Goes to the manager directly, because upload() hands back the error text, which
    // getTextureId() does not.
    EXPECT_FALSE (uploads().upload (table(), *line, error));
    EXPECT_EQ (error, "Texture size is too big");
    EXPECT_EQ (line->getUploadedName(), 0u);

    GLint limit3d = 0;
    gl().GetIntegerv (GL_MAX_3D_TEXTURE_SIZE, &limit3d);
    // Makes the case meaningful: limit3d + 1 does not exceed the 2D limit, so a check against the
    // wrong limit would let it through.
    ASSERT_LT (limit3d, table().getMaxTextureSize()) << "the volume limit is the smaller one";
    OwnedColor3dBuffer deep (rgbaBytes());
    // Only the depth is over the limit. With a base of 1 x 1 the volume stays small, at 4 bytes
    // per slice.
    deep.allocate (rgbaBytes(), 1, 1, limit3d + 1);
    auto volume = context->createPixel3dBuffer ({ &deep }, 0);
    error.clear();
    EXPECT_FALSE (uploads().upload (table(), *volume, error));
    EXPECT_EQ (error, "Texture size is too big");
    EXPECT_EQ (gl().GetError(), (GLenum) GL_NO_ERROR) << "refused before GL saw it";

    // Both sides are ordinary sizes, so the shape is what gets refused and not the extent.
    auto wide = makeImage (512, 256);
    CubeMapSources faces {};
    faces.fill (wide.get());
    auto cube = context->createPixelCubeMapBuffer (faces, 0);
    error.clear();
    EXPECT_FALSE (uploads().upload (table(), *cube, error));
    EXPECT_EQ (error, "Texture size is not square");
}

TEST_F (GLTextureTest, LevelsAndFacesThatCannotBeStoredReportAnAllocationFailure)
{
    // A level whose pixels cannot be read (rows longer than the image holds): the texture keeps its
    // name and the levels that went up, and is up to date until a source changes.
    auto whole = makeImage (8, 8);
    auto broken = makeImage (4, 4);
    // The 4 x 4 image is the right size for level 1 of an 8 x 8 texture, so it passes the size
    // checks and fails when its pixels are locked.
    broken->lineStride.setValue (400);
    ASSERT_EQ (broken->lockForReading(), nullptr);
    auto texture = context->createPixel2dBuffer ({ whole.get(), broken.get() }, 0);
    juce::String error;
    // True together with an error text: the texture is usable with the levels it has, and the text
    // tells that something is missing. Callers that look at the result alone do not notice.
    EXPECT_TRUE (uploads().upload (table(), *texture, error));
    EXPECT_EQ (error, "Texture allocation failure");
    EXPECT_NE (texture->getUploadedName(), 0u);
    // Counting as up to date keeps the same failing level from being tried again at each request.
    EXPECT_TRUE (texture->isUpToDate());

    // Faces of a pixel format GL has no format for: the storage of the cube cannot be had.
    const PixelFormat cmy (PixelColorSpace::cmy, 0, PixelSubSampling::none, zek::BufferComponentType::uint8);
    OwnedColor2dBuffer face (cmy, 8, 8);
    CubeMapSources faces {};
    faces.fill (&face);
    auto cube = context->createPixelCubeMapBuffer (faces, 0);
    error.clear();
    // As with the broken level, the failure is reported through the text and not through the
    // result.
    EXPECT_TRUE (uploads().upload (table(), *cube, error));
    EXPECT_EQ (error, "CubeMap allocation failure");
    // The failed allocation may leave errors pending in GL, and they must not carry over into the
    // next upload.
    table().clearErrors();

    // The same faces in a format GL has: no error.
    auto good = makeImage (8, 8);
    faces.fill (good.get());
    auto goodCube = context->createPixelCubeMapBuffer (faces, 0);
    error.clear();
    EXPECT_TRUE (uploads().upload (table(), *goodCube, error));
    EXPECT_TRUE (error.isEmpty()) << error;
}

TEST_F (GLTextureTest, ATextureArrayDescribesItsSizeAndLayers)
{
    OwnedGLPixel2dBufferArray layers (*context, "Layers", rgbaBytes(), 8, 4, 3, false);
    ASSERT_NE (layers.getTextureId(), 0u);
    zek::MemoryBlockDescription report;
    layers.describeMemory (report);
    EXPECT_EQ (report.identifier.getValue(), "Layers");
    // The size covers the three layers: 3 * 8 * 4 pixels of 4 bytes, or 384 bytes.
    EXPECT_EQ (report.sizeInBytes.getValue(), 3u * 8 * 4 * 4);

    juce::StringArray rows;

    // Looks at the first three properties at most. If there are fewer, the comparison below fails
    // instead of the loop reading past the end.
    for (int i = 0; i < juce::jmin (3, report.properties.getNumElements()); ++i)
        rows.add (report.properties.getTypedElement (i)->name.getValue() + "=" + report.properties.getTypedElement (i)->value.getValue());

    EXPECT_EQ (rows, juce::StringArray ({ "Width=8", "Height=4", "Layers count=3" }));
}

TEST_F (GLTextureTest, FloatsVolumesAndCubesGoUp)
{
    zek::Float32Buffer floats;
    floats.setNumElements (8, false);
    auto line = context->createPixel1dBuffer ({ &floats }, 0);
    EXPECT_NE (line->getTextureId(), 0u);
    // Eight floats of 4 bytes.
    EXPECT_EQ (line->getMemorySize(), 32u);

    OwnedColor3dBuffer volumeImage (rgbaBytes());
    volumeImage.allocate (rgbaBytes(), 4, 4, 4);
    auto volume = context->createPixel3dBuffer ({ &volumeImage }, 0);
    EXPECT_NE (volume->getTextureId(), 0u);
    // 4 * 4 * 4 voxels of 4 bytes.
    EXPECT_EQ (volume->getMemorySize(), 256u);

    auto face = makeImage (8, 8);
    CubeMapSources faces {};
    faces.fill (face.get());
    auto cube = context->createPixelCubeMapBuffer (faces, 1);
    EXPECT_NE (cube->getTextureId(), 0u);
    EXPECT_EQ (gl().GetError(), (GLenum) GL_NO_ERROR);
    // Line, volume and cube are still alive and each has a name, so each has its entry, whatever
    // its kind of texture.
    EXPECT_EQ (uploads().getNumListed(), 3);

    zek::MemoryBlockDescription report;
    context->collectMemoryUsage (report);
    EXPECT_NE (report.subBlocks.getNumElements(), 0);
}

//==============================================================================
/** An uploadable object whose upload gives it a name (or takes it) as told. */
class FakeUpload final : public zek::Object, public GLUploadableObject, public GraphicsContextObject
{
public:
    // Set by the test and not changed by upload(), so the object can go on claiming to be out of
    // date, or refuse to hold a name, for as long as needed.
    bool giveName = true, upToDate = true;
    juce::uint64 size = 100;
    int uploads = 0, releases = 0;
    // Stands in for a GL name. The 7 is not a real texture; what counts for the list is whether
    // the value is 0.
    GLuint nameHeld = 0;

    // Gives null unless a shared_ptr owns the object, so the tests create it with make_shared.
    std::shared_ptr<GraphicsContextObject> getSharedPointer() override   { return weak_from_this().lock(); }
    bool upload (GLFunctionTable&, juce::String&) override             { ++uploads; nameHeld = giveName ? 7 : 0; return true; }
    void release() override                                             { ++releases; nameHeld = 0; }
    bool isUpToDate() override                                          { return upToDate; }
    juce::uint64 getMemorySize() override                               { return size; }
    GLuint getUploadedName() const override                             { return nameHeld; }
    zek::Object& getUploadedObject() override                           { return *this; }
    void releaseResources() override {}
    void describeMemory (zek::MemoryBlockDescription& block) override   { block.sizeInBytes.setValue (size); }
};

TEST_F (GLTextureTest, TheUploadManagerListsWhatHoldsAName)
{
    auto object = std::make_shared<FakeUpload>();
    juce::String error;

    // The object says it is up to date from the start but holds no name yet, so it is uploaded all
    // the same. The second call finds both a name and an up-to-date object, and the count stays at
    // 1.
    EXPECT_TRUE (uploads().upload (table(), *object, error));
    EXPECT_EQ (uploads().getNumListed(), 1);
    EXPECT_EQ (uploads().getMemorySize(), 100u);

    EXPECT_TRUE (uploads().upload (table(), *object, error)) << "up to date";
    EXPECT_EQ (object->uploads, 1);

    // The object now asks to be uploaded again and reports a new size, which separates the
    // repeated upload from the bookkeeping of sizes.
    object->upToDate = false;
    object->size = 300;
    uploads().upload (table(), *object, error);
    EXPECT_EQ (object->uploads, 2);
    EXPECT_EQ (uploads().getNumListed(), 1) << "not listed twice";
    EXPECT_EQ (uploads().getMemorySize(), 100u) << "the recorded size stays";
    // The manager adds up the sizes it recorded, not the current ones, so an object whose size
    // changes has to be reported here: the total goes from 100 to 300.
    uploads().updateMemorySize (*object);
    EXPECT_EQ (uploads().getMemorySize(), 300u);

    auto second = std::make_shared<FakeUpload>();
    uploads().upload (table(), *second, error);
    zek::MemoryBlockDescription report;
    uploads().collectMemoryUsage (report);
    ASSERT_EQ (report.subBlocks.getNumElements(), 1) << "one group per class";
    // Both objects are of the same class and share a group, whose size is their sum, 300 + 100.
    EXPECT_EQ (report.subBlocks.getTypedElement (0)->subBlocks.getNumElements(), 2);
    EXPECT_EQ (report.subBlocks.getTypedElement (0)->sizeInBytes.getValue(), 400u);

    // upToDate is still false, so the upload runs and leaves the object without a name. Its entry
    // goes together with the 300 it had recorded, and the 100 of the second object remain.
    object->giveName = false;
    uploads().upload (table(), *object, error);
    EXPECT_EQ (uploads().getNumListed(), 1) << "no name: unlisted";
    EXPECT_EQ (uploads().getMemorySize(), 100u);

    second.reset();
    // Only the second object was still listed, and nothing outside holds it any more, so the new
    // frame empties the list and the total.
    context->beginFrame (3);
    EXPECT_EQ (uploads().getNumListed(), 0);
    EXPECT_EQ (uploads().getMemorySize(), 0u);
}

TEST_F (GLTextureTest, ReorderedReadsGiveTheImagesByteOrderForPlainByteFormatsOnly)
{
    auto image = makeImage (16, 8);
    auto texture = context->createPixel2dBuffer ({ image.get() }, 0);
    ASSERT_NE (texture, nullptr);
    ASSERT_NE (context->getPixel2dBufferHandle (*texture), 0u);

    constexpr auto bytes = zek::BufferComponentType::uint8;
    // reads is the expected result of readLevelReordered(), and swapped tells whether red and blue
    // change places compared with the rgba image.
    struct Case { const char* name; juce::int64 colorSpace; int flags; juce::int64 componentType, compression; int width; bool reads, swapped; };
    // The refused cases each differ from the first in one respect: size, alpha handling, line
    // order, channel order, component type or compression. A failure therefore points to the check
    // concerned.
    const Case cases[] = {
        { "bgra bytes", PixelColorSpace::bgra, 0, bytes, 0, 16, true, true },
        { "bgra int8", PixelColorSpace::bgra, 0, zek::BufferComponentType::int8, 0, 16, true, true },
        { "rgba bytes", PixelColorSpace::rgba, 0, bytes, 0, 16, true, false },
        { "another size", PixelColorSpace::bgra, 0, bytes, 0, 8, false, false },
        { "premultiplied", PixelColorSpace::bgra, PixelFormat::premultipliedAlpha, bytes, 0, 16, false, false },
        { "bottom up", PixelColorSpace::bgra, PixelFormat::bottomUp, bytes, 0, 16, false, false },
        { "argb", PixelColorSpace::argb, 0, bytes, 0, 16, false, false },
        { "half floats", PixelColorSpace::bgra, 0, zek::BufferComponentType::float16, 0, 16, false, false },
        { "compressed", PixelColorSpace::bgra, 0, bytes, PixelCompression::s3tcDxt1, 16, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const PixelFormat layout (c.colorSpace, c.flags, PixelSubSampling::none, c.componentType, c.compression);
        OwnedColor2dBuffer readBack (layout, c.width, 8);
        auto* cleared = readBack.lockForWriting();
        // Filled with 7, which no pixel of the image has as its alpha, so a pixel that was not
        // written is noticed. The size comes from the layout, since half floats and compressed
        // blocks do not take 4 bytes per pixel.
        std::memset (cleared, 7, (size_t) layout.getDataSize ((juce::uint64) c.width, 8, readBack.getLineStride()));
        readBack.unlockWriting (cleared);

        ASSERT_EQ (texture->readLevelReordered (readBack, 0), c.reads);

        if (! c.reads)
            continue;

        const auto* expected = image->lockForReading();
        const auto* readBytes = readBack.lockForReading();

        for (int i = 0; i < 16 * 8; ++i)
        {
            const auto* source = expected + 4 * i;
            const auto* read = readBytes + 4 * i;
            // For bgra, pixel 10, which is (10, 20, 30, 255) in the image, has to arrive as (30,
            // 20, 10, 255); green and alpha keep their places.
            ASSERT_EQ (read[0], c.swapped ? source[2] : source[0]) << "pixel " << i;
            ASSERT_EQ (read[1], source[1]) << "pixel " << i;
            ASSERT_EQ (read[2], c.swapped ? source[0] : source[2]) << "pixel " << i;
            ASSERT_EQ (read[3], source[3]) << "pixel " << i;
        }

        // Released within the loop, because the same image is locked again for the next case.
        readBack.unlockReading (readBytes);
        image->unlockReading (expected);
    }

    // A bgra texture reads into an rgba image as well.
    const PixelFormat bgra (PixelColorSpace::bgra, 0, PixelSubSampling::none, bytes);
    OwnedGLPixel2dBuffer bgraTexture (*context, "Bgra", bgra, 16, 8, false);
    OwnedColor2dBuffer rgbaImage (rgbaBytes(), 16, 8);
    // Only the acceptance is checked: nothing was uploaded to this texture, so its pixels have no
    // defined values to compare.
    EXPECT_TRUE (bgraTexture.readLevelReordered (rgbaImage, 0));

    // Into a pixel buffer of the context whose lines are longer than their pixels (15 of them, so
    // that no line is a whole number of 8-pixel steps): the pixels reordered, the rest of each line
    // as it was.
    auto narrowImage = makeImage (15, 8);
    auto narrowTexture = context->createPixel2dBuffer ({ narrowImage.get() }, 0);
    ASSERT_NE (narrowTexture, nullptr);
    // 60 bytes of pixels and 12 of padding, 72 per line.
    constexpr int stride = 15 * 4 + 12;
    std::unique_ptr<GLColor2dBuffer> target (context->createColor2dBuffer (bgra, 15, 8, stride, false, BufferUsage::dynamicRead));
    ASSERT_NE (target, nullptr);
    auto* before = target->lockForWriting();
    ASSERT_NE (before, nullptr);
    // Covers the padding as well, 72 * 8 = 576 bytes, so that the check at the end can tell
    // whether the read wrote beyond the pixels of a line.
    std::memset (before, 7, stride * 8);
    // The lock has to be given back before the read, which writes into this same buffer.
    ASSERT_TRUE (target->unlockWriting (before));

    ASSERT_TRUE (narrowTexture->readLevelReordered (*target, 0));
    const auto* expected = narrowImage->lockForReading();
    const auto* read = target->lockForReading();
    ASSERT_NE (read, nullptr);

    for (int y = 0; y < 8; ++y)
    {
        for (int x = 0; x < 15; ++x)
        {
            // The two sides step by their own strides: the image by its line stride, the target by
            // 72 bytes.
            const auto* source = expected + y * narrowImage->getLineStride() + 4 * x;
            const auto* pixel = read + y * stride + 4 * x;
            ASSERT_EQ (std::vector<int> ({ pixel[0], pixel[1], pixel[2], pixel[3] }),
                       std::vector<int> ({ source[2], source[1], source[0], source[3] })) << x << ", " << y;
        }

        // Bytes 60 to 71 of each line must still hold the 7 from the fill. A read that ran on in
        // whole steps of 8 pixels would write 64 bytes and spoil the first four of them.
        for (int i = 15 * 4; i < stride; ++i)
            ASSERT_EQ (read[y * stride + i], 7) << "padding of line " << y;
    }

    target->unlockReading (read);
    narrowImage->unlockReading (expected);
    EXPECT_EQ (gl().GetError(), (GLenum) GL_NO_ERROR);
}

} // namespace
} // namespace graphics
