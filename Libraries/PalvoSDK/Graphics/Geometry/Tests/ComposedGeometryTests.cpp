// Decorator, vertex-modified, homogeneous-transform and group geometries: forwarding and its
// defaults, cycles of decorators, keeping the decorated geometry alive, the transform's draw with
// its front-face inversion, bounds and rays through the transform (and the lines it turns away
// early), and groups over their geometries.
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/Graphics/BoundingSphere.h"
#include "PalvoSDK/Graphics/Box3d.h"
#include "PalvoSDK/Graphics/DummyGraphicsRenderer.h"
#include "PalvoSDK/Graphics/FloatSegment3d.h"
#include "PalvoSDK/Graphics/GeometryHelpers.h"
#include "PalvoSDK/Graphics/Geometry/BufferArrayGeometry.h"
#include "PalvoSDK/Graphics/Geometry/DecoratorGeometry.h"
#include "PalvoSDK/Graphics/Geometry/GeometryProperty.h"
#include "PalvoSDK/Graphics/Geometry/GeometryRequirement.h"
#include "PalvoSDK/Graphics/Geometry/HomogeneousTransformGeometry.h"
#include "PalvoSDK/Graphics/Geometry/HomogeneousVertexModifier.h"
#include "PalvoSDK/Graphics/Geometry/PlaneGeometry.h"
#include "PalvoSDK/Graphics/Geometry/SelectionGroupGeometry.h"
#include "PalvoSDK/Graphics/Geometry/SphereGeometry.h"
#include "PalvoSDK/Graphics/Geometry/VertexModifiedGeometry.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"
#include "Graphics/Type/PrimitiveType.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <initializer_list>
#include <optional>
#include <random>

namespace palvo
{
namespace
{

//==============================================================================
/** A renderer that journals what composed geometries push around their draws. */
class ComposedGeometryJournalRenderer : public DummyGraphicsRenderer
{
public:
    // Keeps the modifier's address as well as its name. The pointer stays set after the pop, so a
    // test can look at the modifier once the draw has returned.
    void pushVertexModifier (VertexModifier& modifier) override    { journal.add ("push " + modifier.getClassName()); pushed = &modifier; }
    void popVertexModifier() override                               { journal.add ("pop"); }
    void invertFrontFace() override                                 { journal.add ("invert"); }
    // Writes the position and the count together, so the first of two geometries appears as "group
    // 0/2" and a wrong count shows up as clearly as a wrong order.
    void beginGroup (int index, int count) override                 { journal.add ("group " + juce::String (index) + "/" + juce::String (count)); }
    void endGroup() override                                        { journal.add ("end group"); }

    juce::StringArray journal;
    // Null until something is pushed, and not owned: reading through it needs a modifier that is
    // still alive.
    VertexModifier* pushed = nullptr;
};

/** A geometry with answers of the test's choosing, which journals its draws. */
class ComposedGeometryProbe : public Geometry
{
public:
    // Compares for equality, so a probe carries exactly one property. A test that needs two
    // properties takes two probes or a modifier.
    bool hasProperty (juce::int32 property) override    { return property == carried; }
    bool draw (GraphicsRenderer& renderer, juce::int64, juce::int64) override
    {
        // With another renderer the cast gives null: the draw then leaves no trace but still
        // answers drawResult, so the plain dummy renderer can be used where the order of calls
        // doesn't matter.
        if (auto* journalling = dynamic_cast<ComposedGeometryJournalRenderer*> (&renderer))
            journalling->journal.add ("draw " + label);
        return drawResult;
    }
    bool preload (graphics::GraphicsContext&) override  { return preloaded; }
    // The three counts differ from each other so that a forwarder asking for the wrong one is
    // caught: 7, 5 and 3 can't be mistaken for one another.
    juce::int64 getNumPoints() override                 { return 7; }
    juce::int64 getNumLines() override                  { return 5; }
    juce::int64 getNumTriangles() override              { return 3; }
    bool isReady (juce::int32) override                 { return ready; }
    Box3d getBoundingBox() override                     { return box; }
    // Derived from the box, so a test that sets box changes the sphere with it and the two can't
    // disagree.
    BoundingSphere getBoundingSphere() override         { return BoundingSphere::fromBox (box); }
    bool rayHitTest (const FloatSegment3d&, glm::vec3& position) override
    {
        // The segment is ignored: hit alone decides. On a miss the position is left as the caller
        // had it, which the tests for untouched positions rely on.
        if (! hit.has_value())
            return false;
        position = *hit;
        return true;
    }
    double getLinesLength() override                    { return linesLength; }
    /** Places the point at x = fraction, so that a test reads the fraction back. */
    glm::mat4 getMatrixAlongLines (double fraction) override
    {
        // The y of the translation carries offset, which tells the reader which of several probes
        // answered, while x tells at what fraction it was asked.
        return glm::translate (glm::mat4 (1.0f), glm::vec3 ((float) fraction, offset, 0.0f));
    }

