// Geometry masks as classes: their declarations and presets, what a mask's class requires of a
// geometry and how a composite asks its masks, and the helpers masks hand on.

#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/Graphics/Geometry/GeometryProperty.h"
#include "PalvoSDK/Graphics/HelpersHost.h"
#include "PalvoSDK/Layer/Geometry/CompositeGeometryMask.h"
#include "PalvoSDK/Layer/Geometry/FullGeometryMask.h"
#include "PalvoSDK/Layer/Geometry/MultiplyGeometryMask.h"
#include "PalvoSDK/Layer/Geometry/Tests/GeometryMaskTestClasses.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"

#include "Zek/Network/SuccessStatus.h"

namespace palvo
{
namespace
{

/** Records the elements handed to it, in order. */
class MaskTestHelpersHost : public HelpersHost
{
public:
    void addHelper (Element& element) override                  { added.push_back (&element); }
    void addHelpersOf (HelpersHost*) override                   {}
    void clearHelpers() override                                { added.clear(); }
    const HelpersVector& getHelpers() const override            { return helpers; }

    std::vector<Element*> added;
    HelpersVector helpers;
};

class PalvoSDKGeometryMaskTest : public test::SdkObjectModelTest
{
protected:
    void SetUp() override
    {
        classes = std::make_unique<enginetest::ScopedTestClasses> ("GeometryMaskTests", test::testGeometryMaskRegistrations());
    }

    void TearDown() override
    {
        masks.clear();
        classes.reset();
    }

    /** A new mask of the class registered under name, kept by the fixture. */
    template <class MaskType = GeometryMask>
    MaskType& make (const char* name)
    {
        auto made = test::makeTestObject<MaskType> (name);

        if (made == nullptr)
            throw std::runtime_error ("no such mask");

        masks.emplace_back (std::move (made));
        return dynamic_cast<MaskType&> (*masks.back());
    }

