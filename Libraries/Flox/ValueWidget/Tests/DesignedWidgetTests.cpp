/*
 * Checks widgets whose content tree is built at run time from a text description held as a class
 * attribute. The small classes at the top give these widgets something to bind to and a way to
 * observe the result; the fixture registers them in a library of its own, declares further
 * designed classes from text, and keeps the widgets and targets it makes until teardown. A typical
 * test declares a class, creates an instance, sets a target, calls initialize and inspects
 * getContent. importThroughDesigner instead runs the importer directly on one object. Errors and
 * warnings are collected in reports, so an empty list is a check that something stayed silent.
 */
#include "Flox/Application/FloxService.h"
#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Core/DesignedWidgetEntry.h"
#include "Flox/Core/StackLayout.h"
#include "Flox/Utilities/Button.h"
#include "Flox/Utilities/ImageButtonStyle.h"
#include "Flox/Utilities/NoTargetWidget.h"
#include "Flox/ValueWidget/DesignedObjectValueWidget.h"
#include "Flox/ValueWidget/DesignerObjectImporter.h"
#include "Flox/Core/WidgetState.h"
#include "Flox/Layout/WidgetSlot.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/StateObject.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace flox::test
{
namespace
{

/** A designed class made at run time: a base-class expression and a description text. */
class TextDesignedClass : public zek::Class
{
public:
    TextDesignedClass (juce::String base, juce::String source, juce::String origin = {})
        : baseExpression (std::move (base)), sourceText (std::move (source)), originPath (std::move (origin)) {}

    // The base is looked up from its expression at each call, so it can name a generated class
    // such as DesignedValueWidget(DesignTarget) or another class declared by a test, as
    // DerivedPanel does with ReloadedPanel.
    zek::Class* getBaseClass() override         { return resolveClassExpression (baseExpression); }
    // Instances of all these classes have the same C++ type; only the description attached to
    // their class tells them apart.
    zek::Object* createInstance() override      { return new DesignedObjectValueWidget(); }

    void declareAttributes (zek::ExecutionContext& context) override
    {
        declareAttribute (context, "floxSourceCode", sourceText);

        // Declared only when given, so a class without an origin names no file for a reload to
        // read.
        if (originPath.isNotEmpty())
            declareAttribute ("floxSourceCodeOrigin", zek::makeState (originPath));
    }

private:
    juce::String baseExpression, sourceText, originPath;
};

/** A designed widget that reaches a built widget through a variable named after its identifier. */
class DesignedWithEditor : public DesignedObjectValueWidget
{
public:
    // Matches identifier = "titleEditor" in the description below. Building the tree points it at
    // that widget, and a rebuild must point it at the new one.
    zek::ObjectWeakPointer titleEditor;
};

// The six nodes of its description are checked by position, so reordering them breaks the test of
// references. Node 0 binds to the title, 1 to nothing, 2 and 3 to the designed widget's own
// caption, 4 starts from an unknown base, and 5 is a button with three listener references, the
// middle one unresolvable. Node 2 also takes the identifier "target", which is already the name of
// something every designed widget has.
class DesignedWithEditorClass : public zek::CppClassOf<DesignedWithEditor, DesignedWithEditorClass>
{
public:
    DesignedWithEditorClass()
        : CppClassOf ({ "DesignedValueWidget(DesignTarget)", false, {}, {
            ZEK_VARIABLE (DesignedWithEditor, titleEditor, "WeakPointer(Widget)", false) } })
    {
    }

    void declareAttributes (zek::ExecutionContext& context) override
    {
        CppClassOf::declareAttributes (context);
        declareAttribute (context, "floxSourceCode",
                          "{ widget = => 'StackLayout { widgets = {"
                          "    => 'ValueWidget(String) { identifier = \"titleEditor\", target = {\"target\", \"title\"} },"
                          "    => 'ValueWidget(String) { target = {\"target\", \"nothing\"} },"
                          "    => 'ValueWidget(String) { identifier = \"target\", target = {\"this\", \"caption\"} },"
                          "    => 'ValueWidget(String) { target = {\"context\", \"caption\"} },"
                          "    => 'ValueWidget(String) { target = {\"elsewhere\", \"caption\"} },"
                          "    => 'Button { listeners = { {\"this\"}, {\"target\", \"nothing\"}, {\"target\"} } } } } }");
    }
};

/** A widget whose "state" survives rebuilds (a column width, say). */
class StatefulPanel : public LegacyWidget
{
public:
    zek::Integer state;
};

// Registered as DesignedTestStatefulPanel, and descriptions must use that name: lookup goes by the
// registered name, not by the C++ one.
class StatefulPanelClass : public zek::CppClassOf<StatefulPanel, StatefulPanelClass>
{
public:
    StatefulPanelClass() : CppClassOf ({ "LegacyWidget", false, {}, { ZEK_VARIABLE (StatefulPanel, state, "Integer", false) } }) {}
};

/** A part of what designed widgets are bound to; its secret is hidden. */
class DesignStatus : public zek::Object
{
public:
    zek::StringObject message;
    zek::StringObject secret;

    bool isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override
    {
        // The variable is recognised by its address, so this works only for the member itself, not
        // for a copy. For other variables the base class decides.
        return &variable != &secret && zek::Object::isVariableVisible (variable, declarator);
    }
};

class DesignStatusClass : public zek::CppClassOf<DesignStatus, DesignStatusClass>
{
public:
    DesignStatusClass()
        : CppClassOf ({ "Object", false, {}, {
            ZEK_VARIABLE (DesignStatus, message, "String", false),
            ZEK_VARIABLE (DesignStatus, secret, "String", false) } })
    {
    }
};

/** What designed widgets are bound to. */
class DesignTarget : public zek::Object
{
public:
    zek::StringObject title;
    zek::StringObject subtitle;
    // Held by value, so a path goes through it as a plain step, without any pointer to follow.
    DesignStatus status;
    // Three states of a pointer for the path tests: makeTarget fills child and hiddenChild and
    // leaves emptyChild null.
    zek::OwnedPointer<DesignStatus> child, emptyChild, hiddenChild;

    /** The subtitle and the hidden child are hidden. */
    bool isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override
    {
        // Hides the pointer variable hiddenChild, not the object it points to. The conditional
        // test relies on that difference: a path ending there is judged by the pointed-to
        // DesignStatus and so counts as existing.
        return &variable != &subtitle && &variable != &hiddenChild && zek::Object::isVariableVisible (variable, declarator);
    }
};

class DesignTargetClass : public zek::CppClassOf<DesignTarget, DesignTargetClass>
{
public:
    DesignTargetClass()
        : CppClassOf ({ "Object", false, {}, {
            ZEK_VARIABLE (DesignTarget, title, "String", false),
            ZEK_VARIABLE (DesignTarget, subtitle, "String", false),
            ZEK_VARIABLE (DesignTarget, status, "DesignStatus", false),
            ZEK_VARIABLE (DesignTarget, child, "OwnedPointer(DesignStatus)", false),
            ZEK_VARIABLE (DesignTarget, emptyChild, "OwnedPointer(DesignStatus)", false),
            ZEK_VARIABLE (DesignTarget, hiddenChild, "OwnedPointer(DesignStatus)", false) } })
    {
    }
};

/** Weak pointers to bind: to anything, to strings only, to pointers only. */
class DesignBindings : public zek::Object
{
public:
    // The declared class of each pointer, given in DesignBindingsClass, decides what a binding may
    // put there. The order matters too: anything comes first, and an entry without a name is
    // expected to land in it.
    zek::ObjectWeakPointer anything, text, pointer;
};

class DesignBindingsClass : public zek::CppClassOf<DesignBindings, DesignBindingsClass>
{
public:
    DesignBindingsClass()
        : CppClassOf ({ "Object", false, {}, {
            ZEK_VARIABLE (DesignBindings, anything, "ObjectWeakPointer", false),
            ZEK_VARIABLE (DesignBindings, text, "WeakPointer(String)", false),
            ZEK_VARIABLE (DesignBindings, pointer, "WeakPointer(ObjectOwnedPointer)", false) } })
    {
    }
};

/** A holder whose class says it shows pointers, as the value widget of an owned pointer does. */
class DesignPointerHolder : public zek::Object
{
public:
    zek::ObjectWeakPointer anything;
};

class DesignPointerHolderClass : public zek::CppClassOf<DesignPointerHolder, DesignPointerHolderClass>
{
public:
    // The class attribute "target" says that pointers are wanted here, although the variable
    // itself is declared as a pointer to any object. A path ending at an owned pointer must
    // therefore bind the pointer and not what it points to.
    DesignPointerHolderClass()
        : CppClassOf ({ "Object", false, { { "target", "ObjectOwnedPointer" } }, {
            ZEK_VARIABLE (DesignPointerHolder, anything, "ObjectWeakPointer", false) } })
    {
    }
};

/** Keeps the raw State it is given, to show what a macro made of its placeholders. */
class DesignRecorder : public zek::Object
{
public:
    // Holds the State unread, so that weak pointers left in it, such as an unfilled placeholder,
    // can be compared as they are.
    zek::StateObject raw;
};

class DesignRecorderClass : public zek::CppClassOf<DesignRecorder, DesignRecorderClass>
{
public:
    DesignRecorderClass() : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (DesignRecorder, raw, "State", false) } }) {}
};

