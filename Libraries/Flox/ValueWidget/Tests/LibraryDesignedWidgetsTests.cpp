/*
 * Creates two widgets by their registered names and checks the children they come with: types,
 * identifiers, colours, font size and margins. For the preset selector editor, a click on the save
 * button is then followed through the button's listener to a selector that counts saves. For the
 * progression display, a subclass is registered through a small library, to show that it receives
 * the look of its base. The fixture adds that library before each test and removes it only after
 * the created objects are released, so that the classes outlive their instances.
 */
#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Core/StackLayout.h"
#include "Flox/Layout/WidgetOverlay.h"
#include "Flox/Utilities/Button.h"
#include "Flox/Utilities/TextButtonStyle.h"
#include "Flox/Utilities/UniformWidgetBackground.h"
#include "Flox/ValueWidget/LabelStringWidget.h"
#include "Flox/ValueWidget/PresetSelectorDefaultWidget.h"
#include "Flox/ValueWidget/ProgressionWidget.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/State.h"

namespace flox::test::librarydesigned
{
namespace
{

/** A selector without presets: saving makes a new one, counted. */
class CountingPresetSelector : public zek::PresetSelector
{
public:
    int numSavedAsNew = 0;

    void getPresetNames (juce::StringArray&) override                   {}
    void selectPreset (const juce::String&, zek::Notify) override            {}
    void saveAsNewPreset() override                                      { ++numSavedAsNew; }
    void declareSelectionDependencies (zek::VariableDependenciesDeclarator&) override {}
    // With no selected preset to write over, a save has to end in saveAsNewPreset(), which is the
    // call being counted.
    zek::Preset* getSelectedPreset() override                            { return nullptr; }
    zek::Object* getTarget() override                                    { return nullptr; }
    void declareDependencies (zek::VariableDependenciesDeclarator&) override {}
};

/** A progress display as a subclass makes one: it takes the description of its base. */
class TestProgressionWidget : public ProgressionWidget
{
};

class TestProgressionWidgetClass : public zek::CppClassOf<TestProgressionWidget, TestProgressionWidgetClass>
{
public:
    // Only the base class is named, with no variables or attributes added, so the content found on
    // an instance comes from the base's description.
    TestProgressionWidgetClass() : CppClassOf ({ "ProgressionWidget", false }) {}
};

class LibraryDesignedTestLibrary : public zek::Library
{
public:
    LibraryDesignedTestLibrary()    { addClass<TestProgressionWidgetClass> ("LibraryDesignedTestProgression"); }
    juce::String getLibraryName() const override    { return "LibraryDesignedTests"; }
};

class LibraryDesignedWidgetsTest : public FloxObjectsTest
{
protected:
    LibraryDesignedWidgetsTest()
    {
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<LibraryDesignedTestLibrary>());
    }

