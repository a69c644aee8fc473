// Point helpers: hit tests around the projected point, drags along the screen depth or the plane
// z = 0 recorded as one step, the handle drawn through the renderer, and the factory by class.

#include "PalvoSDK/Element/Tests/PresetTestSupport.h"
#include "PalvoSDK/Graphics/Widget/Canvas2dPositionPointHelper.h"
#include "PalvoSDK/Graphics/Widget/PointHelper.h"
#include "PalvoSDK/Graphics/Widget/PointWithEdgeColorizer.h"
#include "PalvoSDK/Type/Tests/RecordingGraphicsRenderer.h"

#include "Graphics/Output/GraphicsOutput.h"
#include "Graphics/Type/IVector2d.h"
#include "Zek/Atomic/Real.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <new>

namespace palvo
{
namespace
{

//==============================================================================
/** An output of 200 x 100 pixels that keeps the mouse position, as the host of a widget tree does. */
class PointHelperTestOutput : public graphics::GraphicsOutput
{
public:
    PointHelperTestOutput()     { mousePosition.setParent (this); }

    graphics::IVector2d mousePosition { -1000, -1000 };
    juce::int32 width = 200, height = 100;

    std::pair<juce::int32, juce::int32> getSize() const override   { return { width, height }; }
    bool create (zek::ExecutionContext&) override                   { return true; }
    void destroy (zek::ExecutionContext&) override                  {}
    void render (graphics::GraphicsContext&) override               {}
};

class PointHelperTestOutputClass : public zek::CppClassOf<PointHelperTestOutput, PointHelperTestOutputClass>
{
public:
    PointHelperTestOutputClass()
        : CppClassOf ({ "GraphicsOutput", false, {}, { ZEK_VARIABLE (PointHelperTestOutput, mousePosition, "IVector2d", false) } }) {}
};

/** The root of an edited document: one canvas position. */
class PointHelperTestHolder : public zek::Object
{
public:
    PointHelperTestHolder()     { position.setParent (this); }
    Canvas2dPosition position;
};

class PointHelperTestHolderClass : public zek::CppClassOf<PointHelperTestHolder, PointHelperTestHolderClass>
{
public:
    PointHelperTestHolderClass()
        : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (PointHelperTestHolder, position, "Canvas2dPosition", false) } }) {}
};

/** A 3D point helper whose point is a member of its own (its target only has to resolve). */
class PointHelperTestSpot : public PointHelper
{
public:
    glm::vec3 point { 0.0f };
    float radius = 7.0f;

    glm::vec3 getPosition() override                    { return point; }
    float getHitRadius() override                       { return radius; }
    void setPosition (const glm::vec3& p) override      { point = p; }
};

class PointHelperTestSpotClass : public zek::CppClassOf<PointHelperTestSpot, PointHelperTestSpotClass>
{ public: PointHelperTestSpotClass() : CppClassOf ({ "PointHelper", false }) {} };

/** A class whose helper is found under the suffix "Helper" only, and that helper, a point helper. */
class PointHelperTestPoint : public zek::Object {};

class PointHelperTestPointClass : public zek::CppClassOf<PointHelperTestPoint, PointHelperTestPointClass>
{ public: PointHelperTestPointClass() : CppClassOf ({ "Object", false }) {} };

class PointHelperTestPointHelper : public Point2dHelper
{
public:
    glm::vec2 getPosition2d() override                  { return {}; }
    void setPosition2d (const glm::vec2&) override      {}
};

class PointHelperTestPointHelperClass : public zek::CppClassOf<PointHelperTestPointHelper, PointHelperTestPointHelperClass>
{ public: PointHelperTestPointHelperClass() : CppClassOf ({ "Point2dHelper", false }) {} };

/** A class whose "Helper" is an object helper that is no point helper. */
class PointHelperTestThing : public zek::Object {};

class PointHelperTestThingClass : public zek::CppClassOf<PointHelperTestThing, PointHelperTestThingClass>
{ public: PointHelperTestThingClass() : CppClassOf ({ "Object", false }) {} };

