// Surface components and directional-map generators as classes: the classes their generators make,
// the shader each hosts, the variables a texture-reading component takes from its shader, what a
// component binds before it is drawn, the defaults that name classes only plug-ins bring, and the
// declared-only PBR colorizer.

#include "PalvoSDK/Element/ElementVisitor.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/Layer/Geometry/DirectionalMapBasedSurfaceComponent.h"
#include "PalvoSDK/Layer/Geometry/PBRSurfaceColorizer.h"
#include "PalvoSDK/Layer/Geometry/ShaderDirectionalMapGenerator.h"
#include "PalvoSDK/Layer/Geometry/SurfaceComponent.h"
#include "PalvoSDK/Layer/Geometry/Tests/GeometryMaskTestClasses.h"
#include "PalvoSDK/Layer/Geometry/Tests/SurfaceComponentTestClasses.h"
#include "PalvoSDK/Layer/Geometry/TextureLayerBasedSurfaceComponent.h"
#include "PalvoSDK/Layer/Tests/LayerTestSupport.h"
#include "PalvoSDK/PluginClassNames.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"

#include "Zek/Core/ExecutionContext.h"
#include "Zek/Standard/ColorWithAlpha.h"
#include "Zek/Core/State.h"

#include <glm/gtc/matrix_transform.hpp>

namespace palvo
{
namespace
{

/** Stands in for a plug-in's uniform texture generator (its "color") and its cube-map-file and
    uniform directional-map generators. */
class SurfaceTestUniformGenerator : public TextureGenerator
{
public:
    // Parents the colour to the generator, whose class declaration below exposes it as the
    // variable "color".
    SurfaceTestUniformGenerator()     { color.setParent (this); }

    glm::vec2 getSize() const override                          { return { 1.0f, 1.0f }; }
    glm::vec2 getResolution() const override                    { return { 1.0f, 1.0f }; }
    bool produceTexture (TextureGenerationResult&) override     { return false; }

    // Nothing in this class gives the colour a value, so the test that expects white reads what
    // creation through the component left here.
    zek::ColorWithAlpha color;
};

// Declares color as a variable of type ColorWithAlpha, so that it can be reached by name as well
// as through the C++ member.
class SurfaceTestUniformGeneratorClass : public zek::CppClassOf<SurfaceTestUniformGenerator, SurfaceTestUniformGeneratorClass>
{
public:
    SurfaceTestUniformGeneratorClass()
        : CppClassOf ({ "TextureGenerator", false, {}, { ZEK_VARIABLE (SurfaceTestUniformGenerator, color, "ColorWithAlpha", false) } }) {}
};

// A directional-map generator that provides no map. The same class is registered under two plug-in
// names below, so a cast to this type can't tell which of the two a component chose; the test
// compares the class found by name instead.
class SurfaceTestMapGenerator : public DirectionalMapGenerator
{
public:
    DirectionalMap* getDirectionalMap() override    { return nullptr; }
};

class SurfaceTestMapGeneratorClass : public zek::CppClassOf<SurfaceTestMapGenerator, SurfaceTestMapGeneratorClass>
{ public: SurfaceTestMapGeneratorClass() : CppClassOf ({ "DirectionalMapGenerator", false }) {} };

// An empty map without shader source. It is looked up and compared as a class, as the fallback of
// a shader chain, and is not drawn with.
class SurfaceTestUniformMap : public DirectionalMap {};

class SurfaceTestUniformMapClass : public zek::CppClassOf<SurfaceTestUniformMap, SurfaceTestUniformMapClass>
{ public: SurfaceTestUniformMapClass() : CppClassOf ({ "DirectionalMap", false }) {} };

//==============================================================================
class PalvoSDKSurfaceComponentTest : public test::SdkObjectModelTest
{
protected:
    // Registers the surface component classes and the geometry mask classes together before a test
    // body runs, because the bodies find both by name, such as "TestValueGeometryMask". The mask
    // rows are copied from a const vector, then the joined rows are moved into the registration.
    void SetUp() override
    {
        auto rows = test::testSurfaceComponentRegistrations();
        const auto masks = test::testGeometryMaskRegistrations();
        rows.insert (rows.end(), masks.begin(), masks.end());
        classes = std::make_unique<enginetest::ScopedTestClasses> ("SurfaceComponentTests", std::move (rows));
    }

