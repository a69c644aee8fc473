/*
 * Drives the value-widget templates through small widget classes registered by name, checking
 * typed targets, content lifetime, default sizes, saved state, right-click menus, stacks and the
 * in-place text editor. The fixture adds TemplateTestLibrary first, so makeOn can create a widget
 * by class name on one of the holder's variables or on no target. The widgets log or count their
 * callbacks, and the tests compare order and counts around initialize, updateTarget and
 * deinitialize. The log and the menu count are shared by all tests, so the fixture resets them and
 * tests clear them again just before the step they measure.
 */
#include "Flox/Core/Tests/ValueWidgetTestSupport.h"
#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Core/JuceBasedValueWidget.h"
#include "Flox/Core/StackBasedValueWidget.h"
#include "Flox/Core/TextEditorOwnerWidget.h"
#include "Flox/Core/WidgetBasedValueWidget.h"
#include "Flox/Core/WidgetState.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Core/ExecutionContext.h"

namespace flox::test
{
namespace
{

/** What the template test widgets did, in order. */
juce::StringArray templateLog;

/** Runs the message loop until done() holds or two seconds went by (sanitizers on a loaded machine). */
template <class Condition>
bool pumpTemplateLoopUntil (Condition done)
{
    const auto end = juce::Time::getMillisecondCounter() + 2000;

    // The loop runs in slices of 5 ms, so the condition is looked at again soon after a message
    // was handled and a quick test does not wait the full time.
    while (! done() && juce::Time::getMillisecondCounter() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

    // Asked once more after the loop, so a condition that came true during the last slice still
    // counts although the time is up.
    return done();
}

//==============================================================================
/** The content of the widget-based test widgets: a widget of 40 x 16 with a state, that notes being
    built, torn down and laid out, and which children's default sizes changed. */
class TemplateContent : public LegacyWidget
{
public:
    // Reflected as "state" by TemplateContentClass, which lets the state test write 7 in one
    // widget and find it again in another.
    zek::Integer state;

    void initializeContent() override       { templateLog.add ("content built"); }
    void deinitializeContent() override     { templateLog.add ("content torn down"); }
    void resized() override                 { templateLog.add ("content resized"); }
    void computeDefaultSize (int& width, int& height) override  { width = 40; height = 16; }
    juce::String getDefaultCaption() const override             { return "from the content"; }
    void childDefaultSizeChangedCallback (Widget& child) override   { childrenResized.push_back (&child); }

    // Filled when this content serves as the parent of a value widget. The pointers are kept for
    // comparison and own nothing.
    std::vector<Widget*> childrenResized;
};

/** A widget-based value widget of Booleans; its targetChanged notes whether the content is shown. */
class TemplateWidgetBased : public WidgetBasedValueWidget<zek::Boolean, TemplateContent>
{
public:
    void targetChanged() override
    {
        // Both halves are needed: content that is initialized but not yet a child, or the other
        // way round, is logged as absent. A logged "shown" therefore proves that the content was
        // complete when targetChanged came.
        const bool shown = widget.isInitialized() && widget.getParentComponent() == this;
        templateLog.add (juce::String ("targetChanged, content ") + (shown ? "shown" : "absent"));
    }
};

/** The same, with the content declared as its variable "content". */
class TemplateDeclaredContent : public TemplateWidgetBased {};

//==============================================================================
/** Counts the components alive. */
struct TemplateCountedComponent : public juce::Component
{
    TemplateCountedComponent()              { ++alive; }
    ~TemplateCountedComponent() override    { --alive; }
    // One count for the whole program, which the fixture does not reset. A component left over
    // from an earlier test would make the expected count of 1 come out as 2.
    static inline int alive = 0;
};

/** A JUCE-based value widget of percentages that notes its calls. */
class TemplateJuceBased : public JuceBasedValueWidget<zek::Percentage, TemplateCountedComponent>
{
public:
    // Turned on by the test after two ordinary rounds, to make createComponent return null on the
    // same widget that had a component before.
    bool makeNoComponent = false;
    int numDestroyed = 0;

    TemplateCountedComponent* createComponent() override
    {
        return makeNoComponent ? nullptr : new TemplateCountedComponent();
    }

    void destroyComponent (TemplateCountedComponent* old) override
    {
        // Counts the calls, while TemplateCountedComponent::alive counts the objects. The two
        // together show that the component was handed over once and that the base, called next,
        // really disposed of it.
        ++numDestroyed;
        JuceBasedValueWidget::destroyComponent (old);
    }

    void setupComponent (TemplateCountedComponent& newComponent) override
    {
        templateLog.add ("setup");
        JuceBasedValueWidget::setupComponent (newComponent);
    }

    void targetChanged() override
    {
        // Logs whether the component can already be reached, since a targetChanged that comes
        // before it exists would have nothing to show the value in.
        templateLog.add (juce::String ("targetChanged ") + (getContentComponent() != nullptr ? "with component" : "without component"));
    }

    void editabilityChanged (bool editable) override
    {
        // Written as 1 or 0, so an editable target gives the entry "editable 1". The base is still
        // called, because the test of the enabled state uses this class and looks at the
        // template's own reaction.
        templateLog.add ("editable " + juce::String ((int) editable));
        JuceBasedValueWidget::editabilityChanged (editable);
    }
};

//==============================================================================
/** Targets of two unrelated classes, each with a menu that counts how often it is opened. */
class TemplateSample : public zek::Object {};
class TemplateOther : public zek::Object {};

// fill adds no entries; being called is the whole result. The counter belongs to this base, so a
// menu opened for either target class raises the same number and a wrong menu cannot go unnoticed.
struct TemplateCountingMenu : public ObjectMenu
{
    void fill (ObjectMenuBuilder&) override   { ++opened; }
    static inline int opened = 0;
};

// Two separate types, so that each can be registered as a class of its own. Nothing in them refers
// to a target class; the registered names, such as TemplateSample and TemplateSampleMenu, are all
// that pairs them here.
struct TemplateSampleMenu : public TemplateCountingMenu {};
struct TemplateOtherMenu : public TemplateCountingMenu {};

/** A JUCE-based value widget of samples over a plain component. */
class TemplateSampleWidget : public JuceBasedValueWidget<TemplateSample, juce::Component>
{
public:
    juce::Component* createComponent() override     { return new juce::Component(); }
};

//==============================================================================
/** A widget that stretches in a value widget's stack: its class derives from one named there. */
class TemplateStretchingBase : public LegacyWidget {};
// The C++ base matters less than the registered one: the stretching rule asks the zek class
// whether it inherits from TemplateStretchingBase, so TemplateStretchingClass has to name that
// base too.
class TemplateStretching : public TemplateStretchingBase {};
class TemplatePlainChild : public LegacyWidget {};

/** A stack of percentages: fillStack adds a stretching and a plain child. */
class TemplateStack : public StackBasedValueWidget<zek::Percentage>
{
public:
    int numTargetChanges = 0;
    int numEditabilityChanges = 0;
    // Gets one entry for each call of fillStack. Its size tells whether the row was filled again,
    // and its last entry which target it was filled from; the targets are not owned.
    std::vector<zek::Percentage*> filledFrom;

    void fillStack (zek::Percentage& target) override
    {
        filledFrom.push_back (&target);
        // The order counts: the stack test reads the stretching child at index 0 and the plain one
        // at index 1. Both are created through their registered classes, because the stretching
        // rule looks at the class of a child.
        addToStack (dynamic_cast<Widget*> (zek::findClass ("TemplateStretching")->createObject()));
        addToStack (dynamic_cast<Widget*> (zek::findClass ("TemplatePlainChild")->createObject()));
    }

    void targetChanged() override                   { ++numTargetChanges; }
    void editabilityChanged (bool) override         { ++numEditabilityChanges; }
};

//==============================================================================
/** A text-editor owner over a JUCE-based widget of any object: the text it is given is noted. */
class TemplateTextOwner : public TextEditorOwnerWidget<JuceBasedValueWidget<zek::Object, juce::Component>>
{
public:
    juce::Component* createComponent() override     { return new juce::Component(); }
    // The text is noted and not put into the target, so the test sees exactly what the editor
    // handed over and how often.
    void textEntered (const juce::String& text) override   { entered.add (text); }
    juce::StringArray entered;
};

//==============================================================================
template <class Type, int id>
struct TemplateTestClass : public zek::CppClassOf<Type, TemplateTestClass<Type, id>>
{
    // Passes on the name of the zek base class, such as "ValueWidget(Boolean)", and the declared
    // variables, none by default. Each id makes a separate instantiation, even for a Type that is
    // already used, so every class here takes its own number.
    TemplateTestClass (const char* base, std::vector<zek::VariableSpec> variables = {})
        : zek::CppClassOf<Type, TemplateTestClass<Type, id>> ({ base, false, {}, std::move (variables) }) {}
};

struct TemplateContentClass : TemplateTestClass<TemplateContent, 1>
{
    TemplateContentClass() : TemplateTestClass ("LegacyWidget", { ZEK_VARIABLE (TemplateContent, state, "Integer", false) }) {}
};

struct TemplateWidgetBasedClass : TemplateTestClass<TemplateWidgetBased, 2>
{
    TemplateWidgetBasedClass() : TemplateTestClass ("ValueWidget(Boolean)") {}
};

struct TemplateDeclaredContentClass : TemplateTestClass<TemplateDeclaredContent, 3>
{
    // Hands out the address of the widget member itself, not a copy, so loading "content" changes
    // the content in place. The static_cast is unchecked and relies on being called with objects
    // of this class. Declaring the member here is what moves its saved entry from "widget" to
    // "content".
    TemplateDeclaredContentClass() : TemplateTestClass ("ValueWidget(Boolean)", {
        zek::VariableSpec { "TemplateContent", "content",
                            [] (zek::Object& o) -> zek::Object* { return &static_cast<TemplateDeclaredContent&> (o).widget; },
                            false } }) {}
};

struct TemplateJuceBasedClass : TemplateTestClass<TemplateJuceBased, 4>        { TemplateJuceBasedClass() : TemplateTestClass ("ValueWidget(Percentage)") {} };
struct TemplateSampleClass : TemplateTestClass<TemplateSample, 5>              { TemplateSampleClass() : TemplateTestClass ("Object") {} };
struct TemplateOtherClass : TemplateTestClass<TemplateOther, 6>                { TemplateOtherClass() : TemplateTestClass ("Object") {} };
struct TemplateSampleMenuClass : TemplateTestClass<TemplateSampleMenu, 7>      { TemplateSampleMenuClass() : TemplateTestClass ("ObjectMenu") {} };
struct TemplateOtherMenuClass : TemplateTestClass<TemplateOtherMenu, 8>        { TemplateOtherMenuClass() : TemplateTestClass ("ObjectMenu") {} };
struct TemplateSampleWidgetClass : TemplateTestClass<TemplateSampleWidget, 9>  { TemplateSampleWidgetClass() : TemplateTestClass ("ValueWidget(TemplateSample)") {} };
struct TemplateStackClass : TemplateTestClass<TemplateStack, 10>               { TemplateStackClass() : TemplateTestClass ("ValueWidget(Percentage)") {} };
struct TemplatePlainChildClass : TemplateTestClass<TemplatePlainChild, 11>     { TemplatePlainChildClass() : TemplateTestClass ("LegacyWidget") {} };
struct TemplateTextOwnerClass : TemplateTestClass<TemplateTextOwner, 12>       { TemplateTextOwnerClass() : TemplateTestClass ("ValueWidget(Object)") {} };
// The registered C++ type has to be the very CountingWidget instantiation that readTemplateCounts
// casts to; with another type the cast gives null and the counts stay at zero.
struct TemplateTypedBooleanClass : TemplateTestClass<CountingWidget<ValueWidget<zek::Boolean>>, 13>       { TemplateTypedBooleanClass() : TemplateTestClass ("ValueWidget(Boolean)") {} };
struct TemplateTypedPercentageClass : TemplateTestClass<CountingWidget<ValueWidget<zek::Percentage>>, 14> { TemplateTypedPercentageClass() : TemplateTestClass ("ValueWidget(Percentage)") {} };

/** The stretching child's class derives from a class the stack's stretching rule names. */
struct TemplateStretchingBaseClass : TemplateTestClass<TemplateStretchingBase, 15>
{
    TemplateStretchingBaseClass() : TemplateTestClass ("LegacyWidget") {}
};

struct TemplateStretchingClass : zek::CppClassOf<TemplateStretching, TemplateStretchingClass>
{
    TemplateStretchingClass() : CppClassOf ({ "TemplateStretchingBase", false }) {}
};

class TemplateTestLibrary : public zek::Library
{
public:
    // These names are what makeOn, findClass and the base names above look up. A renamed entry has
    // to be renamed in those strings as well, which the compiler does not check.
    TemplateTestLibrary()
    {
        addClass<TemplateContentClass> ("TemplateContent");
        addClass<TemplateWidgetBasedClass> ("TemplateWidgetBased");
        addClass<TemplateDeclaredContentClass> ("TemplateDeclaredContent");
        addClass<TemplateJuceBasedClass> ("TemplateJuceBased");
        addClass<TemplateSampleClass> ("TemplateSample");
        addClass<TemplateOtherClass> ("TemplateOther");
        addClass<TemplateSampleMenuClass> ("TemplateSampleMenu");
        addClass<TemplateOtherMenuClass> ("TemplateOtherMenu");
        addClass<TemplateSampleWidgetClass> ("TemplateSampleWidget");
        addClass<TemplateStackClass> ("TemplateStack");
        addClass<TemplatePlainChildClass> ("TemplatePlainChild");
        addClass<TemplateTextOwnerClass> ("TemplateTextOwner");
        addClass<TemplateTypedBooleanClass> ("TemplateTypedBoolean");
        addClass<TemplateTypedPercentageClass> ("TemplateTypedPercentage");

        addClass<TemplateStretchingBaseClass> ("TemplateStretchingBase");
        addClass<TemplateStretchingClass> ("TemplateStretching");
    }

    // The fixture's destructor removes the library by this same text, so the two strings have to
    // change together.
    juce::String getLibraryName() const override    { return "ValueWidgetTemplateTests"; }
};

//==============================================================================
/** The value-widget fixture with the template test classes, the flox look-and-feel (menus come
    from it) and two targets of unrelated classes. */
class ValueWidgetTemplateTest : public ValueWidgetTest
{
protected:
    ValueWidgetTemplateTest()
    {
        // The library has to be in place before the first findClass, since TemplateSample and
        // TemplateOther are found through it. The log and the menu count are reset last, so
        // nothing from this set-up or from an earlier test is left in them.
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<TemplateTestLibrary>());
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        sample = hold (zek::findClass ("TemplateSample")->createObject());
        other = hold (zek::findClass ("TemplateOther")->createObject());
        templateLog.clear();
        TemplateCountingMenu::opened = 0;
    }

    ~ValueWidgetTemplateTest() override
    {
        // Released from the last held to the first, so widgets go before the sample and other
        // targets they were put on, which are held first. This comes before the library is
        // removed, while the classes of these objects still exist.
        for (auto it = held.rbegin(); it != held.rend(); ++it)
            (*it)->releaseReference (true);

        // The look-and-feel is a member and dies right after this body, so JUCE must stop pointing
        // at it first. Null brings back JUCE's built-in default.
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

        // Asked for without creating, so that clean-up does not build a new top-level library just
        // to take something out of it. Default objects are reset while the classes of this library
        // are still registered.
        if (auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating())
        {
            topLevel->resetDefaultObjects();
            topLevel->removeLibrary ("ValueWidgetTemplateTests");
        }
    }

    // Takes one reference, which the destructor gives back, so a test never releases what went
    // through here. Null is recorded as a failure but returned as it is, and the test goes on;
    // callers check the result before they use it.
    zek::Object* hold (zek::Object* object)
    {
        EXPECT_NE (object, nullptr);

        if (object != nullptr)
        {
            object->addReference();
            held.push_back (object);
        }

        return object;
    }

    /** A widget of the class on target, updated, held until the end of the test. */
    template <class WidgetType>
    WidgetType* makeOn (const juce::String& className, zek::Object* target)
    {
        // hold returns a plain object, so the cast checks that the class name really gave the C++
        // type the test asked for. A mismatch gives null, but the widget stays held and is still
        // released at the end.
        auto* widget = hold (instantiateValueWidget (zek::findClass (className), target, nullptr));
        auto* typed = dynamic_cast<WidgetType*> (widget);
        EXPECT_NE (typed, nullptr) << className;
        return typed;
    }

    // Builds the event by hand, so mouseUp can be called with no real mouse: one click without
    // dragging, pressed and released at (5, 5), with the component as both receiver and origin.
    // The point lies inside the 50 x 20 widget of the menu test.
    static juce::MouseEvent releaseOf (juce::Component& component, juce::ModifierKeys::Flags button)
    {
        const juce::Point<float> at (5.0f, 5.0f);
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys (button),
                                 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component, now, at, now, 1, false);
    }

