// The kinds of texture generators: a resolution that follows the canvas around the generator, a
// source's resolution through an extractor, the alpha and gamma of an external image, and a
// generator whose texture is a hosted texture object named by its generated class.

#include "Graphics/Type/PixelFormat.h"
#include "PalvoSDK/Element/Tests/ElementTestSupport.h"
#include "PalvoSDK/Engine/Device/Video/VideoOutputDevice.h"
#include "PalvoSDK/Graphics/Texture/AlphaInterpreter.h"
#include "PalvoSDK/Graphics/Texture/UniformTexture.h"
#include "PalvoSDK/Layer/Compo.h"
#include "PalvoSDK/Layer/Texture/ExternalImageTextureGenerator.h"
#include "PalvoSDK/Layer/Texture/Parametric2dPlacement.h"
#include "PalvoSDK/Layer/Texture/ShaderBasedTextureGenerator.h"
#include "PalvoSDK/Layer/Texture/TextureGenerationResult.h"
#include "PalvoSDK/Layer/Texture/TextureLayer.h"
#include "PalvoSDK/PluginClassNames.h"
#include "PalvoSDK/Type/MediaEnumerations.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/State.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Zek/Standard/ColorWithAlpha.h"

#include <gtest/gtest.h>

namespace palvo
{
namespace
{

/** A configurable-resolution generator that makes nothing. */
class KindsTestConfigurable : public ConfigurableResolutionTextureGenerator
{
public:
    // The tests need only its resolution, so it reports failure and leaves the result alone.
    bool produceTexture (TextureGenerationResult&) override         { return false; }
};

/** An external image whose source gives `sourceTexture` (none when produces is false). */
class KindsTestExternal : public ExternalImageTextureGenerator
{
public:
    KindsTestExternal()                                             { sourceTexture.setParent (this); }

    bool produceSourceTexture (TextureGenerationResult& result) override
    {
        // Noted before the answer is given, so a test sees the canvas that the base class handed
        // to the source.
        canvasSeen = result.canvas;
        // The texture and the return value are set apart: the source can report success and still
        // hand over no texture, which a caller has to handle as its own case.
        result.texture = givesTexture ? &sourceTexture : nullptr;
        return produces;
    }

    // Compared by address in the tests, to tell the source itself from the extracted texture that
    // wraps it.
    UniformTexture sourceTexture { 0.0, 1.0, 0.0, 1.0 };
    bool produces = true, givesTexture = true;
    Canvas* canvasSeen = nullptr;
};

/** A leaf texture of two colours, as the checkerboards of plug-in libraries are. */
class CheckerBoardTestTexture : public LeafTexture
{
public:
    CheckerBoardTestTexture()                                       { oddColor.setParent (this); evenColor.setParent (this); }

    // These take the colours that older documents call beginColor and endColor, in that order.
    zek::ColorWithAlpha oddColor, evenColor;
};

/** A texture that has neither of the older colours' successors, nor a "gradient". */
class PlainTestTexture : public LeafTexture {};

/** The two colours of a gradient, and a texture that shows one. */
class KindsTestGradient : public zek::Object
{
public:
    KindsTestGradient()                                             { beginColor.setParent (this); endColor.setParent (this); }

    // Same names as the older colours, but one level further down, inside the texture's gradient.
    zek::ColorWithAlpha beginColor, endColor;
};

class KindsTestGradientTexture : public LeafTexture
{
public:
    KindsTestGradientTexture()                                      { gradient.setParent (this); }