class PointHelperTestThingHelper : public ObjectHelper {};

class PointHelperTestThingHelperClass : public zek::CppClassOf<PointHelperTestThingHelper, PointHelperTestThingHelperClass>
{ public: PointHelperTestThingHelperClass() : CppClassOf ({ "ObjectHelper", false }) {} };

/** Journals the handle draws: the colorizer's values, the quad and the window matrices (scale x,
    scale y, translation x, translation y), on a 200 x 100 target. */
class PointHelperTestJournal : public mediatest::RecordingRenderer
{
public:
    glm::mat4 toWindow { 1.0f };

    glm::ivec2 getTargetResolution() const override                 { return { 200, 100 }; }
    glm::mat4 getModelViewProjectionWindowMatrix() const override   { return toWindow; }
    void drawQuad() override                                        { calls.add ("quad"); }
    void pushWindowMatrix (const glm::mat4& m) override
    {
        calls.add ("push window " + text (round (m[0][0]), round (m[1][1]), round (m[3][0]), round (m[3][1])));
    }

    bool beginDraw (FragmentColorShader* shader, graphics::GeometryShader* geometryShader) override
    {
        if (auto* handle = dynamic_cast<PointWithEdgeColorizer*> (shader))
        {
            calls.add ("handle " + text (handle->color.red.getValue(), handle->color.green.getValue(), handle->color.blue.getValue(),
                                         handle->color.alpha.getValue(), handle->baseSize.getValue(), handle->mouseOver.getValue() ? 1 : 0));
            return accept;
        }

        return RecordingRenderer::beginDraw (shader, geometryShader);
    }

    // Plus 0 turns -0 into 0.
    static double round (float value)    { return std::round (value * 10000.0) / 10000.0 + 0.0; }
};

/** A child widget that journals its draws and, when told to, takes every event before its children. */
class PointHelperTestChild : public GraphicsWidget
{
public:
    int draws = 0;
    bool catches = false;

    void draw (GraphicsRenderer&) override  { ++draws; }
    GraphicsWidget* getWidgetAt (const juce::MouseEvent& event) override
    {
        return catches ? this : GraphicsWidget::getWidgetAt (event);
    }
};

class PointHelperTestChildClass : public zek::CppClassOf<PointHelperTestChild, PointHelperTestChildClass>
{ public: PointHelperTestChildClass() : CppClassOf ({ "GraphicsWidget", false }) {} };

//==============================================================================
/** The SDK with the test classes, an output of 200 x 100 pixels, and an editor whose space records
    its changes (the holder of a canvas position at the centre is its root). */
class PalvoSDKPointHelperTest : public test::SdkObjectModelTest
{
protected:
    PalvoSDKPointHelperTest()
    {
        holder = new PointHelperTestHolder();
        holder->position.setVec2 ({ 0.5f, 0.5f });
        editor.space.setRootObject (holder, true);
        editor.history.clear ("Open");
        editor.space.enableTransactions (&receiver);
    }

    ~PalvoSDKPointHelperTest() override
    {
        editor.space.disableTransactions();
        editor.space.clear();
    }

    /** A helper of the holder's position below the output, named "Position". */
    std::unique_ptr<Canvas2dPositionPointHelper> makeHelper()
    {
        auto helper = std::make_unique<Canvas2dPositionPointHelper> (&holder->position, "Position");
        helper->setParent (&output);
        return helper;
    }