    FloxLookAndFeel lookAndFeel;
    std::vector<zek::Object*> held;
    zek::Object* sample = nullptr;
    zek::Object* other = nullptr;
};

//==============================================================================
struct TemplateCounts { int targetChanges = 0, editabilityChanges = 0; bool lastEditable = false; };

// Fills counts and returns true only when the widget is the counting widget for Target. Otherwise
// counts is left untouched, which lets the caller try one type after the other on the same
// variable.
template <class Target>
bool readTemplateCounts (ObjectValueWidget& widget, TemplateCounts& counts)
{
    auto* counting = dynamic_cast<CountingWidget<ValueWidget<Target>>*> (&widget);

    if (counting != nullptr)
        counts = { counting->numTargetChanges, counting->numEditabilityChanges, counting->lastEditable };

    return counting != nullptr;
}

// Tries Boolean first and Percentage only when that does not fit. A widget that is neither gives
// zeros and false, so a further target type needs its own attempt here.
TemplateCounts templateCountsOf (ObjectValueWidget& widget)
{
    TemplateCounts counts;

    if (! readTemplateCounts<zek::Boolean> (widget, counts))
        readTemplateCounts<zek::Percentage> (widget, counts);

    return counts;
}

TEST_F (ValueWidgetTemplateTest, ATypedValueWidgetTakesATargetOfAnotherClassAsNone)
{
    auto* booleanWidget = makeOn<CountingWidget<ValueWidget<zek::Boolean>>> ("TemplateTypedBoolean", nullptr);
    auto* percentageWidget = makeOn<CountingWidget<ValueWidget<zek::Percentage>>> ("TemplateTypedPercentage", nullptr);
    ASSERT_TRUE (booleanWidget != nullptr && percentageWidget != nullptr);

    // typed says whether the target counts as one for this widget, and editable what the widget is
    // then told. The two differ for holder->locked: it is a percentage, so it is accepted and
    // shown once, but reported as not editable.
    struct Case { ObjectValueWidget* widget; zek::Object* target; bool typed; bool editable; };
    const Case cases[] =
    {
        { booleanWidget,    &holder->flag,   true,  true  },
        { booleanWidget,    &holder->color,  false, false },
        { booleanWidget,    &holder->amount, false, false },
        { booleanWidget,    nullptr,         false, false },
        { percentageWidget, &holder->amount, true,  true  },
        { percentageWidget, &holder->locked, true,  false },
        { percentageWidget, &holder->flag,   false, false },
    };

    for (auto& c : cases)
    {
        const auto label = (c.target != nullptr ? c.target->getName() : juce::String ("no target")) + " on "
                           + c.widget->getClass()->getName();
        c.widget->setTarget (c.target, false);

        // Read after setTarget, so the difference covers updateTarget alone. For holder->flag on
        // the Boolean widget it must be 1 for each of the two callbacks; for holder->color it must
        // be 0 for both.
        const auto before = templateCountsOf (*c.widget);
        c.widget->updateTarget();
        const auto after = templateCountsOf (*c.widget);

        EXPECT_EQ (c.widget->hasTarget(), c.typed) << label;
        EXPECT_EQ (after.targetChanges - before.targetChanges, c.typed ? 1 : 0) << label;
        EXPECT_EQ (after.editabilityChanges - before.editabilityChanges, c.typed ? 1 : 0) << label;

        if (c.typed)
        {
            EXPECT_EQ (after.lastEditable, c.editable) << label;
        }
    }

    // A target of another class is not editable through the typed widget, though the object is.
    booleanWidget->setTarget (&holder->color, true);
    EXPECT_FALSE (static_cast<ValueWidget<zek::Boolean>*> (booleanWidget)->isTargetEditable());
    EXPECT_EQ (static_cast<ValueWidget<zek::Boolean>*> (booleanWidget)->getTypedTarget(), nullptr);

    // Its changes do not reach targetChanged; those of a target of the class do.
    const int before = booleanWidget->numTargetChanges;
    holder->color.setRGB (0.1, 0.2, 0.3);
    EXPECT_EQ (booleanWidget->numTargetChanges, before) << "a colour is no Boolean";

    booleanWidget->setTarget (&holder->flag, true);
    // Read after the new target is set, so a call made by setTarget is not taken for one caused by
    // the value. The value is inverted rather than set to a constant, which makes it a real change
    // whatever it was before.
    const int typedBefore = booleanWidget->numTargetChanges;
    holder->flag.setValue (! holder->flag.getValue());
    EXPECT_GT (booleanWidget->numTargetChanges, typedBefore);
}

//==============================================================================
TEST_F (ValueWidgetTemplateTest, AWidgetBasedWidgetShowsItsContentBeforeTargetChangedAndRemovesIt)
{
    auto* widget = makeOn<TemplateWidgetBased> ("TemplateWidgetBased", &holder->flag);
    ASSERT_NE (widget, nullptr);
    EXPECT_EQ (widget->widget.getParent(), widget) << "the content is a child object from construction";
    EXPECT_EQ (widget->findVariable ("widget"), &widget->widget);
    EXPECT_EQ (widget->findVariable ("target"), &widget->getTargetPointer()) << "other names as the base finds them";
    EXPECT_EQ (widget->getDefaultCaption(), "from the content");

    templateLog.clear();
    widget->setBounds (0, 0, 120, 30);
    widget->initialize();
    ASSERT_TRUE (widget->isInitialized());
    // The number of layouts is left open: the log is cut at the first "content resized". From
    // "content built | content resized | targetChanged, content shown" just "content built"
    // remains, so nothing else may come before the first layout.
    EXPECT_EQ (templateLog.joinIntoString (" | ").upToFirstOccurrenceOf (" | content resized", false, false),
              "content built")
        << templateLog.joinIntoString (" | ");
    // indexOf gives -1 for a missing entry, and "content built" is at 0 by the check above. A
    // targetChanged that never came, or came without the content shown, therefore fails here as
    // well.
    EXPECT_GT (templateLog.indexOf ("targetChanged, content shown"), templateLog.indexOf ("content built"))
        << "the content is added and initialized, then the target is shown: " << templateLog.joinIntoString (" | ");
    EXPECT_EQ (widget->widget.juce::Component::getBounds(), juce::Rectangle<int> (0, 0, 120, 30));

    // A new size is given to the content; one it already has only lays it out again.
    widget->setSize (200, 40);
    EXPECT_EQ (widget->widget.juce::Component::getBounds(), juce::Rectangle<int> (0, 0, 200, 40));
    templateLog.clear();
    // Called directly, because JUCE does not call resized when setBounds gets the bounds a
    // component already has. The log must then hold exactly one layout of the content.
    widget->resized();
    EXPECT_EQ (templateLog, juce::StringArray ("content resized"));
    EXPECT_EQ (widget->widget.juce::Component::getBounds(), juce::Rectangle<int> (0, 0, 200, 40));

    templateLog.clear();
    widget->deinitialize();
    EXPECT_EQ (templateLog, juce::StringArray ("content torn down"));
    EXPECT_FALSE (widget->widget.isInitialized());
    EXPECT_EQ (widget->widget.getParentComponent(), nullptr);
    EXPECT_EQ (widget->getNumChildComponents(), 0);
}

TEST_F (ValueWidgetTemplateTest, AWidgetBasedWidgetMeasuresAsItsContentWithMarginsAndPassesChangesUp)
{
    auto* widget = makeOn<TemplateWidgetBased> ("TemplateWidgetBased", &holder->flag);
    ASSERT_NE (widget, nullptr);

    int width = 0, height = 0;
    widget->computeDefaultSize (width, height);
    EXPECT_EQ (juce::Point<int> (width, height), juce::Point<int> (40, 16));

    widget->widget.layoutOptions.leftMargin.setValue (3.0);
    widget->widget.layoutOptions.topMargin.setValue (2.0);
    // The content asks for 40 x 16, and the first measurement shows that the margins add nothing
    // by default. A left margin of 3 and a top margin of 2 then make it 40 + 3 = 43 by 16 + 2 =
    // 18.
    widget->computeDefaultSize (width, height);
    EXPECT_EQ (juce::Point<int> (width, height), juce::Point<int> (43, 18)) << "the content's margins count";

    widget->widget.layoutOptions.setFixedHeight (25.0);
    EXPECT_EQ (widget->getSizeDependency(), widget->widget.layoutOptions.getSizeDependency());

    // The content's new default size reaches the value widget's own parent.
    auto* parent = hold (zek::findClass ("TemplateContent")->createObject());
    widget->setParent (parent);
    widget->initialize();
    // The callback only leaves the trigger pending. Performing it by hand delivers the message at
    // once, so the test need not run the message loop, and the parent must then be told of the
    // value widget, not of the content inside it.
    widget->childDefaultSizeChangedCallback (widget->widget);
    ASSERT_TRUE (widget->defaultSizeChangedTrigger.isPending());
    widget->defaultSizeChangedTrigger.perform (zek::Notify::yes);
    auto& recorded = dynamic_cast<TemplateContent*> (parent)->childrenResized;
    ASSERT_EQ (recorded.size(), 1u);
    EXPECT_EQ (recorded.front(), widget);
    widget->deinitialize();
    // The parent was held after the widget, so the fixture releases it first. Detaching the widget
    // here keeps it from still naming a parent that is gone.
    widget->setParent (nullptr);
}

TEST_F (ValueWidgetTemplateTest, TheContentStateIsWrittenOnceUnderWidgetOrItsDeclaredName)
{
    zek::ExecutionContext context;

    struct Case { const char* className; const char* entry; const char* absent; };
    const Case cases[] =
    {
        { "TemplateWidgetBased",     "widget",  "content" },
        { "TemplateDeclaredContent", "content", "widget"  },
    };

    // Both classes can be handled as TemplateWidgetBased, since the declared one derives from it.
    // In its case the entry "content" must exist, "widget" must be absent and the count must be 1,
    // which shows that the same member is not written under both names.
    for (auto& c : cases)
    {
        auto* source = makeOn<TemplateWidgetBased> (c.className, &holder->flag);
        ASSERT_NE (source, nullptr) << c.className;
        source->widget.state.setValue (7);

        const auto state = exportWidgetState (*source);
        ASSERT_NE (state, nullptr) << c.className;
        const auto text = state->toText();
        auto entry = state->findVariableValue (c.entry);
        ASSERT_NE (entry, nullptr) << c.className << ": " << text;
        EXPECT_EQ (state->findVariableValue (c.absent), nullptr) << c.className << ": " << text;
        EXPECT_EQ (state->getNumVariables(), 1) << "the content once: " << text;
        EXPECT_TRUE (entry->getClass() == zek::findClass ("TemplateContent")) << text;

        // Read back into another widget of the class, the state reaches its content.
        auto* copy = makeOn<TemplateWidgetBased> (c.className, &holder->flag);
        // The copy is a new widget whose content has not been given the 7, so finding it there can
        // only come from the state just loaded.
        ASSERT_NE (copy, nullptr);
        EXPECT_TRUE (loadWidgetStateFromState (*copy, context, state)) << c.className << ": " << text;
        EXPECT_EQ (copy->widget.state.getValue(), 7) << c.className;
    }
}

//==============================================================================
TEST_F (ValueWidgetTemplateTest, AJuceBasedWidgetMakesItsComponentAtEachInitialization)
{
    auto* widget = makeOn<TemplateJuceBased> ("TemplateJuceBased", &holder->amount);
    ASSERT_NE (widget, nullptr);
    // makeOn has already updated the widget with its target, yet there is no component: it is made
    // by initialize, not by setting a target. Entries logged up to here are cleared before that
    // step.
    EXPECT_EQ (widget->getContentComponent(), nullptr);

    // Something else is already there: the component goes in front of it.
    juce::Component before;
    widget->addAndMakeVisible (before);
    widget->setBounds (0, 0, 90, 24);
    templateLog.clear();
    widget->initialize();

    auto* component = widget->getContentComponent();
    ASSERT_NE (component, nullptr);
    EXPECT_EQ (TemplateCountedComponent::alive, 1);
    EXPECT_EQ (Widget::findFromComponent (component), widget) << "the component names its widget";
    EXPECT_EQ (component->getBounds(), juce::Rectangle<int> (0, 0, 90, 24));
    EXPECT_TRUE (component->isVisible());
    // JUCE keeps children from back to front, so the last index is the frontmost. With the other
    // child added earlier, the component has to be at index 1 of 2.
    EXPECT_EQ (widget->getIndexOfChildComponent (component), widget->getNumChildComponents() - 1);
    EXPECT_EQ (templateLog, juce::StringArray ({ "setup", "targetChanged with component", "editable 1" }))
        << "the new component starts with the value, then the editability";

    widget->setSize (120, 30);
    EXPECT_EQ (component->getBounds(), juce::Rectangle<int> (0, 0, 120, 30));

    widget->deinitialize();
    EXPECT_EQ (widget->getContentComponent(), nullptr);
    EXPECT_EQ (widget->numDestroyed, 1);
    EXPECT_EQ (TemplateCountedComponent::alive, 0) << "the component is gone";
    // The one child left is the component the test added itself: the widget takes out what it made
    // and nothing else.
    EXPECT_EQ (widget->getNumChildComponents(), 1);

    // A second initialization makes a new one.
    widget->initialize();
    EXPECT_NE (widget->getContentComponent(), nullptr);
    EXPECT_EQ (TemplateCountedComponent::alive, 1);
    widget->deinitialize();
    // Taken out by hand, so the widget has no children at all and the count of 0 below speaks for
    // the missing component alone.
    widget->removeChildComponent (&before);

    // Without a component, nothing is added and nothing disposed of.
    widget->makeNoComponent = true;
    templateLog.clear();
    widget->initialize();
    EXPECT_EQ (widget->getContentComponent(), nullptr);
    EXPECT_EQ (widget->getNumChildComponents(), 0);
    EXPECT_FALSE (templateLog.contains ("setup"));
    widget->deinitialize();
    // Still 2 from the two earlier rounds: with no component made, destroyComponent is not called
    // with null.
    EXPECT_EQ (widget->numDestroyed, 2);
}

TEST_F (ValueWidgetTemplateTest, AJuceBasedWidgetIsEnabledExactlyWhileItsTargetIsEditable)
{
    struct Case { zek::Object* target; bool enabled; };
    const Case cases[] =
    {
        { &holder->amount, true  },
        { &holder->locked, false },
    };

    for (auto& c : cases)
    {
        auto* widget = makeOn<TemplateJuceBased> ("TemplateJuceBased", c.target);
        ASSERT_NE (widget, nullptr);
        // Starts from the opposite of the expected state, so the check passes only if initialize
        // really sets it. For holder->locked the widget starts enabled and has to end up disabled.
        widget->setEnabled (! c.enabled);
        widget->initialize();
        ASSERT_NE (widget->getContentComponent(), nullptr);
        EXPECT_EQ (widget->isEnabled(), c.enabled) << c.target->getName();
        EXPECT_EQ (widget->getContentComponent()->isEnabled(), c.enabled) << c.target->getName();

        // The component's own state, not only its parent's.
        widget->juce::Component::setEnabled (true);
        EXPECT_EQ (widget->getContentComponent()->isEnabled(), c.enabled) << c.target->getName();
        widget->deinitialize();
    }
}

TEST_F (ValueWidgetTemplateTest, ARightClickShowsTheMenuOnlyForATargetOfTheWidgetsClass)
{
    struct Case { zek::Object* target; juce::ModifierKeys::Flags button; int menus; };
    const Case cases[] =
    {
        { sample,  juce::ModifierKeys::rightButtonModifier, 1 },
        { sample,  juce::ModifierKeys::leftButtonModifier,  0 },
        { other,   juce::ModifierKeys::rightButtonModifier, 0 },
        { nullptr, juce::ModifierKeys::rightButtonModifier, 0 },
    };

    // Without this check the 0 expected for the other target could simply mean that it has no
    // menu. With it, the 0 can only come from the widget not taking that class as its target.
    ASSERT_NE (lookAndFeel.getMenuClass (*other), nullptr) << "the other target has a menu of its own";

    for (auto& c : cases)
    {
        auto* widget = makeOn<TemplateSampleWidget> ("TemplateSampleWidget", c.target);
        ASSERT_NE (widget, nullptr);
        widget->setBounds (0, 0, 50, 20);
        widget->initialize();
        // Reset for each case, so the expected number is that of this one click and not a running
        // total.
        TemplateCountingMenu::opened = 0;
        widget->mouseUp (releaseOf (*widget, c.button));
        EXPECT_EQ (TemplateCountingMenu::opened, c.menus)
            << (c.target != nullptr ? c.target->getClass()->getName() : juce::String ("no target")) << ", button " << (int) c.button;
        widget->deinitialize();
    }
}

//==============================================================================
/** Lends the stacks a stretching rule of this test's own classes for the time of a test, then puts
    back the one installed before (the value-widget library's). */
struct TemplateStretchingRule
{
    static bool stretches (zek::Class* cls)
    {
        // Looked up anew at each call instead of being kept, because the class goes away with the
        // library at the end of each test. An unknown base or a null class simply does not
        // stretch.
        auto* base = zek::findClass ("TemplateStretchingBase");
        return cls != nullptr && base != nullptr && cls->inheritsFrom (base);
    }