    std::unique_ptr<enginetest::ScopedTestClasses> classes;
    std::vector<std::unique_ptr<GeometryMask>> masks;
};

//==============================================================================
TEST_F (PalvoSDKGeometryMaskTest, TheMaskClassesCarryTheirNamesSnippetsAndThePresetsOfTheConcreteMasks)
{
    auto* base = GeometryMask::getStaticClass();
    ASSERT_NE (base, nullptr);
    EXPECT_EQ (base->getName(), "3D Mask");
    EXPECT_EQ (base->getStringAttribute ("mainValue", {}), "opacity");
    EXPECT_EQ (base->getStringAttribute ("secondValue", {}), "blendingMode");

    const struct { const char* name; const char* friendlyName; bool interactive; } concrete[] =
    {
        { "FullGeometryMask", "Full", true },
        { "MultiplyGeometryMask", "Multiply", false },
        { "CompositeGeometryMask", "Composite", false },
        { "GeometryMask", "3D Mask", true },
    };

    for (const auto& c : concrete)
    {
        SCOPED_TRACE (c.name);
        auto* cls = zek::findClass (c.name);
        ASSERT_NE (cls, nullptr);
        EXPECT_EQ (cls->getName(), c.friendlyName);
        EXPECT_EQ (cls->getBooleanAttribute ("creatableInteractively", true), c.interactive);
        EXPECT_TRUE (cls->getStringAttribute ("shaderSourceCodeOrigin", {}).endsWith ("Layer/Geometry/" + juce::String (c.name) + ".pglsl"));
        EXPECT_TRUE (cls->getStringAttribute ("shaderSourceCode", {}).isNotEmpty());
    }

    // The composite's opacity follows whoever made it; a plain mask's is its own.
    auto* composite = CompositeGeometryMask::getStaticClass();
    EXPECT_TRUE (composite->getBooleanAttribute (composite->getVariableDeclaration ("opacity"), "dynamic", false));
    EXPECT_FALSE (base->getBooleanAttribute (base->getVariableDeclaration ("opacity"), "dynamic", false));

    // The presets, in their groups; a preset names its class and what it sets.
    auto presets = base->getAttribute ("presets");
    ASSERT_TRUE (presets != nullptr);
    juce::StringArray names;

    for (int i = 0; i < presets->getNumVariables(); ++i)
        names.add (presets->getVariableName (i).isEmpty() ? "|" : presets->getVariableName (i));

    EXPECT_EQ (names.joinIntoString (" "),
               "random linear sphere cylinder box | depth normal fresnel | noise2d noise3d | color | horizontalTextureCoordinate "
               "verticalTextureCoordinate angleTextureCoordinate radiusTextureCoordinate | age group velocity | function layer");

    auto textOf = [&] (const char* name) { auto value = presets->findVariableValue (name); return value != nullptr ? value->toText() : juce::String(); };
    EXPECT_TRUE (textOf ("random").contains ("RandomGeometryMask"));
    EXPECT_TRUE (textOf ("noise2d").contains ("TextureLayerGeometryMask") && textOf ("noise2d").contains ("NoiseTextureGenerator"));
    EXPECT_TRUE (textOf ("angleTextureCoordinate").contains ("TextureCoordinateGeometryMask") && textOf ("angleTextureCoordinate").contains ("\"angle\""));
    EXPECT_TRUE (textOf ("group").contains ("GroupSelectorGeometryMask"));
}

TEST_F (PalvoSDKGeometryMaskTest, AMasksClassSaysWhatItRequiresOfAGeometryAndItsStatusNamesWhatIsMissing)
{
    test::MaskTestGeometry bare;
    test::MaskTestGeometry triangles ({ GeometryProperty::triangles });
    test::MaskTestGeometry textured ({ GeometryProperty::triangles, GeometryProperty::texCoords });

    // No class of the module requires anything.
    for (auto* name : { "FullGeometryMask", "MultiplyGeometryMask", "CompositeGeometryMask", "TestValueGeometryMask" })
    {
        SCOPED_TRACE (name);
        auto& mask = make (name);
        EXPECT_TRUE (mask.getGeometryRequirement().getProperties().empty());
        EXPECT_TRUE (mask.checkGeometryRequirement (bare));
    }

    auto& needy = make ("TestTexturedGeometryMask");
    EXPECT_EQ (needy.getGeometryRequirement().getProperties(),
               (std::vector<juce::int32> { GeometryProperty::triangles, GeometryProperty::texCoords }));

    const struct { test::MaskTestGeometry* geometry; bool passes; const char* message; } cases[] =
    {
        { &bare, false, "No Triangles nor Tex Coords information in geometry" },
        { &triangles, false, "No Tex Coords information in geometry" },
        { &textured, true, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.message);
        EXPECT_EQ (needy.checkGeometryRequirement (*c.geometry), c.passes);
        EXPECT_EQ (needy.getGeometryRequirement().getMessage(), c.message);

        zek::SuccessStatus status;
        EXPECT_EQ (needy.checkStatus (status), c.passes);
        EXPECT_EQ (status.isError(), ! c.passes);
        EXPECT_EQ (status.getMessage(), c.passes ? juce::String() : juce::String (c.message));
    }

    // A mask made by its C++ type reads its class's requirement when it is first asked.
    test::TestValueGeometryMask typed;
    EXPECT_TRUE (typed.checkGeometryRequirement (bare));
}

TEST_F (PalvoSDKGeometryMaskTest, ACompositeAsksItsActiveMasksOnlyAndFailsAsSoonAsOneFails)
{
    test::MaskTestGeometry bare;
    auto& composite = make<CompositeGeometryMask> ("CompositeGeometryMask");
    EXPECT_TRUE (composite.checkGeometryRequirement (bare)) << "no mask selected";

    auto& easy = make ("TestValueGeometryMask");
    auto& needy = make ("TestTexturedGeometryMask");
    auto& later = make ("TestTexturedGeometryMask");
    composite.masks.set ({ &easy, &needy, &later });

    needy.activation.setValue (zek::ActivationState::inactive);
    later.activation.setValue (zek::ActivationState::inactive);
    EXPECT_TRUE (composite.checkGeometryRequirement (bare));
    EXPECT_TRUE (needy.getGeometryRequirement().getMessage().isEmpty()) << "an inactive mask is not asked";

    needy.activation.setValue (zek::ActivationState::active);
    later.activation.setValue (zek::ActivationState::active);
    EXPECT_FALSE (composite.checkGeometryRequirement (bare));
    EXPECT_EQ (needy.getGeometryRequirement().getMessage(), "No Triangles nor Tex Coords information in geometry");
    EXPECT_TRUE (later.getGeometryRequirement().getMessage().isEmpty()) << "the check stops at the first failure";

    // A multiply mask answers for itself alone.
    auto& multiply = make<MultiplyGeometryMask> ("MultiplyGeometryMask");
    multiply.first.set (&needy, false);
    multiply.second.set (&later, false);
    EXPECT_TRUE (multiply.checkGeometryRequirement (bare));
}

TEST_F (PalvoSDKGeometryMaskTest, MasksHandThemselvesToTheHelpersAndACompositeItsActiveMasksInOrder)
{
    auto& composite = make<CompositeGeometryMask> ("CompositeGeometryMask");
    auto& first = make ("FullGeometryMask");
    auto& off = make ("FullGeometryMask");
    auto& last = make ("TestValueGeometryMask");
    off.activation.setValue (zek::ActivationState::inactive);
    composite.masks.set ({ &last, &off, &first });

    MaskTestHelpersHost host;
    composite.addHelpers (host);
    EXPECT_EQ (host.added, (std::vector<Element*> { &composite, &last, &first }));

    auto& multiply = make<MultiplyGeometryMask> ("MultiplyGeometryMask");
    multiply.first.set (&first, false);
    multiply.second.set (&last, false);
    host.clearHelpers();
    multiply.addHelpers (host);
    EXPECT_EQ (host.added, (std::vector<Element*> { &multiply }));

    // A composite over a list of masks selects the active ones, in order, and owns none of them.
    zek::OwnedVector<GeometryMask> list;
    auto* a = new FullGeometryMask();
    auto* b = new FullGeometryMask();
    auto* c = new FullGeometryMask();
    b->activation.setValue (zek::ActivationState::inactive);

    for (auto* mask : { a, b, c })
        list.append (mask, false);

    composite.selectActiveMasks (list);
    EXPECT_EQ (composite.masks.getObjects(), (std::vector<zek::Object*> { a, c }));
    list.clear (false);
    EXPECT_EQ (composite.masks.getNumSelected(), 0) << "the masks went with their list";
}

} // namespace
} // namespace palvo
