// The geometry base: what a geometry answers when it overrides nothing, the one-call draw with its
// culling sequence journalled through a renderer and a context of the test's own, the dummy
// geometry, the property enumeration, and the requirement check with its user-visible messages.

#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/Graphics/BoundingSphere.h"
#include "PalvoSDK/Graphics/Box3d.h"
#include "PalvoSDK/Graphics/DummyGraphicsRenderer.h"
#include "PalvoSDK/Graphics/FloatSegment3d.h"
#include "PalvoSDK/Graphics/Geometry/DummyGeometry.h"
#include "PalvoSDK/Graphics/Geometry/Geometry.h"
#include "PalvoSDK/Graphics/Geometry/GeometryProperty.h"
#include "PalvoSDK/Graphics/Geometry/GeometryRequirement.h"
#include "PalvoSDK/Graphics/Geometry/VertexAttributes.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"

#include "Graphics/Context/Tests/InertGraphicsContext.h"
#include "Graphics/OpenGL/Tests/ReportCollector.h"
#include "Graphics/Type/GeometryType.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Network/SuccessStatus.h"

#include <optional>
#include <set>

namespace palvo
{
namespace
{

//==============================================================================
/** A context that journals the face culling it is set to. */
class GeometryBaseCullingContext : public graphics::test::InertGraphicsContext
{
public:
    // The journal is held by reference, so the string array has to outlive the context. The tests
    // declare it before the renderer for that reason.
    explicit GeometryBaseCullingContext (juce::StringArray& j) : journal (j) {}
    void setCullingMode (int mode) override     { journal.add ("cull " + juce::String (mode)); }
    juce::StringArray& journal;
};

/** A renderer on that context that journals its draws opening and closing, and may refuse them. */
class GeometryBaseJournalRenderer : public DummyGraphicsRenderer
{
public:
    // The same array goes to the renderer and to its context, so culling changes and draw calls
    // land in one list in the order they happen. That shared order is what the sequence tests
    // compare.
    explicit GeometryBaseJournalRenderer (juce::StringArray& j) : journal (j), context (j) {}

    // The getter is const but hands out a mutable context, hence the cast. With withContext off it
    // answers null, which stands for a renderer that has no context to set culling on.
    graphics::GraphicsContext* getGraphicsContext() const override  { return withContext ? const_cast<GeometryBaseCullingContext*> (&context) : nullptr; }
    // The entry is written before the answer is given, so a refused draw still leaves "begin" in
    // the journal and a test can tell it from a draw that was never attempted.
    bool beginDraw (FragmentColorShader*, graphics::GeometryShader*) override   { journal.add ("begin"); return acceptDraws; }
    void endDraw() override                                         { journal.add ("end"); }
    void drawLine (const glm::vec3& from, const glm::vec3& to) override
    {
        auto text = [] (const glm::vec3& p) { return juce::String (p.x) + " " + juce::String (p.y) + " " + juce::String (p.z); };
        journal.add ("line " + text (from) + " to " + text (to));
    }

    juce::StringArray& journal;
    GeometryBaseCullingContext context;
    bool acceptDraws = true;
    bool withContext = true;
};

/** A geometry that implements only what the base leaves abstract, journals its draws and may
    refuse to be prepared. */
class GeometryBaseProbe : public Geometry
{
public:
    // Without a journal the probe stays silent, which leaves the renderer's own entries alone in
    // the list. The carried set decides which properties it claims to have.
    GeometryBaseProbe (juce::StringArray* j = nullptr, std::set<juce::int32> carried = {}) : journal (j), properties (std::move (carried)) {}