    juce::MouseEvent mouse (int x, int y, bool right = false)
    {
        const auto now = juce::Time::getCurrentTime();
        const juce::ModifierKeys mods (right ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier);
        const juce::Point<float> at ((float) x, (float) y);
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &component, &component, now, at, now, 1, false);
    }

    // The mouse events need JUCE's GUI, taken down after the test.
    const juce::ScopedJuceInitialiser_GUI juceGui;
    const enginetest::ScopedTestClasses testClasses { "PointHelperTests",
        { zek::registerClass<presettest::PresetUserInterfaceClass> ("PresetUserInterface"),
          zek::registerClass<PointHelperTestOutputClass> ("PointHelperTestOutput"),
          zek::registerClass<PointHelperTestHolderClass> ("PointHelperTestHolder"),
          zek::registerClass<PointHelperTestSpotClass> ("PointHelperTestSpot"),
          zek::registerClass<PointHelperTestPointClass> ("PointHelperTestPoint"),
          zek::registerClass<PointHelperTestPointHelperClass> ("PointHelperTestPointHelper"),
          zek::registerClass<PointHelperTestThingClass> ("PointHelperTestThing"),
          zek::registerClass<PointHelperTestThingHelperClass> ("PointHelperTestThingHelper"),
          zek::registerClass<PointHelperTestChildClass> ("PointHelperTestChild") } };

    presettest::PresetUserInterface editor;
    zek::StoreMessageProcessor receiver;
    const zek::Service::ScopedCurrent onEditor { &editor };
    PointHelperTestHolder* holder = nullptr;     // owned by the editor's space
    PointHelperTestOutput output;
    juce::Component component;
};

//==============================================================================
TEST_F (PalvoSDKPointHelperTest, TheHandleIsHitStrictlyWithinSevenPixelsOfTheProjectedPoint)
{
    auto helper = makeHelper();
    EXPECT_EQ (helper->projectToPixels (helper->getPosition()), glm::vec3 (100.0f, 50.0f, 0.0f));

    struct Case { int x, y; bool hit; };
    const Case cases[] = { { 100, 50, true }, { 106, 50, true }, { 107, 50, false }, { 100, 43, false }, { 95, 46, true }, { 95, 45, false } };

    for (auto& c : cases)
        EXPECT_EQ (helper->getWidgetAt (mouse (c.x, c.y)) == helper.get(), c.hit) << c.x << ", " << c.y;

    EXPECT_TRUE (helper->getMouseCursor (mouse (0, 0)) == juce::MouseCursor (juce::MouseCursor::PointingHandCursor));

    // Without a resolving target nothing is hit, and the position reads (0, 0).
    Canvas2dPositionPointHelper detached;
    detached.setParent (&output);
    EXPECT_EQ (detached.getPosition2d(), glm::vec2 (0.0f));
    EXPECT_EQ (detached.getWidgetAt (mouse (0, 0)), nullptr);
    detached.setPosition2d ({ 0.3f, 0.3f });
    EXPECT_EQ (detached.getPosition2d(), glm::vec2 (0.0f));
}

TEST_F (PalvoSDKPointHelperTest, TheHitRadiusIsComparedWithTheRoundedDistanceAndFollowedWhenItChanges)
{
    // A point at the output's corner, projected to the pixel (0, 0).
    Canvas2dPosition anchor;
    PointHelperTestSpot spot;
    spot.setParent (&output);
    spot.setTarget (&anchor, true);

    // Just inside each radius in x, a little off in y: the squared distance is below the rounded
    // square of the radius, yet its root rounds to the radius itself, which is not below it.
    struct Case { float radius, y; };
    const Case cases[] = { { 2.5f, 0.000488281308f }, { 0.7f, 0.00021143198f }, { 9.9f, 0.00338291191f } };

    for (auto& c : cases)
    {
        spot.radius = c.radius;
        const glm::vec2 pixel (std::nextafter (c.radius, 0.0f), c.y);
        const auto squared = glm::dot (pixel, pixel);
        ASSERT_LT (squared, c.radius * c.radius) << c.radius;
        EXPECT_EQ (spot.hitTest (pixel), glm::length (pixel) < c.radius) << c.radius;
        EXPECT_FALSE (spot.hitTest (pixel)) << c.radius;
        EXPECT_TRUE (spot.hitTest ({ pixel.x, 0.0f })) << c.radius;
    }

    // A radius changed between two walks: the handle at (100, 50) reaches 7 pixels right only
    // while the radius is above 7.
    spot.point = { 0.5f, 0.5f, 0.0f };

    for (auto radius : { 7.0f, 7.5f, 7.0f, 8.0f })
    {
        spot.radius = radius;
        EXPECT_EQ (spot.getWidgetAt (mouse (107, 50)) == &spot, radius > 7.0f) << radius;
    }
}