class DesignTestLibrary : public zek::Library
{
public:
    juce::String getLibraryName() const override    { return "DesignedWidgetTests"; }
};

/** Collects what reaches the current execution context. */
class CollectedReports : public zek::ExecutionContextView
{
public:
    // Keeps a reference to the caller's list, so the list must live as long as the view is
    // attached. Errors and warnings go into the same list, in the order they arrive.
    explicit CollectedReports (juce::StringArray& target) : texts (target) {}
    void error (const juce::String& text) override      { texts.add (text); }
    void warning (const juce::String& text) override    { texts.add (text); }
    juce::StringArray& texts;
};

// Owns everything the tests create. Widgets carry a reference each, targets sit in owned pointers,
// and classes belong to a library that is registered for the duration of one test.
class DesignedWidgetTest : public FloxModelTest
{
protected:
    // A UI service is current throughout, as in the program: designed widgets are listed with it,
    // and reports reach its context (whose boxes stay shut).
    FloxService service;
    // Members are built in this order and destroyed in reverse: the service must exist before it
    // is made current, and it stays current while the destructor's body releases the widgets.
    const zek::Service::ScopedCurrent current { &service };
    // The cast is to a reference, so a context of another kind throws std::bad_cast at set-up
    // instead of leaving the boxes enabled.
    const FloxExecutionContext::SuppressionScope quiet { dynamic_cast<FloxExecutionContext&> (service.getExecutionContext()) };

    // The classes go into the library before the library joins the top level. A class added later
    // needs an explicit declare, as in declareDesigned.
    DesignedWidgetTest()
    {
        auto library = std::make_unique<DesignTestLibrary>();
        library->addClass<DesignStatusClass> ("DesignStatus");
        library->addClass<DesignTargetClass> ("DesignTarget");
        library->addClass<DesignBindingsClass> ("DesignBindings");
        library->addClass<DesignPointerHolderClass> ("DesignPointerHolder");
        library->addClass<DesignRecorderClass> ("DesignRecorder");
        library->addClass<DesignedWithEditorClass> ("DesignedWithEditor");
        library->addClass<StatefulPanelClass> ("DesignedTestStatefulPanel");
        // The raw pointer is taken before ownership moves away; declareDesigned and the destructor
        // still need it.
        testLibrary = library.get();
        zek::TopLevelLibrary::getInstance()->addLibrary (std::move (library));

        auto view = std::make_unique<CollectedReports> (reports);
        // Kept because the view is handed over to the context, and removing it later needs its
        // address.
        reportView = view.get();
        zek::getCurrentExecutionContext().addView (std::move (view));
    }

    // The order of teardown matters. The view goes first, as it writes into reports; widgets go
    // before the targets they are bound to; the library goes last, because the objects deleted
    // before it are instances of its classes.
    ~DesignedWidgetTest() override
    {
        zek::getCurrentExecutionContext().removeView (reportView);

        // Gives back the reference that create took, which deletes a widget nobody else holds. A
        // test that deletes one earlier must take it out of this list first.
        for (auto* widget : widgets)
            widget->releaseReference (true);

        widgets.clear();
        holders.clear();

        // Asks without creating, so that teardown does not bring a new top-level library into
        // being.
        if (auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating())
            topLevel->removeLibrary (testLibrary->getLibraryName());
    }

    /** Registers a designed class named name with that description. */
    zek::Class* declareDesigned (const juce::String& name, const juce::String& source,
                                 const juce::String& base = "DesignedValueWidget(DesignTarget)",
                                 const juce::String& origin = {})
    {
        // The library owns the class; the pointer returned stays valid until the fixture removes
        // the library. Tests use it to reload the class or to replace its description.
        auto* cls = testLibrary->addClass (name, std::make_unique<TextDesignedClass> (base, source, origin));
        cls->declare();     // a class added to a library already registered is declared by hand
        return cls;
    }

    // Returns null when the class is unknown or its instance is not a WidgetType. It uses EXPECT
    // because gtest's ASSERT macros can only be used in functions returning void, so callers
    // assert on the result themselves.
    template <class WidgetType = DesignedObjectValueWidget>
    WidgetType* create (const juce::String& className)
    {
        auto* cls = zek::findClass (className);
        EXPECT_NE (cls, nullptr) << className;
        auto* object = cls != nullptr ? cls->createObject() : nullptr;
        auto* widget = dynamic_cast<WidgetType*> (object);
        EXPECT_NE (widget, nullptr) << className;

        if (widget != nullptr)
        {
            // The fixture's own reference, released in the destructor. It keeps the widget alive
            // when a test sets it aside or clears its target.
            widget->addReference();
            widgets.push_back (widget);
        }

        return widget;
    }

    // Makes a target that lives until teardown. Only child and hiddenChild are filled; emptyChild
    // staying null is part of what the path and condition tests check.
    DesignTarget* makeTarget (const juce::String& title)
    {
        auto* object = zek::findClass ("DesignTarget")->createObject();
        holders.push_back (std::make_unique<zek::OwnedPointer<DesignTarget>> (dynamic_cast<DesignTarget*> (object)));
        auto* target = holders.back()->get();
        target->title.setValue (title);
        target->child.set (makeObject<DesignStatus> ("DesignStatus"), true);
        target->hiddenChild.set (makeObject<DesignStatus> ("DesignStatus"), true);
        return target;
    }

    // The caller takes ownership: the tests put the result in a unique_ptr, and makeTarget hands
    // it to an owned pointer.
    template <class ObjectType>
    static ObjectType* makeObject (const juce::String& className)
    {
        return dynamic_cast<ObjectType*> (zek::findClass (className)->createObject());
    }

    /** Reads text as a State and imports it into object through a designer importer over target and
        designed, with the macros of macrosText (a "macros" entry's value) when given. */
    void importThroughDesigner (zek::Object& object, const juce::String& text, zek::Object* target,
                                DesignedObjectValueWidget* designed, const juce::String& macrosText = {})
    {
        auto& context = zek::getCurrentExecutionContext();
        const auto state = zek::State::readFromText (context, text, "test");
        ASSERT_NE (state, nullptr) << text;
        // An empty text becomes a null State, which readMacros turns into an importer without
        // macros.
        const auto macros = macrosText.isNotEmpty() ? zek::State::readFromText (context, macrosText, "test") : zek::StatePtr();

        // Target and designed widget are passed separately from the object filled in. Either may
        // be null, and then bindings that start from it have no base.
        DesignerObjectImporter importer (context, state, target, designed, DesignerObjectImporter::readMacros (macros));
        importer.importObject (object);
    }

