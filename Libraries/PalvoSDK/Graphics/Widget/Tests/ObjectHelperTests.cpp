// Object helpers: their drag protocol (volatile drags, one recorded step at the release), their
// colour, their class generator and factory, the resize cursors, and the renderer's helper draws.

#include "PalvoSDK/Element/Tests/PresetTestSupport.h"
#include "PalvoSDK/Graphics/Widget/HelperClassGenerator.h"
#include "PalvoSDK/Graphics/Widget/HelperSkinColour.h"
#include "PalvoSDK/Graphics/Widget/MouseDraggableHelper.h"
#include "PalvoSDK/Graphics/Widget/ObjectHelper.h"
#include "PalvoSDK/Graphics/Widget/PointHelper.h"
#include "PalvoSDK/Type/Canvas2dPosition.h"
#include "PalvoSDK/Type/Tests/RecordingGraphicsRenderer.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Standard/Color.h"

namespace palvo
{
namespace
{

//==============================================================================
/** What a helper edits: an amount under an owner with a colour label; `locked` makes the amount
    non-editable. */
class ObjectHelperTestHolder : public zek::Object
{
public:
    // Both variables get the holder as parent. That makes the holder the owner whose colour label
    // a helper on `amount` shows, and the parent that the drag's copy of `amount` also reports.
    ObjectHelperTestHolder()
    {
        colorLabel.setParent (this);
        amount.setParent (this);
    }

    zek::Color colorLabel;
    zek::Real amount;
    bool locked = false;

    // The lock is tested first, so a locked holder refuses without consulting the base class.
    // Unlocked, the answer is whatever zek::Object decides.
    bool isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override
    {
        return ! locked && zek::Object::isVariableEditable (variable, declarator);
    }
};

class ObjectHelperTestHolderClass : public zek::CppClassOf<ObjectHelperTestHolder, ObjectHelperTestHolderClass>
{
public:
    ObjectHelperTestHolderClass()
        : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (ObjectHelperTestHolder, colorLabel, "Color", false),
                                               ZEK_VARIABLE (ObjectHelperTestHolder, amount, "Real", false) } }) {}
};

/** A draggable helper over a Real: it covers the pixels left of x = 100, and each drag writes the
    event's x into the target. It journals its drags and its transaction hook. */
class ObjectHelperTestDragger : public MouseDraggableHelper<zek::Object>
{
public:
    juce::StringArray journal;

    // Children are asked before the helper itself, so a child lying over the helper takes
    // precedence. Otherwise the test is on x alone: 99 hits, 100 misses, and y plays no part.
    GraphicsWidget* getWidgetAt (const juce::MouseEvent& event) override
    {
        if (auto* child = GraphicsWidget::getWidgetAt (event))
            return child;

        return event.x < 100 ? this : nullptr;
    }

    // Writes the event's absolute x, not the start value plus a distance, so after a drag to 30
    // the amount is exactly 30. The start value is journalled but not used in the sum, which lets
    // the tests check what the base class passes in. A null or non-Real start is journalled as
    // "none".
    void drag (const juce::MouseEvent& event, zek::Object* initialValue) override
    {
        auto* start = dynamic_cast<zek::Real*> (initialValue);
        journal.add ("drag " + juce::String (event.x) + " from " + (start != nullptr ? juce::String (start->getValue()) : "none"));

        if (auto* real = dynamic_cast<zek::Real*> (getTarget()))
            real->setValue (event.x);
    }

    // The hook leaves both the object and the scope alone. Its place in the journal is what
    // matters: it shows whether the transaction opens before or after the last drag.
    void onDragTransaction (zek::Object&, zek::TransactionScope&) override  { journal.add ("transaction"); }
};

class ObjectHelperTestDraggerClass : public zek::CppClassOf<ObjectHelperTestDragger, ObjectHelperTestDraggerClass>
{ public: ObjectHelperTestDraggerClass() : CppClassOf ({ "ObjectHelper", false }) {} };

/** A child widget that takes every mouse-down when willing, and journals what reaches it. */
class ObjectHelperTestChild : public GraphicsWidget
{
public:
    juce::StringArray journal;
    // Returned by mouseDown as the answer to the press, which is journalled either way.
    bool willing = true;

