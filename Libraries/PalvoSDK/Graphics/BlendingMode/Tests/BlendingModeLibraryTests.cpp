// The BlendingMode library and its Technique sub-library, the blend shaders' variables, the
// technique cache of the standard resources, and the blending state each technique puts a
// context into.

#include "PalvoSDK/Graphics/BlendingMode.h"
#include "PalvoSDK/Graphics/BlendingMode/BlendFragmentShader.h"
#include "PalvoSDK/Graphics/BlendingMode/CustomBlendFragmentShader.h"
#include "PalvoSDK/Graphics/BlendingMode/NativeBlendingModeTechnique.h"
#include "PalvoSDK/Graphics/BlendingMode/ReplaceBlendingModeTechnique.h"
#include "PalvoSDK/Graphics/BlendingMode/ShaderBlendingModeTechnique.h"
#include "PalvoSDK/Graphics/BlendingModeTechnique.h"
#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/Tests/ClassTableTestSupport.h"
#include "PalvoSDK/Tests/JournalGraphicsContext.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"

#include "Graphics/Buffer/FrameBuffer.h"
#include "Graphics/Buffer/PixelBuffer.h"
#include "Graphics/Context/Tests/InertGraphicsContext.h"
#include "Graphics/Type/BlendingEquation.h"
#include "Graphics/Type/BlendingFactor.h"
#include "Graphics/Type/ColorRenderTargetParameters.h"
#include "Graphics/Type/FrameBufferParameters.h"
#include "Graphics/Type/PixelFormat.h"
#include "Zek/Core/Library.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <memory>
#include <optional>
#include <vector>