    // Holds a plain Object and starts without a KindsTestGradient; the test puts one in before it
    // loads any colours.
    zek::OwnedPointer<zek::Object> gradient;
};

/** Stands for the uniform generator of a plug-in library. */
class KindsTestUniformGenerator : public KindsTestConfigurable {};

/** An output device that sends nothing. */
class KindsTestDevice : public VideoOutputDevice
{
public:
    // Nothing needs to go out: the device serves only to lend its resolution to the generator in
    // its test pattern.
    void sendFrame (GraphicsRenderer&, Texture&) override          {}
};

class KindsTestConfigurableClass : public zek::CppClassOf<KindsTestConfigurable, KindsTestConfigurableClass>
{ public: KindsTestConfigurableClass() : CppClassOf ({ "ConfigurableResolutionTextureGenerator", false, {}, {} }) {} };
// The friendly name gives the external resolution its label: "Test Source" becomes "Test Source
// Resolution".
class KindsTestExternalClass : public zek::CppClassOf<KindsTestExternal, KindsTestExternalClass>
{ public: KindsTestExternalClass() : CppClassOf ({ "ExternalImageTextureGenerator", false, { { "friendlyName", "\"Test Source\"" } }, {} }) {} };
// Declaring the two colours as variables is what lets the importer and the export reach them by
// name.
class CheckerBoardTestTextureClass : public zek::CppClassOf<CheckerBoardTestTexture, CheckerBoardTestTextureClass>
{
public:
    CheckerBoardTestTextureClass()
        : CppClassOf ({ "LeafTexture", false, {},
                        { ZEK_VARIABLE (CheckerBoardTestTexture, oddColor, "ColorWithAlpha", false),
                          ZEK_VARIABLE (CheckerBoardTestTexture, evenColor, "ColorWithAlpha", false) } }) {}
};
class PlainTestTextureClass : public zek::CppClassOf<PlainTestTexture, PlainTestTextureClass>
{ public: PlainTestTextureClass() : CppClassOf ({ "LeafTexture", false, {}, {} }) {} };
class KindsTestGradientClass : public zek::CppClassOf<KindsTestGradient, KindsTestGradientClass>
{
public:
    KindsTestGradientClass()
        : CppClassOf ({ "Object", false, {},
                        { ZEK_VARIABLE (KindsTestGradient, beginColor, "ColorWithAlpha", false),
                          ZEK_VARIABLE (KindsTestGradient, endColor, "ColorWithAlpha", false) } }) {}
};
// The pointer is declared as a variable under the name gradient, by which the older colours find
// their way into it.
class KindsTestGradientTextureClass : public zek::CppClassOf<KindsTestGradientTexture, KindsTestGradientTextureClass>
{
public:
    KindsTestGradientTextureClass()
        : CppClassOf ({ "LeafTexture", false, {}, { ZEK_VARIABLE (KindsTestGradientTexture, gradient, "OwnedPointer(Object)", false) } }) {}
};
// Not registered by the fixture. A single test registers it, under the name a plug-in library
// would use.
class KindsTestUniformGeneratorClass : public zek::CppClassOf<KindsTestUniformGenerator, KindsTestUniformGeneratorClass>
{ public: KindsTestUniformGeneratorClass() : CppClassOf ({ "ConfigurableResolutionTextureGenerator", false, {}, {} }) {} };

/** An element test (a rendering service current on the thread) with the kinds' test classes. */
class PalvoSDKTextureGeneratorKindsTest : public elementtest::ElementTest
{
protected:
    // Hands the new object to the caller, for generators that live outside the service's data
    // space.
    template <class T>
    static std::unique_ptr<T> makeOwned (const juce::String& className)
    {
        return std::unique_ptr<T> (make<T> (className));
    }

    /** An external generator whose source is width × height. */
    std::unique_ptr<KindsTestExternal> makeExternal (int width, int height)
    {
        auto external = makeOwned<KindsTestExternal> ("KindsTestExternal");
        external->setSourceResolution (width, height);
        return external;
    }

    // Needs a generator whose extractor is parametric and holds a scale. An assertion that fails
    // here ends only this helper, not the test that called it.
    static void setExtractorScale (ExternalResolutionTextureGenerator& generator, glm::vec2 factors)
    {
        auto* placement = dynamic_cast<Parametric2dPlacement*> (generator.getExtractor());
        ASSERT_NE (placement, nullptr);
        ASSERT_NE (placement->scale.get(), nullptr);
        placement->scale.get()->setScaleFactor (factors);
    }

    // Fails the test when the text doesn't parse or the import reports failure, and shows the
    // messages gathered on the way. A failed import is not fatal, so the checks after it still
    // run.
    static void load (zek::Object& object, const juce::String& text)
    {
        juce::String reported;
        // Collects the messages of both the parsing and the import in reported.
        zek::ToStringExecutionContext context (reported);
        auto state = zek::State::readFromText (context, text, "TextureGeneratorKindsTests");
        ASSERT_NE (state.get(), nullptr) << reported;
        zek::ObjectImporter importer (context, state, false);
        EXPECT_TRUE (importer.importObject (object)) << reported;
    }

    // Fixes the third argument at 0, so that a case varies only the colour space, the flags and
    // the component type.
    static graphics::PixelFormat format (juce::int64 colorSpace, juce::int32 flags, juce::int64 type)
    {
        return graphics::PixelFormat (colorSpace, flags, 0, (juce::int64) type);
    }