    bool hasProperty (juce::int32 property) override    { return properties.count (property) != 0; }
    bool prepareDraw (GraphicsRenderer& renderer, juce::int64 type, bool flag, juce::String& error) override
    {
        // The optional suffixes appear when the flag is set or the error text is not empty on
        // entry. A bare "prepare 3" therefore also proves that render passed false and a clean
        // error string.
        if (journal != nullptr)
            journal->add ("prepare " + juce::String (type) + (flag ? " flagged" : "") + (error.isEmpty() ? "" : " with error"));
        // A willing probe passes on to the base implementation, so the base's own answer is part
        // of what the render test exercises. A refusing one returns false and leaves the error
        // text untouched.
        return prepared ? Geometry::prepareDraw (renderer, type, flag, error) : false;
    }
    bool draw (GraphicsRenderer&, juce::int64 type, juce::int64 instances) override
    {
        if (journal != nullptr)
            journal->add ("draw " + juce::String (type) + " x" + juce::String (instances));
        // The result is fixed per probe rather than per call, so both passes of a two-sided draw
        // give the same answer.
        return drawResult;
    }
    // The counts are zero throughout, yet the tests still expect draws from this probe: the base's
    // draw calls do not depend on these counts.
    juce::int64 getNumPoints() override     { return 0; }
    juce::int64 getNumLines() override      { return 0; }
    juce::int64 getNumTriangles() override  { return 0; }
    // An unset box falls through to the base, so one probe type serves both the overridden and the
    // default bounding box.
    Box3d getBoundingBox() override         { return box.has_value() ? *box : Geometry::getBoundingBox(); }

    // Not owned, and null when a test has no interest in the probe's calls.
    juce::StringArray* journal;
    std::optional<Box3d> box;
    std::set<juce::int32> properties;
    bool prepared = true;
    bool drawResult = true;
};

// SetUp registers this as "GeometryBaseProbeMeshGeometry". The messages show it as "Geometry Base
// Probe Mesh": the trailing "Geometry" is dropped and the rest is split at the capitals.
class GeometryBaseProbeClass : public zek::CppClassOf<GeometryBaseProbe, GeometryBaseProbeClass>
{ public: GeometryBaseProbeClass() : CppClassOf ({ "Geometry", false }) {} };

/** A stand-in decorator: the requirement's message looks through it by the decorated-geometry hook. */
class GeometryBaseWrapper : public GeometryBaseProbe
{
public:
    // Not owned. Null means the wrapper has nothing inside, a case the hook has to report as such.
    Geometry* decorated = nullptr;
};

class GeometryBaseWrapperClass : public zek::CppClassOf<GeometryBaseWrapper, GeometryBaseWrapperClass>
{ public: GeometryBaseWrapperClass() : CppClassOf ({ "Geometry", false }) {} };

// Matches the hook that GeometryRequirement::decoratedGeometry takes. It answers null both for a
// geometry that is no wrapper and for an empty wrapper, and it goes down a single level without
// following a chain.
Geometry* geometryBaseDecoratedOf (Geometry& geometry)
{
    auto* wrapper = dynamic_cast<GeometryBaseWrapper*> (&geometry);
    return wrapper != nullptr ? wrapper->decorated : nullptr;
}

/** Element classes that state a requirement, as masks, layer users and modifiers do. */
struct GeometryBaseUser : zek::Object {};

// Self is the concrete class passed back to its own base, so the seven classes below are distinct
// types although they all describe the same GeometryBaseUser.
template <class Self>
class GeometryBaseUserClassOf : public zek::CppClassOf<GeometryBaseUser, Self>
{
public:
    // The text is the attribute's source form, so a name brings its own quotation marks and a list
    // its braces. Null means that no requirement is declared.
    explicit GeometryBaseUserClassOf (const char* requirementText)
        : zek::CppClassOf<GeometryBaseUser, Self> ({ "Object", false, makeAttributes (requirementText) }) {}

private:
    // Static because it runs while the base class's argument is being built, before there is an
    // object to call a member on.
    static std::vector<std::pair<juce::String, juce::String>> makeAttributes (const char* text)
    {
        // No attribute at all is a different case from an attribute with empty text, and it is the
        // one that GeometryBaseNoNeed is there to cover.
        if (text == nullptr)
            return {};
        return { { "geometryRequirement", text } };
    }
};

struct GeometryBaseNoNeedClass : GeometryBaseUserClassOf<GeometryBaseNoNeedClass>
{ GeometryBaseNoNeedClass() : GeometryBaseUserClassOf (nullptr) {} };
struct GeometryBaseTrianglesClass : GeometryBaseUserClassOf<GeometryBaseTrianglesClass>
{ GeometryBaseTrianglesClass() : GeometryBaseUserClassOf ("\"triangles\"") {} };
struct GeometryBaseTwoClass : GeometryBaseUserClassOf<GeometryBaseTwoClass>
{ GeometryBaseTwoClass() : GeometryBaseUserClassOf ("{\"triangles\", \"texCoords\"}") {} };
struct GeometryBaseThreeClass : GeometryBaseUserClassOf<GeometryBaseThreeClass>
{ GeometryBaseThreeClass() : GeometryBaseUserClassOf ("{\"triangles\", \"texCoords\", \"samplable\"}") {} };
// Samplable on its own leads to the separate message about random emission, which names the
// geometry's type.
struct GeometryBaseSamplingClass : GeometryBaseUserClassOf<GeometryBaseSamplingClass>
{ GeometryBaseSamplingClass() : GeometryBaseUserClassOf ("\"samplable\"") {} };
// The unknown name sits between two valid ones, so the test can see that reading carries on after
// it instead of stopping there.
struct GeometryBaseMisspeltClass : GeometryBaseUserClassOf<GeometryBaseMisspeltClass>
{ GeometryBaseMisspeltClass() : GeometryBaseUserClassOf ("{\"triangles\", \"hexagons\", \"lines\"}") {} };
// A bare number is neither a quoted name nor a list in braces.
struct GeometryBaseNumberClass : GeometryBaseUserClassOf<GeometryBaseNumberClass>
{ GeometryBaseNumberClass() : GeometryBaseUserClassOf ("12") {} };

//==============================================================================
class GeometryBaseTest : public test::SdkObjectModelTest
{
protected:
    void SetUp() override
    {
        std::vector<zek::LibraryRegistration> rows;

        // The registered names are the ones the tests pass to findClass and create, so a name
        // changed here has to change there too.
        for (auto row : { zek::registerClass<GeometryBaseProbeClass> ("GeometryBaseProbeMeshGeometry"),
                          zek::registerClass<GeometryBaseWrapperClass> ("GeometryBaseWrapperGeometry"),
                          zek::registerClass<GeometryBaseNoNeedClass> ("GeometryBaseNoNeed"),
                          zek::registerClass<GeometryBaseTrianglesClass> ("GeometryBaseTriangles"),
                          zek::registerClass<GeometryBaseTwoClass> ("GeometryBaseTwo"),
                          zek::registerClass<GeometryBaseThreeClass> ("GeometryBaseThree"),
                          zek::registerClass<GeometryBaseSamplingClass> ("GeometryBaseSampling"),
                          zek::registerClass<GeometryBaseMisspeltClass> ("GeometryBaseMisspelt"),
                          zek::registerClass<GeometryBaseNumberClass> ("GeometryBaseNumber") })
            rows.push_back (row);

        // The rows are moved into the scope object, which the fixture keeps for the length of one
        // test.
        classes = std::make_unique<enginetest::ScopedTestClasses> ("GeometryBaseTests", std::move (rows));
    }

