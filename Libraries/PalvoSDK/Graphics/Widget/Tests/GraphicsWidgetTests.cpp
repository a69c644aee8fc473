/*
 * Checks how a tree of widgets passes on input, drawing, preparation and pixel coordinates, first
 * with bare widgets and then under an output, a callback and an engine. Spy widgets write the
 * calls they get into one shared log, and most tests act on a silent root and compare that log as
 * text. takeLog empties the log as it reads it, so an expected text covers just the calls since
 * the previous reading; a call added between two readings changes the next text. The small
 * renderer, output and widget classes before the fixture each supply one thing that the tests
 * measure or provoke.
 */
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/Frame/FrameInformation.h"
#include "PalvoSDK/Graphics/ConcreteGraphicsRenderer.h"
#include "PalvoSDK/Engine/Frame/RenderingContext.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/Graphics/DummyGraphicsRenderer.h"
#include "PalvoSDK/Graphics/UniformColorizer.h"
#include "PalvoSDK/Graphics/Widget/HelperSkinColour.h"
#include "PalvoSDK/Graphics/Widget/GraphicsWidget.h"
#include "PalvoSDK/Graphics/Widget/MouseEventType.h"
#include "PalvoSDK/Graphics/Widget/WidgetGraphicsOutputCallback.h"
#include "PalvoSDK/Tests/ClassTableTestSupport.h"
#include "PalvoSDK/Tests/JournalGraphicsContext.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"

#include "Graphics/Output/GraphicsOutput.h"
#include "Zek/Pointer/Attachable.h"

#include <glm/gtc/matrix_transform.hpp>
#include <functional>
#include <gtest/gtest.h>

namespace palvo
{
namespace
{

/** A widget that writes every call it receives into a shared log as "<name> <call>", and answers
    the input calls with `willing`. */
class WidgetSpy : public GraphicsWidget
{
public:
    // The log is held by reference and must outlive the widget, since even giving up the last
    // reference to a widget writes into it.
    WidgetSpy (juce::String widgetName, juce::StringArray& sharedLog) : name (std::move (widgetName)), log (sharedLog) {}

    juce::String name;
    juce::StringArray& log;
    /** Whether the widget writes into the log (the roots of the tests usually do not). */
    bool logged = true;
    // Makes the input calls that return a bool answer yes at once, without asking the children;
    // when false, GraphicsWidget gives the answer.
    bool willing = false;
    // A parent passes no input to a read-only child, but still updates, notifies and draws it.
    bool readOnly = false;
    /** getWidgetAt answers this widget itself. */
    bool hit = false;
    // A crosshair differs from the normal cursor, so a test can tell this widget's answer from the
    // default one.
    juce::MouseCursor cursor { juce::MouseCursor::CrosshairCursor };
    // The frame of the last update, null before the first one. Tests compare the address, to see
    // which frame object arrived.
    const FrameInformation* lastFrame = nullptr;
    // Starts as all zeros, whereas the stack of WidgetWindowStackRenderer starts with an identity,
    // so a draw that never came is not taken for one without transforms.
    glm::mat4 windowMatrixInDraw { 0.0f };

    bool isReadOnly() const override            { return readOnly; }

    // Leaves no line in the log, though the base walk may write prepare lines by preparing the
    // children it visits.
    GraphicsWidget* getWidgetAt (const juce::MouseEvent& event) override
    {
        // The children go first: hit offers this widget only when the walk below it found nobody.
        auto* found = GraphicsWidget::getWidgetAt (event);
        return found != nullptr ? found : (hit ? this : nullptr);
    }

    // Answers without a look at the children. A test of the base class's search therefore has to
    // call GraphicsWidget::getMouseCursor by its qualified name.
    juce::MouseCursor getMouseCursor (const juce::MouseEvent&) override      { return cursor; }

    // The line is written before the call is passed on, so a parent's line stands before those of
    // its children.
    void mouseMove (const juce::MouseEvent& e) override     { note ("move");  GraphicsWidget::mouseMove (e); }
    void mouseDrag (const juce::MouseEvent& e) override     { note ("drag");  GraphicsWidget::mouseDrag (e); }
    void mouseUp (const juce::MouseEvent& e) override       { note ("up");    GraphicsWidget::mouseUp (e); }
    void mouseEnter (const juce::MouseEvent& e) override    { note ("enter"); GraphicsWidget::mouseEnter (e); }
    void mouseExit (const juce::MouseEvent& e) override     { note ("exit");  GraphicsWidget::mouseExit (e); }
    // A willing widget takes the input itself; any other passes it to its children.
    bool mouseDown (const juce::MouseEvent& e) override     { note ("down"); return willing || GraphicsWidget::mouseDown (e); }
    bool mouseDoubleClick (const juce::MouseEvent& e) override
    {
        note ("double");
        // When willing is true the base is not called, so neither the children nor the capture
        // hear of the input.
        return willing || GraphicsWidget::mouseDoubleClick (e);
    }
    bool mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& w) override
    {
        // The delta is part of the line, so the log also shows that the wheel details reach the
        // child unchanged.
        note ("wheel " + juce::String (w.deltaY));
        return willing || GraphicsWidget::mouseWheelMove (e, w);
    }
    bool keyPressed (const juce::KeyPress& key) override
    {
        // JUCE describes a letter key by its capital, so the key 'x' is logged as "key X".
        note ("key " + key.getTextDescription());
        return willing || GraphicsWidget::keyPressed (key);
    }
    bool keyStateChanged (bool down) override
    {
        note (down ? "keydown" : "keyup");
        return willing || GraphicsWidget::keyStateChanged (down);
    }
    bool acceptsInput (zek::Object& input, const glm::vec2& p) override
    {
        note ("accepts");
        return willing || GraphicsWidget::acceptsInput (input, p);
    }
    bool takeInput (zek::Object& input, const glm::vec2& p) override
    {
        // The point is part of the line, so a test sees which position was handed down along with
        // the input.
        note ("take " + juce::String (p.x) + "," + juce::String (p.y));
        return willing || GraphicsWidget::takeInput (input, p);
    }
    void notify() override                                  { note ("notify"); GraphicsWidget::notify(); }
    void update (const FrameInformation& frame) override    { note ("update"); lastFrame = &frame; GraphicsWidget::update (frame); }
    void draw (GraphicsRenderer& renderer) override
    {
        note ("draw");
        // Read before the base draws the children, so this is the matrix the widget itself draws
        // under, not one that a child has pushed.
        windowMatrixInDraw = renderer.getWindowMatrix();
        GraphicsWidget::draw (renderer);
    }
    void onPrepare() override                               { note ("prepare"); GraphicsWidget::onPrepare(); }
    void onUnprepare() override                             { note ("unprepare"); GraphicsWidget::onUnprepare(); }
    void onInitialize() override                            { note ("initialize"); }
    void onDeinitialize() override                          { note ("deinitialize"); }

private:
    void note (const juce::String& call)
    {
        // A widget that does not log still passes its calls on; only its own line is missing.
        if (logged)
            log.add (name + " " + call);
    }
};

/** A dummy renderer whose window-matrix stack is real, and which counts its pushes. */
class WidgetWindowStackRenderer : public DummyGraphicsRenderer
{
public:
    // Starts with one identity matrix, so back() is valid before any push, and a size of 1 after a
    // render shows that pushes and pops balanced.
    std::vector<glm::mat4> stack { glm::mat4 (1.0f) };
    // Pops do not lower it, so it tells whether a render pushed at all, which the stack's size
    // cannot show afterwards.
    int pushes = 0;

