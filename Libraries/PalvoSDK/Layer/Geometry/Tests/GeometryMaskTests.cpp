// Geometry masks as classes: their declarations and presets, what a mask's class requires of a
// geometry and how a composite asks its masks, and the helpers masks hand on.

#include "PalvoSDK/Element/ElementVisitor.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/Graphics/Geometry/GeometryProperty.h"
#include "PalvoSDK/Graphics/HelpersHost.h"
#include "PalvoSDK/Layer/Geometry/CompositeGeometryMask.h"
#include "PalvoSDK/Layer/Geometry/EffectiveGeometryMask.h"
#include "PalvoSDK/Layer/Geometry/FullGeometryMask.h"
#include "PalvoSDK/Layer/Geometry/MultiplyGeometryMask.h"
#include "PalvoSDK/Layer/Geometry/Tests/GeometryMaskTestClasses.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"

#include "Zek/Network/SuccessStatus.h"

namespace palvo
{
namespace
{

// Runs geometry masks as objects, without drawing anything. The first fixture registers the test
// mask classes, makes masks by class name and keeps them alive; its tests point composite and
// multiply masks at them and read back what was checked, added or visited. A mask remembers the
// outcome of its latest geometry check, so the tests ask about a geometry first and read the
// message or status afterwards. The second fixture adds a list that owns its masks and an
// effective mask composed over that list, whose result each compose call replaces.
class PalvoSDKGeometryMaskTest : public test::SdkObjectModelTest
{
protected:
    void SetUp() override
    {
        classes = std::make_unique<enginetest::ScopedTestClasses> ("GeometryMaskTests", test::testGeometryMaskRegistrations());
    }

    void TearDown() override
    {
        // The masks go first because they are instances of the registered test classes, which the
        // next line takes away.
        masks.clear();
        classes.reset();
    }

    /** A new mask of the class registered under name, kept by the fixture. */
    template <class MaskType = GeometryMask>
    MaskType& make (const char* name)
    {
        auto made = test::makeTestObject<MaskType> (name);

        // A throw rather than an ASSERT macro: those need a function returning void, and this one
        // has to return a reference. GoogleTest reports the exception as a failure of the running
        // test.
        if (made == nullptr)
            throw std::runtime_error ("no such mask");

        // The vector holds pointers, so references handed out by earlier calls stay valid when it
        // grows.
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
        { "MultiplyGeometryMask", "Multiply", true },
        { "CompositeGeometryMask", "Composite", true },
        { "GeometryMask", "3D Mask", true },
    };

    // The table's first column is the registered class name used for lookup; the second is the
    // friendly name the class reports for itself.
    for (const auto& c : concrete)
    {
        SCOPED_TRACE (c.name);
        auto* cls = zek::findClass (c.name);
        ASSERT_NE (cls, nullptr);
        EXPECT_EQ (cls->getName(), c.friendlyName);
        // The fallback is true, so a class that doesn't declare the attribute counts as creatable.
        EXPECT_EQ (cls->getBooleanAttribute ("creatableInteractively", true), c.interactive);
        // Only the end of the path is compared, which keeps the check independent of where the
        // sources lie. For the first row it has to end in Layer/Geometry/FullGeometryMask.pglsl.
        EXPECT_TRUE (cls->getStringAttribute ("shaderSourceCodeOrigin", {}).endsWith ("Layer/Geometry/" + juce::String (c.name) + ".pglsl"));
        EXPECT_TRUE (cls->getStringAttribute ("shaderSourceCode", {}).isNotEmpty());
    }

    // The composite's opacity follows whoever made it; a plain mask's is its own.
    auto* composite = CompositeGeometryMask::getStaticClass();
    // The attribute is read from the variable's declaration, not from the class, and counts as
    // false where it isn't declared.
    EXPECT_TRUE (composite->getBooleanAttribute (composite->getVariableDeclaration ("opacity"), "dynamic", false));
    EXPECT_FALSE (base->getBooleanAttribute (base->getVariableDeclaration ("opacity"), "dynamic", false));

