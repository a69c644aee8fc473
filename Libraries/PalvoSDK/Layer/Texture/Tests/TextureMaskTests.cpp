// 2D masks without a GPU: which texture a mask stack answers (uniform, a single mask's own texture,
// weighted), how a mask is drawn, the box a stack covers, where a mask takes its resolution from,
// and what a texture modifier makes of its masks.

#include "PalvoSDK/Element/Tests/ElementTestSupport.h"
#include "PalvoSDK/Graphics/BlendingMode.h"
#include "PalvoSDK/Graphics/FloatSegment3d.h"
#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/Graphics/TextureFragmentColorShader.h"
#include "PalvoSDK/Graphics/Texture/UniformTexture.h"
#include "PalvoSDK/Layer/Shape/ShapeModifier.h"
#include "PalvoSDK/Layer/Tests/LayerTestSupport.h"
#include "PalvoSDK/Layer/Texture/SimpleCanvas.h"
#include "PalvoSDK/Layer/Texture/TextureGenerationResult.h"
#include "PalvoSDK/Layer/Texture/TextureMaskFrameBufferRenderer.h"
#include "PalvoSDK/Layer/Texture/TextureModifier.h"
#include "PalvoSDK/Layer/Texture/Tests/TextureMaskTestSupport.h"
#include "PalvoSDK/Layer/Texture/Tests/TextureModifierTestSupport.h"
#include "PalvoSDK/Layer/TextureGenerator.h"
#include "PalvoSDK/PluginClassNames.h"
#include "PalvoSDK/Project/Pipeline/ContentMap.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/State.h"

#include <gtest/gtest.h>

namespace palvo
{
namespace
{

using layertest::MaskTestRectangle;

// Checks the decisions around 2D masks without drawing a pixel: which texture a stack answers,
// what a mask passes to the renderer, which box a stack covers and where a mask finds its
// resolution. Small test classes stand in for a modifier, a generator and a shape modifier, and a
// spy renderer records draws instead of making them. Tests build lists of rectangle masks with
// addMask() and compare the address of the texture that comes back, since the stack answers with
// one of its own members or with the mask's texture. Elements must be gone before the classes
// registered for them, which decides the order of cleanup throughout.
class MaskTestModifier : public layertest::CountingTextureModifier<TextureModifier> {};

/** A generator of a 64 × 48 canvas (unless a test changes it) whose texture is none. */
class MaskTestGenerator : public TextureGenerator
{
public:
    // Stays at 6.4 × 4.8 when a test changes the resolution, so size and resolution can be told
    // apart in the checks.
    glm::vec2 getSize() const override                              { return { 6.4f, 4.8f }; }
    glm::vec2 getResolution() const override                        { return resolution; }

    glm::vec2 resolution { 64.0f, 48.0f };
    bool produceTexture (TextureGenerationResult&) override         { return false; }
};

/** Records the blending mode, texture and opacity of each texture draw. */
class MaskTestSpyRenderer : public layertest::SpyGraphicsRenderer
{
public:
    // Runs at the moment of the draw, when the mask's blending mode is still pushed, and so sees
    // the mode that would apply. Missing parts are recorded as values that no check expects: -1
    // for an empty mode stack, and a null texture with opacity -1 for a shader of another type.
    // Returning true tells the caller that the draw has begun.
    bool beginDraw (FragmentColorShader* shader, graphics::GeometryShader*) override
    {
        auto* colorizer = dynamic_cast<TextureFragmentColorShader*> (shader);
        draws.push_back ({ blendingModes.empty() ? -1 : blendingModes.back(),
                           colorizer != nullptr ? colorizer->texture.get() : nullptr,
                           colorizer != nullptr ? colorizer->opacity.getValue() : -1.0 });
        return true;
    }