    // A null widget gives an empty list, so content that was not built shows up as a wrong child
    // count instead of a crash.
    static std::vector<Widget*> childrenOf (Widget* widget)
    {
        std::vector<Widget*> list;

        if (widget != nullptr)
            widget->getChildWidgets (list);

        return list;
    }

    // Shared with the attached view, which appends to it. Tests with several cases clear it before
    // each one, so that the expected reports belong to that case alone.
    juce::StringArray reports;
    zek::Library* testLibrary = nullptr;
    CollectedReports* reportView = nullptr;
    std::vector<DesignedObjectValueWidget*> widgets;
    // Each owned pointer is allocated on its own, so it keeps its address when the vector grows.
    std::vector<std::unique_ptr<zek::OwnedPointer<DesignTarget>>> holders;
};

//==============================================================================
TEST_F (DesignedWidgetTest, AMacroUsedThreeTimesMakesThreeButtonsWithTheirOverlaysAndWidths)
{
    // The macro windowButton is used under the class name WindowButton, and each -> @n takes the
    // n-th entry of the use. The second use, { "maximize", "maximize-2.png", 30. }, therefore
    // gives caption "maximize", overlay "maximize-2.png" and 30 for @3. Since @3 is both minimum
    // and maximum width, it fixes the default width at 30. The @a1 after Button is a uid in
    // hexadecimal, which the end of the test looks for as 0xa1.
    declareDesigned ("WindowButtons",
        "{ caption = \"Window buttons\","
        "  macros = { windowButton = => 'Button @a1 {"
        "      caption = -> @1,"
        "      style = => 'ImageButtonStyle { overlay = -> @2 },"
        "      layoutOptions = { minWidth = { enabled = true, value = -> @3 }, maxWidth = { enabled = true, value = -> @3 } } } },"
        "  widget = => 'StackLayout { orientation = \"horizontal\", widgets = {"
        "      => 'WindowButton { \"minimize\", \"minimize-2.png\", 50. },"
        "      => 'WindowButton { \"maximize\", \"maximize-2.png\", 30. },"
        "      => 'WindowButton { \"close\", \"close-2.png\", 50. } } } }");

    auto* designed = create ("WindowButtons");
    ASSERT_NE (designed, nullptr);
    designed->initialize();

    auto* stack = dynamic_cast<StackLayout*> (designed->getContent());
    ASSERT_NE (stack, nullptr) << reports.joinIntoString ("\n");
    EXPECT_EQ (reports, juce::StringArray()) << "the entry \"caption\" is not the designed widget's business";

    const auto buttons = childrenOf (stack);
    // Asserted, not just expected, because the loop below indexes three buttons.
    ASSERT_EQ (buttons.size(), 3u);

    const struct { const char* caption; const char* overlay; int width; } expected[] = {
        { "minimize", "minimize-2.png", 50 }, { "maximize", "maximize-2.png", 30 }, { "close", "close-2.png", 50 } };

    for (size_t i = 0; i < 3; ++i)
    {
        auto* button = dynamic_cast<Button*> (buttons[i]);
        ASSERT_NE (button, nullptr) << i;
        EXPECT_EQ (button->caption.getValue(), expected[i].caption);

        auto* style = dynamic_cast<ImageButtonStyle*> (button->style.get());
        ASSERT_NE (style, nullptr) << i;
        EXPECT_EQ (style->overlay.getValue(), expected[i].overlay);

        int width = 0, height = 0;
        // The height is asked for only because the call gives both; the macro sets no height.
        button->layoutOptions.getDefaultSize (width, height);
        EXPECT_EQ (width, expected[i].width) << i;
    }
    EXPECT_NE (buttons[0], buttons[2]) << "each use makes its own copy";

    // Each copy has identifiers of its own: the same uid twice would make a second use find the first.
    juce::Array<juce::uint64> uids;

    // Equal uids are added once only, so a count of 3 proves the three to be distinct.
    for (auto* button : buttons)
        uids.addIfNotAlreadyThere (button->getUid());

    EXPECT_EQ (uids.size(), 3);
    EXPECT_FALSE (uids.contains (0xa1)) << "the macro's own uid is renewed";
}

TEST_F (DesignedWidgetTest, MacrosThatNeverEndOrAreNoWidgetsAreReportedAndNotCreated)
{
    // A lower bound for this test, put back whatever happens.
    struct ExpansionBound
    {
        // The bound is static and would carry over to other tests. A failed ASSERT returns early
        // from the test, and the destructor still puts 64 back.
        ExpansionBound()  { DesignerObjectImporter::setMaxMacroExpansions (16); }
        ~ExpansionBound() { DesignerObjectImporter::setMaxMacroExpansions (64); }
    } bound;

    // In the first three cases the body of a macro is directly another use, so one use turns into
    // the next without ever giving a widget. The two mutual macros take turns, and their expected
    // report stops before the name so as not to depend on which one meets the bound. The last
    // macro is a plain number, which cannot stand where a widget is described.
    const struct { const char* name; const char* macros; const char* use; const char* report; } cases[] = {
        { "SelfMacro",   "{ loop = => 'Loop {} }",                         "Loop",  "Expansion deeper than 16 levels (a macro that uses itself?) at Loop" },
        { "MutualMacro", "{ ping = => 'Pong {}, pong = => 'Ping {} }",     "Ping",  "Expansion deeper than 16 levels (a macro that uses itself?) at " },
        { "GrowingMacro", "{ grow = => 'Grow { => 'Grow { -> @1 } } }",    "Grow",  "Expansion deeper than 16 levels (a macro that uses itself?) at Grow" },
        { "ValueMacro",  "{ five = 5 }",                                   "Five",  "Macro Five is not an owned-pointer State" },
    };

    for (auto& c : cases)
    {
        reports.clear();
        // The spacer stands beside the faulty use, so that one surviving child shows that only the
        // faulty node was dropped.
        declareDesigned (c.name, juce::String ("{ macros = ") + c.macros + ", widget = => 'StackLayout { widgets = {"
                                   + " => 'SpacerWidget { caption = \"kept\" }, => '" + c.use + " { 1 } } } }");
        auto* designed = create (c.name);
        ASSERT_NE (designed, nullptr);
        designed->initialize();

        // Besides checking for a single report, this guards the reports[0] below.
        ASSERT_EQ (reports.size(), 1) << c.name << ": " << reports.joinIntoString ("\n");
        EXPECT_TRUE (reports[0].startsWith (c.report)) << reports[0];
        EXPECT_TRUE (reports[0].endsWith (" (in DesignerObjectImporter::load)")) << reports[0];

        const auto children = childrenOf (designed->getContent());
        ASSERT_EQ (children.size(), 1u) << c.name << ": the rest of the tree is built";
        EXPECT_EQ (children[0]->caption.getValue(), "kept");
    }

    // A macro whose body uses it again nests one level further at each use: stopped at the bound,
    // with the levels above it built.
    reports.clear();
    // Unlike the cases above, each use here makes a real StackLayout before meeting the next use
    // inside it. The depth grows with the widget tree, and the report is worded differently.
    declareDesigned ("NestedMacro", "{ macros = { nest = => 'StackLayout { caption = \"level\", widgets = { => 'Nest {} } } },"
                                    "  widget = => 'Nest {} }");
    auto* nested = create ("NestedMacro");
    ASSERT_NE (nested, nullptr);
    nested->initialize();
    EXPECT_EQ (reports, juce::StringArray ("Macro expansion nested deeper than 16 levels at Nest (in DesignerObjectImporter::load)"));

    int levels = 0;

    // Follows the only child downwards and counts each layout passed. The sixteenth has no
    // children, because the use inside it was refused, so the walk ends with levels at 16.
    for (auto* level = nested->getContent(); level != nullptr; ++levels)
    {
        const auto children = childrenOf (level);
        level = children.empty() ? nullptr : children[0];
    }

    EXPECT_EQ (levels, 16);

    // One that uses itself twice would double at each level: the whole build has a budget, and each
    // refusal is reported once.
    reports.clear();
    // Going down all 16 levels would take 2^16 - 1 = 65535 uses, so the depth bound alone does not
    // keep the work small. One branch reaches level 16 long before the total reaches 256, hence
    // the order of the two reports. Both refusals occur many times over and are still expected
    // once each.
    declareDesigned ("DoublingMacro", "{ macros = { twice = => 'StackLayout { widgets = { => 'Twice {}, => 'Twice {} } } },"
                                      "  widget = => 'Twice {} }");
    auto* doubling = create ("DoublingMacro");
    ASSERT_NE (doubling, nullptr);
    doubling->initialize();
    EXPECT_EQ (reports, juce::StringArray ("Macro expansion nested deeper than 16 levels at Twice (in DesignerObjectImporter::load)",
                                           "More than 256 expansions in one description (in DesignerObjectImporter::load)"));
    EXPECT_NE (doubling->getContent(), nullptr);
}

