/*
 * Sweeps the classes of the SDK library and accepts only the known failures; DeclarationReports is
 * the first base, so it is constructed before the object model fixture whose declarations it
 * collects.
 */
#include "PalvoSDK/Tests/SdkKnownSweepFailures.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"

namespace palvo
{
namespace
{

/** The SDK's object model, every declaration's reports collected. */
class SdkClassSweepTest : protected zek::test::DeclarationReports, public test::SdkObjectModelTest
{
};

TEST_F (SdkClassSweepTest, EverySDKClassDeclaresCreatesAndRoundTrips)
{
    auto* sdk = zek::TopLevelLibrary::getInstance()->findLibrary ("PalvoSDK");
    ASSERT_NE (sdk, nullptr);

    zek::test::expectSweepFindsOnly (zek::test::sweepClasses (*sdk, reports), test::sdkKnownSweepFailures(),
                                     test::sdkClassesOnlyPluginsBring());
}

} // namespace
} // namespace palvo
