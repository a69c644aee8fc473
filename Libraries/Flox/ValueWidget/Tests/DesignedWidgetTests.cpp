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

    zek::Class* getBaseClass() override         { return resolveClassExpression (baseExpression); }
    zek::Object* createInstance() override      { return new DesignedObjectValueWidget(); }

    void declareAttributes (zek::ExecutionContext& context) override
    {
        declareAttribute (context, "floxSourceCode", sourceText);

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
    zek::ObjectWeakPointer titleEditor;
};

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

class StatefulPanelClass : public zek::CppClassOf<StatefulPanel, StatefulPanelClass>
{
public:
    StatefulPanelClass() : CppClassOf ({ "LegacyWidget", false, {}, { ZEK_VARIABLE (StatefulPanel, state, "Integer", false) } }) {}
};

/** What designed widgets are bound to. */
class DesignTarget : public zek::Object
{
public:
    zek::StringObject title;
    zek::StringObject subtitle;

    /** The subtitle is hidden. */
    bool isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override
    {
        return &variable != &subtitle && zek::Object::isVariableVisible (variable, declarator);
    }
};

class DesignTargetClass : public zek::CppClassOf<DesignTarget, DesignTargetClass>
{
public:
    DesignTargetClass()
        : CppClassOf ({ "Object", false, {}, {
            ZEK_VARIABLE (DesignTarget, title, "String", false),
            ZEK_VARIABLE (DesignTarget, subtitle, "String", false) } })
    {
    }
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
    explicit CollectedReports (juce::StringArray& target) : texts (target) {}
    void error (const juce::String& text) override      { texts.add (text); }
    void warning (const juce::String& text) override    { texts.add (text); }
    juce::StringArray& texts;
};

class DesignedWidgetTest : public FloxModelTest
{
protected:
    DesignedWidgetTest()
    {
        auto library = std::make_unique<DesignTestLibrary>();
        library->addClass<DesignTargetClass> ("DesignTarget");
        library->addClass<DesignedWithEditorClass> ("DesignedWithEditor");
        library->addClass<StatefulPanelClass> ("DesignedTestStatefulPanel");
        testLibrary = library.get();
        zek::TopLevelLibrary::getInstance()->addLibrary (std::move (library));

        auto view = std::make_unique<CollectedReports> (reports);
        reportView = view.get();
        zek::getCurrentExecutionContext().addView (std::move (view));
    }

    ~DesignedWidgetTest() override
    {
        zek::getCurrentExecutionContext().removeView (reportView);

        for (auto* widget : widgets)
            widget->releaseReference (true);

        widgets.clear();
        holders.clear();

        if (auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating())
            topLevel->removeLibrary (testLibrary->getLibraryName());
    }

    /** Registers a designed class named name with that description. */
    zek::Class* declareDesigned (const juce::String& name, const juce::String& source,
                                 const juce::String& base = "DesignedValueWidget(DesignTarget)",
                                 const juce::String& origin = {})
    {
        auto* cls = testLibrary->addClass (name, std::make_unique<TextDesignedClass> (base, source, origin));
        cls->declare();     // a class added to a library already registered is declared by hand
        return cls;
    }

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
            widget->addReference();
            widgets.push_back (widget);
        }

        return widget;
    }

    DesignTarget* makeTarget (const juce::String& title)
    {
        auto* object = zek::findClass ("DesignTarget")->createObject();
        holders.push_back (std::make_unique<zek::OwnedPointer<DesignTarget>> (dynamic_cast<DesignTarget*> (object)));
        auto* target = holders.back()->get();
        target->title.setValue (title);
        return target;
    }

    static std::vector<Widget*> childrenOf (Widget* widget)
    {
        std::vector<Widget*> list;

        if (widget != nullptr)
            widget->getChildWidgets (list);

        return list;
    }

    juce::StringArray reports;
    zek::Library* testLibrary = nullptr;
    CollectedReports* reportView = nullptr;
    std::vector<DesignedObjectValueWidget*> widgets;
    std::vector<std::unique_ptr<zek::OwnedPointer<DesignTarget>>> holders;
};