    struct Draw { juce::int64 mode; Texture* texture; double opacity; };
    std::vector<Draw> draws;
};

/** A shape modifier that leaves its source as it is. */
class MaskTestShapeModifier : public ShapeModifier
{
public:
    ShapeList* apply (ShapeList* list) override                         { return list; }
};

// Names its base class by string, as do the two classes below; with the registration in the
// fixture this lets make() create the objects by class name.
class MaskTestShapeModifierClass : public zek::CppClassOf<MaskTestShapeModifier, MaskTestShapeModifierClass>
{ public: MaskTestShapeModifierClass() : CppClassOf ({ "ShapeModifier", false, {}, {} }) {} };
class MaskTestModifierClass : public zek::CppClassOf<MaskTestModifier, MaskTestModifierClass>
{ public: MaskTestModifierClass() : CppClassOf ({ "TextureModifier", false, {}, {} }) {} };
class MaskTestGeneratorClass : public zek::CppClassOf<MaskTestGenerator, MaskTestGeneratorClass>
{ public: MaskTestGeneratorClass() : CppClassOf ({ "TextureGenerator", false, {}, {} }) {} };

class PalvoSDKTextureMaskTest : public elementtest::ElementTest
{
protected:
    // The data space belongs to the service of the base fixture, which is destroyed after the
    // members declared here. Left to that order, the elements would still exist when maskClasses
    // is gone, so they are cleared by hand first.
    ~PalvoSDKTextureMaskTest() override
    {
        // The elements go before their classes do.
        service.dataSpace.clear();
    }

    /** A mask of rectangle in mode at opacity, appended to masks and given activation. */
    MaskTestRectangle* addMask (zek::OwnedVector<TextureMask>& list, juce::int64 mode, double opacity,
                                const Box2d& rectangle = Box2d (Box2d::Initial::unit),
                                int activation = zek::ActivationState::active)
    {
        // The list owns the mask. The returned pointer is for setting further fields or comparing
        // addresses, and it dangles once the list is cleared.
        auto* mask = make<MaskTestRectangle> ("MaskTestRectangle");
        mask->blendingMode.setValue (mode);
        mask->opacity.setValue (opacity);
        mask->rectangle = rectangle;
        list.append (mask, true);
        mask->activation.setValue (activation);
        return mask;
    }

    static Box2d box (float x0, float y0, float x1, float y1)   { return Box2d::fromCorners ({ x0, y0 }, { x1, y1 }); }

    // Declared ahead of the masks so that it is destroyed after them.
    const enginetest::ScopedTestClasses maskClasses { "TextureMaskTests",
        { zek::registerClass<layertest::MaskTestRectangleTextureClass> ("MaskTestRectangleTexture"),
          zek::registerClass<layertest::MaskTestRectangleClass> ("MaskTestRectangle"),
          zek::registerClass<MaskTestModifierClass> ("MaskTestModifier"),
          zek::registerClass<MaskTestGeneratorClass> ("MaskTestGenerator"),
          zek::registerClass<MaskTestShapeModifierClass> ("MaskTestShapeModifier") } };