TEST_F (PalvoSDKPointHelperTest, APointOfThePlaneIsPickedAsTheFullProjectionWouldEvenWithANonFiniteDepthColumn)
{
    // The handle's point has no depth, yet a depth column that is not finite turns the projection
    // into NaN: nothing is hit then, and the handle is back once the column is finite again.
    auto helper = makeHelper();
    const auto infinity = std::numeric_limits<float>::infinity();

    struct Case { const char* matrix; glm::vec4 depthColumn; bool hit; };
    const Case cases[] = { { "infinite depth in x", { infinity, 0.0f, 1.0f, 0.0f }, false },
                           { "depth scaled by 2", { 0.0f, 0.0f, 2.0f, 0.0f }, true },
                           { "NaN depth in w", { 0.0f, 0.0f, 1.0f, std::numeric_limits<float>::quiet_NaN() }, false },
                           { "identity", { 0.0f, 0.0f, 1.0f, 0.0f }, true } };

    for (auto& c : cases)
    {
        glm::mat4 m (1.0f);
        m[2] = c.depthColumn;
        helper->transform.setMatrix (m);
        EXPECT_EQ (helper->getWidgetAt (mouse (100, 50)) == helper.get(), c.hit) << c.matrix;
    }
}

TEST_F (PalvoSDKPointHelperTest, PickingFollowsTheTransformsAboveTheOutputSizeAndReparenting)
{
    // Picked through a root once, the helper's pixel frame is remembered: each change must move
    // the handle to where it is drawn.
    PointHelperTestChild root, other;
    root.setParent (&output);
    other.setParent (&output);
    auto helper = makeHelper();
    helper->setParent (&root);
    root.addChild (helper.get());

    const auto picks = [this, &helper] (GraphicsWidget& from, int x, int y) { return from.getWidgetAt (mouse (x, y)) == helper.get(); };
    EXPECT_TRUE (picks (root, 100, 50));
    EXPECT_FALSE (picks (root, 150, 50));

    // The root moved right by a quarter of the output.
    root.transform.setMatrix (glm::translate (glm::mat4 (1.0f), glm::vec3 (0.25f, 0.0f, 0.0f)));
    EXPECT_TRUE (picks (root, 150, 50));
    EXPECT_FALSE (picks (root, 100, 50));

    // The output grown to 400 x 200: (0.75, 0.5) lies at (300, 100).
    output.width = 400;
    output.height = 200;
    EXPECT_TRUE (picks (root, 300, 100));
    EXPECT_FALSE (picks (root, 150, 50));

    // Under a root without transform, then scaled by half itself; a drag goes through the inverse.
    root.removeAllChildren();
    helper->setParent (&other);
    other.addChild (helper.get());
    EXPECT_TRUE (picks (other, 200, 100));
    EXPECT_FALSE (picks (other, 300, 100));
    helper->transform.setMatrix (glm::scale (glm::mat4 (1.0f), glm::vec3 (0.5f, 0.5f, 1.0f)));
    EXPECT_TRUE (picks (other, 100, 50));
    EXPECT_FALSE (picks (other, 200, 100));

    ASSERT_TRUE (helper->mouseDown (mouse (100, 50)));
    helper->mouseDrag (mouse (40, 20));
    EXPECT_NEAR (holder->position.toVec2().x, 0.2f, 1.0e-6f);
    EXPECT_NEAR (holder->position.toVec2().y, 0.2f, 1.0e-6f);
    helper->mouseUp (mouse (40, 20));

    // Retargeted, the handle is where its new position is; another helper in its place among the
    // children is found instead of it.
    Canvas2dPosition elsewhere ({ 0.25f, 0.75f });
    helper->setTarget (&elsewhere, true);
    EXPECT_TRUE (picks (other, 50, 75));
    EXPECT_FALSE (picks (other, 40, 20));

    Canvas2dPositionPointHelper second (&elsewhere);
    second.setParent (&other);
    other.removeAllChildren();
    other.addChild (&second);
    EXPECT_EQ (other.getWidgetAt (mouse (100, 150)), &second);
    other.removeAllChildren();
}