    void TearDown() override
    {
        // The hook is taken out here and not at the end of the test that installs it, because a
        // failed ASSERT leaves a test early and would let the hook reach later tests. For the
        // other tests it was never installed.
        GeometryRequirement::decoratedGeometry.remove (geometryBaseDecoratedOf);
        classes.reset();
    }

    static GeometryRequirement requirementOf (const char* className)
    {
        // Each call builds a fresh requirement, so no message or property list carries over from
        // one case to the next.
        GeometryRequirement requirement;
        requirement.initialize (zek::findClass (className));
        return requirement;
    }

    // A pointer, because the registration starts in SetUp and has to end in TearDown, after the
    // hook is removed, rather than with the fixture's own construction and destruction.
    std::unique_ptr<enginetest::ScopedTestClasses> classes;
};

//==============================================================================
TEST_F (GeometryBaseTest, BaseAnswersTheNeutralContracts)
{
    GeometryBaseProbe geometry;
    juce::StringArray journal;
    GeometryBaseJournalRenderer renderer (journal);

    EXPECT_TRUE (geometry.preload (renderer.context));
    EXPECT_TRUE (geometry.isReady (0));

    // Starts at a value other than zero, so that the zero checked below must have been written by
    // the call.
    juce::int64 numPositions = 7;
    EXPECT_EQ (geometry.getVertexToPositionIndices (numPositions), nullptr);
    EXPECT_EQ (numPositions, 0);

    juce::String error;
    // The qualified name bypasses the probe's override and asks the base directly.
    EXPECT_TRUE (geometry.Geometry::prepareDraw (renderer, graphics::GeometryType::lines, false, error));
    EXPECT_TRUE (error.isEmpty());

    // The degenerate box at the origin, not the empty box.
    const auto box = geometry.getBoundingBox();
    EXPECT_EQ (box.minimum, glm::vec3 (0.0f));
    EXPECT_EQ (box.maximum, glm::vec3 (0.0f));
    const auto sphere = geometry.getBoundingSphere();
    EXPECT_EQ (sphere.centre, glm::vec3 (0.0f));
    EXPECT_EQ (sphere.radius, 0.0f);

    glm::vec3 position (4.0f, 5.0f, 6.0f);
    FloatSegment3d segment;
    // The segment runs along z from -10 to 10, straight through the origin where the base's box
    // lies. The miss is thus the base's fixed answer and not the result of a badly aimed ray.
    segment.start = glm::vec3 (0.0f, 0.0f, -10.0f);
    segment.end = glm::vec3 (0.0f, 0.0f, 10.0f);
    EXPECT_FALSE (geometry.rayHitTest (segment, position));
    // A miss must leave the caller's position as it was, which is why it starts away from the
    // origin.
    EXPECT_EQ (position, glm::vec3 (4.0f, 5.0f, 6.0f));

    EXPECT_EQ (geometry.getLinesLength(), 0.0);
    for (double fraction : { 0.0, 0.5, 1.0 })
        EXPECT_EQ (geometry.getMatrixAlongLines (fraction), glm::mat4 (1.0f)) << fraction;

    // The probe has no journal of its own, so an entry here could only come from a base method
    // that touched the renderer or its context.
    EXPECT_TRUE (journal.isEmpty()) << journal.joinIntoString (", ");
}

TEST_F (GeometryBaseTest, MetaClassesCarryTheSnippetsAndAttributes)
{
    auto* geometryClass = zek::findClass ("Geometry");
    ASSERT_NE (geometryClass, nullptr);
    EXPECT_EQ (geometryClass, Geometry::getStaticClass());
    // The base is abstract, so its class can be looked up but yields no object.
    EXPECT_EQ (geometryClass->createObject(), nullptr);
    // The fallback is true, so a false answer must come from the attribute itself and not from its
    // absence.
    EXPECT_FALSE (geometryClass->getBooleanAttribute ("creatableInteractively", true));
    EXPECT_TRUE (geometryClass->getStringAttribute ("shaderSourceCode", {}).contains ("interface Geometry"));
    EXPECT_TRUE (geometryClass->getStringAttribute ("shaderSourceCodeOrigin", {}).endsWith ("Graphics/Geometry/Geometry.pglsl"));

    // The dummy geometry declares nothing of its own: it inherits the snippet and the flag.
    auto dummy = create ("DummyGeometry");
    ASSERT_NE (dynamic_cast<DummyGeometry*> (dummy.get()), nullptr);
    EXPECT_EQ (dummy->getClass()->getStringAttribute ("shaderSourceCode", {}), geometryClass->getStringAttribute ("shaderSourceCode", {}));
    EXPECT_FALSE (dummy->getClass()->getBooleanAttribute ("creatableInteractively", true));

    auto attributes = create ("VertexAttributes");
    ASSERT_NE (dynamic_cast<VertexAttributes*> (attributes.get()), nullptr);
    EXPECT_TRUE (attributes->getClass()->getStringAttribute ("shaderSourceCode", {}).contains ("struct VertexAttributes"));
    EXPECT_TRUE (attributes->getClass()->getStringAttribute ("shaderSourceCodeOrigin", {}).endsWith ("Graphics/Geometry/VertexAttributes.pglsl"));
}

TEST_F (GeometryBaseTest, PropertiesAreNamedAndShownInWords)
{
    struct Row { juce::int32 value; const char* name; const char* shown; };
    const Row rows[] = {
        { GeometryProperty::points, "points", "Points" },           { GeometryProperty::lines, "lines", "Lines" },
        { GeometryProperty::linesAdjacency, "linesAdjacency", "Lines Adjacency" },
        { GeometryProperty::triangles, "triangles", "Triangles" },  { GeometryProperty::volume, "volume", "Volume" },
        { GeometryProperty::ages, "ages", "Ages" },                 { GeometryProperty::velocities, "velocities", "Velocities" },
        { GeometryProperty::texCoords, "texCoords", "Tex Coords" }, { GeometryProperty::collidable, "collidable", "Collidable" },
        { GeometryProperty::samplable, "samplable", "Samplable" },
    };
    // The loop below indexes this table by the class's element count. This assertion and the
    // ASSERT_EQ on that count keep the two equal, so adding a property without a row fails to
    // compile instead of reading past the end.
    static_assert (std::size (rows) == GeometryProperty::numProperties);

    auto* cls = GeometryPropertyClass::getInstance();
    ASSERT_NE (cls, nullptr);
    ASSERT_EQ (cls->getNumElements(), GeometryProperty::numProperties);

    for (int i = 0; i < cls->getNumElements(); ++i)
    {
        SCOPED_TRACE (rows[i].name);
        EXPECT_EQ (cls->getElement (i).value, rows[i].value);
        EXPECT_EQ (cls->getElement (i).name, rows[i].name);
        // The shown form starts with a capital and breaks before each inner one, so
        // "linesAdjacency" becomes "Lines Adjacency".
        EXPECT_EQ (GeometryProperty (rows[i].value).getElementName(), rows[i].shown);
    }

    auto fresh = create ("GeometryProperty");
    auto* property = dynamic_cast<GeometryProperty*> (fresh.get());
    ASSERT_NE (property, nullptr);
    // A property created by name starts at points, the first element of the enumeration.
    EXPECT_EQ (property->getValue(), GeometryProperty::points);
}

//==============================================================================
TEST_F (GeometryBaseTest, RenderFollowsTheDrawProtocolAndCullingSequence)
{
    struct Case
    {
        const char* name;
        juce::int64 type;
        int side;
        bool prepared, accepted;
        const char* journal;
    };

    // In the expected texts, types 0, 1 and 3 are points, lines and triangles. Culling mode 1
    // removes back faces, 2 removes front faces and 0 switches culling off. "cull 2, draw, cull 1,
    // draw" therefore draws the back faces first and the front faces over them, the order that
    // blending needs.
    const Case cases[] = {
        { "both sides: back faces first, then front faces", graphics::GeometryType::triangles, Geometry::bothSides, true, true,
          "prepare 3, begin, cull 2, draw 3 x1, cull 1, draw 3 x1, cull 0, end" },
        { "front side culls back faces", graphics::GeometryType::triangles, Geometry::frontSide, true, true,
          "prepare 3, begin, cull 1, draw 3 x1, cull 0, end" },
        { "back side culls front faces", graphics::GeometryType::triangles, Geometry::backSide, true, true,
          "prepare 3, begin, cull 2, draw 3 x1, cull 0, end" },
        { "an unknown side leaves culling alone, then switches it off", graphics::GeometryType::triangles, 7, true, true,
          "prepare 3, begin, draw 3 x1, cull 0, end" },
        { "lines ignore the side and the culling", graphics::GeometryType::lines, Geometry::bothSides, true, true,
          "prepare 1, begin, draw 1 x1, end" },
        { "points", graphics::GeometryType::points, Geometry::frontSide, true, true,
          "prepare 0, begin, draw 0 x1, end" },
        { "a geometry that cannot be prepared is not drawn", graphics::GeometryType::triangles, Geometry::bothSides, false, true,
          "prepare 3" },
        { "a refused draw is not closed", graphics::GeometryType::triangles, Geometry::bothSides, true, false,
          "prepare 3, begin" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::StringArray journal;
        GeometryBaseJournalRenderer renderer (journal);
        // Refusing the draw stops after "begin": endDraw must not follow a beginDraw that answered
        // false.
        renderer.acceptDraws = c.accepted;
        GeometryBaseProbe geometry (&journal);
        geometry.prepared = c.prepared;

        // The geometry and the renderer share the journal, so one comparison covers the whole
        // order: prepare, open, cull and draw, reset the culling, close.
        geometry.render (renderer, &renderer.getUniformColorizer (glm::vec4 (1.0f)), nullptr, c.type, c.side);
        EXPECT_EQ (journal.joinIntoString (", "), c.journal);
    }
}

TEST_F (GeometryBaseTest, DrawTrianglesAnswersWhatTheLastDrawDid)
{
    juce::StringArray journal;
    GeometryBaseJournalRenderer renderer (journal);
    GeometryBaseProbe geometry (&journal);

    geometry.drawResult = false;
    // Two-sided drawing calls draw twice. Both passes fail here, so the combined answer is false.
    EXPECT_FALSE (geometry.drawTriangles (renderer, Geometry::bothSides));
    geometry.drawResult = true;
    EXPECT_TRUE (geometry.drawTriangles (renderer, Geometry::frontSide));

    // A renderer without a context still gets the draws, with no culling to set.
    journal.clear();
    renderer.withContext = false;
    EXPECT_TRUE (geometry.drawTriangles (renderer, Geometry::bothSides));
    // Both passes still take place, and the entries for modes 2, 1 and 0 are simply absent. A null
    // context must be tolerated at each of those steps.
    EXPECT_EQ (journal.joinIntoString (", "), "draw 3 x1, draw 3 x1");
}

TEST_F (GeometryBaseTest, BoundingBoxIsDrawnFromTheOverriddenBox)
{
    juce::StringArray journal;
    GeometryBaseJournalRenderer renderer (journal);
    GeometryBaseProbe geometry;
    // The sides measure 1, 2 and 4, all different, so the text of a line shows which axis its edge
    // runs along.
    geometry.box = Box3d (glm::vec3 (0.0f), glm::vec3 (1.0f, 2.0f, 4.0f));

    geometry.drawBoundingBox (renderer, glm::vec4 (1.0f), false);
    // One "begin", the twelve edges of a box and one "end" make 14 entries.
    ASSERT_EQ (journal.size(), 14) << journal.joinIntoString (", ");
    EXPECT_EQ (journal[0], "begin");
    EXPECT_EQ (journal[1], "line 1 2 4 to 1 2 0");
    EXPECT_EQ (journal[13], "end");

    // Corner marks: both ends of every edge, 15 % of it long.
    journal.clear();
    geometry.drawBoundingBox (renderer, glm::vec4 (1.0f), true);
    // Each of the twelve edges now gives two short marks, so 24 lines plus "begin" and "end" make
    // 26.
    ASSERT_EQ (journal.size(), 26) << journal.joinIntoString (", ");
    // This edge is 4 long and 15 % of that is 0.6, so the mark starting at z = 4 ends at 3.4.
    EXPECT_EQ (journal[1], "line 1 2 4 to 1 2 3.4");

    // The base box is the point at the origin.
    journal.clear();
    GeometryBaseProbe plain;
    plain.drawBoundingBox (renderer, glm::vec4 (1.0f), false);
    // A box without extent is not skipped: its twelve edges are still drawn, each with zero
    // length.
    ASSERT_EQ (journal.size(), 14);
    EXPECT_EQ (journal[1], "line 0 0 0 to 0 0 0");
}

TEST_F (GeometryBaseTest, DummyGeometryHasNothingButStillOpensAndClosesTheDraw)
{
    DummyGeometry dummy;

    for (juce::int32 property = 0; property < GeometryProperty::numProperties; ++property)
        EXPECT_FALSE (dummy.hasProperty (property)) << property;

    EXPECT_EQ (dummy.getNumPoints(), 0);
    EXPECT_EQ (dummy.getNumLines(), 0);
    EXPECT_EQ (dummy.getNumTriangles(), 0);

    juce::StringArray journal;
    GeometryBaseJournalRenderer renderer (journal);
    EXPECT_FALSE (dummy.draw (renderer, graphics::GeometryType::triangles, 1));
    EXPECT_FALSE (dummy.drawTriangles (renderer, Geometry::frontSide));

    // The drawTriangles call above has already set culling modes on this journal, so it is emptied
    // before the render sequence is recorded.
    journal.clear();
    dummy.render (renderer, nullptr, nullptr, graphics::GeometryType::triangles, Geometry::bothSides);
    // The culling steps run although nothing is drawn between them. The dummy writes no entries
    // itself, so "prepare" and "draw" do not appear. Null shaders are accepted here.
    EXPECT_EQ (journal.joinIntoString (", "), "begin, cull 2, cull 1, cull 0, end");

    // Whatever is required of it, it fails.
    auto requirement = requirementOf ("GeometryBaseTriangles");
    EXPECT_FALSE (requirement.check (dummy));
}

//==============================================================================
TEST_F (GeometryBaseTest, RequirementMessagesNameWhatIsMissing)
{
    struct Case
    {
        const char* userClass;
        std::set<juce::int32> carried;
        const char* message;
    };

    // One missing property is named alone, two are joined by "nor", and three take a comma before
    // the "nor". When samplable is the sole property missing, whether or not others were asked
    // for, the message speaks of random emission and names the geometry's type instead.
    const Case cases[] = {
        { "GeometryBaseNoNeed", {}, "" },
        { "GeometryBaseTriangles", { GeometryProperty::triangles }, "" },
        { "GeometryBaseTriangles", { GeometryProperty::lines, GeometryProperty::samplable }, "No Triangles information in geometry" },
        { "GeometryBaseTwo", {}, "No Triangles nor Tex Coords information in geometry" },
        { "GeometryBaseTwo", { GeometryProperty::texCoords }, "No Triangles information in geometry" },
        { "GeometryBaseThree", {}, "No Triangles, Tex Coords nor Samplable information in geometry" },
        { "GeometryBaseThree", { GeometryProperty::triangles, GeometryProperty::texCoords },
          "Random emission is not implemented in geometries of type Geometry Base Probe Mesh" },
        { "GeometryBaseSampling", {}, "Random emission is not implemented in geometries of type Geometry Base Probe Mesh" },
        { "GeometryBaseSampling", { GeometryProperty::samplable }, "" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.userClass) + " needs, message " + c.message);
        auto requirement = requirementOf (c.userClass);
        // Stops a misspelt class name in the table from passing as a class that requires nothing.
        ASSERT_NE (requirement.getClass(), nullptr);

        // Created by its registered name and not as a plain variable, so that it carries the class
        // from which the message takes its type name.
        auto made = create ("GeometryBaseProbeMeshGeometry");
        auto* geometry = dynamic_cast<GeometryBaseProbe*> (made.get());
        ASSERT_NE (geometry, nullptr);
        geometry->properties = c.carried;

        // An empty expected message doubles as the expectation that the check passes.
        const bool passes = juce::String (c.message).isEmpty();
        EXPECT_EQ (requirement.check (*geometry), passes);
        EXPECT_EQ (requirement.getMessage(), c.message);

        zek::SuccessStatus status;
        // checkStatus is given no geometry. It repeats the outcome of the check just made, so the
        // order of the two calls matters.
        EXPECT_EQ (requirement.checkStatus (status), passes);
        EXPECT_EQ (status.isError(), ! passes);
        EXPECT_EQ (status.getMessage(), passes ? juce::String() : juce::String (c.message));
    }
}

TEST_F (GeometryBaseTest, RequirementWithoutAttributeAlwaysPasses)
{
    auto requirement = requirementOf ("GeometryBaseNoNeed");
    // The stored requirement itself converts to false when the class declares none.
    EXPECT_FALSE (requirement.getRequirement());
    EXPECT_TRUE (requirement.getProperties().empty());

    DummyGeometry dummy;
    EXPECT_TRUE (requirement.check (dummy));
    EXPECT_TRUE (requirement.getMessage().isEmpty());

    zek::SuccessStatus status;
    EXPECT_TRUE (requirement.checkStatus (status));
    EXPECT_FALSE (status.isError());

    // Nor does an empty record, or one read from no class, ask for anything.
    GeometryRequirement empty;
    EXPECT_TRUE (empty.check (dummy));
    // Initialising from a null class is allowed and leaves the requirement empty.
    empty.initialize (nullptr);
    EXPECT_TRUE (empty.check (dummy));
}

TEST_F (GeometryBaseTest, RequirementMessageLastsUntilTheNextCheck)
{
    auto requirement = requirementOf ("GeometryBaseTriangles");
    GeometryBaseProbe without;
    GeometryBaseProbe with (nullptr, { GeometryProperty::triangles });

    EXPECT_FALSE (requirement.check (without));

    // Asked twice with a new status each time, to show that handing out the message does not use
    // it up.
    for (int i = 0; i < 2; ++i)
    {
        zek::SuccessStatus status;
        EXPECT_FALSE (requirement.checkStatus (status));
        EXPECT_EQ (status.getMessage(), "No Triangles information in geometry");
    }

    EXPECT_TRUE (requirement.check (with));
    zek::SuccessStatus status;
    // The status already holds an error, so the last line can show that a passed check adds
    // nothing and clears nothing. A caller may therefore gather several checks in one status.
    status.setError ("earlier");
    EXPECT_TRUE (requirement.checkStatus (status));
    EXPECT_EQ (status.getMessage(), "earlier");
}

TEST_F (GeometryBaseTest, InitialisingAgainReplacesTheProperties)
{
    GeometryRequirement requirement;
    requirement.initialize (zek::findClass ("GeometryBaseTriangles"));
    // The second call must not append: the list is expected to hold triangles once, not twice.
    requirement.initialize (zek::findClass ("GeometryBaseTriangles"));
    EXPECT_EQ (requirement.getProperties(), std::vector<juce::int32> { GeometryProperty::triangles });

    DummyGeometry dummy;
    EXPECT_FALSE (requirement.check (dummy));
    EXPECT_EQ (requirement.getMessage(), "No Triangles information in geometry");

    // A layer user whose reference moves to another user takes that one's requirement only.
    requirement.initialize (zek::findClass ("GeometryBaseSampling"));
    EXPECT_EQ (requirement.getProperties(), std::vector<juce::int32> { GeometryProperty::samplable });
    // Changing to a class without the attribute has to empty the list, or the samplable
    // requirement from the step before would remain and the dummy would fail.
    requirement.initialize (zek::findClass ("GeometryBaseNoNeed"));
    EXPECT_TRUE (requirement.getProperties().empty());
    EXPECT_TRUE (requirement.check (dummy));
}

TEST_F (GeometryBaseTest, UnknownNamesAreReportedAndLeftOut)
{
    // Must exist before the requirement is read, since the unknown name is reported during
    // initialisation and not at the check.
    graphics::test::ReportCollector reports;
    auto requirement = requirementOf ("GeometryBaseMisspelt");
    // The valid names keep the order in which the attribute lists them, with the unknown one
    // dropped from between.
    EXPECT_EQ (requirement.getProperties(), (std::vector<juce::int32> { GeometryProperty::triangles, GeometryProperty::lines }));
    EXPECT_TRUE (reports.errors.joinIntoString ("\n").contains ("hexagons")) << reports.errors.joinIntoString ("\n");

    // A requirement that is neither a name nor a list asks for nothing.
    auto number = requirementOf ("GeometryBaseNumber");
    EXPECT_TRUE (number.getProperties().empty());
}

TEST_F (GeometryBaseTest, SamplingMessageNamesTheDecoratedGeometry)
{
    GeometryBaseProbe inner;
    // Objects declared as plain variables are given their class by hand here, because the message
    // takes the type name from it.
    inner.setClass (zek::findClass ("GeometryBaseProbeMeshGeometry"));
    GeometryBaseWrapper wrapper;
    wrapper.setClass (zek::findClass ("GeometryBaseWrapperGeometry"));

    auto requirement = requirementOf ("GeometryBaseSampling");

    // Without a decorator to look through, the geometry given is named.
    EXPECT_FALSE (requirement.check (wrapper));
    EXPECT_EQ (requirement.getMessage(), "Random emission is not implemented in geometries of type Geometry Base Wrapper");

    // From here on the hook is active, but the wrapper is still empty, so the hook answers null
    // and the message falls back to the wrapper itself.
    GeometryRequirement::decoratedGeometry.install (geometryBaseDecoratedOf);
    EXPECT_FALSE (requirement.check (wrapper));
    EXPECT_EQ (requirement.getMessage(), "Random emission is not implemented in geometries of type Geometry Base Wrapper")
        << "a decorator without a geometry names itself";

    wrapper.decorated = &inner;
    EXPECT_FALSE (requirement.check (wrapper));
    EXPECT_EQ (requirement.getMessage(), "Random emission is not implemented in geometries of type Geometry Base Probe Mesh");

    // One level only: a decorator of a decorator names the one in the middle.
    GeometryBaseWrapper outer;
    outer.setClass (zek::findClass ("GeometryBaseWrapperGeometry"));
    // The chain is now outer, wrapper, inner. The hook is asked once, for outer, and answers
    // wrapper, so the message says "Geometry Base Wrapper" and inner is not reached.
    outer.decorated = &wrapper;
    EXPECT_FALSE (requirement.check (outer));
    EXPECT_EQ (requirement.getMessage(), "Random emission is not implemented in geometries of type Geometry Base Wrapper");

    // With more than samplable missing, the plain message.
    auto three = requirementOf ("GeometryBaseThree");
    // The wrapper still decorates inner, but the plain message names no geometry type, so the hook
    // makes no difference to it.
    EXPECT_FALSE (three.check (wrapper));
    EXPECT_EQ (three.getMessage(), "No Triangles, Tex Coords nor Samplable information in geometry");
}

} // namespace
} // namespace palvo