TEST_F (DesignedWidgetTest, ConditionalNodesNeedTheirTargetToExistAndTheRightSyntax)
{
    // The condition text holds the entries between "if-exists" and the node to create. A null
    // report means that the case must be silent: a path that finds nothing is a normal answer,
    // while a condition that does not start with "target" is a syntax error.
    const struct { const char* name; const char* condition; bool created; const char* report; } cases[] = {
        { "IfTitle",   "\"target\", \"title\"",       true,  nullptr },
        { "IfMissing", "\"target\", \"nothing\"",     false, nullptr },
        { "IfHidden",  "\"target\", \"subtitle\"",    false, nullptr },
        { "IfBadPath", "\"target\", \"title..x\"",    false, nullptr },
        { "IfTwoSteps",    "\"target\", \"status\", \"message\"",  true,  nullptr },
        { "IfJoinedSteps", "\"target\", \"status.message\"",       true,  nullptr },
        { "IfHiddenStep",  "\"target\", \"status\", \"secret\"",   false, nullptr },
        // A pointer at the end stands for what it points to: that object is the one whose visibility counts.
        { "IfPointed",     "\"target\", \"hiddenChild\"",          true,  nullptr },
        // An empty pointer points to nothing: its own existence does not count.
        { "IfEmptyPointer", "\"target\", \"emptyChild\"",          false, nullptr },
        { "IfThis",    "\"this\", \"caption\"",       false, "Invalid syntax in if-exists (in DesignerObjectImporter::load)" },
        { "IfNumber",  "3, \"caption\"",              false, "Invalid syntax in if-exists (in DesignerObjectImporter::load)" },
    };

    // Each case declares a class of its own, since the condition is part of the class's
    // description.
    for (auto& c : cases)
    {
        reports.clear();
        declareDesigned (c.name, juce::String ("{ widget = => { \"if-exists\", ") + c.condition
                                   + ", => 'SpacerWidget { caption = \"shown\" } } }");
        auto* designed = create (c.name);
        ASSERT_NE (designed, nullptr);
        // The target is set before initialize, because the condition is tested while the tree is
        // being built.
        designed->setTarget (makeTarget ("A title"), true);
        designed->initialize();

        EXPECT_EQ (designed->getContent() != nullptr, c.created) << c.name;

        if (c.report != nullptr)
            EXPECT_EQ (reports, juce::StringArray (c.report)) << c.name;
        else
            EXPECT_EQ (reports, juce::StringArray()) << c.name;
    }

    // Without target nothing exists to test.
    auto* untargeted = create ("IfTitle");
    // This is the IfTitle class from the loop, whose node was created when a target was there.
    // Only the absent target makes the difference.
    untargeted->initialize();
    EXPECT_EQ (untargeted->getContent(), nullptr);
}

TEST_F (DesignedWidgetTest, WithoutWidgetEntryNothingIsBuiltSilentlyAtZeroSize)
{
    // Three ways of having no widget to build: no entry at all, an entry that is a number, and an
    // empty list. None of them counts as an error.
    const struct { const char* name; const char* source; } cases[] = {
        { "NoWidget",       "{ caption = \"Nothing here\" }" },
        { "ValueWidget",    "{ widget = 5 }" },
        { "EmptyWidget",    "{ widget = {} }" },
    };

    for (auto& c : cases)
    {
        declareDesigned (c.name, c.source);
        auto* designed = create (c.name);
        ASSERT_NE (designed, nullptr);

        // Starting from -1 shows that the zeros checked below were really written by the call.
        int width = -1, height = -1;
        // There is no initialize before this: asking for the size has to build the tree by itself.
        designed->computeDefaultSize (width, height);
        EXPECT_TRUE (designed->isInitialized()) << c.name << ": measuring builds";
        EXPECT_EQ (designed->getContent(), nullptr) << c.name;
        EXPECT_EQ (width, 0) << c.name;
        EXPECT_EQ (height, 0) << c.name;
    }

    // A class of the generator has no description at all.
    auto* generated = create ("DesignedValueWidget(DesignTarget)");
    ASSERT_NE (generated, nullptr);
    // The class is made on demand from its name, and the argument in parentheses becomes its
    // "target" attribute.
    EXPECT_EQ (generated->getClass()->getClassAttribute ("target", nullptr), zek::findClass ("DesignTarget"));
    // The fallback passed is true, so a false result must come from the class itself.
    EXPECT_FALSE (generated->getClass()->getBooleanAttribute ("creatableInteractively", true));
    int width = -1, height = -1;
    generated->computeDefaultSize (width, height);
    EXPECT_EQ (width, 0);
    EXPECT_EQ (height, 0);
    EXPECT_EQ (reports, juce::StringArray());
}

TEST_F (DesignedWidgetTest, ReferencesBindTargetsAndIdentifiersFillVariables)
{
    auto* designed = create<DesignedWithEditor> ("DesignedWithEditor");
    ASSERT_NE (designed, nullptr);
    // Nodes 2 and 3 bind to this caption, one through "this" and one through "context".
    designed->caption.setValue ("Designed");
    auto* target = makeTarget ("First");
    designed->setTarget (target, true);
    designed->initialize();

    const auto children = childrenOf (designed->getContent());
    ASSERT_EQ (children.size(), 6u) << reports.joinIntoString ("\n");

    // Null for a widget that is no value widget as well as for one without a target, so a
    // comparison with an expected address fails in both cases.
    auto targetOf = [] (Widget* widget) -> zek::Object*
    {
        auto* valueWidget = dynamic_cast<ObjectValueWidget*> (widget);
        return valueWidget != nullptr ? valueWidget->getTarget() : nullptr;
    };

    EXPECT_EQ (targetOf (children[0]), &target->title);
    EXPECT_NE (dynamic_cast<NoTargetWidget*> (children[1]), nullptr) << "a path that does not resolve leaves no target";
    EXPECT_EQ (targetOf (children[2]), &designed->caption);
    EXPECT_EQ (targetOf (children[3]), &designed->caption) << "the designed widget is the first with a variable \"caption\"";
    EXPECT_NE (dynamic_cast<NoTargetWidget*> (children[4]), nullptr);
    EXPECT_EQ (designed->titleEditor.get(), children[0]);
    // Node 2 is called "target". Filling a variable of that name would replace the designed
    // widget's target with one of its own children.
    EXPECT_EQ (designed->getTarget(), target) << "an identifier does not repoint what every designed widget has";

    auto* button = dynamic_cast<Button*> (children[5]);
    ASSERT_NE (button, nullptr);
    // Of the three references the middle one resolves to nothing. The other two close up, so the
    // target is found at index 1, not 2.
    ASSERT_EQ (button->listeners.getNumSelected(), 2) << "the reference that does not resolve is left out";
    EXPECT_EQ (button->listeners.get (0), designed);
    EXPECT_EQ (button->listeners.get (1), target);
    EXPECT_EQ (reports, juce::StringArray()) << "unresolved references are silent";

    // A new target rebuilds the tree against it; a null target keeps the tree.
    auto* second = makeTarget ("Second");
    // The target is changed with false and then followed by updateTarget, whereas the test of
    // saved content state passes true and finds the new tree at once.
    designed->setTarget (second, false);
    designed->updateTarget();
    const auto rebuilt = childrenOf (designed->getContent());
    ASSERT_EQ (rebuilt.size(), 6u);
    EXPECT_EQ (targetOf (rebuilt[0]), &second->title);
    // A pointer left on the widget of the old tree would be stale, so the rebuild has to fill it
    // again.
    EXPECT_EQ (designed->titleEditor.get(), rebuilt[0]);

    // Held, so that a rebuilt tree could not take its address.
    auto* kept = designed->getContent();
    kept->addReference();
    designed->clearTarget (false);
    designed->updateTarget();
    EXPECT_EQ (designed->getContent(), kept);
    kept->releaseReference (true);
}

