// Geometry layers and their users without a card: what new ones hold, the draw of a layer (the
// generator's geometry under the placement, the winding flipped around a mirrored draw, the renderer
// at opacity 1), groups and references of users, the renderers' common road, canvas and geometry
// types, material banks, the older name of the generator, and the 3D group's pipeline renderer.

#include "Graphics/Context/Tests/InertGraphicsContext.h"
#include "Graphics/Type/GeometryType.h"
#include "PalvoSDK/Graphics/BlendingMode.h"
#include "PalvoSDK/Engine/Frame/FrameInformation.h"
#include "PalvoSDK/Layer/Geometry/GeometryGenerator.h"
#include "PalvoSDK/Layer/Geometry/GroupGeometryLayerUser.h"
#include "PalvoSDK/Layer/Geometry/LightFragmentColorShader.h"
#include "PalvoSDK/Layer/Geometry/PositionOrientation3dPlacement.h"
#include "PalvoSDK/Layer/Geometry/PositionOrientationSize3dPlacement.h"
#include "PalvoSDK/Layer/Geometry/ReferenceGeometryLayerUser.h"
#include "PalvoSDK/Layer/Geometry/PlaneGeometryGenerator.h"
#include "PalvoSDK/Layer/Geometry/Tests/TestGeometryRenderer.h"
#include "PalvoSDK/Layer/GeometryLayer.h"
#include "PalvoSDK/Layer/Group3dLayer.h"
#include "PalvoSDK/Layer/MaterialBank.h"
#include "PalvoSDK/Layer/Pure3dLayerInterpreter.h"
#include "PalvoSDK/Layer/Scene.h"
#include "PalvoSDK/Layer/Tests/LayerTestSupport.h"
#include "PalvoSDK/PluginClassNames.h"
#include "PalvoSDK/Project/Pipeline/PipelineRenderer.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/State.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace palvo
{
namespace
{

/** A generator of one spy geometry (none when told). */
class GeometryLayerTestGenerator : public GeometryGenerator
{
public:
    // Returns the address of a member, so the spy geometry lives as long as the generator and the
    // tests can tell it by its address. With makesNothing set, null stands for a generator that
    // has nothing to draw.
    Geometry* generate (GraphicsRenderer&) override { return makesNothing ? nullptr : &geometry; }

    layertest::SpyGeometry geometry;
    bool makesNothing = false;
};

// The braces give the parent class by name, a flag, the attributes and the variables. The parent's
// name is what places the test class among the generators; it adds no attribute or variable of its
// own.
class GeometryLayerTestGeneratorClass : public zek::CppClassOf<GeometryLayerTestGenerator, GeometryLayerTestGeneratorClass>
{ public: GeometryLayerTestGeneratorClass() : CppClassOf ({ "GeometryGenerator", false, {}, {} }) {} };

/** A geometry modifier that leaves nothing to draw. */
class GeometryLayerTestVoidModifier : public GeometryModifier
{
public:
    // The null result ends the draw: the renderer holding this modifier is expected neither to
    // draw nor to push a depth state.
    Geometry* apply (GraphicsRenderer&, Geometry&) override     { return nullptr; }
};

class GeometryLayerTestVoidModifierClass : public zek::CppClassOf<GeometryLayerTestVoidModifier, GeometryLayerTestVoidModifierClass>
{ public: GeometryLayerTestVoidModifierClass() : CppClassOf ({ "GeometryModifier", false, {}, {} }) {} };

/** A geometry modifier that notes the geometry it is handed (with the matrix and source of a
    transform geometry) in the order of the calls, and hands it on. */
class GeometryLayerTestNotingModifier : public GeometryModifier
{
public:
    // The notes are overwritten at each call, so they describe the latest draw, while the shared
    // order list grows until a test clears it.
    Geometry* apply (GraphicsRenderer&, Geometry& input) override
    {
        // The log is optional; without one the modifier still notes its input.
        if (order != nullptr)
            order->push_back (this);

        // The cast tells a geometry wrapped in a group's or generator's transform from a raw one.
        // For a raw geometry the source is noted as null and the matrix as all zeros, which no
        // real transform here could be mistaken for.
        auto* transform = dynamic_cast<HomogeneousTransformGeometry*> (&input);
        received = &input;
        receivedSource = transform != nullptr ? transform->geometry.get() : nullptr;
        receivedMatrix = transform != nullptr ? transform->localMatrix.getMatrix() : glm::mat4 (0.0f);
        // Handing on the very object received lets the test follow the chain by address: what the
        // inner group's modifier returns must be the source the outer group's transform wraps.
        return &input;
    }

    // Not owned. Several modifiers may point at one list, and that is how their relative order
    // becomes visible.
    std::vector<GeometryModifier*>* order = nullptr;
    // Compared by address only; the geometry belongs to the generator or to the group that wrapped
    // it.
    Geometry* received = nullptr;
    Geometry* receivedSource = nullptr;
    glm::mat4 receivedMatrix { 0.0f };
};

class GeometryLayerTestNotingModifierClass : public zek::CppClassOf<GeometryLayerTestNotingModifier, GeometryLayerTestNotingModifierClass>
{ public: GeometryLayerTestNotingModifierClass() : CppClassOf ({ "GeometryModifier", false, {}, {} }) {} };

/** An object pointing at a layer by its `target`; registered under the collision condition's name it
    stands for a particle condition. */
class GeometryLayerTestPointer : public zek::Object
{
public:
    // The parent link ties the pointer to this object, so that whoever starts from the pointer can
    // reach the object holding it.
    GeometryLayerTestPointer()      { target.setParent (this); }
    zek::WeakPointer<Layer> target;
};

// One C++ type serves two registered classes through this template. Self has to differ for each,
// as CppClassOf is parameterised by the concrete class; the condition and the plain holder then
// differ only in the class they are registered as.
template <class Self>
class GeometryLayerTestPointerClassOf : public zek::CppClassOf<GeometryLayerTestPointer, Self>
{
public:
    // Declares target as a variable of the class, with its type given as text, so that the class
    // system knows of the pointer and not only C++.
    GeometryLayerTestPointerClassOf()
        : zek::CppClassOf<GeometryLayerTestPointer, Self> ({ "Object", false, {},
                                                             { ZEK_VARIABLE (GeometryLayerTestPointer, target, "WeakPointer(Layer)", false) } }) {}
};

// Registered only inside the status test, under the collision condition's name, because that test
// first needs a program where no such class exists.
struct GeometryLayerTestConditionClass : GeometryLayerTestPointerClassOf<GeometryLayerTestConditionClass> {};
// Registered under a neutral name for the whole fixture: the counterpart that points at a layer
// without being a condition.
struct GeometryLayerTestHolderClass : GeometryLayerTestPointerClassOf<GeometryLayerTestHolderClass> {};

/** A lit colour shader, and a renderer that draws through one. */
class GeometryLayerTestLitShader : public LightFragmentColorShader {};

class GeometryLayerTestLitShaderClass : public zek::CppClassOf<GeometryLayerTestLitShader, GeometryLayerTestLitShaderClass>
{ public: GeometryLayerTestLitShaderClass() : CppClassOf ({ "LightFragmentColorShader", false, {}, {} }) {} };

// Replaces the shader choice of the test renderer and leaves the rest of the draw to it, so the
// lights reach the shader by the ordinary road.
class GeometryLayerTestLitRenderer : public test::TestGeometryRenderer
{
public:
    // Made through the class registry, so GeometryLayerTestLitShader has to be registered before a
    // renderer of this class is made. The test asserts that the pointer is not null before
    // drawing.
    std::unique_ptr<GeometryLayerTestLitShader> shader { layertest::makeLayerTestObject<GeometryLayerTestLitShader> ("GeometryLayerTestLitShader") };

protected:
    // The caller gets a plain pointer; the shader stays owned by the renderer and survives from
    // one draw to the next, which lets the test read its lights afterwards.
    FragmentColorShader* prepareShader (GraphicsRenderer&, Geometry&, double opacity) override
    {
        // The override takes the place of the base's version, so it has to note the opacity itself
        // to keep lastOpacity meaningful.
        lastOpacity = opacity;
        return shader.get();
    }
};

class GeometryLayerTestLitRendererClass : public zek::CppClassOf<GeometryLayerTestLitRenderer, GeometryLayerTestLitRendererClass>
{ public: GeometryLayerTestLitRendererClass() : CppClassOf ({ "GeometryRenderer", false, {}, {} }) {} };

/** Renderers whose classes name the geometry type they are made for (none for the first). */
template <class Self>
class GeometryLayerTestTypedClassOf : public zek::CppClassOf<test::TestGeometryRenderer, Self>
{
public:
    // The text is the attribute's value as written in a class declaration, inner quotes included:
    // "\"lines\"" passes the word lines with its quotation marks. Null means that the attribute is
    // absent, not that it is empty.
    explicit GeometryLayerTestTypedClassOf (const char* requirementText)
        : zek::CppClassOf<test::TestGeometryRenderer, Self> ({ "GeometryRenderer", false, makeAttributes (requirementText) }) {}

private:
    static std::vector<std::pair<juce::String, juce::String>> makeAttributes (const char* text)
    {
        // Leaves the attribute out altogether, giving the case of a renderer class that says
        // nothing about its geometry.
        if (text == nullptr)
            return {};
        return { { "geometryRequirement", text } };
    }
};

// Despite the name, a class without a requirement is not one that takes everything: the type test
// expects it to refuse triangles.
struct GeometryLayerTestAnyTypeClass : GeometryLayerTestTypedClassOf<GeometryLayerTestAnyTypeClass>
{ GeometryLayerTestAnyTypeClass() : GeometryLayerTestTypedClassOf (nullptr) {} };
struct GeometryLayerTestLinesClass : GeometryLayerTestTypedClassOf<GeometryLayerTestLinesClass>
{ GeometryLayerTestLinesClass() : GeometryLayerTestTypedClassOf ("\"lines\"") {} };
// Used to show that the relation between the two line types runs one way: this class takes plain
// lines too, while the plain lines class refuses adjacency.
struct GeometryLayerTestLinesAdjacencyClass : GeometryLayerTestTypedClassOf<GeometryLayerTestLinesAdjacencyClass>
{ GeometryLayerTestLinesAdjacencyClass() : GeometryLayerTestTypedClassOf ("\"linesAdjacency\"") {} };
struct GeometryLayerTestPointsClass : GeometryLayerTestTypedClassOf<GeometryLayerTestPointsClass>
{ GeometryLayerTestPointsClass() : GeometryLayerTestTypedClassOf ("\"points\"") {} };
struct GeometryLayerTestVolumeClass : GeometryLayerTestTypedClassOf<GeometryLayerTestVolumeClass>
{ GeometryLayerTestVolumeClass() : GeometryLayerTestTypedClassOf ("\"volume\"") {} };

/** The spy renderer of the layer tests, which also keeps the front-face winding and the depth and
    fragment-modifier stacks. */
class GeometryLayerSpyRenderer : public layertest::SpyGraphicsRenderer
{
public:
    // Toggles instead of setting, so two flips cancel out. The counter keeps both, which lets a
    // test tell a winding that was flipped and restored from one that was never touched.
    void invertFrontFace() override                                 { clockwise = ! clockwise; ++flips; }
    bool isFrontFaceClockwise() const override                      { return clockwise; }
    // The stack shrinks again on a pop but the counter does not. An empty stack with a count of 1
    // therefore means one balanced push, and a count of 0 means that the draw never got that far.
    void pushDepthState (bool test, bool write) override            { depthStates.push_back ({ test, write }); ++depthPushes; }
    // Needs a matching push before it, as pop_back on an empty vector is undefined.
    void popDepthState() override                                   { depthStates.pop_back(); }
    // Only the balance is kept: 0 after a draw means that pushes and pops matched, or that there
    // were none.
    void pushFragmentModifier (FragmentModifier&) override          { ++fragmentModifiers; }
    void popFragmentModifier() override                             { --fragmentModifiers; }
    bool areHelpersEnabled() const override                         { return helpersEnabled; }
    // The camera state is noted before the base records the helper, so it is the state at the
    // moment of registration and not the one left after the draw.
    void addHelper (Element& element) override                      { helpersInsideCamera.push_back (inside); SpyGraphicsRenderer::addHelper (element); }

    // Off by default, so that tests which do not care about helpers see none.
    bool helpersEnabled = false;
    // Runs beside the base's list of helpers: entry 0 here belongs to helper 0 there.
    std::vector<bool> helpersInsideCamera;
    bool clockwise = false;
    int flips = 0, depthPushes = 0, fragmentModifiers = 0;
    std::vector<std::pair<bool, bool>> depthStates;
};

/** An interpreter of 3D passes that may refuse 3D content. */
class GeometryLayerTestInterpreter : public Pure3dLayerInterpreter
{
public:
    // Passes no object to the base, lets lights be used and skips nested compositions, so a test
    // only has to choose whether the pass takes 3D content.
    explicit GeometryLayerTestInterpreter (bool draws3d = true)
        : Pure3dLayerInterpreter (nullptr, Lights::use, NestedCompos::skip), threeDimensional (draws3d) {}

    // This answer alone makes the difference in the "pass without 3D content" case, where the
    // layer itself is complete.
    bool renders3d() const override                                 { return threeDimensional; }

private:
    bool threeDimensional;
};

class PalvoSDKGeometryLayerTest : public layertest::LayerTest
{
protected:
    /** A new layer (kept for the test) of a test generator and a test renderer, unless told. */
    GeometryLayer& makeLayer (bool withGenerator = true, bool withRenderer = true)
    {
        // The vector holds owning pointers and not layers, so references returned earlier stay
        // valid when a later call makes the vector grow. Tests that keep two or three layers at
        // once depend on this.
        layers.emplace_back (make<GeometryLayer> ("GeometryLayer"));
        auto& layer = *layers.back();

        // Without this step the generator stays null, as in a newly made layer, and generatorOf
        // must not be called on the result.
        if (withGenerator)
            layer.generator.set (make<GeometryLayerTestGenerator> ("GeometryLayerTestGenerator"), true);

        // Tests that bring their own renderer, such as a group or a reference, pass false here and
        // set it afterwards.
        if (withRenderer)
            layer.renderer.set (make<test::TestGeometryRenderer> ("TestGeometryRenderer"), true);

        return layer;
    }

    static GeometryLayerTestGenerator& generatorOf (GeometryLayer& layer)
    {
        // Needs a layer that has a generator: the pointer is dereferenced unchecked. A generator
        // of another class makes the reference cast throw std::bad_cast, which fails the test.
        return dynamic_cast<GeometryLayerTestGenerator&> (*layer.generator.get());
    }

    /** A PositionOrientationSize3dPlacement of that size, unlinked. */
    PositionOrientationSize3dPlacement* sizedPlacement (const glm::vec3& size)
    {
        auto* placement = make<PositionOrientationSize3dPlacement> ("PositionOrientationSize3dPlacement");
        // The link is taken off before the size is set, so that unequal components such as -1, 1,
        // 1 can stand side by side.
        placement->size.linked.setValue (false);
        placement->size.setSize (size.x, size.y, size.z);
        return placement;
    }

    static void draw (Layer& layer, GraphicsRenderer& renderer, bool draws3d = true)
    {
        // A new interpreter for each draw carries nothing over from the one before; whatever
        // persists between two draws lies in the renderer or in the layer.
        GeometryLayerTestInterpreter interpreter (draws3d);
        renderLayer (interpreter, renderer, layer);
    }

    // Declared before the layers on purpose of order: members are destroyed in reverse, so the
    // layers and all they hold go while their classes are still registered. The collision
    // condition's class is missing here because the status test must start without it.
    const enginetest::ScopedTestClasses geometryLayerClasses { "GeometryLayerTests",
        { test::testGeometryRendererRegistration(),
          zek::registerClass<GeometryLayerTestGeneratorClass> ("GeometryLayerTestGenerator"),
          zek::registerClass<GeometryLayerTestVoidModifierClass> ("GeometryLayerTestVoidModifier"),
          zek::registerClass<GeometryLayerTestNotingModifierClass> ("GeometryLayerTestNotingModifier"),
          zek::registerClass<GeometryLayerTestHolderClass> ("GeometryLayerTestHolder"),
          zek::registerClass<GeometryLayerTestLitShaderClass> ("GeometryLayerTestLitShader"),
          zek::registerClass<GeometryLayerTestLitRendererClass> ("GeometryLayerTestLitRenderer"),
          zek::registerClass<GeometryLayerTestAnyTypeClass> ("GeometryLayerTestAnyType"),
          zek::registerClass<GeometryLayerTestLinesClass> ("GeometryLayerTestLines"),
          zek::registerClass<GeometryLayerTestLinesAdjacencyClass> ("GeometryLayerTestLinesAdjacency"),
          zek::registerClass<GeometryLayerTestPointsClass> ("GeometryLayerTestPoints"),
          zek::registerClass<GeometryLayerTestVolumeClass> ("GeometryLayerTestVolume") } };

    // Has to stay below the class registrations, for the order of destruction given there.
    std::vector<std::unique_ptr<GeometryLayer>> layers;
};

//==============================================================================
TEST_F (PalvoSDKGeometryLayerTest, NewLayersUsersAndGroupsHoldTheirDeclaredStart)
{
    std::unique_ptr<GeometryLayer> layer (make<GeometryLayer> ("GeometryLayer"));
    ASSERT_NE (layer, nullptr);
    EXPECT_EQ (layer->generator.get(), nullptr);
    EXPECT_EQ (layer->renderer.get(), nullptr);
    ASSERT_NE (layer->placement.get(), nullptr);
    // The layer's own placement has no size, while the group user and the 3D group below start
    // with one that does; tests that scale or mirror a layer therefore have to replace its
    // placement.
    EXPECT_EQ (layer->placement->getClassName(), "PositionOrientation3dPlacement");
    // The second argument is the fallback for an absent attribute, so a class that lost its
    // declaration fails the comparison instead of passing unnoticed.
    EXPECT_EQ (layer->getClass()->getStringAttribute ("mainValue", {}), "generator");
    EXPECT_EQ (layer->getClass()->getStringAttribute ("secondValue", {}), "renderer");

    std::unique_ptr<GroupGeometryLayerUser> group (make<GroupGeometryLayerUser> ("GroupGeometryLayerUser"));
    ASSERT_NE (group, nullptr);
    EXPECT_EQ (group->opacity.getValue(), 1.0);
    ASSERT_NE (group->placement.get(), nullptr);
    EXPECT_EQ (group->placement->getClassName(), "PositionOrientationSize3dPlacement");
    EXPECT_TRUE (group->modifiers.isEmpty() && group->effects.isEmpty() && group->renderers.isEmpty());

    // A new reference points at nothing, the state in which a later test expects it to draw
    // nothing and accept no type.
    std::unique_ptr<ReferenceGeometryLayerUser> reference (make<ReferenceGeometryLayerUser> ("ReferenceGeometryLayerUser"));
    ASSERT_NE (reference, nullptr);
    EXPECT_EQ (reference->referencer.address.getTarget(), nullptr);
    EXPECT_EQ (reference->getClass()->getStringAttribute ("secondValue", {}), "referencer");

    std::unique_ptr<Group3dLayer> group3d (make<Group3dLayer> ("Group3dLayer"));
    ASSERT_NE (group3d, nullptr);
    EXPECT_TRUE (group3d->layers.isEmpty() && group3d->cameras.isEmpty() && group3d->fields.isEmpty());
    ASSERT_NE (group3d->placement.get(), nullptr);
    EXPECT_EQ (group3d->placement->getClassName(), "PositionOrientationSize3dPlacement");
    EXPECT_TRUE (group3d->passesThrough());

    std::unique_ptr<test::TestGeometryRenderer> renderer (make<test::TestGeometryRenderer> ("TestGeometryRenderer"));
    ASSERT_NE (renderer, nullptr);
    EXPECT_EQ (renderer->blendingMode.getValue(), BlendingMode::normal);
    EXPECT_TRUE (renderer->depthBuffer.test.getValue());
    EXPECT_TRUE (renderer->depthBuffer.write.getValue());
    EXPECT_EQ (renderer->depthBuffer.alphaThreshold.getValue(), 0.01);
    EXPECT_EQ (renderer->autoIlluminate.getValue(), 0.0);

    // These names stand for bases only, so asking the registry for an object of them has to give
    // null.
    for (auto* abstract : { "GeometryLayerUser", "GeometryRenderer", "PBRBasedGeometryRenderer" })
        EXPECT_EQ (make<zek::Object> (abstract), nullptr) << abstract;
}

TEST_F (PalvoSDKGeometryLayerTest, ALayerDrawsItsGeneratorsGeometryThroughItsRendererUnderItsPlacement)
{
    auto& layer = makeLayer();
    auto& placement = dynamic_cast<PositionOrientation3dPlacement&> (*layer.placement.get());
    // Three different values, so that a swapped axis would show in the matrix.
    placement.position.setVector ({ 1.0f, 2.0f, 3.0f });
    auto& renderer = dynamic_cast<test::TestGeometryRenderer&> (*layer.renderer.get());
    // Half opacity separates the renderer's own value from the 1 the layer passes in: 1 times 0.5
    // is 0.5.
    renderer.opacity.setValue (0.5);
    renderer.placement.set (sizedPlacement ({ 2.0f, 2.0f, 2.0f }), true);

    GeometryLayerSpyRenderer graphics;
    draw (layer, graphics);

    EXPECT_EQ (renderer.draws, 1);
    // Compared by address: the renderer gets the generator's one transform geometry, and the next
    // check looks inside it for the raw geometry.
    EXPECT_EQ (renderer.lastGeometry, &generatorOf (layer).getTransformGeometry()) << "the raw geometry in its generator's transform";
    EXPECT_EQ (generatorOf (layer).getTransformGeometry().geometry.get(), &generatorOf (layer).geometry);
    EXPECT_DOUBLE_EQ (renderer.lastOpacity, 0.5) << "the layer draws at opacity 1, times the renderer's own";
    // The order of the product matters. The point (1, 0, 0) is first doubled to (2, 0, 0) by the
    // renderer's placement and then moved by the layer's to (3, 2, 3); the other way round it
    // would land at (4, 4, 6).
    EXPECT_EQ (renderer.lastModelMatrix, glm::translate (glm::mat4 (1.0f), glm::vec3 (1.0f, 2.0f, 3.0f))
                                             * glm::scale (glm::mat4 (1.0f), glm::vec3 (2.0f)))
        << "the layer's placement, then the renderer's";
    // The spy starts with one matrix on its stack, so a size of 1 means that the draw gave back
    // what it pushed.
    EXPECT_EQ (graphics.models.size(), (size_t) 1) << "both matrices popped";
    EXPECT_EQ (graphics.flips, 0);

    // The road of the renderer: its blending mode and depth state around the draw, popped after.
    EXPECT_TRUE (graphics.blendingModes.empty());
    EXPECT_TRUE (graphics.depthStates.empty());
    // Together with the empty stack above this proves that a depth state was pushed and popped,
    // not merely skipped.
    EXPECT_EQ (graphics.depthPushes, 1);
    EXPECT_EQ (graphics.fragmentModifiers, 0);

    // Without a placement the geometry is drawn at the renderer's matrix.
    layer.placement.set (nullptr, true);
    // Only the renderer's scale is left, so the same point (1, 0, 0) now ends at (2, 0, 0). The
    // spy is reused, which works because the first draw left its stacks balanced.
    draw (layer, graphics);
    EXPECT_EQ (renderer.draws, 2);
    EXPECT_EQ (renderer.lastModelMatrix, glm::scale (glm::mat4 (1.0f), glm::vec3 (2.0f)));
}

TEST_F (PalvoSDKGeometryLayerTest, ALitShaderReceivesTheLightsOfTheDraw)
{
    // Made without a renderer, since the lit one takes its place below.
    auto& layer = makeLayer (true, false);
    auto* renderer = make<GeometryLayerTestLitRenderer> ("GeometryLayerTestLitRenderer");
    ASSERT_NE (renderer, nullptr);
    ASSERT_NE (renderer->shader, nullptr);
    layer.renderer.set (renderer, true);

    DefaultLightShader first, second;
    GeometryLayerSpyRenderer graphics;
    // The lights are put on the renderer and not on the layer; the draw has to carry them from
    // there to the shader.
    graphics.pushLights ({ &first, &second });
    draw (layer, graphics);
    EXPECT_EQ (renderer->draws, 1);
    EXPECT_EQ (renderer->shader->lights.getObjects(), (std::vector<zek::Object*> { &first, &second }));

    // Takes off the last light pushed and leaves the first.
    graphics.popLights (1);
    draw (layer, graphics);
    // The list is replaced at each draw and not added to: one that grew would now hold first,
    // second and first again.
    EXPECT_EQ (renderer->shader->lights.getObjects(), (std::vector<zek::Object*> { &first }));
}

TEST_F (PalvoSDKGeometryLayerTest, ALayerDrawsNothingWithoutGeneratorGeometryRendererOr3dPass)
{
    // Each row takes away one thing the draw needs, except the first, which lacks both generator
    // and renderer like a layer just made.
    struct Case { const char* what; bool generator, renderer, geometry, pass3d; };
    const Case cases[] =
    {
        { "a new layer",                 false, false, true,  true },
        { "no generator",                false, true,  true,  true },
        { "no renderer",                 true,  false, true,  true },
        { "a generator that makes none", true,  true,  false, true },
        { "a pass without 3D content",   true,  true,  true,  false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto& layer = makeLayer (c.generator, c.renderer);

        // The flag can only be set where a generator exists; generatorOf has nothing to refer to
        // otherwise.
        if (c.generator)
            generatorOf (layer).makesNothing = ! c.geometry;

        GeometryLayerSpyRenderer graphics;
        draw (layer, graphics, c.pass3d);

        // The cast of a null pointer gives null, so the rows without a renderer pass over this
        // check.
        if (auto* renderer = dynamic_cast<test::TestGeometryRenderer*> (layer.renderer.get()))
            EXPECT_EQ (renderer->draws, 0);

        // Looks at the geometry too, so a draw that went round the renderer would also be caught.
        if (c.generator)
            EXPECT_EQ (generatorOf (layer).geometry.renders, 0);

        // Holds for each row: wherever the draw gives up, the matrix stack is back at its starting
        // size.
        EXPECT_EQ (graphics.models.size(), (size_t) 1);
    }

    // A renderer whose modifier leaves nothing draws nothing, and pushes nothing.
    auto& layer = makeLayer();
    auto& renderer = dynamic_cast<test::TestGeometryRenderer&> (*layer.renderer.get());
    renderer.modifiers.append (make<GeometryModifier> ("GeometryLayerTestVoidModifier"), true);
    GeometryLayerSpyRenderer graphics;
    draw (layer, graphics);
    EXPECT_EQ (renderer.draws, 0);
    // The modifiers have to run before the depth state is set up; a renderer that pushed first
    // would show a count of 1 here even if it popped again.
    EXPECT_EQ (graphics.depthPushes, 0);
    EXPECT_EQ (graphics.models.size(), (size_t) 1);

    // An inactive modifier is passed over.
    renderer.modifiers.getTypedElement (0)->activation.setValue (zek::ActivationState::inactive);
    draw (layer, graphics);
    // The same void modifier is still in the list, so a count of 1 shows that an inactive one is
    // not asked at all.
    EXPECT_EQ (renderer.draws, 1);
}

TEST_F (PalvoSDKGeometryLayerTest, AMirroringMatrixFlipsTheWindingForTheDrawOnly)
{
    // Each mirroring placement flips the winding once before its draw and once after. One mirror
    // gives 2 flips and a reversed winding while drawing; two mirrors give 4 flips, and the two
    // made on the way in cancel out. The last row shows that each matrix is judged by itself:
    // judging only their product would give 0 flips.
    struct Case { float layerSizeX, rendererSizeX; bool flippedWhileDrawn; int flips; };
    const Case cases[] =
    {
        {  1.0f,  1.0f, false, 0 },
        { -1.0f,  1.0f, true,  2 },
        {  1.0f, -2.0f, true,  2 },
        { -1.0f, -1.0f, false, 4 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.layerSizeX) + " " + juce::String (c.rendererSizeX));
        auto& layer = makeLayer();
        // A negative size on one axis alone reverses the handedness; y and z stay at 1 so that x
        // decides.
        layer.placement.set (sizedPlacement ({ c.layerSizeX, 1.0f, 1.0f }), true);
        auto& renderer = dynamic_cast<test::TestGeometryRenderer&> (*layer.renderer.get());
        renderer.placement.set (sizedPlacement ({ c.rendererSizeX, 1.0f, 1.0f }), true);

        GeometryLayerSpyRenderer graphics;
        draw (layer, graphics);
        ASSERT_EQ (renderer.draws, 1);
        // Noted by the renderer during its draw, since afterwards the winding is back and could no
        // longer tell the cases apart.
        EXPECT_EQ (renderer.lastFrontFaceClockwise, c.flippedWhileDrawn);
        EXPECT_EQ (graphics.flips, c.flips);
        EXPECT_FALSE (graphics.clockwise) << "the winding is restored after the draw";
    }
}

TEST_F (PalvoSDKGeometryLayerTest, GroupsAndReferencesDrawTheirUsersAtTheProductOfTheOpacities)
{
    auto& layer = makeLayer (true, false);
    auto* group = make<GroupGeometryLayerUser> ("GroupGeometryLayerUser");
    layer.renderer.set (group, true);
    group->opacity.setValue (0.5);

    std::vector<test::TestGeometryRenderer*> users;

    // The group is at 0.5, so the active users expect 1 times 0.5, which is 0.5, and 0.5 times
    // 0.5, which is 0.25.
    for (auto opacity : { 1.0, 1.0, 0.5 })
    {
        users.push_back (make<test::TestGeometryRenderer> ("TestGeometryRenderer"));
        users.back()->opacity.setValue (opacity);
        group->renderers.append (users.back(), true);
    }

    // The inactive user is the only one left writing depth. If the group counted it, writesDepth
    // would be true, so the false expected below proves that it is passed over.
    users[1]->activation.setValue (zek::ActivationState::inactive);
    users[1]->depthBuffer.write.setValue (true);
    users[0]->depthBuffer.write.setValue (false);
    users[2]->depthBuffer.write.setValue (false);

    GeometryLayerSpyRenderer graphics;
    draw (layer, graphics);
    EXPECT_EQ (users[0]->draws, 1);
    EXPECT_EQ (users[1]->draws, 0) << "inactive";
    EXPECT_EQ (users[2]->draws, 1);
    EXPECT_DOUBLE_EQ (users[0]->lastOpacity, 0.5);
    EXPECT_DOUBLE_EQ (users[2]->lastOpacity, 0.25);
    EXPECT_FALSE (group->writesDepth()) << "the inactive user does not count";
    EXPECT_FALSE (layer.usesDepthBuffer());
    // One active user that writes is enough for the group, and the layer's answer follows its
    // renderer's.
    users[2]->depthBuffer.write.setValue (true);
    EXPECT_TRUE (group->writesDepth());
    EXPECT_TRUE (layer.usesDepthBuffer());

    // A reference at 0.5 to a group at 0.5 of a renderer at 1: a quarter.
    Scene holder;
    // The group is owned by the material bank, not by the layer that draws it; the reference only
    // points there.
    auto* shared = make<GroupGeometryLayerUser> ("GroupGeometryLayerUser");
    shared->opacity.setValue (0.5);
    auto* target = make<test::TestGeometryRenderer> ("TestGeometryRenderer");
    shared->renderers.append (target, true);
    // Gives the shared group a place in a scene's tools, as a material used by several layers
    // would have.
    holder.tools.append (make<MaterialBank> ("MaterialBank"), true);
    dynamic_cast<MaterialBank&> (*holder.tools.getElement (0)).materials.append (shared, true);

    auto& referencing = makeLayer (true, false);
    auto* reference = make<ReferenceGeometryLayerUser> ("ReferenceGeometryLayerUser");
    referencing.renderer.set (reference, true);
    reference->opacity.setValue (0.5);
    reference->referencer.shared.setValue (true);
    // The pointer is set first and resolved next; the test repeats both steps when it clears the
    // reference, so that the change takes effect before the draw.
    reference->referencer.address.setDirectPointer (shared);
    reference->referencer.address.resolveTarget();

    draw (referencing, graphics);
    EXPECT_EQ (target->draws, 1);
    // The factors are the layer's 1, the reference's 0.5, the group's 0.5 and the renderer's 1,
    // which make 0.25. The same value would not come out if either level were left out or counted
    // twice.
    EXPECT_DOUBLE_EQ (target->lastOpacity, 0.25);
    // The reference answers for what it points at: here through the group to a renderer whose
    // depth writing is on by default.
    EXPECT_TRUE (reference->writesDepth());
    EXPECT_TRUE (reference->acceptsGeometryType (graphics::GeometryType::triangles));

    // Nothing referenced: nothing drawn, nothing answered.
    reference->referencer.address.setDirectPointer (nullptr);
    reference->referencer.address.resolveTarget();
    draw (referencing, graphics);
    // The count stays at the 1 from the earlier draw; the renderer still exists in the bank but is
    // no longer reached.
    EXPECT_EQ (target->draws, 1);
    EXPECT_FALSE (reference->writesDepth());
    EXPECT_FALSE (reference->acceptsGeometryType (graphics::GeometryType::triangles));
}

TEST_F (PalvoSDKGeometryLayerTest, ARendererAcceptsTheGeometryTypeItsClassNamesAndIsTheCanvasOfItsMaps)
{
    using Type = graphics::GeometryType;
    // The type is a plain integer and not an enumerator, so that a row can also ask about 99, a
    // value that the volume class must refuse like any other it does not name.
    struct Case { const char* rendererClass; juce::int64 type; bool accepted; };
    const Case cases[] =
    {
        { "TestGeometryRenderer",             Type::triangles,          true },
        { "TestGeometryRenderer",             Type::trianglesAdjacency, false },
        { "TestGeometryRenderer",             Type::lines,              false },
        { "GeometryLayerTestLines",           Type::lines,              true },
        { "GeometryLayerTestLines",           Type::linesAdjacency,     false },
        { "GeometryLayerTestLinesAdjacency",  Type::lines,              true },
        { "GeometryLayerTestLinesAdjacency",  Type::linesAdjacency,     true },
        { "GeometryLayerTestPoints",          Type::points,             true },
        { "GeometryLayerTestVolume",          Type::volume,             true },
        { "GeometryLayerTestVolume",          Type::points,             false },
        { "GeometryLayerTestVolume",          99,                       false },
        { "GeometryLayerTestAnyType",         Type::triangles,          false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.rendererClass) + " " + juce::String (c.type));
        // Asked for as the base type while the class is chosen by name: all these rows share one
        // C++ renderer and differ only in the class attribute.
        std::unique_ptr<GeometryRenderer> renderer (make<GeometryRenderer> (c.rendererClass));
        ASSERT_NE (renderer, nullptr);
        EXPECT_EQ (renderer->acceptsGeometryType (c.type), c.accepted);
    }

    // A group accepts what one of its active users accepts.
    GroupGeometryLayerUser group;
    group.renderers.append (make<GeometryRenderer> ("GeometryLayerTestLines"), true);
    EXPECT_TRUE (group.acceptsGeometryType (Type::lines));
    EXPECT_FALSE (group.acceptsGeometryType (Type::triangles));
    group.renderers.getTypedElement (0)->activation.setValue (zek::ActivationState::inactive);
    // With its only user inactive the group has no one to ask, so the answer is no, just as for an
    // empty group.
    EXPECT_FALSE (group.acceptsGeometryType (Type::lines));

    // The canvas of what the renderer holds (its maps; here a modifier): its default map resolution,
    // no size.
    std::unique_ptr<GeometryRenderer> renderer (make<GeometryRenderer> ("TestGeometryRenderer"));
    renderer->modifiers.append (make<GeometryModifier> ("GeometryLayerTestVoidModifier"), true);
    // Starts at the modifier and arrives at the renderer that holds it; the address check below
    // makes sure that it is no other canvas.
    auto& canvas = getElementCanvas (*renderer->modifiers.getElement (0));
    EXPECT_EQ (&canvas, renderer.get());
    EXPECT_EQ (canvas.getResolution(), glm::vec2 (1024.0f, 1024.0f));
    // A canvas can have a resolution without a size; the aspect ratio then comes from the
    // resolution, 1024 to 1024 being 1.
    EXPECT_FALSE (canvas.hasSize());
    EXPECT_DOUBLE_EQ (canvas.getAspectRatio(), 1.0);
    renderer->defaultMapResolution.setSize (640, 480);
    // The canvas is the renderer itself, so the new resolution shows through the reference already
    // held: 640 to 480 gives 4 to 3.
    EXPECT_EQ (canvas.getResolution(), glm::vec2 (640.0f, 480.0f));
    EXPECT_DOUBLE_EQ (canvas.getAspectRatio(), 4.0 / 3.0);
}

TEST_F (PalvoSDKGeometryLayerTest, AMaterialBankKeepsGroupAndReferenceUsersAndNothingElse)
{
    zek::ExecutionContext context;
    // Four entries are stored: a group with one renderer inside, a reference, a layer and a plain
    // renderer. Only the layer is of a kind the list does not take.
    const auto state = zek::State::readFromText (context,
        "{materials = {=> 'GroupGeometryLayerUser {opacity = 0.5, renderers = {=> 'TestGeometryRenderer void}}, "
        "=> 'ReferenceGeometryLayerUser void, => 'NullLayer void, => 'TestGeometryRenderer void}}", "bank");
    ASSERT_NE (state, nullptr);

    std::unique_ptr<MaterialBank> bank (make<MaterialBank> ("MaterialBank"));
    ASSERT_NE (bank, nullptr);
    zek::loadObjectFromState (*bank, context, state, false);
    juce::StringArray loaded;

    for (int i = 0; i < bank->materials.getNumElements(); ++i)
        loaded.add (bank->materials.getElement (i)->getClassName());

    // The entry refused in the middle neither ends the loading nor leaves a gap: the plain
    // renderer after it moves up to the third place.
    EXPECT_EQ (loaded.joinIntoString (" "), "GroupGeometryLayerUser ReferenceGeometryLayerUser TestGeometryRenderer")
        << "a layer is no material";
    auto* group = dynamic_cast<GroupGeometryLayerUser*> (bank->materials.getElement (0));
    ASSERT_NE (group, nullptr);
    // Shows that the kept entries are loaded with their contents and not just created, as a new
    // group would have an opacity of 1.
    EXPECT_EQ (group->opacity.getValue(), 0.5);
    EXPECT_EQ (group->renderers.getNumElements(), 1);
    // An address check: the entries are the materials list itself, not a copy of it.
    EXPECT_EQ (&bank->getEntries(), &bank->materials);
}

TEST_F (PalvoSDKGeometryLayerTest, AStoredGeometryGeneratorLoadsAsTheGenerator)
{
    zek::ExecutionContext context;

    // Both names must fill the same member, so that text stored under the older one still loads.
    for (auto* name : { "geometryGenerator", "generator" })
    {
        SCOPED_TRACE (name);
        // For the first name the text begins {geometryGenerator = => 'PlaneGeometryGenerator. The
        // link flag comes after the two sizes, and the differing values 2 and 3 must both survive.
        const auto state = zek::State::readFromText (context,
            juce::String ("{") + name + " = => 'PlaneGeometryGenerator {size = {width = 2.0, height = 3.0, linked = false}}}", "layer");
        ASSERT_NE (state, nullptr);
        std::unique_ptr<GeometryLayer> layer (make<GeometryLayer> ("GeometryLayer"));
        EXPECT_TRUE (zek::loadObjectFromState (*layer, context, state, false));
        auto* plane = dynamic_cast<PlaneGeometryGenerator*> (layer->generator.get());
        ASSERT_NE (plane, nullptr);
        EXPECT_EQ (plane->size.getWidthValue(), 2.0);
        EXPECT_EQ (plane->size.getHeightValue(), 3.0);
        // The parent is the layer's generator variable and not the layer itself, the same link as
        // for a generator set from code.
        EXPECT_EQ (plane->getParent(), &layer->generator);
        EXPECT_EQ (layer->placement->getClassName(), "PositionOrientation3dPlacement") << "what was not stored stays";
    }
}

TEST_F (PalvoSDKGeometryLayerTest, AGroup3dLayersPipelineRendererProcessesEveryFrameOfTheGroup)
{
    std::unique_ptr<Group3dLayer> group (make<Group3dLayer> ("Group3dLayer"));
    ASSERT_NE (group, nullptr);
    FrameInformation frame;
    // Called before any pipeline renderer exists: an update of the group must get through without
    // one.
    group->postUpdate (frame);

    graphics::test::InertGraphicsContext context;
    // The inert context takes the place of a graphics card, so only the bookkeeping of frames is
    // at work here.
    group->createPipelineRenderers (&context);
    auto* content = group->getContentPipelineRenderer();
    ASSERT_NE (content, nullptr);
    // The value before any frame; creating the renderer does not yet process the frame the group
    // is at.
    EXPECT_EQ (content->getLastFrame(), -1);
    group->postUpdate (frame);
    EXPECT_EQ (content->getLastFrame(), group->getFrameNumber());
    // The plain pointer in content must not be used after this, as the group no longer has that
    // renderer.
    group->unload();
    EXPECT_EQ (group->getContentPipelineRenderer(), nullptr);
}

//==============================================================================
/** Each of the 16 floats within 1e-5 of the expected. */
static bool geometryLayerMatricesNear (const glm::mat4& actual, const glm::mat4& expected)
{
    // glm indexes a matrix by column first, then by row. The tolerance is absolute and takes up
    // the rounding of the inverses and products in the chain of spaces.
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            if (std::abs (actual[column][row] - expected[column][row]) > 1.0e-5f)
                return false;

    return true;
}

TEST_F (PalvoSDKGeometryLayerTest, EnclosingGroupsModifiersActInnerFirstEachInItsGroupsSpaceThenBackInTheRenderersSpace)
{
    // outer ⊃ inner ⊃ layer, each group with one noting modifier; the group worlds chosen apart.
    std::unique_ptr<Group3dLayer> outer (make<Group3dLayer> ("Group3dLayer"));
    // Kept as a plain pointer for the rest of the test; the outer group holds it from the append
    // below, so outer has to outlive each use.
    auto* inner = make<Group3dLayer> ("Group3dLayer");
    auto* layer = createGeometryLayer (make<GeometryGenerator> ("GeometryLayerTestGenerator"), make<GeometryLayerUser> ("TestGeometryRenderer"));
    ASSERT_NE (layer, nullptr);
    outer->layers.append (inner, true);
    inner->layers.append (layer, true);

    std::vector<GeometryModifier*> order;
    auto* innerModifier = make<GeometryLayerTestNotingModifier> ("GeometryLayerTestNotingModifier");
    auto* outerModifier = make<GeometryLayerTestNotingModifier> ("GeometryLayerTestNotingModifier");
    // Both write into one list, so it shows which ran first, and a modifier called twice would
    // appear twice.
    innerModifier->order = outerModifier->order = &order;
    inner->modifiers3d.append (innerModifier, true);
    outer->modifiers3d.append (outerModifier, true);

    // Turned by 0.5 radians around y and then moved back by 5: a matrix with rotation, so that a
    // product in the wrong order gives another result.
    const auto outerWorld = glm::translate (glm::mat4 (1.0f), glm::vec3 (0.0f, 0.0f, -5.0f))
                          * glm::rotate (glm::mat4 (1.0f), 0.5f, glm::vec3 (0.0f, 1.0f, 0.0f));
    // Within the outer group the inner one is doubled in size and moved by 2 along x.
    const auto innerWorld = outerWorld * glm::translate (glm::mat4 (1.0f), glm::vec3 (2.0f, 0.0f, 0.0f))
                          * glm::scale (glm::mat4 (1.0f), glm::vec3 (2.0f));
    // The worlds are set by hand because only the layer is drawn here, not the groups around it,
    // which leaves nobody else to set them.
    outer->worldMatrix.setMatrix (outerWorld);
    inner->worldMatrix.setMatrix (innerWorld);
    dynamic_cast<PositionOrientation3dPlacement&> (*layer->placement.get()).position.setVector ({ 0.0f, 1.0f, 0.0f });
    const auto layerPlacement = glm::translate (glm::mat4 (1.0f), glm::vec3 (0.0f, 1.0f, 0.0f));

    // What the generator hands on: its raw geometry in its transform (placement times local matrix).
    Geometry& generated = generatorOf (*layer).getTransformGeometry();
    auto& renderer = dynamic_cast<test::TestGeometryRenderer&> (*layer->renderer.get());
    GeometryLayerSpyRenderer graphics;
    // The inner group's content draws under the inner group's world: the renderer's matrix at the
    // layer's draw is that times the layer's placement.
    graphics.pushModelMatrix (innerWorld);
    // The layer's origin goes to (0, 1, 0) by its placement, then to (2, 2, 0) in the outer
    // group's space by the inner one's scale and shift, and from there through the outer world.
    const auto drawnAt = innerWorld * layerPlacement;
    draw (*layer, graphics);

    ASSERT_EQ (order, (std::vector<GeometryModifier*> { innerModifier, outerModifier })) << "inner first, each once";
    EXPECT_EQ (innerModifier->receivedSource, &generated);
    // The modifier sees the group's own transform geometry, which wraps the generator's without
    // copying it; the check above finds that one as its source.
    EXPECT_EQ (innerModifier->received, &inner->getTransformGeometry());
    // The inner world cancels out, so what remains is the layer's placement, a shift of (0, 1, 0).
    EXPECT_TRUE (geometryLayerMatricesNear (innerModifier->receivedMatrix, glm::inverse (innerWorld) * drawnAt))
        << "in the inner group's space";
    EXPECT_EQ (outerModifier->received, &outer->getTransformGeometry());
    // The second step wraps the result of the first, so the geometries form a chain: generated,
    // inner, outer.
    EXPECT_EQ (outerModifier->receivedSource, innerModifier->received);
    // The outer world cancels out here, leaving the inner group's shift by 2 and its doubling.
    EXPECT_TRUE (geometryLayerMatricesNear (outerModifier->receivedMatrix, glm::inverse (outerWorld) * innerWorld))
        << "from the inner group's space into the outer's";

    ASSERT_EQ (renderer.draws, 1);
    auto* back = dynamic_cast<HomogeneousTransformGeometry*> (renderer.lastGeometry);
    // A group has a second transform geometry for the way back. It cannot share the first, which
    // is its source and still has to hold the matrix into the group's space.
    ASSERT_EQ (back, &outer->getReturnTransformGeometry()) << "the outer group's transform back into the renderer's space";
    EXPECT_EQ (back->geometry.get(), &outer->getTransformGeometry());
    // Maps the outer group's space to the renderer's: out to the world, then back through the
    // matrix the layer is drawn at.
    EXPECT_TRUE (geometryLayerMatricesNear (back->localMatrix.getMatrix(), glm::inverse (drawnAt) * outerWorld));
    // Read from the right, the geometry goes into the inner space, the outer space, the renderer's
    // space and then the world. Each inverse meets its matrix, so the product is just drawnAt, and
    // the modifiers add no displacement of their own.
    EXPECT_TRUE (geometryLayerMatricesNear (renderer.lastModelMatrix * back->localMatrix.getMatrix()
                                              * outerModifier->receivedMatrix * innerModifier->receivedMatrix, drawnAt))
        << "the chain of spaces ends where the layer is drawn";

    // Groups whose modifiers are inactive or at intensity 0 are passed over without a change of
    // space; a group whose modifier leaves nothing leaves nothing to draw.
    struct Case { const char* what; double innerIntensity; bool outerActive; std::vector<GeometryModifier*> order; };
    // The inner modifier is silenced by its intensity and the outer by its activation, so the rows
    // cover both ways of being passed over; in the first row the outer one is inactive.
    const Case cases[] =
    {
        { "both at intensity 0",           0.0, false, {} },
        { "the inner one alone",           1.0, false, { innerModifier } },
        { "the outer one alone",           0.0, true,  { outerModifier } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Without this the calls of the rows before would still be in the list.
        order.clear();
        innerModifier->intensity.setValue (c.innerIntensity);
        outerModifier->activation.setValue (c.outerActive ? zek::ActivationState::active : zek::ActivationState::inactive);
        draw (*layer, graphics);
        EXPECT_EQ (order, c.order);

        // With no group acting, the renderer gets the generator's geometry itself, so no group has
        // wrapped it on the way.
        if (c.order.empty())
            EXPECT_EQ (renderer.lastGeometry, &generated) << "drawn directly";
        else
            EXPECT_NE (dynamic_cast<HomogeneousTransformGeometry*> (renderer.lastGeometry), nullptr);
    }

    // Only the inner group acting, on a layer drawn at the inner group's world itself: back in the
    // renderer's space already, the group's geometry is drawn without a transform back.
    layer->placement.set (nullptr, true);
    // The placement is gone, so the renderer's matrix is the inner group's world. The way back
    // would be the inverse of that world times itself, the identity, and is left out.
    innerModifier->intensity.setValue (1.0);
    outerModifier->activation.setValue (zek::ActivationState::inactive);
    draw (*layer, graphics);
    EXPECT_EQ (renderer.lastGeometry, &inner->getTransformGeometry());
    // For the same reason the way into the group's space is the identity, up to rounding.
    EXPECT_TRUE (geometryLayerMatricesNear (inner->getTransformGeometry().localMatrix.getMatrix(), glm::mat4 (1.0f)));

    outerModifier->activation.setValue (zek::ActivationState::active);
    // The count is taken now because the draws above have already raised it; only the next draw
    // matters.
    const auto drawsBefore = renderer.draws;
    // Appended behind the noting modifier, so the outer group still acts and loses the geometry at
    // its last step.
    outer->modifiers3d.append (make<GeometryModifier> ("GeometryLayerTestVoidModifier"), true);
    draw (*layer, graphics);
    EXPECT_EQ (renderer.draws, drawsBefore);
    // The two left are the spy's starting matrix and the inner world pushed by the test itself.
    EXPECT_EQ (graphics.models.size(), (size_t) 2) << "the layer's placement popped all the same";
}

TEST_F (PalvoSDKGeometryLayerTest, TheStatusAsksForAGeneratorAndForARendererOnlyWhenCollisionConditionsExist)
{
    auto& noGenerator = makeLayer (false, true);
    // The layer's own status is handed in to be filled, so the checks after it read the message
    // from the layer. The result is false for a warning as well as for an error.
    EXPECT_FALSE (noGenerator.checkStatus (noGenerator.status));
    EXPECT_TRUE (noGenerator.status.isError());
    EXPECT_EQ (noGenerator.status.getMessage(), "Layer has no generator");

    auto& complete = makeLayer();
    EXPECT_TRUE (complete.checkStatus (complete.status));
    EXPECT_TRUE (complete.status.isSuccess());

    auto& bare = makeLayer (true, false);
    // The starting point of the test: if another test left such a class registered, the next
    // expectation would fail for a reason that has nothing to do with the layer.
    ASSERT_EQ (zek::findClass (pluginClassNames::collisionParticleCondition), nullptr);
    EXPECT_TRUE (bare.checkStatus (bare.status)) << "no collision condition in the program: no renderer needed";
    EXPECT_TRUE (bare.status.isSuccess());

    // Stays registered to the end of the test. It is declared before the condition object, which
    // is therefore destroyed first, while its class still exists.
    const enginetest::ScopedTestClasses conditionClass { "GeometryLayerCollisionCondition",
        { zek::registerClass<GeometryLayerTestConditionClass> (pluginClassNames::collisionParticleCondition) } };
    // The layer has not changed since the check above; the existence of the class alone turns a
    // missing renderer into a warning.
    EXPECT_FALSE (bare.checkStatus (bare.status));
    EXPECT_TRUE (bare.status.isWarning());
    EXPECT_EQ (bare.status.getMessage(), "Layer has no renderer");

    // A pointer to the layer outside a condition changes nothing; a condition's pointer makes the
    // layer a collider, which needs no renderer.
    std::unique_ptr<GeometryLayerTestPointer> holder (make<GeometryLayerTestPointer> ("GeometryLayerTestHolder"));
    // The same C++ type as the holder but another class, so the different answers below can only
    // come from the class of the object that points.
    std::unique_ptr<GeometryLayerTestPointer> condition (make<GeometryLayerTestPointer> (pluginClassNames::collisionParticleCondition));
    ASSERT_NE (holder, nullptr);
    ASSERT_NE (condition, nullptr);
    holder->target.set (&bare, false);
    EXPECT_FALSE (bare.checkStatus (bare.status));
    EXPECT_TRUE (bare.status.isWarning());

    // From now on the layer is pointed at by both the holder and the condition, and the condition
    // decides.
    condition->target.set (&bare, false);
    EXPECT_TRUE (bare.checkStatus (bare.status));
    EXPECT_TRUE (bare.status.isSuccess());

    condition->target.set (nullptr, false);
    // The answer is worked out anew at each check, so a layer that stops being a collider asks for
    // a renderer again. The holder still points at it and still does not count.
    EXPECT_FALSE (bare.checkStatus (bare.status)) << "the condition points elsewhere";
}

TEST_F (PalvoSDKGeometryLayerTest, ToolsPutOnTheLayerMoveToItsGeneratorAndStayWithoutOne)
{
    auto& layer = makeLayer();
    auto& generator = *layer.generator.get();
    // A material bank serves as a tool here because it is one that can be made without further
    // setup; what it holds plays no part.
    auto* first = make<Tool> ("MaterialBank");
    auto* second = make<Tool> ("MaterialBank");
    ASSERT_NE (first, nullptr);
    // The move happens within the append: directly after it the layer's list is empty and the
    // generator holds the same object, not a copy.
    layer.tools.append (first, true);
    EXPECT_TRUE (layer.tools.isEmpty());
    ASSERT_EQ (generator.tools.getNumElements(), 1);
    EXPECT_EQ (generator.tools.getElement (0), first);
    // The parent has to follow the move, otherwise the tool would still count as part of the
    // layer's list.
    EXPECT_EQ (first->getParent(), &generator.tools);
    // A second append goes the same way and joins the first, so the move works more than once and
    // replaces nothing.
    layer.tools.append (second, true);
    EXPECT_EQ (generator.tools.getNumElements(), 2);
    EXPECT_FALSE (layer.isInSilentUpdate()) << "the move's loading state ends with it";

    auto& alone = makeLayer (false, true);
    alone.tools.append (make<Tool> ("MaterialBank"), true);
    // The tool is kept on the layer instead of being lost.
    EXPECT_EQ (alone.tools.getNumElements(), 1) << "no generator to take it";

    zek::IgnoreVariableDependenciesDeclarator declarator;
    // The list is hidden even though the layer has a generator, while the generator variable
    // beside it is visible.
    EXPECT_FALSE (layer.isVariableVisible (layer.tools, declarator)) << "never shown";
    EXPECT_TRUE (layer.isVariableVisible (layer.generator, declarator));
}

TEST_F (PalvoSDKGeometryLayerTest, ALayerStandsForItsGeneratorIsDrivenByItsRenderersOpacityAndRegistersAsAHelperInTheCamera)
{
    auto* generator = make<GeometryGenerator> ("GeometryLayerTestGenerator");
    auto* renderer = make<test::TestGeometryRenderer> ("TestGeometryRenderer");
    // The layer comes back without a parent and belongs to the caller, who puts it in a unique_ptr
    // here; the generator and renderer then belong to the layer.
    std::unique_ptr<GeometryLayer> layer (createGeometryLayer (generator, renderer));
    ASSERT_NE (layer, nullptr);
    EXPECT_EQ (layer->getParent(), nullptr);
    EXPECT_EQ (layer->generator.get(), generator);
    EXPECT_EQ (layer->renderer.get(), renderer);
    EXPECT_EQ (layer->getProxiedElement(), generator);
    // Checked by address, so a change through the intensity variable is a change of the renderer's
    // opacity itself.
    EXPECT_EQ (layer->getIntensityVariable(), &renderer->opacity);
    EXPECT_EQ (layer->getDisplayColour(), juce::Colour (241, 195, 85));

    // Both start false because the layer only adds the kinds it has; has2d has to be left as it
    // was.
    bool has2d = false, has3d = false;
    layer->collectContentKinds (has2d, has3d);
    EXPECT_TRUE (has3d);
    EXPECT_FALSE (has2d);

    // Null is accepted for both arguments and gives an empty layer, whose proxy and intensity
    // variable are then null too.
    std::unique_ptr<GeometryLayer> empty (createGeometryLayer (nullptr, nullptr));
    ASSERT_NE (empty, nullptr);
    EXPECT_EQ (empty->generator.get(), nullptr);
    EXPECT_EQ (empty->getProxiedElement(), nullptr);
    EXPECT_EQ (empty->getIntensityVariable(), nullptr);

    // With helpers recorded the layer registers itself inside the camera; a pass already inside the
    // camera stays there.
    for (const auto inside : { false, true })
    {
        SCOPED_TRACE (inside);
        GeometryLayerSpyRenderer graphics;
        // Turned on before the draw, as the layer asks for it while drawing.
        graphics.helpersEnabled = true;
        graphics.inside = inside;
        draw (*layer, graphics);
        // Stops the test before index 0 is read from an empty list.
        ASSERT_FALSE (graphics.helpers.empty());
        EXPECT_EQ (graphics.helpers[0], layer.get()) << "the layer first";
        // Expected in both rounds: a pass that starts outside enters the camera for the
        // registration and leaves it again, as the last check shows.
        EXPECT_TRUE (graphics.helpersInsideCamera[0]);
        EXPECT_EQ (graphics.inside, inside) << "the camera state is given back";
    }

    // A new spy keeps helpers off, so the same layer, drawn in the same way, must register
    // nothing.
    GeometryLayerSpyRenderer quiet;
    draw (*layer, quiet);
    EXPECT_TRUE (quiet.helpers.empty());
}

} // namespace
} // namespace palvo
