#include "MediaTypeTestSupport.h"

#include "PalvoSDK/Type/Document.h"
#include "PalvoSDK/Type/Pipeline.h"
#include "PalvoSDK/Type/RenderingParameters.h"

namespace palvo::mediatest
{
namespace
{

/** An element that renders with its own quality, declared as such parameters usually are. */
class QualityHolder : public zek::Object
{
public:
    QualityHolder()     { quality.setParent (this); }
    RenderingParameters quality;
};

class QualityHolderClass : public zek::CppClassOf<QualityHolder, QualityHolderClass>
{
public:
    QualityHolderClass() : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (QualityHolder, quality, "RenderingParameters", false) } }) {}
};

/** A composition that renders with its own quality. */
class QualityCompo : public QualityHolder, public CompoMarker {};

class QualityCompoClass : public zek::CppClassOf<QualityCompo, QualityCompoClass>
{
public:
    QualityCompoClass() : CppClassOf ({ "QualityHolder" }) {}
};

class TestDocument : public zek::Object, public DocumentMarker {};

/** A pipeline as the rendering parameters see it: an object that marks itself a pipeline and holds
    the two qualities, declared as a pipeline's parameters declare them (never automatic). */
class RenderingTestPipeline : public zek::Object, public PipelineMarker
{
public:
    RenderingTestPipeline()                     { contentQuality.setParent (this); processorQuality.setParent (this); }
    RenderingParameters& getDefaultContentQuality() override    { return contentQuality; }
    RenderingParameters& getDefaultProcessorQuality() override  { return processorQuality; }
    RenderingParameters contentQuality, processorQuality;
};

class RenderingTestPipelineClass : public zek::CppClassOf<RenderingTestPipeline, RenderingTestPipelineClass>
{
public:
    RenderingTestPipelineClass()
        : CppClassOf ({ "Object", false, {},
                        { ZEK_VARIABLE (RenderingTestPipeline, contentQuality, "RenderingParameters", false, { { "canBeAutomatic", "false" } }),
                          ZEK_VARIABLE (RenderingTestPipeline, processorQuality, "RenderingParameters", false, { { "canBeAutomatic", "false" } }) } })
    {
    }
};

/** A project as the rendering parameters see it: an object that marks itself a project and holds a
    pipeline. */
class RenderingTestProject : public zek::Object, public ProjectMarker
{
public:
    RenderingTestProject()                              { pipeline.setParent (this); }
    PipelineMarker& getProjectPipeline() override       { return pipeline; }
    RenderingTestPipeline pipeline;
};

/** A canvas that brings its own rendering parameters. */
class QualityCanvas : public MediaTestCanvasHolder
{
public:
    QualityCanvas()     { ownQuality.setParent (this); }
    RenderingParameters ownQuality;
    zek::Object* getRenderingParameters() override  { return &ownQuality; }
};

class RenderingTestLibrary : public zek::Library
{
public:
    RenderingTestLibrary()
    {
        addClass<RenderingTestPipelineClass> ("RenderingTestPipeline");
        addClass<QualityHolderClass> ("QualityHolder");
        addClass<QualityCompoClass> ("QualityCompo");
    }

    juce::String getLibraryName() const override    { return "RenderingTests"; }
};

class MediaRenderingParametersTest : public MediaTypeTest
{
protected:
    MediaRenderingParametersTest()
    {
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<RenderingTestLibrary>());
    }

    ~MediaRenderingParametersTest() override
    {
        zek::TopLevelLibrary::getInstance()->removeLibrary ("RenderingTests");
    }

    static bool editable (const RenderingParameters& p, const zek::Object& variable)
    {
        zek::IgnoreVariableDependenciesDeclarator declarator;
        return p.isVariableEditable (variable, declarator);
    }

    static bool visible (const RenderingParameters& p, const zek::Object& variable)
    {
        zek::IgnoreVariableDependenciesDeclarator declarator;
        return p.isVariableVisible (variable, declarator);
    }

    /** Sets a quality apart from the defaults in every value the automatic ones copy. */
    static void setDistinct (RenderingParameters& p, int samples, int pixelType, double gamma)
    {
        p.multiSampling.setValue (samples);
        p.pixelType.setValue (pixelType);
        p.gammaValue.setValue (gamma);
        p.enableMipMapping.setValue (true);
        p.downSampling.width.setValue (2);
        p.samplingParameters.anisotropy.setValue (4);
    }
};