    // The new matrix goes on the right of the current one, so a child's transform acts on its
    // points before the parent's does.
    void pushWindowMatrix (const glm::mat4& m) override     { stack.push_back (stack.back() * m); ++pushes; }
    void popWindowMatrix() override                         { stack.pop_back(); }
    glm::mat4 getWindowMatrix() const override              { return stack.back(); }
};

/** An output of a fixed pixel size that does nothing else. */
class WidgetTestOutput : public graphics::GraphicsOutput
{
public:
    // Tests write to these between two calls, and getSize gives the new size from the next call
    // on.
    juce::int32 width = 1920, height = 1080;

    std::pair<juce::int32, juce::int32> getSize() const override    { return { width, height }; }
    bool create (zek::ExecutionContext&) override                    { return true; }
    void destroy (zek::ExecutionContext&) override                   {}
    void render (graphics::GraphicsContext&) override                {}
};

/** A widget with an element among its declared variables, as helpers that draw through a colour
    shader have. */
class WidgetWithElementVariable : public GraphicsWidget
{
public:
    UniformColorizer colorizer;

    // The taking down has to happen in this body: colorizer is destroyed before the destructor of
    // GraphicsWidget runs, and deinitialize must still be able to detach it from the engine.
    ~WidgetWithElementVariable() override
    {
        deinitialize();
        unprepare();
    }
};

// Declares colorizer to the object model, which is what makes it one of the widget's variables; a
// plain C++ member would not be known there.
class WidgetWithElementVariableClass : public zek::CppClassOf<WidgetWithElementVariable, WidgetWithElementVariableClass>
{
public:
    WidgetWithElementVariableClass()
        : CppClassOf ({ "GraphicsWidget", false, {},
                        { ZEK_VARIABLE (WidgetWithElementVariable, colorizer, "UniformColorizer", false) } }) {}
};

/** A widget bound to a target, as helpers are, that counts the changes of its target it is told of. */
class WidgetAttachedToTarget : public GraphicsWidget, public zek::Attachable
{
public:
    // Stays 0 while the widget is not prepared, because it observes its target only from then on.
    int targetChanges = 0;

    void targetChanged() override       { ++targetChanges; }
};

/** A widget that changes the tree when getWidgetAt asks it, then answers nothing. */
class WidgetChangingTheTree : public GraphicsWidget
{
public:
    // Has to be set before a walk reaches this widget, since calling an empty std::function
    // throws.
    std::function<void()> whenAsked;

    // Runs the change while the parent is in the middle of its walk. The null answer makes the
    // parent go on to the positions below this one.
    GraphicsWidget* getWidgetAt (const juce::MouseEvent&) override
    {
        whenAsked();
        return nullptr;
    }
};

/** A left-button event at a position of the main mouse source, made by hand as a host would pass it. */
juce::MouseEvent widgetMouseEvent (juce::Component& component, juce::ModifierKeys buttons = juce::ModifierKeys::leftButtonModifier,
                                   juce::Point<float> at = { 10.0f, 20.0f })
{
    // The position also serves as the one of the mouse-down, with a single click and no drag. One
    // event can thus be used for all the mouse calls, as the method called says what happened.
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, buttons,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             0.0f, 0.0f, 0.0f, &component, &component, juce::Time::getCurrentTime(),
                             at, juce::Time::getCurrentTime(), 1, false);
}

// The tolerance is absolute, so it has to suit the size of the values: near 1919 neighbouring
// floats lie about 0.00012 apart, so 1e-6 fits widget coordinates but not pixels.
void expectWidgetVec3Near (const glm::vec3& actual, const glm::vec3& expected, float tolerance)
{
    EXPECT_NEAR (actual.x, expected.x, tolerance);
    EXPECT_NEAR (actual.y, expected.y, tolerance);
    EXPECT_NEAR (actual.z, expected.z, tolerance);
}

// The spies are members and belong to no tree until a test adds them. A children list does not own
// them: a child that is deleted drops out of it.
class PalvoSDKGraphicsWidgetTest : public test::SdkObjectModelTest
{
protected:
    PalvoSDKGraphicsWidgetTest()            { root.logged = false; }

    // Mouse events come from the desktop's mouse source: JUCE's GUI lives while the test does.
    juce::ScopedJuceInitialiser_GUI juce;
    // Declared before the widgets that refer to it, so it is built before them and destroyed after
    // them.
    juce::StringArray log;
    juce::Component eventComponent;
    WidgetSpy root { "root", log };
    WidgetSpy a { "a", log };
    WidgetSpy b { "b", log };

    /** The lines of the log since the last call, then the log is emptied. */
    juce::String takeLog()
    {
        // An empty log gives an empty text, which is how the tests state that nobody was called.
        auto text = log.joinIntoString (", ");
        log.clear();
        return text;
    }
};

