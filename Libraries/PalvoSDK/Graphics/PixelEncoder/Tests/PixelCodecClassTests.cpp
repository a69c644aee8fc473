// The classes of the pixel decoders and the encoder shaders as their two libraries register them:
// order, bases, variables with their attributes, snippets, lookup costs and constructed values.

#include "PalvoSDK/Graphics/PixelDecoder/BlendFieldsDeinterlacedTexture.h"
#include "PalvoSDK/Graphics/PixelDecoder/DecoderTexture.h"
#include "PalvoSDK/Graphics/PixelDecoder/DecoderTextureSet.h"
#include "PalvoSDK/Graphics/PixelEncoder/EncoderFragmentShader.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"

#include "Zek/Core/AttributesHost.h"
#include "Zek/Core/ClassRegistry.h"

namespace palvo
{
namespace
{

using PalvoSDKPixelCodecClassTest = test::SdkObjectModelTest;

/** Whether the library at libraryPath registered exactly the classes of those names, in order. */
void expectPixelCodecClassOrder (const char* libraryPath, const std::vector<const char*>& names)
{
    // An ASSERT in this helper ends the helper alone, not the test that called it. When the first
    // library fails here, the second call still runs and reports its own result.
    auto* library = zek::TopLevelLibrary::getInstance()->findLibraryByPath (libraryPath);
    ASSERT_NE (library, nullptr);
    // The count must match before the loop indexes the library by position. It also catches a
    // class registered beyond the expected names, which the loop would never reach.
    ASSERT_EQ (library->getNumClasses(), (int) names.size());

    // Each position is compared with the class found by name, so two swapped registrations fail at
    // both of their indices, each naming the class expected there.
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ (library->getClassAt ((int) i), zek::findClass (names[i])) << names[i];
}

//==============================================================================
TEST_F (PalvoSDKPixelCodecClassTest, BothLibrariesRegisterTheirClassesInTheirOrder)
{
    // The list is positional: a class registered between two others has to be inserted at the same
    // place here. DecoderTexture stands ahead of the seven classes that the next test expects to
    // derive from it.
    expectPixelCodecClassOrder ("PalvoSDK/Graphics/PixelDecoder", { "DecoderTexture", "ApplyColorMatrix", "MuxedUYVY422ToTexture",
                                               "MuxedUYVY422RGBAToTexture", "MuxedYUYV422ToTexture", "Planar3dToTexture",
                                               "Planar4dToTexture", "YCoCgToTexture", "BlendFieldsDeinterlacedTexture" });
    // The order here is that of registration. The table of the next test lists the same seven
    // classes in another order, which is harmless because it finds them by name.
    expectPixelCodecClassOrder ("PalvoSDK/Graphics/PixelEncoder", { "EncoderVertexToFragmentAttributes", "EncoderFragmentShader",
                                               "TextureToMuxedFragmentShader", "TextureToPlanar3dFragmentShader",
                                               "TextureToPlanar4dFragmentShader", "TextureToMuxedYCoCgFragmentShader",
                                               "TextureToMuxedUYVY422FragmentShader" });
}

TEST_F (PalvoSDKPixelCodecClassTest, EachClassHasItsBaseVariablesSnippetAndLookupCost)
{
    // baseLookupCost 0 stands for "declared nowhere in the chain" (the default 1.0 applies).
    struct Case { const char* name; const char* base; const char* folder; std::vector<const char*> variables; double cost; };
    // These six come first in the expected list of every class derived from DecoderTexture, since
    // a class's variables include the inherited ones, base first. Planar4dToTexture thus has 6 + 4
    // = 10.
    const std::vector<const char*> decoderVariables { "resolution", "colorSpaceTransformation", "alphaInterpreter",
                                                      "alphaScaleFactor", "frameGamma", "ignoreGamma" };
    // The five concrete encoder shaders add no variable of their own, so the same nine names are
    // expected for them as for their base.
    const std::vector<const char*> encoderVariables { "inputTexture", "colorSpace", "alphaScaleFactor", "blackOpaqueBackGround",
                                                      "premultiplyAlpha", "verticalFlip", "outputResolution", "textureGamma",
                                                      "encoderGamma" };
    // The list is taken by value: each row extends its own copy, and decoderVariables keeps its
    // six names for the rows after it.
    auto with = [] (std::vector<const char*> list, std::initializer_list<const char*> more)
    {
        list.insert (list.end(), more);
        return list;
    };

    const Case cases[] = {
        { "DecoderTexture", "LeafTexture", "PixelDecoder", decoderVariables, 0.0 },
        { "ApplyColorMatrix", "DecoderTexture", "PixelDecoder", with (decoderVariables, { "sampler" }), 0.6 },
        { "MuxedUYVY422ToTexture", "DecoderTexture", "PixelDecoder", with (decoderVariables, { "sampler" }), 1.6 },
        { "MuxedUYVY422RGBAToTexture", "DecoderTexture", "PixelDecoder", with (decoderVariables, { "sampler" }), 1.6 },
        { "MuxedYUYV422ToTexture", "DecoderTexture", "PixelDecoder", with (decoderVariables, { "sampler" }), 1.6 },
        { "Planar3dToTexture", "DecoderTexture", "PixelDecoder", with (decoderVariables, { "sampler1", "sampler2", "sampler3" }), 0.6 },
        { "Planar4dToTexture", "DecoderTexture", "PixelDecoder",
          with (decoderVariables, { "sampler1", "sampler2", "sampler3", "sampler4" }), 0.8 },
        { "YCoCgToTexture", "DecoderTexture", "PixelDecoder", with (decoderVariables, { "sampler" }), 0.0 },
        { "BlendFieldsDeinterlacedTexture", "Texture", "PixelDecoder", { "blendFields", "oddField", "evenField" }, 0.9 },
        { "EncoderVertexToFragmentAttributes", "Object", "PixelEncoder", {}, 0.0 },
        { "EncoderFragmentShader", "FragmentShader", "PixelEncoder", encoderVariables, 0.0 },
        { "TextureToMuxedFragmentShader", "EncoderFragmentShader", "PixelEncoder", encoderVariables, 0.0 },
        { "TextureToMuxedUYVY422FragmentShader", "EncoderFragmentShader", "PixelEncoder", encoderVariables, 0.0 },
        { "TextureToMuxedYCoCgFragmentShader", "EncoderFragmentShader", "PixelEncoder", encoderVariables, 0.0 },
        { "TextureToPlanar3dFragmentShader", "EncoderFragmentShader", "PixelEncoder", encoderVariables, 0.0 },
        { "TextureToPlanar4dFragmentShader", "EncoderFragmentShader", "PixelEncoder", encoderVariables, 0.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto* cls = zek::findClass (c.name);
        // Here an ASSERT ends the whole test, so the classes after a missing one in the table go
        // unchecked, as do the attribute checks below the loop.
        ASSERT_NE (cls, nullptr);
        EXPECT_EQ (cls->getDeclaredBaseClass(), zek::findClass (c.base));
        EXPECT_FALSE (cls->isAbstract());
        // The snippet may declare its type as a struct or as an interface. This is a plain
        // substring search, so a longer type name beginning with the same letters would satisfy it
        // too.
        EXPECT_TRUE (cls->getStringAttribute ("shaderSourceCode", {}).contains (juce::String ("struct ") + c.name)
                     || cls->getStringAttribute ("shaderSourceCode", {}).contains (juce::String ("interface ") + c.name));
        // Only the end of the path is compared, as what precedes Libraries depends on where the
        // sources lie.
        EXPECT_TRUE (cls->getStringAttribute ("shaderSourceCodeOrigin", {})
                         .endsWith (juce::String ("Libraries/PalvoSDK/Graphics/") + c.folder + "/" + c.name + ".pglsl"));
        // DecoderTexture itself yields the fallback 0.0, so the 0.6, 0.8 or 1.6 of a derived
        // decoder is its own declaration, not an inherited one.
        EXPECT_EQ (cls->getRealAttribute ("baseLookupCost", 0.0), c.cost);

        ASSERT_EQ (cls->getNumVariables(), (int) c.variables.size());
        for (size_t i = 0; i < c.variables.size(); ++i)
            EXPECT_EQ (cls->getVariableDeclarationAt ((int) i)->getName(), c.variables[i]) << i;

        // The pointer takes ownership of the created object, which is deleted at the end of each
        // pass.
        std::unique_ptr<zek::Object> made (cls->createObject());
        ASSERT_NE (made, nullptr);
        EXPECT_EQ (made->getClass(), cls);
    }

    auto* decoder = zek::findClass ("DecoderTexture");
    // The fallback passed is the opposite of the expected value, so the check passes only when the
    // attribute is really declared.
    EXPECT_FALSE (decoder->getBooleanAttribute (decoder->getVariableDeclaration ("alphaInterpreter"), "displayAsParameterGroup", true));
    auto* fields = zek::findClass ("BlendFieldsDeinterlacedTexture");
    // With a fallback of 1, a result of 2 must come from the declaration. It is the factor by
    // which each field's cost counts in the deinterlacer test below.
    EXPECT_EQ (fields->getIntegerAttribute (fields->getVariableDeclaration ("oddField"), "numLookups", 1), 2);
    EXPECT_EQ (fields->getIntegerAttribute (fields->getVariableDeclaration ("evenField"), "numLookups", 1), 2);
}

TEST_F (PalvoSDKPixelCodecClassTest, ConstructedDecodersAndEncodersHoldTheirDefaults)
{
    Planar4dToTexture decoder;
    EXPECT_EQ (decoder.colorSpaceTransformation.getMatrix(), glm::mat4 (1.0f));
    EXPECT_EQ (decoder.alphaInterpreter.get(), nullptr);
    EXPECT_EQ (decoder.alphaScaleFactor.getValue(), 0.0);
    // The comparison is exact: a value rounded to float on the way would differ from the double
    // 2.2 and fail.
    EXPECT_EQ (decoder.frameGamma.getValue(), 2.2);
    EXPECT_FALSE (decoder.ignoreGamma.getValue());

    BlendFieldsDeinterlacedTexture fields;
    EXPECT_FALSE (fields.blendFields.getValue());
    EXPECT_EQ (fields.oddField.get(), nullptr);

    TextureToMuxedUYVY422FragmentShader encoder;
    EXPECT_EQ (encoder.inputTexture.get(), nullptr);
    EXPECT_EQ (encoder.colorSpace.getMatrix(), glm::mat4 (1.0f));
    EXPECT_EQ (encoder.alphaScaleFactor.getValue(), 0.0);
    // The three flags share one expectation, so a failure tells that one of them is set but not
    // which.
    EXPECT_FALSE (encoder.blackOpaqueBackGround.getValue() || encoder.premultiplyAlpha.getValue() || encoder.verticalFlip.getValue());
    EXPECT_EQ (encoder.outputResolution.width.getValue(), 0);
    EXPECT_EQ (encoder.outputResolution.height.getValue(), 0);
    EXPECT_EQ (encoder.textureGamma.getValue(), 2.2);
    EXPECT_EQ (encoder.encoderGamma.getValue(), 2.2);
}

TEST_F (PalvoSDKPixelCodecClassTest, ADeinterlacerCostsItsBasePlusTwoLookupsOfEachField)
{
    // The two fields have different costs, so counting one of them in place of the other changes
    // the sum.
    MuxedUYVY422ToTexture odd;
    Planar3dToTexture even;
    EXPECT_DOUBLE_EQ (odd.computeLookupCost(), 1.6);
    EXPECT_DOUBLE_EQ (even.computeLookupCost(), 0.6);

    BlendFieldsDeinterlacedTexture fields;
    // Both decoders are locals declared before fields, so they are destroyed after it and its
    // pointers stay valid throughout.
    fields.oddField.set (&odd, false);
    fields.evenField.set (&even, false);
    // That is 0.9 + 3.2 + 1.2 = 5.3. The comparison allows a few units in the last place, since
    // these decimal fractions have no exact binary form.
    EXPECT_DOUBLE_EQ (fields.computeLookupCost(), 0.9 + 2 * 1.6 + 2 * 0.6);
}

TEST_F (PalvoSDKPixelCodecClassTest, ADecoderSetGivesItsDecoderTheInterpreterOfTheFormat)
{
    using graphics::PixelColorSpace;
    using graphics::PixelFormat;
    struct Case { PixelFormat format; const char* interpreter; };
    // The first two formats differ only in the premultiplied flag, which alone decides between
    // their interpreters; the third is a YUV format given no flags.
    const Case cases[] = {
        { PixelFormat (PixelColorSpace::rgba, PixelFormat::premultipliedAlpha), "PremultipliedAlphaInterpreter" },
        { PixelFormat (PixelColorSpace::rgba), "StraightAlphaInterpreter" },
        { PixelFormat (PixelColorSpace::yuvItu709), "IgnoreAlphaInterpreter" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.interpreter);
        // The decoder and its interpreter are queried straight after construction, with no frame
        // supplied. The set lives for one pass, so the pointers taken from it must not be kept
        // beyond that.
        DecoderTextureSet set (nullptr, c.format, 16, 8);
        ASSERT_NE (set.getDecoderTexture(), nullptr);
        auto* interpreter = set.getDecoderTexture()->alphaInterpreter.get();
        ASSERT_NE (interpreter, nullptr);
        // The exact class is compared, so an interpreter derived from the expected one would fail.
        EXPECT_EQ (interpreter->getClass(), zek::findClass (c.interpreter));
    }
}

} // namespace
} // namespace palvo