TEST_F (DesignedWidgetTest, BindingsFollowTheirPathFromTheirBaseOrLeaveThePointerAsItWas)
{
    // The designed widget is never initialized here: the importer needs it only as the base of
    // "this" and as the start of the "context" lookup.
    auto* designed = create<DesignedWithEditor> ("DesignedWithEditor");
    ASSERT_NE (designed, nullptr);
    auto* target = makeTarget ("Bound");
    // Supplies the values the pointers hold beforehand. As it is not the target, a binding that
    // was skipped can be told from one that was applied.
    auto* other = makeTarget ("Other");

    // The values are also indices into the arrays pointers and before in the loop, so the three
    // lists must keep the same order.
    enum Field { anything, text, pointer, holderAnything };

    // What each pointer holds before the import: a binding that does not apply leaves it there.
    auto* const kept = static_cast<zek::Object*> (nullptr);

    // An expected value of kept means that the pointer must still hold what it held before. Empty
    // and non-text steps are skipped: {"target", "", "status", 5, "message"} leads to
    // status.message. The path {"target", "child"} appears three times with different results,
    // because the receiving pointer decides: anything gets the child object, while pointer and the
    // holder get the owned pointer itself. The entry without a name goes to the first variable,
    // anything.
    const struct { const char* state; Field field; zek::Object* expected; } cases[] = {
        { "{ anything = {\"target\"} }",                              anything, target },
        { "{ anything = {\"this\"} }",                                anything, designed },
        { "{ anything = {\"this\", \"caption\"} }",                   anything, &designed->caption },
        { "{ text = {\"target\", \"status\", \"message\"} }",         text,     &target->status.message },
        { "{ text = {\"target\", \"status.message\"} }",              text,     &target->status.message },
        { "{ text = {\"target\", \"\", \"status\", 5, \"message\"} }", text,     &target->status.message },
        { "{ {\"target\"} }",                                         anything, target },
        // A pointer at the end stands for what it points to, unless pointers are what is wanted or
        // "*" does the dereferencing; an empty one points to nothing and leaves the pointer as it was.
        { "{ anything = {\"target\", \"child\"} }",                   anything, target->child.get() },
        { "{ pointer = {\"target\", \"child\"} }",                    pointer,  &target->child },
        { "{ anything = {\"target\", \"child\"} }",                   holderAnything, &target->child },
        { "{ anything = {\"target\", \"*child\"} }",                  anything, &target->child },
        { "{ anything = {\"target\", \"emptyChild\"} }",              anything, kept },
        { "{ anything = {\"context\", \"caption\"} }",                anything, &designed->caption },
        { "{ anything = {\"context\", \"caption\", \"nothing\"} }",   anything, kept },
        // Of the wrong class, not resolved, malformed, or of another kind: left as it was.
        { "{ text = {\"target\"} }",                                  text,     kept },
        { "{ text = {\"target\", \"status\"} }",                      text,     kept },
        { "{ anything = {\"target\", \"nothing\"} }",                 anything, kept },
        { "{ anything = {\"target\", \"status..message\"} }",         anything, kept },
        { "{ anything = {\"target\", \"status.\"} }",                 anything, kept },
        { "{ anything = {\"context\"} }",                             anything, kept },
        { "{ anything = {\"context\", 3} }",                          anything, kept },
        { "{ anything = {\"context\", \"nothing\"} }",                anything, kept },
        { "{ anything = {\"elsewhere\"} }",                           anything, kept },
    };

    for (auto& c : cases)
    {
        reports.clear();
        // Fresh objects for each case, so that nothing bound by an earlier case is still there.
        std::unique_ptr<DesignBindings> bindings (makeObject<DesignBindings> ("DesignBindings"));
        std::unique_ptr<DesignPointerHolder> holder (makeObject<DesignPointerHolder> ("DesignPointerHolder"));
        ASSERT_TRUE (bindings != nullptr && holder != nullptr);

        zek::ObjectWeakPointer* const pointers[] = { &bindings->anything, &bindings->text, &bindings->pointer, &holder->anything };
        // Each starting value is of a class its pointer accepts: a string for text, an owned
        // pointer for pointer.
        zek::Object* const before[] = { other, &other->title, &other->child, other };

        for (size_t i = 0; i < 4; ++i)
            pointers[i]->set (before[i], false);

        // The cast gives both branches of the conditional a common type, the base class reference
        // that the importer takes.
        importThroughDesigner (c.field == holderAnything ? static_cast<zek::Object&> (*holder) : *bindings, c.state, target, designed);

        // A null expectation is read as "unchanged", so a binding that wrongly clears the pointer
        // fails here too.
        EXPECT_EQ (pointers[c.field]->get(), c.expected != nullptr ? c.expected : before[c.field]) << c.state;
        EXPECT_EQ (reports, juce::StringArray()) << c.state << ": a binding is never read as an address, and is silent";
    }

    // Without a target or a designed widget, their bindings change nothing.
    for (auto* text : { "{ anything = {\"target\"} }", "{ anything = {\"this\"} }", "{ anything = {\"context\", \"caption\"} }" })
    {
        std::unique_ptr<DesignBindings> bindings (makeObject<DesignBindings> ("DesignBindings"));
        bindings->anything.set (other, false);
        // With both bases null, "target", "this" and "context" have nowhere to start, and the
        // earlier value must stay.
        importThroughDesigner (*bindings, text, nullptr, nullptr);
        EXPECT_EQ (bindings->anything.get(), other) << text;
    }
    EXPECT_EQ (reports, juce::StringArray());
}

