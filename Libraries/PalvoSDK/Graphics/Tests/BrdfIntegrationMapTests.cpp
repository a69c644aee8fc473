// The standard resources' BRDF integration map over a context that journals what it is asked: its
// target, its one pass, a second preparation, its release at the end of releaseGraphicsResources,
// and the dummy renderer's resources that never prepare theirs.

#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/Graphics/ConcreteGraphicsRenderer.h"
#include "PalvoSDK/Graphics/DummyGraphicsRenderer.h"
#include "PalvoSDK/Graphics/FrameBufferRenderer.h"
#include "PalvoSDK/Graphics/Texture/BRDFIntegrationMapTexture.h"
#include "PalvoSDK/Tests/JournalGraphicsContext.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"

#include "Graphics/Type/ColorRenderTargetParameters.h"
#include "Graphics/Type/PixelComponents.h"
#include "Graphics/Type/PixelType.h"
#include "Graphics/Type/RenderTargetType.h"

#include <gtest/gtest.h>

namespace palvo
{
namespace
{

using PalvoSDKBrdfIntegrationMapTest = test::SdkObjectModelTest;

TEST_F (PalvoSDKBrdfIntegrationMapTest, PreparingRendersTheTextureOnceIntoA512HalfFloatTargetAtGammaOne)
{
    test::JournalContext context;
    GraphicsStandardResources resources;
    auto& map = resources.getBrdfIntegrationMap();
    ASSERT_NE (map.texture, nullptr);
    ASSERT_NE (map.renderer, nullptr);
    EXPECT_EQ (map.renderer->getFrameBuffer(), nullptr) << "nothing before preparation";

    resources.initialize (context);
    resources.prepareBrdfIntegrationMap (context);
    const auto name = resources.getName() + " brdf integrated map";
    EXPECT_EQ (context.take(), "create " + name + " 512x512 1 targets, bind, unbind");
    EXPECT_EQ (map.renderer->getName(), name);
    EXPECT_EQ (map.renderer->getOwner(), &resources);

    auto& targets = map.renderer->getFrameBufferParameters().renderTargets;
    ASSERT_EQ (targets.getNumElements(), 1);
    auto* colour = dynamic_cast<graphics::ColorRenderTargetParameters*> (targets.getElement (0));
    ASSERT_NE (colour, nullptr);
    EXPECT_EQ (colour->targetType.getValue(), graphics::RenderTargetType::pixel2dBuffer);
    EXPECT_EQ (colour->components.getValue(), graphics::PixelComponents::color);
    EXPECT_EQ (colour->type.getValue(), graphics::PixelType::hdr16Bits);
    EXPECT_TRUE (colour->premultipliedAlpha.getValue());
    EXPECT_TRUE (colour->bottomToTop.getValue()) << "rows bottom first, as the renderer draws them";

    // The pass draws with these resources, at gamma 1 (what it draws is read back on a real context).
    auto* graphicsRenderer = map.renderer->getGraphicsRenderer();
    ASSERT_NE (graphicsRenderer, nullptr);
    EXPECT_EQ (graphicsRenderer->getStandardResources(), &resources);
    EXPECT_EQ (graphicsRenderer->getRenderingGamma().getValue(), 1.0);
    EXPECT_EQ (map.renderer->getRenderingGamma(), 1.0);
    auto* output = map.renderer->getFirstOutputTexture();
    ASSERT_NE (output, nullptr);
    EXPECT_EQ (output->gamma.getValue(), 1.0);
    EXPECT_EQ (output->getPixelBuffer(), map.renderer->getFrameBuffer()->getPixel2dBuffer (0));

    // A second preparation draws again into the same target.
    resources.prepareBrdfIntegrationMap (context);
    EXPECT_EQ (targets.getNumElements(), 1);
    EXPECT_EQ (context.take(), "bind, unbind");

    // Released last of the resources' graphics objects; the map can be prepared again after.
    resources.getBlendingModeTechnique (1);
    resources.release (context);
    EXPECT_EQ (context.take(), "release");
    EXPECT_EQ (map.renderer->getFrameBuffer(), nullptr);
    EXPECT_EQ (context.live, 0);
}

TEST_F (PalvoSDKBrdfIntegrationMapTest, TheDummyRenderersResourcesNeverPrepareTheirMap)
{
    DummyGraphicsRenderer dummy;
    auto* resources = dummy.getStandardResources();
    ASSERT_NE (resources, nullptr);
    EXPECT_EQ (resources->getBrdfIntegrationMap().renderer->getFrameBuffer(), nullptr);
    EXPECT_EQ (resources->getBrdfIntegrationMap().renderer->getGraphicsContext(), nullptr);
}

} // namespace
} // namespace palvo
