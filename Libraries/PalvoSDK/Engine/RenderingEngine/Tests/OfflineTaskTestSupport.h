#pragma once

// What the offline tasks' tests share: a graphics context on EGL surfaceless made the rendering
// service's, a texture generator whose texture takes its colour from its frame number, and a data
// tree over a temporary folder of documents.

#include "Graphics/Buffer/OwnedColor2dBuffer.h"
#include "Graphics/OpenGL/ColorGLPixelBuffers.h"
#include "PalvoSDK/Element/Tests/ElementTestSupport.h"
#include "PalvoSDK/File/CompositeFile.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/Layer/Tests/BlankTextureGenerator.h"
#include "PalvoSDK/LayerServices.h"
#include "PalvoSDK/Layer/TextureGenerator.h"
#include "PalvoSDK/Tests/SurfacelessGraphicsContext.h"
#include "Zek/Network/Task.h"

namespace palvo::enginetest
{

//==============================================================================
/** A texture generator: each update records its frame number. Its texture (made by the fake layer
    services below) is 16 × 8, its red the frame number (modulo 256), green 0x40, blue 0x80, alpha
    0x80 when opaqueOutput is off. */
class OfflineTestGenerator : public test::BlankTextureGenerator
{
public:
    OfflineTestGenerator()              { opaqueOutput.setParent (this); opaqueOutput.setValue (true, zek::Notify::no); }

    zek::Boolean opaqueOutput;

    /** The frame numbers of every generator's updates, in order. */
    static std::vector<int>& updatedFrames()
    {
        static std::vector<int> frames;
        return frames;
    }

    bool preUpdate (FrameInformation& frame) override
    {
        updatedFrames().push_back ((int) frame.number.getValue());
        return TextureGenerator::preUpdate (frame);
    }
};

class OfflineTestGeneratorClass : public zek::CppClassOf<OfflineTestGenerator, OfflineTestGeneratorClass>
{
public:
    OfflineTestGeneratorClass()
        : CppClassOf ({ "TextureGenerator", false, {}, { ZEK_VARIABLE (OfflineTestGenerator, opaqueOutput, "Boolean", false) } }) {}
};

/** What the layer module would lend for OfflineTestGenerator, installed while it lives. */
struct FakeGeneratorLayers
{
    static inline std::vector<std::shared_ptr<graphics::ColorGLPixel2dBuffer>> textures;
    static inline std::vector<std::unique_ptr<graphics::OwnedColor2dBuffer>> sources;     // a texture reads its source when used
    static inline bool failTextures = false;
    static constexpr int width = 16, height = 8;

    static bool canvas (zek::Object&, double& w, double& h)    { w = width; h = height; return true; }
    static double gamma (zek::Object&)                          { return 2.2; }
    static bool opaque (zek::Object& object)
    {
        auto* generator = dynamic_cast<OfflineTestGenerator*> (&object);
        return generator == nullptr || generator->opaqueOutput.getValue();
    }

    /** A new 16 × 8 texture of one colour (kept until the test ends). */
    static zek::Object* makeTexture (graphics::GLGraphicsContext& context, juce::uint8 red, juce::uint8 alpha)
    {
        auto& source = *sources.emplace_back (std::make_unique<graphics::OwnedColor2dBuffer> (graphics::PixelFormat (graphics::PixelColorSpace::rgba, 0, graphics::PixelSubSampling::none,
                                                                    zek::BufferComponentType::uint8), width, height));
        auto* bytes = source.lockForWriting();

        for (int i = 0; i < width * height; ++i)
        {
            bytes[i * 4] = red;
            bytes[i * 4 + 1] = 0x40;
            bytes[i * 4 + 2] = 0x80;
            bytes[i * 4 + 3] = alpha;
        }

        source.unlockWriting (bytes);
        textures.push_back (context.createPixel2dBuffer ({ &source }, 0));
        return textures.back().get();
    }

    /** The textures asked of any texture generator since the fake was installed. */
    static inline int generateCalls = 0;

    /** The texture of an OfflineTestGenerator, or of any other texture generator as an opaque one. */
    static zek::Object* generate (zek::Object& object)
    {
        ++generateCalls;
        auto* generator = dynamic_cast<TextureGenerator*> (&object);
        auto* context = generator != nullptr ? dynamic_cast<graphics::GLGraphicsContext*> (generator->getGraphicsContext()) : nullptr;

        if (context == nullptr || failTextures)
            return nullptr;

        return makeTexture (*context, (juce::uint8) (generator->getFrameNumber() & 0xff), opaque (object) ? 0xff : 0x80);
    }

    FakeGeneratorLayers()
    {
        textures.clear();
        sources.clear();
        failTextures = false;
        generateCalls = 0;
    }

    ~FakeGeneratorLayers()
    {
        textures.clear();
        sources.clear();
    }