    GraphicsWidget* getWidgetAt (const juce::MouseEvent&) override     { return this; }
    bool mouseDown (const juce::MouseEvent& event) override           { journal.add ("down " + juce::String (event.x)); return willing; }
    void mouseDrag (const juce::MouseEvent& event) override           { journal.add ("drag " + juce::String (event.x)); }
    void mouseUp (const juce::MouseEvent& event) override             { journal.add ("up " + juce::String (event.x)); }
};

class ObjectHelperTestChildClass : public zek::CppClassOf<ObjectHelperTestChild, ObjectHelperTestChildClass>
{ public: ObjectHelperTestChildClass() : CppClassOf ({ "GraphicsWidget", false }) {} };

//==============================================================================
/** The SDK's object model with the test classes, and an editor whose space records its changes
    into its history (the holder is its root). */
class PalvoSDKObjectHelperTest : public test::SdkObjectModelTest
{
protected:
    // The order matters: the amount is set to 5 and the history restarted before transactions are
    // enabled, so the setup is not part of what a test measures. Tests still compare with a
    // position they read themselves instead of assuming a fixed number.
    PalvoSDKObjectHelperTest()
    {
        holder = new ObjectHelperTestHolder();
        holder->amount.setValue (5.0);
        editor.space.setRootObject (holder, true);
        editor.history.clear ("Open");
        editor.space.enableTransactions (&receiver);
    }

    // Transactions are switched off before the space is emptied, so that clearing it is not
    // treated as an edit. This body runs while `editor` and `receiver` still exist, since members
    // are destroyed after it. `holder` must not be used once the space is cleared.
    ~PalvoSDKObjectHelperTest() override
    {
        editor.space.disableTransactions();
        editor.space.clear();
    }

    /** A mouse event at (x, 10) with the left (or the right) button down. */
    juce::MouseEvent mouse (int x, bool right = false)
    {
        // The same point and time serve as the current and the press position, so each event
        // claims to have moved by nothing. A drag therefore has to rely on the value remembered at
        // mouseDown, as an event's own distance from the press is zero.
        const auto now = juce::Time::getCurrentTime();
        const juce::ModifierKeys mods (right ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier);
        const juce::Point<float> at ((float) x, 10.0f);
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &component, &component, now, at, now, 1, false);
    }

    // The mouse events and the look-and-feel need JUCE's GUI, taken down after the test.
    const juce::ScopedJuceInitialiser_GUI juceGui;
    // Declared before `editor` because members are built in declaration order: the editor's own
    // class and the test classes must be registered before it is constructed, and must outlast it.
    const enginetest::ScopedTestClasses testClasses { "ObjectHelperTests",
        { zek::registerClass<presettest::PresetUserInterfaceClass> ("PresetUserInterface"),
          zek::registerClass<ObjectHelperTestHolderClass> ("ObjectHelperTestHolder"),
          zek::registerClass<ObjectHelperTestDraggerClass> ("ObjectHelperTestDragger"),
          zek::registerClass<ObjectHelperTestChildClass> ("ObjectHelperTestChild") } };

    presettest::PresetUserInterface editor;
    zek::StoreMessageProcessor receiver;
    // Holds the address of `editor`, so it has to be declared after it; it is then also destroyed
    // first.
    const zek::Service::ScopedCurrent onEditor { &editor };
    ObjectHelperTestHolder* holder = nullptr;     // owned by the editor's space
    juce::Component component;
};