TEST_F (DesignedWidgetTest, ContextBindingsLookUpTheOwnersButNotPastTheTopOfADefaultInstance)
{
    auto* designed = create<DesignedWithEditor> ("DesignedWithEditor");
    ASSERT_NE (designed, nullptr);
    auto* owner = makeTarget ("Owner's title");
    // Makes the target the owner of the widget. The title is a variable of the target and not of
    // the widget, so it can only be found by going up one owner.
    designed->setParent (owner);

    std::unique_ptr<DesignBindings> bindings (makeObject<DesignBindings> ("DesignBindings"));
    // The target argument is null on purpose: the title must come from the chain of owners alone.
    importThroughDesigner (*bindings, "{ text = {\"context\", \"title\"} }", nullptr, designed);
    EXPECT_EQ (bindings->text.get(), &owner->title) << "found on an owner of the designed widget";

    // The same widget as the top of a class's default instance: its owner is not its context.
    bindings->text.set (nullptr, false);
    // A default instance belongs to its class's description, so the lookup must end at its top.
    // The owner is still set, and the same binding that worked above now finds nothing.
    designed->markAsDefaultInstance (designed->getClass());
    ASSERT_TRUE (designed->isDefaultInstanceRoot());
    importThroughDesigner (*bindings, "{ text = {\"context\", \"title\"} }", nullptr, designed);
    EXPECT_EQ (bindings->text.get(), nullptr);

    // Takes off the owner set by hand before the fixture deletes the widget and the target
    // separately.
    designed->setParent (nullptr);
    EXPECT_EQ (reports, juce::StringArray());
}

TEST_F (DesignedWidgetTest, MacroPlaceholdersTakeTheUseSiteEntriesAndOthersStayWeakPointers)
{
    auto& context = zek::getCurrentExecutionContext();
    // windowButton collects its arguments in a list, with @2 used twice, the second time under a
    // name inside a nested list. The body of whole is nothing but a placeholder, so its argument
    // becomes the entire node.
    const auto macros = "{ windowButton = => 'DesignRecorder { raw = => { -> @1, -> @2, -> @3, -> @4, { named = -> @2 } } },"
                        "  whole = => -> @1 }";

    // In the second case the argument for @2 is itself a weak pointer, -> @9. It is put in as it
    // is, in both places, and not taken for a placeholder in turn. Its fourth argument, false,
    // fills the @4 that the first case leaves open.
    const struct { const char* use; const char* expected; } cases[] = {
        // Three entries: the fourth placeholder has nothing to take and stays a weak pointer.
        { "'WindowButton { \"minimize\", \"minimize-2.png\", 50 }",
          "{ \"minimize\", \"minimize-2.png\", 50, -> @4, { named = \"minimize-2.png\" } }" },
        // Any value is taken as it is: lists with their names, weak pointers, numbers.
        { "'WindowButton { { a = 1, b = true }, -> @9, 2.5, false }",
          "{ { a = 1, b = true }, -> @9, 2.5, false, { named = -> @9 } }" },
        // A body that is a placeholder is the argument, an object description created as any node.
        { "'Whole { => 'DesignRecorder { raw = => { \"itself\" } } }",
          "{ \"itself\" }" },
    };

    for (auto& c : cases)
    {
        reports.clear();
        // The text imported is an object description starting with "=>", so it needs an owned
        // pointer to receive the object it creates.
        std::unique_ptr<zek::Object> holder (zek::findClass ("OwnedPointer(Object)")->createObject());
        importThroughDesigner (*holder, juce::String ("=> ") + c.use, nullptr, nullptr, macros);

        auto* recorder = dynamic_cast<DesignRecorder*> (dynamic_cast<zek::ObjectOwnedPointer&> (*holder).get());
        ASSERT_NE (recorder, nullptr) << c.use << ": " << reports.joinIntoString ("\n");
        // Expected and actual values are compared as States, so blanks and number formatting in
        // the texts do not matter.
        const auto expected = zek::State::readFromText (context, c.expected, "test");
        ASSERT_NE (expected, nullptr);
        ASSERT_NE (recorder->raw.getState(), nullptr) << c.use;
        EXPECT_TRUE (recorder->raw.getState()->equals (*expected)) << c.use << " gave " << recorder->raw.getState()->toString();
        EXPECT_EQ (reports, juce::StringArray()) << c.use;
    }
}

// Limiting the number of expansions is not enough, because a few of them can already produce an
// enormous description. The size has to be worked out before the copy is made.
TEST_F (DesignedWidgetTest, MacrosWhoseCopiesWouldOutgrowTheBudgetAreRefusedBeforeTheyAreMade)
{
    // Each level puts a hundred copies of its argument in a list: a hundred times more States at each
    // level, far past any memory within a few levels, though the text is short and shallow.
    juce::StringArray placeholders;

    for (int i = 0; i < 100; ++i)
        placeholders.add ("-> @1");

    juce::StringArray levels;

    // Macro m1 uses M2, m2 uses M3 and so on, each passing on a list of 100 copies of its
    // argument. From "x", M1 gives 100 entries, M2 gives 100 * 100 = 10000, and M3 would give
    // 1000000, which is where the refusal is expected. The later macros are never reached.
    for (int i = 1; i <= 6; ++i)
        levels.add ("m" + juce::String (i) + " = => 'M" + juce::String (i + 1) + " { { " + placeholders.joinIntoString (", ") + " } }");

    declareDesigned ("GrowingDesign", "{ macros = { " + levels.joinIntoString (", ") + " },"
                                      "  widget = => 'StackLayout { widgets = { => 'SpacerWidget { caption = \"kept\" }, => 'M1 { \"x\" } } } }");
    auto* designed = create ("GrowingDesign");
    ASSERT_NE (designed, nullptr);
    designed->initialize();

    // The limit is taken from the importer's constant, so changing it alters the expected text
    // along with it. It must stay below what M3 asks for and above what M2 needs for M3 to remain
    // the macro named.
    EXPECT_EQ (reports, juce::StringArray ("Macro M3 expands past " + juce::String (DesignerObjectImporter::maxExpandedStatesPerBuild)
                                           + " States in one description (in DesignerObjectImporter::load)"));
    const auto children = childrenOf (designed->getContent());
    ASSERT_EQ (children.size(), 1u) << "the rest of the tree is built";
    EXPECT_EQ (children[0]->caption.getValue(), "kept");
}

TEST_F (DesignedWidgetTest, TheContentStateSurvivesRebuildsAndIsSavedAsInternal)
{
    declareDesigned ("StatefulDesign", "{ widget = => 'DesignedTestStatefulPanel { caption = \"panel\" } }");

    auto* never = create ("StatefulDesign");
    ASSERT_NE (never, nullptr);
    // Either no State at all or one without "internal" is accepted; what must not happen is an
    // entry for content that never existed.
    const auto neverSaved = exportWidgetState (*never);
    EXPECT_TRUE (neverSaved == nullptr || neverSaved->findVariableValue ("internal") == nullptr) << "nothing built, nothing saved";

    auto* designed = create ("StatefulDesign");
    designed->setTarget (makeTarget ("First"), true);
    designed->initialize();
    auto* first = dynamic_cast<StatefulPanel*> (designed->getContent());
    ASSERT_NE (first, nullptr);
    // Any value other than the initial 0 would do. A panel that was rebuilt without taking over
    // the state would show 0.
    first->state.setValue (7);
    first->addReference();   // held, so that a new tree cannot take its address

    // Passing true rebuilds the tree within the call. The old panel's state has to be taken before
    // it is dropped, and handed to the new one.
    designed->setTarget (makeTarget ("Second"), true);
    auto* second = dynamic_cast<StatefulPanel*> (designed->getContent());
    EXPECT_NE (second, first) << "a new target rebuilds the tree";
    first->releaseReference (true);
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (second->state.getValue(), 7);

    // Changed again before saving, so that the saved State can be told from the one carried over
    // in memory.
    second->state.setValue (9);
    const auto saved = exportWidgetState (*designed);
    ASSERT_NE (saved, nullptr);
    const auto internal = saved->findVariableValue ("internal");
    ASSERT_NE (internal, nullptr) << saved->toString();
    EXPECT_EQ (internal->getType(), zek::State::Type::ownedPointer);

    // Read into a widget not built yet: its first content takes the state.
    auto* restored = create ("StatefulDesign");
    // There is no content yet to receive the state, so the widget must hold on to it until
    // initialize builds the panel.
    EXPECT_TRUE (loadWidgetStateFromState (*restored, zek::getCurrentExecutionContext(), saved));
    restored->initialize();
    auto* restoredPanel = dynamic_cast<StatefulPanel*> (restored->getContent());
    ASSERT_NE (restoredPanel, nullptr);
    EXPECT_EQ (restoredPanel->state.getValue(), 9);

    // Read into a built one: its content takes it at once.
    restoredPanel->state.setValue (1);
    EXPECT_TRUE (loadWidgetStateFromState (*restored, zek::getCurrentExecutionContext(), saved));
    // The same panel pointer is read before and after loading: the existing content takes the
    // value without another initialize.
    EXPECT_EQ (restoredPanel->state.getValue(), 9);
    EXPECT_EQ (reports, juce::StringArray());
}

