// The depth settings' alpha test on the concrete renderer (EGL surfaceless, Mesa's llvmpipe): a
// translucent quad drawn between apply and restore over a transparent target, read back.

#include "PalvoSDK/Layer/Geometry/RendererDepthSettings.h"
#include "PalvoSDK/Layer/Tests/LayerGpuTestSupport.h"

namespace palvo
{
namespace
{

class PalvoSDKRendererDepthSettingsGpuTest : public layertest::LayerGpuTest
{
protected:
    static constexpr int side = 4;

    void SetUp() override
    {
        LayerGpuTest::SetUp();
        makeRenderingServiceCurrent();
        makeTarget (side);
    }

    /** The alpha of every pixel once a quad of alpha 0.4 is drawn under settings over a transparent
        target; empty when the pass could not begin. */
    std::vector<int> drawTranslucentQuad (RendererDepthSettings& settings)
    {
        if (! beginPass (glm::vec4 (0.0f)))
            return {};

        auto& renderer = *target->getGraphicsRenderer();
        settings.apply (renderer);
        renderer.renderQuad (renderer.getUniformColorizer ({ 1.0f, 0.0f, 0.0f, 0.4f }));
        settings.restore (renderer);
        target->endRendering (1);

        std::vector<int> alphas;
        for (const auto& pixel : readPixels())
            alphas.push_back (pixel[3]);
        return alphas;
    }
};

TEST_F (PalvoSDKRendererDepthSettingsGpuTest, FragmentsBelowTheThresholdAreDroppedAsTheThresholdStandsAtEachDraw)
{
    // One settings object drawn again and again: each draw tests at the threshold it was applied with.
    RendererDepthSettings settings;

    for (const auto& [threshold, drawn] : { std::pair { 0.5, false }, std::pair { 0.3, true }, std::pair { 0.75, false },
                                            std::pair { 0.0, true }, std::pair { 0.4, true }, std::pair { 3.0, false } })
    {
        SCOPED_TRACE (testing::Message() << "threshold " << threshold);
        settings.alphaThreshold.setValue (threshold);
        const auto alphas = drawTranslucentQuad (settings);
        ASSERT_EQ (alphas.size(), (size_t) (side * side));

        for (const auto alpha : alphas)
            EXPECT_NEAR (alpha, drawn ? 102 : 0, 1);
    }
}

} // namespace
} // namespace palvo
