// The classes of the sampled textures, the depth and directional maps and the 3D textures as the
// Texture library registers them: their variables in order, with their declared attributes, and
// what their classes make.

#include "PalvoSDK/Graphics/Texture/DepthMap.h"
#include "PalvoSDK/Graphics/Texture/Sampler2dDepthMap.h"
#include "PalvoSDK/Graphics/Texture/Sampler2dTexture.h"
#include "PalvoSDK/Graphics/Texture/Sampler3dTexture.h"
#include "PalvoSDK/Graphics/Texture/SamplerCubeDirectionalMap.h"
#include "PalvoSDK/Graphics/Texture/SamplerRectangleTexture.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"

#include "Zek/Core/AttributesHost.h"
#include "Zek/Core/ClassRegistry.h"

namespace palvo
{
namespace
{

using PalvoSDKSampledTextureClassTest = test::SdkObjectModelTest;

//==============================================================================
TEST_F (PalvoSDKSampledTextureClassTest, EachClassDeclaresItsOwnVariablesInOrderAfterItsBases)
{
    // `variables` is the expected tail of the class's variable list, in order: the inherited names
    // worth checking, then the class's own.
    struct Case { const char* name; const char* base; bool abstract; std::vector<const char*> variables; };
    // The order is part of the check. The textures inherit `resolution`, so it precedes `sampler`,
    // whereas in Sampler2dDepthMap it follows it.
    const Case cases[] = {
        { "Sampler2dTexture", "LeafTexture", false, { "resolution", "sampler", "bottomToTop", "alphaInterpreter", "gamma", "ignoreGamma" } },
        { "SamplerRectangleTexture", "LeafTexture", false, { "resolution", "sampler", "bottomToTop", "alphaInterpreter" } },
        { "Texture3d", "Element", true, {} },
        { "Sampler3dTexture", "Texture3d", false, { "sampler" } },
        { "DepthMap", "Object", true, { "projectionMatrix", "inverseProjectionMatrix" } },
        { "EmptyDepthMap", "DepthMap", false, { "projectionMatrix", "inverseProjectionMatrix" } },
        { "Sampler2dDepthMap", "DepthMap", false, { "projectionMatrix", "inverseProjectionMatrix", "sampler", "resolution" } },
        { "DirectionalMap", "Object", true, { "rotationMatrix" } },
        { "SamplerCubeDirectionalMap", "DirectionalMap", false,
          { "rotationMatrix", "sampler", "bottomToTop", "alphaInterpreter", "gamma", "boxProjection", "boxPosition", "boxSize" } },
    };

    for (const auto& c : cases)
    {
        // Adds the class name to each failure below. A failed ASSERT ends the whole test, so the
        // cases after it do not run.
        SCOPED_TRACE (c.name);
        auto* cls = zek::findClass (c.name);
        ASSERT_NE (cls, nullptr);
        // Compares class objects rather than names: the declared base has to be the very class the
        // registry returns.
        EXPECT_EQ (cls->getDeclaredBaseClass(), zek::findClass (c.base));
        EXPECT_EQ (cls->isAbstract(), c.abstract);
        // The fallback is empty, so a class without the attribute fails here.
        EXPECT_TRUE (cls->getStringAttribute ("shaderSourceCode", {}).isNotEmpty());
        // Only the end of the path is compared, so whatever precedes the library folder may vary.
        EXPECT_TRUE (cls->getStringAttribute ("shaderSourceCodeOrigin", {})
                         .endsWith (juce::String ("Libraries/PalvoSDK/Graphics/Texture/") + c.name + ".pglsl"));

        // Element's own variables come first in a 3D texture; the table lists those after them.
        const int first = cls->getNumVariables() - (int) c.variables.size();
        // Guards the index below. If DepthMap had one variable instead of the two listed, `first`
        // would be 1 - 2 = -1. With an empty list, as for Texture3d, `first` equals the variable
        // count and the loop does nothing.
        ASSERT_GE (first, 0);
        for (size_t i = 0; i < c.variables.size(); ++i)
            EXPECT_EQ (cls->getVariableDeclarationAt (first + (int) i)->getName(), c.variables[i]) << i;

        // Texture3d, DepthMap and DirectionalMap are abstract and are not instantiated; the other
        // six are.
        if (! c.abstract)
        {
            // The raw pointer returned is owned by the caller.
            std::unique_ptr<zek::Object> made (cls->createObject());
            ASSERT_NE (made, nullptr);
            // The object must report exactly this class, not one of its bases.
            EXPECT_EQ (made->getClass(), cls);
        }
    }
}

TEST_F (PalvoSDKSampledTextureClassTest, TheClassesCarryTheirAttributesAndDefaults)
{
    auto* sampled = zek::findClass ("Sampler2dTexture");
    auto* rectangle = zek::findClass ("SamplerRectangleTexture");
    auto* volume = zek::findClass ("Sampler3dTexture");
    auto* depth = zek::findClass ("DepthMap");
    // One assertion for all four, since each is dereferenced below.
    ASSERT_TRUE (sampled != nullptr && rectangle != nullptr && volume != nullptr && depth != nullptr);

    // Each fallback in this group differs from the expected value (0.0 against 1.5, true against
    // false), so a missing attribute cannot pass as a correct one.
    EXPECT_EQ (sampled->getRealAttribute ("baseLookupCost", 0.0), 1.5);
    EXPECT_EQ (rectangle->getRealAttribute ("baseLookupCost", 0.0), 1.5);
    EXPECT_FALSE (sampled->getBooleanAttribute ("creatableInteractively", true));
    EXPECT_FALSE (volume->getBooleanAttribute ("creatableInteractively", true));
    EXPECT_EQ (zek::findClass ("Texture3d")->getStringAttribute ("nameForFriendlyNames", {}), "3dTexture");
    EXPECT_FALSE (sampled->getBooleanAttribute (sampled->getVariableDeclaration ("alphaInterpreter"), "displayAsParameterGroup", true));
    EXPECT_TRUE (depth->getBooleanAttribute (depth->getVariableDeclaration ("projectionMatrix"), "dynamic", false));
    EXPECT_TRUE (depth->getBooleanAttribute (depth->getVariableDeclaration ("inverseProjectionMatrix"), "dynamic", false));

    // Made by class or constructed, the values are the declared defaults.
    std::unique_ptr<Sampler2dTexture> made (dynamic_cast<Sampler2dTexture*> (sampled->createObject()));
    // Null means either that nothing was made or that the object is of another type.
    ASSERT_NE (made, nullptr);
    Sampler2dTexture constructed;
    // Defaults are written twice, in the constructor and in the class declaration. Running both
    // objects through the same checks catches a change made to only one of them.
    for (auto* texture : { made.get(), &constructed })
    {
        EXPECT_TRUE (texture->bottomToTop.getValue());
        EXPECT_EQ (texture->gamma.getValue(), 2.2);
        EXPECT_FALSE (texture->ignoreGamma.getValue());
        // Empty because no buffer has been set; setPixelBuffer is what brings in an interpreter.
        EXPECT_EQ (texture->alphaInterpreter.get(), nullptr);
        EXPECT_EQ (texture->resolution.toString(), "0x0");
        EXPECT_EQ (texture->getHelpersHostDelegate(), nullptr);
    }

    std::unique_ptr<SamplerCubeDirectionalMap> cube (dynamic_cast<SamplerCubeDirectionalMap*> (
        zek::findClass ("SamplerCubeDirectionalMap")->createObject()));
    ASSERT_NE (cube, nullptr);
    SamplerCubeDirectionalMap constructedCube;
    // The same pairing as for the 2D texture: one cube map made by its class, one by its
    // constructor alone.
    for (auto* map : { cube.get(), &constructedCube })
    {
        EXPECT_TRUE (map->bottomToTop.getValue());
        EXPECT_EQ (map->gamma.getValue(), 2.2);
        EXPECT_FALSE (map->boxProjection.getValue());
        EXPECT_EQ (map->boxPosition.getVector(), glm::vec3 (0.0f));
        EXPECT_EQ (map->boxSize.getValues(), glm::dvec3 (1.0, 1.0, 1.0));
        // The constructor looks this class up by name, so the check on the directly constructed
        // map relies on the fixture having registered it.
        EXPECT_EQ (map->boxSize.getClass(), zek::findClass ("Size3d(PositiveMeters)"));
        EXPECT_TRUE (map->rotationMatrix.getMatrix() == glm::mat3 (1.0f));
    }

    // Constructed directly, with no matrix set: both must start as the identity, so that
    // projecting and unprojecting leave a position unchanged.
    EmptyDepthMap empty;
    EXPECT_TRUE (empty.projectionMatrix.isIdentity());
    EXPECT_TRUE (empty.inverseProjectionMatrix.isIdentity());
}

} // namespace
} // namespace palvo
