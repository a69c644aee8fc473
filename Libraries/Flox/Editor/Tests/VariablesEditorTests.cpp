#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Core/StackLayout.h"
#include "Flox/Editor/VariablesEditor.h"
#include "Flox/Layout/LabeledDefaultValueWidget.h"
#include "Flox/Window/AlertWindowBuilder.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/StringObject.h"

namespace flox::test
{
namespace
{

/** An object with two variables and no editor of its own. */
class Settings : public zek::Object
{
public:
    Settings()
    {
        title.setParent (this);
        enabled.setParent (this);
    }

    zek::StringObject title;
    zek::Boolean enabled;
};

class SettingsClass : public zek::CppClassOf<Settings, SettingsClass>
{
public:
    SettingsClass() : CppClassOf ({ "Object", false, {},
                                    { ZEK_VARIABLE (Settings, title, "String", false),
                                      ZEK_VARIABLE (Settings, enabled, "Boolean", false) } }) {}
};

/** An object without variables. */
class Bare : public zek::Object {};

class BareClass : public zek::CppClassOf<Bare, BareClass>
{
public:
    BareClass() : CppClassOf ({ "Object", false }) {}
};

/** The default widget of strings here: a bare value widget (Boolean values get none). */
class StringProbe : public ObjectValueWidget {};

class StringDefaultWidgetClass : public zek::CppClassOf<StringProbe, StringDefaultWidgetClass>
{
public:
    StringDefaultWidgetClass() : CppClassOf ({ "ObjectValueWidget", false }) {}
};

class SettingsLibrary : public zek::Library
{
public:
    SettingsLibrary()               { addRegistrations (rows); }
    ~SettingsLibrary() override     { undeclare(); removeRegistrations (rows); }

    juce::String getLibraryName() const override    { return "VariablesEditorTest"; }

private:
    static constexpr zek::LibraryRegistration rows[] =
    {
        zek::registerClass<SettingsClass>            ("Settings"),
        zek::registerClass<BareClass>                ("Bare"),
        zek::registerClass<StringDefaultWidgetClass> ("StringDefaultWidget"),
    };
};

class VariablesEditorTest : public FloxModelTest
{
protected:
    VariablesEditorTest()
    {
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<SettingsLibrary>());
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    }

    ~VariablesEditorTest() override
    {
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        auto* topLevel = zek::TopLevelLibrary::getInstance();
        topLevel->resetDefaultObjects();
        topLevel->removeLibrary ("VariablesEditorTest");
    }

    /** The rows' label texts, in order. */
    static juce::StringArray labelsOf (const VariablesEditor& editor)
    {
        juce::StringArray labels;

        for (auto* row : editor.getRows())
            labels.add (row->getLabel() != nullptr ? row->getLabel()->getText() : juce::String());

        return labels;
    }

    FloxLookAndFeel lookAndFeel;
};

TEST_F (VariablesEditorTest, TheAlertBuilderAddsItAsTheEditorOfAnObjectWithVariables)
{
    Settings settings;
    settings.title.setValue ("hello");
    ASSERT_EQ (lookAndFeel.getDefaultEditorClass (settings), zek::findClass ("VariablesEditor"));

    AlertWindowBuilder builder ("Title", "Message");
    builder.addEditor (settings, 0, 0);
    builder.addVariablesEditor (settings, 0, 0);

    auto& root = builder.getRootLayout();
    ASSERT_EQ (root.getNumWidgets(), 2);
    root.initialize();
    root.fitToDefaultSize();

    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE (i);
        auto* editor = dynamic_cast<VariablesEditor*> (root.getWidget (i));
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->getTarget(), &settings);