    void TearDown() override
    {
        // Runs after the test body has returned, so the objects held in the body's locals are
        // destroyed before the registration of their classes is dropped.
        classes.reset();
    }

    /** A new object of the class named by expression, or null. */
    template <class T>
    static std::unique_ptr<T> make (const juce::String& expression)
    {
        // The caller owns the result. Tests that hand an object on to a component call release()
        // on it first, so that it isn't deleted twice.
        return test::makeTestObject<T> (expression);
    }

    /** The plug-in stand-ins, registered under the names the defaults use. */
    static std::unique_ptr<enginetest::ScopedTestClasses> registerPluginStandIns()
    {
        // The caller must keep the returned object in a local for as long as it needs the names.
        // It is separate from SetUp so that a test can first see what happens while the plug-in
        // names are unknown.
        return std::make_unique<enginetest::ScopedTestClasses> ("SurfaceComponentTestsPlugin", std::vector<zek::LibraryRegistration>
        {
            zek::registerClass<SurfaceTestUniformGeneratorClass> (pluginClassNames::uniformTextureGenerator),
            zek::registerClass<SurfaceTestMapGeneratorClass> (pluginClassNames::cubeMapFileDirectionalMapGenerator),
            zek::registerClass<SurfaceTestMapGeneratorClass> (pluginClassNames::uniformDirectionalMapGenerator),
            zek::registerClass<SurfaceTestUniformMapClass> (pluginClassNames::uniformDirectionalMap),
        });
    }