    zek::OwnedVector<TextureMask> masks;
    TextureMaskFrameBufferRenderer stack;     // no context: the frame-buffer path cannot begin
    SimpleCanvas canvas;
    TextureGenerationResult result;
    // A texture that is not a mask texture, for the path where the stack has to read a mask out of
    // the red channel.
    UniformTexture plainTexture { 1.0, 1.0, 1.0, 1.0 };
};

//==============================================================================
TEST_F (PalvoSDKTextureMaskTest, TheClassesAreDeclaredAsTheModuleNamesThem)
{
    for (const char* name : { "TextureMask", "ColorSelector" })
    {
        auto* cls = zek::findClass (name);
        // Stops the test here on a missing class, since the next line dereferences the pointer.
        ASSERT_NE (cls, nullptr) << name;
        EXPECT_TRUE (cls->isAbstract()) << name;
    }

    // The defaults matter to the other tests: a fresh mask adds at opacity 1 without inversion,
    // which is the neutral case in which a stack can answer the mask's own texture.
    std::unique_ptr<MaskTestRectangle> mask (make<MaskTestRectangle> ("MaskTestRectangle"));
    EXPECT_EQ (mask->blendingMode.getValue(), TextureMaskBlendingMode::add);
    EXPECT_EQ (mask->opacity.getValue(), 1.0);
    EXPECT_FALSE (mask->inverse.getValue());
    EXPECT_EQ (mask->getRequiredMultiSampling(), 1);
    EXPECT_EQ (mask->getDisplayColour(), juce::Colour (120, 140, 255));
    EXPECT_TRUE (mask->isRenderable());

    glm::vec3 hit;
    mask->bounded = true;
    // The ray runs along z through the middle of the unit rectangle that the mask covers, so it
    // would cross the mask's box. The miss therefore comes from the mask and not from the aim.
    EXPECT_FALSE (mask->rayHitTest (FloatSegment3d ({ 0.5f, 0.5f, -1.0f }, { 0.5f, 0.5f, 1.0f }), hit)) << "a mask is never hit";

    struct Made { const char* name; const char* base; };
    for (const auto& made : { Made { "NormalizeMaskTexture", "MaskTexture" }, Made { "TextureMaskTexture", "MaskTexture" },
                              Made { "TextureMaskMixedTexture", "Texture" }, Made { "TextureMaskBlendingMode", "Enumeration" } })
    {
        auto* cls = zek::findClass (made.name);
        ASSERT_NE (cls, nullptr) << made.name;
        // Unlike the two abstract classes above, these can be created by name. The base is looked
        // up by name as well, which checks the registered inheritance rather than the C++ one.
        std::unique_ptr<zek::Object> object (cls->createObject());
        EXPECT_NE (object, nullptr) << made.name;
        EXPECT_TRUE (cls->inheritsFrom (zek::findClass (made.base))) << made.name;
    }
}

TEST_F (PalvoSDKTextureMaskTest, EachModeDrawsTheMaskAtItsOpacityWithItsBlendingMode)
{
    struct Case { juce::int64 mode; juce::int64 rendererMode; };
    const Case cases[] =
    {
        { TextureMaskBlendingMode::add,      BlendingMode::linearDodge },
        { TextureMaskBlendingMode::remove,   BlendingMode::subtract },
        { TextureMaskBlendingMode::multiply, BlendingMode::multiply },
        { TextureMaskBlendingMode::replace,  BlendingMode::replace },
    };

    // Pins three of the values at compile time, so that renumbering the blending modes stops the
    // build.
    static_assert (BlendingMode::linearDodge == 12 && BlendingMode::subtract == 23 && BlendingMode::multiply == 5);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        // The masks of earlier cases stay in the list, which does no harm: renderMask() is called
        // on the new mask itself and not on the stack.
        auto* mask = addMask (masks, c.mode, 0.3);
        // A fresh renderer for each case, so that exactly one recorded draw is expected.
        MaskTestSpyRenderer renderer;
        mask->renderMask (renderer, result);

        ASSERT_EQ (renderer.draws.size(), 1u);
        // The recorded mode was on top of the renderer's stack during the draw. The check for an
        // empty stack further down shows that the mask also took it off again.
        EXPECT_EQ (renderer.draws[0].mode, c.rendererMode);
        EXPECT_EQ (renderer.draws[0].texture, &mask->own);
        EXPECT_DOUBLE_EQ (renderer.draws[0].opacity, 0.3);
        EXPECT_TRUE (renderer.blendingModes.empty()) << "popped after the draw";
        EXPECT_EQ (mask->getLastMaskTexture(), &mask->own);
    }

    EXPECT_EQ (TextureMaskBlendingMode::getRendererBlendingMode (7), BlendingMode::replace);