TEST_F (DesignedWidgetTest, ATreeWhoseImportFailedIsBuiltButNotShownAndKeepsTheSavedState)
{
    // Good and failing descriptions use the same panel class, so state saved from one could be
    // applied to the other. Only the outcome of the import decides whether it is.
    const juce::String good = "{ widget = => 'DesignedTestStatefulPanel { caption = \"panel\" } }";
    // The macro is no widget: reported, and the import of the panel holding it fails.
    const juce::String failing = "{ macros = { five = 5 }, widget = => 'DesignedTestStatefulPanel { caption = \"panel\","
                                 " background = => 'Five {} } }";
    // The class is kept so that its description can be exchanged between two builds of the same
    // widget.
    auto* cls = declareDesigned ("SometimesFailingDesign", good);

    auto* designed = create ("SometimesFailingDesign");
    ASSERT_NE (designed, nullptr);
    designed->initialize();
    auto* shown = dynamic_cast<StatefulPanel*> (designed->getContent());
    ASSERT_NE (shown, nullptr);
    // The parent component tells whether content is shown; getContent alone is not enough, since
    // it also returns a tree that is held back.
    EXPECT_EQ (shown->getParentComponent(), designed) << "a tree imported whole is shown";
    shown->state.setValue (7);
    // Dropping the shown tree is what stores its state, here the 7 set just before.
    designed->deinitialize();
    const auto saved = designed->getSavedContentState();
    ASSERT_NE (saved, nullptr);

    auto& context = zek::getCurrentExecutionContext();
    // Replacing the attribute does not touch a built tree; the next initialize reads the new
    // description.
    cls->setAttribute ("floxSourceCode", zek::State::readFromText (context, failing, "test"));
    designed->initialize();
    EXPECT_EQ (reports, juce::StringArray ("Macro Five is not an owned-pointer State (in DesignerObjectImporter::load)"));
    auto* failed = dynamic_cast<StatefulPanel*> (designed->getContent());
    ASSERT_NE (failed, nullptr) << "the rest of the tree is built";
    EXPECT_EQ (failed->getParentComponent(), nullptr) << "but not shown";
    // The panel's initial value. A 7 here would mean that the saved state went to a tree that is
    // incomplete.
    EXPECT_EQ (failed->state.getValue(), 0) << "nor given the saved state";

    // Dropping the tree that was never shown leaves the saved state as it was.
    designed->deinitialize();
    // Had the hidden panel been saved like a shown one, its 0 would have replaced the 7.
    EXPECT_EQ (designed->getSavedContentState(), saved);

    cls->setAttribute ("floxSourceCode", zek::State::readFromText (context, good, "test"));
    designed->initialize();
    auto* again = dynamic_cast<StatefulPanel*> (designed->getContent());
    ASSERT_NE (again, nullptr);
    EXPECT_EQ (again->getParentComponent(), designed);
    // The state came through a failed build in between: saved as 7, withheld from the failed tree,
    // given to the next good one.
    EXPECT_EQ (again->state.getValue(), 7);

    // A conditional node that creates nothing is no failure: the tree around it is shown.
    auto* conditional = declareDesigned ("ConditionalInsideDesign", "{ widget = => 'StackLayout { widgets = {"
                                                                    " => 'SpacerWidget { caption = \"kept\" },"
                                                                    " => { \"if-exists\", \"target\", \"nothing\", => 'SpacerWidget {} } } } }");
    // The widget is created by the text of its class expression, which is the name the class was
    // declared with.
    auto* withCondition = create (conditional->getClassExpressionText());
    ASSERT_NE (withCondition, nullptr);
    withCondition->setTarget (makeTarget ("A title"), true);
    withCondition->initialize();
    ASSERT_NE (withCondition->getContent(), nullptr);
    EXPECT_EQ (childrenOf (withCondition->getContent()).size(), 1u);
    EXPECT_EQ (withCondition->getContent()->getComponent()->getParentComponent(), withCondition);
    // The reports are not cleared in this test, so the count covers all builds so far and shows
    // that the condition added none.
    EXPECT_EQ (reports.size(), 1) << "only the failing macro above: " << reports.joinIntoString ("\n");
}

TEST_F (DesignedWidgetTest, EachUIServiceListsItsOwnDesignedWidgetsAndReloadsOnlyThose)
{
    auto* cls = declareDesigned ("ServicePanel", "{ widget = => 'SpacerWidget { caption = \"compiled\" } }");

    auto* here = create ("ServicePanel");
    FloxService other;
    DesignedObjectValueWidget* there = nullptr;
    {
        // A widget is listed with the service that is current when it is created, so only the
        // creation needs this scope. Afterwards the fixture's service is current again.
        const zek::Service::ScopedCurrent otherCurrent (&other);
        there = create ("ServicePanel");
    }

    ASSERT_TRUE (here != nullptr && there != nullptr);
    EXPECT_TRUE (service.designedWidgets.contains (here));
    EXPECT_FALSE (service.designedWidgets.contains (there));
    EXPECT_TRUE (other.designedWidgets.contains (there));
    EXPECT_FALSE (other.designedWidgets.contains (here));

    // A reload rebuilds the widgets of the current service only.
    here->initialize();
    there->initialize();
    auto* hereBefore = here->getContent();
    auto* thereBefore = there->getContent();
    ASSERT_TRUE (hereBefore != nullptr && thereBefore != nullptr);
    hereBefore->addReference();     // held, so that a rebuilt tree could not take their addresses
    thereBefore->addReference();

    // The fixture's service is current here, so of the two instances only the one listed with it
    // may be rebuilt, although both are of the reloaded class.
    DesignedObjectValueWidget::reloadDesignedClass (cls);
    EXPECT_NE (here->getContent(), hereBefore);
    EXPECT_EQ (there->getContent(), thereBefore);
    hereBefore->releaseReference (true);
    thereBefore->releaseReference (true);

    // A deleted widget drops out by itself.
    const auto listed = service.designedWidgets.getNumSelected();
    auto* gone = create ("ServicePanel");
    EXPECT_EQ (service.designedWidgets.getNumSelected(), listed + 1);
    // Taken out of the fixture's list before its last reference goes, or the destructor would
    // release a deleted widget again.
    widgets.erase (std::find (widgets.begin(), widgets.end(), gone));
    gone->releaseReference (true);
    EXPECT_EQ (service.designedWidgets.getNumSelected(), listed);
    EXPECT_EQ (reports, juce::StringArray());
}