    // Held by pointer so that SetUp and TearDown decide when the registration starts and ends,
    // rather than the fixture's constructor and destructor.
    std::unique_ptr<enginetest::ScopedTestClasses> classes;
};

//==============================================================================
TEST_F (PalvoSDKSurfaceComponentTest, EachGeneratedClassNamesItsShaderAndHostsOneOfIt)
{
    // base is a function rather than a class pointer, so the static class is asked for inside the
    // loop, when its row is checked, and not while the table is built.
    struct Case { const char* generator; const char* shader; zek::Class* (*base)(); };
    const Case cases[] =
    {
        { "SurfaceComponent", "TestLevelComponentShader", [] { return SurfaceComponent::getStaticClass(); } },
        { "TextureLayerBasedSurfaceComponent", "TestTextureComponentShader", [] { return TextureLayerBasedSurfaceComponent::getStaticClass(); } },
        { "DirectionalMapBasedSurfaceComponent", "TestMapComponentShader", [] { return DirectionalMapBasedSurfaceComponent::getStaticClass(); } },
        { "ShaderDirectionalMapGenerator", "TestDirectionMap", [] { return ShaderDirectionalMapGenerator::getStaticClass(); } },
    };

    for (const auto& c : cases)
    {
        // The first row gives "SurfaceComponent(TestLevelComponentShader)": the generator's name
        // with the shader class as its parameter.
        const auto expression = juce::String (c.generator) + "(" + c.shader + ")";
        SCOPED_TRACE (expression);

        // The bare name is the abstract class; with a parameter, a concrete class on it.
        auto* bare = zek::findClass (c.generator);
        ASSERT_NE (bare, nullptr);
        // The lookup by name and the C++ static class must give the same class object, since the
        // base-class check below compares pointers.
        EXPECT_EQ (bare, c.base());
        EXPECT_TRUE (bare->isAbstract());
        // Creating from an abstract class gives null, so callers have to check the result.
        EXPECT_EQ (bare->createObject(), nullptr);

        auto* generated = zek::findClass (expression);
        ASSERT_NE (generated, nullptr);
        EXPECT_FALSE (generated->isAbstract());
        EXPECT_EQ (generated->getBaseClass(), bare);
        // The parameter is kept in the generated class's "shader" attribute as a class object, not
        // as text. The null default makes a missing attribute fail here, as the shader class is
        // expected to exist.
        EXPECT_EQ (generated->getClassAttribute ("shader", nullptr), zek::findClass (c.shader));

        // createObject() hands back a raw pointer; the unique_ptr takes it over so that a failing
        // assertion further down doesn't leak it.
        std::unique_ptr<zek::Object> made (generated->createObject());
        ASSERT_NE (made, nullptr);
        EXPECT_EQ (made->getClass(), generated);

        zek::Object* shader = nullptr;

        // The first three rows take this branch, because the texture and directional-map kinds are
        // surface components too. The last row takes the second branch. An object of neither type
        // leaves shader null and fails the assertion below.
        if (auto* component = dynamic_cast<SurfaceComponent*> (made.get()))
            shader = component->getShader();
        else if (auto* generator = dynamic_cast<ShaderDirectionalMapGenerator*> (made.get()))
            shader = generator->getShader();

        ASSERT_NE (shader, nullptr);
        EXPECT_EQ (shader->getClass(), zek::findClass (c.shader));
        // The host is the shader's parent, which ties the shader to the object that made it.
        EXPECT_EQ (shader->getParent(), made.get());
    }

    // A plain component hosts nothing until it is asked, then always the same shader.
    auto component = make<SurfaceComponent> ("SurfaceComponent(TestLevelComponentShader)");
    ASSERT_NE (component, nullptr);
    // This has to come before the first getShader(), which creates the shader;
    // getShaderIfCreated() reports what exists without creating it.
    EXPECT_EQ (component->getShaderIfCreated(), nullptr);
    auto* first = component->getShader();
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (component->getShader(), first);
    EXPECT_EQ (component->getShaderIfCreated(), first);
}

TEST_F (PalvoSDKSurfaceComponentTest, AClassThatNamesNoConcreteShaderOfTheKindHostsNothing)
{
    // Three ways to miss: SurfaceComponentShader is of the right kind but abstract,
    // TestCoordinatesTexture is concrete but a texture, and TestLevelComponentShader is a concrete
    // surface component shader that lacks the texture or directional-map base its component asks
    // for.
    for (auto* expression : { "SurfaceComponent(SurfaceComponentShader)", "SurfaceComponent(TestCoordinatesTexture)",
                              "TextureLayerBasedSurfaceComponent(TestLevelComponentShader)",
                              "DirectionalMapBasedSurfaceComponent(TestLevelComponentShader)" })
    {
        SCOPED_TRACE (expression);
        auto component = make<SurfaceComponent> (expression);
        // An unsuitable shader parameter doesn't stop the component from being made. It shows
        // later, when the component is asked for its shader.
        ASSERT_NE (component, nullptr);

        // The prefix picks out the first two expressions. The other two begin with
        // "TextureLayerBased" and "DirectionalMapBased", so they don't match although they contain
        // the same word.
        if (juce::String (expression).startsWith ("SurfaceComponent"))
            EXPECT_EQ (component->getShader(), nullptr);

        // Without an image (no plug-in brings the default maps here) a kind that reads one gives
        // nothing to draw with; a plain component gives what it hosts.
        test::MaskTestGeometry geometry;
        // This overload takes the geometry to be drawn and prepares the shader for it, whereas
        // getShader() without arguments gives the hosted shader as it is.
        auto* shader = component->getShader (nullptr, geometry);
        EXPECT_EQ (shader, juce::String (expression).startsWith ("SurfaceComponent") ? component->getShader() : nullptr);

        if (shader != nullptr)
            EXPECT_EQ (shader->mask.get(), component->getAppliedMask());
    }

    auto textureComponent = make<TextureLayerBasedSurfaceComponent> ("TextureLayerBasedSurfaceComponent(TestLevelComponentShader)");
    ASSERT_NE (textureComponent, nullptr);
    // The typed accessor gives null too when the hosted class isn't a texture-reading shader, so
    // its callers must check before they reach for scale or wrapModes.
    EXPECT_EQ (textureComponent->getTextureShader(), nullptr);
    EXPECT_EQ (textureComponent->findVariable ("scale"), nullptr) << "no shader, no scale";

    // Map generators follow the same rule: with DirectionalMap itself as the parameter the
    // generator is made, but it provides no map. A later test uses this expression to get such a
    // generator.
    auto generator = make<ShaderDirectionalMapGenerator> ("ShaderDirectionalMapGenerator(DirectionalMap)");
    ASSERT_NE (generator, nullptr);
    EXPECT_EQ (generator->getDirectionalMap(), nullptr);
}

TEST_F (PalvoSDKSurfaceComponentTest, ATextureComponentsScaleAndWrapModesAreItsShadersWithTheShadersDefaults)
{
    auto component = make<TextureLayerBasedSurfaceComponent> ("TextureLayerBasedSurfaceComponent(TestTextureComponentShader)");
    ASSERT_NE (component, nullptr);
    auto* shader = component->getTextureShader();
    ASSERT_NE (shader, nullptr);

    // The component has no scale or wrap modes of its own to keep in step: the lookup by name
    // gives the very objects inside its shader, which the address comparisons below prove.
    auto* scale = dynamic_cast<Size2d*> (component->findVariable ("scale"));
    auto* wrapModes = dynamic_cast<FrameWrapModes*> (component->findVariable ("wrapModes"));
    EXPECT_EQ (scale, &shader->scale);
    EXPECT_EQ (wrapModes, &shader->wrapModes);
    ASSERT_NE (scale, nullptr);
    ASSERT_NE (wrapModes, nullptr);

    // They are the component's variables: their changes and paths go through the component.
    EXPECT_EQ (scale->getParent(), component.get());
    EXPECT_EQ (wrapModes->getParent(), component.get());

    // Defaults for a new component: the texture at its own size, 1 by 1, with width and height
    // linked, and repeating on all four sides.
    EXPECT_EQ (scale->getWidthValue(), 1.0);
    EXPECT_EQ (scale->getHeightValue(), 1.0);
    EXPECT_TRUE (scale->linked.getValue());
    EXPECT_EQ (scale->getClass(), zek::findClass ("Size2d(Real)"));

    for (auto side : { FrameWrapModes::Side::top, FrameWrapModes::Side::bottom, FrameWrapModes::Side::left, FrameWrapModes::Side::right })
        EXPECT_EQ (wrapModes->get (side), FrameWrapMode::repeat);

    // A saved component keeps what was set on its shader, and a loaded one puts it there.
    scale->setSize (2.0, 3.0);
    wrapModes->setAll (FrameWrapMode::mirroredRepeat);
    component->level.setValue (0.25);
    const auto state = zek::Object::exportState (*component, true, true);
    ASSERT_NE (state, nullptr);

    // Loading fills an object that already exists, so the target is made from the same expression,
    // which gives it a shader of the same class to receive the values.
    auto loaded = make<TextureLayerBasedSurfaceComponent> ("TextureLayerBasedSurfaceComponent(TestTextureComponentShader)");
    ASSERT_NE (loaded, nullptr);
    zek::ExecutionContext context;
    // On failure the message prints the exported state, which shows whether the export or the load
    // lost something.
    EXPECT_TRUE (zek::loadObjectFromState (*loaded, context, state, false)) << state->toText();
    auto* loadedShader = loaded->getTextureShader();
    ASSERT_NE (loadedShader, nullptr);
    EXPECT_EQ (loadedShader->scale.getWidthValue(), 2.0);
    EXPECT_EQ (loadedShader->scale.getHeightValue(), 3.0);
    EXPECT_EQ (loadedShader->wrapModes.get (FrameWrapModes::Side::left), FrameWrapMode::mirroredRepeat);
    EXPECT_EQ (loaded->level.getValue(), 0.25);
}

TEST_F (PalvoSDKSurfaceComponentTest, AComponentsLevelIsItsIntensityAndItsMaskTheCompositeOfItsActiveMasksAtThatLevel)
{
    auto component = make<SurfaceComponent> ("SurfaceComponent(TestLevelComponentShader)");
    ASSERT_NE (component, nullptr);
    EXPECT_EQ (component->level.getValue(), 1.0);
    // Compares addresses: the intensity is the level variable itself, so a change to one is a
    // change to the other.
    EXPECT_EQ (component->getIntensityVariable(), &component->level);
    EXPECT_EQ (SurfaceComponent::getStaticClass()->getStringAttribute ("mainValue", {}), "level");

    // No mask: the composite of the full mask alone, at the level.
    test::MaskTestGeometry plain;
    component->level.setValue (0.5);
    // The mask is brought up to date by this call, so level has to be set before it. The level 0.5
    // arrives as the composite's opacity, while the full mask inside stays at 1.0: the level is
    // applied in one place and not twice.
    auto* shader = component->getShader (nullptr, plain);
    ASSERT_NE (shader, nullptr);
    auto* composite = dynamic_cast<CompositeGeometryMask*> (shader->mask.get());
    ASSERT_NE (composite, nullptr);
    EXPECT_EQ (composite->opacity.getValue(), 0.5);
    ASSERT_EQ (composite->masks.getObjects().size(), 1u);
    auto* full = dynamic_cast<FullGeometryMask*> (composite->masks.getObjects().front());
    ASSERT_NE (full, nullptr);
    EXPECT_EQ (full->opacity.getValue(), 1.0);

    // Three masks, one inactive and one that wants texture coordinates the geometry lacks: the
    // composite of the one left, at the level; the other kind joins on a geometry that has them.
    auto* kept = test::makeTestObject<GeometryMask> ("TestValueGeometryMask").release();
    auto* skipped = test::makeTestObject<GeometryMask> ("TestValueGeometryMask").release();
    auto* textured = test::makeTestObject<GeometryMask> ("TestTexturedGeometryMask").release();
    ASSERT_NE (kept, nullptr);
    ASSERT_NE (skipped, nullptr);
    ASSERT_NE (textured, nullptr);
    skipped->activation.setValue (zek::ActivationState::inactive);
    component->masks.append (kept, true);
    component->masks.append (skipped, true);
    component->masks.append (textured, true);
    component->level.setValue (0.75);
    // A second call reuses the shader and its composite and refreshes their contents. With level
    // now 0.75 the opacity follows, and the three appended masks come down to kept: skipped is
    // inactive, and textured needs coordinates that plain doesn't have.
    EXPECT_EQ (component->getShader (nullptr, plain), shader);
    EXPECT_EQ (shader->mask.get(), composite);
    EXPECT_EQ (composite->opacity.getValue(), 0.75);
    // Pointer equality shows that the composite refers to the component's own masks, not to copies
    // of them.
    EXPECT_EQ (composite->masks.getObjects(), std::vector<zek::Object*> { kept });

    test::MaskTestGeometry withCoordinates ({ GeometryProperty::triangles, GeometryProperty::texCoords });
    // Called for its effect on the composite. The masks are chosen anew for the geometry passed
    // in, so textured now joins, after kept, in the order they were appended.
    component->getShader (nullptr, withCoordinates);
    EXPECT_EQ (composite->masks.getObjects(), (std::vector<zek::Object*> { kept, textured }));

    // Every mask inactive: the full mask alone again.
    kept->activation.setValue (zek::ActivationState::inactive);
    textured->activation.setValue (zek::ActivationState::inactive);
    // The full mask returns as the same object seen at the start, so it outlives the calls in
    // which the composite didn't hold it. An empty composite never appears here: with no mask left
    // to use, the full mask takes its place.
    component->getShader (nullptr, withCoordinates);
    EXPECT_EQ (composite->masks.getObjects(), std::vector<zek::Object*> { full });
}

TEST_F (PalvoSDKSurfaceComponentTest, AComponentsHelpersAreItselfThenItsActiveMasks)
{
    auto component = make<SurfaceComponent> ("SurfaceComponent(TestLevelComponentShader)");
    ASSERT_NE (component, nullptr);
    auto* first = test::makeTestObject<GeometryMask> ("TestValueGeometryMask").release();
    auto* inactive = test::makeTestObject<GeometryMask> ("TestValueGeometryMask").release();
    auto* last = test::makeTestObject<GeometryMask> ("TestTexturedGeometryMask").release();
    ASSERT_TRUE (first != nullptr && inactive != nullptr && last != nullptr);
    // The inactive mask sits between the two active ones, so the expected list shows both that it
    // is skipped and that the order of the others is kept.
    inactive->activation.setValue (zek::ActivationState::inactive);

    for (auto* mask : { first, inactive, last })
        component->masks.append (mask, true);

    layertest::SpyGraphicsRenderer host;
    // No geometry is passed here, so activation alone decides: the textured mask is collected
    // without a check for texture coordinates, unlike when the composite is filled.
    component->collectHelpers (host);
    EXPECT_EQ (host.helpers, (std::vector<Element*> { component.get(), first, last }));
}

TEST_F (PalvoSDKSurfaceComponentTest, AnImageComponentBindsWhatItsGeneratorMakesAndNothingWithoutOne)
{
    auto textured = make<TextureLayerBasedSurfaceComponent> ("TextureLayerBasedSurfaceComponent(TestTextureComponentShader)");
    ASSERT_NE (textured, nullptr);
    auto* generator = test::makeTestObject<test::TestCoordinatesTextureGenerator> ("TestCoordinatesTextureGenerator").release();
    ASSERT_NE (generator, nullptr);
    textured->map.set (generator, true);

    test::MaskTestGeometry geometry;
    // The call that prepares for drawing is also the one that asks the generator for its texture.
    // The shader then points at the generator's own texture member, so the generator must live as
    // long as the shader reads it; here the component holds it in map.
    auto* textureShader = dynamic_cast<TextureLayerBasedSurfaceComponentShader*> (textured->getShader (nullptr, geometry));
    ASSERT_NE (textureShader, nullptr);
    EXPECT_EQ (textureShader->texture.get(), &generator->texture);
    EXPECT_NE (textureShader->mask.get(), nullptr);

    // Without a map there is nothing to draw the component with.
    textured->map.set (nullptr, true);
    EXPECT_EQ (textured->getShader (nullptr, geometry), nullptr);

    auto mapped = make<DirectionalMapBasedSurfaceComponent> ("DirectionalMapBasedSurfaceComponent(TestMapComponentShader)");
    ASSERT_NE (mapped, nullptr);
    auto* mapGenerator = test::makeTestObject<ShaderDirectionalMapGenerator> ("ShaderDirectionalMapGenerator(TestDirectionMap)").release();
    ASSERT_NE (mapGenerator, nullptr);
    mapped->map.set (mapGenerator, true);

    auto* mapShader = dynamic_cast<DirectionalMapBasedSurfaceComponentShader*> (mapped->getShader (nullptr, geometry));
    ASSERT_NE (mapShader, nullptr);
    EXPECT_NE (mapShader->map.get(), nullptr);
    // The map bound to the component's shader is the shader hosted by the generator, the same
    // object and not a copy.
    EXPECT_EQ (mapShader->map.get(), mapGenerator->getShader());
    EXPECT_NE (mapShader->mask.get(), nullptr);

    mapped->map.set (nullptr, true);
    EXPECT_EQ (mapped->getShader (nullptr, geometry), nullptr);

    // A generator that provides no map: nothing either.
    mapped->map.set (test::makeTestObject<DirectionalMapGenerator> ("ShaderDirectionalMapGenerator(DirectionalMap)").release(), true);
    EXPECT_EQ (mapped->getShader (nullptr, geometry), nullptr);
}

TEST_F (PalvoSDKSurfaceComponentTest, AShaderMapGeneratorGivesItsMapTurnedByItsOrientationToShaderChains)
{
    auto generator = make<ShaderDirectionalMapGenerator> ("ShaderDirectionalMapGenerator(TestDirectionMap)");
    ASSERT_NE (generator, nullptr);
    // The map, the hosted shader and the shader object given to chains are one object. With the
    // orientation untouched its rotation is the identity.
    auto* map = generator->getDirectionalMap();
    ASSERT_NE (map, nullptr);
    EXPECT_EQ (map, generator->getShader());
    EXPECT_EQ (generator->getShaderObject(), map);
    EXPECT_EQ (map->rotationMatrix.getMatrix(), glm::mat3 (1.0f));

    // The map looks a world direction up where the turned map has it.
    generator->orientation.setAngles ({ 0.0f, 0.0f, glm::half_pi<float>() });
    // Called again for its effect: it carries the changed orientation into the map's
    // rotationMatrix. The map pointer taken earlier stays in use below.
    generator->getDirectionalMap();
    // The generator's own rotation, against which the map's matrix is checked. The lookup must
    // undo it: world to map through rotationMatrix, then back through turn, has to end at world
    // again. Were the matrix turn itself, a quarter turn about Z would add up to a half turn and
    // give (0, -1, 0), off by 2 in the second component.
    const auto turn = glm::mat3 (generator->orientation.toMatrix());
    const glm::vec3 world { 0.0f, 1.0f, 0.0f };
    const auto lookedUp = map->rotationMatrix.getMatrix() * world;

    // Compared with a tolerance because a quarter turn in float isn't exact.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR ((turn * lookedUp)[i], world[i], 1.0e-6f) << "component " << i;

    // The fallback of a chain is a uniform map, where a library brings one.
    EXPECT_EQ (generator->getFallbackShaderClass(), nullptr);
    const auto plugin = registerPluginStandIns();
    EXPECT_EQ (generator->getFallbackShaderClass(), zek::findClass (pluginClassNames::uniformDirectionalMap));
    // Needed beside the comparison above, which would also pass if both sides were null.
    EXPECT_NE (generator->getFallbackShaderClass(), nullptr);
}

TEST_F (PalvoSDKSurfaceComponentTest, DefaultsThatNameClassesOnlyPluginsBringHoldNothingWithoutThem)
{
    auto* base = DirectionalMapGenerator::getStaticClass();
    ASSERT_NE (base, nullptr);
    // The default is stored as a class name in text, so it can be declared and read while no class
    // of that name is registered.
    EXPECT_EQ (base->getStringAttribute ("defaultPglslImpl", {}), pluginClassNames::uniformDirectionalMapGenerator);

    auto textured = make<TextureLayerBasedSurfaceComponent> ("TextureLayerBasedSurfaceComponent(TestTextureComponentShader)");
    auto mapped = make<DirectionalMapBasedSurfaceComponent> ("DirectionalMapBasedSurfaceComponent(TestMapComponentShader)");
    ASSERT_NE (textured, nullptr);
    ASSERT_NE (mapped, nullptr);
    EXPECT_EQ (textured->map.get(), nullptr);
    EXPECT_EQ (mapped->map.get(), nullptr);
}

TEST_F (PalvoSDKSurfaceComponentTest, WithThePluginsClassesANewComponentOwnsAWhiteUniformOrACubeMapFileGenerator)
{
    // Registered before the components' declarations are first read, as a plug-in's library is.
    const auto plugin = registerPluginStandIns();
    // The components are declared after the registration and so are destroyed before it, while the
    // classes of the generators they own are still registered.
    auto textured = make<TextureLayerBasedSurfaceComponent> ("TextureLayerBasedSurfaceComponent(TestTextureComponentShader)");
    auto mapped = make<DirectionalMapBasedSurfaceComponent> ("DirectionalMapBasedSurfaceComponent(TestMapComponentShader)");
    ASSERT_NE (textured, nullptr);
    ASSERT_NE (mapped, nullptr);

    auto* uniform = dynamic_cast<SurfaceTestUniformGenerator*> (textured->map.get());
    ASSERT_NE (uniform, nullptr);
    EXPECT_EQ (uniform->getClass(), zek::findClass (pluginClassNames::uniformTextureGenerator));

    // All four channels, alpha included, must be 1.0: opaque white, which leaves a colour
    // multiplied by it unchanged.
    for (auto* component : { &uniform->color.red, &uniform->color.green, &uniform->color.blue, &uniform->color.alpha })
        EXPECT_EQ (component->getValue(), 1.0);

    ASSERT_NE (mapped->map.get(), nullptr);
    // Checked by class and not by cast, since the uniform directional-map name is registered with
    // the same C++ type.
    EXPECT_EQ (mapped->map->getClass(), zek::findClass (pluginClassNames::cubeMapFileDirectionalMapGenerator));
}

TEST_F (PalvoSDKSurfaceComponentTest, TheShaderClassesCarryTheirSourcesAndTheColorizerIsDeclaredOnly)
{
    // name is the registered class name and origin the path of its shader source without the
    // ".pglsl" ending, which is added in the check.
    const struct { const char* name; const char* origin; } shaders[] =
    {
        { "SurfaceComponentShader", "Libraries/PalvoSDK/Layer/Geometry/SurfaceComponentShader" },
        { "TextureLayerBasedSurfaceComponentShader", "Libraries/PalvoSDK/Layer/Geometry/TextureLayerBasedSurfaceComponentShader" },
        { "DirectionalMapBasedSurfaceComponentShader", "Libraries/PalvoSDK/Layer/Geometry/DirectionalMapBasedSurfaceComponentShader" },
        { "PBRSurfaceColorizer", "Libraries/PalvoSDK/Layer/Geometry/PBRSurfaceColorizer" },
    };

    for (const auto& s : shaders)
    {
        SCOPED_TRACE (s.name);
        auto* cls = zek::findClass (s.name);
        ASSERT_NE (cls, nullptr);
        EXPECT_TRUE (cls->isAbstract());
        EXPECT_EQ (cls->createObject(), nullptr);
        // Compares the end of the path, so whatever stands before "Libraries" doesn't matter.
        EXPECT_TRUE (cls->getStringAttribute ("shaderSourceCodeOrigin", {}).endsWith (juce::String (s.origin) + ".pglsl"));
        // Looks for the declaration, for example "interface SurfaceComponentShader", so an empty
        // source or the source of another class would fail.
        EXPECT_TRUE (cls->getStringAttribute ("shaderSourceCode", {}).contains ("interface " + juce::String (s.name)));
    }

    auto* colorizer = PBRSurfaceColorizer::getStaticClass();
    ASSERT_NE (colorizer, nullptr);
    // The default passed is true, so the test fails if the attribute is missing and not just if it
    // is set to true.
    EXPECT_FALSE (colorizer->getBooleanAttribute ("creatableInteractively", true));
}

TEST_F (PalvoSDKSurfaceComponentTest, VisitorsReachComponentsAndMapGeneratorsThroughTheirKinds)
{
    // The kind is found from the class alone, without making an object. Generated classes get the
    // kind of the base they are built on, and the texture-based component counts as a
    // SurfaceComponent rather than having a kind of its own.
    EXPECT_EQ (getElementKind (zek::findClass ("SurfaceComponent(TestLevelComponentShader)")), ElementKind::SurfaceComponent);
    EXPECT_EQ (getElementKind (zek::findClass ("TextureLayerBasedSurfaceComponent(TestTextureComponentShader)")), ElementKind::SurfaceComponent);
    EXPECT_EQ (getElementKind (zek::findClass ("ShaderDirectionalMapGenerator(TestDirectionMap)")), ElementKind::DirectionalMapGenerator);
}

} // namespace
} // namespace palvo