namespace palvo
{
namespace
{

// One expected class of the BlendingMode library. The registration test reads row i against the
// library's class i, so the rows stand in registration order and a class added to the library
// needs its row at the same position.
struct BlendingModeLibraryRow
{
    const char* name;
    const char* base;
    // Decides two expectations: what isAbstract() reports, and whether create() by this name gives
    // null.
    bool abstract;
    /** The folder of its snippet below Graphics/, or null when the class carries its base's. */
    const char* snippetFolder;
};

// A base that belongs to this library stands before the classes derived from it. The two rows with
// a null folder, the native and the shader family, are expected to report the snippet origin of
// BlendingModeTechnique.
const BlendingModeLibraryRow blendingModeLibraryRows[] =
{
    { "ReplaceBlendingModeTechnique",       "BlendingModeTechnique",        false, "BlendingMode" },
    { "NativeBlendingModeTechnique",        "BlendingModeTechnique",        true,  nullptr },
    { "ShaderBlendingModeTechnique",        "BlendingModeTechnique",        true,  nullptr },
    { "PerComponentBlendingModeTechnique",  "ShaderBlendingModeTechnique",  true,  "BlendingMode" },
    { "BlendFragmentShader",                "FragmentShader",               true,  "BlendingMode" },
    { "StraightBlendFragmentShader",        "BlendFragmentShader",          false, "BlendingMode" },
    { "AlphaPremulBlendFragmentShader",     "BlendFragmentShader",          false, "BlendingMode" },
    { "MultiplyBlendFragmentShader",        "BlendFragmentShader",          false, "BlendingMode" },
    { "ScreenBlendFragmentShader",          "BlendFragmentShader",          false, "BlendingMode" },
    { "DissolveBlendFragmentShader",        "BlendFragmentShader",          false, "BlendingMode" },
    { "CustomBlendFragmentShader",          "BlendFragmentShader",          false, "BlendingMode" },
};

/** The Technique library's classes in registration order, with their family. */
struct BlendingTechniqueRow
{
    // The class name without its "BlendingModeTechnique" ending, which the registration test
    // appends: "Darken" stands for "DarkenBlendingModeTechnique".
    const char* mode;
    // The C++ base class. It also picks the snippet interface: a PerComponentBlendingModeTechnique
    // row expects the snippet of that name, the native and shader rows both expect plain
    // BlendingModeTechnique.
    const char* base;
};

const BlendingTechniqueRow blendingTechniqueRows[] =
{
    { "Normal", "NativeBlendingModeTechnique" },            { "LinearDodge", "NativeBlendingModeTechnique" },
    { "Screen", "NativeBlendingModeTechnique" },            { "Multiply", "NativeBlendingModeTechnique" },
    { "Dissolve", "NativeBlendingModeTechnique" },          { "Darken", "ShaderBlendingModeTechnique" },
    { "ColorBurn", "PerComponentBlendingModeTechnique" },   { "LinearBurn", "PerComponentBlendingModeTechnique" },
    { "DarkerColor", "ShaderBlendingModeTechnique" },       { "Lighten", "ShaderBlendingModeTechnique" },
    { "ColorDodge", "PerComponentBlendingModeTechnique" },  { "LighterColor", "ShaderBlendingModeTechnique" },
    { "Overlay", "PerComponentBlendingModeTechnique" },     { "SoftLight", "PerComponentBlendingModeTechnique" },
    { "HardLight", "PerComponentBlendingModeTechnique" },   { "VividLight", "PerComponentBlendingModeTechnique" },
    { "LinearLight", "PerComponentBlendingModeTechnique" }, { "PinLight", "PerComponentBlendingModeTechnique" },
    { "HardMix", "PerComponentBlendingModeTechnique" },     { "Difference", "ShaderBlendingModeTechnique" },
    { "Exclusion", "ShaderBlendingModeTechnique" },         { "Subtract", "ShaderBlendingModeTechnique" },
    { "Divide", "PerComponentBlendingModeTechnique" },      { "Hue", "ShaderBlendingModeTechnique" },
    { "Saturation", "ShaderBlendingModeTechnique" },        { "Color", "ShaderBlendingModeTechnique" },
    { "Luminosity", "ShaderBlendingModeTechnique" },        { "Alpha", "ShaderBlendingModeTechnique" },
};

/** A mode's technique class, from its element name: "linearDodge" gives "LinearDodgeBlendingModeTechnique". */
juce::String blendingTechniqueClassFromModeName (const juce::String& modeName)
{
    // Only the first letter is raised and the rest is kept as it is, so an inner capital survives:
    // "linearDodge" splits into "l" and "inearDodge" and becomes "LinearDodge" before the ending
    // is added.
    return modeName.substring (0, 1).toUpperCase() + modeName.substring (1) + "BlendingModeTechnique";
}

//==============================================================================
/** A context that notes the blending state it is put into. */
class BlendingStateRecordingContext : public graphics::test::InertGraphicsContext
{
public:
    // The six arguments of setBlending as one value, so that a test can compare a whole state at
    // once.
    struct State
    {
        // The order is that of setBlending's parameters. States are built by position, so swapping
        // two members here would silently swap their meaning in every braced State.
        int rgbEquation, alphaEquation, sourceRgb, destinationRgb, sourceAlpha, destinationAlpha;
        bool operator== (const State& o) const
        {
            // Each member is compared by hand. A member added to the struct has to be added here
            // too, or two states that differ only in it would count as equal.
            return rgbEquation == o.rgbEquation && alphaEquation == o.alphaEquation && sourceRgb == o.sourceRgb
                && destinationRgb == o.destinationRgb && sourceAlpha == o.sourceAlpha && destinationAlpha == o.destinationAlpha;
        }
    };

    /** The last setBlending, or none after disableBlending. */
    std::optional<State> blending;
    // Counts setBlending and disableBlending together and is never set back, so a test takes the
    // count before a step and compares it afterwards.
    int calls = 0;

    void setBlending (int rgbEquation, int alphaEquation, int sourceRgb, int destinationRgb, int sourceAlpha,
                      int destinationAlpha) override
    {
        ++calls;
        // Replaces the earlier state as a whole; only the last call can be seen.
        blending = State { rgbEquation, alphaEquation, sourceRgb, destinationRgb, sourceAlpha, destinationAlpha };
    }