TEST_F (MediaRenderingParametersTest, EightBitsClampedWantsTheSRGBGamma)
{
    auto quality = createMediaObject<RenderingParameters> ("RenderingParameters");
    ASSERT_NE (quality, nullptr);
    EXPECT_EQ (quality->gammaValue.getValue(), 1.0);
    EXPECT_EQ (quality->multiSampling.getValue(), 1);
    EXPECT_TRUE (quality->automatic.getValue());

    struct Case { int pixelType; double gamma; bool ok; };
    const Case cases[] =
    {
        { graphics::PixelType::clamped8Bits, 1.0, false },
        { graphics::PixelType::clamped8Bits, 2.2, true },
        { graphics::PixelType::clamped8Bits, 2.4, false },
        { graphics::PixelType::hdr16Bits, 1.0, true },
        { graphics::PixelType::clamped10Bits, 1.8, true },
    };

    for (auto& c : cases)
    {
        quality->pixelType.setValue (c.pixelType);
        quality->gammaValue.setValue (c.gamma);
        juce::String status;
        zek::ToStringExecutionContext context (status);
        EXPECT_EQ (quality->checkStatus (context), c.ok) << c.pixelType << " " << c.gamma;

        if (c.ok)
            EXPECT_TRUE (status.isEmpty()) << status;
        else
            EXPECT_TRUE (status.contains ("Using a gamma different of sRGB requires a better pixel resolution than 8bits Clamped")) << status;
    }
}

TEST_F (MediaRenderingParametersTest, AutomaticModeIsOfferedOnlyWhereTheDeclarationAllowsIt)
{
    // A declared variable: automatic is offered, and locks the values while on.
    QualityHolder holder;
    auto& q = holder.quality;
    ASSERT_TRUE (q.isAutomaticAvailable());
    EXPECT_TRUE (visible (q, q.automatic));
    EXPECT_TRUE (editable (q, q.automatic));
    EXPECT_FALSE (editable (q, q.multiSampling));
    EXPECT_FALSE (editable (q, q.downSampling));
    q.automatic.setValue (false);
    EXPECT_TRUE (editable (q, q.multiSampling));
    EXPECT_TRUE (editable (q, q.gammaValue));

    // The pipeline's defaults cannot be automatic: no switch, nothing locked although automatic is true.
    RenderingTestPipeline defaults;
    auto& content = defaults.contentQuality;
    ASSERT_TRUE (content.automatic.getValue());
    EXPECT_FALSE (content.isAutomaticAvailable());
    EXPECT_FALSE (visible (content, content.automatic));
    EXPECT_FALSE (editable (content, content.automatic));

    for (auto* variable : std::initializer_list<zek::Object*> { &content.multiSampling, &content.gammaValue, &content.pixelType,
                                                                &content.enableMipMapping, &content.downSampling, &content.samplingParameters })
        EXPECT_TRUE (editable (content, *variable)) << variable->getName();

    // Parameters of nothing never offer it.
    RenderingParameters root;
    EXPECT_FALSE (root.isAutomaticAvailable());
    EXPECT_TRUE (editable (root, root.pixelType));
}