//==============================================================================
TEST_F (PalvoSDKObjectHelperTest, ADragIsRecordedAsOneMoveStepAtTheReleaseAndUndoesToItsStart)
{
    // The dragger is a local, so it is gone before the fixture's destructor clears the space that
    // owns its target.
    ObjectHelperTestDragger dragger;
    // The name ends up in the text of the history step, checked below as "Move Amount".
    dragger.name.setValue ("Amount");
    dragger.setTarget (&holder->amount, true);
    const auto steps = editor.history.getPosition();

    ASSERT_TRUE (dragger.mouseDown (mouse (10)));
    ASSERT_NE (dragger.getInitialValue(), nullptr);
    EXPECT_TRUE (dragger.getInitialValue()->equals (holder->amount)) << "a copy of the target as the drag began";
    EXPECT_EQ (dragger.getInitialValue()->getParent(), holder) << "it reads like the target";

    // Read after the press, so the comparison covers just the replication caused by the first
    // drag.
    const auto replicated = receiver.getNumStates();
    dragger.mouseDrag (mouse (20));
    EXPECT_GT (receiver.getNumStates(), replicated) << "an intermediate value is replicated all the same";
    dragger.mouseDrag (mouse (30));
    EXPECT_EQ (holder->amount.getValue(), 30.0) << "drags write the target";
    EXPECT_EQ (editor.history.getPosition(), steps) << "without history entries";

    // The release performs one more drag, to 40, after the transaction hook. The drag still
    // receives 5 as its start, and the step spans 5 to 40 although the amount stood at 30 just
    // before the release.
    dragger.mouseUp (mouse (40));
    EXPECT_EQ (holder->amount.getValue(), 40.0);
    ASSERT_EQ (editor.history.getPosition(), steps + 1) << "one step for the whole drag";
    EXPECT_TRUE (editor.history.getTransactionText (steps + 1).contains ("Move Amount")) << editor.history.getTransactionText (steps + 1);
    EXPECT_EQ (dragger.journal.joinIntoString (", "), "drag 20 from 5, drag 30 from 5, transaction, drag 40 from 5");

    editor.history.undo();
    EXPECT_EQ (holder->amount.getValue(), 5.0) << "undo goes back to the value before the drag, not to an intermediate one";
    editor.history.redo();
    EXPECT_EQ (holder->amount.getValue(), 40.0);
}

TEST_F (PalvoSDKObjectHelperTest, ADragThatComesBackToItsStartRecordsNothing)
{
    ObjectHelperTestDragger dragger;
    dragger.setTarget (&holder->amount, true);
    // This edit is made outside a drag while transactions are enabled, so the history position is
    // read after it. Whatever the edit records is then not mistaken for a step of the drag.
    holder->amount.setValue (50.0);
    const auto steps = editor.history.getPosition();

    // The amount goes 50, 80, 50. What counts at the release is the final value against the start
    // value, not whether the drag moved in between, so the hook is not called.
    ASSERT_TRUE (dragger.mouseDown (mouse (50)));
    dragger.mouseDrag (mouse (80));
    dragger.mouseDrag (mouse (50));
    dragger.mouseUp (mouse (50));

    EXPECT_EQ (holder->amount.getValue(), 50.0);
    EXPECT_EQ (editor.history.getPosition(), steps);
    EXPECT_FALSE (dragger.journal.contains ("transaction"));

    // A release of another button than the drag button records nothing either.
    dragger.mouseDrag (mouse (70));
    dragger.mouseUp (mouse (70, true));
    EXPECT_EQ (editor.history.getPosition(), steps);
}

TEST_F (PalvoSDKObjectHelperTest, PressesThatDoNotStartADragAreOfferedToTheChildren)
{
    ObjectHelperTestDragger dragger;
    dragger.setTarget (&holder->amount, true);
    const auto steps = editor.history.getPosition();

    // Another button, or a press off the helper: no drag begins, and without children nothing takes it.
    EXPECT_FALSE (dragger.mouseDown (mouse (10, true)));
    // x = 150 is beyond the helper's limit of 100, so getWidgetAt finds nothing there. The press
    // before it did hit the helper, but with the right button.
    EXPECT_FALSE (dragger.mouseDown (mouse (150)));
    EXPECT_EQ (dragger.getInitialValue(), nullptr);

    // A child takes the right-button press and, holding the capture, the drag and the release.
    ObjectHelperTestChild child;
    dragger.addChild (&child);
    ASSERT_TRUE (dragger.mouseDown (mouse (10, true)));
    // The child accepted the press and so became the capture. The drag and the release below are
    // left-button events, yet they reach the child too: the capture decides their route, not the
    // button. The release then drops the capture.
    EXPECT_EQ (dragger.mouseCapture.get(), &child);
    dragger.mouseDrag (mouse (60));
    dragger.mouseUp (mouse (60));

    EXPECT_EQ (child.journal.joinIntoString (", "), "down 10, drag 60, up 60");
    EXPECT_TRUE (dragger.journal.isEmpty());
    EXPECT_EQ (dragger.mouseCapture.get(), nullptr);
    EXPECT_EQ (holder->amount.getValue(), 5.0);
    EXPECT_EQ (editor.history.getPosition(), steps);
    // The child was declared after the dragger and is destroyed before it, so it is detached
    // first; otherwise the dragger would be left with a pointer to a dead widget.
    dragger.removeAllChildren();
}