//==============================================================================
TEST_F (PalvoSDKGraphicsWidgetTest, TheLibraryRegistersTheWidgetTheOutputCallbackAndTheButtonEnumeration)
{
    auto* library = zek::TopLevelLibrary::getInstance()->findLibraryByPath ("PalvoSDK/Graphics/Widget");
    ASSERT_NE (library, nullptr);

    // The rows stand in the order of registration, which the index check in the loop depends on;
    // swapping two of them fails it.
    const struct { const char* name; const char* base; bool abstract; } rows[] =
    {
        { "GraphicsWidget",               "Object",                 true },
        { "WidgetGraphicsOutputCallback", "GraphicsOutputCallback", false },
        { "MouseEventType",               "Enumeration",            false },
    };

    int previousIndex = -1;

    for (auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto* cls = zek::findClass (row.name);
        ASSERT_NE (cls, nullptr);
        EXPECT_EQ (cls->getBaseClass(), zek::findClass (row.base));
        EXPECT_EQ (cls->isAbstract(), row.abstract);
        // create answers null for an abstract class, so the result has to be null exactly in the
        // rows marked abstract.
        EXPECT_EQ (create (row.name) == nullptr, row.abstract);

        // The helpers' classes register between the widget and the callback: the order holds, not
        // the positions.
        int index = -1;

        for (int i = 0; i < library->getNumClasses(); ++i)
            if (library->getClassAt (i) == cls)
                index = i;

        // A class that the library does not hold keeps index -1 and fails here as well, even in
        // the first row, because previousIndex starts at -1.
        EXPECT_GT (index, previousIndex);
        previousIndex = index;
    }

    // These two places are fixed, however many classes register between them.
    EXPECT_EQ (library->getClassAt (0), GraphicsWidget::getStaticClass());
    EXPECT_EQ (library->getClassAt (library->getNumClasses() - 1), MouseEventType::getStaticClass());

    // The null stands where an instance would be given: the class is abstract, so there is none to
    // look at.
    test::expectOwnVariables (*GraphicsWidget::getStaticClass(), nullptr, { { "visible", "Boolean" }, { "transform", "Matrix4d" } });
    auto* declarations = GraphicsWidget::getStaticClass();
    // A class's own variables are numbered after the inherited ones, so first is visible, which
    // can be written, and first + 1 is transform, which is read-only.
    const auto first = declarations->getNumInheritedVariables();
    EXPECT_FALSE (declarations->getVariableDeclarationAt (first)->isReadOnly());
    EXPECT_TRUE (declarations->getVariableDeclarationAt (first + 1)->isReadOnly());

    auto callback = create ("WidgetGraphicsOutputCallback");
    test::expectOwnVariables (*WidgetGraphicsOutputCallback::getStaticClass(), callback.get(), { { "widget", "OwnedPointer(GraphicsWidget)" } });
    // The cast to a reference throws when the type is wrong, so made needs no check for null.
    auto& made = dynamic_cast<WidgetGraphicsOutputCallback&> (*callback);
    EXPECT_FALSE (made.widget.isSet());
    EXPECT_FALSE (made.isActive());
    EXPECT_EQ (made.getRenderer(), nullptr);

    auto type = create ("MouseEventType");
    ASSERT_NE (dynamic_cast<MouseEventType*> (type.get()), nullptr);
    // A new value is leftButton, the first element, and not none.
    EXPECT_EQ (static_cast<MouseEventType&> (*type).getValue(), MouseEventType::leftButton);
    auto* enumeration = dynamic_cast<zek::EnumerationClass*> (MouseEventType::getStaticClass());
    ASSERT_NE (enumeration, nullptr);
    ASSERT_EQ (enumeration->getNumElements(), 4);
    const char* const names[] = { "leftButton", "middleButton", "rightButton", "none" };

    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (enumeration->elementToString (i), names[i]);

    // A widget's children and capture are typed over the widget class.
    EXPECT_EQ (root.children.getClassName(), "Selection(GraphicsWidget)");
    EXPECT_EQ (root.mouseCapture.getClassName(), "WeakPointer(GraphicsWidget)");
    EXPECT_TRUE (root.visible.getValue());
    EXPECT_TRUE (root.transform.isIdentity());

    // Removing the library clears every class handle.
    zek::TopLevelLibrary::getInstance()->findLibraryByPath ("PalvoSDK/Graphics")->removeLibrary ("Widget");
    // Nothing after the removal may rely on these handles, so it has to stay at the end of the
    // test.
    EXPECT_EQ (GraphicsWidget::getStaticClass(), nullptr);
    EXPECT_EQ (WidgetGraphicsOutputCallback::getStaticClass(), nullptr);
    EXPECT_EQ (MouseEventType::getStaticClass(), nullptr);
}

TEST_F (PalvoSDKGraphicsWidgetTest, TheMouseEventTypeIsTheFirstOfLeftMiddleAndRightThatIsDown)
{
    using M = juce::ModifierKeys;
    // With several buttons down the order left, middle, right decides: middle and right together
    // give middleButton. Shift and ctrl are no buttons, so they change nothing and alone give
    // none.
    const struct { int flags; int expected; } cases[] =
    {
        { M::leftButtonModifier | M::rightButtonModifier,                          MouseEventType::leftButton },
        { M::leftButtonModifier | M::middleButtonModifier | M::rightButtonModifier, MouseEventType::leftButton },
        { M::middleButtonModifier | M::rightButtonModifier,                        MouseEventType::middleButton },
        { M::rightButtonModifier | M::shiftModifier,                               MouseEventType::rightButton },
        { M::shiftModifier | M::ctrlModifier,                                      MouseEventType::none },
        { 0,                                                                       MouseEventType::none },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.flags);
        EXPECT_EQ (getMouseEventType (widgetMouseEvent (eventComponent, M (c.flags))), c.expected);
    }
}

