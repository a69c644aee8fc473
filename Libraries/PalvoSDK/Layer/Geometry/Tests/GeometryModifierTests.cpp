// Geometry modifiers as classes and the chain that applies a list of them: which modifiers run and
// in what order, what stops the chain, what a modifier's status says, and the helpers it hands on.

#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/Graphics/DummyGraphicsRenderer.h"
#include "PalvoSDK/Graphics/Geometry/GeometryProperty.h"
#include "PalvoSDK/Layer/Geometry/FullGeometryMask.h"
#include "PalvoSDK/Layer/Geometry/GeometryModifier.h"
#include "PalvoSDK/Layer/Geometry/ShaderVertexGeometryModifier.h"
#include "PalvoSDK/Layer/Geometry/Tests/GeometryMaskTestClasses.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"

#include "Zek/Network/SuccessStatus.h"

namespace palvo
{
namespace
{

/** A modifier that records the geometry it is given and answers its own, or refuses. */
class ChainTestModifier : public GeometryModifier
{
public:
    Geometry* apply (GraphicsRenderer&, Geometry& input) override
    {
        given.push_back (&input);
        return refuses ? nullptr : &output;
    }

    std::vector<Geometry*> given;
    test::MaskTestGeometry output;
    bool refuses = false;
};

class ChainTestModifierClass : public zek::CppClassOf<ChainTestModifier, ChainTestModifierClass>
{ public: ChainTestModifierClass() : CppClassOf ({ "GeometryModifier", false }) {} };

/** The same modifier, asking geometries for texture coordinates. */
class ChainTestTexturedModifierClass : public zek::CppClassOf<ChainTestModifier, ChainTestTexturedModifierClass>
{ public: ChainTestTexturedModifierClass() : CppClassOf ({ "GeometryModifier", false, { { "geometryRequirement", "\"texCoords\"" } } }) {} };

/** A shader vertex modifier with masks of its own: `region` (a GeometryMask), `full` (a narrower
    class, which is not listed). */
class ChainTestMaskedShaderModifier : public ShaderVertexGeometryModifier
{
public:
    ChainTestMaskedShaderModifier()
    {
        region.setParent (this);
        full.setParent (this);
    }

    zek::OwnedPointer<GeometryMask> region;
    zek::OwnedPointer<FullGeometryMask> full;
};

class ChainTestMaskedShaderModifierClass : public zek::CppClassOf<ChainTestMaskedShaderModifier, ChainTestMaskedShaderModifierClass>
{
public:
    ChainTestMaskedShaderModifierClass()
        : CppClassOf ({ "ShaderVertexGeometryModifier", false, {},
                        { ZEK_VARIABLE (ChainTestMaskedShaderModifier, region, "OwnedPointer(GeometryMask)", false),
                          ZEK_VARIABLE (ChainTestMaskedShaderModifier, full, "OwnedPointer(FullGeometryMask)", false) } }) {}
};

class PalvoSDKGeometryModifierChainTest : public test::SdkObjectModelTest
{
protected:
    void SetUp() override
    {
        auto rows = test::testGeometryMaskRegistrations();
        rows.push_back (zek::registerClass<ChainTestModifierClass> ("ChainTestModifier"));
        rows.push_back (zek::registerClass<ChainTestTexturedModifierClass> ("ChainTestTexturedModifier"));
        rows.push_back (zek::registerClass<ChainTestMaskedShaderModifierClass> ("ChainTestMaskedShaderModifier"));
        classes = std::make_unique<enginetest::ScopedTestClasses> ("GeometryModifierTests", std::move (rows));
    }

    void TearDown() override
    {
        list.clear (false);
        classes.reset();
    }

    ChainTestModifier& append (const char* className = "ChainTestModifier", bool active = true)
    {
        return test::appendTestElement<ChainTestModifier> (list, className, active);
    }