    // The presets, in their groups; a preset names its class and what it sets.
    auto presets = base->getAttribute ("presets");
    ASSERT_TRUE (presets != nullptr);
    juce::StringArray names;

    // An entry without a name separates two groups. Writing it as a bar lets one string comparison
    // cover names, order and grouping together.
    for (int i = 0; i < presets->getNumVariables(); ++i)
        names.add (presets->getVariableName (i).isEmpty() ? "|" : presets->getVariableName (i));

    EXPECT_EQ (names.joinIntoString (" "),
               "random linear sphere cylinder box | depth normal fresnel | noise2d noise3d | color | horizontalTextureCoordinate "
               "verticalTextureCoordinate angleTextureCoordinate radiusTextureCoordinate | age group velocity | function layer");

    // A preset that isn't found gives an empty text, so the expectations below fail cleanly
    // instead of dereferencing null.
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
        EXPECT_TRUE (mask.isSatisfiedBy (bare));
    }

    auto& needy = make ("TestTexturedGeometryMask");
    // The order counts: the messages below name the missing properties in this same order.
    EXPECT_EQ (needy.getGeometryRequirement().getProperties(),
               (std::vector<juce::int32> { GeometryProperty::triangles, GeometryProperty::texCoords }));

    // The same mask goes through all the rows, so the order matters. The satisfied geometry comes
    // last and expects an empty message, which shows that a passed check clears what the failed
    // ones before it left behind.
    const struct { test::MaskTestGeometry* geometry; bool passes; const char* message; } cases[] =
    {
        { &bare, false, "No Triangles nor Tex Coords information in geometry" },
        { &triangles, false, "No Tex Coords information in geometry" },
        { &textured, true, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.message);
        // This has to come before the message and the status are read: neither takes a geometry,
        // both report on the one asked about here. With triangles alone, for instance, only the
        // texture coordinates are named.
        EXPECT_EQ (needy.isSatisfiedBy (*c.geometry), c.passes);
        EXPECT_EQ (needy.getGeometryRequirement().getMessage(), c.message);

        // A new status for each row, so an error from the row before can't be mistaken for this
        // one's.
        zek::SuccessStatus status;
        EXPECT_EQ (needy.checkStatus (status), c.passes);
        EXPECT_EQ (status.isError(), ! c.passes);
        EXPECT_EQ (status.getMessage(), c.passes ? juce::String() : juce::String (c.message));
    }