//==============================================================================
TEST_F (PalvoSDKGraphicsWidgetTest, OfTwoWillingOverlappingChildrenTheLastAddedTakesTheDownAndItsDragAndUp)
{
    // Both would accept, so only their order in the list decides.
    a.willing = b.willing = true;
    root.addChild (&a);
    root.addChild (&b);
    const auto event = widgetMouseEvent (eventComponent);

    // The walk starts at b, the last child, and ends with its yes, so a is not asked. The drag and
    // the up then go to the captured b alone, and the up clears the capture.
    EXPECT_TRUE (root.mouseDown (event));
    EXPECT_EQ (root.mouseCapture.get(), &b);
    root.mouseDrag (event);
    root.mouseUp (event);
    EXPECT_EQ (takeLog(), "b down, b drag, b up");
    EXPECT_EQ (root.mouseCapture.get(), nullptr);

    // With nothing captured, drags and ups go nowhere.
    root.mouseDrag (event);
    root.mouseUp (event);
    EXPECT_EQ (takeLog(), "");

    // An unwilling topmost child lets the down through to the one below; nobody willing leaves the
    // capture as it was.
    b.willing = false;
    EXPECT_TRUE (root.mouseDown (event));
    EXPECT_EQ (root.mouseCapture.get(), &a);
    root.mouseUp (event);
    a.willing = false;
    EXPECT_FALSE (root.mouseDown (event));
    EXPECT_EQ (root.mouseCapture.get(), nullptr);
    // The text covers both downs: "b down, a down, a up" comes from the one that a took, and "b
    // down, a down" from the one that both refused.
    EXPECT_EQ (takeLog(), "b down, a down, a up, b down, a down");
}

TEST_F (PalvoSDKGraphicsWidgetTest, InputSkipsReadOnlyAndInvisibleChildrenButReadOnlyOnesAreStillDrawnUpdatedAndNotified)
{
    // Both children are willing, so a call that wrongly reached one of them would show twice: as a
    // line in the log and, for the calls with an answer, as a true.
    WidgetSpy hidden { "hidden", log };
    a.willing = true;
    a.readOnly = true;
    a.hit = true;
    hidden.willing = true;
    hidden.visible.setValue (false);
    root.addChild (&a);
    root.addChild (&hidden);
    const auto event = widgetMouseEvent (eventComponent);

    EXPECT_FALSE (root.mouseDown (event));
    root.mouseMove (event);
    root.mouseEnter (event);
    root.mouseExit (event);
    EXPECT_FALSE (root.mouseDoubleClick (event));
    EXPECT_FALSE (root.mouseWheelMove (event, {}));
    EXPECT_FALSE (root.keyPressed (juce::KeyPress ('a')));
    EXPECT_FALSE (root.keyStateChanged (true));
    zek::Boolean dropped;
    EXPECT_FALSE (root.acceptsInput (dropped, { 1.0f, 2.0f }));
    EXPECT_FALSE (root.takeInput (dropped, { 1.0f, 2.0f }));
    EXPECT_EQ (root.mouseCapture.get(), nullptr);
    EXPECT_EQ (takeLog(), "");

    // The read-only child is found under the mouse but its cursor is not taken over.
    EXPECT_EQ (root.getWidgetAt (event), &a);
    // The qualified call gets past the spy's own override, which would answer with the root's
    // crosshair.
    EXPECT_EQ (root.GraphicsWidget::getMouseCursor (event), juce::MouseCursor (juce::MouseCursor::NormalCursor));
    a.readOnly = false;
    EXPECT_EQ (root.GraphicsWidget::getMouseCursor (event), a.cursor);
    a.readOnly = true;
    root.readOnly = true;
    EXPECT_EQ (root.GraphicsWidget::getMouseCursor (event), juce::MouseCursor (juce::MouseCursor::NormalCursor));
    // The first getWidgetAt walk has prepared a and written "a prepare". Emptying the log here is
    // why the next text has no such line.
    takeLog();

    FrameInformation frame;
    WidgetWindowStackRenderer renderer;
    root.update (frame);
    root.notify();
    root.draw (renderer);
    EXPECT_EQ (takeLog(), "a update, a notify, a draw");
    EXPECT_EQ (a.lastFrame, &frame);
    // The log could miss an update whose line was not written; the null frame confirms that the
    // invisible child got none.
    EXPECT_EQ (hidden.lastFrame, nullptr);
}

TEST_F (PalvoSDKGraphicsWidgetTest, BroadcastsReachEveryWritableChildTopmostFirstAndFirstTakersStopAtTheFirstYes)
{
    // A local that dies before root does. It need not be removed, since the children list lets go
    // of deleted widgets.
    WidgetSpy c { "c", log };
    root.addChild (&a);
    root.addChild (&b);
    root.addChild (&c);
    const auto event = widgetMouseEvent (eventComponent);

    root.mouseMove (event);
    EXPECT_EQ (takeLog(), "c move, b move, a move");

    // The middle child says yes from here on, so a, which lies below it, must stay out of the log
    // in the next three walks.
    b.willing = true;
    EXPECT_TRUE (root.keyPressed (juce::KeyPress ('x')));
    EXPECT_EQ (takeLog(), "c key X, b key X");

    // The braces set every field to zero, so deltaY is the only movement in the event.
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = 0.5f;
    EXPECT_TRUE (root.mouseWheelMove (event, wheel));
    EXPECT_EQ (takeLog(), "c wheel 0.5, b wheel 0.5");

    zek::Boolean dropped;
    // Each child is asked with acceptsInput first and is handed the input only after a yes: c
    // refuses and gets no take line, b accepts and gets one.
    EXPECT_TRUE (root.takeInput (dropped, { 3.0f, 4.0f }));
    EXPECT_EQ (takeLog(), "c accepts, b accepts, b take 3,4");

    // Updates and draws go from the first child to the last; notifications from the last.
    FrameInformation frame;
    WidgetWindowStackRenderer renderer;
    root.update (frame);
    // draw is called directly, without the preparation of the whole tree that render begins with,
    // so each child is prepared just before its own first draw.
    root.draw (renderer);
    root.notify();
    EXPECT_EQ (takeLog(), "a update, b update, c update, a prepare, a draw, b prepare, b draw, c prepare, c draw, "
                          "c notify, b notify, a notify");
}

