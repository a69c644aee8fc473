/*
 * Drives value widgets against a ValueHolder and checks what reaches the values, the undo history
 * and the widgets' own refresh counts. A test usually gets a widget from make(), which keeps it
 * until the fixture ends, then acts through the widget and reads the result from holder and
 * steps(). Undoing through service.history shows which value an edit took as its start. Edits with
 * a final flag follow one protocol: calls with false apply a value without recording it, and a
 * call with true closes the edit as a single step. Objects created without make() are referenced
 * and released by the test itself.
 */
#include "Flox/Core/Tests/ValueWidgetTestSupport.h"
#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Core/ValueWidgetClassGenerator.h"

namespace flox::test
{
namespace
{

//==============================================================================
TEST_F (ValueWidgetTest, TheGeneratorMakesATypedClassWhoseTargetAttributeTheSubclassesInherit)
{
    // The class is looked up by a name with its target class in parentheses. It stands between
    // ObjectValueWidget and ColorValueWidget, so the target attribute checked here is the one a
    // colour widget class reports too.
    auto* generated = zek::findClass ("ValueWidget(Color)");
    ASSERT_NE (generated, nullptr);
    EXPECT_NE (dynamic_cast<ValueWidgetClassGenerator::ObjectValueWidgetClass*> (generated), nullptr);
    EXPECT_EQ (generated->getDeclaredBaseClass(), ObjectValueWidgetClass::getInstance());
    EXPECT_FALSE (generated->isAbstract());
    EXPECT_EQ (generated->getNumVariables(), ObjectValueWidgetClass::getInstance()->getNumVariables())
        << "a generated class declares no variable of its own";
    EXPECT_EQ (generated->getClassAttribute ("target", nullptr), zek::ColorClass::getInstance());

    auto* colorWidget = zek::findClass ("ColorValueWidget");
    ASSERT_NE (colorWidget, nullptr);
    EXPECT_EQ (colorWidget->getDeclaredBaseClass(), generated);
    EXPECT_EQ (colorWidget->getClassAttribute ("target", nullptr), zek::ColorClass::getInstance());
    EXPECT_EQ (zek::findClass ("TriggerValueWidget")->getClassAttribute ("target", nullptr), zek::TriggerClass::getInstance());

    // A created instance is an object value widget of the generated class, without a target.
    auto* created = generated->createObject();
    ASSERT_NE (created, nullptr);
    // The test holds its own reference while it inspects the widget and gives it back below,
    // because this widget is not in the fixture's list.
    created->addReference();
    auto* widget = dynamic_cast<ObjectValueWidget*> (created);
    ASSERT_NE (widget, nullptr);
    EXPECT_EQ (widget->getClass(), generated);
    EXPECT_EQ (widget->getTarget(), nullptr);
    EXPECT_EQ (widget->getTargetClass(), zek::ColorClass::getInstance()) << "from the attribute while no target resolves";
    created->releaseReference (true);

    // An argument that names no class gives no generated class, so callers must expect null from
    // such a lookup.
    EXPECT_EQ (zek::findClass ("ValueWidget(NoSuchClass)"), nullptr);
}

TEST_F (ValueWidgetTest, TheAbstractBasesCreateNothing)
{
    // Abstract classes can still be found by name and asked for attributes; only createObject
    // answers null. The generated class between them is the exception, as the test above creates
    // an instance of it.
    for (auto* name : { "ObjectValueWidget", "BooleanValueWidget", "PercentageValueWidget", "ColorValueWidget", "TriggerValueWidget" })
    {
        auto* cls = zek::findClass (name);
        ASSERT_NE (cls, nullptr) << name;
        EXPECT_TRUE (cls->isAbstract()) << name;
        EXPECT_EQ (cls->createObject(), nullptr) << name;
    }

    // The boolean base carries both attributes: the class a target must convert to, and the target
    // class reported while there is no target.
    EXPECT_EQ (zek::findClass ("BooleanValueWidget")->getClassAttribute ("mustBeConvertibleTo", nullptr), zek::BooleanClass::getInstance());
    EXPECT_EQ (zek::findClass ("BooleanValueWidget")->getClassAttribute ("target", nullptr), zek::BooleanClass::getInstance());
    EXPECT_EQ (zek::findClass ("PercentageValueWidget")->getClassAttribute ("mustBeConvertibleTo", nullptr), zek::PercentageClass::getInstance());
}

TEST_F (ValueWidgetTest, EachBaseAcceptsItsTargetClasses)
{
    auto* boolean = make<TestBooleanWidget> ("TestBooleanWidget", nullptr);
    auto* percentage = make<TestPercentageWidget> ("TestPercentageWidget", nullptr);
    auto* color = make<TestColorWidget> ("TestColorWidget", nullptr);
    auto* trigger = make<TestTriggerWidget> ("TestTriggerWidget", nullptr);
    // make() ends in a dynamic_cast, so a wrong or missing class shows up as null. The assertion
    // leaves the test before the table below could use such a pointer.
    ASSERT_TRUE (boolean != nullptr && percentage != nullptr && color != nullptr && trigger != nullptr);

    // A colour widget takes Color and ColorWithAlpha but not DerivedColor, although that derives
    // from ColorWithAlpha, so inheritance alone is not enough. The boolean widget does take a
    // class other than Boolean, namely ActivationState.
    const struct { ObjectValueWidget* widget; const char* cls; bool accepted; } cases[] =
    {
        { color,      "Color",           true  },
        { color,      "ColorWithAlpha",  true  },
        { color,      "DerivedColor",    false },
        { color,      "Trigger",         false },
        { trigger,    "Trigger",         true  },
        { trigger,    "Boolean",         false },
        { boolean,    "Boolean",         true  },
        { boolean,    "ActivationState", true  },
        { boolean,    "Color",           false },
        { percentage, "Percentage",      true  },
        { percentage, "Color",           false },
    };

    for (auto& c : cases)
        EXPECT_EQ (c.widget->hasTargetClass (zek::findClass (c.cls)), c.accepted) << c.widget->getClassName() << " " << c.cls;

    EXPECT_FALSE (color->hasTargetClass (nullptr));
}

TEST_F (ValueWidgetTest, AColourOrTriggerWidgetOnAnotherClassHasNoTarget)
{
    // The targets are real objects of the wrong class, so the widgets must drop them instead of
    // editing them through a wrong type.
    auto* color = make<TestColorWidget> ("TestColorWidget", &holder->flag);
    auto* trigger = make<TestTriggerWidget> ("TestTriggerWidget", &holder->color);
    ASSERT_TRUE (color != nullptr && trigger != nullptr);

    EXPECT_FALSE (color->hasTarget());
    EXPECT_FALSE (trigger->hasTarget());

    // The whole edit sequence has to be harmless without a target. Red or a true flag would differ
    // from the initial black and false, so a stray write would be seen.
    color->beginLiveEdit();
    color->setColour (juce::Colours::red, true);
    trigger->trigTarget();
    EXPECT_FALSE (holder->flag.getValue());
    EXPECT_TRUE (holder->color.isBlack());
    EXPECT_TRUE (steps().isEmpty());

    // Starting from zero shows that 80 and 20 are set by the call, which needs no target to give a
    // size.
    int width = 0, height = 0;
    color->computeDefaultSize (width, height);
    EXPECT_EQ (width, 80);
    EXPECT_EQ (height, 20);
}

//==============================================================================
TEST_F (ValueWidgetTest, ABooleanWidgetEnablesAndDisablesAsNamedSteps)
{
    auto* widget = make<TestBooleanWidget> ("TestBooleanWidget", &holder->flag);
    ASSERT_NE (widget, nullptr);
    EXPECT_FALSE (widget->getValue());

    widget->setValue (true);
    EXPECT_TRUE (holder->flag.getValue());
    EXPECT_TRUE (widget->getValue());
    widget->setValue (false);
    EXPECT_FALSE (holder->flag.getValue());

    // The expected texts are built from the flag's own name, so they hold whatever name the space
    // gives it.
    const auto name = holder->flag.getName();
    const auto texts = steps();
    ASSERT_EQ (texts.size(), 2);
    EXPECT_EQ (texts[0], "Enable " + name);
    EXPECT_EQ (texts[1], "Disable " + name);

    // One undo takes back only the last step, "Disable", which leaves the flag as "Enable" had set
    // it.
    service.history.undo();
    EXPECT_TRUE (holder->flag.getValue());
}

TEST_F (ValueWidgetTest, WithoutTargetGettersAnswerNothingAndSettersDoNothing)
{
    auto* boolean = make<TestBooleanWidget> ("TestBooleanWidget", nullptr);
    auto* percentage = make<TestPercentageWidget> ("TestPercentageWidget", nullptr);
    ASSERT_TRUE (boolean != nullptr && percentage != nullptr);

    EXPECT_FALSE (boolean->getValue());
    EXPECT_EQ (percentage->getValue(), 0.0);
    boolean->setValue (true);
    // Both paths are tried, the intermediate one and the final one, since either could reach for
    // the missing target.
    percentage->setValue (0.5, false);
    percentage->setValue (0.7, true);
    EXPECT_TRUE (steps().isEmpty());
}

TEST_F (ValueWidgetTest, ADragIsOneStepThatUndoesToTheValueBeforeIt)
{
    auto* widget = make<TestPercentageWidget> ("TestPercentageWidget", &holder->amount);
    ASSERT_NE (widget, nullptr);
    EXPECT_DOUBLE_EQ (widget->getValue(), 0.2);

    // The first intermediate call has to remember 0.2 before it overwrites the amount; the later
    // ones must not replace that start with 0.3 or 0.5.
    for (auto v : { 0.3, 0.5, 0.7 })
        widget->setValue (v, false);

    EXPECT_DOUBLE_EQ (holder->amount.getValue(), 0.7) << "intermediate steps are applied";
    EXPECT_TRUE (steps().isEmpty()) << "and not recorded";

    widget->setValue (0.8, true);
    EXPECT_DOUBLE_EQ (holder->amount.getValue(), 0.8);
    ASSERT_EQ (steps().size(), 1);
    EXPECT_TRUE (steps()[0].startsWith ("Set ")) << steps()[0];
    // The description gives the fraction as a percentage with three decimals, so 0.8 reads as
    // 80.000.
    EXPECT_TRUE (steps()[0].endsWith (" to 80.000")) << steps()[0];

    service.history.undo();
    EXPECT_DOUBLE_EQ (holder->amount.getValue(), 0.2) << "undo goes back to where the drag started";

    // A click after the drag is a step of its own, from the value it finds.
    widget->setValue (1.5, true);
    EXPECT_DOUBLE_EQ (holder->amount.getValue(), 1.0) << "clamped";
    // The first undo had put the amount back to 0.2, so that is the value this click found and
    // returns to.
    service.history.undo();
    EXPECT_DOUBLE_EQ (holder->amount.getValue(), 0.2);
}

TEST_F (ValueWidgetTest, AReadOnlyTargetIsLeftAlone)
{
    // ValueHolderClass declares this variable read-only, and the widget must respect that for
    // intermediate and final values alike.
    auto* widget = make<TestPercentageWidget> ("TestPercentageWidget", &holder->locked);
    ASSERT_NE (widget, nullptr);
    EXPECT_FALSE (widget->lastEditable);

    widget->setValue (0.9, false);
    widget->setValue (0.9, true);
    EXPECT_DOUBLE_EQ (holder->locked.getValue(), 0.3);
    EXPECT_TRUE (steps().isEmpty());
}

TEST_F (ValueWidgetTest, AColourEditIsOneStepThatUndoesToTheColourBeforeIt)
{
    // Written directly to the object and not through a widget, this colour leaves no step, as the
    // empty history after the loop confirms.
    holder->colorWithAlpha.setColour (juce::Colour (0xff102030));
    auto* widget = make<TestColorWidget> ("TestColorWidget", &holder->colorWithAlpha);
    ASSERT_NE (widget, nullptr);
    const auto before = holder->colorWithAlpha.getColour();

    // A colour edit is opened explicitly, which fixes the start colour; it stays open until
    // setColour is called with true.
    widget->beginLiveEdit();
    EXPECT_TRUE (widget->isEditing());

    // Red runs from 0 to 180 in steps of 20, which stays within a byte, so ten different colours
    // are applied without a record.
    for (int i = 0; i < 10; ++i)
        widget->setColour (juce::Colour ((juce::uint8) (i * 20), 40, 60, (juce::uint8) 200), false);

    EXPECT_TRUE (steps().isEmpty());

    // The alpha of 0x80 must survive, because the target is a ColorWithAlpha. The description
    // shows the same value in hex with alpha first.
    const auto chosen = juce::Colour (0x80a0b0c0);
    widget->setColour (chosen, true);
    EXPECT_FALSE (widget->isEditing());
    EXPECT_EQ (holder->colorWithAlpha.getColour(), chosen);
    ASSERT_EQ (steps().size(), 1);
    EXPECT_TRUE (steps()[0].endsWith (" to 80a0b0c0")) << steps()[0];

    // Undo has to skip the ten intermediate colours and land on 0xff102030, and redo has to
    // restore the chosen colour with its alpha.
    service.history.undo();
    EXPECT_EQ (holder->colorWithAlpha.getColour(), before);
    service.history.redo();
    EXPECT_EQ (holder->colorWithAlpha.getColour(), chosen);
}

TEST_F (ValueWidgetTest, AStartValueNeverGoesToAnotherTarget)
{
    holder->color.setColour (juce::Colours::red);
    holder->colorWithAlpha.setColour (juce::Colours::blue);
    auto* widget = make<TestColorWidget> ("TestColorWidget", &holder->color);
    ASSERT_NE (widget, nullptr);

    widget->beginLiveEdit();
    // The target changes while an edit that began at red is open. That start must be dropped, or
    // undoing the green would write red into an object that was blue.
    widget->setTarget (&holder->colorWithAlpha, true);
    widget->setColour (juce::Colours::green, true);
    EXPECT_EQ (holder->colorWithAlpha.getColour(), juce::Colours::green);

    service.history.undo();
    EXPECT_EQ (holder->colorWithAlpha.getColour(), juce::Colours::blue) << "not the red of the first target";
    EXPECT_EQ (holder->color.getColour(), juce::Colours::red);
}

TEST_F (ValueWidgetTest, AColourDescriptionHasNoLeadingZeros)
{
    auto* widget = make<TestColorWidget> ("TestColorWidget", &holder->color);
    ASSERT_NE (widget, nullptr);

    // The description comes from the colour as passed in, 0x000000ff, whose hex without padding is
    // just ff. The stored colour is made opaque, so describing that one would have given ff0000ff.
    widget->setColour (juce::Colour (0x000000ff), true);
    ASSERT_EQ (steps().size(), 1);
    EXPECT_TRUE (steps()[0].endsWith (" to ff")) << steps()[0];
    EXPECT_EQ (holder->color.getColour(), juce::Colour (0xff0000ff)) << "an opaque colour keeps no alpha";
}

TEST_F (ValueWidgetTest, TrigTargetFiresOnceAsAStepNamedAfterTheTriggerAndItsOwner)
{
    auto* widget = make<TestTriggerWidget> ("TestTriggerWidget", &holder->fire);
    ASSERT_NE (widget, nullptr);

    widget->trigTarget();
    EXPECT_EQ (holder->fire.getCount(), 1);
    ASSERT_EQ (steps().size(), 1);
    EXPECT_EQ (steps()[0], holder->fire.getName() + " " + holder->getName());

    // A trigger without owner is described by its own name.
    auto* loose = zek::findClass ("Trigger")->createObject();
    loose->addReference();
    RecordingAccessor accessor;
    auto* looseWidget = make<TestTriggerWidget> ("TestTriggerWidget", loose);
    ASSERT_NE (looseWidget, nullptr);
    looseWidget->setAccessor (&accessor);
    looseWidget->trigTarget();
    ASSERT_EQ (accessor.names.size(), 1);
    EXPECT_EQ (accessor.names[0], "Trig " + loose->getName());
    // RecordingAccessor passes the assignment on after noting the name, so the trigger still
    // fires, and exactly once.
    EXPECT_EQ (dynamic_cast<zek::Trigger*> (loose)->getCount(), 1);
    // The widget stays in the fixture's list beyond this test body, so it lets go of the trigger
    // before the last use of it is given up.
    looseWidget->clearTarget (true);
    loose->releaseReference (true);
}

//==============================================================================
TEST_F (ValueWidgetTest, RepointingTheTargetVariableMovesTheObservation)
{
    auto* widget = make<TestPercentageWidget> ("TestPercentageWidget", &holder->amount);
    ASSERT_NE (widget, nullptr);
    EXPECT_EQ (widget->numTargetChanges, 1) << "updated once when instantiated";
    EXPECT_TRUE (widget->lastEditable);

    // The value is set on the object itself, so the refresh can only come from the widget
    // observing its target.
    holder->amount.setValue (0.4);
    EXPECT_EQ (widget->numTargetChanges, 2) << "a change of the target refreshes the widget";

    auto* variable = widget->findVariable ("target");
    ASSERT_EQ (variable, &widget->getTargetPointer()) << "the reflected variable is the attachable's pointer";
    EXPECT_EQ (widget->getVariableDeclaration (*variable)->getDeclaredClass(), zek::findClass ("ObjectWeakPointer"));

    // Setting the pointer directly, without setTarget, must have the same effect: observation and
    // editability move to the new object.
    widget->getTargetPointer().set (&holder->locked, true);
    EXPECT_EQ (widget->getTarget(), &holder->locked);
    EXPECT_FALSE (widget->lastEditable) << "editability follows the new target";
    // The count is taken after the switch, so the check below does not depend on how many
    // refreshes the switch itself caused.
    const auto changes = widget->numTargetChanges;

    holder->amount.setValue (0.6);
    EXPECT_EQ (widget->numTargetChanges, changes) << "the old target is no longer observed";

    // With neither a target nor a target attribute the target class falls back to Object, unlike
    // the generated colour class, which answers Color.
    widget->clearTarget (true);
    EXPECT_EQ (widget->getTarget(), nullptr);
    EXPECT_EQ (widget->getTargetClass(), zek::findClass ("Object")) << "TestPercentageWidget has no target attribute";
}

TEST_F (ValueWidgetTest, CreationByClassNameAnswersNullForUnknownOrNonWidgetClasses)
{
    EXPECT_EQ (createValueWidgetByClassName ("NoSuchWidget", &holder->flag, nullptr), nullptr);
    // ValueHolder is a registered class that can be created, but it is no widget, so the answer is
    // null just as for an unknown name.
    EXPECT_EQ (createValueWidgetByClassName ("ValueHolder", &holder->flag, nullptr), nullptr);
    EXPECT_EQ (instantiateValueWidget (nullptr, &holder->flag, nullptr), nullptr);

    auto* widget = createValueWidgetByClassName ("TestBooleanWidget", &holder->flag, holder);
    ASSERT_NE (widget, nullptr);
    widget->addReference();
    EXPECT_EQ (widget->getParent(), holder);
    EXPECT_EQ (widget->getTarget(), &holder->flag);
    widget->releaseReference (true);

    EXPECT_TRUE (isColorObject (&holder->colorWithAlpha));
    EXPECT_FALSE (isColorObject (&holder->flag));
    EXPECT_TRUE (isTriggerObject (&holder->fire));
    EXPECT_FALSE (isTriggerObject (nullptr));
}

TEST_F (ValueWidgetTest, TheLookAndFeelChoosesTheDefaultAndToolbarWidgets)
{
    EXPECT_EQ (createDefaultValueWidget (holder, nullptr), nullptr) << "JUCE's own look-and-feel chooses nothing";

    FloxLookAndFeel lookAndFeel;
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);

    // Both functions share one signature and must give the same result here: a widget of the class
    // registered as ValueHolderDefaultWidget, already pointing at the holder.
    for (auto* create : { &createDefaultValueWidget, &createToolbarWidget })
    {
        auto* widget = create (holder, nullptr);
        ASSERT_NE (widget, nullptr);
        widget->addReference();
        EXPECT_EQ (widget->getClass(), zek::findClass ("ValueHolderDefaultWidget"));
        EXPECT_EQ (widget->getTarget(), holder);
        widget->releaseReference (true);
    }

    EXPECT_EQ (createDefaultValueWidget (nullptr, nullptr), nullptr);
    EXPECT_EQ (createEditorWidget (&holder->text, nullptr), nullptr) << "no editor class is registered";

    // The look-and-feel is a local object, so it must stop being the default before it is
    // destroyed. Resetting it also restores the state that the first expectation of this test
    // relies on.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

} // namespace
} // namespace flox::test