    // A mask made by its C++ type reads its class's requirement when it is first asked.
    test::TestValueGeometryMask typed;
    EXPECT_TRUE (typed.isSatisfiedBy (bare));
}

TEST_F (PalvoSDKGeometryMaskTest, ACompositeAsksItsActiveMasksOnlyAndFailsAsSoonAsOneFails)
{
    test::MaskTestGeometry bare;
    auto& composite = make<CompositeGeometryMask> ("CompositeGeometryMask");
    EXPECT_TRUE (composite.isSatisfiedBy (bare)) << "no mask selected";

    auto& easy = make ("TestValueGeometryMask");
    auto& needy = make ("TestTexturedGeometryMask");
    auto& later = make ("TestTexturedGeometryMask");
    // The mask that accepts everything comes first, then two of the same demanding class. The
    // composite therefore gets past its first entry before anything can fail.
    composite.masks.set ({ &easy, &needy, &later });

    needy.activation.setValue (zek::ActivationState::inactive);
    later.activation.setValue (zek::ActivationState::inactive);
    EXPECT_TRUE (composite.isSatisfiedBy (bare));
    // The message would be filled if the mask had been asked, since the bare geometry lacks both
    // of its properties.
    EXPECT_TRUE (needy.getGeometryRequirement().getMessage().isEmpty()) << "an inactive mask is not asked";

    needy.activation.setValue (zek::ActivationState::active);
    later.activation.setValue (zek::ActivationState::active);
    EXPECT_FALSE (composite.isSatisfiedBy (bare));
    EXPECT_EQ (needy.getGeometryRequirement().getMessage(), "No Triangles nor Tex Coords information in geometry");
    // This mask is active and would fail just as the one before it did, so its empty message
    // proves that it was never reached.
    EXPECT_TRUE (later.getGeometryRequirement().getMessage().isEmpty()) << "the check stops at the first failure";

    // A multiply mask answers for itself alone.
    auto& multiply = make<MultiplyGeometryMask> ("MultiplyGeometryMask");
    // Passing false leaves ownership with the fixture, which already holds both masks.
    multiply.first.set (&needy, false);
    multiply.second.set (&later, false);
    // Both operands would refuse the bare geometry, yet the multiply mask accepts it. Whoever
    // relies on the operands being suitable has to ask them separately.
    EXPECT_TRUE (multiply.isSatisfiedBy (bare));
}

/** Records the masks a visitor's geometry-mask visit is given, in order. */
class MaskRecordingVisitor : public DefaultElementVisitor
{
public:
    void visitGeometryMask (Element& element) override      { visited.push_back (&element); }
    std::vector<Element*> visited;
};

TEST_F (PalvoSDKGeometryMaskTest, MasksHandThemselvesToTheHelpersAndVisitorsAndACompositeItsActiveMasksInOrder)
{
    auto& composite = make<CompositeGeometryMask> ("CompositeGeometryMask");
    auto& first = make ("FullGeometryMask");
    auto& off = make ("FullGeometryMask");
    auto& last = make ("TestValueGeometryMask");
    off.activation.setValue (zek::ActivationState::inactive);
    // The list order differs from the order in which the masks were made, so the results below can
    // only come from the list.
    composite.masks.set ({ &last, &off, &first });

    test::RecordingHelpersHost host;
    composite.addHelpers (host);
    // The composite adds itself before its masks; the inactive one in the middle is skipped
    // without disturbing the order of the rest.
    EXPECT_EQ (host.added, (std::vector<Element*> { &composite, &last, &first }));

    auto& multiply = make<MultiplyGeometryMask> ("MultiplyGeometryMask");
    multiply.first.set (&first, false);
    multiply.second.set (&last, false);
    // The host collects across calls, so the composite's entries have to go before the next
    // comparison.
    host.clearHelpers();
    multiply.addHelpers (host);
    // Unlike the composite, a multiply mask adds only itself, although both its operands are set
    // and active.
    EXPECT_EQ (host.added, (std::vector<Element*> { &multiply }));

    // Visitors meet the masks in the same order.
    MaskRecordingVisitor visitor;
    composite.visitMasks (visitor);
    EXPECT_EQ (visitor.visited, (std::vector<Element*> { &composite, &last, &first }));
    visitor.visited.clear();
    first.visitMasks (visitor);
    EXPECT_EQ (visitor.visited, (std::vector<Element*> { &first }));
    EXPECT_EQ (first.getDisplayColour(), juce::Colour (241, 195, 85));
}

//==============================================================================
/** An effective mask over a list of masks the test fills. */
class PalvoSDKEffectiveGeometryMaskTest : public PalvoSDKGeometryMaskTest
{
protected:
    void TearDown() override
    {
        // The list owns its masks, and the base class doesn't know of it. It has to be emptied
        // before the base TearDown unregisters the classes those masks belong to.
        list.clear (false);
        PalvoSDKGeometryMaskTest::TearDown();
    }

    GeometryMask& append (const char* name, bool active = true)     { return test::appendTestElement<GeometryMask> (list, name, active); }

    // The composite's masks as plain pointers, so tests compare identity and order rather than
    // values.
    std::vector<zek::Object*> members()     { return effective.getCompositeMask().masks.getObjects(); }

