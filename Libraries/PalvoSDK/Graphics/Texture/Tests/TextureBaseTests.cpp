// The texture base on the processor: the Texture library's table and snippets, the lookup-cost walk
// (declared costs, numbers of lookups, empty and looping pointers), the helpers' drawing-state stack,
// and the choice of alpha interpreters for pixel formats.

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/Graphics/Texture/AlphaInterpreter.h"
#include "PalvoSDK/Graphics/Texture/HelpersTexture.h"
#include "PalvoSDK/Graphics/Texture/ModifyPositionTexture.h"
#include "PalvoSDK/Graphics/Texture/Sampler2dTexture.h"
#include "PalvoSDK/Graphics/Texture/Texture.h"
#include "PalvoSDK/Graphics/Texture/UniformTexture.h"
#include "PalvoSDK/Graphics/Transform2d.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"

#include "Graphics/Type/PixelFormat.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <memory>
#include <vector>

namespace palvo
{
namespace
{

//==============================================================================
/** The Texture library's table: every class in its fixed order, with its base and whether it is
    abstract. Classes still being built have no registration yet; the others come in this order. */
struct TextureBaseLibraryRow
{
    const char* name;
    const char* base;
    // Checked twice in the walk below: against isAbstract() of the registered class, and against
    // create(), which must give back null for exactly the abstract rows.
    bool abstract;
};

// The order matters as well as the content: the first test matches registered classes to rows in
// one forward pass. A new class needs its row at the place where it is registered, not at the end
// by default.
const TextureBaseLibraryRow textureBaseLibraryRows[] =
{
    { "AlphaInterpreter",              "Object",           true  },
    { "IgnoreAlphaInterpreter",        "AlphaInterpreter", false },
    { "StraightAlphaInterpreter",      "AlphaInterpreter", false },
    { "PremultipliedAlphaInterpreter", "AlphaInterpreter", false },
    { "Texture",                       "Object",           true  },
    { "LeafTexture",                   "Texture",          true  },
    { "DecoratorTexture",              "Texture",          true  },
    { "HelpersTexture",                "DecoratorTexture", false },
    { "SingleComponentTexture",        "LeafTexture",      true  },
    { "UniformTexture",                "Texture",          false },
    { "Sampler2dTexture",              "LeafTexture",      false },
    { "SamplerRectangleTexture",       "LeafTexture",      false },
    { "ModifyPositionTexture",         "Texture",          false },
    { "HelpersTextureWithOpacity",     "HelpersTexture",   false },
    { "ApplyMaskTexture",              "Texture",          false },
    { "UVTexture",                     "Texture",          false },
    { "ApplyUVMapTexture",             "Texture",          false },
    { "ExtractedTexture",              "DecoratorTexture", false },
    { "DepthMap",                      "Object",           true  },
    { "EmptyDepthMap",                 "DepthMap",         false },
    { "Sampler2dDepthMap",             "DepthMap",         false },
    { "DirectionalMap",                "Object",           true  },
    { "SamplerCubeDirectionalMap",     "DirectionalMap",   false },
    { "Texture3d",                     "Element",          true  },
    { "Sampler3dTexture",              "Texture3d",        false },
    { "StereoscopicMerger",            "Texture",          true  },
    { "BRDFIntegrationMapTexture",     "Texture",          false },
};

/** The classes of this part of the module, by their static slots. */
const struct { const char* name; zek::Class* (*slot)(); } textureBaseOwnSlots[] =
{
    { "AlphaInterpreter",              &AlphaInterpreter::getStaticClass },
    { "IgnoreAlphaInterpreter",        &IgnoreAlphaInterpreter::getStaticClass },
    { "StraightAlphaInterpreter",      &StraightAlphaInterpreter::getStaticClass },
    { "PremultipliedAlphaInterpreter", &PremultipliedAlphaInterpreter::getStaticClass },
    { "Texture",                       &Texture::getStaticClass },
    { "LeafTexture",                   &LeafTexture::getStaticClass },
    { "DecoratorTexture",              &DecoratorTexture::getStaticClass },
};

using PalvoSDKTextureLibraryTest = test::SdkObjectModelTest;

TEST_F (PalvoSDKTextureLibraryTest, TheLibraryRegistersItsClassesInTableOrderAndEachAnswersItsSnippet)
{
    auto* library = zek::TopLevelLibrary::getInstance()->findLibraryByPath ("PalvoSDK/Graphics/Texture");
    ASSERT_NE (library, nullptr);
    EXPECT_EQ (library->getLibraryName(), "Texture");
    EXPECT_EQ (library->getNumSubLibraries(), 0);

    // The library's classes are the table's, in its order (the rows still to come are passed over).
    size_t row = 0;

    // The row index lives outside this loop and only grows. It isn't advanced after a match,
    // because the next class differs from the matched one and the inner loop steps over that row
    // by itself.
    for (int i = 0; i < library->getNumClasses(); ++i)
    {
        auto* cls = library->getClassAt (i);

        // Skips rows whose name doesn't resolve to this class. With AlphaInterpreter matched at
        // row 0, the next class, IgnoreAlphaInterpreter, fails at row 0 and stops at row 1. A
        // class that comes too early or isn't in the table runs the index to the end, as earlier
        // rows are never looked at again.
        while (row < std::size (textureBaseLibraryRows) && zek::findClass (textureBaseLibraryRows[row].name) != cls)
            ++row;

        // Has to stop the test here, since the next line indexes the table with this row.
        ASSERT_LT (row, std::size (textureBaseLibraryRows)) << cls->getName() << " is out of the table's order";
        const auto& expected = textureBaseLibraryRows[row];
        SCOPED_TRACE (expected.name);
        EXPECT_EQ (cls->getBaseClass(), zek::findClass (expected.base));
        EXPECT_EQ (cls->isAbstract(), expected.abstract);
        EXPECT_EQ (create (expected.name) == nullptr, expected.abstract);

        // A class with a snippet of its own carries it as the file beside the class holds it, the
        // code before its origin (after what a base outside the module declares).
        const juce::File besideTheClass (juce::String (ZEK_SOURCE_ROOT) + "/Libraries/PalvoSDK/Graphics/Texture/" + expected.name + ".pglsl");

        // The presence of the file decides whether a class needs a snippet, so a class without a
        // .pglsl beside it passes with the checks above alone.
        if (besideTheClass.existsAsFile())
        {
            // Positions are searched for rather than fixed at 0 and 1, as an inherited attribute
            // may come first. Starting at -1 makes a missing pair fail both checks: -1 is not >=
            // 0, and an origin of -1 is not the expected code + 1 = 0.
            int code = -1, origin = -1;

            for (int a = 0; a < cls->getNumAttributes(); ++a)
            {
                if (cls->getAttributeNameAt (a) == "shaderSourceCode")        code = a;
                if (cls->getAttributeNameAt (a) == "shaderSourceCodeOrigin")  origin = a;
            }

            EXPECT_GE (code, 0);
            EXPECT_EQ (origin, code + 1);
            EXPECT_TRUE (cls->getStringAttribute ("shaderSourceCodeOrigin", {}).endsWith (juce::String ("Libraries/PalvoSDK/Graphics/Texture/") + expected.name + ".pglsl"));
            // Compares the whole text, so a snippet edited on disk without rebuilding what is
            // registered shows up here.
            EXPECT_EQ (cls->getStringAttribute ("shaderSourceCode", {}), besideTheClass.loadFileAsString());
        }
    }

    for (const auto& own : textureBaseOwnSlots)
    {
        SCOPED_TRACE (own.name);
        // Comes before the comparison with the slot, because an unregistered class and an unfilled
        // slot could both be null and would then count as equal.
        ASSERT_NE (zek::findClass (own.name), nullptr);
        ASSERT_EQ (own.slot(), zek::findClass (own.name));
        // For these classes the positions are fixed: the snippet is the first attribute and its
        // origin the second, with nothing before them.
        EXPECT_EQ (own.slot()->getAttributeNameAt (0), "shaderSourceCode");
        EXPECT_EQ (own.slot()->getAttributeNameAt (1), "shaderSourceCodeOrigin");
        EXPECT_EQ (own.slot()->getLibrary(), library);
        EXPECT_NE (own.slot()->getStringAttribute ("shaderSourceCode", {}), juce::String());
    }

    // Every texture class inherits "creatableInteractively" = false; interpreters declare none.
    for (auto* name : { "Texture", "LeafTexture", "DecoratorTexture", "HelpersTexture", "UniformTexture", "Sampler2dTexture" })
        EXPECT_FALSE (zek::findClass (name)->getBooleanAttribute ("creatableInteractively", true)) << name;
    // The fallback is true here and in the loop above. A false up there can therefore only come
    // from a declared value, while an interpreter without the attribute hands the fallback back.
    EXPECT_TRUE (IgnoreAlphaInterpreter::getStaticClass()->getBooleanAttribute ("creatableInteractively", true));

    // Each concrete interpreter's snippet is a struct on the interface, which it includes.
    for (auto* name : { "IgnoreAlphaInterpreter", "StraightAlphaInterpreter", "PremultipliedAlphaInterpreter" })
    {
        // The name is used to build the expected text, so the struct in the snippet must be
        // spelled exactly like the registered class, including the single spaces around the colon.
        const auto source = zek::findClass (name)->getStringAttribute ("shaderSourceCode", {});
        EXPECT_TRUE (source.contains ("struct " + juce::String (name) + " : AlphaInterpreter")) << name;
        EXPECT_TRUE (source.contains ("#include \"AlphaInterpreter.pglsl\"")) << name;
    }

    // The bases' variables, bound by name to their snippets' members.
    auto* leaf = LeafTexture::getStaticClass();
    auto* decorator = DecoratorTexture::getStaticClass();
    // The counts are asserted first because the lines after them read the declaration at index 0.
    // Exactly one variable is expected on each base, so adding another means changing this test
    // too.
    ASSERT_EQ (leaf->getNumVariables(), 1);
    EXPECT_EQ (leaf->getVariableDeclarationAt (0)->getName(), "resolution");
    ASSERT_EQ (decorator->getNumVariables(), 1);
    EXPECT_EQ (decorator->getVariableDeclarationAt (0)->getName(), "texture");
    EXPECT_EQ (PremultipliedAlphaInterpreter::getStaticClass()->getVariableDeclarationAt (0)->getName(), "mattedWithColor");
}

TEST_F (PalvoSDKTextureLibraryTest, RemovingTheLibraryClearsEveryClassSlot)
{
    auto* graphicsLibrary = zek::TopLevelLibrary::getInstance()->findLibraryByPath ("PalvoSDK/Graphics");
    ASSERT_NE (graphicsLibrary, nullptr);
    // Proves that a slot is filled before the removal. Without it, the null checks below would
    // also pass if the library had never been registered.
    ASSERT_NE (Texture::getStaticClass(), nullptr);

    // The removal goes through the parent library and takes the child's plain name, not its path.
    graphicsLibrary->removeLibrary ("Texture");

    // The table holds functions, not class pointers, so each call reads the slot as it is after
    // the removal.
    for (const auto& own : textureBaseOwnSlots)
        EXPECT_EQ (own.slot(), nullptr) << own.name;

    // Looks the names up in the registry, a separate route from the static slots. Rows without a
    // registration are null both before and after, so the whole table can be checked.
    for (const auto& row : textureBaseLibraryRows)
        EXPECT_EQ (zek::findClass (row.name), nullptr) << row.name;
}

//==============================================================================
/** Reads an input and a mask, as a masking texture does (the masking texture itself comes with the
    decorators). */
class TextureBaseCostMask : public Texture
{
public:
    TextureBaseCostMask() { input.setParent (this); mask.setParent (this); }
    zek::WeakPointer<Texture> input, mask;
};

class TextureBaseCostMaskClass : public zek::CppClassOf<TextureBaseCostMask, TextureBaseCostMaskClass>
{
public:
    // Declares a real base cost of 0.4 and both pointers as variables. The cost walk finds its
    // inputs through such declarations, and with no "numLookups" given, each input counts once.
    TextureBaseCostMaskClass()
        : CppClassOf ({ "Texture", false, { { "baseLookupCost", "0.4" } },
                        { ZEK_VARIABLE (TextureBaseCostMask, input, "WeakPointer(Texture)", false),
                          ZEK_VARIABLE (TextureBaseCostMask, mask, "WeakPointer(Texture)", false) } }) {}
};

/** Reads its source nine times and follows a transform, which is no texture; its "baseLookupCost" is an
    integer, which is not the real the model reads. */
class TextureBaseCostKernel : public Texture
{
public:
    // Both pointers get this object as parent, the transform too, although only the source takes
    // part in the cost.
    TextureBaseCostKernel() { source.setParent (this); transform.setParent (this); }
    zek::WeakPointer<Texture> source;
    zek::WeakPointer<Transform2d> transform;
};

class TextureBaseCostKernelClass : public zek::CppClassOf<TextureBaseCostKernel, TextureBaseCostKernelClass>
{
public:
    // The "2" has no decimal point and so is an integer attribute; the tests expect the default
    // cost of 1 instead. The 9 lookups are declared on the variable, not on the class, so they
    // apply to the source alone.
    TextureBaseCostKernelClass()
        : CppClassOf ({ "Texture", false, { { "baseLookupCost", "2" } },
                        { ZEK_VARIABLE (TextureBaseCostKernel, source, "WeakPointer(Texture)", false, { { "numLookups", "9" } }),
                          ZEK_VARIABLE (TextureBaseCostKernel, transform, "WeakPointer(Transform2d)", false) } }) {}
};

/** A decorator that corrects its input's number of lookups after the base has found it. */
class TextureBaseCostFourTaps : public DecoratorTexture
{
public:
    void prepareLookupData() override
    {
        // Read before the base call, since that call prepares the data and the answer would be
        // true from then on.
        const bool wasPrepared = isLookupDataPrepared();
        DecoratorTexture::prepareLookupData();

        // Only the call that found the inputs overwrites their numbers. Later calls leave the
        // stored 4 alone, so repeated cost computations agree.
        if (! wasPrepared)
            for (auto& input : getLookupInputsForUpdate())
                input.numLookups = 4;
    }
};

class TextureBaseCostFourTapsClass : public zek::CppClassOf<TextureBaseCostFourTaps, TextureBaseCostFourTapsClass>
{ public: TextureBaseCostFourTapsClass() : CppClassOf ({ "DecoratorTexture", false, {}, {} }) {} };

class PalvoSDKTextureCostTest : public test::SdkObjectModelTest
{
protected:
    void SetUp() override
    {
        // The three classes exist only while this object lives, so it must be in place before the
        // first make() with one of their names.
        classes = std::make_unique<enginetest::ScopedTestClasses> ("TextureBaseTests", std::vector<zek::LibraryRegistration> {
            zek::registerClass<TextureBaseCostMaskClass> ("TextureBaseCostMask"),
            zek::registerClass<TextureBaseCostKernelClass> ("TextureBaseCostKernel"),
            zek::registerClass<TextureBaseCostFourTapsClass> ("TextureBaseCostFourTaps") });
    }