TEST_F (PalvoSDKGraphicsWidgetTest, DeletedChildrenDropOutAndAChildAddedTwiceIsWalkedTwice)
{
    // Made on the heap so that it can be deleted while it still stands in the list.
    auto gone = std::make_unique<WidgetSpy> ("gone", log);
    root.addChild (&a);
    root.addChild (gone.get());
    root.addChild (&a);
    gone.reset();

    root.mouseMove (widgetMouseEvent (eventComponent));
    EXPECT_EQ (takeLog(), "a move, a move");
    // The list was a, gone, a and is now a, a: the deleted child no longer counts, and the two
    // entries for a remain separate.
    EXPECT_EQ (root.children.getNumSelected(), 2);
}

TEST_F (PalvoSDKGraphicsWidgetTest, AChildChangingItsParentsListWhileAskedOnlyShortensOrShiftsWhatIsLeftOfTheWalk)
{
    // The walk reads each child when it comes to its position: after the change, the positions below
    // the changing child are those of the list as it then is.
    WidgetChangingTheTree changer;
    WidgetSpy c { "c", log }, filler { "filler", log };
    // These three answer a hit test, so the widget found tells which position the walk read next;
    // filler answers nothing.
    a.hit = b.hit = c.hit = true;
    const auto event = widgetMouseEvent (eventComponent);

    struct Case { const char* change; std::function<void()> whenAsked; GraphicsWidget* found; };
    // The walk starts with a, b, changer at positions 0, 1, 2 and goes down from 2. Emptied,
    // nothing is left to ask. With c alone, position 1 no longer exists and position 0 is c. With
    // 64 fillers appended, position 1 is still b.
    const Case cases[] = {
        { "emptied", [&] { root.removeAllChildren (false); }, nullptr },
        { "left with one child", [&] { root.removeAllChildren (false); root.addChild (&c); }, &c },
        // Far more children than the walk began with: what it remembers of them is reallocated.
        { "grown", [&] { for (int i = 0; i < 64; ++i) root.addChild (&filler); }, &b },
    };

    for (auto& k : cases)
    {
        // Each case leaves a different list behind, so the next one builds its own from nothing.
        root.removeAllChildren (false);
        root.addChild (&a);
        root.addChild (&b);
        // Added last and therefore asked first: the list changes before the walk comes to b or a.
        root.addChild (&changer);
        changer.whenAsked = k.whenAsked;
        EXPECT_EQ (root.getWidgetAt (event), k.found) << k.change;
    }

    root.removeAllChildren (false);
}

//==============================================================================
TEST_F (PalvoSDKGraphicsWidgetTest, RenderDrawsUnderTheTransformAndAZeroTransformOrInvisibilityHidesTheWholeTree)
{
    // render acts on the widget it is called on and not just on its children, so here the root's
    // own lines count too.
    root.logged = true;
    root.addChild (&a);
    // The order of these two matters: scale * shift moves by 0.05, 0.05 and shift * scale by 0.1,
    // 0.2. The check of a's matrix thus also fixes the order in which parent and child are
    // multiplied.
    const auto scale = glm::scale (glm::mat4 (1.0f), glm::vec3 (0.5f, 0.25f, 1.0f));
    const auto shift = glm::translate (glm::mat4 (1.0f), glm::vec3 (0.1f, 0.2f, 0.0f));
    root.transform.setMatrix (scale);
    a.transform.setMatrix (shift);

    WidgetWindowStackRenderer renderer;
    // The whole tree is prepared before the first widget draws.
    root.render (renderer);
    EXPECT_EQ (takeLog(), "root prepare, a prepare, root draw, a draw");
    EXPECT_EQ (root.windowMatrixInDraw, scale);
    EXPECT_EQ (a.windowMatrixInDraw, scale * shift);
    EXPECT_EQ (renderer.stack.size(), 1u);

    root.transform.setMatrix (glm::mat4 (0.0f));
    root.render (renderer);
    EXPECT_EQ (takeLog(), "");

    // A matrix with one tiny non-zero column is not all zero.
    auto almostZero = glm::mat4 (0.0f);
    almostZero[3][3] = 1.0e-3f;
    root.transform.setMatrix (almostZero);
    root.render (renderer);
    // No prepare lines this time: both widgets are still prepared from the first render, and being
    // hidden in between did not undo that.
    EXPECT_EQ (takeLog(), "root draw, a draw");

    root.transform.setMatrix (glm::mat4 (1.0f));
    root.visible.setValue (false);
    // Kept for comparison, to show that an invisible widget leaves render before it pushes its
    // transform.
    const auto pushes = renderer.pushes;
    root.render (renderer);
    EXPECT_EQ (takeLog(), "");
    EXPECT_EQ (renderer.pushes, pushes);
}

TEST_F (PalvoSDKGraphicsWidgetTest, PreparingBuildsOnceUnpreparingUndoesItAndAChildAddedToAPreparedWidgetIsPrepared)
{
    root.logged = true;
    root.addChild (&a);
    root.prepare();
    // The second call must leave no trace, as the text below holds each prepare line once.
    root.prepare();
    EXPECT_TRUE (root.isPrepared());
    EXPECT_TRUE (a.isPrepared());
    // Off the rendering service, preparing does not initialize.
    EXPECT_FALSE (root.isInitialized());
    EXPECT_EQ (takeLog(), "root prepare, a prepare");

    root.addChild (&b);
    EXPECT_TRUE (b.isPrepared());
    EXPECT_EQ (takeLog(), "b prepare");

    // Reaches only the widget it is called on: a and b are prepared but write no initialize line.
    root.initialize();
    root.initialize();
    EXPECT_TRUE (root.isInitialized());
    // Goes through the widget itself, then its children from first to last, then deinitializes. It
    // also empties the list of children, so a tree has to be built again before it is used again.
    root.unprepare();
    EXPECT_FALSE (root.isPrepared());
    EXPECT_FALSE (root.isInitialized());
    EXPECT_FALSE (a.isPrepared());
    EXPECT_EQ (root.children.getNumSelected(), 0);
    EXPECT_EQ (takeLog(), "root initialize, root unprepare, a unprepare, b unprepare, root deinitialize");

    // Unpreparing what is not prepared only deinitializes (nothing here).
    root.unprepare();
    EXPECT_EQ (takeLog(), "");

    // The root is unprepared by now, so a is prepared by hand to give removeAllChildren something
    // to undo.
    root.addChild (&a);
    a.prepare();
    takeLog();
    root.removeAllChildren();
    EXPECT_FALSE (a.isPrepared());
    EXPECT_EQ (root.children.getNumSelected(), 0);
    EXPECT_EQ (takeLog(), "a unprepare");
}