    // The registered names count, not the C++ ones: CheckerBoardTestTexture is found as
    // CheckerBoardTexture, also inside the parentheses of a generated class name.
    // KindsTestUniformGenerator is left out because the fallback test first needs a registry
    // without it.
    const enginetest::ScopedTestClasses kindsClasses { "TextureGeneratorKindsTests",
        { zek::registerClass<KindsTestConfigurableClass> ("KindsTestConfigurable"),
          zek::registerClass<KindsTestExternalClass> ("KindsTestExternal"),
          zek::registerClass<CheckerBoardTestTextureClass> ("CheckerBoardTexture"),
          zek::registerClass<PlainTestTextureClass> ("PlainTestTexture"),
          zek::registerClass<KindsTestGradientClass> ("KindsTestGradient"),
          zek::registerClass<KindsTestGradientTextureClass> ("KindsTestGradientTexture") } };
};

//==============================================================================
TEST_F (PalvoSDKTextureGeneratorKindsTest, AConfigurableResolutionFollowsTheCompoOrTheDeviceAroundItUntilTheUserPicksOne)
{
    auto* compo = install (make<Compo> ("Compo"));
    compo->rasterizer.resolution.setSize (640, 360);
    auto* layer = make<TextureLayer> ("TextureLayer");
    compo->layers.append (layer, true);
    auto* generator = make<KindsTestConfigurable> ("KindsTestConfigurable");
    // Completes the chain from compo through layer to generator, along which the resolution is
    // looked up.
    layer->generator.set (generator, true);

    // Asked for by hand here; further down, running a frame does the same.
    generator->refreshInheritedResolution();
    EXPECT_EQ (generator->resolution.sourceResolutionName.get(), "Parent Compo Resolution");
    EXPECT_EQ (generator->getResolution(), glm::vec2 (640.0f, 360.0f));
    EXPECT_EQ (generator->getSize(), compo->getSize());

    // Followed from frame to frame.
    compo->rasterizer.resolution.setSize (320, 200);
    // No explicit refresh this time: the frame alone must bring in the new size of the compo.
    runFrame();
    EXPECT_EQ (generator->getResolution(), glm::vec2 (320.0f, 200.0f));

    // A size of the user's own stops the following, and the canvas users hear of it.
    const auto canvasChanges = generator->canvasChangedTrigger.getCount();
    generator->resolution.setPixelSize (100, 50);
    EXPECT_GT (generator->canvasChangedTrigger.getCount(), canvasChanges);
    // Changes the compo once more and refreshes by hand, so that a generator still following it
    // would show 800 × 600.
    compo->rasterizer.resolution.setSize (800, 600);
    generator->refreshInheritedResolution();
    EXPECT_EQ (generator->getResolution(), glm::vec2 (100.0f, 50.0f));

    // No parent element, under a video output: the device's resolution.
    auto device = std::make_unique<KindsTestDevice>();
    device->resolution.setSize (1280, 720);
    auto* lone = make<KindsTestConfigurable> ("KindsTestConfigurable");
    device->signalMonitor.testPattern.set (lone, true);
    // The premise of this part: with no parent element there is no compo to find, so the
    // resolution has to come from the device.
    ASSERT_EQ (lone->getParentElement(), nullptr);
    lone->refreshInheritedResolution();
    EXPECT_EQ (lone->resolution.sourceResolutionName.get(), "Device Resolution");
    EXPECT_EQ (lone->getResolution(), glm::vec2 (1280.0f, 720.0f));
    // Deletes the installed compo and with it the layer and the first generator. Their raw
    // pointers must not be used after this.
    service.dataSpace.clear();
}

TEST_F (PalvoSDKTextureGeneratorKindsTest, AnExternalResolutionIsTheSourcesThroughItsExtractorRoundedAndNamedAfterItsClass)
{
    struct Case
    {
        // The size reported by the source, which the source canvas keeps unrounded and uncut.
        glm::ivec2 source;
        glm::vec2 scale;
        // The source size times the scale, rounded to whole pixels, or 0 × 0 when either side
        // comes out empty.
        glm::ivec2 expected;
        // Whether the name starts with "Extracted ", which it does for every case whose scale is
        // not 1.
        bool extracted;
    };

    // 1000 × 0.3333 = 333.3 gives 333 and 1000 × 0.6667 = 666.7 gives 667, so sizes are rounded to
    // the nearest pixel and not cut off. In the last case the height alone would be 540, but the
    // empty width empties both.
    const Case cases[] =
    {
        { { 1920, 1080 }, { 1.0f, 1.0f }, { 1920, 1080 }, false },
        { { 1920, 1080 }, { 0.5f, 0.5f }, { 960, 540 }, true },
        { { 1000, 500 }, { 0.3333f, 1.0f }, { 333, 500 }, true },
        { { 1000, 500 }, { 0.6667f, 1.0f }, { 667, 500 }, true },
        // Nothing to show: no resolution at all, never a division by an empty extract.
        { { 0, 1080 }, { 1.0f, 1.0f }, { 0, 0 }, false },
        { { 1920, 1080 }, { 0.0f, 0.5f }, { 0, 0 }, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.source.x) + "x" + juce::String (c.source.y) + " scale " + juce::String (c.scale.x) + ", " + juce::String (c.scale.y));
        // From a full source first, so that an empty one must clear what was shown.
        auto external = makeExternal (1920, 1080);
        // Set while the source still has its full size, so the next line has to work out the
        // extract anew.
        setExtractorScale (*external, c.scale);
        external->setSourceResolution (c.source.x, c.source.y);

        // The source canvas keeps the size as reported, 0 × 1080 for instance, even where the
        // resolution shown is 0 × 0.
        EXPECT_EQ (external->sourceCanvas.getResolution(), glm::vec2 (c.source));
        EXPECT_EQ (external->getResolution(), glm::vec2 (c.expected));
        // Testing the width is enough, since an empty expected size is empty on both sides.
        EXPECT_EQ (external->hasResolution(), c.expected.x > 0);
        EXPECT_EQ (external->resolution.preset.getValue(), imageResolutionPresets::inheritedResolution);
        // A halved source, for example, is called "Extracted Test Source Resolution".
        EXPECT_EQ (external->resolution.sourceResolutionName.get(),
                   juce::String (c.extracted ? "Extracted " : "") + "Test Source Resolution");
        EXPECT_EQ (external->getSize(), glm::vec2());
    }
}

TEST_F (PalvoSDKTextureGeneratorKindsTest, AnExternalSourceIsShownDirectlyOrThroughItsExtractorAndItsExtractorPlacedInTheSource)
{
    auto external = makeExternal (200, 100);
    auto* extractor = external->getExtractor();
    ASSERT_NE (extractor, nullptr);
    // The extractor is placed in the source's canvas, and its own parts, such as the anchor, get
    // that canvas as their second one. Other children, such as the modifiers, live in the
    // generator's canvas.
    EXPECT_EQ (external->getCanvasOfChild (*extractor), &external->sourceCanvas);
    EXPECT_EQ (external->getSecondCanvasOfChild (extractor->anchor), &external->sourceCanvas);
    EXPECT_EQ (external->getCanvasOfChild (external->modifiers), external.get());

    // The default extractor covers the source: no indirection.
    TextureGenerationResult result;
    ASSERT_TRUE (external->produceTexture (result));
    // Two canvases are in play: the source is asked with its own canvas in the result, and the
    // caller gets back the generator's.
    EXPECT_EQ (external->canvasSeen, &external->sourceCanvas);
    EXPECT_EQ (result.texture, &external->sourceTexture);
    EXPECT_EQ (result.canvas, external.get());

    // The extractor no longer covers the source, so the source texture is now wrapped in
    // extractedTexture, which reads it through a transform.
    setExtractorScale (*external, { 0.5f, 0.5f });
    // Emptied, so that nothing left from the direct request can pass the checks below.
    result = {};
    ASSERT_TRUE (external->produceTexture (result));
    EXPECT_EQ (result.texture, &external->extractedTexture);
    EXPECT_EQ (external->extractedTexture.texture.get(), &external->sourceTexture);
    EXPECT_NE (external->extractedTexture.transform.get(), nullptr);

    // Every frame takes the inherited preset back: the resolution is always the source's.
    auto* installed = install (make<KindsTestExternal> ("KindsTestExternal"));
    installed->setSourceResolution (320, 240);
    // Holds only until the next frame. Unlike a configurable resolution, this one doesn't keep a
    // size picked by the user.
    installed->resolution.setPixelSize (100, 50);
    ASSERT_EQ (installed->getResolution(), glm::vec2 (100.0f, 50.0f));
    runFrame();
    EXPECT_EQ (installed->resolution.preset.getValue(), imageResolutionPresets::inheritedResolution);
    EXPECT_EQ (installed->getResolution(), glm::vec2 (320.0f, 240.0f));
    // Deletes the installed generator only. The one held in external is the test's own and is used
    // again below.
    service.dataSpace.clear();

    // A moving extractor needs a texture to read; a source that produces nothing gives nothing.
    external->givesTexture = false;
    EXPECT_FALSE (external->produceTexture (result));
    // Now the source itself reports failure, which is passed on.
    external->produces = false;
    EXPECT_FALSE (external->produceTexture (result));
}

TEST_F (PalvoSDKTextureGeneratorKindsTest, AnExternalImageTakesAlphaAndGammaFromItsSourceFormat)
{
    using Type = zek::BufferComponentType;
    // The one flag that decides between the two interpreters when the format has alpha.
    const auto premultiplied = graphics::PixelFormat::premultipliedAlpha;

    struct Case
    {
        juce::int64 colorSpace;
        juce::int32 flags;
        juce::int64 type;
        // The expected state of the alpha layer after the format is set.
        bool alpha;
        const char* interpreter;   // the one held afterwards (the option off)
        // 1.0 for float16 and float32 sources, 2.2 for the other component types in the table,
        // float64 among them.
        double gamma;
    };

    const Case cases[] =
    {
        { graphics::PixelColorSpace::rgba, 0, Type::uint8, true, "StraightAlphaInterpreter", 2.2 },
        { graphics::PixelColorSpace::rgba, premultiplied, Type::float16, true, "PremultipliedAlphaInterpreter", 1.0 },
        { graphics::PixelColorSpace::rgba, 0, Type::float32, true, "StraightAlphaInterpreter", 1.0 },
        { graphics::PixelColorSpace::rgba, 0, Type::float64, true, "StraightAlphaInterpreter", 2.2 },
        // No alpha: the interpreter is left as it was (none here).
        { graphics::PixelColorSpace::rgb, 0, Type::uint16, false, nullptr, 2.2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ((int) c.type) + " alpha " + juce::String ((int) c.alpha));
        // A new generator for each case. The format without alpha leaves the interpreter alone, so
        // one left over from an earlier case would spoil the check for none.
        auto external = makeOwned<KindsTestExternal> ("KindsTestExternal");
        // Sets size and format together, so the resolution is checked along with what the format
        // decides.
        external->setSourceFormat (zek::PixelSize (64, 32), format (c.colorSpace, c.flags, c.type));

        EXPECT_EQ (external->getResolution(), glm::vec2 (64.0f, 32.0f));
        EXPECT_EQ (external->alphaLayer.getValue(), c.alpha);
        auto* held = external->getAlphaInterpreterPointer()->get();
        // The pointer may be empty. Both sides turn that into an empty string, so that none and a
        // class name can be compared in one step.
        EXPECT_EQ (held != nullptr ? held->getClassName() : juce::String(), juce::String (c.interpreter != nullptr ? c.interpreter : ""));
        // The gamma is read in three places: what the source says, what the option holds and what
        // rendering uses. With the option off all three agree.
        EXPECT_DOUBLE_EQ (external->sourceGamma.getValue(), c.gamma);
        EXPECT_DOUBLE_EQ (external->getGammaValue()->getValue(), c.gamma) << "off, the gamma follows the source";
        EXPECT_DOUBLE_EQ (external->getRenderingGamma(), c.gamma);
    }

    // Switched on, the user's gamma holds; switched off again, it is the source's once more.
    auto external = makeOwned<KindsTestExternal> ("KindsTestExternal");
    // A float16 source has gamma 1.0, so the 1.8 set below can't be mistaken for the source's.
    external->setSourcePixelFormat (format (graphics::PixelColorSpace::rgba, 0, Type::float16));
    external->gammaValue.enabled.setValue (true);
    external->getGammaValue()->setValue (1.8);
    // A uint8 source alone would bring 2.2. With the option on, the user's 1.8 stays in the value
    // and in rendering.
    external->setSourcePixelFormat (format (graphics::PixelColorSpace::rgba, 0, Type::uint8));
    EXPECT_DOUBLE_EQ (external->getGammaValue()->getValue(), 1.8);
    EXPECT_DOUBLE_EQ (external->getRenderingGamma(), 1.8);
    // Switching off is enough to bring in the 2.2 of the format set while the option was on; the
    // format isn't set again.
    external->gammaValue.enabled.setValue (false);
    EXPECT_DOUBLE_EQ (external->getGammaValue()->getValue(), 2.2);

    // The same with the other source gamma: 2.4 is dropped for 1.0, which shows that switching off
    // restores the present source's value and not a fixed default.
    external->setSourcePixelFormat (format (graphics::PixelColorSpace::rgba, 0, Type::float16));
    external->gammaValue.enabled.setValue (true);
    external->getGammaValue()->setValue (2.4);
    external->gammaValue.enabled.setValue (false);
    EXPECT_DOUBLE_EQ (external->getGammaValue()->getValue(), 1.0);
}

TEST_F (PalvoSDKTextureGeneratorKindsTest, SwitchingAlphaInterpretationOnMakesAStraightReadingPremultipliedButNotWhileLoading)
{
    auto external = makeOwned<KindsTestExternal> ("KindsTestExternal");
    // Alpha without the premultiplied flag, so the generator starts with a straight interpreter.
    external->setSourcePixelFormat (format (graphics::PixelColorSpace::rgba, 0, zek::BufferComponentType::uint8));
    // A reference to the pointer itself, so the checks below see the interpreter that replaces the
    // first one.
    auto& pointer = *external->getAlphaInterpreterPointer();
    ASSERT_NE (dynamic_cast<StraightAlphaInterpreter*> (pointer.get()), nullptr);
    EXPECT_TRUE (external->getClass()->getVariableDeclaration ("interpretAlpha") != nullptr);

    // Taken with the option off, to compare with the count once it is on.
    const auto before = external->getChangeCount();
    // Acts at once, with no frame in between: the straight interpreter is replaced as the option
    // is switched on.
    external->interpretAlpha.enabled.setValue (true);
    EXPECT_NE (dynamic_cast<PremultipliedAlphaInterpreter*> (pointer.get()), nullptr);

    // On, the user's interpreter counts in the generator's changes; the format no longer decides.
    auto* chosen = dynamic_cast<PremultipliedAlphaInterpreter*> (pointer.get());
    // With the option off this format would bring a straight interpreter. The same object must
    // still be there afterwards, not just one of the same class.
    external->setSourcePixelFormat (format (graphics::PixelColorSpace::rgba, 0, zek::BufferComponentType::uint8));
    EXPECT_EQ (pointer.get(), chosen);
    // A frame runs before each reading of the count, so that the generator has taken in what
    // changed inside its interpreter.
    runFrame();
    const auto enabled = external->getChangeCount();
    EXPECT_NE (enabled, before);
    // A change one level down, in a colour of the interpreter, must reach the generator's count,
    // or a cached picture would not be made again.
    chosen->mattedWithColor.red.setValue (0.5);
    runFrame();
    EXPECT_NE (external->getChangeCount(), enabled);

    // A document that stores the option on with a straight interpreter keeps it, also when the
    // interpreter is read before the option is switched on.
    for (const auto* text : { "{interpretAlpha = {enabled = true, value = => 'StraightAlphaInterpreter void}}",
                              "{interpretAlpha = {value = => 'StraightAlphaInterpreter void, enabled = true}}" })
    {
        SCOPED_TRACE (text);
        auto loaded = makeOwned<KindsTestExternal> ("KindsTestExternal");
        // Puts a straight interpreter in place before the load. Outside a load, switching the
        // option on would turn exactly this one into a premultiplied one.
        setAlphaInterpreterClass (*loaded->getAlphaInterpreterPointer(), StraightAlphaInterpreter::getStaticClass());
        load (*loaded, text);
        EXPECT_TRUE (loaded->interpretAlpha.isEnabled());
        EXPECT_NE (dynamic_cast<StraightAlphaInterpreter*> (loaded->getAlphaInterpreterPointer()->get()), nullptr);
    }
}

TEST_F (PalvoSDKTextureGeneratorKindsTest, AShaderBasedGeneratorHostsItsTextureAndLoadsOlderColoursIntoIt)
{
    // The parentheses name the class of the texture to host. Looking the name up is enough to get
    // a class for it, with no registration in this test.
    auto* generated = zek::findClass ("ShaderBasedTextureGenerator(CheckerBoardTexture)");
    ASSERT_NE (generated, nullptr);
    // The generated class can be instantiated, while the one it is made from can't, as it has no
    // texture to host.
    EXPECT_FALSE (generated->isAbstract());
    EXPECT_TRUE (zek::findClass ("ShaderBasedTextureGenerator")->isAbstract());

    std::unique_ptr<ShaderBasedTextureGenerator> generator (dynamic_cast<ShaderBasedTextureGenerator*> (generated->createObject()));
    ASSERT_NE (generator, nullptr);
    // Neither name is a variable of the checkerboard. The load has to send beginColor to oddColor
    // and endColor to evenColor.
    load (*generator, "{beginColor = {red = 1.0, green = 0.0, blue = 0.0, alpha = 1.0}, "
                      "endColor = {red = 0.0, green = 0.0, blue = 1.0, alpha = 0.5}}");
    auto* checker = dynamic_cast<CheckerBoardTestTexture*> (generator->getShader());
    ASSERT_NE (checker, nullptr);
    // The hosted texture is a child of the generator, not a free object.
    EXPECT_EQ (checker->getParent(), generator.get());
    EXPECT_DOUBLE_EQ (checker->oddColor.red.getValue(), 1.0);
    // Red must be in the odd colour and blue in the even one; with the two swapped, both blue
    // checks would fail.
    EXPECT_DOUBLE_EQ (checker->oddColor.blue.getValue(), 0.0);
    EXPECT_DOUBLE_EQ (checker->evenColor.blue.getValue(), 1.0);
    EXPECT_DOUBLE_EQ (checker->evenColor.alpha.getValue(), 0.5);

    // The hosted texture is the generator's texture, at the generator's resolution.
    generator->resolution.setPixelSize (48, 16);
    TextureGenerationResult result;
    ASSERT_TRUE (generator->produceTexture (result));
    EXPECT_EQ (result.texture, checker);
    EXPECT_EQ (checker->resolution.width.getValue(), 48);
    EXPECT_EQ (checker->resolution.height.getValue(), 16);
    // Asking again hands out the same object, so settings loaded into it are not lost.
    EXPECT_EQ (generator->getShader(), checker) << "made once";

    // Elsewhere the older names stay as they are (and, unknown, load nothing).
    std::unique_ptr<ShaderBasedTextureGenerator> plain (dynamic_cast<ShaderBasedTextureGenerator*> (
        zek::findClass ("ShaderBasedTextureGenerator(PlainTestTexture)")->createObject()));
    ASSERT_NE (plain, nullptr);
    // The load must still succeed: a name that nothing takes is passed over and is no error.
    load (*plain, "{beginColor = {red = 1.0, green = 0.0, blue = 0.0}}");
    EXPECT_NE (dynamic_cast<PlainTestTexture*> (plain->getShader()), nullptr);

    // A texture with a gradient: the older colours are the gradient's.
    std::unique_ptr<ShaderBasedTextureGenerator> graded (dynamic_cast<ShaderBasedTextureGenerator*> (
        zek::findClass ("ShaderBasedTextureGenerator(KindsTestGradientTexture)")->createObject()));
    ASSERT_NE (graded, nullptr);
    // Asked for before the load, since the test has to put a gradient into the hosted texture
    // first.
    auto* gradientTexture = dynamic_cast<KindsTestGradientTexture*> (graded->getShader());
    ASSERT_NE (gradientTexture, nullptr);
    // Needed before the load: the colours go into the variables of the gradient that is held, and
    // an empty pointer has none.
    gradientTexture->gradient.set (zek::findClass ("KindsTestGradient")->createObject(), true);
    load (*graded, "{beginColor = {red = 0.25, green = 0.0, blue = 0.0, alpha = 1.0}, "
                   "endColor = {red = 0.0, green = 0.75, blue = 0.0, alpha = 1.0}}");
    auto* gradient = dynamic_cast<KindsTestGradient*> (gradientTexture->gradient.get());
    ASSERT_NE (gradient, nullptr);
    // Each colour has a different channel set, so two swapped colours would show.
    EXPECT_DOUBLE_EQ (gradient->beginColor.red.getValue(), 0.25);
    EXPECT_DOUBLE_EQ (gradient->endColor.green.getValue(), 0.75);

    // A class that makes no texture: nothing hosted, nothing generated.
    std::unique_ptr<ShaderBasedTextureGenerator> empty (dynamic_cast<ShaderBasedTextureGenerator*> (
        zek::findClass ("ShaderBasedTextureGenerator(Texture)")->createObject()));
    // The generator itself can be made even though its texture can't.
    ASSERT_NE (empty, nullptr);
    EXPECT_EQ (empty->getShader(), nullptr);
    // Generating must report failure here and not reach through the missing texture.
    TextureGenerationResult none;
    EXPECT_FALSE (empty->generate (none));
}

TEST_F (PalvoSDKTextureGeneratorKindsTest, AShaderBasedGeneratorStoresItsHostedTexturesSettingsAndLoadsThemBack)
{
    auto* cls = zek::findClass ("ShaderBasedTextureGenerator(CheckerBoardTexture)");
    ASSERT_NE (cls, nullptr);
    std::unique_ptr<ShaderBasedTextureGenerator> generator (dynamic_cast<ShaderBasedTextureGenerator*> (cls->createObject()));
    ASSERT_NE (generator, nullptr);
    auto* checker = dynamic_cast<CheckerBoardTestTexture*> (generator->getShader());
    ASSERT_NE (checker, nullptr);
    // All of these values are exact in binary, so they can pass through text and back without
    // rounding.
    checker->oddColor.setRGBA (1.0, 0.5, 0.25, 1.0);
    checker->evenColor.setRGBA (0.0, 0.0, 0.5, 0.75);
    // Differs from the generator's 48 on purpose: if the texture's own resolution were stored or
    // loaded, a 7 would show up.
    checker->resolution.width.setValue (7);
    generator->resolution.setPixelSize (48, 16);

    // Each name once: the texture's among the generator's, and the generator's own resolution
    // rather than the texture's (which the generator gives it at every frame).
    const auto state = zek::Object::exportState (*generator, true, true);
    ASSERT_NE (state, nullptr);
    // Counts how many entries have the name. Looking one up would find the first and hide a second
    // one stored by the hosted texture.
    const auto entries = [&state] (const juce::String& name)
    {
        int count = 0;

        for (int i = 0; i < state->getNumVariables(); ++i)
            count += state->getVariableName (i) == name ? 1 : 0;

        return count;
    };

    EXPECT_EQ (entries ("oddColor"), 1) << state->toText();
    EXPECT_EQ (entries ("evenColor"), 1) << state->toText();
    // Both generator and hosted texture have a variable of this name, which makes it the one that
    // could be stored twice.
    EXPECT_EQ (entries ("resolution"), 1) << state->toText();

    // A second object of the same class, with default colours, so equal colours afterwards can
    // only come from the stored text.
    std::unique_ptr<ShaderBasedTextureGenerator> loaded (dynamic_cast<ShaderBasedTextureGenerator*> (cls->createObject()));
    ASSERT_NE (loaded, nullptr);
    // Goes through the text form, so writing and parsing are covered as well as the state itself.
    load (*loaded, state->toText());
    auto* loadedChecker = dynamic_cast<CheckerBoardTestTexture*> (loaded->getShader());
    ASSERT_NE (loadedChecker, nullptr);
    EXPECT_TRUE (loadedChecker->oddColor.equals (checker->oddColor)) << loadedChecker->oddColor.toString();
    EXPECT_TRUE (loadedChecker->evenColor.equals (checker->evenColor)) << loadedChecker->evenColor.toString();
    // The generator's 48 × 16 comes back and not the 7 set on the texture.
    EXPECT_EQ (loaded->resolution.width.getValue(), 48);
    EXPECT_EQ (loaded->resolution.height.getValue(), 16);
}

TEST_F (PalvoSDKTextureGeneratorKindsTest, AGeneratorFallsBackToAUniformGeneratorOnlyWhenALibraryRegistersOne)
{
    auto generator = makeOwned<KindsTestConfigurable> ("KindsTestConfigurable");
    // Without a registered uniform generator the answer is null, which a caller has to expect.
    EXPECT_EQ (generator->getFallbackShaderClass(), nullptr);

    // Registers the class for the rest of this test only. The generator was made before it, so its
    // answer has to come from the registry as it is when asked.
    const enginetest::ScopedTestClasses plugin { "TextureGeneratorKindsTestsPlugin",
        { zek::registerClass<KindsTestUniformGeneratorClass> (pluginClassNames::uniformTextureGenerator) } };
    auto* uniform = zek::findClass (pluginClassNames::uniformTextureGenerator);
    ASSERT_NE (uniform, nullptr);
    EXPECT_EQ (generator->getFallbackShaderClass(), uniform);
}

TEST_F (PalvoSDKTextureGeneratorKindsTest, TheKindsAreAbstractAndJuceBasedGeneratorsHaveAMetaClassOnly)
{
    // The kinds that serve as bases only. Each is known by name, but its class makes no object.
    for (auto* name : { "ConfigurableResolutionTextureGenerator", "ShaderBasedTextureGenerator", "RenderedTextureGenerator",
                        "ExternalResolutionTextureGenerator", "ExternalImageTextureGenerator", "JuceBasedTextureGenerator" })
    {
        SCOPED_TRACE (name);
        auto* cls = zek::findClass (name);
        ASSERT_NE (cls, nullptr);
        EXPECT_TRUE (cls->isAbstract());
        // Creating from an abstract class gives null and doesn't fail in any other way, so callers
        // have to check the result.
        EXPECT_EQ (cls->createObject(), nullptr);
        // The empty default would come back if the attribute were missing, so each kind must have
        // it, of its own or from a base.
        EXPECT_EQ (cls->getStringAttribute ("documentExtension", {}), "compo");
    }

    EXPECT_EQ (zek::findClass ("JuceBasedTextureGenerator")->getBaseClass(), ConfigurableResolutionTextureGenerator::getStaticClass());
}

} // namespace
} // namespace palvo
