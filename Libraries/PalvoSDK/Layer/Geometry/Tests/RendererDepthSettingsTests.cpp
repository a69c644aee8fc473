// The depth settings of the 3D renderers: their values when new, made by name and embedded in the
// 3D texture renderer, and what apply and restore push on and pop off a renderer that keeps a
// journal of its depth states and fragment modifiers.

#include "PalvoSDK/Graphics/DummyGraphicsRenderer.h"
#include "PalvoSDK/Layer/Geometry/RendererDepthSettings.h"
#include "PalvoSDK/Layer/Texture/AlphaTestFragmentModifier.h"
#include "PalvoSDK/Layer/Texture/Single3dTextureRenderer.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"

#include <cmath>
#include <string>
#include <vector>

namespace palvo
{
namespace
{

/** Draws nothing; writes each depth state and fragment modifier pushed or popped into its journal
    ("depth 1 0", "alpha 0.25", "pop alpha", "pop depth"), and keeps the stack of the modifiers. */
class DepthJournalRenderer : public DummyGraphicsRenderer
{
public:
    void pushDepthState (bool depthTest, bool depthWrite) override
    {
        journal.push_back ("depth " + std::to_string ((int) depthTest) + " " + std::to_string ((int) depthWrite));
    }

    void popDepthState() override                               { journal.push_back ("pop depth"); }

    void pushFragmentModifier (FragmentModifier& modifier) override
    {
        modifiers.push_back (&modifier);
        auto* alphaTest = dynamic_cast<AlphaTestFragmentModifier*> (&modifier);
        journal.push_back (alphaTest != nullptr ? "alpha " + juce::String (alphaTest->threshold.getValue()).toStdString()
                                                : std::string ("another modifier"));
    }

    void popFragmentModifier() override
    {
        if (modifiers.empty())
            ADD_FAILURE() << "a fragment modifier popped that was never pushed";
        else
            modifiers.pop_back();

        journal.push_back ("pop alpha");
    }

    std::vector<std::string> journal;
    std::vector<FragmentModifier*> modifiers;
};

using Journal = std::vector<std::string>;
using PalvoSDKRendererDepthSettingsTest = test::SdkObjectModelTest;

//==============================================================================
TEST_F (PalvoSDKRendererDepthSettingsTest, NewSettingsTestAndWriteDepthWithAnAlphaThresholdOfOnePercent)
{
    // Constructed, made by name (the declared defaults copied in) and embedded in a 3D texture
    // renderer: the same values every way.
    RendererDepthSettings constructed;
    auto made = create ("RendererDepthSettings");
    auto* byName = dynamic_cast<RendererDepthSettings*> (made.get());
    ASSERT_NE (byName, nullptr);
    auto renderer = create ("Single3dTextureRenderer");
    auto* threeDimensional = dynamic_cast<Single3dTextureRenderer*> (renderer.get());
    ASSERT_NE (threeDimensional, nullptr);

    for (auto* settings : { &constructed, byName, &threeDimensional->depthBuffer })
    {
        EXPECT_TRUE (settings->test.getValue());
        EXPECT_TRUE (settings->write.getValue());
        EXPECT_DOUBLE_EQ (settings->alphaThreshold.getValue(), 0.01);
        EXPECT_TRUE (settings->usesDepthBuffer());
    }

    // The 3D texture renderer's settings are advanced, and follow from theirs.
    auto* cls = threeDimensional->getClass();
    EXPECT_TRUE (cls->getBooleanAttribute (cls->getVariableDeclaration ("depthBuffer"), "advanced", false));
    threeDimensional->depthBuffer.test.setValue (false);
    EXPECT_TRUE (threeDimensional->usesDepthBuffer());
    threeDimensional->depthBuffer.write.setValue (false);
    EXPECT_FALSE (threeDimensional->usesDepthBuffer());
}

TEST_F (PalvoSDKRendererDepthSettingsTest, ApplyPushesTheDepthStateAndTheClampedAlphaTestAndRestorePopsBoth)
{
    struct Case
    {
        bool test, write;
        double threshold;
        Journal applied;
    };

    // Only a threshold above 0 tests alpha; one above 1 tests at 1.
    const Case cases[] =
    {
        { true, true, 0.01, { "depth 1 1", "alpha 0.01" } },
        { false, true, 0.5, { "depth 0 1", "alpha 0.5" } },
        { true, false, 1.0, { "depth 1 0", "alpha 1" } },
        { false, false, 2.5, { "depth 0 0", "alpha 1" } },
        { true, true, 0.0, { "depth 1 1" } },
        { true, true, -0.25, { "depth 1 1" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.test << " " << c.write << " " << c.threshold);
        RendererDepthSettings settings;
        settings.test.setValue (c.test);
        settings.write.setValue (c.write);
        settings.alphaThreshold.setValue (c.threshold);
        const auto given = settings.alphaThreshold.getValue();

        DepthJournalRenderer renderer;
        settings.apply (renderer);
        EXPECT_EQ (renderer.journal, c.applied);
        EXPECT_DOUBLE_EQ (settings.alphaThreshold.getValue(), given) << "the settings keep their own threshold";

        renderer.journal.clear();
        settings.restore (renderer);
        EXPECT_EQ (renderer.journal, (c.applied.size() == 2 ? Journal { "pop alpha", "pop depth" } : Journal { "pop depth" }));
        EXPECT_TRUE (renderer.modifiers.empty());
    }
}

TEST_F (PalvoSDKRendererDepthSettingsTest, RestorePopsWhatItsApplyPushedWhenTheThresholdChangedMeanwhile)
{
    RendererDepthSettings settings;
    DepthJournalRenderer renderer;

    // Applied with the test, restored without a threshold: the test still comes off.
    settings.apply (renderer);
    settings.alphaThreshold.setValue (0.0);
    settings.restore (renderer);
    EXPECT_EQ (renderer.journal, (Journal { "depth 1 1", "alpha 0.01", "pop alpha", "pop depth" }));

    // Nested applies (the outer without, the inner with a test) come off innermost first, each as
    // it went on.
    renderer.journal.clear();
    settings.apply (renderer);
    settings.alphaThreshold.setValue (0.75);
    settings.apply (renderer);
    settings.alphaThreshold.setValue (0.0);
    settings.restore (renderer);
    EXPECT_EQ (renderer.modifiers.size(), 0u);
    settings.alphaThreshold.setValue (0.75);
    settings.restore (renderer);
    EXPECT_EQ (renderer.journal, (Journal { "depth 1 1", "depth 1 1", "alpha 0.75", "pop alpha", "pop depth", "pop depth" }));
}

} // namespace
} // namespace palvo