    void disableBlending() override
    {
        ++calls;
        // An empty optional means blending is off, but it is also how a fresh context starts. A
        // test that wants to see blending being turned off therefore calls setBlending first.
        blending.reset();
    }
};

/** A frame buffer described by parameters, whose 2D render targets are fake pixels of their
    description's alpha form. */
class BlendingReplaceFakeFrameBuffer : public graphics::FrameBuffer
{
public:
    /** One render target of targetType (none when targetType is negative). */
    BlendingReplaceFakeFrameBuffer (int targetType, bool premultiplied)
    {
        // A negative type leaves the list of render targets empty and pixels null, which gives a
        // frame buffer that exists but has nothing to draw into.
        if (targetType >= 0)
        {
            // The premultiplied flag goes into the description here and into the fake pixels
            // below, so both tell the same story whichever of them a technique asks.
            parameters.addColorRenderTarget (targetType, 4, 0, premultiplied, false, 0);
            // The pixels are made for every non-negative type, also for plain buffers and buffer
            // arrays. getPixel2dBuffer() is what keeps them hidden for those.
            pixels = std::make_unique<test::FakePixels> (4, 4, premultiplied ? test::FakePixelsAlpha::premultiplied
                                                                            : test::FakePixelsAlpha::straight);
        }
    }

    bool bind() override                            { return true; }
    void unbind() override {}
    const graphics::FrameBufferParameters& getParameters() const override   { return parameters; }
    void setCubeFace (int) override {}
    void setMipmapLevel (int) override {}
    int getMipmapLevel() const override             { return 0; }
    int getNumRenderTargets() const override        { return parameters.renderTargets.getNumElements(); }
    // Hands out the fake pixels only for index 0 of a frame buffer whose first target is a
    // pixel2dBuffer, and null otherwise. The frame buffer keeps ownership, so the pointer is good
    // only as long as the frame buffer lives.
    graphics::Pixel2dBuffer* getPixel2dBuffer (int index) override
    {
        // The count is tested first, because without a render target there is no element 0 to read
        // the type from.
        const bool isTwoDimensional = parameters.renderTargets.getNumElements() > 0
            && parameters.renderTargets.getTypedElement (0)->targetType.getValue() == graphics::RenderTargetType::pixel2dBuffer;
        return index == 0 && isTwoDimensional ? pixels.get() : nullptr;
    }
    graphics::Pixel2dBufferArray* getPixel2dBufferArray (int) override  { return nullptr; }
    graphics::PixelCubeMapBuffer* getPixelCubeMapBuffer (int) override  { return nullptr; }
    // The copies do nothing: the tests look at the description and the alpha form of the target,
    // not at its content.
    void copyColorTo (int, FrameBuffer&, int, bool) override {}
    void copyTo (int, FrameBuffer&, int) override {}
    void copyDepthTo (FrameBuffer&) override {}
    void copyToPixelCubeMapBuffer (int, graphics::PixelCubeMapBuffer&, int, int) override {}
    void copyToPixel2dBuffer (int, graphics::Pixel2dBuffer&, int) override {}