TEST_F (PalvoSDKPointHelperTest, EveryHelperOfAWalkFollowsAChangeAboveItOrOfItsOwnTransformNotOnlyTheFirstOneTested)
{
    // A walk checks its root's frame once, at the first helper it tests (the last added); the helpers
    // tested after it must still see that the root's matrix changed since they computed their own,
    // or their own transform.
    PointHelperTestChild root;
    root.setParent (&output);
    Canvas2dPosition left ({ 0.25f, 0.5f }), right ({ 0.75f, 0.5f });
    Canvas2dPositionPointHelper leftHelper (&left), rightHelper (&right);

    for (auto* helper : { &leftHelper, &rightHelper })
    {
        helper->setParent (&root);
        root.addChild (helper);
    }

    struct Case { int x, y; GraphicsWidget* found; };
    const auto expectPicks = [&] (std::initializer_list<Case> cases)
    {
        for (auto& c : cases)
            EXPECT_EQ (root.getWidgetAt (mouse (c.x, c.y)), c.found) << c.x << ", " << c.y;
    };

    expectPicks ({ { 50, 50, &leftHelper }, { 150, 50, &rightHelper } });

    // The root moved down by a tenth of the output's height: both handles 10 pixels lower.
    root.transform.setMatrix (glm::translate (glm::mat4 (1.0f), glm::vec3 (0.0f, 0.1f, 0.0f)));
    expectPicks ({ { 50, 60, &leftHelper }, { 150, 60, &rightHelper }, { 50, 50, nullptr } });

    // The output twice as wide.
    output.width = 400;
    expectPicks ({ { 100, 60, &leftHelper }, { 300, 60, &rightHelper }, { 50, 60, nullptr } });

    // The left helper's own transform, tested after the right one in the walk: halved, its handle
    // (0.125, 0.25 + 0.1) lies at (50, 35).
    leftHelper.transform.setMatrix (glm::scale (glm::mat4 (1.0f), glm::vec3 (0.5f, 0.5f, 1.0f)));
    expectPicks ({ { 50, 35, &leftHelper }, { 100, 60, nullptr }, { 300, 60, &rightHelper } });

    root.removeAllChildren();
}