    juce::String label = "probe";
    juce::int32 carried = GeometryProperty::triangles;
    Box3d box { { -1.0f, -2.0f, -3.0f }, { 1.0f, 2.0f, 3.0f } };
    // Empty means that rays miss this probe; a value is the point reported for whatever segment
    // comes in.
    std::optional<glm::vec3> hit;
    double linesLength = 2.5;
    float offset = 0.0f;
    bool drawResult = true;
    bool preloaded = false;
    bool ready = false;
};

// Describes the probe to the object model as a class based on Geometry, which SetUp registers
// under the probe's own name.
class ComposedGeometryProbeClass : public zek::CppClassOf<ComposedGeometryProbe, ComposedGeometryProbeClass>
{ public: ComposedGeometryProbeClass() : CppClassOf ({ "Geometry", false }) {} };

/** A modifier whose class says that it adds velocities to the geometry it modifies. */
class ComposedGeometryVelocityModifier : public HomogeneousVertexModifier {};

// The geometryProperty attribute is what sets this class apart from its base: a geometry modified
// by a plain HomogeneousVertexModifier reports no velocities, one modified by this class does. The
// inner quotes are part of the attribute's text.
class ComposedGeometryVelocityModifierClass : public zek::CppClassOf<ComposedGeometryVelocityModifier, ComposedGeometryVelocityModifierClass>
{ public: ComposedGeometryVelocityModifierClass() : CppClassOf ({ "HomogeneousVertexModifier", false, { { "geometryProperty", "\"velocities\"" } } }) {} };

/** Stands for the texture-mask modifier of the layers: it wraps another modifier. */
class ComposedGeometryMaskModifier : public VertexModifier
{
public:
    // Makes the mask the parent of its variable, as the SDK's own modifiers do with theirs.
    ComposedGeometryMaskModifier() { modifier.setParent (this); }
    // A weak pointer, so the mask doesn't keep the wrapped modifier alive; the test holds both.
    zek::WeakPointer<VertexModifier> modifier;
};

class ComposedGeometryMaskModifierClass : public zek::CppClassOf<ComposedGeometryMaskModifier, ComposedGeometryMaskModifierClass>
{
public:
    // Declaring the member as a variable is what lets the test reach it with findVariable
    // ("modifier") without knowing the C++ type of the mask.
    ComposedGeometryMaskModifierClass()
        : CppClassOf ({ "VertexModifier", false, {}, { ZEK_VARIABLE (ComposedGeometryMaskModifier, modifier, "WeakPointer(VertexModifier)", false) } }) {}
};

// Compares by distance rather than by component, with room for the rounding that a matrix, its
// inverse and a ray intersection leave behind. Points that are merely passed through are compared
// exactly elsewhere.
bool composedGeometryNear (const glm::vec3& a, const glm::vec3& b)
{
    return glm::length (a - b) < 1.0e-4f;
}

/** Hands rays to another geometry but promises no sphere: what a transform answers when it cannot
    turn a line away early. */
class ComposedGeometryRayForwarder : public ComposedGeometryProbe
{
public:
    // Holds a plain reference, so the target has to outlive the forwarder.
    explicit ComposedGeometryRayForwarder (Geometry& g) : target (g) {}
    // Rays are the one thing handed on. The box, the counts and the other answers remain the
    // probe's and say nothing about the target.
    bool rayHitTest (const FloatSegment3d& segment, glm::vec3& position) override   { return target.rayHitTest (segment, position); }
    Geometry& target;
};

/** The square (-0.5, -0.5) to (0.5, 0.5) at height z, moved by x along x, as two triangles. */
void addComposedGeometrySquare (BufferArrayGeometry& g, float x, float z)
{
    // Taken before the vertices are added, since the indices count from the start of the whole
    // array. For a second square it is 4, which gives the indices 4, 5, 6, 4, 6, 7.
    const auto first = g.getNumVertices();
    const glm::vec3 normal (0, 0, 1);
    g.addVertex ({ x - 0.5f, -0.5f, z }, normal, { 0, 0 });
    g.addVertex ({ x + 0.5f, -0.5f, z }, normal, { 1, 0 });
    g.addVertex ({ x + 0.5f, 0.5f, z }, normal, { 1, 1 });
    g.addVertex ({ x - 0.5f, 0.5f, z }, normal, { 0, 1 });
    // Six is two triangles of three indices and has to match the number of indices that the loop
    // below adds.
    g.addPrimitive ("Square", graphics::PrimitiveType::triangles, 6);

    // The triangles share the diagonal from corner 0 to corner 2, and both run counter-clockwise
    // seen from +z, in agreement with the normal.
    for (auto i : { 0u, 1u, 2u, 0u, 2u, 3u })
        g.addIndex (first + i);
}

//==============================================================================
class ComposedGeometryTest : public test::SdkObjectModelTest
{
protected:
    void SetUp() override
    {
        // Collected in a vector because the number of rows depends on whether the mask class is
        // already registered.
        std::vector<zek::LibraryRegistration> rows { zek::registerClass<ComposedGeometryProbeClass> ("ComposedGeometryProbe"),
                                                     zek::registerClass<ComposedGeometryVelocityModifierClass> ("ComposedGeometryVelocityModifier") };

        // The layers' mask modifier is a later class; until it exists a stand-in takes its name.
        if (zek::findClass ("ApplyTextureMaskVertexModifier") == nullptr)
            rows.push_back (zek::registerClass<ComposedGeometryMaskModifierClass> ("ApplyTextureMaskVertexModifier"));

        // Registered for one test at a time: the object made here holds the registrations until
        // TearDown resets it.
        classes = std::make_unique<enginetest::ScopedTestClasses> ("ComposedGeometryTests", std::move (rows));
    }