        // One labelled row per variable, in the variables' order, stacked from the top.
        ASSERT_EQ (editor->getRows().size(), 2u);
        auto* titleRow = editor->getRows()[0];
        auto* enabledRow = editor->getRows()[1];
        auto* titleWidget = dynamic_cast<ObjectValueWidget*> (titleRow->getValueWidget());
        ASSERT_NE (titleWidget, nullptr);
        EXPECT_EQ (titleWidget->getTarget(), &settings.title);
        ASSERT_NE (titleRow->getLabel(), nullptr);
        EXPECT_EQ (titleRow->getLabel()->getText(), "Title");   // the widget's form of the name
        EXPECT_EQ (titleRow->labelWidth.getValue(), juce::Font (14.0f).getStringWidth ("Title") + 10);   // sized to it
        auto* enabledWidget = dynamic_cast<ObjectValueWidget*> (enabledRow->getValueWidget());   // the check box
        ASSERT_NE (enabledWidget, nullptr);
        EXPECT_EQ (enabledWidget->getClass(), zek::findClass ("BooleanDefaultWidget"));
        EXPECT_EQ (enabledWidget->getTarget(), &settings.enabled);

        EXPECT_EQ (titleRow->getComponent()->getParentComponent(), editor);
        EXPECT_EQ (titleRow->getComponent()->getY(), 0);
        EXPECT_EQ (enabledRow->getComponent()->getY(), titleRow->getComponent()->getBottom());
        EXPECT_EQ (titleRow->getComponent()->getWidth(), editor->getWidth());

        int width = 0, height = 0;
        editor->computeDefaultSize (width, height);
        EXPECT_GE (width, VariablesEditor::labelWidthPixels);
        EXPECT_GE (height, 2 * VariablesEditor::minimumRowHeight);
    }

    // Deinitialized, the rows are gone; initialized again, they are back.
    auto* editor = dynamic_cast<VariablesEditor*> (root.getWidget (1));
    root.deinitialize();
    EXPECT_TRUE (editor->getRows().empty());
    EXPECT_EQ (editor->getNumChildComponents(), 0);
    root.initialize();
    EXPECT_EQ (editor->getRows().size(), 2u);
    root.deinitialize();
}

TEST_F (VariablesEditorTest, RowsFollowTheTargetAndAnObjectWithoutVariablesShowsNone)
{
    Settings first, second;
    Bare bare;

    // No variables: the look-and-feel proposes no editor, and the builder falls back on the
    // variables editor, which shows no row.
    EXPECT_EQ (lookAndFeel.getDefaultEditorClass (bare), nullptr);
    AlertWindowBuilder builder ("Title", "Message");
    builder.addEditor (bare, 0, 0);
    auto& root = builder.getRootLayout();
    ASSERT_EQ (root.getNumWidgets(), 1);

    auto* editor = dynamic_cast<VariablesEditor*> (root.getWidget (0));
    ASSERT_NE (editor, nullptr);
    root.initialize();
    EXPECT_TRUE (editor->getRows().empty());
    int width = 0, height = 0;
    editor->computeDefaultSize (width, height);
    EXPECT_EQ (height, VariablesEditor::minimumRowHeight);

    // Pointed at another object, the editor lists that object's variables.
    editor->setTarget (&first, false);
    ASSERT_EQ (editor->getRows().size(), 2u);
    // A row without a widget still names its variable.
    EXPECT_EQ (labelsOf (*editor), juce::StringArray ("Title", "Enabled"));
    auto* firstTitle = dynamic_cast<ObjectValueWidget*> (editor->getRows()[0]->getValueWidget());
    ASSERT_NE (firstTitle, nullptr);
    EXPECT_EQ (firstTitle->getTarget(), &first.title);

    // A change of a value keeps the rows; another object of the same class gets its own.
    first.title.setValue ("changed");
    EXPECT_EQ (editor->getRows()[0]->getValueWidget(), firstTitle);
    editor->setTarget (&second, false);
    ASSERT_EQ (editor->getRows().size(), 2u);
    auto* secondTitle = dynamic_cast<ObjectValueWidget*> (editor->getRows()[0]->getValueWidget());
    ASSERT_NE (secondTitle, nullptr);
    EXPECT_EQ (secondTitle->getTarget(), &second.title);

    root.deinitialize();
}

} // namespace
} // namespace flox::test