TEST_F (MediaRenderingParametersTest, ACompositionDirectlyInADocumentIsNeverAutomatic)
{
    // document > folder > composition (its own quality, and an element's below it)
    TestDocument document;
    zek::Object folder;
    QualityCompo composition;
    QualityHolder element;
    folder.setParent (&document);
    composition.setParent (&folder);
    element.setParent (&composition);

    EXPECT_TRUE (composition.quality.isInTopLevelComposition());
    EXPECT_TRUE (element.quality.isInTopLevelComposition());
    EXPECT_FALSE (composition.quality.isAutomaticAvailable());
    EXPECT_FALSE (element.quality.isAutomaticAvailable());

    // One more level between them, or a composition at the root: not top-level.
    zek::Object nested;
    nested.setParent (&document);
    folder.setParent (&nested);
    EXPECT_FALSE (composition.quality.isInTopLevelComposition());
    EXPECT_TRUE (composition.quality.isAutomaticAvailable());

    QualityCompo alone;
    EXPECT_FALSE (alone.quality.isInTopLevelComposition());

    // An element two levels below the composition does not look that far.
    zek::Object group;
    QualityHolder deep;
    folder.setParent (&document);
    group.setParent (&composition);
    deep.setParent (&group);
    EXPECT_FALSE (deep.quality.isInTopLevelComposition());

    element.setParent (nullptr);
    group.setParent (nullptr);
    deep.setParent (nullptr);
    composition.setParent (nullptr);
    folder.setParent (nullptr);
    nested.setParent (nullptr);
}

TEST_F (MediaRenderingParametersTest, AutomaticQualityComesFromTheCanvasThenThePipelineThenTheProject)
{
    RenderingTestProject project;
    setDistinct (project.pipeline.contentQuality, 8, graphics::PixelType::hdr32Bits, 1.8);
    setDistinct (project.pipeline.processorQuality, 4, graphics::PixelType::hdr16Bits, 2.2);

    // In a scene of the project (no canvas parameters): the content quality.
    zek::Object scene;
    QualityHolder element;
    scene.setParent (&project);
    element.setParent (&scene);
    element.quality.applyAutomaticFrom (EmptyCanvas::getInstance(), false);
    EXPECT_EQ (element.quality.multiSampling.getValue(), 8);
    EXPECT_EQ (element.quality.pixelType.getValue(), graphics::PixelType::hdr32Bits);
    EXPECT_EQ (element.quality.gammaValue.getValue(), 1.8);
    EXPECT_TRUE (element.quality.enableMipMapping.getValue());
    EXPECT_EQ (element.quality.downSampling.height.getValue(), 2);
    EXPECT_EQ (element.quality.samplingParameters.anisotropy.getValue(), 4);
    EXPECT_TRUE (element.quality.automatic.getValue());

    // In a processor of the pipeline: the processor quality, one sample when forced.
    QualityHolder processor;
    processor.setParent (&project.pipeline);
    processor.quality.applyAutomaticFrom (EmptyCanvas::getInstance(), true);
    EXPECT_EQ (processor.quality.multiSampling.getValue(), 1);
    EXPECT_EQ (processor.quality.pixelType.getValue(), graphics::PixelType::hdr16Bits);
    EXPECT_EQ (processor.quality.gammaValue.getValue(), 2.2);
    processor.quality.applyAutomaticFrom (EmptyCanvas::getInstance(), false);
    EXPECT_EQ (processor.quality.multiSampling.getValue(), 4);

    // A canvas with parameters of its own comes first; refreshAutomatic finds it.
    QualityCanvas canvas;
    setDistinct (canvas.ownQuality, 2, graphics::PixelType::clamped16Bits, 1.2);
    canvas.setParent (&scene);
    element.setParent (&canvas);
    element.quality.refreshAutomatic();
    EXPECT_EQ (element.quality.multiSampling.getValue(), 2);
    EXPECT_EQ (element.quality.pixelType.getValue(), graphics::PixelType::clamped16Bits);

    // Not automatic, or outside any pipeline and project: nothing changes.
    element.quality.automatic.setValue (false);
    element.quality.applyAutomaticFrom (EmptyCanvas::getInstance(), true);
    EXPECT_EQ (element.quality.multiSampling.getValue(), 2);

    QualityHolder loose;
    loose.quality.applyAutomaticFrom (EmptyCanvas::getInstance(), true);
    EXPECT_EQ (loose.quality.pixelType.getValue(), graphics::PixelType::clamped8Bits);
    EXPECT_EQ (loose.quality.gammaValue.getValue(), 1.0);

    element.setParent (nullptr);
    canvas.setParent (nullptr);
    processor.setParent (nullptr);
    scene.setParent (nullptr);
}

} // namespace
} // namespace palvo::mediatest