TEST_F (DesignedWidgetTest, ProgrammedWidgetsArePluggedIntoSlotsFoundByIdentifier)
{
    // The slot sits one layout deeper than the other named widget, so finding it takes a search
    // through the whole tree. The spacer carries an identifier too, but it is not a slot.
    declareDesigned ("SlottedDesign", "{ widget = => 'StackLayout { widgets = {"
                                      "  => 'SpacerWidget { identifier = \"notASlot\" },"
                                      "  => 'StackLayout { widgets = { => 'WidgetSlot { identifier = \"editor\" } } } } } }");
    auto* designed = create ("SlottedDesign");
    ASSERT_NE (designed, nullptr);

    // The widgets come without an owner or a reference. Whoever ends up with one, the slot or the
    // caller, has to see to its deletion.
    auto makeSpacer = [] { return dynamic_cast<Widget*> (zek::findClass ("SpacerWidget")->createObject()); };

    // Not built yet: no slot; with the flag the widget is deleted and the pointer cleared.
    Widget* early = makeSpacer();
    // The pointer is passed by reference and comes back null when the widget is deleted, so the
    // caller cannot go on using it.
    EXPECT_FALSE (designed->setSlotWidget ("editor", early, true));
    EXPECT_EQ (early, nullptr);

    designed->initialize();
    const auto outer = childrenOf (designed->getContent());
    ASSERT_EQ (outer.size(), 2u);
    const auto inner = childrenOf (outer[1]);
    ASSERT_EQ (inner.size(), 1u);
    // Reached by position, independently of the search by identifier that is being tested.
    auto* slot = dynamic_cast<WidgetSlot*> (inner[0]);
    ASSERT_NE (slot, nullptr);

    Widget* plugged = makeSpacer();
    EXPECT_TRUE (designed->setSlotWidget ("editor", plugged, true));
    EXPECT_EQ (slot->content.get(), plugged);

    // An identifier of another kind of widget is no slot; without the flag the caller keeps its widget.
    Widget* kept = makeSpacer();
    EXPECT_FALSE (designed->setSlotWidget ("notASlot", kept, false));
    ASSERT_NE (kept, nullptr);
    // The widget was never referenced, so a reference is taken first; giving it back then deletes
    // the widget.
    kept->addReference();
    kept->releaseReference (true);

    EXPECT_TRUE (designed->clearSlotWidget ("editor"));
    EXPECT_EQ (slot->content.get(), nullptr);
    // The return value tells whether a slot was found, so an unknown identifier gives false and is
    // not reported.
    EXPECT_FALSE (designed->clearSlotWidget ("nowhere"));
}

TEST_F (DesignedWidgetTest, ReloadReadsTheSourceAndRebuildsOnlyInstancesOfExactlyThatClass)
{
    // Only the unique path is of use here: a folder is created there instead of a file. It ends up
    // with contents, so it is deleted recursively at the end.
    juce::TemporaryFile folderFile;
    const auto repository = folderFile.getFile();
    ASSERT_TRUE (repository.createDirectory());
    const auto source = repository.getChildFile ("Designs/Panel.flox");
    // JUCE creates the parent folder Designs along with the file.
    ASSERT_TRUE (source.create());
    ASSERT_TRUE (source.replaceWithText ("{ widget = => 'SpacerWidget { caption = \"from file\" } }"));

    // The captions "compiled" and "from file" show which description a tree was built from. The
    // origin is a path relative to the source folder.
    auto* panelClass = declareDesigned ("ReloadedPanel", "{ widget = => 'SpacerWidget { caption = \"compiled\" } }",
                                        "DesignedValueWidget(DesignTarget)", "Designs/Panel.flox");
    // Its base is the class being reloaded, so its instances would also match a test for "is a
    // ReloadedPanel". Only an exact comparison of classes leaves them alone.
    declareDesigned ("DerivedPanel", "{ widget = => 'SpacerWidget { caption = \"derived\" } }", "ReloadedPanel");

    auto* panel = create ("ReloadedPanel");
    auto* derived = create ("DerivedPanel");
    ASSERT_TRUE (panel != nullptr && derived != nullptr);
    panel->initialize();
    derived->initialize();
    auto* derivedContent = derived->getContent();
    ASSERT_NE (derivedContent, nullptr);
    derivedContent->addReference();   // held, so that a rebuilt tree could not take its address
    ASSERT_NE (panel->getContent(), nullptr);
    EXPECT_EQ (panel->getContent()->caption.getValue(), "compiled");

    // Without a source folder nothing is read, but instances are rebuilt.
    DesignedObjectValueWidget::setSourceFolder ({});
    auto* before = panel->getContent();
    // Held so that the new content cannot be given the same address, which would make the
    // comparison below fail by chance.
    before->addReference();
    ASSERT_NE (reloadDesignedWidgetClass.get(), nullptr) << "the entry for earlier modules";
    EXPECT_TRUE (reloadDesignedWidgetClass.callOr (false, panelClass));
    EXPECT_NE (panel->getContent(), before);
    before->releaseReference (true);
    EXPECT_EQ (panel->getContent()->caption.getValue(), "compiled");

    DesignedObjectValueWidget::setSourceFolder (repository);
    EXPECT_TRUE (reloadDesignedWidgetClass.callOr (false, panelClass));
    // The source folder is static, so it is emptied again to keep later tests from reading files.
    DesignedObjectValueWidget::setSourceFolder ({});

    // The reload replaced the description of the class and rebuilt the instance from it, all
    // within the one call.
    EXPECT_EQ (panel->getContent()->caption.getValue(), "from file");
    EXPECT_EQ (derived->getContent(), derivedContent) << "a subclass is not rebuilt";
    derivedContent->releaseReference (true);
    EXPECT_EQ (derived->getContent()->caption.getValue(), "derived");
    EXPECT_EQ (reports, juce::StringArray());
    repository.deleteRecursively();
}

TEST_F (DesignedWidgetTest, ReloadRefusesPathsOutsideTheRepositoryAndKeepsTheDescription)
{
    juce::TemporaryFile folderFile;
    // The repository is a subfolder, so that there is a place beside it that still belongs to this
    // test.
    const auto repository = folderFile.getFile().getChildFile ("repository");
    ASSERT_TRUE (repository.createDirectory());
    const auto outside = folderFile.getFile().getChildFile ("outside.flox");
    // The file outside really exists and holds a valid description. If its path were followed, the
    // caption would turn into "outside".
    ASSERT_TRUE (outside.replaceWithText ("{ widget = => 'SpacerWidget { caption = \"outside\" } }"));

    // The second origin starts inside the repository, but its first ".." only undoes Designs and
    // the second one leaves the folder, ending at the same outside.flox. The last path stays
    // inside and merely has no file, so it must give a report of another kind, not a refusal.
    const struct { const char* name; juce::String origin; bool refused; } cases[] = {
        { "UpwardsPanel",  "../outside.flox",                     true },
        { "InAndOutPanel", "Designs/../../outside.flox",          true },
        { "AbsolutePanel", outside.getFullPathName(),             true },
        { "MissingPanel",  "Designs/Missing.flox",                false },
    };

    DesignedObjectValueWidget::setSourceFolder (repository);

    for (auto& c : cases)
    {
        reports.clear();
        // The file is not read when the class is declared, so the panel is first built from the
        // compiled description. Only the reload looks at the origin.
        auto* cls = declareDesigned (c.name, "{ widget = => 'SpacerWidget { caption = \"compiled\" } }",
                                     "DesignedValueWidget(DesignTarget)", c.origin);
        auto* panel = create (c.name);
        panel->initialize();
        DesignedObjectValueWidget::reloadDesignedClass (cls);

        ASSERT_NE (panel->getContent(), nullptr) << c.name;
        // A description that could not be read must not replace the one the class has, so the
        // rebuilt panel still says "compiled".
        EXPECT_EQ (panel->getContent()->caption.getValue(), "compiled") << c.name;
        ASSERT_EQ (reports.size(), 1) << c.name << ": " << reports.joinIntoString ("\n");
        // Each case gives one report, and its beginning tells a refused path from a file that was
        // not found.
        EXPECT_EQ (reports[0].startsWith ("Refusing the description path "), c.refused) << reports[0];
    }

    DesignedObjectValueWidget::setSourceFolder ({});
    folderFile.getFile().deleteRecursively();
}

} // namespace
} // namespace flox::test
