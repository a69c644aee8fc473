// The generated textures and the texture decorators as classes of the object model: their variables
// with their types, flags and attributes, their declared costs, what they are made with by class and
// by code, and the opacity and input setter of the helpers texture with opacity.

#include "PalvoSDK/Graphics/Texture/ApplyMaskTexture.h"
#include "PalvoSDK/Graphics/Texture/ApplyUVMapTexture.h"
#include "PalvoSDK/Graphics/Texture/BRDFIntegrationMapTexture.h"
#include "PalvoSDK/Graphics/Texture/ExtractedTexture.h"
#include "PalvoSDK/Graphics/Texture/HelpersTexture.h"
#include "PalvoSDK/Graphics/Texture/HelpersTextureWithOpacity.h"
#include "PalvoSDK/Graphics/Texture/ModifyPositionTexture.h"
#include "PalvoSDK/Graphics/Texture/Sampler2dTexture.h"
#include "PalvoSDK/Graphics/Texture/SingleComponentTexture.h"
#include "PalvoSDK/Graphics/Texture/StereoscopicMerger.h"
#include "PalvoSDK/Graphics/Texture/UVTexture.h"
#include "PalvoSDK/Graphics/Texture/UniformTexture.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"

#include "Zek/Core/AttributesHost.h"
#include "Zek/Core/ClassRegistry.h"

#include <cmath>
#include <limits>
#include <vector>