    // Objects go before their classes: the instances made from the registered test classes must be
    // gone when the registration ends.
    void TearDown() override    { made.clear(); classes.reset(); }

    // Creates an object by its registered name, keeps it in the fixture and hands out a reference.
    // The reference stays valid while the vector grows, because only the owning pointers move, not
    // the objects. T must be the created class or a base of it.
    template <class T>
    T& make (const char* className)
    {
        made.push_back (create (className));
        auto* object = dynamic_cast<T*> (made.back().get());
        jassert (object != nullptr);
        return *object;
    }

    // Declared before the objects, so that the language's reverse order of destruction also drops
    // the objects first.
    std::unique_ptr<enginetest::ScopedTestClasses> classes;
    std::vector<std::unique_ptr<zek::Object>> made;
};

TEST_F (PalvoSDKTextureCostTest, TheCostIsTheDeclaredBaseCostPlusTheInputsTimesTheirLookups)
{
    auto& uniform = make<UniformTexture> ("UniformTexture");
    // A texture without inputs costs just its declared base, here 0.1.
    EXPECT_DOUBLE_EQ (uniform.computeLookupCost(), 0.1);

    auto& imageA = make<Sampler2dTexture> ("Sampler2dTexture");
    auto& imageB = make<Sampler2dTexture> ("Sampler2dTexture");
    auto& masked = make<TextureBaseCostMask> ("TextureBaseCostMask");
    masked.input.set (&imageA, true);
    masked.mask.set (&imageB, true);
    // 0.4 for the mask itself plus 1.5 for each of the two images gives 3.4.
    EXPECT_DOUBLE_EQ (masked.computeLookupCost(), 3.4);

    // The inputs are found once, their targets at every computation.
    ASSERT_TRUE (masked.isLookupDataPrepared());
    // Both pointers are listed as inputs whatever they point at, which is why the list needs no
    // rebuilding when a target changes below.
    ASSERT_EQ (masked.getLookupInputs().size(), 2u);
    masked.mask.set (nullptr, true);
    // The emptied mask pointer stays in the list but adds nothing: 0.4 + 1.5 = 1.9.
    EXPECT_DOUBLE_EQ (masked.computeLookupCost(), 1.9);
    masked.mask.set (&imageA, true);
    // The same image now sits behind both pointers and is paid for twice, 0.4 + 1.5 + 1.5. Only
    // textures on the current path count as a loop, not ones already visited and left.
    EXPECT_DOUBLE_EQ (masked.computeLookupCost(), 3.4) << "one input reached twice is no loop";

    // A class without a declared cost costs 1.
    auto& helpers = make<HelpersTexture> ("HelpersTexture");
    helpers.setTexture (&imageA, DecoratorTexture::ImportHelpers::no);
    // The default 1 plus 1.5 for the image.
    EXPECT_DOUBLE_EQ (helpers.computeLookupCost(), 2.5);

    // A moving texture reads its input and its mask, not its transform.
    auto& moved = make<ModifyPositionTexture> ("ModifyPositionTexture");
    auto& transform = make<Transform2d> ("Homogeneous2dTransform");
    moved.inputTexture.set (&imageA, true);
    moved.maskTexture.set (&uniform, true);
    moved.transform.set (&transform, true);
    // Base cost 0.7, the image at 1.5 and the uniform mask at 0.1, together 2.3. The transform is
    // set, so it would show in the sum if it were taken for an input.
    EXPECT_DOUBLE_EQ (moved.computeLookupCost(), 0.7 + 1.5 + 0.1);

    // "numLookups" multiplies; a pointer to something else than textures is no input; an integer
    // "baseLookupCost" is not a real: the default 1.
    auto& kernel = make<TextureBaseCostKernel> ("TextureBaseCostKernel");
    kernel.source.set (&helpers, true);
    // The nine lookups multiply the full cost of the input, its own input included: helpers costs
    // 2.5, so the sum is 1 + 22.5 = 23.5.
    EXPECT_DOUBLE_EQ (kernel.computeLookupCost(), 1.0 + 9 * 2.5);
    ASSERT_EQ (kernel.getLookupInputs().size(), 1u);
    EXPECT_EQ (kernel.getLookupInputs()[0].numLookups, 9);
    // An input refers to the pointer member itself and not to its target, so a target set later is
    // seen without preparing again.
    EXPECT_EQ (kernel.getLookupInputs()[0].pointer, &kernel.source);

    // A subclass may correct the numbers after the base has prepared them.
    auto& taps = make<TextureBaseCostFourTaps> ("TextureBaseCostFourTaps");
    taps.setTexture (&imageB, DecoratorTexture::ImportHelpers::no);
    EXPECT_DOUBLE_EQ (taps.computeLookupCost(), 1.0 + 4 * 1.5);
    // The second computation runs on data that is already prepared and must still use the
    // corrected 4: 1 + 6 = 7 both times.
    EXPECT_DOUBLE_EQ (taps.computeLookupCost(), 1.0 + 4 * 1.5);
}

TEST_F (PalvoSDKTextureCostTest, AWalkThatComesBackToATextureOnItCountsNothingForTheLoop)
{
    auto& loopA = make<HelpersTexture> ("HelpersTexture");
    auto& loopB = make<HelpersTexture> ("HelpersTexture");
    loopA.setTexture (&loopB, DecoratorTexture::ImportHelpers::no);
    loopB.setTexture (&loopA, DecoratorTexture::ImportHelpers::no);
    // loopA costs 1, loopB below it costs 1, and the way back to loopA counts 0.
    EXPECT_DOUBLE_EQ (loopA.computeLookupCost(), 2.0);
    // Starting from the other end gives the same sum only if the first walk took its marks off
    // again; a loopA still marked would count 0 and leave 1.
    EXPECT_DOUBLE_EQ (loopB.computeLookupCost(), 2.0) << "a finished walk leaves no texture marked";

    auto& self = make<HelpersTexture> ("HelpersTexture");
    self.setTexture (&self, DecoratorTexture::ImportHelpers::no);
    // The shortest loop: the texture is already on the walk when its own input is reached, so only
    // its base cost remains.
    EXPECT_DOUBLE_EQ (self.computeLookupCost(), 1.0);

    // A loop through both inputs of a mask.
    auto& masked = make<TextureBaseCostMask> ("TextureBaseCostMask");
    auto& leaf = make<Sampler2dTexture> ("Sampler2dTexture");
    // Replaces the direct way back to loopA, so the loop now runs loopA, loopB, masked, loopA.
    loopB.setTexture (&masked, DecoratorTexture::ImportHelpers::no);
    masked.input.set (&loopA, true);
    masked.mask.set (&leaf, true);
    // The terms follow the walk: loopA 1, loopB 1, masked 0.4, loopA again 0, leaf 1.5, in total
    // 3.9. The loop drops only its own branch, and the other input of the mask still counts.
    EXPECT_DOUBLE_EQ (loopA.computeLookupCost(), 1.0 + 1.0 + 0.4 + 0.0 + 1.5);
}

TEST_F (PalvoSDKTextureCostTest, AChainTooDeepToCompileCostsWithoutExhaustingTheStack)
{
    auto& leaf = make<Sampler2dTexture> ("Sampler2dTexture");
    Texture* below = &leaf;

    for (int i = 0; i < 64; ++i)
    {
        auto& decorator = make<HelpersTexture> ("HelpersTexture");
        decorator.setTexture (below, DecoratorTexture::ImportHelpers::no);
        below = &decorator;
    }

    // A depth of 64 decorators over the leaf is still computed exactly, as 65.5, so the limit on
    // depth must lie above this.
    EXPECT_DOUBLE_EQ (below->computeLookupCost(), 64.0 + 1.5);

    // Lengthens the same chain to 5064 decorators, far enough that the walk has to give up instead
    // of recursing to the leaf.
    for (int i = 0; i < 5000; ++i)
    {
        auto& decorator = make<HelpersTexture> ("HelpersTexture");
        decorator.setTexture (below, DecoratorTexture::ImportHelpers::no);
        below = &decorator;
    }

    // Giving up is reported as infinity, which survives the additions and multiplications on the
    // way back up, so the top of the chain shows it too.
    EXPECT_TRUE (std::isinf (below->computeLookupCost()));
    // A walk cut short must undo its depth count like a complete one. The leaf is computed afresh
    // here and would be refused if the count had stayed high.
    EXPECT_DOUBLE_EQ (leaf.computeLookupCost(), 1.5) << "the depth count is back to zero";
}

//==============================================================================
using PalvoSDKTextureHelpersTest = test::SdkObjectModelTest;

TEST_F (PalvoSDKTextureHelpersTest, HelpersAreRecordedUnderTheStackOfDrawingStates)
{
    // The service is declared first and so outlives both the scope that makes it current and the
    // textures below, which are destroyed before it.
    RenderingService rendering (RenderingService::serviceName, {});
    const zek::Service::ScopedCurrent current (&rendering);
    rendering.setHelpersEnabled (true);

    UniformTexture texture;
    Element first, second, third, fourth;
    // The stack is never empty: a new texture starts with one base state, with identity matrices
    // and outside a camera.
    ASSERT_EQ (texture.getNumHelperStates(), 1u);
    EXPECT_EQ (texture.getCurrentHelperState().model, glm::mat4 (1.0f));
    EXPECT_FALSE (texture.getCurrentHelperState().insideCamera);

    // Each role gets a different matrix, so a mix-up can't pass by chance. The move and the turn
    // also don't commute, which lets the test tell the order of multiplication.
    const auto moveA = glm::translate (glm::mat4 (1.0f), glm::vec3 (1.0f, 2.0f, 3.0f));
    const auto turnB = glm::rotate (glm::mat4 (1.0f), 0.5f, glm::vec3 (0.0f, 0.0f, 1.0f));
    const auto scaleW = glm::scale (glm::mat4 (1.0f), glm::vec3 (0.5f, 0.25f, 1.0f));
    const auto projection = glm::perspective (1.0f, 1.5f, 0.1f, 10.0f);
    const auto view = glm::translate (glm::mat4 (1.0f), glm::vec3 (0.0f, 0.0f, -5.0f));

    texture.pushWindowMatrix (scaleW);
    texture.pushModelMatrix (moveA);
    texture.pushModelMatrix (turnB);
    texture.enterCamera();
    texture.setCamera (projection, view, nullptr);
    // The base state, one window push, two model pushes and the entered camera make 5. setCamera()
    // changes the top state and adds none.
    EXPECT_EQ (texture.getNumHelperStates(), 5u);
    // The helper keeps the state on top at this moment, so the pops that follow must not change
    // its record.
    texture.addHelper (first);

    texture.leaveCamera();
    texture.addHelper (second);
    texture.popModelMatrix();
    texture.popModelMatrix();
    // Both model pushes are undone but the window push is not, so this record has an identity
    // model under scaleW.
    texture.addHelper (third);
    texture.popWindowMatrix();
    texture.addHelper (fourth);
    EXPECT_EQ (texture.getNumHelperStates(), 1u);

    ASSERT_EQ (texture.getHelpers().size(), 4u);
    const auto& inside = texture.getHelpers()[0].getState();
    EXPECT_EQ (inside.window, scaleW);
    // For column vectors this turns a helper first and moves it afterwards: the matrix pushed last
    // acts closest to the helper.
    EXPECT_EQ (inside.model, moveA * turnB) << "the pushed matrix on the right";
    EXPECT_EQ (inside.projection, projection);
    EXPECT_EQ (inside.view, view);
    EXPECT_TRUE (inside.insideCamera);

    // The camera set inside went with its state.
    const auto& outside = texture.getHelpers()[1].getState();
    EXPECT_FALSE (outside.insideCamera);
    EXPECT_EQ (outside.projection, glm::mat4 (1.0f));
    // Leaving the camera takes back only what was set inside it; the model matrices pushed before
    // it still apply.
    EXPECT_EQ (outside.model, moveA * turnB);
    EXPECT_EQ (texture.getHelpers()[2].getState().model, glm::mat4 (1.0f));
    EXPECT_EQ (texture.getHelpers()[2].getState().window, scaleW);
    EXPECT_EQ (texture.getHelpers()[3].getState().window, glm::mat4 (1.0f));

    // Another texture takes the records unchanged, not re-based on its own state.
    HelpersTexture signal;
    // Gives the receiving texture a state of its own that would show: applied to the first record,
    // it would turn the window scale (0.5, 0.25, 1) into (1, 0.5, 2).
    signal.pushWindowMatrix (glm::scale (glm::mat4 (1.0f), glm::vec3 (2.0f)));
    signal.addHelpersOf (&texture);
    ASSERT_EQ (signal.getHelpers().size(), 4u);
    EXPECT_EQ (signal.getHelpers()[0].getState().window, scaleW);
    EXPECT_EQ (signal.getHelpers()[3].getState().window, glm::mat4 (1.0f));
}

TEST_F (PalvoSDKTextureHelpersTest, APopWithoutItsPushKeepsTheBaseState)
{
    RenderingService rendering (RenderingService::serviceName, {});
    const zek::Service::ScopedCurrent current (&rendering);
    rendering.setHelpersEnabled (true);

    UniformTexture texture;
    Element element;
    const auto projection = glm::ortho (0.0f, 1.0f, 1.0f, 0.0f);
    // Without enterCamera() this writes into the base state itself. The projection differs from
    // identity, so a base state that was lost and made anew would be noticed.
    texture.setCamera (projection, glm::mat4 (1.0f), nullptr);

    // Each unbalanced pop (the caller's mistake) leaves the base state where it is.
    texture.popModelMatrix();
    texture.popWindowMatrix();
    texture.leaveCamera();
    // Asserted before the state is read: three pops on a stack of one must leave that one in
    // place.
    ASSERT_EQ (texture.getNumHelperStates(), 1u);
    EXPECT_EQ (texture.getCurrentHelperState().projection, projection);

    // After the unbalanced pops, a balanced pair must still work: the push applies to the first
    // record only, and the pop returns to the base with its projection.
    texture.pushModelMatrix (glm::scale (glm::mat4 (1.0f), glm::vec3 (3.0f)));
    texture.addHelper (element);
    texture.popModelMatrix();
    texture.addHelper (element);
    // The same element is recorded twice, once for each call, with a state of its own each time.
    ASSERT_EQ (texture.getHelpers().size(), 2u);
    EXPECT_EQ (texture.getHelpers()[0].getState().model, glm::scale (glm::mat4 (1.0f), glm::vec3 (3.0f)));
    EXPECT_EQ (texture.getHelpers()[1].getState().model, glm::mat4 (1.0f));
    EXPECT_EQ (texture.getHelpers()[1].getState().projection, projection);
}

TEST_F (PalvoSDKTextureHelpersTest, SettingADecoratorsInputForgetsItsHelpersAndImportsOnlyFromAnInput)
{
    RenderingService rendering (RenderingService::serviceName, {});
    const zek::Service::ScopedCurrent current (&rendering);
    rendering.setHelpersEnabled (true);

    UniformTexture content;
    Element element;
    content.addHelper (element);
    HelpersTexture signal;
    signal.setTexture (&content, DecoratorTexture::ImportHelpers::yes);
    ASSERT_EQ (signal.getHelpers().size(), 1u);

    // The change is notified to the pointer's views, after the helpers are gone.
    struct Spy : zek::View
    {
        explicit Spy (HelpersTexture& watched) : texture (watched) {}
        // Samples the helpers during the notification. Looking only after setTexture() has
        // returned couldn't tell whether they were cleared before or after the views heard of the
        // change.
        void objectChanged (zek::Object&, zek::Object&) override { ++changes; helpersWhenNotified = texture.getHelpers().size(); }
        HelpersTexture& texture;
        int changes = 0;
        // Starts at a count that can't occur here, so the final check for 0 can't pass unless the
        // view was really called.
        size_t helpersWhenNotified = 99;
    };

    Spy spy (signal);
    // Attached after the first input was set, so the spy sees only the change to null.
    spy.attach (signal.texture);
    // Asks for an import although there is no input to import from: the old helper must still go,
    // and nothing takes its place.
    signal.setTexture (nullptr, DecoratorTexture::ImportHelpers::yes);
    EXPECT_EQ (signal.texture.get(), nullptr);
    EXPECT_TRUE (signal.getHelpers().empty());
    EXPECT_GE (spy.changes, 1);
    EXPECT_EQ (spy.helpersWhenNotified, 0u);
}

//==============================================================================
using PalvoSDKAlphaInterpreterTest = test::SdkObjectModelTest;

TEST_F (PalvoSDKAlphaInterpreterTest, EachPixelFormatGetsTheInterpreterThatSuitsIt)
{
    // The expected class is given as its slot function, which is called only when a case is
    // checked. The functions also serve to compare two cases with each other below.
    struct Case { int colorSpace; int flags; zek::Class* (*expected)(); };
    // Without an alpha channel the premultiplied flag makes no difference, as the second row
    // shows. With one, the flag alone decides between straight and premultiplied, while the
    // channel order and bottomUp play no part.
    const Case cases[] = {
        { graphics::PixelColorSpace::rgb,               0,                                         &IgnoreAlphaInterpreter::getStaticClass },
        { graphics::PixelColorSpace::rgb,               graphics::PixelFormat::premultipliedAlpha, &IgnoreAlphaInterpreter::getStaticClass },
        { graphics::PixelColorSpace::rgba,              0,                                         &StraightAlphaInterpreter::getStaticClass },
        { graphics::PixelColorSpace::bgra,              graphics::PixelFormat::bottomUp,           &StraightAlphaInterpreter::getStaticClass },
        { graphics::PixelColorSpace::rgba,              graphics::PixelFormat::premultipliedAlpha, &PremultipliedAlphaInterpreter::getStaticClass },
        { graphics::PixelColorSpace::grayScaleAndAlpha, graphics::PixelFormat::premultipliedAlpha, &PremultipliedAlphaInterpreter::getStaticClass },
    };

    for (const auto& c : cases)
    {
        const graphics::PixelFormat format (c.colorSpace, c.flags);
        SCOPED_TRACE (format.toString() + " flags " + juce::String (c.flags));
        // A new pointer for each case, so that every format starts from an empty one, which suits
        // no format.
        zek::OwnedPointer<AlphaInterpreter> pointer;
        EXPECT_FALSE (isAlphaInterpreterSuitedToPixelFormat (pointer, format)) << "empty";

        setAlphaInterpreterForPixelFormat (pointer, format);
        ASSERT_NE (pointer.get(), nullptr);
        EXPECT_EQ (pointer.get()->getClass(), c.expected());
        EXPECT_TRUE (isAlphaInterpreterSuitedToPixelFormat (pointer, format));

        // Chosen again, the same interpreter stays.
        auto* first = pointer.get();
        setAlphaInterpreterForPixelFormat (pointer, format);
        // Compares the object and not just its class, because a replacement of the same class
        // would lose whatever refers to the held one.
        EXPECT_EQ (pointer.get(), first);

        // Tries the held interpreter on the formats of the other cases. Those expecting the same
        // class are left out: with the straight one held for rgba, the bgra row is skipped and the
        // other four must be unsuited.
        for (const auto& other : cases)
            if (other.expected != c.expected)
                EXPECT_FALSE (isAlphaInterpreterSuitedToPixelFormat (pointer, graphics::PixelFormat (other.colorSpace, other.flags)));
    }
}

TEST_F (PalvoSDKAlphaInterpreterTest, AnEditedMatteIsUnsuitedAndReplacedByADefaultInterpreter)
{
    const graphics::PixelFormat premultiplied (graphics::PixelColorSpace::rgba, graphics::PixelFormat::premultipliedAlpha);
    zek::OwnedPointer<AlphaInterpreter> pointer;
    setAlphaInterpreterForPixelFormat (pointer, premultiplied);
    auto* interpreter = dynamic_cast<PremultipliedAlphaInterpreter*> (pointer.get());
    ASSERT_NE (interpreter, nullptr);
    EXPECT_TRUE (interpreter->mattedWithColor.isBlack());
    // The owning pointer itself is the parent of what it holds.
    EXPECT_EQ (interpreter->getParent(), &pointer);

    interpreter->mattedWithColor.setRGB (1.0, 1.0, 1.0);
    // The class still fits the format, so this can only come from the colour: a premultiplied
    // interpreter suits the format only while its matte is black.
    EXPECT_FALSE (isAlphaInterpreterSuitedToPixelFormat (pointer, premultiplied));

    struct Spy : zek::View
    {
        void objectChanged (zek::Object&, zek::Object&) override  { ++changes; }
        int changes = 0;
    } spy;
    // Attached after the edit of the matte, so the changes counted come from the replacement.
    spy.attach (pointer);

    // The held interpreter is unsuited now, so this call replaces it. The old pointer must not be
    // used from here on, as its owner has let go of the object.
    setAlphaInterpreterForPixelFormat (pointer, premultiplied);
    auto* replaced = dynamic_cast<PremultipliedAlphaInterpreter*> (pointer.get());
    ASSERT_NE (replaced, nullptr);
    EXPECT_TRUE (replaced->mattedWithColor.isBlack());
    EXPECT_TRUE (isAlphaInterpreterSuitedToPixelFormat (pointer, premultiplied));
    EXPECT_GE (spy.changes, 1);

    // An explicit class replaces whatever is held; a class that is no interpreter changes nothing.
    setAlphaInterpreterClass (pointer, StraightAlphaInterpreter::getStaticClass());
    EXPECT_EQ (pointer.get()->getClass(), StraightAlphaInterpreter::getStaticClass());
    auto* straight = pointer.get();
    setAlphaInterpreterClass (pointer, UniformTexture::getStaticClass());
    // The abstract base is refused as well, as no object can be made of it. Both refused calls
    // must leave the very same object in place, not merely one of the same class.
    setAlphaInterpreterClass (pointer, AlphaInterpreter::getStaticClass());
    EXPECT_EQ (pointer.get(), straight);
}

} // namespace
} // namespace palvo