    // Filled once in the constructor. getNumRenderTargets() and getPixel2dBuffer() both read it,
    // so the count and the buffer handed out cannot disagree with the description.
    graphics::FrameBufferParameters parameters;
    std::unique_ptr<test::FakePixels> pixels;
};

using PalvoSDKBlendingModeLibraryTest = test::SdkObjectModelTest;

//==============================================================================
TEST_F (PalvoSDKBlendingModeLibraryTest, TheLibraryRegistersTheFamiliesAndShadersThenTheTechniquesEachWithItsSnippet)
{
    auto* library = zek::TopLevelLibrary::getInstance()->findLibraryByPath ("PalvoSDK/Graphics/BlendingMode");
    ASSERT_NE (library, nullptr);
    // This has to stop the test when it fails, since the loop below uses the library's class count
    // as an index into the rows.
    ASSERT_EQ (library->getNumClasses(), (int) std::size (blendingModeLibraryRows));

    for (int i = 0; i < library->getNumClasses(); ++i)
    {
        const auto& row = blendingModeLibraryRows[i];
        SCOPED_TRACE (row.name);
        auto* cls = zek::findClass (row.name);
        ASSERT_NE (cls, nullptr);
        // Finding the class by name shows that it is registered; finding the same class at index i
        // also pins its place in the order.
        EXPECT_EQ (library->getClassAt (i), cls);
        EXPECT_EQ (cls->getBaseClass(), zek::findClass (row.base));
        EXPECT_EQ (cls->isAbstract(), row.abstract);
        // An abstract class must give null and a concrete one an object, so the two sides are
        // compared as booleans. The object made for this is deleted at the end of the statement if
        // there is one.
        EXPECT_EQ (create (row.name) == nullptr, row.abstract);

        // A class without a snippet of its own carries the one of its base.
        const auto origin = cls->getStringAttribute ("shaderSourceCodeOrigin", {});
        // For the row "StraightBlendFragmentShader" this gives
        // "Libraries/PalvoSDK/Graphics/BlendingMode/StraightBlendFragmentShader.pglsl". With a
        // null folder the attribute of the base class is the expected value instead.
        const auto expectedOrigin = row.snippetFolder != nullptr
            ? "Libraries/PalvoSDK/Graphics/" + juce::String (row.snippetFolder) + "/" + row.name + ".pglsl"
            : zek::findClass (row.base)->getStringAttribute ("shaderSourceCodeOrigin", {});
        // Only the end is compared, so whatever folder stands before "Libraries/" makes no
        // difference.
        EXPECT_TRUE (origin.endsWith (expectedOrigin)) << origin;
    }

    ASSERT_EQ (library->getNumSubLibraries(), 1);
    auto* techniques = library->getSubLibrary (0);
    EXPECT_EQ (techniques->getLibraryName(), "Technique");
    // As above, equal counts are what keeps the row index of the following loop in range.
    ASSERT_EQ (techniques->getNumClasses(), (int) std::size (blendingTechniqueRows));

    for (int i = 0; i < techniques->getNumClasses(); ++i)
    {
        const auto& row = blendingTechniqueRows[i];
        const auto name = juce::String (row.mode) + "BlendingModeTechnique";
        SCOPED_TRACE (name);
        auto* cls = zek::findClass (name);
        ASSERT_NE (cls, nullptr);
        EXPECT_EQ (techniques->getClassAt (i), cls);
        EXPECT_EQ (cls->getBaseClass(), zek::findClass (row.base));

        auto technique = create (name);
        // Fails for a null object as well as for one of another type, so it also shows that each
        // technique in the table can be made by name.
        ASSERT_NE (dynamic_cast<BlendingModeTechnique*> (technique.get()), nullptr);

        // Every technique carries its own snippet beside it, a struct of its name on the interface
        // of its family.
        const auto origin = cls->getStringAttribute ("shaderSourceCodeOrigin", {});
        EXPECT_TRUE (origin.endsWith ("Libraries/PalvoSDK/Graphics/BlendingMode/Technique/" + name + ".pglsl")) << origin;
        const auto snippet = cls->getStringAttribute ("shaderSourceCode", {});
        // ColorBurn has to contain "struct ColorBurnBlendingModeTechnique :
        // PerComponentBlendingModeTechnique". Darken derives from ShaderBlendingModeTechnique in
        // C++, yet its struct has to name BlendingModeTechnique, because the shader family has no
        // snippet of its own.
        const juce::String family = juce::String (row.base) == "PerComponentBlendingModeTechnique" ? row.base : "BlendingModeTechnique";
        EXPECT_TRUE (snippet.contains ("#include \"" + family + ".pglsl\"")) << snippet;
        EXPECT_TRUE (snippet.contains ("struct " + name + " : " + family)) << snippet;
    }

    // Vivid light is color burn and color dodge: it holds one of each and calls them, so that the
    // three formulas stay one.
    const auto vivid = zek::findClass ("VividLightBlendingModeTechnique")->getStringAttribute ("shaderSourceCode", {});

    // These are plain text matches, so even a changed space or a renamed member in the vivid light
    // snippet fails here.
    for (auto* part : { "#include \"ColorBurnBlendingModeTechnique.pglsl\"", "#include \"ColorDodgeBlendingModeTechnique.pglsl\"",
                        "ColorBurnBlendingModeTechnique colorBurn;", "ColorDodgeBlendingModeTechnique colorDodge;",
                        "return colorBurn.computeComponent(", "return colorDodge.computeComponent(" })
        EXPECT_TRUE (vivid.contains (part)) << part;
}

TEST_F (PalvoSDKBlendingModeLibraryTest, RemovingTheSdkTakesTheTechniquesAndShadersWithIt)
{
    // Without a class to begin with, the null checks after the removal would prove nothing.
    ASSERT_NE (ReplaceBlendingModeTechnique::getStaticClass(), nullptr);

    zek::TopLevelLibrary::getInstance()->resetDefaultObjects();
    zek::TopLevelLibrary::getInstance()->removeLibrary ("PalvoSDK");

    // The names come from the BlendingMode library and from its Technique sub-library, Normal and
    // Alpha being of the latter, so removing the top library has to reach the nested one.
    for (auto* name : { "ReplaceBlendingModeTechnique", "BlendFragmentShader", "CustomBlendFragmentShader",
                        "NormalBlendingModeTechnique", "AlphaBlendingModeTechnique", "PerComponentBlendingModeTechnique" })
        EXPECT_EQ (zek::findClass (name), nullptr) << name;

    // The static accessors must give null too, rather than go on returning a pointer to a class
    // that has been removed.
    EXPECT_EQ (ReplaceBlendingModeTechnique::getStaticClass(), nullptr);
    EXPECT_EQ (BlendFragmentShader::getStaticClass(), nullptr);
    EXPECT_EQ (ShaderBlendingModeTechnique::getStaticClass(), nullptr);
}

TEST_F (PalvoSDKBlendingModeLibraryTest, BlendShadersDeclareTheColourShaderModifiersAndClampAndTheCustomOneItsTargetAndTechnique)
{
    // Pairs of variable name and class name. The list serves twice: as the variables
    // BlendFragmentShader declares itself, and as those each concrete shader must have inherited.
    const std::vector<test::DeclaredVariable> inherited
    {
        { "colorShader", "WeakPointer(FragmentColorShader)" },
        { "fragmentModifiers", "Selection(FragmentModifier)" },
        { "clampColor", "Boolean" },
    };

    test::expectOwnVariables (*BlendFragmentShader::getStaticClass(), nullptr, inherited);

    for (auto* name : { "StraightBlendFragmentShader", "AlphaPremulBlendFragmentShader", "MultiplyBlendFragmentShader",
                        "ScreenBlendFragmentShader", "DissolveBlendFragmentShader", "CustomBlendFragmentShader" })
    {
        SCOPED_TRACE (name);
        auto created = create (name);
        // A second view of the same object: created keeps the ownership and gives access by
        // variable name, shader gives access to the typed members.
        auto* shader = dynamic_cast<BlendFragmentShader*> (created.get());
        ASSERT_NE (shader, nullptr);

        // Made by name: no colour shader, no modifier, clamping on; the inherited variables are the
        // shader's own objects of their declared classes.
        EXPECT_EQ (shader->colorShader.get(), nullptr);
        EXPECT_TRUE (shader->fragmentModifiers.isEmpty());
        EXPECT_TRUE (shader->clampColor.getValue());
        // The custom shader adds previousTarget and blendingMode to the three inherited variables,
        // which makes five; the other shaders add none.
        EXPECT_EQ (shader->getNumVariables(), juce::String (name) == "CustomBlendFragmentShader" ? 5 : 3);

        for (auto& variable : inherited)
        {
            auto* object = created->findVariable (variable.first);
            ASSERT_NE (object, nullptr) << variable.first;
            // Each shader must own its variables itself. A variable shared with the class or with
            // another shader would have a different parent.
            EXPECT_EQ (object->getParent(), created.get());
            EXPECT_EQ (object->getClass(), zek::findClass (variable.second)) << variable.first;
        }
    }

    auto custom = create ("CustomBlendFragmentShader");
    test::expectOwnVariables (*CustomBlendFragmentShader::getStaticClass(), custom.get(),
                              { { "previousTarget", "WeakPointer(Texture)" },
                                { "blendingMode", "WeakPointer(ShaderBlendingModeTechnique)" } });
}

TEST_F (PalvoSDKBlendingModeLibraryTest, EveryModeButPassThroughMakesTheTechniqueNamedAfterIt)
{
    // The names of the modes are needed to derive the expected class names, and only the
    // enumeration class gives access to them.
    auto* modes = dynamic_cast<zek::EnumerationClass*> (BlendingMode::getStaticClass());
    ASSERT_NE (modes, nullptr);

    // The value serves as the element index as well, so the enumeration's elements have to stand
    // in the order of their values. numModes is one past the last mode.
    for (int value = 1; value < BlendingMode::numModes; ++value)
    {
        const auto expected = blendingTechniqueClassFromModeName (modes->getElement (value).name);
        SCOPED_TRACE (expected);
        EXPECT_EQ (juce::String (getBlendingModeTechniqueClassName (value)), expected);

        auto technique = GraphicsStandardResources::createBlendingModeTechnique (value);
        ASSERT_NE (technique, nullptr);
        EXPECT_EQ (technique->getClassName(), expected);
        // The static factory leaves the technique without a parent and the caller owns it. The
        // cache test below expects the opposite, where the resources are the parent.
        EXPECT_EQ (technique->getParent(), nullptr);
        EXPECT_NE (technique->getFragmentShader(), nullptr);
    }

    // Covers the mode that has no technique, the first value past the end, a negative one and one
    // far outside. The name and the factory both have to answer null.
    for (int value : { (int) BlendingMode::passThrough, (int) BlendingMode::numModes, -1, 1000 })
    {
        EXPECT_EQ (getBlendingModeTechniqueClassName (value), nullptr) << value;
        EXPECT_EQ (GraphicsStandardResources::createBlendingModeTechnique (value), nullptr) << value;
    }
}

TEST_F (PalvoSDKBlendingModeLibraryTest, TheCacheMakesATechniqueOnceKeepsItUntilReleaseAndHasNoneForAModeWithout)
{
    GraphicsStandardResources resources;
    EXPECT_EQ (resources.getNumBlendingModeTechniqueEntries(), 0);

    auto* alpha = resources.getBlendingModeTechnique (BlendingMode::alpha);
    ASSERT_NE (alpha, nullptr);
    EXPECT_EQ (alpha->getClassName(), "AlphaBlendingModeTechnique");
    EXPECT_EQ (alpha->getParent(), &resources);
    // The count is of entries, not of techniques made: a single request for alpha already gives
    // 30, since the cache grows far enough to hold the entry of that value.
    EXPECT_EQ (resources.getNumBlendingModeTechniqueEntries(), 30);
    // The second request must return the same object, which shows that the technique is kept and
    // not made anew.
    EXPECT_EQ (resources.getBlendingModeTechnique (BlendingMode::alpha), alpha);

    // A smaller value fills its entry without shrinking the cache.
    auto* normal = resources.getBlendingModeTechnique (BlendingMode::normal);
    ASSERT_NE (normal, nullptr);
    EXPECT_EQ (normal->getClassName(), "NormalBlendingModeTechnique");
    EXPECT_EQ (resources.getNumBlendingModeTechniqueEntries(), 30);

    // A value without technique gets none and leaves the cache as it was.
    for (int value : { (int) BlendingMode::passThrough, (int) BlendingMode::numModes, -1 })
    {
        EXPECT_EQ (resources.getBlendingModeTechnique (value), nullptr) << value;
        EXPECT_EQ (resources.getNumBlendingModeTechniqueEntries(), 30) << value;
    }

    // Releasing deletes the techniques and empties the cache; the next request makes a new one.
    zek::ObjectWeakPointer watch (alpha);
    graphics::test::InertGraphicsContext context;
    // From here on alpha and normal point to deleted objects. Only the weak pointer may still be
    // asked, as it turns null when its object goes.
    resources.releaseGraphicsResources (context);
    EXPECT_EQ (watch.get(), nullptr);
    EXPECT_EQ (resources.getNumBlendingModeTechniqueEntries(), 0);

    // The new pointer is not compared with the old one, because a new object may happen to get the
    // address of the deleted one.
    auto* again = resources.getBlendingModeTechnique (BlendingMode::alpha);
    ASSERT_NE (again, nullptr);
    EXPECT_EQ (again->getClassName(), "AlphaBlendingModeTechnique");
    EXPECT_EQ (resources.getNumBlendingModeTechniqueEntries(), 30);
    resources.releaseGraphicsResources (context);
}

TEST_F (PalvoSDKBlendingModeLibraryTest, ReleasingTheResourcesFromTheirContextReleasesTheTechniquesToo)
{
    GraphicsStandardResources resources;
    graphics::test::InertGraphicsContext context, other;
    // Ties the resources to this context, which is what lets release() below tell its own context
    // from another.
    ASSERT_TRUE (resources.initialize (context));

    // The resources own the technique; the test holds only a weak pointer, so watching it does not
    // keep it alive.
    zek::ObjectWeakPointer watch (resources.getBlendingModeTechnique (BlendingMode::multiply));
    ASSERT_NE (watch.get(), nullptr);

    // Another context's release leaves them be.
    resources.release (other);
    EXPECT_NE (watch.get(), nullptr);

    resources.release (context);
    EXPECT_EQ (watch.get(), nullptr);
    // Releasing also unties the resources from their context.
    EXPECT_EQ (resources.getContext(), nullptr);
}

//==============================================================================
TEST_F (PalvoSDKBlendingModeLibraryTest, NativeTechniquesTurnBlendingOnWithTheirFactorsAndHandOutTheirShader)
{
    using F = graphics::BlendingFactor;
    const auto add = (int) graphics::BlendingEquation::add;

    // Holds only the colour factors, as the equations and the alpha factors are the same for all
    // five techniques and stand in the comparison below.
    struct Case { const char* technique; int sourceRgb, destinationRgb; const char* shader; };
    // With source 0.8, source alpha 0.25 and destination 0.4, Normal gives 0.8 * 0.25 + 0.4 * 0.75
    // = 0.5 and LinearDodge gives 0.2 + 0.4 = 0.6. Both use the straight shader because the source
    // alpha factor does the multiplying; a premultiplied colour would be multiplied by its alpha
    // twice.
    const Case cases[] =
    {
        { "NormalBlendingModeTechnique",      F::sourceAlpha,               F::oneMinusSourceAlpha, "StraightBlendFragmentShader" },
        { "LinearDodgeBlendingModeTechnique", F::sourceAlpha,               F::one,                 "StraightBlendFragmentShader" },
        { "MultiplyBlendingModeTechnique",    F::oneMinusDestinationAlpha,  F::source1Color,        "MultiplyBlendFragmentShader" },
        { "ScreenBlendingModeTechnique",      F::one,                       F::source1Color,        "ScreenBlendFragmentShader" },
        { "DissolveBlendingModeTechnique",    F::sourceAlpha,               F::oneMinusSourceAlpha, "DissolveBlendFragmentShader" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.technique);
        auto created = create (c.technique);
        auto* technique = dynamic_cast<NativeBlendingModeTechnique*> (created.get());
        ASSERT_NE (technique, nullptr);

        BlendingStateRecordingContext context;
        BlendingReplaceFakeFrameBuffer frameBuffer (graphics::RenderTargetType::pixel2dBuffer, false);

        // The frame buffer does not matter.
        for (auto* target : { static_cast<graphics::FrameBuffer*> (nullptr), static_cast<graphics::FrameBuffer*> (&frameBuffer) })
        {
            technique->apply (context, target);
            // Has to stop the test on failure, because the next line reads the optional's value.
            ASSERT_TRUE (context.blending.has_value());
            // The alpha factors make coverage add up: source alpha 0.25 over destination alpha 0.5
            // gives 0.25 + 0.5 * 0.75 = 0.625.
            EXPECT_TRUE (*context.blending == (BlendingStateRecordingContext::State { add, add, c.sourceRgb, c.destinationRgb,
                                                                                        F::one, F::oneMinusSourceAlpha }));
        }

        auto* shader = technique->getFragmentShader();
        ASSERT_NE (shader, nullptr);
        EXPECT_EQ (shader->getClassName(), c.shader);
        // The technique is the shader's parent and hands out the same shader on each call, so a
        // caller must not delete it or keep it longer than the technique.
        EXPECT_EQ (shader->getParent(), technique);
        EXPECT_EQ (technique->getFragmentShader(), shader);

        // Nothing to undo after the draw, nothing held on the context.
        const auto callsBefore = context.calls;
        technique->finish (context);
        technique->releaseContextObjects (context);
        EXPECT_EQ (context.calls, callsBefore);
    }
}

TEST_F (PalvoSDKBlendingModeLibraryTest, ReplacingTurnsBlendingOffAndPremultipliesOnlyForAPremultipliedOrTheDefaultTarget)
{
    // One technique goes through all the cases, so each apply() has to work out the premultiplying
    // state afresh and may not carry over that of the case before.
    ReplaceBlendingModeTechnique technique;
    BlendingStateRecordingContext context;
    // Puts some state into the context, so that the first apply() has something to turn off. The
    // numbers themselves are not checked.
    context.setBlending (0, 0, 1, 1, 1, 1);

    // No targetType means no frame buffer at all, which is the default one; -1 means a frame
    // buffer object without a render target.
    struct Case { const char* name; std::optional<int> targetType; bool premultipliedTarget; bool premultiplies; };
    // The premultiplied flag counts only for a 2D target. The plain buffer row has it set, but
    // getPixel2dBuffer() gives null there, so the straight shader is expected. The default frame
    // buffer is repeated last to see the technique switch back to premultiplying after cases that
    // did not.
    const Case cases[] =
    {
        { "default frame buffer",              std::nullopt,                                  false, true },
        { "straight 2D target",                graphics::RenderTargetType::pixel2dBuffer,     false, false },
        { "premultiplied 2D target",           graphics::RenderTargetType::pixel2dBuffer,     true,  true },
        { "no render target",                  -1,                                            true,  false },
        { "plain buffer target",               graphics::RenderTargetType::buffer,            true,  false },
        { "2D buffer array target",            graphics::RenderTargetType::pixel2dBufferArray, true, false },
        { "default frame buffer once more",    std::nullopt,                                  false, true },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Stays null for the default frame buffer, and that null is what apply() receives.
        std::unique_ptr<BlendingReplaceFakeFrameBuffer> frameBuffer;
        if (c.targetType.has_value())
            frameBuffer = std::make_unique<BlendingReplaceFakeFrameBuffer> (*c.targetType, c.premultipliedTarget);

        // This must come before isPremultiplying() and getFragmentShader(), as both answer for the
        // target that was applied last.
        technique.apply (context, frameBuffer.get());
        EXPECT_FALSE (context.blending.has_value());
        EXPECT_EQ (technique.isPremultiplying(), c.premultiplies);

        auto* shader = technique.getFragmentShader();
        ASSERT_NE (shader, nullptr);
        EXPECT_EQ (shader->getClassName(), c.premultiplies ? "AlphaPremulBlendFragmentShader" : "StraightBlendFragmentShader");
        // Holds for either shader: whichever one is handed out belongs to the technique.
        EXPECT_EQ (shader->getParent(), &technique);
    }
}

TEST_F (PalvoSDKBlendingModeLibraryTest, AShaderTechniqueTurnsBlendingOffAndItsShaderNamesTheTechnique)
{
    // Darken stands in for the shader family, whose own class is abstract and cannot be made.
    auto created = create ("DarkenBlendingModeTechnique");
    auto* technique = dynamic_cast<ShaderBlendingModeTechnique*> (created.get());
    ASSERT_NE (technique, nullptr);

    BlendingStateRecordingContext context;
    // Blending is on at first, so that an empty state after apply() can only come from the
    // technique turning it off.
    context.setBlending (0, 0, 1, 1, 1, 1);
    technique->apply (context, nullptr);
    EXPECT_FALSE (context.blending.has_value());

    auto* shader = dynamic_cast<CustomBlendFragmentShader*> (technique->getFragmentShader());
    ASSERT_NE (shader, nullptr);
    EXPECT_EQ (shader->getParent(), technique);
    // The shader points back to the technique that owns it, which is how it knows whose blend
    // formula to use.
    EXPECT_EQ (shader->blendingMode.get(), technique);
}

} // namespace
} // namespace palvo