    void TearDown() override
    {
        // A test body's locals are destroyed before TearDown runs, so the objects made from these
        // classes are gone before the classes themselves.
        classes.reset();
    }

    std::unique_ptr<enginetest::ScopedTestClasses> classes;
};

//==============================================================================
TEST_F (ComposedGeometryTest, ADecoratorForwardsEveryOperationAndAnswersTheDefaultsWithoutAGeometry)
{
    ComposedGeometryProbe probe;
    probe.hit = glm::vec3 (4.0f, 5.0f, 6.0f);

    // The vertex-modified geometry without a modifier is the plain decorator.
    VertexModifiedGeometry decorator (&probe, nullptr);
    // Has neither geometry nor modifier, and so shows what a decorator answers by itself.
    VertexModifiedGeometry empty;
    DummyGraphicsRenderer renderer;
    juce::String error;

    EXPECT_TRUE (decorator.hasProperty (GeometryProperty::triangles));
    EXPECT_FALSE (decorator.hasProperty (GeometryProperty::lines));
    EXPECT_EQ (decorator.getNumPoints(), 7);
    EXPECT_EQ (decorator.getNumLines(), 5);
    EXPECT_EQ (decorator.getNumTriangles(), 3);
    // False is the telling answer here: a decorator without a geometry says true, so this one can
    // only have come from the probe.
    EXPECT_FALSE (decorator.isReady (0));
    EXPECT_EQ (decorator.getBoundingBox(), probe.box);
    EXPECT_FLOAT_EQ (decorator.getBoundingSphere().radius, probe.getBoundingSphere().radius);
    EXPECT_DOUBLE_EQ (decorator.getLinesLength(), 2.5);
    // Column 3 of the matrix is its translation, where the probe put the fraction it was asked
    // for.
    EXPECT_FLOAT_EQ (decorator.getMatrixAlongLines (0.25)[3].x, 0.25f);
    EXPECT_TRUE (decorator.draw (renderer, 0, 1));

    glm::vec3 position (0.0f);
    // A default segment will do, because the probe doesn't look at it.
    EXPECT_TRUE (decorator.rayHitTest (FloatSegment3d(), position));
    EXPECT_EQ (position, *probe.hit);

    probe.drawResult = false;
    // The result has to follow the decorated draw in both directions; a decorator that simply
    // answered true would pass the earlier check.
    EXPECT_FALSE (decorator.draw (renderer, 0, 1));

    // Without a geometry: the defaults of the geometry base, nothing reported.
    EXPECT_FALSE (empty.hasProperty (GeometryProperty::triangles));
    // One check for three counts: none can be negative, so a sum of 0 means that each is 0.
    EXPECT_EQ (empty.getNumPoints() + empty.getNumLines() + empty.getNumTriangles(), 0);
    EXPECT_TRUE (empty.isReady (0));
    EXPECT_TRUE (empty.prepareDraw (renderer, 0, false, error));
    EXPECT_FALSE (empty.draw (renderer, 0, 1));
    EXPECT_EQ (empty.getBoundingBox(), Box3d (glm::vec3 (0.0f), glm::vec3 (0.0f)));
    EXPECT_EQ (empty.getBoundingSphere().radius, 0.0f);
    EXPECT_EQ (empty.getBoundingSphere().centre, glm::vec3 (0.0f));
    // A value that no default would produce, so that the comparison after the miss shows the
    // position was left alone rather than set to zero.
    position = glm::vec3 (9.0f);
    EXPECT_FALSE (empty.rayHitTest (FloatSegment3d(), position));
    EXPECT_EQ (position, glm::vec3 (9.0f));
    EXPECT_EQ (empty.getLinesLength(), 0.0);
    EXPECT_EQ (empty.getMatrixAlongLines (0.5), glm::mat4 (1.0f));

    // What the requirement messages look through is the decorated geometry.
    EXPECT_EQ (GeometryRequirement::decoratedGeometry.callOr (nullptr, decorator), &probe);
    // A geometry that decorates nothing falls back to the null passed as the first argument, which
    // ends the search through decorators.
    EXPECT_EQ (GeometryRequirement::decoratedGeometry.callOr (nullptr, probe), nullptr);
}

TEST_F (ComposedGeometryTest, ADecoratorReachedAgainThroughACycleAnswersTheDefaults)
{
    VertexModifiedGeometry self;
    // The shortest cycle: the decorator's geometry is the decorator itself. Without a guard each
    // forwarded call would recurse until the stack ran out.
    self.geometry.set (&self, false);

    VertexModifiedGeometry first;
    HomogeneousTransformGeometry second;
    // A cycle of two decorators of different classes. A check for a geometry equal to itself would
    // not notice it: first asks second, which asks first again, and that second visit has to
    // answer the default.
    first.geometry.set (&second, false);
    second.geometry.set (&first, false);

    // The casts give both elements the same pointer type, without which the list's type could not
    // be deduced.
    for (auto* decorator : { (DecoratorGeometry*) &self, (DecoratorGeometry*) &first })
    {
        DummyGraphicsRenderer renderer;
        glm::vec3 position (0.0f);

        EXPECT_FALSE (decorator->hasProperty (GeometryProperty::points));
        EXPECT_EQ (decorator->getNumTriangles(), 0);
        EXPECT_FALSE (decorator->draw (renderer, 0, 1));
        EXPECT_FALSE (decorator->rayHitTest (FloatSegment3d(), position));
        EXPECT_EQ (decorator->getBoundingBox(), Box3d (glm::vec3 (0.0f), glm::vec3 (0.0f)));
        EXPECT_EQ (decorator->getLinesLength(), 0.0);
    }

    // A decorator that owns itself would never go: it holds no reference to itself.
    self.setOwnGeometry (true);
    EXPECT_EQ (self.getHeldGeometry(), nullptr);
}

TEST_F (ComposedGeometryTest, OwningTheGeometryKeepsItAliveUntilOwningStops)
{
    auto* plane = new PlaneGeometry();
    // Stands for another holder of the plane. The object lives on the heap because the release of
    // its last reference deletes it.
    plane->addReference();

    HomogeneousTransformGeometry decorator;
    decorator.geometry.set (plane, true);
    EXPECT_EQ (decorator.getHeldGeometry(), nullptr) << "not owned by default";

    decorator.setOwnGeometry (true);
    EXPECT_EQ (decorator.getHeldGeometry(), plane);
    // One reference is the test's and one the decorator's.
    EXPECT_EQ (plane->getReferenceCount(), 2);

    // Its other holder lets it go: the decorator still draws on it.
    plane->releaseReference();
    // The pointer is weak and would read null had the plane gone, so finding the plane here shows
    // that the decorator's reference alone keeps it.
    ASSERT_EQ (decorator.geometry.get(), plane);
    // Calls into the plane to show that it is usable and not merely still pointed at. The
    // transform is still the identity, so the box is the plane's own: one unit wide in x and z,
    // flat in y.
    EXPECT_EQ (decorator.getBoundingBox(), Box3d ({ -0.5f, 0.0f, -0.5f }, { 0.5f, 0.0f, 0.5f }));

    // Releases the last reference and thereby deletes the plane; the local pointer must not be
    // followed after this line.
    decorator.setOwnGeometry (false);
    EXPECT_EQ (decorator.getHeldGeometry(), nullptr);
    EXPECT_EQ (decorator.geometry.get(), nullptr) << "the last reference went with owning";

    // Changing the geometry while owning moves the reference to the new one.
    ComposedGeometryProbe first, second;
    // These probes live on the stack, so their count must not fall to zero, which would delete
    // them. The test's own reference keeps it at 1 or more while the decorator takes and releases
    // its own.
    first.addReference();
    second.addReference();
    decorator.geometry.set (&first, true);
    decorator.setOwnGeometry (true);
    EXPECT_EQ (first.getReferenceCount(), 2);
    // A change of pointer has to do both halves: release the old geometry, from 2 to 1, and hold
    // the new one, from 1 to 2.
    decorator.geometry.set (&second, true);
    EXPECT_EQ (first.getReferenceCount(), 1);
    EXPECT_EQ (second.getReferenceCount(), 2);
    // Owning has to stop while second exists. The probes are declared after the decorator and are
    // destroyed before it, so a reference still held then would be released on a dead object.
    decorator.setOwnGeometry (false);
    EXPECT_EQ (second.getReferenceCount(), 1);
}

TEST_F (ComposedGeometryTest, AVertexModifiedGeometryDrawsThroughItsModifierAndAddsTheModifiersProperty)
{
    ComposedGeometryProbe probe;
    // Made through the registered class, as the answer being tested comes from that class's
    // attribute.
    auto velocity = std::unique_ptr<zek::Object> (zek::findClass ("ComposedGeometryVelocityModifier")->createObject());
    auto mask = std::unique_ptr<zek::Object> (zek::findClass ("ApplyTextureMaskVertexModifier")->createObject());
    HomogeneousVertexModifier plain;
    auto* wrapped = dynamic_cast<zek::ObjectWeakPointer*> (mask->findVariable ("modifier"));
    ASSERT_NE (wrapped, nullptr);

    // The modifier's property is added to those of the geometry: the probe brings triangles, the
    // modifier velocities, and ages, which neither has, stays false.
    VertexModifiedGeometry modified (&probe, dynamic_cast<VertexModifier*> (velocity.get()));
    EXPECT_TRUE (modified.hasProperty (GeometryProperty::velocities));
    EXPECT_TRUE (modified.hasProperty (GeometryProperty::triangles)) << "the decorated geometry's own";
    EXPECT_FALSE (modified.hasProperty (GeometryProperty::ages));

    ComposedGeometryJournalRenderer renderer;
    EXPECT_TRUE (modified.draw (renderer, 0, 1));
    // The modifier has to be in place before the decorated draw and gone after it, or it would
    // also act on whatever is drawn next.
    EXPECT_EQ (renderer.journal.joinIntoString (", "), "push ComposedGeometryVelocityModifier, draw probe, pop");

    // Through the mask, the wrapped modifier's class decides; a mask wrapping nothing adds nothing.
    modified.modifier.set (dynamic_cast<VertexModifier*> (mask.get()), true);
    // The mask wraps nothing at this point, and the velocities of the previous modifier must not
    // linger.
    EXPECT_FALSE (modified.hasProperty (GeometryProperty::velocities));
    wrapped->set (velocity.get(), true);
    EXPECT_TRUE (modified.hasProperty (GeometryProperty::velocities));
    // A wrapped modifier without the attribute takes the property away again, so the answer
    // follows the wrapped pointer and isn't kept from the last call.
    wrapped->set (&plain, true);
    EXPECT_FALSE (modified.hasProperty (GeometryProperty::velocities));

    modified.modifier.set (&plain, true);
    EXPECT_FALSE (modified.hasProperty (GeometryProperty::velocities));
}

TEST_F (ComposedGeometryTest, AMirroringTransformInvertsTheFrontFaceAroundTheDrawAndTheIdentityPushesNothing)
{
    ComposedGeometryProbe probe;
    HomogeneousTransformGeometry transform (&probe, glm::mat4 (1.0f));
    ComposedGeometryJournalRenderer renderer;

    EXPECT_TRUE (transform.draw (renderer, 0, 1));
    // The identity changes no vertex, so the draw goes straight to the probe with nothing pushed.
    EXPECT_EQ (renderer.journal.joinIntoString (", "), "draw probe");

    renderer.journal.clear();
    // A scale of -1 along one axis has a negative determinant and reverses the winding of the
    // triangles, so front faces would be taken for back faces without the inversion.
    transform.localMatrix.setMatrix (glm::scale (glm::mat4 (1.0f), glm::vec3 (-1.0f, 1.0f, 1.0f)));
    // Lets the decorated draw fail, to show that the pop and the second inversion happen all the
    // same. Leaving early would pass a wrong state on to later draws.
    probe.drawResult = false;
    EXPECT_FALSE (transform.draw (renderer, 0, 1)) << "the decorated draw's result";
    // The two calls nest, and the second inversion undoes the first.
    EXPECT_EQ (renderer.journal.joinIntoString (", "), "invert, push HomogeneousVertexModifier, draw probe, pop, invert");
    ASSERT_NE (dynamic_cast<HomogeneousVertexModifier*> (renderer.pushed), nullptr);
    EXPECT_EQ (dynamic_cast<HomogeneousVertexModifier*> (renderer.pushed)->matrix.getMatrix(), transform.localMatrix.getMatrix());

    renderer.journal.clear();
    // A translation isn't the identity, so it is pushed, but its determinant is 1 and the winding
    // stays as it was: no inversion.
    transform.localMatrix.setMatrix (glm::translate (glm::mat4 (1.0f), glm::vec3 (1.0f, 2.0f, 3.0f)));
    transform.draw (renderer, 0, 1);
    EXPECT_EQ (renderer.journal.joinIntoString (", "), "push HomogeneousVertexModifier, draw probe, pop");
}

TEST_F (ComposedGeometryTest, ATranslatedPlaneReportsItsMovedBoxAndIsHitWhereItNowIs)
{
    PlaneGeometry plane;
    HomogeneousTransformGeometry transform (&plane, glm::translate (glm::mat4 (1.0f), glm::vec3 (0.0f, 2.0f, 0.0f)));

    EXPECT_EQ (transform.getBoundingBox(), Box3d ({ -0.5f, 2.0f, -0.5f }, { 0.5f, 2.0f, 0.5f }));
    EXPECT_TRUE (composedGeometryNear (transform.getBoundingSphere().centre, { 0.0f, 2.0f, 0.0f }));

    glm::vec3 position (0.0f);
    // The segment ends at y = 3, above the plane at y = 2, and still hits: it gives a start and a
    // direction, not a limit. From y = 5 in steps of -2 the plane is met after 1.5 segment
    // lengths.
    ASSERT_TRUE (transform.rayHitTest (FloatSegment3d ({ 0.0f, 5.0f, 0.0f }, { 0.0f, 3.0f, 0.0f }), position));
    EXPECT_TRUE (composedGeometryNear (position, { 0.0f, 2.0f, 0.0f })) << position.y;

    // Moving it again moves where rays meet it.
    transform.localMatrix.setMatrix (glm::translate (glm::mat4 (1.0f), glm::vec3 (0.0f, 3.0f, 0.0f)));
    // The same start with the plane now at y = 3. An inverse matrix kept from the first ray would
    // still report y = 2.
    ASSERT_TRUE (transform.rayHitTest (FloatSegment3d ({ 0.0f, 5.0f, 0.0f }, { 0.0f, 4.0f, 0.0f }), position));
    EXPECT_TRUE (composedGeometryNear (position, { 0.0f, 3.0f, 0.0f })) << position.y;
    transform.localMatrix.setMatrix (glm::translate (glm::mat4 (1.0f), glm::vec3 (0.0f, 2.0f, 0.0f)));

    // A line through the untransformed plane that passes beside the moved one.
    const FloatSegment3d besides ({ 0.0f, 0.0f, 0.0f }, { 0.5f, 1.0f, 0.0f });
    EXPECT_TRUE (plane.rayHitTest (besides, position));
    EXPECT_FALSE (transform.rayHitTest (besides, position));

    // Along lines the point is placed in the transformed frame.
    ComposedGeometryProbe probe;
    HomogeneousTransformGeometry moved (&probe, glm::translate (glm::mat4 (1.0f), glm::vec3 (0.0f, 2.0f, 0.0f)));
    const auto along = moved.getMatrixAlongLines (0.5);
    // The probe places the point at x = 0.5, y = 0; the transform then raises it by 2 and leaves x
    // alone.
    EXPECT_FLOAT_EQ (along[3].x, 0.5f);
    EXPECT_FLOAT_EQ (along[3].y, 2.0f);

    HomogeneousTransformGeometry empty;
    empty.localMatrix.setMatrix (glm::translate (glm::mat4 (1.0f), glm::vec3 (0.0f, 2.0f, 0.0f)));
    // The matrix would move the box to y = 2 if it were applied. Without a geometry there is
    // nothing to move, and the default box stays at the origin.
    EXPECT_EQ (empty.getBoundingBox(), Box3d (glm::vec3 (0.0f), glm::vec3 (0.0f)));
    EXPECT_FALSE (empty.rayHitTest (FloatSegment3d(), position));
}

TEST_F (ComposedGeometryTest, ATransformTurnsAwayOnlyTheRaysItsGeometryCouldNotHit)
{
    // Each geometry through the transform, against the same transform over a stand-in that hands it
    // the rays without promising a sphere: hit or miss and the point must be the same, bit for bit,
    // for lines through, grazing and passing the geometry's hit sphere, under an affine and a
    // projective matrix.
    SphereGeometry sphere;
    PlaneGeometry plane;
    OwnedBufferArrayGeometry mesh;
    // The squares lie at different heights and overlap in x from 1.0 to 1.5, so some lines can
    // meet both and the choice between two hits is compared as well.
    addComposedGeometrySquare (mesh, 1.0f, 0.0f);
    addComposedGeometrySquare (mesh, 1.5f, 1.5f);

    // The factors apply from right to left: scale, then rotation, then translation. The three
    // scales differ, so a sphere becomes an ellipsoid and a radius can't simply be multiplied by
    // one number.
    const auto affine = glm::scale (glm::rotate (glm::translate (glm::mat4 (1.0f), glm::vec3 (3.0f, -1.0f, 2.0f)),
                                                 0.7f, glm::normalize (glm::vec3 (1.0f, 2.0f, 0.5f))),
                                    glm::vec3 (2.0f, 1.5f, 0.75f));
    auto projective = affine;
    // glm indexes by column and then row, so these two entries fill the bottom row: w becomes 1 +
    // 0.05x - 0.03z, for instance 1.02 at x = z = 1, and the division by w varies from point to
    // point.
    projective[0][3] = 0.05f;
    projective[2][3] = -0.03f;

    // A fixed seed repeats the same lines from run to run, so the index printed on a failure leads
    // back to the same line.
    std::mt19937 random (118);
    std::uniform_real_distribution<float> unit (-1.0f, 1.0f);

    for (auto* geometry : std::initializer_list<Geometry*> { &sphere, &plane, &mesh })
    {
        BoundingSphere hitSphere;
        // Without a promised sphere the transform could not turn a line away, and both sides of
        // the comparison would take the same path and prove nothing.
        ASSERT_TRUE (geometry->getRayHitSphere (hitSphere));
        ComposedGeometryRayForwarder forwarder (*geometry);

        for (const auto& matrix : { affine, projective })
        {
            SCOPED_TRACE (geometry->getClassName() + (matrix == affine ? " affine" : " projective"));
            // The first transform sees the geometry's sphere and may answer without asking the
            // geometry; the second sees a forwarder and has to hand the line on. The matrix is the
            // same for both.
            HomogeneousTransformGeometry early (geometry, matrix), late (&forwarder, matrix);
            int hits = 0, misses = 0;

            for (int i = 0; i < 3000; ++i)
            {
                // A line at 0 to 1.5 radii from the sphere's centre, in the geometry's space.
                const auto direction = glm::normalize (glm::vec3 (unit (random), unit (random), unit (random)) + glm::vec3 (0.0f, 0.0f, 0.01f));
                // At right angles to the direction, so that a step along it from the centre is the
                // line's true distance from the centre. The fixed z of 1 keeps the second factor
                // from being zero.
                const auto across = glm::normalize (glm::cross (direction, glm::vec3 (unit (random), unit (random), 1.0f)));
                // The distance is 1.5 radii times a number from 0 to 1: a draw of 0.8 gives 1.2
                // radii, which passes the sphere. Draws below two thirds go through it.
                const auto passing = hitSphere.centre + 1.5f * hitSphere.radius * std::abs (unit (random)) * across;
                // The segment covers the stretch from 4 to 3 units before the closest point and is
                // then carried through the matrix, since the transforms expect it in their outer
                // space.
                const auto world = transformSegment3d ({ passing - 4.0f * direction, passing - 3.0f * direction }, matrix);

                glm::vec3 earlyPoint (0.0f), latePoint (0.0f);
                const auto earlyHit = early.rayHitTest (world, earlyPoint);
                ASSERT_EQ (earlyHit, late.rayHitTest (world, latePoint)) << i;
                // Compared after misses too: both points start at zero, so a side that wrote a
                // position without reporting a hit would differ.
                ASSERT_EQ (earlyPoint, latePoint) << i;
                (earlyHit ? hits : misses)++;
            }

            // Guards the test itself: if nearly all lines hit or nearly all missed, the agreement
            // above would say little about the other case.
            EXPECT_GT (hits, 100);
            EXPECT_GT (misses, 100);
        }
    }
}

TEST_F (ComposedGeometryTest, ATransformFindsWhatItsMeshGainedAfterItsFirstRays)
{
    OwnedBufferArrayGeometry mesh;
    addComposedGeometrySquare (mesh, 0.0f, 0.0f);
    HomogeneousTransformGeometry transform (&mesh, glm::translate (glm::mat4 (1.0f), glm::vec3 (0.0f, 0.0f, 1.0f)));

    glm::vec3 position (0.0f);
    // The square lies at z = 0 in the mesh and the transform lifts it to z = 1, where the ray
    // coming down from z = 5 meets it.
    ASSERT_TRUE (transform.rayHitTest ({ { 0.2f, 0.1f, 5.0f }, { 0.2f, 0.1f, 4.0f } }, position));
    EXPECT_TRUE (composedGeometryNear (position, { 0.2f, 0.1f, 1.0f }));

    const FloatSegment3d aside ({ 5.0f, 0.1f, 5.0f }, { 5.0f, 0.1f, 4.0f });
    // This miss matters for what follows: whatever the transform or the mesh worked out for it
    // describes a mesh of one square and must not outlive the next addition.
    EXPECT_FALSE (transform.rayHitTest (aside, position));

    // A square added beside the first: the line that passed the mesh by now meets it.
    addComposedGeometrySquare (mesh, 5.0f, 0.0f);
    ASSERT_TRUE (transform.rayHitTest (aside, position));
    // The new square was added at z = 0 of the mesh like the first, so it too is met at z = 1.
    EXPECT_TRUE (composedGeometryNear (position, { 5.0f, 0.1f, 1.0f }));
}

//==============================================================================
TEST_F (ComposedGeometryTest, AGroupSumsItsGeometriesAndDrawsEachAsOneGroup)
{
    ComposedGeometryProbe a, b;
    a.label = "a";
    b.label = "b";
    // The two members carry different properties, so the checks below show that one member with a
    // property is enough for the group.
    b.carried = GeometryProperty::lines;
    a.box = Box3d ({ 0.0f, 0.0f, 0.0f }, { 1.0f, 1.0f, 1.0f });
    b.box = Box3d ({ -2.0f, 0.5f, 0.0f }, { 0.0f, 3.0f, 0.5f });

    SelectionGroupGeometry group;
    group.setGeometries ({ &a, &b });
    ASSERT_EQ (group.getNumGeometries(), 2);

    EXPECT_TRUE (group.hasProperty (GeometryProperty::lines));
    EXPECT_TRUE (group.hasProperty (GeometryProperty::triangles));
    EXPECT_FALSE (group.hasProperty (GeometryProperty::ages));
    // Both probes count 7 points and 3 triangles, hence 14 and 6.
    EXPECT_EQ (group.getNumPoints(), 14);
    EXPECT_EQ (group.getNumTriangles(), 6);
    // The union takes the smaller lower corner and the larger upper corner axis by axis: x from
    // b's -2 to a's 1, y from a's 0 to b's 3, z from 0 to a's 1.
    EXPECT_EQ (group.getBoundingBox(), Box3d ({ -2.0f, 0.0f, 0.0f }, { 1.0f, 3.0f, 1.0f }));
    // The sphere is built from the joined box and not from the members' spheres. The box measures
    // 3 by 3 by 1, so the radius is half the root of 19, about 2.18.
    EXPECT_FLOAT_EQ (group.getBoundingSphere().radius, group.getBoundingBox().getDiagonalLength() / 2.0f);

    ComposedGeometryJournalRenderer renderer;
    // The first member fails, yet the group goes on to draw the second and answers true, since one
    // of them drew.
    a.drawResult = false;
    EXPECT_TRUE (group.draw (renderer, 0, 1));
    EXPECT_EQ (renderer.journal.joinIntoString (", "), "group 0/2, draw a, end group, group 1/2, draw b, end group");

    // Preload answers whether all loaded, readiness whether all are ready.
    a.ready = b.ready = true;
    EXPECT_TRUE (group.isReady (0));
    b.ready = false;
    EXPECT_FALSE (group.isReady (0));

    SelectionGroupGeometry empty;
    EXPECT_FALSE (empty.hasProperty (GeometryProperty::points));
    // Nothing has to be waited for, so an empty group is ready, although its draw answers false
    // because nothing was drawn.
    EXPECT_TRUE (empty.isReady (0));
    EXPECT_TRUE (empty.getBoundingBox().isEmpty());
    EXPECT_FALSE (empty.draw (renderer, 0, 1));
}

TEST_F (ComposedGeometryTest, AGroupAnswersTheFirstHitInOrderNotTheNearest)
{
    ComposedGeometryProbe far, nearer;
    // The farther hit is listed first. The probes don't measure distance, so the point returned
    // reveals which of them was asked first.
    far.hit = glm::vec3 (0.0f, 0.0f, 9.0f);
    nearer.hit = glm::vec3 (0.0f, 0.0f, 1.0f);

    SelectionGroupGeometry group;
    group.setGeometries ({ &far, &nearer });

    glm::vec3 position (0.0f);
    ASSERT_TRUE (group.rayHitTest (FloatSegment3d(), position));
    EXPECT_EQ (position, *far.hit);

    // Turns the first member into one that misses, after which the group has to move on to the
    // next.
    far.hit.reset();
    ASSERT_TRUE (group.rayHitTest (FloatSegment3d(), position));
    EXPECT_EQ (position, *nearer.hit);
}

TEST_F (ComposedGeometryTest, APointAlongTheLinesOfAGroupFallsInTheGeometryHoldingThatStretch)
{
    ComposedGeometryProbe first, empty, second;
    // Lengths of 1, 0 and 3 make a total of 4. The offsets 1, 5 and 2 name the probes in the y of
    // the answer.
    first.linesLength = 1.0;
    first.offset = 1.0f;
    empty.linesLength = 0.0;
    empty.offset = 5.0f;
    second.linesLength = 3.0;
    second.offset = 2.0f;

    SelectionGroupGeometry group;
    group.setGeometries ({ &first, &empty, &second });
    EXPECT_DOUBLE_EQ (group.getLinesLength(), 4.0);

    struct Case { double x; float fraction; float geometry; };
    // Each case holds the fraction along the group, the fraction expected within the member and
    // that member's offset. At 0.5 the point is 2 along 4: past the first member's 1 it is 1 of 3
    // into the last, so 1/3. At 0.25 it falls exactly on the border, which belongs to the end of
    // the first member.
    const Case cases[] = { { 0.2, 0.8f, 1.0f }, { 0.0, 0.0f, 1.0f }, { 0.25, 1.0f, 1.0f }, { 0.5, 1.0f / 3.0f, 2.0f }, { 1.0, 1.0f, 2.0f } };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.x);
        const auto m = group.getMatrixAlongLines (c.x);
        EXPECT_NEAR (m[3].x, c.fraction, 1.0e-6f);
        EXPECT_EQ (m[3].y, c.geometry) << "the geometry without lines holds no stretch";
    }