    ~LibraryDesignedWidgetsTest() override
    {
        // This body runs before the base fixture's destructor, so the objects must be released
        // here, ahead of removing the library that registered their class. They go in reverse
        // order of creation, and clearing the list keeps them from being released a second time.
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            (*it)->releaseReference (true);
        made.clear();

        if (auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating())
            topLevel->removeLibrary ("LibraryDesignedTests");
    }
};

//==============================================================================
TEST_F (LibraryDesignedWidgetsTest, ThePresetSelectorEditorSavesThroughItsSaveButton)
{
    auto* editor = make<PresetSelectorDefaultWidget> ("PresetSelectorDefaultWidget");
    ASSERT_NE (editor, nullptr);
    EXPECT_TRUE (editor->getClass()->getStringAttribute ("floxSourceCodeOrigin", {})
                     .endsWith ("Libraries/Flox/ValueWidget/PresetSelectorDefaultWidget.flox"));

    // A local object, while the editor lives until the fixture ends; clearTarget() further down
    // detaches the editor before the selector goes out of scope.
    CountingPresetSelector selector;
    editor->setTarget (&selector, true);
    editor->initialize();

    auto* stack = dynamic_cast<StackLayout*> (editor->getContent());
    ASSERT_NE (stack, nullptr);
    EXPECT_EQ (stack->identifier.getValue(), "stack");
    EXPECT_FALSE (stack->isVertical());

    auto* save = dynamic_cast<Button*> (editor->findChildByIdentifier ("save", true, 3));
    ASSERT_NE (save, nullptr);
    EXPECT_EQ (save->caption.getValue(), "Save as");
    EXPECT_NE (dynamic_cast<TextButtonStyle*> (save->style.get()), nullptr);
    // The editor must be the sole listener: it is what turns clicked() into a save, and being
    // registered once is what makes one click count as one save.
    ASSERT_EQ (save->listeners.getNumSelected(), 1);
    EXPECT_EQ (save->listeners.get (0), editor);

    // Without a selected preset, saving makes a new one; a click of another button saves nothing.
    save->clicked();
    EXPECT_EQ (selector.numSavedAsNew, 1);

    Button other;
    other.identifier.setValue ("other");
    // Calls the listener method directly, with a button the editor never registered on, to show
    // that it checks which button was clicked before saving.
    editor->buttonClicked (other);
    EXPECT_EQ (selector.numSavedAsNew, 1);

    // Without a target the button does nothing.
    editor->clearTarget (true);
    // The button is looked up again because clearing the target may have replaced the content. If
    // it is no longer there, the click is skipped and the count must still be 1.
    if (auto* again = dynamic_cast<Button*> (editor->findChildByIdentifier ("save", true, 3)))
        again->clicked();
    EXPECT_EQ (selector.numSavedAsNew, 1);
}

TEST_F (LibraryDesignedWidgetsTest, AProgressionSubclassGetsTheOverlaidLookAndItsStatusLabel)
{
    auto* progression = make<TestProgressionWidget> ("LibraryDesignedTestProgression");
    ASSERT_NE (progression, nullptr);
    EXPECT_TRUE (progression->getClass()->inheritsFrom (ProgressionWidgetClass::getInstance()));

    progression->initialize();

    auto* overlay = dynamic_cast<WidgetOverlay*> (progression->getContent());
    ASSERT_NE (overlay, nullptr);

    auto* background = dynamic_cast<UniformWidgetBackground*> (overlay->background.get());
    ASSERT_NE (background, nullptr);
    // Exact comparison works because both colours are held in 8-bit channels: 0.2 becomes 51 and
    // 0.8 becomes 204.
    EXPECT_EQ (background->color.getColour(), juce::Colour::fromFloatRGBA (0.2f, 0.2f, 0.2f, 0.8f));

    // The label of identifier "statusLabel" is the one the read-only variable holds.
    auto* label = dynamic_cast<LabelStringWidget*> (overlay->overlay.get());
    ASSERT_NE (label, nullptr);
    // Compares pointers: the variable must hold the very label on display, so that a change made
    // through statusLabel shows up in the overlay.
    EXPECT_EQ (progression->statusLabel.get(), label);
    EXPECT_EQ (label->fontSize.getValue(), 11);
    EXPECT_EQ (label->textColor.getColour(), juce::Colour::fromFloatRGBA (0.9f, 0.9f, 0.9f, 0.9f));
    zek::ToStringExecutionContext context;
    // Both sides pass through a state and toText(), so quoting and formatting cannot differ; what
    // is compared is the name the value is exported under.
    EXPECT_EQ (zek::Object::exportState (label->justification, false, false)->toText(),
               zek::State::readFromText (context, "\"middleCenter\"", "expected")->toText());
    EXPECT_EQ (label->layoutOptions.leftMargin.getValue(), 8.0);
    EXPECT_EQ (label->layoutOptions.rightMargin.getValue(), 8.0);
}

} // namespace
} // namespace flox::test::librarydesigned