TEST_F (PalvoSDKObjectHelperTest, ATargetThatMayNotBeEditedMakesTheHelperReadOnlyAndEndsTheDrag)
{
    ObjectHelperTestDragger dragger;
    EXPECT_FALSE (dragger.isReadOnly()) << "a helper without target is writable";
    EXPECT_FALSE (dragger.mouseDown (mouse (10))) << "and has nothing to drag";

    dragger.setTarget (&holder->amount, true);
    EXPECT_FALSE (dragger.isReadOnly());
    const auto steps = editor.history.getPosition();

    ASSERT_TRUE (dragger.mouseDown (mouse (10)));
    dragger.mouseDrag (mouse (20));
    // A plain flag that notifies nobody. The helper has to ask again whether its target is
    // editable, on each drag and on the release, for the lock to take effect in the middle of a
    // drag.
    holder->locked = true;
    EXPECT_TRUE (dragger.isReadOnly());

    // The amount was 20 when the lock came. The drag to 30 and the release at 40 write nothing,
    // and the amount is not put back to 5 either.
    dragger.mouseDrag (mouse (30));
    dragger.mouseUp (mouse (40));
    EXPECT_EQ (holder->amount.getValue(), 20.0) << "the last value the drag wrote stays";
    EXPECT_EQ (editor.history.getPosition(), steps) << "nothing is recorded";
    EXPECT_FALSE (dragger.mouseDown (mouse (10))) << "a locked target starts no drag";
}

TEST_F (PalvoSDKObjectHelperTest, TheColourIsTheSkinsUnlessTheTargetsOwnerHasAColourLabel)
{
    auto& lookAndFeel = juce::LookAndFeel::getDefaultLookAndFeel();
    // The default look-and-feel is shared by the whole process, so its colour is saved here and
    // put back at the end for the tests that follow.
    const auto previous = lookAndFeel.findColour (helperSkinColourId);
    lookAndFeel.setColour (helperSkinColourId, juce::Colour::fromFloatRGBA (0.2f, 0.4f, 0.6f, 0.5f));
    // The colour is read back instead of reusing the literals: juce::Colour stores eight bits per
    // channel, so 0.5 does not come back as exactly 0.5, and the comparisons below are exact.
    const auto skin = lookAndFeel.findColour (helperSkinColourId);
    const glm::vec4 skinColour (skin.getFloatRed(), skin.getFloatGreen(), skin.getFloatBlue(), skin.getFloatAlpha());

    ObjectHelperTestDragger helper;
    EXPECT_EQ (helper.getColor(), skinColour) << "no target";

    helper.setTarget (&holder->amount, true);
    struct Case { glm::vec3 label; glm::vec4 expected; };
    const Case cases[] =
    {
        { { 0.0f, 0.0f, 0.0f }, skinColour },                                   // a black label is no label
        { { 1.0f, 0.0f, 0.0f }, { 1.0f, 0.0f, 0.0f, skinColour.a } },
        { { 0.0f, 0.0f, 0.25f }, { 0.0f, 0.0f, 0.25f, skinColour.a } },
    };

    for (auto& c : cases)
    {
        // The label supplies red, green and blue while the alpha stays the skin's. One channel
        // above zero is enough to count as a label, as the blue of 0.25 shows.
        holder->colorLabel.setRGB (c.label.r, c.label.g, c.label.b);
        EXPECT_EQ (helper.getColor(), c.expected) << c.label.r << " " << c.label.g << " " << c.label.b;
    }

    lookAndFeel.setColour (helperSkinColourId, previous);
}