TEST_F (PalvoSDKPointHelperTest, AHelperTestedAgainByItsParentsWalkSeesWhatChangedSinceItsLastTest)
{
    // Once tested by a walk, a helper has its target, its pixel frame and its preparation at hand:
    // each change below must show in the next walk, and still in the one after it. The walk tests
    // a helper far off (at (180, 10)) first, which checks the root's frame for the walk.
    PointHelperTestChild root, catcher;
    root.setParent (&output);
    catcher.catches = true;
    auto moved = std::make_unique<Canvas2dPosition> (glm::vec2 (0.25f, 0.75f));
    Canvas2dPosition corner ({ 0.9f, 0.1f });
    PointHelperTestPoint plain;
    Canvas2dPositionPointHelper helper (&holder->position), first (&corner);

    for (auto* h : { &helper, &first })
    {
        h->setParent (&root);
        root.addChild (h);
    }

    struct Case { const char* change; std::function<void()> make; int x, y; GraphicsWidget* found; };
    const Case cases[] = {
        { "nothing", [] {}, 100, 50, &helper },
        // A column written alone leaves the transform's matrix to be rebuilt.
        { "transform's column moved right by a quarter", [&] { helper.transform.w.x.setValue (0.25); }, 150, 50, &helper },
        { "depth column not finite", [&] { helper.transform.z.x.setValue (std::numeric_limits<double>::infinity()); }, 150, 50, nullptr },
        { "depth column finite again", [&] { helper.transform.z.x.setValue (0.0); }, 150, 50, &helper },
        { "child taking every event", [&] { helper.addChild (&catcher); }, 150, 50, &catcher },
        { "child removed", [&] { helper.removeAllChildren(); }, 150, 50, &helper },
        { "unprepared", [&] { helper.unprepare(); }, 150, 50, &helper },
        { "retargeted", [&] { helper.setTarget (moved.get(), true); }, 100, 75, &helper },
        { "target deleted", [&] { moved.reset(); }, 100, 75, nullptr },
        // A target that is no canvas position reads (0, 0), moved by the transform to (50, 0).
        { "target of another class", [&] { helper.setTarget (&plain, true); }, 50, 3, &helper },
    };

    for (auto& c : cases)
    {
        c.make();

        for (int walk = 1; walk <= 2; ++walk)
        {
            EXPECT_EQ (root.getWidgetAt (mouse (c.x, c.y)), c.found) << c.change << ", walk " << walk;
            EXPECT_TRUE (helper.isPrepared()) << c.change << ", walk " << walk;
        }
    }

    root.removeAllChildren();
}

/** An object that is no canvas position, whose bytes where a canvas position keeps its fractions
    read as (0.5, 0.5). */
class PointHelperTestNotAPosition : public zek::Object
{
public:
    PointHelperTestNotAPosition()   { std::fill (std::begin (halves), std::end (halves), 0.5); }
    double halves[96];
};

TEST_F (PalvoSDKPointHelperTest, ATargetReplacedAtItsAddressByAnotherClassIsCastAgain)
{
    // Undo and mirrors delete objects and make others, which the allocator may place where the old
    // ones were: a helper's next target can stand at its last target's address.
    PointHelperTestChild root;
    root.setParent (&output);
    Canvas2dPosition far ({ 0.9f, 0.9f });
    Canvas2dPositionPointHelper helper (&far);
    helper.setParent (&root);
    root.addChild (&helper);

    static_assert (sizeof (PointHelperTestNotAPosition) >= sizeof (Canvas2dPosition));
    alignas (std::max_align_t) unsigned char storage[sizeof (PointHelperTestNotAPosition)];
    auto* first = new (storage) Canvas2dPosition (glm::vec2 (0.25f, 0.75f));
    helper.setTarget (first, true);
    EXPECT_EQ (root.getWidgetAt (mouse (50, 75)), &helper);

    // A target that is no canvas position reads (0, 0), whatever its bytes.
    first->~Canvas2dPosition();
    auto* second = new (storage) PointHelperTestNotAPosition();
    ASSERT_EQ ((void*) second, (void*) first);
    helper.setTarget (second, true);

    for (int walk = 1; walk <= 2; ++walk)
    {
        EXPECT_EQ (root.getWidgetAt (mouse (0, 3)), &helper) << "walk " << walk;
        EXPECT_EQ (root.getWidgetAt (mouse (100, 50)), nullptr) << "walk " << walk;
    }

    helper.setTarget (nullptr, true);
    second->~PointHelperTestNotAPosition();
    root.removeAllChildren();
}