    // A fraction of 1.5 asks for length 6 of 4. No member holds that stretch, and the point isn't
    // pulled back to the last one's end.
    EXPECT_EQ (group.getMatrixAlongLines (1.5), glm::mat4 (1.0f)) << "past the end";

    // No lines at all: the identity, never a division by zero.
    first.linesLength = second.linesLength = 0.0;
    EXPECT_EQ (group.getMatrixAlongLines (0.5), glm::mat4 (1.0f));
}

TEST_F (ComposedGeometryTest, AGroupSkipsTheEntriesWhoseGeometryWentAndAGroupHoldingItself)
{
    ComposedGeometryProbe kept;
    kept.box = Box3d ({ 0.0f, 0.0f, 0.0f }, { 2.0f, 0.0f, 0.0f });
    kept.hit = glm::vec3 (1.0f, 0.0f, 0.0f);
    auto gone = std::make_unique<ComposedGeometryProbe>();
    // The hit and the large box would stand out in the group's answers if the destroyed probe were
    // still consulted.
    gone->hit = glm::vec3 (7.0f, 0.0f, 0.0f);
    gone->box = Box3d ({ -9.0f, -9.0f, -9.0f }, { 9.0f, 9.0f, 9.0f });

    // A selection may keep an entry whose object went (it removes them only when told to).
    SelectionGroupGeometry group;
    // Has to be set before the probe is destroyed, or its entry would leave the list and the group
    // would have no dead entry to skip.
    group.geometries.setAutoRemoveDeleted (false);
    group.setGeometries ({ gone.get(), &kept });
    gone.reset();

    ASSERT_EQ (group.getNumGeometries(), 2) << "the dead entry is still listed";
    EXPECT_EQ (group.getGeometry (0), nullptr);

    const auto sphere = group.getBoundingSphere();
    // The remaining box runs from 0 to 2 along x, which gives the centre 1 and the radius 1.
    EXPECT_TRUE (composedGeometryNear (sphere.centre, { 1.0f, 0.0f, 0.0f }));
    EXPECT_FLOAT_EQ (sphere.radius, 1.0f);

    glm::vec3 position (0.0f);
    ASSERT_TRUE (group.rayHitTest (FloatSegment3d(), position));
    EXPECT_EQ (position, *kept.hit);

    ComposedGeometryJournalRenderer renderer;
    group.draw (renderer, 0, 1);
    // The index and the count leave the dead entry out: "0/1", although getNumGeometries still
    // answers 2.
    EXPECT_EQ (renderer.journal.joinIntoString (", "), "group 0/1, draw probe, end group");

    // A group inside itself sees itself as empty there.
    group.setGeometries ({ &group, &kept });
    // The group's own entry adds nothing when it is reached from within, so the 7 points are those
    // of kept.
    EXPECT_EQ (group.getNumPoints(), 7);
    EXPECT_EQ (group.getBoundingBox(), kept.box);
    // The group itself comes first in the list. Its inner visit has to miss and let the search
    // continue with kept, rather than recurse or end there.
    ASSERT_TRUE (group.rayHitTest (FloatSegment3d(), position));
    EXPECT_EQ (position, *kept.hit);
}

} // namespace
} // namespace palvo