//==============================================================================
TEST_F (DesignedWidgetTest, AMacroUsedThreeTimesMakesThreeButtonsWithTheirOverlaysAndWidths)
{
    declareDesigned ("WindowButtons",
        "{ caption = \"Window buttons\","
        "  macros = { windowButton = => 'Button {"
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
        button->layoutOptions.getDefaultSize (width, height);
        EXPECT_EQ (width, expected[i].width) << i;
    }
    EXPECT_NE (buttons[0], buttons[2]) << "each use makes its own copy";
}

TEST_F (DesignedWidgetTest, MacrosThatNeverEndOrAreNoWidgetsAreReportedAndNotCreated)
{
    // A lower bound for this test, put back whatever happens.
    struct ExpansionBound
    {
        ExpansionBound()  { DesignerObjectImporter::setMaxMacroExpansions (16); }
        ~ExpansionBound() { DesignerObjectImporter::setMaxMacroExpansions (64); }
    } bound;

    const struct { const char* name; const char* macros; const char* use; const char* report; } cases[] = {
        { "SelfMacro",   "{ loop = => 'Loop {} }",                         "Loop",  "Expansion deeper than 16 levels (a macro that uses itself?) at Loop" },
        { "MutualMacro", "{ ping = => 'Pong {}, pong = => 'Ping {} }",     "Ping",  "Expansion deeper than 16 levels (a macro that uses itself?) at " },
        { "GrowingMacro", "{ grow = => 'Grow { => 'Grow { -> @1 } } }",    "Grow",  "Expansion deeper than 16 levels (a macro that uses itself?) at Grow" },
        { "ValueMacro",  "{ five = 5 }",                                   "Five",  "Macro Five is not an owned-pointer State" },
    };

    for (auto& c : cases)
    {
        reports.clear();
        declareDesigned (c.name, juce::String ("{ macros = ") + c.macros + ", widget = => 'StackLayout { widgets = {"
                                   + " => 'SpacerWidget { caption = \"kept\" }, => '" + c.use + " { 1 } } } }");
        auto* designed = create (c.name);
        ASSERT_NE (designed, nullptr);
        designed->initialize();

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
    declareDesigned ("NestedMacro", "{ macros = { nest = => 'StackLayout { caption = \"level\", widgets = { => 'Nest {} } } },"
                                    "  widget = => 'Nest {} }");
    auto* nested = create ("NestedMacro");
    ASSERT_NE (nested, nullptr);
    nested->initialize();
    EXPECT_EQ (reports, juce::StringArray ("Macro expansion nested deeper than 16 levels at Nest (in DesignerObjectImporter::load)"));

    int levels = 0;

    for (auto* level = nested->getContent(); level != nullptr; ++levels)
    {
        const auto children = childrenOf (level);
        level = children.empty() ? nullptr : children[0];
    }

    EXPECT_EQ (levels, 16);

    // One that uses itself twice would double at each level: the whole build has a budget, and each
    // refusal is reported once.
    reports.clear();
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
    const struct { const char* name; const char* condition; bool created; const char* report; } cases[] = {
        { "IfTitle",   "\"target\", \"title\"",       true,  nullptr },
        { "IfMissing", "\"target\", \"nothing\"",     false, nullptr },
        { "IfHidden",  "\"target\", \"subtitle\"",    false, nullptr },
        { "IfBadPath", "\"target\", \"title..x\"",    false, nullptr },
        { "IfThis",    "\"this\", \"caption\"",       false, "Invalid syntax in if-exists (in DesignerObjectImporter::load)" },
        { "IfNumber",  "3, \"caption\"",              false, "Invalid syntax in if-exists (in DesignerObjectImporter::load)" },
    };

    for (auto& c : cases)
    {
        reports.clear();
        declareDesigned (c.name, juce::String ("{ widget = => { \"if-exists\", ") + c.condition
                                   + ", => 'SpacerWidget { caption = \"shown\" } } }");
        auto* designed = create (c.name);
        ASSERT_NE (designed, nullptr);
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
    untargeted->initialize();
    EXPECT_EQ (untargeted->getContent(), nullptr);
}

TEST_F (DesignedWidgetTest, WithoutWidgetEntryNothingIsBuiltSilentlyAtZeroSize)
{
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

        int width = -1, height = -1;
        designed->computeDefaultSize (width, height);
        EXPECT_TRUE (designed->isInitialized()) << c.name << ": measuring builds";
        EXPECT_EQ (designed->getContent(), nullptr) << c.name;
        EXPECT_EQ (width, 0) << c.name;
        EXPECT_EQ (height, 0) << c.name;
    }

    // A class of the generator has no description at all.
    auto* generated = create ("DesignedValueWidget(DesignTarget)");
    ASSERT_NE (generated, nullptr);
    EXPECT_EQ (generated->getClass()->getClassAttribute ("target", nullptr), zek::findClass ("DesignTarget"));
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
    designed->caption.setValue ("Designed");
    auto* target = makeTarget ("First");
    designed->setTarget (target, true);
    designed->initialize();

    const auto children = childrenOf (designed->getContent());
    ASSERT_EQ (children.size(), 6u) << reports.joinIntoString ("\n");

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
    EXPECT_EQ (designed->getTarget(), target) << "an identifier does not repoint what every designed widget has";

    auto* button = dynamic_cast<Button*> (children[5]);
    ASSERT_NE (button, nullptr);
    ASSERT_EQ (button->listeners.getNumSelected(), 2) << "the reference that does not resolve is left out";
    EXPECT_EQ (button->listeners.get (0), designed);
    EXPECT_EQ (button->listeners.get (1), target);
    EXPECT_EQ (reports, juce::StringArray()) << "unresolved references are silent";

    // A new target rebuilds the tree against it; a null target keeps the tree.
    auto* second = makeTarget ("Second");
    designed->setTarget (second, false);
    designed->updateTarget();
    const auto rebuilt = childrenOf (designed->getContent());
    ASSERT_EQ (rebuilt.size(), 6u);
    EXPECT_EQ (targetOf (rebuilt[0]), &second->title);
    EXPECT_EQ (designed->titleEditor.get(), rebuilt[0]);

    auto* kept = designed->getContent();
    designed->clearTarget (false);
    designed->updateTarget();
    EXPECT_EQ (designed->getContent(), kept);
}

TEST_F (DesignedWidgetTest, TheContentStateSurvivesRebuildsAndIsSavedAsInternal)
{
    declareDesigned ("StatefulDesign", "{ widget = => 'DesignedTestStatefulPanel { caption = \"panel\" } }");

    auto* never = create ("StatefulDesign");
    ASSERT_NE (never, nullptr);
    const auto neverSaved = exportWidgetState (*never);
    EXPECT_TRUE (neverSaved == nullptr || neverSaved->findVariableValue ("internal") == nullptr) << "nothing built, nothing saved";

    auto* designed = create ("StatefulDesign");
    designed->setTarget (makeTarget ("First"), true);
    designed->initialize();
    auto* first = dynamic_cast<StatefulPanel*> (designed->getContent());
    ASSERT_NE (first, nullptr);
    first->state.setValue (7);
    first->addReference();   // held, so that a new tree cannot take its address

    designed->setTarget (makeTarget ("Second"), true);
    auto* second = dynamic_cast<StatefulPanel*> (designed->getContent());
    EXPECT_NE (second, first) << "a new target rebuilds the tree";
    first->releaseReference (true);
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (second->state.getValue(), 7);

    second->state.setValue (9);
    const auto saved = exportWidgetState (*designed);
    ASSERT_NE (saved, nullptr);
    const auto internal = saved->findVariableValue ("internal");
    ASSERT_NE (internal, nullptr) << saved->toString();
    EXPECT_EQ (internal->getType(), zek::State::Type::ownedPointer);

    // Read into a widget not built yet: its first content takes the state.
    auto* restored = create ("StatefulDesign");
    EXPECT_TRUE (loadWidgetStateFromState (*restored, zek::getCurrentExecutionContext(), saved));
    restored->initialize();
    auto* restoredPanel = dynamic_cast<StatefulPanel*> (restored->getContent());
    ASSERT_NE (restoredPanel, nullptr);
    EXPECT_EQ (restoredPanel->state.getValue(), 9);

    // Read into a built one: its content takes it at once.
    restoredPanel->state.setValue (1);
    EXPECT_TRUE (loadWidgetStateFromState (*restored, zek::getCurrentExecutionContext(), saved));
    EXPECT_EQ (restoredPanel->state.getValue(), 9);
    EXPECT_EQ (reports, juce::StringArray());
}

TEST_F (DesignedWidgetTest, ProgrammedWidgetsArePluggedIntoSlotsFoundByIdentifier)
{
    declareDesigned ("SlottedDesign", "{ widget = => 'StackLayout { widgets = {"
                                      "  => 'SpacerWidget { identifier = \"notASlot\" },"
                                      "  => 'StackLayout { widgets = { => 'WidgetSlot { identifier = \"editor\" } } } } } }");
    auto* designed = create ("SlottedDesign");
    ASSERT_NE (designed, nullptr);

    auto makeSpacer = [] { return dynamic_cast<Widget*> (zek::findClass ("SpacerWidget")->createObject()); };

    // Not built yet: no slot; with the flag the widget is deleted and the pointer cleared.
    Widget* early = makeSpacer();
    EXPECT_FALSE (designed->setSlotWidget ("editor", early, true));
    EXPECT_EQ (early, nullptr);

    designed->initialize();
    const auto outer = childrenOf (designed->getContent());
    ASSERT_EQ (outer.size(), 2u);
    const auto inner = childrenOf (outer[1]);
    ASSERT_EQ (inner.size(), 1u);
    auto* slot = dynamic_cast<WidgetSlot*> (inner[0]);
    ASSERT_NE (slot, nullptr);

    Widget* plugged = makeSpacer();
    EXPECT_TRUE (designed->setSlotWidget ("editor", plugged, true));
    EXPECT_EQ (slot->content.get(), plugged);

    // An identifier of another kind of widget is no slot; without the flag the caller keeps its widget.
    Widget* kept = makeSpacer();
    EXPECT_FALSE (designed->setSlotWidget ("notASlot", kept, false));
    ASSERT_NE (kept, nullptr);
    kept->addReference();
    kept->releaseReference (true);

    EXPECT_TRUE (designed->clearSlotWidget ("editor"));
    EXPECT_EQ (slot->content.get(), nullptr);
    EXPECT_FALSE (designed->clearSlotWidget ("nowhere"));
}

TEST_F (DesignedWidgetTest, ReloadReadsTheSourceAndRebuildsOnlyInstancesOfExactlyThatClass)
{
    juce::TemporaryFile folderFile;
    const auto repository = folderFile.getFile();
    ASSERT_TRUE (repository.createDirectory());
    const auto source = repository.getChildFile ("Designs/Panel.flox");
    ASSERT_TRUE (source.create());
    ASSERT_TRUE (source.replaceWithText ("{ widget = => 'SpacerWidget { caption = \"from file\" } }"));

    auto* panelClass = declareDesigned ("ReloadedPanel", "{ widget = => 'SpacerWidget { caption = \"compiled\" } }",
                                        "DesignedValueWidget(DesignTarget)", "Designs/Panel.flox");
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
    before->addReference();
    ASSERT_NE (reloadDesignedWidgetClass.get(), nullptr) << "the entry for earlier modules";
    EXPECT_TRUE (reloadDesignedWidgetClass.callOr (false, panelClass));
    EXPECT_NE (panel->getContent(), before);
    before->releaseReference (true);
    EXPECT_EQ (panel->getContent()->caption.getValue(), "compiled");

    DesignedObjectValueWidget::setSourceFolder (repository);
    EXPECT_TRUE (reloadDesignedWidgetClass.callOr (false, panelClass));
    DesignedObjectValueWidget::setSourceFolder ({});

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
    const auto repository = folderFile.getFile().getChildFile ("repository");
    ASSERT_TRUE (repository.createDirectory());
    const auto outside = folderFile.getFile().getChildFile ("outside.flox");
    ASSERT_TRUE (outside.replaceWithText ("{ widget = => 'SpacerWidget { caption = \"outside\" } }"));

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
        auto* cls = declareDesigned (c.name, "{ widget = => 'SpacerWidget { caption = \"compiled\" } }",
                                     "DesignedValueWidget(DesignTarget)", c.origin);
        auto* panel = create (c.name);
        panel->initialize();
        DesignedObjectValueWidget::reloadDesignedClass (cls);

        ASSERT_NE (panel->getContent(), nullptr) << c.name;
        EXPECT_EQ (panel->getContent()->caption.getValue(), "compiled") << c.name;
        ASSERT_EQ (reports.size(), 1) << c.name << ": " << reports.joinIntoString ("\n");
        EXPECT_EQ (reports[0].startsWith ("Refusing the description path "), c.refused) << reports[0];
    }

    DesignedObjectValueWidget::setSourceFolder ({});
    folderFile.getFile().deleteRecursively();
}

} // namespace
} // namespace flox::test