TEST_F (PalvoSDKPointHelperTest, AChildReplacedAtItsAddressByAnObjectOfAnotherClassIsCastAgain)
{
    // A children's list takes any object; one that is no widget is skipped by the walks, also where
    // a widget stood before it at the same address.
    PointHelperTestChild root;
    root.setParent (&output);
    alignas (std::max_align_t) unsigned char storage[std::max (sizeof (PointHelperTestChild), sizeof (PointHelperTestNotAPosition))];
    auto* widget = new (storage) PointHelperTestChild();
    widget->catches = true;
    root.addChild (widget);
    EXPECT_EQ (root.getWidgetAt (mouse (10, 10)), widget);

    widget->~PointHelperTestChild();
    auto* other = new (storage) PointHelperTestNotAPosition();
    ASSERT_EQ ((void*) other, (void*) widget);
    root.children.add (other);
    ASSERT_EQ (root.children.getNumSelected(), 1);

    for (int walk = 1; walk <= 2; ++walk)
        EXPECT_EQ (root.getWidgetAt (mouse (10, 10)), nullptr) << "walk " << walk;

    root.children.clear (false);
    other->~PointHelperTestNotAPosition();
}

TEST_F (PalvoSDKPointHelperTest, DraggingACanvasPositionMovesItAlongThePlaneAndRecordsOneStep)
{
    auto helper = makeHelper();
    const auto steps = editor.history.getPosition();

    ASSERT_TRUE (helper->mouseDown (mouse (100, 50)));
    EXPECT_EQ (helper->getDragStartPosition(), glm::vec3 (0.5f, 0.5f, 0.0f));
    EXPECT_EQ (helper->getDragStartPixel(), glm::vec3 (100.0f, 50.0f, 0.0f));

    helper->mouseDrag (mouse (50, 25));
    EXPECT_EQ (holder->position.toVec2(), glm::vec2 (0.25f, 0.25f));
    EXPECT_EQ (editor.history.getPosition(), steps);

    helper->mouseUp (mouse (150, 75));
    EXPECT_EQ (holder->position.toVec2(), glm::vec2 (0.75f, 0.75f));
    ASSERT_EQ (editor.history.getPosition(), steps + 1);
    EXPECT_TRUE (editor.history.getTransactionText (steps + 1).contains ("Move Position")) << editor.history.getTransactionText (steps + 1);

    editor.history.undo();
    EXPECT_EQ (holder->position.toVec2(), glm::vec2 (0.5f, 0.5f));

    // The right button starts no drag; a press beside the handle neither.
    EXPECT_FALSE (helper->mouseDown (mouse (100, 50, true)));
    EXPECT_FALSE (helper->mouseDown (mouse (120, 50)));
}

TEST_F (PalvoSDKPointHelperTest, ADragRayParallelToThePlaneLeavesThePointWhereItIs)
{
    auto helper = makeHelper();
    const auto event = mouse (0, 0);

    helper->dragTo (nullptr, event, { 0.0f, 0.0f, 1.0f }, { 1.0f, 1.0f, 1.00005f });
    EXPECT_EQ (holder->position.toVec2(), glm::vec2 (0.5f, 0.5f));

    helper->dragTo (nullptr, event, { 0.2f, 0.4f, -1.0f }, { 0.2f, 0.4f, 1.0f });
    EXPECT_EQ (holder->position.toVec2(), glm::vec2 (0.2f, 0.4f));
}

TEST_F (PalvoSDKPointHelperTest, APointInSpaceIsDraggedAtTheScreenDepthItHadWhenTheDragBegan)
{
    zek::Real anchor;
    PointHelperTestSpot spot;
    spot.setParent (&output);
    spot.setTarget (&anchor, true);
    spot.point = { 0.5f, 0.5f, 0.3f };

    ASSERT_TRUE (spot.mouseDown (mouse (100, 50)));
    spot.mouseDrag (mouse (20, 10));
    EXPECT_NEAR (spot.point.x, 0.1f, 1.0e-6f);
    EXPECT_NEAR (spot.point.y, 0.1f, 1.0e-6f);
    EXPECT_NEAR (spot.point.z, 0.3f, 1.0e-6f);
}