    std::unique_ptr<enginetest::ScopedTestClasses> classes;
    zek::OwnedVector<GeometryModifier> list;
    DummyGraphicsRenderer renderer;
    test::MaskTestGeometry bare;
};

//==============================================================================
TEST_F (PalvoSDKGeometryModifierChainTest, TheActiveModifiersRunInOrderEachOnWhatTheOneBeforeGave)
{
    EXPECT_EQ (applyGeometryModifiers (list, renderer, bare), &bare) << "an empty list";
    EXPECT_EQ (applyGeometryModifiers (list, renderer, nullptr), nullptr);

    auto& first = append();
    auto& second = append ("ChainTestModifier", false);
    auto& third = append();

    EXPECT_EQ (applyGeometryModifiers (list, renderer, bare), &third.output);
    EXPECT_EQ (first.given, (std::vector<Geometry*> { &bare }));
    EXPECT_TRUE (second.given.empty()) << "an inactive modifier is skipped";
    EXPECT_EQ (third.given, (std::vector<Geometry*> { &first.output }));

    // Every modifier inactive: the geometry goes through as it is.
    first.activation.setValue (zek::ActivationState::inactive);
    third.activation.setValue (zek::ActivationState::inactive);
    EXPECT_EQ (applyGeometryModifiers (list, renderer, bare), &bare);
}

TEST_F (PalvoSDKGeometryModifierChainTest, ARefusalOrAnUnmetRequirementEndsTheChainWithNothing)
{
    auto& first = append();
    auto& needy = append ("ChainTestTexturedModifier");
    auto& last = append();

    // The requirement is checked on what reaches the modifier: the first one's output lacks texture
    // coordinates, so the needy one is not applied and the chain gives nothing.
    EXPECT_EQ (applyGeometryModifiers (list, renderer, bare), nullptr);
    EXPECT_EQ (first.given.size(), 1u);
    EXPECT_TRUE (needy.given.empty());
    EXPECT_TRUE (last.given.empty());

    zek::SuccessStatus status;
    EXPECT_FALSE (needy.checkStatus (status));
    EXPECT_TRUE (status.isError());
    EXPECT_EQ (status.getMessage(), "No Tex Coords information in geometry");

    // Once a geometry offers them, the requirement is met and the status is clear again.
    first.output.properties.insert (GeometryProperty::texCoords);
    EXPECT_EQ (applyGeometryModifiers (list, renderer, bare), &last.output);
    EXPECT_EQ (needy.given, (std::vector<Geometry*> { &first.output }));
    zek::SuccessStatus later;
    EXPECT_TRUE (needy.checkStatus (later));

    // A modifier that refuses its geometry ends the chain too.
    first.refuses = true;
    EXPECT_EQ (applyGeometryModifiers (list, renderer, bare), nullptr);
    EXPECT_EQ (needy.given.size(), 1u);
}

TEST_F (PalvoSDKGeometryModifierChainTest, AModifierHandsOnItselfThenItsActiveMasks)
{
    auto& modifier = append();
    auto* on = test::makeTestObject<GeometryMask> ("TestValueGeometryMask").release();
    auto* off = test::makeTestObject<GeometryMask> ("TestValueGeometryMask").release();
    off->activation.setValue (zek::ActivationState::inactive);
    modifier.masks.append (off, false);
    modifier.masks.append (on, false);

    test::RecordingHelpersHost host;
    modifier.collectHelpers (host);
    EXPECT_EQ (host.added, (std::vector<Element*> { &modifier, on }));

    auto* cls = GeometryModifier::getStaticClass();
    EXPECT_EQ (cls->getName(), "3D Modifier");
    EXPECT_EQ (cls->getStringAttribute ("documentExtension", {}), "3dm");
    EXPECT_EQ (modifier.getDisplayColour(), juce::Colour (241, 195, 85));
    EXPECT_TRUE (modifier.isRenderable());
}

TEST_F (PalvoSDKGeometryModifierChainTest, AShaderModifierAsksItsOwnMasksAboutEachGeometryWithoutStopping)
{
    auto modifier = test::makeTestObject<ChainTestMaskedShaderModifier> ("ChainTestMaskedShaderModifier");
    ASSERT_NE (modifier, nullptr);
    auto* needy = test::makeTestObject<GeometryMask> ("TestTexturedGeometryMask").release();
    modifier->region.set (needy, false);
    modifier->full.set (new FullGeometryMask(), false);

    EXPECT_TRUE (modifier->getMaskVariables().empty()) << "listed at the first preload";
    EXPECT_TRUE (modifier->preload());
    EXPECT_EQ (modifier->getMaskVariables(), (std::vector<zek::ObjectOwnedPointer*> { &modifier->region }))
        << "only owned pointers to exactly GeometryMask";
    modifier->preload();
    EXPECT_EQ (modifier->getMaskVariables().size(), 1u) << "listed once";

    // The mask is asked and keeps its message; the modifier goes on with its shader (none here).
    EXPECT_EQ (modifier->getVertexModifier (bare), modifier->getShader());
    EXPECT_EQ (needy->getGeometryRequirement().getMessage(), "No Triangles nor Tex Coords information in geometry");

    test::MaskTestGeometry textured ({ GeometryProperty::triangles, GeometryProperty::texCoords });
    modifier->getVertexModifier (textured);
    EXPECT_TRUE (needy->getGeometryRequirement().getMessage().isEmpty());
}

} // namespace
} // namespace palvo