    zek::OwnedVector<GeometryMask> list;
    EffectiveGeometryMask effective;
    test::MaskTestGeometry bare;
};

TEST_F (PalvoSDKEffectiveGeometryMaskTest, WithoutAnActiveMaskTheCompositeHoldsTheFullMaskAtOpacityOne)
{
    auto* full = &effective.getFullMask();
    auto* composite = &effective.getCompositeMask();

    // A value other than 1 is put in beforehand, so the 1.0 expected below must have been set by
    // compose.
    full->opacity.setValue (0.2);
    EXPECT_EQ (&effective.compose (list, bare, 0.6), composite) << "no mask";
    EXPECT_EQ (members(), (std::vector<zek::Object*> { full }));
    EXPECT_EQ (full->opacity.getValue(), 1.0);
    // The requested opacity lands on the composite alone. Were the full mask to carry 0.6 as well,
    // it would be applied twice.
    EXPECT_EQ (composite->opacity.getValue(), 0.6);

    // The list is no longer empty, but an inactive mask counts as none and the full mask still
    // steps in.
    append ("TestValueGeometryMask", false);
    EXPECT_EQ (&effective.compose (list, bare, 1.0), composite) << "one inactive mask";
    EXPECT_EQ (members(), (std::vector<zek::Object*> { full }));

    // The opacity is clamped to 0..1.
    for (const auto& [given, stored] : { std::pair { 1.5, 1.0 }, std::pair { -0.5, 0.0 }, std::pair { 0.25, 0.25 } })
    {
        effective.compose (list, bare, given);
        EXPECT_EQ (composite->opacity.getValue(), stored) << given;
    }
}

TEST_F (PalvoSDKEffectiveGeometryMaskTest, TheCompositeTakesTheActiveMasksTheGeometrySatisfiesInOrder)
{
    auto& a = append ("TestValueGeometryMask");
    append ("TestValueGeometryMask", false);
    auto& needy = append ("TestTexturedGeometryMask");
    auto& c = append ("FullGeometryMask");

    // Of the four entries, the second is inactive and the third wants properties the bare geometry
    // lacks, which leaves the first and the last.
    effective.compose (list, bare, 1.0);
    EXPECT_EQ (members(), (std::vector<zek::Object*> { &a, &c })) << "the inactive and the unsatisfied masks are left out";

    // The unsatisfied mask says why in its status, until a geometry satisfies it.
    zek::SuccessStatus status;
    // No geometry is asked about here: the failure was recorded by the compose call above and
    // stays until the next check.
    EXPECT_FALSE (needy.checkStatus (status));
    EXPECT_EQ (status.getMessage(), "No Triangles nor Tex Coords information in geometry");

    test::MaskTestGeometry textured ({ GeometryProperty::triangles, GeometryProperty::texCoords });
    effective.compose (list, textured, 1.0);
    EXPECT_EQ (members(), (std::vector<zek::Object*> { &a, &needy, &c }));
    zek::SuccessStatus later;
    EXPECT_TRUE (needy.checkStatus (later));

    // A composed list is not owned: its masks go with their list.
    list.clear (false);
    // The composite drops entries whose masks are destroyed, so it keeps no dangling pointers. The
    // references taken above are dead from here on.
    EXPECT_TRUE (effective.getCompositeMask().masks.isEmpty());
}

TEST_F (PalvoSDKEffectiveGeometryMaskTest, WithAnExtraMaskTheMultiplyingMaskOverTheCompositeIsAnswered)
{
    // The extra mask is made by the fixture and isn't in the list, so it must not turn up among
    // the composite's members.
    auto& extra = make ("TestValueGeometryMask");
    auto& own = append ("TestValueGeometryMask");

    auto& answered = effective.compose (list, bare, 0.5, &extra);
    auto& multiply = effective.getMultiplyMask();
    EXPECT_EQ (&answered, &multiply);
    // The answer of the latest compose call can also be fetched later, without composing again.
    EXPECT_EQ (&effective.getEffectiveMask(), &multiply);
    EXPECT_EQ (multiply.first.get(), &effective.getCompositeMask());
    EXPECT_EQ (multiply.second.get(), &extra);
    EXPECT_EQ (members(), (std::vector<zek::Object*> { &own }));

    // Without it again, the composite.
    EXPECT_EQ (&effective.compose (list, bare, 0.5), &effective.getCompositeMask());
}

} // namespace
} // namespace palvo