namespace palvo
{
namespace
{

/** One class of the generated and decorator textures: its base, whether abstract, its declared
    "baseLookupCost" (1 when it declares none) and its own variables as "name: type" in order, "!"
    marking a read-only one. */
struct TextureDecoratorClassRow
{
    // Serves as the registry name, as the class to create, and as the name that has to follow
    // "struct" or "interface" in the class's snippet.
    const char* name;
    const char* base;
    // Decides three expectations at once: the class's own flag, whether creating it by name gives
    // null, and whether its snippet declares an interface or a struct.
    bool abstract;
    double cost;
    // Inherited variables are listed too, ahead of the class's own, because the test compares the
    // length with the class's full count. That is why "texture" appears again in the row of
    // "HelpersTextureWithOpacity".
    std::vector<const char*> variables;
};

// A variable added, removed or reordered in one of these classes has to be changed here as well,
// since names are compared position by position.
const TextureDecoratorClassRow textureDecoratorClassRows[] =
{
    { "UniformTexture", "Texture", false, 0.1, { "color: ColorWithAlpha" } },
    { "UVTexture", "Texture", false, 1.0, {} },
    { "BRDFIntegrationMapTexture", "Texture", false, 1.0, {} },
    { "SingleComponentTexture", "LeafTexture", true, 1.0,
      { "resolution: PixelSize", "gradient: OwnedPointer(Function({input=Percentage,output=ColorWithAlpha}))" } },
    { "StereoscopicMerger", "Texture", true, 1.0, { "left!: WeakPointer(Sampler2d)", "right!: WeakPointer(Sampler2d)" } },
    { "ApplyMaskTexture", "Texture", false, 0.4,
      { "opacity: Percentage", "inputTexture: WeakPointer(Texture)", "maskTexture: WeakPointer(Texture)" } },
    { "ApplyUVMapTexture", "Texture", false, 2.0,
      { "backgroundTexture: WeakPointer(Texture)", "inputTexture: WeakPointer(Texture)", "uvMapTexture: WeakPointer(Texture)",
        "maskTexture: WeakPointer(Texture)", "disableFiltering: Boolean" } },
    { "ExtractedTexture", "DecoratorTexture", false, 0.1,
      { "texture: WeakPointer(Texture)", "transform: WeakPointer(Transform2d)", "wrapModes: FrameWrapModes" } },
    { "ModifyPositionTexture", "Texture", false, 0.7,
      { "inputTexture: WeakPointer(Texture)", "maskTexture: WeakPointer(Texture)", "transform: WeakPointer(Transform2d)",
        "wrapModes: FrameWrapModes" } },
    { "HelpersTexture", "DecoratorTexture", false, 1.0, { "texture: WeakPointer(Texture)" } },
    { "HelpersTextureWithOpacity", "HelpersTexture", false, 0.2, { "texture: WeakPointer(Texture)", "opacity: Percentage" } },
};

using PalvoSDKTextureDecoratorClassTest = test::SdkObjectModelTest;

// Walks the table and looks up everything by name in the class registry, so a class that is not
// registered fails at the first assertion of its row.
TEST_F (PalvoSDKTextureDecoratorClassTest, ClassesDeclareTheirBaseCostAndVariablesInOrder)
{
    for (auto& row : textureDecoratorClassRows)
    {
        SCOPED_TRACE (row.name);
        auto* cls = zek::findClass (row.name);
        ASSERT_NE (cls, nullptr);
        // Compares the class objects themselves, not their names.
        EXPECT_EQ (cls->getBaseClass(), zek::findClass (row.base));
        EXPECT_EQ (cls->isAbstract(), row.abstract);
        EXPECT_EQ (create (row.name) == nullptr, row.abstract);
        EXPECT_DOUBLE_EQ (cls->getRealAttribute ("baseLookupCost", 1.0), row.cost);
        // The fallback is true, so a class that leaves the attribute out fails here; it has to be
        // declared as false.
        EXPECT_FALSE (cls->getBooleanAttribute ("creatableInteractively", true));
        EXPECT_TRUE (cls->getStringAttribute ("shaderSourceCode", {}).contains (juce::String (row.abstract ? "interface " : "struct ") + row.name))
            << "its own snippet";

        // The variables after those of "Texture" (which declares none) are the row's, each of the
        // class its type expression names.
        ASSERT_EQ (cls->getNumVariables(), (int) row.variables.size());
        // The counts were asserted equal just before, so the index is within the row's list as
        // well.
        for (int i = 0; i < cls->getNumVariables(); ++i)
        {
            const juce::String expected (row.variables[(size_t) i]);
            // The name still carries its "!" at this point. For "left!: WeakPointer(Sampler2d)" it
            // is "left!", which gives the read-only flag, and the trimmed "left" is what the
            // declaration must be called.
            const auto name = expected.upToFirstOccurrenceOf (":", false, false);
            auto* declaration = cls->getVariableDeclarationAt (i);
            ASSERT_NE (declaration, nullptr);
            EXPECT_EQ (declaration->getName(), name.trimCharactersAtEnd ("!"));
            EXPECT_EQ (declaration->isReadOnly(), name.endsWith ("!")) << expected;
            // Everything after the first ": " is a type expression, parameters included, and the
            // registry resolves it to a class. Comparing classes instead of strings leaves the
            // spelling of the type open.
            auto* typeClass = zek::findClass (expected.fromFirstOccurrenceOf (": ", false, false));
            ASSERT_NE (typeClass, nullptr) << expected;
            EXPECT_EQ (declaration->getDeclaredClass(), typeClass) << expected;
        }
    }
}

// Every attribute is read with a fallback of false, so a missing declaration fails just as a false
// one does.
TEST_F (PalvoSDKTextureDecoratorClassTest, VariablesCarryTheirDeclaredAttributes)
{
    auto* uniform = UniformTexture::getStaticClass()->getVariableDeclaration ("color");
    ASSERT_NE (uniform, nullptr);
    EXPECT_TRUE (uniform->getBooleanAttribute ("oftenAnimated", false));

    auto* gradient = SingleComponentTexture::getStaticClass()->getVariableDeclaration ("gradient");
    ASSERT_NE (gradient, nullptr);
    EXPECT_TRUE (gradient->getBooleanAttribute ("parametersSection", false));

    for (auto* name : { "left", "right" })
    {
        auto* eye = StereoscopicMerger::getStaticClass()->getVariableDeclaration (name);
        ASSERT_NE (eye, nullptr) << name;
        EXPECT_TRUE (eye->getBooleanAttribute ("internal", false)) << name;
    }
}

// The two ways of making the texture differ on purpose in alpha: the class gives 0xff000000 and
// the default constructor 0x00000000. Code that switches from one to the other has to set the
// colour itself.
TEST_F (PalvoSDKTextureDecoratorClassTest, AUniformTextureIsOpaqueBlackByClassAndTransparentBlackByCode)
{
    auto byClass = create ("UniformTexture");
    auto* made = dynamic_cast<UniformTexture*> (byClass.get());
    ASSERT_NE (made, nullptr);
    EXPECT_EQ (made->color.getColour(), juce::Colour (0xff000000));

    UniformTexture byCode;
    EXPECT_EQ (byCode.color.getColour(), juce::Colour (0x00000000));
    UniformTexture white (1.0, 1.0, 1.0, 1.0);
    EXPECT_EQ (white.color.getColour(), juce::Colour (0xffffffff));
}

// Everything here is made by its C++ constructor and not by class. An opacity of 0 does not mean
// the same in each: a helpers texture is invisible with it, while a mask is merely not applied.
TEST_F (PalvoSDKTextureDecoratorClassTest, DecoratorsStartWithNoInputsTransparentSidesAndNoOpacity)
{
    ApplyMaskTexture mask;
    EXPECT_EQ (mask.opacity.getValue(), 0.0);
    EXPECT_EQ (mask.inputTexture.get(), nullptr);
    EXPECT_EQ (mask.maskTexture.get(), nullptr);

    ApplyUVMapTexture uvMap;
    EXPECT_FALSE (uvMap.disableFiltering.getValue());

    ExtractedTexture extracted;
    EXPECT_TRUE (extracted.wrapModes.isAllTransparent());
    EXPECT_EQ (extracted.transform.get(), nullptr);

    ModifyPositionTexture moved;
    EXPECT_TRUE (moved.wrapModes.isAllTransparent());

    HelpersTextureWithOpacity faded;
    EXPECT_EQ (faded.opacity.getValue(), 0.0);
    EXPECT_EQ (faded.texture.get(), nullptr);
}

TEST_F (PalvoSDKTextureDecoratorClassTest, SettingTheTextureAndOpacityClampsTheOpacityAndPointsTheInput)
{
    UVTexture input;
    HelpersTextureWithOpacity faded;

    // Not-a-number is stored as 0. The comparison would also fail if it were kept, since it is not
    // equal to anything.
    struct Case { double given, stored; };
    const Case cases[] = { { 1.7, 1.0 }, { 0.5, 0.5 }, { -0.25, 0.0 }, { std::numeric_limits<double>::quiet_NaN(), 0.0 } };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.given);
        // Sets a different opacity first. The case before the last already leaves 0 behind, so
        // without this step a setter that ignored not-a-number would pass unnoticed.
        faded.setTextureAndOpacity (&input, 0.3, DecoratorTexture::ImportHelpers::no);
        faded.setTextureAndOpacity (&input, c.given, DecoratorTexture::ImportHelpers::no);
        EXPECT_EQ (faded.opacity.getValue(), c.stored);
        EXPECT_EQ (faded.texture.get(), &input);
    }