    // In place of the layer library's while the fake lives; the library's come back after.
    zek::ScopedHookReplacement<bool (zek::Object&, double&, double&)> canvasHook { layerservices::getCanvasSize, &canvas };
    zek::ScopedHookReplacement<double (zek::Object&)> gammaHook { layerservices::getRenderingGamma, &gamma };
    zek::ScopedHookReplacement<bool (zek::Object&)> opaqueHook { layerservices::isOpaqueOutput, &opaque };
    zek::ScopedHookReplacement<zek::Object* (zek::Object&)> generateHook { layerservices::generateTexture, &generate };
};

//==============================================================================
/** The element test's caller-driven service with a graphics context of its own (EGL surfaceless,
    current on the test's thread), the fake generator, and a data tree whose one media directory
    is a temporary folder named mediaName. Tasks made by makeTask live below the engine. */
class OfflineTaskTest : public elementtest::ElementTest
{
protected:
    explicit OfflineTaskTest (const juce::String& mediaName = "Content")
        : mediaFolder (temporary.getChildFile (mediaName))
    {
        OfflineTestGenerator::updatedFrames().clear();
        mediaFolder.createDirectory();

        // The service's context compiles the engine's programs and its standard resources give the
        // read-back's full-frame passes their square, as the rendering service's own do.
        if (graphicsContext.isInitialised())
        {
            // llvmpipe reports no video memory: the frame buffers of the read-back need room.
            graphicsContext.properties.videoRamUsage.setBound (8ull << 30);
            auto* resources = new GraphicsStandardResources();
            resources->initialize (*graphicsContext.context);
            service.standardResources.set (resources, false);
            service.graphicsContext.set (graphicsContext.context.release(), false);
        }

        root = new DataRootDirectory();
        service.dataSpace.setRootObject (root, true);
        root->configuration.addMediaDirectory (mediaFolder.getFileName(), mediaFolder, false);
        root->applyMediaDirectoriesConfiguration();
    }

    ~OfflineTaskTest() override
    {
        tasks.clear();
        service.dataSpace.clear();
        FakeGeneratorLayers::textures.clear();
        FakeGeneratorLayers::sources.clear();
        if (auto* resources = dynamic_cast<GraphicsStandardResources*> (service.standardResources.get()))
            if (auto* context = dynamic_cast<graphics::GraphicsContext*> (service.graphicsContext.get()))
                resources->release (*context);

        service.standardResources.set (nullptr, false);
        service.graphicsContext.set (nullptr, false);
        temporary.deleteRecursively();

        // The placeholder's text fills JUCE's typeface cache, which only JUCE's shutdown deletes.
        juce::DeletedAtShutdown::deleteAll();
    }

    void SetUp() override
    {
        ASSERT_NE (service.graphicsContext.get(), nullptr) << "no EGL surfaceless context";
    }

    template <class T>
    T& makeTask (const juce::String& className)
    {
        auto* cls = zek::findClass (className);
        auto* task = cls != nullptr ? dynamic_cast<T*> (cls->createObject()) : nullptr;
        EXPECT_NE (task, nullptr) << className;
        task->setParent (engine);
        tasks.emplace_back (task);
        return *task;
    }

    /** Updates task until it ends (at most limit updates); whether it ended. */
    static bool runToEnd (zek::Task& task, int limit = 100)
    {
        for (int i = 0; i < limit && task.state.getValue() != zek::TaskState::terminated; ++i)
            task.update();

        return task.state.getValue() == zek::TaskState::terminated;
    }

    /** A document of the data tree for file (made on the disk, folders included), holding a new
        generator called name as its content unless withContent is false; its file holds the same
        generator, so that the document opens it again after the last user closed it. */
    Document& addDocument (const juce::File& file, const juce::String& name, bool withContent = true,
                           const juce::String& contentClass = "OfflineTestGenerator")
    {
        file.getParentDirectory().createDirectory();
        auto* folder = dynamic_cast<CompositeFile*> (root->getFile (file.getParentDirectory(), false));
        EXPECT_NE (folder, nullptr) << file.getFullPathName();

        auto* document = dynamic_cast<Document*> (zek::findClass ("Document(" + contentClass + ")")->createObject());
        document->nativeFile.setFile (file, zek::Notify::no);

        if (withContent)
            document->content.set (make<TextureGenerator> (contentClass, name), false);

        folder->files.append (document, true);
        EXPECT_TRUE (file.replaceWithText (withContent ? "{content = => '" + contentClass + " {label = \"" + name + "\"}}"
                                                       : juce::String ("document")));
        return *document;
    }

    /** The colour of a pixel of an image file, or transparent black when it cannot be read. */
    static juce::Colour pixelOf (const juce::File& file, int x = 0, int y = 0)
    {
        const auto image = juce::ImageFileFormat::loadFrom (file);
        return image.isValid() ? image.getPixelAt (x, y) : juce::Colour();
    }

    const enginetest::ScopedTestClasses generatorClasses { "OfflineTaskTests",
                                                           { zek::registerClass<OfflineTestGeneratorClass> ("OfflineTestGenerator") } };
    FakeGeneratorLayers layers;

    const juce::File temporary { juce::File::createTempFile ("OfflineTasks") };
    const juce::File mediaFolder;
    DataRootDirectory* root = nullptr;

    test::ShaderTestGraphicsContext graphicsContext { "OfflineTasks", "Common.pglsl",
                                                      { "color0", "color1", "color2", "color3" } };     // its context handed to the service
    std::vector<std::unique_ptr<zek::Task>> tasks;
};

} // namespace palvo::enginetest