TEST_F (PalvoSDKObjectHelperTest, ResizeCursorsFollowTheNearestOfEightDirections)
{
    using Cursor = juce::MouseCursor;
    struct Case { glm::vec2 direction; Cursor::StandardCursorType expected; };
    const Case cases[] =
    {
        { { 1.0f, 0.0f }, Cursor::RightEdgeResizeCursor },
        { { 0.0f, -1.0f }, Cursor::TopEdgeResizeCursor },                      // screen y points down
        { { -1.0f, 1.0f }, Cursor::BottomLeftCornerResizeCursor },
        { { 0.0f, 0.0f }, Cursor::PointingHandCursor },
        { { -3.0f, 0.0f }, Cursor::LeftEdgeResizeCursor },
        { { -1.0f, 0.1f }, Cursor::LeftEdgeResizeCursor },                     // both sides of the half-turn
        { { -1.0f, -0.1f }, Cursor::LeftEdgeResizeCursor },
        { { 0.0f, 2.0f }, Cursor::BottomEdgeResizeCursor },
        { { 1.0f, 1.0f }, Cursor::BottomRightCornerResizeCursor },
        { { 1.0f, -1.0f }, Cursor::TopRightCornerResizeCursor },
        { { -1.0f, -1.0f }, Cursor::TopLeftCornerResizeCursor },
        { { 1.0f, 0.4f }, Cursor::RightEdgeResizeCursor },                     // within 22.5 degrees of right
        { { 1.0f, 0.5f }, Cursor::BottomRightCornerResizeCursor },
    };

    // Each direction owns a 45-degree sector centred on it, so the border next to right lies at
    // 22.5 degrees. (1, 0.4) is at about 21.8 degrees and stays right; (1, 0.5) is at about 26.6
    // and becomes the corner. Length has no influence, as (-3, 0) shows, except that a zero vector
    // has no direction and gets the pointing hand.
    for (auto& c : cases)
        EXPECT_EQ (ObjectHelper::getResizeCursorType (c.direction), c.expected) << c.direction.x << ", " << c.direction.y;

    EXPECT_TRUE (ObjectHelper::getResizeCursor ({ 1.0f, 0.0f }) == juce::MouseCursor (Cursor::RightEdgeResizeCursor));
}

TEST_F (PalvoSDKObjectHelperTest, HelpersAreFoundByTheirTargetsClassAndTheGeneratorMakesCreatableOnes)
{
    Canvas2dPosition position ({ 0.25f, 0.75f });
    ASSERT_TRUE (ObjectHelper::hasHelper (position, "PointHelper"));
    // The helper class is looked up by the target's class name followed by the requested kind:
    // "Canvas2dPosition" and "PointHelper" give the name checked below.
    auto helper = ObjectHelper::createHelper (position, "PointHelper");
    ASSERT_NE (helper, nullptr);
    EXPECT_EQ (helper->getClassName(), "Canvas2dPositionPointHelper");
    EXPECT_EQ (helper->getTarget(), &position);
    EXPECT_TRUE (helper->isObserving (position)) << "the target is observed at once";

    // Every object finds the abstract "ObjectHelper" under "Helper": no helper.
    EXPECT_FALSE (ObjectHelper::hasHelper (position, "Helper"));
    EXPECT_EQ (ObjectHelper::createHelper (position, "Helper"), nullptr);
    // A Real has no point helper, and asking for one yields null instead of an error.
    EXPECT_EQ (ObjectHelper::createHelper (holder->amount, "PointHelper"), nullptr);

    // "Helper(Element)" is creatable by name: an object helper without target, its parameter as
    // the class attribute "target".
    auto* generated = zek::findClass ("Helper(Element)");
    ASSERT_NE (generated, nullptr);
    EXPECT_NE (dynamic_cast<HelperClassGenerator::ObjectHelperClass*> (generated), nullptr);
    EXPECT_FALSE (generated->isAbstract());
    EXPECT_EQ (generated->getBaseClass(), ObjectHelper::getStaticClass());
    EXPECT_EQ (generated->getClassAttribute ("target", nullptr), zek::findClass ("Element"));
    std::unique_ptr<zek::Object> made (generated->createObject());
    auto* madeHelper = dynamic_cast<ObjectHelper*> (made.get());
    ASSERT_NE (madeHelper, nullptr);
    EXPECT_EQ (madeHelper->getTarget(), nullptr);
    // The object reports the generated class, not the static ObjectHelper class it derives from,
    // so the class's "target" attribute can be reached from the instance.
    EXPECT_EQ (madeHelper->getClass(), generated);
    EXPECT_EQ (zek::findClass ("Helper(ObjectHelperTestNoSuchClass)"), nullptr) << "the target must be a class";
}

TEST_F (PalvoSDKObjectHelperTest, TheTargetVariableIsTheAttachablesPointerAndRetargetsTheHelper)
{
    ObjectHelperTestDragger dragger;
    auto* declared = dragger.findVariable ("target");
    // Compares addresses: the variable found by name is the helper's own pointer, not a copy, so a
    // write through either one is seen by both.
    ASSERT_EQ (declared, &dragger.getTargetPointer());
    EXPECT_EQ (dragger.findVariable ("name"), &dragger.name);

    // Setting the reflected pointer moves the observation, as setTarget would.
    dragger.getTargetPointer().set (&holder->amount, true);
    EXPECT_TRUE (dragger.isObserving (holder->amount));
    // Retargeting has two halves, observing the new object and letting go of the old one. Without
    // the second, the helper would go on reacting to `amount`.
    dragger.getTargetPointer().set (&holder->colorLabel, true);
    EXPECT_TRUE (dragger.isObserving (holder->colorLabel));
    EXPECT_FALSE (dragger.isObserving (holder->amount));
}

