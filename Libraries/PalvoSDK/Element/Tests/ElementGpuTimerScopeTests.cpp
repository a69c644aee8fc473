#include "PalvoSDK/Element/ElementGpuTimerScope.h"
#include "PalvoSDK/Element/Tests/ElementTestSupport.h"

namespace palvo::elementtest
{
namespace
{

using PalvoSDKElementGpuTimerScopeTest = ElementTest;

TEST_F (PalvoSDKElementGpuTimerScopeTest, MarksTheElementDrawnOnlyWhileTheEngineProfiles)
{
    auto* leaf = install (make<ElementTestLeaf> ("ElementTestLeaf", "leaf"));
    ASSERT_NE (leaf, nullptr);

    {
        const ElementGpuTimerScope scope (*leaf);
    }
    EXPECT_FALSE (leaf->frameProfileRendered.getValue());

    engine->configuration.general.profile.setValue (true);

    // A drawing that leaves early still ends its measure: the scope's destructor runs.
    const auto drawAndLeave = [leaf]
    {
        const ElementGpuTimerScope outer (*leaf);
        const ElementGpuTimerScope inner (*leaf);
        throw std::runtime_error ("left early");
    };
    EXPECT_THROW (drawAndLeave(), std::runtime_error);
    EXPECT_TRUE (leaf->frameProfileRendered.getValue());

    engine->configuration.general.profile.setValue (false);
}

} // namespace
} // namespace palvo::elementtest