TEST_F (PalvoSDKPointHelperTest, TheHandleIsDrawnCentredOnThePointInTheColourOfTheSelection)
{
    auto helper = makeHelper();
    PointHelperTestChild child;
    helper->addChild (&child);
    PointHelperTestJournal renderer;

    // Not hovered: a square of 9 pixels, green.
    helper->draw (renderer);
    EXPECT_EQ (renderer.calls.joinIntoString (", "),
               "blend 2, push window 1 1 0 0, push window 0.045 0.09 0.4775 0.455, handle 0 1 0 1 7 0, quad, end, "
               "pop window, pop window, pop blend, push window 1 1 0 0, pop window");
    EXPECT_EQ (child.draws, 1) << "the children are rendered after the handle, through their transform";

    // The mouse on the handle: a square of 21 pixels with its halo; selected: red.
    output.mousePosition.setVector ({ 104, 52 });
    helper->selected.setValue (true);
    renderer.calls.clear();
    helper->draw (renderer);
    EXPECT_EQ (renderer.calls[1], "push window 1 1 0 0");
    EXPECT_EQ (renderer.calls[2], "push window 0.105 0.21 0.4475 0.395");
    EXPECT_EQ (renderer.calls[3], "handle 1 0 0 1 7 1");
    EXPECT_EQ (helper->getPointColor(), glm::vec4 (1.0f, 0.0f, 0.0f, 1.0f));

    // A window matrix of the point: the first push takes it back.
    renderer.toWindow = glm::mat4 (2.0f);
    renderer.toWindow[3][3] = 1.0f;
    renderer.calls.clear();
    helper->draw (renderer);
    EXPECT_EQ (renderer.calls[1], "push window 0.5 0.5 0 0");

    // Without target: no handle, the children still draw.
    helper->clearTarget (true);
    renderer.calls.clear();
    helper->draw (renderer);
    EXPECT_EQ (renderer.calls.joinIntoString (", "), "push window 1 1 0 0, pop window");
    EXPECT_EQ (child.draws, 4);
    helper->removeAllChildren();
}

TEST_F (PalvoSDKPointHelperTest, PointHelpersAreFoundUnderTheirSuffixOrUnderHelperWhenNamedSo)
{
    Canvas2dPosition position ({ 0.1f, 0.2f });
    EXPECT_TRUE (PointHelper::hasPointHelper (position));
    auto helper = PointHelper::createPointHelper (position);
    ASSERT_NE (helper, nullptr);
    EXPECT_NE (dynamic_cast<Canvas2dPositionPointHelper*> (helper.get()), nullptr);
    EXPECT_EQ (helper->getTarget(), &position);
    EXPECT_TRUE (helper->isObserving (position));
    EXPECT_EQ (helper->getPosition(), glm::vec3 (0.1f, 0.2f, 0.0f));

    // Found under "Helper" because its name ends with "PointHelper"; a plain object helper is not.
    PointHelperTestPoint point;
    EXPECT_TRUE (PointHelper::hasPointHelper (point));
    auto byHelper = PointHelper::createPointHelper (point);
    ASSERT_NE (byHelper, nullptr);
    EXPECT_EQ (byHelper->getClassName(), "PointHelperTestPointHelper");

    PointHelperTestThing thing;
    EXPECT_NE (ObjectHelper::createHelper (thing, "Helper"), nullptr);
    EXPECT_FALSE (PointHelper::hasPointHelper (thing));
    EXPECT_EQ (PointHelper::createPointHelper (thing), nullptr);

    zek::Real value;
    EXPECT_FALSE (PointHelper::hasPointHelper (value));
    EXPECT_EQ (PointHelper::createPointHelper (value), nullptr);

    // Made by name: no target, an empty name.
    auto* cls = zek::findClass ("Canvas2dPositionPointHelper");
    ASSERT_NE (cls, nullptr);
    std::unique_ptr<zek::Object> made (cls->createObject());
    auto* byName = dynamic_cast<Canvas2dPositionPointHelper*> (made.get());
    ASSERT_NE (byName, nullptr);
    EXPECT_EQ (byName->getTarget(), nullptr);
    EXPECT_TRUE (byName->name.getValue().isEmpty());
    EXPECT_FALSE (byName->selected.getValue());
}

} // namespace
} // namespace palvo