TEST_F (PalvoSDKGraphicsWidgetTest, AHitTestWalkInitializesTheWidgetsItPreparesOnlyOnTheRenderingService)
{
    // A walk asks once whether its thread runs the rendering service; the answer must not outlive it.
    root.addChild (&a);
    a.hit = true;
    const auto event = widgetMouseEvent (eventComponent);

    // The walk itself prepares the children it visits, without an earlier draw or prepare.
    EXPECT_EQ (root.getWidgetAt (event), &a);
    EXPECT_TRUE (a.isPrepared());
    EXPECT_FALSE (a.isInitialized());

    {
        // Declared before current, so the service outlives the scope that makes it the current
        // one.
        RenderingService rendering (RenderingService::serviceName, {});
        const zek::Service::ScopedCurrent current (&rendering);
        // a is already prepared from the first walk, yet a walk on the service still initializes
        // it: the two states are kept apart.
        EXPECT_EQ (root.getWidgetAt (event), &a);
        EXPECT_TRUE (root.isInitialized());
        EXPECT_TRUE (a.isInitialized());
    }

    // Off the service again, a fresh tree walked the same way is prepared without being initialized.
    root.unprepare();
    takeLog();
    root.addChild (&a);
    EXPECT_EQ (root.getWidgetAt (event), &a);
    EXPECT_TRUE (a.isPrepared());
    EXPECT_FALSE (a.isInitialized());
    EXPECT_FALSE (root.isInitialized());
    EXPECT_EQ (takeLog(), "a prepare");

    // A child left unprepared between two walks off the service is prepared again by the next one.
    a.unprepare();
    takeLog();
    EXPECT_EQ (root.getWidgetAt (event), &a);
    EXPECT_TRUE (a.isPrepared());
    EXPECT_FALSE (a.isInitialized());
    EXPECT_EQ (takeLog(), "a prepare");
}

TEST_F (PalvoSDKGraphicsWidgetTest, DestroyingAWidgetDeinitializesThenUnpreparesIt)
{
    auto* made = new WidgetSpy ("made", log);
    made->addReference();
    made->prepare();
    made->initialize();
    takeLog();
    // Gives up the only reference, which destroys the widget; the log belongs to the fixture and
    // can still be read.
    made->releaseReference (true);
    // The lines come from the spy's overrides, so the taking down runs while the object is still a
    // WidgetSpy: a virtual call from the base destructor would not reach them. The order is the
    // reverse of unprepare's, which deinitializes last.
    EXPECT_EQ (takeLog(), "made deinitialize, made unprepare");
}

//==============================================================================
TEST_F (PalvoSDKGraphicsWidgetTest, ARootUnderAnOutputSpansItsPixelsAndRaysProjectBackToTheirPixel)
{
    WidgetTestOutput output;
    auto* callback = new WidgetGraphicsOutputCallback();
    output.callback.set (callback, false);
    // Goes into the callback's owned pointer, so the test does not delete it.
    auto* top = new WidgetSpy ("top", log);
    callback->widget.set (top, false);

    EXPECT_EQ (top->getOutputSize(), std::make_pair (1920, 1080));
    // Without a transform, 0 to 1 spans the output's width and height, so 0.5, 0.5 is pixel 960,
    // 540. Depth is not scaled.
    expectWidgetVec3Near (top->projectToPixels ({ 0.5f, 0.5f, 0.0f }), { 960.0f, 540.0f, 0.0f }, 1e-3f);
    expectWidgetVec3Near (top->unprojectFromPixels ({ 960.0f, 540.0f, 0.0f }), { 0.5f, 0.5f, 0.0f }, 1e-6f);
    // In widget units a pixel is 1/1920 wide and 1/1080 high; the answer is the mean of the two,
    // about 0.00072.
    EXPECT_NEAR (top->getPixelSizeAt ({ 0.2f, 0.3f, 0.0f }), (1.0f / 1920.0f + 1.0f / 1080.0f) / 2.0f, 1e-7f);

    // A child below the root composes both transforms, perspective included; its rays run from
    // depth -1 to +1 and both ends project back onto the pixel.
    WidgetSpy child ("child", log);
    // Sets only the link to the parent: coordinates are worked out upwards, so the child need not
    // be in top's list of children.
    child.setParent (top);
    top->transform.setMatrix (glm::translate (glm::mat4 (1.0f), glm::vec3 (0.25f, 0.0f, 0.0f)));
    auto perspective = glm::scale (glm::mat4 (1.0f), glm::vec3 (0.5f, 0.5f, 1.0f));
    // glm indexes the column first, so this makes w equal to 1 + 0.3 z. Points are then divided
    // according to their depth: projected depth 1 belongs to z = 1 / 0.7, about 1.43, and -1 to
    // about -0.77.
    perspective[2][3] = 0.3f;
    child.transform.setMatrix (perspective);
    EXPECT_EQ (child.getPixelMatrix(), top->getPixelMatrix() * perspective);

    // Positions between pixels count too: 1919.5, 17.25 must come back as it was and not rounded.
    const struct { float x, y; } pixels[] = { { 0.0f, 0.0f }, { 960.0f, 540.0f }, { 1919.5f, 17.25f }, { 100.0f, 1000.0f } };

    for (auto& p : pixels)
    {
        SCOPED_TRACE (juce::String (p.x) + ", " + juce::String (p.y));
        const auto ray = child.getPixelRay (p.x, p.y);
        expectWidgetVec3Near (child.projectToPixels (ray.start), { p.x, p.y, -1.0f }, 1e-2f);
        expectWidgetVec3Near (child.projectToPixels (ray.end), { p.x, p.y, 1.0f }, 1e-2f);
        EXPECT_NE (ray.start, ray.end);
    }

    // Whole numbers mean the same position as the equal floats; no half pixel is added to reach a
    // pixel's centre.
    EXPECT_EQ (child.getPixelRay (12, 34), child.getPixelRay (12.0f, 34.0f));
    child.setParent (nullptr);

    // Without an output above it, a widget measures nothing.
    EXPECT_EQ (a.getOutputSize(), std::make_pair (0, 0));
    // A size of 0 by 0 gives a scale with the factor 0 for x.
    EXPECT_EQ (a.getPixelMatrix()[0][0], 0.0f);
}