    // A mask without a texture draws nothing and forgets the last one.
    auto* empty = addMask (masks, TextureMaskBlendingMode::add, 1.0);
    // Without a texture the mask must leave the renderer untouched: no draw and no blending mode
    // left behind.
    empty->shown = nullptr;
    MaskTestSpyRenderer renderer;
    empty->renderMask (renderer, result);
    EXPECT_TRUE (renderer.draws.empty());
    EXPECT_TRUE (renderer.blendingModes.empty());
    EXPECT_EQ (empty->getLastMaskTexture(), nullptr);
}

TEST_F (PalvoSDKTextureMaskTest, WithoutAnActiveMaskTheStackIsUniformAtTheClampedIntensity)
{
    // The pairs are an intensity and the opacity expected of the uniform mask: 1.4 is cut to 1 and
    // -0.5 to 0.
    for (auto [intensity, expected] : { std::pair { 0.7, 0.7 }, std::pair { 1.4, 1.0 }, std::pair { -0.5, 0.0 } })
    {
        // The answer is a member of the stack, so its address stays the same from call to call
        // while its opacity changes. A caller that keeps the pointer sees the value of the latest
        // call.
        EXPECT_EQ (stack.renderMaskStack (result, masks, intensity), &stack.fullMask);
        EXPECT_DOUBLE_EQ (stack.fullMask.opacity.getValue(), expected) << intensity;
    }

    // Inactive masks are not counted: one active add mask among them takes the single-mask way.
    auto* off = addMask (masks, TextureMaskBlendingMode::add, 1.0, box (0, 0, 1, 1), zek::ActivationState::inactive);
    // Requested is not yet active, so this mask is passed over just as the inactive one is.
    addMask (masks, TextureMaskBlendingMode::add, 1.0, box (0, 0, 1, 1), zek::ActivationState::activationRequested);
    EXPECT_EQ (stack.renderMaskStack (result, masks, 1.0), &stack.fullMask);
    // Now one of three masks is active. With opacity 1 and intensity 1 there is nothing to weigh,
    // and its own texture comes back unwrapped.
    auto* on = addMask (masks, TextureMaskBlendingMode::add, 1.0);
    EXPECT_EQ (stack.renderMaskStack (result, masks, 1.0), &on->own);
    // The inactive mask was not even asked for a texture, which could be costly work for nothing.
    EXPECT_EQ (off->created, 0);
}

TEST_F (PalvoSDKTextureMaskTest, ASingleAddOrReplaceMaskIsItsOwnTextureWeighted)
{
    auto* mask = addMask (masks, TextureMaskBlendingMode::add, 0.5);

    // Weighted by intensity × opacity: a mask texture through the normalising mask.
    EXPECT_EQ (stack.renderMaskStack (result, masks, 0.8), &stack.normalizeMask);
    EXPECT_EQ (stack.normalizeMask.maskTexture.get(), &mask->own);
    // 0.8 × 0.5 = 0.4. The two weights are multiplied into the wrapper's opacity, and the mask's
    // own texture is left as it is.
    EXPECT_DOUBLE_EQ (stack.normalizeMask.opacity.getValue(), 0.4);
    EXPECT_EQ (mask->getLastMaskTexture(), &mask->own);

    // At exactly 1 the mask texture itself, unwrapped; replace as well.
    mask->opacity.setValue (1.0);
    // The wrapper is skipped when the product is 1, which saves a step in the shader. Changing the
    // mode to replace makes no difference, as there is nothing beneath a single mask to replace.
    EXPECT_EQ (stack.renderMaskStack (result, masks, 1.0), &mask->own);
    mask->blendingMode.setValue (TextureMaskBlendingMode::replace);
    EXPECT_EQ (stack.renderMaskStack (result, masks, 1.0), &mask->own);

    // Any other texture counts by its red channel, even at 1.
    mask->shown = &plainTexture;
    EXPECT_EQ (stack.renderMaskStack (result, masks, 1.0), &stack.textureMask);
    EXPECT_EQ (stack.textureMask.texture.get(), &plainTexture);
    EXPECT_DOUBLE_EQ (stack.textureMask.opacity.getValue(), 1.0);
    // An intensity of 2 × opacity 1 is cut to 1, as in the uniform case.
    EXPECT_EQ (stack.renderMaskStack (result, masks, 2.0), &stack.textureMask);
    EXPECT_DOUBLE_EQ (stack.textureMask.opacity.getValue(), 1.0) << "clamped";

    // A mask that makes no texture leaves the uniform mask of the intensity.
    mask->shown = nullptr;
    // The mask's opacity is still 1 here, so 0.6 is the intensity itself.
    EXPECT_EQ (stack.renderMaskStack (result, masks, 0.6), &stack.fullMask);
    EXPECT_DOUBLE_EQ (stack.fullMask.opacity.getValue(), 0.6);
}

TEST_F (PalvoSDKTextureMaskTest, ASingleRemoveOrMultiplyMaskIsNotApplied)
{
    for (auto mode : { TextureMaskBlendingMode::remove, TextureMaskBlendingMode::multiply })
    {
        SCOPED_TRACE (mode);
        // Leaves exactly one mask for each mode. With the mask of the previous round still there,
        // the stack would hold two and take the frame-buffer path.
        masks.clear (true);
        auto* mask = addMask (masks, mode, 1.0);
        // The mask has full opacity over the whole canvas, so applying it would change the result.
        // The uniform mask at the plain intensity of 0.9 shows that it was ignored.
        EXPECT_EQ (stack.renderMaskStack (result, masks, 0.9), &stack.fullMask);
        EXPECT_DOUBLE_EQ (stack.fullMask.opacity.getValue(), 0.9);
        // The mode is judged before the texture is asked for, so no texture is made in vain.
        EXPECT_EQ (mask->created, 0);
    }
}

TEST_F (PalvoSDKTextureMaskTest, AStackThatCannotBeDrawnIsTheUniformMask)
{
    // Without a context the frame buffer never begins: two masks, a mask that needs the frame
    // buffer, or one that cannot be used directly all fall back to the uniform mask.
    canvas.resolution = { 16.0f, 16.0f };
    // The canvas has a proper size, so it is the missing context and not an empty canvas that
    // stops the frame buffer.
    result.canvas = &canvas;

    auto* first = addMask (masks, TextureMaskBlendingMode::add, 1.0);
    // The three reasons for using the frame buffer are tried one at a time, and each flag is put
    // back before the next. Otherwise an earlier reason would hide whether the later one works.
    first->needsFrameBuffer = true;
    EXPECT_EQ (stack.renderMaskStack (result, masks, 0.5), &stack.fullMask);
    first->needsFrameBuffer = false;
    first->direct = false;
    EXPECT_EQ (stack.renderMaskStack (result, masks, 0.5), &stack.fullMask);
    first->direct = true;
    // Both masks are plain here, so their number alone calls for the frame buffer.
    addMask (masks, TextureMaskBlendingMode::add, 1.0);
    EXPECT_EQ (stack.renderMaskStack (result, masks, 0.25), &stack.fullMask);
    EXPECT_DOUBLE_EQ (stack.fullMask.opacity.getValue(), 0.25);
    // Three calls were made and the mask was not asked once: the fallback is chosen before a
    // texture is created.
    EXPECT_EQ (first->created, 0) << "nothing was drawn";
}

TEST_F (PalvoSDKTextureMaskTest, TheBoxOfAStackFollowsTheModesOfItsBoundedMasks)
{
    using Mode = TextureMaskBlendingMode;
    // One mask of a case: its mode and box, whether it tells a box at all, and its activation.
    struct Layer { juce::int64 mode; Box2d rectangle; bool bounded; int activation; };
    struct Case { const char* what; std::vector<Layer> layers; Box2d expected; };
    const auto active = zek::ActivationState::active, inactive = zek::ActivationState::inactive;

    // The boxes are folded in list order. Add takes the smaller minimum and the larger maximum:
    // (0.1, 0.1) to (0.2, 0.2) with (0.5, 0.6) to (0.7, 0.8) gives (0.1, 0.1) to (0.7, 0.8).
    // Multiply does the reverse, so minima (0, 0) and (0.4, 0.2) give (0.4, 0.2), and maxima (0.6,
    // 0.6) and (1, 1) give (0.6, 0.6). An unbounded mask may cover anything, so the box is the
    // whole unit square.
    const Case cases[] =
    {
        { "no mask",                { },                                                                   box (0, 0, 1, 1) },
        { "the first replaces",     { { Mode::add, box (0.25f, 0.25f, 0.75f, 0.75f), true, active } },     box (0.25f, 0.25f, 0.75f, 0.75f) },
        { "add extends",            { { Mode::add, box (0.1f, 0.1f, 0.2f, 0.2f), true, active },
                                      { Mode::add, box (0.5f, 0.6f, 0.7f, 0.8f), true, active } },         box (0.1f, 0.1f, 0.7f, 0.8f) },
        { "multiply intersects",    { { Mode::add, box (0.0f, 0.0f, 0.6f, 0.6f), true, active },
                                      { Mode::multiply, box (0.4f, 0.2f, 1.0f, 1.0f), true, active } },    box (0.4f, 0.2f, 0.6f, 0.6f) },
        { "replace takes over",     { { Mode::add, box (0.0f, 0.0f, 0.6f, 0.6f), true, active },
                                      { Mode::replace, box (0.7f, 0.7f, 0.9f, 0.9f), true, active } },     box (0.7f, 0.7f, 0.9f, 0.9f) },
        { "remove keeps the box",   { { Mode::add, box (0.0f, 0.0f, 1.0f, 1.0f), true, active },
                                      { Mode::remove, box (0.0f, 0.4f, 1.0f, 0.6f), true, active } },      box (0, 0, 1, 1) },
        { "inactive ignored",       { { Mode::add, box (0.2f, 0.2f, 0.4f, 0.4f), true, active },
                                      { Mode::replace, box (0.7f, 0.7f, 0.9f, 0.9f), true, inactive } },   box (0.2f, 0.2f, 0.4f, 0.4f) },
        { "unbounded covers all",   { { Mode::add, box (0.2f, 0.2f, 0.4f, 0.4f), false, active },
                                      { Mode::add, box (0.5f, 0.5f, 0.6f, 0.6f), true, active } },         box (0, 0, 1, 1) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The list is shared by the cases, and a mask left over would enter the next box.
        masks.clear (true);

        for (const auto& layer : c.layers)
            addMask (masks, layer.mode, 1.0, layer.rectangle, layer.activation)->bounded = layer.bounded;

        // A static function of the list alone: neither the fixture's stack nor a context takes
        // part, and opacities of 1 are used throughout.
        EXPECT_EQ (TextureMaskFrameBufferRenderer::computeMaskStackBox (masks), c.expected);
    }
}

TEST_F (PalvoSDKTextureMaskTest, AMaskFollowsTheResolutionSourceOfTheModifierItWorksFor)
{
    // Builds the chain that the masks look up through: the generator holds the modifier, the
    // modifier holds the outer mask, and the outer mask is the parent of the nested list.
    auto* generator = install (make<MaskTestGenerator> ("MaskTestGenerator"));
    auto* modifier = make<MaskTestModifier> ("MaskTestModifier");
    generator->modifiers.append (modifier, true);
    auto* outer = addMask (modifier->masks, TextureMaskBlendingMode::add, 1.0);
    auto* inner = make<MaskTestRectangle> ("MaskTestRectangle");
    zek::OwnedVector<TextureMask> nested;     // a mask inside a mask looks past the outer one
    nested.setParent (outer);
    nested.append (inner, true);

    for (auto* mask : { outer, inner })
    {
        // This test runs no frames, so the source has to be updated by hand. In the modifier test
        // further down, runFrame() brings the masks up to date.
        mask->updateResolutionSource();
        // The inner mask gives the same answer as the outer one. It does not take the outer mask
        // as its source but goes on up to the modifier's surroundings.
        EXPECT_EQ (mask->resolution.sourceResolutionName.getValue(), "Parent Resolution");
        EXPECT_EQ (mask->getResolution(), glm::vec2 (64.0f, 48.0f));
        EXPECT_EQ (mask->getSize(), glm::vec2 (6.4f, 4.8f));
        // Looking up from the mask's own resolution stops at the mask, although the values come
        // from the generator.
        EXPECT_EQ (&getElementCanvas (mask->resolution), mask) << "the mask is the canvas of its parts";
    }

    // Inside a shape modifier, the canvas the modifier lies in; inside a content area, the area.
    auto* shapeModifier = make<MaskTestShapeModifier> ("MaskTestShapeModifier");
    // The list is given the generator as its parent, so that the upward search from a mask in the
    // shape modifier can reach the 64 × 48 canvas.
    zek::OwnedVector<ShapeModifier> shapeModifiers;
    shapeModifiers.setParent (generator);
    shapeModifiers.append (shapeModifier, true);
    zek::OwnedVector<TextureMask> shapeMasks;
    shapeMasks.setParent (shapeModifier);
    auto* inShape = addMask (shapeMasks, TextureMaskBlendingMode::add, 1.0);

    std::unique_ptr<ContentMap> map (make<ContentMap> ("ContentMap"));
    // Differs from the generator's 64 × 48 in both directions, so a mask that took the wrong
    // source would show at once.
    map->rasterizer.resolution.setSize (32, 16);
    zek::OwnedVector<TextureMask> areaMasks;
    // The parent is the map's root area, which makes these masks part of a content area without a
    // modifier in between.
    areaMasks.setParent (&map->rootArea);
    auto* inArea = addMask (areaMasks, TextureMaskBlendingMode::add, 1.0);

    struct Source { TextureMask* mask; const char* name; glm::vec2 resolution; };
    // The first source resolves to the generator's 64 × 48 and the second to the rasterizer's 32 ×
    // 16. The name tells which rule was applied, since the shape case shares its numbers with the
    // modifier case above.
    for (const auto& source : { Source { inShape, "Shape Resolution", { 64.0f, 48.0f } },
                                Source { inArea, "Content Area Resolution", { 32.0f, 16.0f } } })
    {
        SCOPED_TRACE (source.name);
        source.mask->updateResolutionSource();
        EXPECT_EQ (source.mask->resolution.sourceResolutionName.getValue(), source.name);
        EXPECT_EQ (source.mask->getResolution(), source.resolution);
    }

    // Cleared from the inside out: the shape masks have the shape modifier as their parent, so
    // they go before the list that owns it.
    areaMasks.clear (true);
    shapeMasks.clear (true);
    shapeModifiers.clear (true);

    // A loose mask has no source: an empty resolution and reference size, asked again later.
    std::unique_ptr<MaskTestRectangle> loose (make<MaskTestRectangle> ("MaskTestRectangle"));
    // With no parent to ask, the answer is zero and not a default size, so code that divides by it
    // has to expect that.
    EXPECT_EQ (loose->getResolution(), glm::vec2 (0.0f, 0.0f));
    EXPECT_EQ (loose->getSize(), glm::vec2 (0.0f, 0.0f));
    nested.clear (true);
}

TEST_F (PalvoSDKTextureMaskTest, AModifierCombinesItsMasksOnlyWhileLoaded)
{
    GraphicsStandardResources resources;
    // The service now refers to a local object. It has to be released before this function ends,
    // which is why the test cleans up at its end instead of leaving it to the fixture.
    service.standardResources.set (&resources, false);
    auto* generator = install (make<MaskTestGenerator> ("MaskTestGenerator"));

    // Not loaded: the white texture, whatever the intensity.
    std::unique_ptr<MaskTestModifier> loose (make<MaskTestModifier> ("MaskTestModifier"));
    // Intensity 0 would give a black mask on a loaded modifier, as checked further down. Getting
    // the white texture shows that the intensity is not consulted here.
    loose->intensity.setValue (0.0);
    EXPECT_EQ (loose->getMaskTexture (result), &resources.getWhiteTexture());

    auto* modifier = make<MaskTestModifier> ("MaskTestModifier");
    generator->modifiers.append (modifier, true);
    modifier->activation.setValue (zek::ActivationState::active);
    // Activation alone is a request in a field; the frame is what loads the modifier and gives it
    // a mask renderer.
    runFrame();
    // Both are asserted because the rest of the test dereferences the mask renderer.
    ASSERT_TRUE (modifier->isLoaded());
    ASSERT_NE (modifier->getMaskRenderer(), nullptr);

    // Its masks follow the generator's canvas from frame to frame.
    auto* following = addMask (modifier->masks, TextureMaskBlendingMode::add, 1.0);
    runFrame();
    EXPECT_EQ (following->getResolution(), glm::vec2 (64.0f, 48.0f));
    // A plain field is changed, with nothing to announce it. The mask can follow only if the frame
    // reads the generator's resolution anew.
    generator->resolution = { 32.0f, 24.0f };
    runFrame();
    EXPECT_EQ (following->getResolution(), glm::vec2 (32.0f, 24.0f));
    // Removes the mask so that the next check sees an empty stack; the pointer to it must not be
    // used from here on.
    modifier->masks.clear (true);

    modifier->intensity.setValue (0.0);
    // The same intensity of 0 that was ignored while unloaded now gives the uniform mask at 0.
    EXPECT_EQ (modifier->getMaskTexture (result), &modifier->getMaskRenderer()->fullMask);
    EXPECT_DOUBLE_EQ (modifier->getMaskRenderer()->fullMask.opacity.getValue(), 0.0);

    modifier->intensity.setValue (0.5);
    auto* mask = addMask (modifier->masks, TextureMaskBlendingMode::add, 1.0);
    // Intensity 0.5 × opacity 1 is not 1, so the single mask comes back wrapped in the normalising
    // mask.
    EXPECT_EQ (modifier->getMaskTexture (result), &modifier->getMaskRenderer()->normalizeMask);
    EXPECT_EQ (modifier->getMaskRenderer()->normalizeMask.maskTexture.get(), &mask->own);

    // Its helpers, then those of its active masks.
    layertest::SpyGraphicsRenderer host;
    // Added to show that an inactive mask contributes no helpers; the expected list below holds
    // the modifier and the active mask.
    addMask (modifier->masks, TextureMaskBlendingMode::add, 1.0, box (0, 0, 1, 1), zek::ActivationState::inactive);
    modifier->addHelpers (host);
    // The order is part of the check: the modifier comes first and its mask after it.
    EXPECT_EQ (host.helpers, (std::vector<Element*> { modifier, mask }));

    modifier->unload();
    EXPECT_EQ (modifier->getMaskRenderer(), nullptr);
    // The elements go while the resources still exist, and the service lets go of the resources
    // before the local object is destroyed.
    service.dataSpace.clear();
    service.standardResources.release();
}

TEST_F (PalvoSDKTextureMaskTest, AnOlderCompositeMaskGivesItsMasksToTheModifier)
{
    std::unique_ptr<MaskTestModifier> modifier (make<MaskTestModifier> ("MaskTestModifier"));
    juce::String reported;
    // Collects what the import reports in a string, which is printed if the masks did not arrive.
    zek::ToStringExecutionContext context (reported);
    // The older form keeps an opacity and a list of masks inside a compositeMask object. The
    // import has to spread these over the modifier: the opacity becomes its intensity and the
    // masks join its own list.
    const auto* text = "{compositeMask={opacity=0.5, masks={=> 'MaskTestRectangle {opacity=0.25, blendingMode=\"remove\"}}}}";
    zek::ObjectImporter importer (context, zek::State::readFromText (context, text, "TextureMaskTests"), false);
    EXPECT_TRUE (importer.importObject (*modifier));
    EXPECT_DOUBLE_EQ (modifier->intensity.getValue(), 0.5);
    // Asserted, since the following lines read element 0.
    ASSERT_EQ (modifier->masks.getNumElements(), 1) << reported;
    // The mask keeps its own 0.25. The composite's 0.5 went to the intensity and is not multiplied
    // in as well, which would give 0.125 here and weigh the mask twice.
    EXPECT_DOUBLE_EQ (modifier->masks.getTypedElement (0)->opacity.getValue(), 0.25);
    EXPECT_EQ (modifier->masks.getTypedElement (0)->blendingMode.getValue(), TextureMaskBlendingMode::remove);
}

// A type of its own, so that it can be registered under the plugin's class name while
// MaskTestModifier keeps its test name.
class MaskTestMaskModifier : public MaskTestModifier {};
class MaskTestMaskModifierClass : public zek::CppClassOf<MaskTestMaskModifier, MaskTestMaskModifierClass>
{ public: MaskTestMaskModifierClass() : CppClassOf ({ "TextureModifier", false, {}, {} }) {} };

TEST_F (PalvoSDKTextureMaskTest, AGeneratorIsBoundedByTheMasksOfItsMaskModifiers)
{
    auto* generator = install (make<MaskTestGenerator> ("MaskTestGenerator"));
    // Has a mask with a smaller box, yet is not of the plugin's mask modifier class, so the
    // generator's bounds stay the unit square.
    auto* plain = make<MaskTestModifier> ("MaskTestModifier");
    generator->modifiers.append (plain, true);
    addMask (plain->masks, TextureMaskBlendingMode::add, 1.0, box (0.25f, 0.25f, 0.75f, 0.75f));
    EXPECT_EQ (generator->getBounds(), box (0, 0, 1, 1)) << "no mask modifier class: no modifier narrows the box";

    // Registered here and not in the fixture, because the check above needs the class to be
    // absent.
    const enginetest::ScopedTestClasses pluginClass { "TextureMaskTestsPlugin",
        { zek::registerClass<MaskTestMaskModifierClass> (pluginClassNames::maskTextureModifier) } };
    auto* masking = make<MaskTestMaskModifier> (pluginClassNames::maskTextureModifier);
    generator->modifiers.append (masking, true);
    // The bounds follow the modifier's activation as well as that of its mask, as the last check
    // shows.
    masking->activation.setValue (zek::ActivationState::active);
    addMask (masking->masks, TextureMaskBlendingMode::add, 1.0, box (0.25f, 0.25f, 0.75f, 0.75f));
    EXPECT_EQ (generator->getBounds(), box (0.25f, 0.25f, 0.75f, 0.75f));

    // The mask itself stays active. Switching off the modifier is enough to bring the bounds back
    // to the whole square.
    masking->activation.setValue (zek::ActivationState::inactive);
    EXPECT_EQ (generator->getBounds(), box (0, 0, 1, 1));
    // pluginClass ends with this function, before the fixture's destructor runs, so the elements
    // made from it are cleared here.
    service.dataSpace.clear();
}

} // namespace
} // namespace palvo