    // Null is accepted as the input even when helpers are to be imported, and the opacity is
    // stored all the same.
    faded.setTextureAndOpacity (nullptr, 0.25, DecoratorTexture::ImportHelpers::yes);
    EXPECT_EQ (faded.texture.get(), nullptr);
    EXPECT_EQ (faded.opacity.getValue(), 0.25);
}

// Builds one chain step by step, each part becoming the input of the next, so every expected value
// is the class's declared cost plus sums already checked above it.
TEST_F (PalvoSDKTextureDecoratorClassTest, ChainsCostTheirOwnLookupPlusEachInputThatHasATarget)
{
    const auto make = [this] (const char* name) { return create (name); };
    auto sampled = make ("Sampler2dTexture");
    auto otherSampled = make ("Sampler2dTexture");
    auto uniform = make ("UniformTexture");
    auto uv = make ("UVTexture");
    auto transform = make ("Homogeneous2dTransform");
    // The objects are locals and the chains point to them weakly. Inputs are made before the
    // decorators that use them, so they are also destroyed after them.
    ASSERT_TRUE (sampled && otherSampled && uniform && uv && transform);
    auto* sampler = dynamic_cast<Texture*> (sampled.get());
    auto* otherSampler = dynamic_cast<Texture*> (otherSampled.get());

    EXPECT_DOUBLE_EQ (dynamic_cast<Texture&> (*uniform).computeLookupCost(), 0.1);
    EXPECT_DOUBLE_EQ (dynamic_cast<Texture&> (*uv).computeLookupCost(), 1.0);

    auto mask = make ("ApplyMaskTexture");
    auto& masked = dynamic_cast<ApplyMaskTexture&> (*mask);
    masked.inputTexture.set (sampler, true);
    masked.maskTexture.set (otherSampler, true);
    // 0.4 for the mask itself plus 1.5 for each of the two sampler textures. These sums are
    // compared with a tolerance because such decimals are not exact in binary.
    EXPECT_NEAR (masked.computeLookupCost(), 3.4, 1.0e-12);
    // An input without a target adds nothing: 0.4 + 1.5 = 1.9 is left.
    masked.maskTexture.set (nullptr, true);
    EXPECT_NEAR (masked.computeLookupCost(), 1.9, 1.0e-12);

    auto helpers = make ("HelpersTexture");
    auto& plain = dynamic_cast<HelpersTexture&> (*helpers);
    plain.setTexture (sampler, DecoratorTexture::ImportHelpers::no);
    EXPECT_DOUBLE_EQ (plain.computeLookupCost(), 2.5);

    // Every texture-valued variable counts once; the transform is no texture.
    auto mapped = make ("ApplyUVMapTexture");
    auto& uvMap = dynamic_cast<ApplyUVMapTexture&> (*mapped);
    // One and the same texture goes into all four inputs and is counted four times, 2.0 + 0.4. The
    // cost follows the lookups, not the distinct textures.
    for (auto* pointer : { &uvMap.backgroundTexture, &uvMap.inputTexture, &uvMap.uvMapTexture, &uvMap.maskTexture })
        pointer->set (dynamic_cast<Texture*> (uniform.get()), true);
    EXPECT_NEAR (uvMap.computeLookupCost(), 2.0 + 4 * 0.1, 1.0e-12);

    auto moved = make ("ModifyPositionTexture");
    auto& movedTexture = dynamic_cast<ModifyPositionTexture&> (*moved);
    // The input is itself a decorator and counts with its whole chain, 1.0 + 1.5 = 2.5, not just
    // with its own lookup.
    movedTexture.inputTexture.set (&plain, true);
    movedTexture.maskTexture.set (dynamic_cast<Texture*> (uniform.get()), true);
    movedTexture.transform.set (dynamic_cast<Transform2d*> (transform.get()), true);
    EXPECT_NEAR (movedTexture.computeLookupCost(), 0.7 + 2.5 + 0.1, 1.0e-12);

    auto extracted = make ("ExtractedTexture");
    auto& extractedTexture = dynamic_cast<ExtractedTexture&> (*extracted);
    extractedTexture.setTexture (&movedTexture, DecoratorTexture::ImportHelpers::no);
    // The transform is set here as well and again adds nothing: 0.1 for the extraction plus the
    // 3.3 of the moved texture.
    extractedTexture.transform.set (dynamic_cast<Transform2d*> (transform.get()), true);
    EXPECT_NEAR (extractedTexture.computeLookupCost(), 0.1 + 3.3, 1.0e-12);

    auto faded = make ("HelpersTextureWithOpacity");
    auto& fadedTexture = dynamic_cast<HelpersTextureWithOpacity&> (*faded);
    fadedTexture.setTextureAndOpacity (&extractedTexture, 0.5, DecoratorTexture::ImportHelpers::no);
    // The end of the chain, four decorators above a sampler: 0.2 + 0.1 + 0.7 + 0.1 for the uniform
    // mask + 1.0 + 1.5 = 3.6.
    EXPECT_NEAR (fadedTexture.computeLookupCost(), 0.2 + 3.4, 1.0e-12);
}

} // namespace
} // namespace palvo