TEST_F (PalvoSDKGraphicsWidgetTest, ThePixelMatrixFollowsTransformsReparentingAndTheOutputSize)
{
    // Widgets remember their pixel matrix, its inverse and the ancestors they found: every change
    // these were computed from shows in the next answer, however far above it happens.
    WidgetTestOutput output;
    WidgetSpy top ("top", log), other ("other", log), leaf ("leaf", log);
    // The chain is output, top, a, leaf, with other as a second root beside top under the same
    // output.
    top.setParent (&output);
    other.setParent (&output);
    a.setParent (&top);
    leaf.setParent (&a);

    // Scales the unit square to an output's pixels. In the expected products the factors run from
    // this one through the root's transform down to the leaf's.
    const auto pixels = [] (float w, float h) { return glm::scale (glm::mat4 (1.0f), glm::vec3 (w, h, 1.0f)); };
    const auto shift = glm::translate (glm::mat4 (1.0f), glm::vec3 (0.25f, 0.0f, 0.0f));
    const auto half = glm::scale (glm::mat4 (1.0f), glm::vec3 (0.5f, 0.5f, 1.0f));

    a.transform.setMatrix (half);
    EXPECT_EQ (leaf.getPixelMatrix(), pixels (1920, 1080) * half);
    // 960 / (1920 * 0.5) is 1. This call also makes the leaf work out an inverse, which the
    // changes that follow must not leave out of date.
    expectWidgetVec3Near (leaf.unprojectFromPixels ({ 960.0f, 540.0f, 0.0f }), { 1.0f, 1.0f, 0.0f }, 1e-6f);

    // A transform two levels up; the inverse follows it.
    top.transform.setMatrix (shift);
    EXPECT_EQ (leaf.getPixelMatrix(), pixels (1920, 1080) * shift * half);
    // 1920 * (0.25 + 0.5) is 1440, so x is 1 again; the inverse from before the shift would give
    // 1.5.
    expectWidgetVec3Near (leaf.unprojectFromPixels ({ 1440.0f, 540.0f, 0.0f }), { 1.0f, 1.0f, 0.0f }, 1e-5f);

    // The widget's own transform.
    leaf.transform.setMatrix (half);
    EXPECT_EQ (leaf.getPixelMatrix(), pixels (1920, 1080) * shift * half * half);

    // The output's size, read anew on every call.
    output.width = 800;
    output.height = 600;
    EXPECT_EQ (leaf.getOutputSize(), std::make_pair (800, 600));
    EXPECT_EQ (leaf.getPixelMatrix(), pixels (800, 600) * shift * half * half);
    // x is 800 * (0.25 + 0.25) = 400 and y is 600 * 0.25 = 150, from the new size and both
    // halvings.
    expectWidgetVec3Near (leaf.projectToPixels ({ 1.0f, 1.0f, 0.0f }), { 400.0f, 150.0f, 0.0f }, 1e-3f);
    expectWidgetVec3Near (leaf.unprojectFromPixels ({ 400.0f, 150.0f, 0.0f }), { 1.0f, 1.0f, 0.0f }, 1e-5f);

    // Reparented under another root, without transform.
    a.setParent (&other);
    EXPECT_EQ (leaf.getPixelMatrix(), pixels (800, 600) * half * half);
    // The shift of top no longer applies, so x = 1 now falls on 800 * 0.25 = 200.
    expectWidgetVec3Near (leaf.unprojectFromPixels ({ 200.0f, 150.0f, 0.0f }), { 1.0f, 1.0f, 0.0f }, 1e-5f);

    // An object that is no widget between the leaf and its widget ancestor, then moved under the
    // first root: a change above the parent.
    zek::Object between;
    between.setParent (&a);
    leaf.setParent (&between);
    EXPECT_EQ (leaf.getPixelMatrix(), pixels (800, 600) * half * half);
    between.setParent (&top);
    // With between under top, a is no longer above the leaf: its halving is gone, the leaf's own
    // remains, and the shift is back.
    EXPECT_EQ (leaf.getPixelMatrix(), pixels (800, 600) * shift * half);

    // An output closer than the widget ancestor gives the size; the matrix still comes from the
    // widget ancestor.
    WidgetTestOutput inner;
    inner.width = 100;
    inner.height = 50;
    inner.setParent (&top);
    // Going up from the leaf, one now meets between, inner and then top.
    between.setParent (&inner);
    EXPECT_EQ (leaf.getOutputSize(), std::make_pair (100, 50));
    EXPECT_EQ (leaf.getPixelMatrix(), pixels (800, 600) * shift * half);

    // A root taken away from its output measures nothing, and neither does what lies below it.
    top.setParent (nullptr);
    EXPECT_EQ (top.getOutputSize(), std::make_pair (0, 0));
    // inner still stands above the leaf, but the matrix follows top, which has lost its output, so
    // the scale is zero.
    EXPECT_EQ (leaf.getPixelMatrix(), pixels (0, 0) * shift * half);

    // leaf would outlive its parent between, and a, which belongs to the fixture, would outlive
    // other, so both are unlinked first.
    leaf.setParent (nullptr);
    a.setParent (nullptr);
}