TEST_F (PalvoSDKObjectHelperTest, TheDeclaredOnlyHelpersAreAbstractWithTheirBases)
{
    struct Case { const char* name; const char* base; };
    const Case cases[] =
    {
        { "ObjectHelper", "GraphicsWidget" },
        { "PointHelper", "ObjectHelper" },
        { "Point2dHelper", "PointHelper" },
        { "SegmentHelper", "ObjectHelper" },
        { "MoveQuadrilateralHelper", "ObjectHelper" },
        { "Move2dQuadrilateralHelper", "MoveQuadrilateralHelper" },
        { "PointVectorEditionHelper", "Helper(Element)" },
        { "TrajectoryEditionHelper", "PointVectorEditionHelper" },
    };

    for (auto& c : cases)
    {
        auto* cls = zek::findClass (c.name);
        ASSERT_NE (cls, nullptr) << c.name;
        EXPECT_TRUE (cls->isAbstract()) << c.name;
        ASSERT_NE (cls->getBaseClass(), nullptr) << c.name;
        // Bases are compared by their expression text, so a generated class such as
        // "Helper(Element)" can stand in the table beside the ordinary names.
        EXPECT_EQ (cls->getBaseClass()->getClassExpressionText(), c.base) << c.name;
    }

    auto* vectorHelper = zek::findClass ("PointVectorEditionHelper");
    auto* helpers = vectorHelper->getVariableDeclaration ("helpers");
    ASSERT_NE (helpers, nullptr);
    // Variable indices count the inherited variables first, so the class's own `helpers` comes
    // last, while the inherited `target` keeps its early place.
    EXPECT_EQ (vectorHelper->findVariableIndex ("helpers"), vectorHelper->getNumVariables() - 1);
    EXPECT_EQ (vectorHelper->findVariableIndex ("target"), 2) << "after visible and transform";
    EXPECT_FALSE (zek::findClass ("Canvas2dPositionPointHelper")->isAbstract());
}

//==============================================================================
TEST_F (PalvoSDKObjectHelperTest, AHelperDrawIsANormalBlendAroundAFlatColourDraw)
{
    mediatest::RecordingRenderer renderer;
    ASSERT_TRUE (renderer.beginHelperDraw (glm::vec4 (0.5f, 0.25f, 0.0f, 0.75f)));
    renderer.drawLine ({}, { 1.0f, 0.0f, 0.0f });
    renderer.endHelperDraw();
    // The calls nest: the blending mode is set before the colour draw starts and taken back after
    // it ends. The colour passes through unchanged, alpha included.
    EXPECT_EQ (renderer.calls.joinIntoString (", "), "blend 2, colour 0.5 0.25 0 0.75, line 0 0 0 1 0 0, end, pop blend");

    // A colour object draws opaque, and black as white.
    struct Case { juce::Colour colour; const char* expected; };
    const Case cases[] =
    {
        { juce::Colours::black, "colour 1 1 1 1" },
        { juce::Colour::fromFloatRGBA (0.0f, 0.0f, 1.0f, 1.0f), "colour 0 0 1 1" },
    };

    for (auto& c : cases)
    {
        renderer.calls.clear();
        const zek::Color label (c.colour);
        ASSERT_TRUE (renderer.beginHelperDraw (label));
        renderer.endHelperDraw();
        // Entry 0 is the blending mode and entry 1 the colour, which is why the calls are cleared
        // before each case.
        EXPECT_EQ (renderer.calls[1], c.expected);
    }

    // A refused draw takes its blending mode back at once; there is nothing to end.
    renderer.calls.clear();
    // Makes the recorder refuse the colour draw. The expected calls contain no "end", so a caller
    // that gets false must not call endHelperDraw: the blending mode has already been popped.
    renderer.accept = false;
    EXPECT_FALSE (renderer.beginHelperDraw (glm::vec4 (1.0f)));
    EXPECT_EQ (renderer.calls.joinIntoString (", "), "blend 2, colour 1 1 1 1, pop blend");
}

} // namespace
} // namespace palvo