    // previous is set by its member initializer, which runs before this body, so it holds the
    // earlier rule and not the one installed here. The destructor puts it back even when a failed
    // ASSERT leaves the test early.
    TemplateStretchingRule()    { stretchesInValueWidgetStack.install (&stretches); }
    ~TemplateStretchingRule()   { stretchesInValueWidgetStack.install (previous); }

    decltype (stretchesInValueWidgetStack.get()) previous = stretchesInValueWidgetStack.get();
};

TEST_F (ValueWidgetTemplateTest, AStackIsRebuiltFromTheTargetAndShowsABadTargetOtherwise)
{
    // Has to stand before the stack is initialized, since the children are checked against the
    // rule when they are in the row. It lasts until the end of the test and so covers the later
    // rebuilds too.
    TemplateStretchingRule stretchingRule;
    auto* stack = makeOn<TemplateStack> ("TemplateStack", &holder->amount);
    ASSERT_NE (stack, nullptr);
    EXPECT_TRUE (stack->handlesNullTarget());
    EXPECT_FALSE (stack->widget.isVertical());
    EXPECT_EQ (stack->widget.margin.getValue(), 2);

    // Switched on first, so finding it off after initialize shows that the stack turned it off and
    // did not just start that way.
    stack->widget.editable.setValue (true);
    stack->setBounds (0, 0, 200, 20);
    // Set back because makeOn has already updated the widget once; the 1 expected below belongs to
    // initialize alone.
    stack->numTargetChanges = 0;
    stack->initialize();
    EXPECT_FALSE (stack->widget.editable.getValue()) << "the stack takes no drops";
    ASSERT_EQ (stack->widget.getNumWidgets(), 2);
    EXPECT_EQ (stack->filledFrom.back(), &holder->amount);
    EXPECT_EQ (stack->numTargetChanges, 1) << "the widget-based value widget's targetChanged after the content";

    // Only children of the classes named (or derived from them) stretch.
    auto& stretching = stack->widget.getWidget (0)->layoutOptions;
    // Both references point into children of the present row. The targets set further down rebuild
    // it, so they must not be used after that.
    auto& plain = stack->widget.getWidget (1)->layoutOptions;
    EXPECT_TRUE (stretching.stretchInParentHorizontal.getValue() && stretching.stretchInParentVertical.getValue());
    EXPECT_FALSE (plain.stretchInParentHorizontal.getValue() || plain.stretchInParentVertical.getValue());
    EXPECT_TRUE (stack->widget.getWidget (0)->isInitialized()) << "children of a shown stack are shown";

    // A target of another class, or none, leaves the single label "<bad target>" (the static
    // library's label); an update only rebuilds the row.
    auto* probe = hold (staticLabelMaker.callOr (nullptr, "probe"));
    ASSERT_NE (probe, nullptr);
    auto* labelClass = probe->getClass();

    struct Case { zek::Object* target; int numWidgets; bool badTarget; };
    const Case cases[] =
    {
        { &holder->flag,   1, true  },
        { nullptr,         1, true  },
        { &holder->locked, 2, false },
    };

    for (auto& c : cases)
    {
        // Compared as more than before rather than one more, because both setTarget and
        // updateTarget may fill the row again. A bad target must not reach fillStack at all, so
        // for it the size stays the same.
        const auto fills = stack->filledFrom.size();
        stack->numTargetChanges = 0;
        stack->numEditabilityChanges = 0;
        stack->setTarget (c.target, true);
        stack->updateTarget();
        const auto name = c.target != nullptr ? c.target->getName() : juce::String ("no target");

        // holder->locked gives two children although it cannot be edited: the row depends on the
        // class of the target, not on its editability. It comes last to show that the stack
        // recovers from a bad target.
        ASSERT_EQ (stack->widget.getNumWidgets(), c.numWidgets) << name;
        EXPECT_EQ (stack->numTargetChanges, 0) << name;
        EXPECT_EQ (stack->numEditabilityChanges, 0) << name;
        EXPECT_EQ (stack->filledFrom.size() > fills, ! c.badTarget) << name;

        auto* first = stack->widget.getWidget (0);
        EXPECT_EQ (first->getClass() == labelClass, c.badTarget) << name;

        if (c.badTarget)
        {
            EXPECT_EQ (first->toString(), "<bad target>") << name;
        }
    }

    stack->deinitialize();
    EXPECT_EQ (stack->widget.getNumWidgets(), 0) << "the children are cleared";
    EXPECT_FALSE (stack->widget.isInitialized());
    EXPECT_EQ (stack->getNumChildComponents(), 0);
}

//==============================================================================
TEST_F (ValueWidgetTemplateTest, TheInPlaceTextEditorAppliesOnReturnAndHidesOnEscapeOrFocusLoss)
{
    auto* widget = makeOn<TemplateTextOwner> ("TemplateTextOwner", &holder->text);
    ASSERT_NE (widget, nullptr);
    auto& editor = widget->textEditor;

    // Checked before initialize: the editor is there from construction and hidden, unlike the
    // content component, which is made later.
    EXPECT_EQ (editor.getName(), "textEditor");
    EXPECT_EQ (editor.getParentComponent(), widget);
    EXPECT_FALSE (editor.isVisible());
    EXPECT_TRUE (editor.isAlwaysOnTop());
    EXPECT_FALSE (editor.isMultiLine());
    EXPECT_FALSE (editor.isReadOnly());
    EXPECT_EQ (editor.getFont().getHeight(), 14.0f);
    EXPECT_EQ (editor.getBorder(), juce::BorderSize<int> (0));

    widget->setBounds (0, 0, 100, 20);
    widget->initialize();
    // The content component is added by initialize, after the editor, and would cover it if the
    // editor were not kept last among the children.
    EXPECT_EQ (widget->getIndexOfChildComponent (&editor), widget->getNumChildComponents() - 1)
        << "kept in front of the content component";

    // Each act calls the editor's own handler directly, so the test needs no keyboard focus and no
    // real key. All three must hide the editor; applied tells which of them also hands over the
    // text.
    struct Case { const char* what; std::function<void()> act; bool applied; };
    const Case cases[] =
    {
        { "return",     [&] { editor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)); },  true  },
        { "escape",     [&] { editor.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); },  false },
        { "focus loss", [&] { editor.focusLost (juce::Component::focusChangedDirectly); },        false },
    };

    for (auto& c : cases)
    {
        widget->entered.clear();
        editor.setVisible (true);
        // The false keeps JUCE from announcing the change, so an entry in entered can only come
        // from the act that follows.
        editor.setText ("42", false);
        c.act();

        // JUCE's editor posts its return, escape and focus-loss notices as messages, so nothing
        // has happened yet when act returns and the loop has to run first.
        EXPECT_TRUE (pumpTemplateLoopUntil ([&] { return ! editor.isVisible(); })) << c.what;
        // Runs a little longer after the editor is hidden, so a text applied late is still caught:
        // one after escape or focus loss, or a second one after return.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        EXPECT_EQ (widget->entered, c.applied ? juce::StringArray ("42") : juce::StringArray()) << c.what;
    }

    // Typing is not applied.
    widget->entered.clear();
    editor.setVisible (true);
    // Inserted as if typed, which does announce a change, unlike the setText above. The loop then
    // gets 20 ms to deliver it before the test looks that nothing was applied and the editor is
    // still open.
    editor.insertTextAtCaret ("7");
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_TRUE (widget->entered.isEmpty());
    EXPECT_TRUE (editor.isVisible());

    widget->deinitialize();
}

} // namespace
} // namespace flox::test