//==============================================================================
TEST_F (PalvoSDKGraphicsWidgetTest, TheCallbackIsActiveWithAVisibleWidgetAndWithoutEngineRendersWithoutUpdating)
{
    WidgetGraphicsOutputCallback callback;
    WidgetTestOutput output;
    test::JournalContext context;

    callback.render (context, output);
    EXPECT_EQ (callback.getRenderer(), nullptr);    // inactive: not even a renderer is made

    auto* top = new WidgetSpy ("top", log);
    callback.widget.set (top, false);
    EXPECT_TRUE (callback.isActive());
    top->visible.setValue (false);
    EXPECT_FALSE (callback.isActive());
    top->visible.setValue (true);

    const auto placement = glm::translate (glm::mat4 (1.0f), glm::vec3 (0.5f, 0.0f, 0.0f));
    top->transform.setMatrix (placement);
    callback.render (context, output);
    auto* renderer = dynamic_cast<ConcreteGraphicsRenderer*> (callback.getRenderer());
    ASSERT_NE (renderer, nullptr);
    EXPECT_TRUE (top->isInitialized());
    // Initializing comes before preparing. There is no update line, since no engine stands above
    // the callback to supply a frame.
    EXPECT_EQ (takeLog(), "top initialize, top prepare, top draw");
    // The widget draws in the renderer's window coordinates, moved by its transform.
    EXPECT_EQ (top->windowMatrixInDraw, renderer->getWindowMatrix() * placement);

    // The second render keeps the renderer and finds the widget initialized and prepared, so only
    // the draw is left.
    callback.render (context, output);
    EXPECT_EQ (callback.getRenderer(), renderer);
    EXPECT_EQ (takeLog(), "top draw");
}

TEST_F (PalvoSDKGraphicsWidgetTest, TheCallbackInsideAnEngineUpdatesItsWidgetWithTheEnginesCurrentFrame)
{
    Engine engine;
    auto* output = new WidgetTestOutput();
    // The engine's list holds the output, the output the callback, and the callback the widget;
    // this chain is what puts the widget inside the engine.
    engine.pipeGraphicsOutputs.append (output, false);
    auto* callback = new WidgetGraphicsOutputCallback();
    output->callback.set (callback, false);
    auto* top = new WidgetSpy ("top", log);
    callback->widget.set (top, false);
    top->addChild (&a);

    test::JournalContext context;
    callback->render (context, *output);
    // The whole tree is updated before any of it is prepared or drawn. Only top is initialized, as
    // the callback does that for its own widget and not for children.
    EXPECT_EQ (takeLog(), "top initialize, top update, a update, top prepare, a prepare, top draw, a draw");
    ASSERT_NE (top->lastFrame, nullptr);
    // Compares addresses: the widget has to be given the engine's own frame object, not a copy of
    // it.
    EXPECT_EQ (top->lastFrame, engine.findVariable ("currentFrame"));
    EXPECT_EQ (a.lastFrame, top->lastFrame);
    // a belongs to the fixture and outlives top, so it leaves the tree before the engine goes.
    top->removeAllChildren();
}

//==============================================================================
TEST_F (PalvoSDKGraphicsWidgetTest, InitializingAttachesTheElementVariablesToTheEngineForUpdatesAndDeinitializingDetachesThem)
{
    // Declared first and so destroyed last, after the engine and the widget that is an instance of
    // this class.
    const enginetest::ScopedTestClasses classes ("WidgetElementVariableClasses",
                                                 { zek::registerClass<WidgetWithElementVariableClass> ("WidgetWithElementVariable") });
    Engine engine;
    auto* output = new WidgetTestOutput();
    engine.pipeGraphicsOutputs.append (output, false);
    auto* callback = new WidgetGraphicsOutputCallback();
    output->callback.set (callback, false);
    auto* holder = new WidgetWithElementVariable();
    callback->widget.set (holder, false);
    auto& updates = engine.renderingContext.updateList;

    // Called with no prepare and no render before it: initializing alone must attach the
    // colorizer.
    holder->initialize();
    EXPECT_TRUE (updates.contains (&holder->colorizer));
    EXPECT_EQ (holder->colorizer.getEngine(), &engine);

    holder->deinitialize();
    EXPECT_FALSE (holder->isInitialized());
    EXPECT_FALSE (updates.contains (&holder->colorizer));

    // Unpreparing deinitializes too.
    holder->initialize();
    holder->prepare();
    holder->unprepare();
    EXPECT_FALSE (updates.contains (&holder->colorizer));
    // Empties the owned pointer while the engine and the registered class both still exist.
    callback->widget.set (nullptr, false);
}

TEST_F (PalvoSDKGraphicsWidgetTest, PreparingAWidgetBoundToATargetStartsObservingItAndDetachingUnpreparesIt)
{
    WidgetAttachedToTarget attached;
    zek::Boolean target;
    attached.setTarget (&target, false);
    // A real change of value, but one made before prepare, so it must not be counted. The later
    // change back to false is the first one observed.
    target.setValue (true);
    EXPECT_EQ (attached.targetChanges, 0);

    attached.prepare();
    target.setValue (false);
    EXPECT_EQ (attached.targetChanges, 1);

    attached.initialize();
    // Neither unprepare nor deinitialize is called here; detaching has to bring about both.
    attached.detachVariablesFromSpace();
    EXPECT_FALSE (attached.isPrepared());
    EXPECT_FALSE (attached.isInitialized());
}

TEST_F (PalvoSDKGraphicsWidgetTest, TheHelpersDefaultColourIsTheOneTheDefaultLookAndFeelHolds)
{
    juce::LookAndFeel_V4 skinned;
    // The floats are rounded to 8 bits a channel when skin is made, so the exact comparison below
    // holds, alpha included.
    const auto skin = juce::Colour::fromFloatRGBA (0.2f, 0.4f, 0.6f, 0.5f);
    skinned.setColour (helperSkinColourId, skin);
    juce::LookAndFeel::setDefaultLookAndFeel (&skinned);
    EXPECT_EQ (getHelperSkinColour(), skin);

    // Null brings back JUCE's own default, so skinned is out of use before it is destroyed at the
    // end of the test.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    // The colour has to be looked up at every call: one remembered from the first call would still
    // be skin.
    EXPECT_EQ (getHelperSkinColour(), juce::Desktop::getInstance().getDefaultLookAndFeel().findColour (helperSkinColourId));
    EXPECT_NE (getHelperSkinColour(), skin);
}

} // namespace
} // namespace palvo
