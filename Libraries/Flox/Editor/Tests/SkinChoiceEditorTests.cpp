/*
 * Drives a skin editor against a started service with real skin files, and checks that the choice,
 * the service's live configuration and the files stay in step. Setting the choice loads the named
 * skin into the configuration, an edit there marks the editor as modified, and saving writes the
 * configuration to the file of the chosen name. Tests begin with openEditor(), which keeps the
 * editor in the fixture; one that releases the editor itself must null that pointer, or the
 * destructor releases it again. The boxes raised by closing and erasing are answered by an
 * AlertBoxAnswerer, which must exist before the call that raises them.
 */
#include "Flox/Application/Tests/FloxServiceTestSupport.h"
#include "Flox/Core/StackLayout.h"
#include "Flox/Core/Tests/AlertBoxTestSupport.h"
#include "Flox/Editor/SkinChoiceEditor.h"
#include "Flox/Editor/VariablesEditor.h"
#include "Flox/Menu/Toolbar.h"
#include "Flox/Static/LabelWidget.h"
#include "Zek/Atomic/Real.h"

namespace flox::test::skinchoiceeditor
{
namespace
{

/** A started UI service, current, whose installation has the skins "Default" (grey 0.25) and "Blue"
    (a blue background), and a skin editor over its skin choice, shown. */
class SkinChoiceEditorTest : public SkinsServiceTest
{
protected:
    SkinChoiceEditorTest()
        : SkinsServiceTest ("SkinChoiceEditorTest")
    {
        writeSkin (skinFile ("Blue"), blue);
        service->getSkinStore().setProgramFolders ({});
        // The result is kept for the tests to assert, because a GoogleTest ASSERT returns from its
        // function and cannot be used in a constructor. "Blue" is on disk before the service
        // starts.
        started = service->start();
        current = std::make_unique<zek::Service::ScopedCurrent> (service.get());
    }

    ~SkinChoiceEditorTest() override
    {
        // Null when openEditor() was not called or failed, or when the test has released the
        // editor itself.
        if (editor != nullptr)
        {
            if (editor->isInitialized())
            {
                // A modified skin asks on closing: the answer drops the edits.
                AlertBoxAnswerer no ({ AlertBoxAnswerer::click ("No") });
                editor->deinitialize();
            }

            // Gives back the reference taken in openEditor(). This comes before the service stops
            // being current, so the editor closes under the same service it was opened with.
            editor->releaseReference (true);
        }

        current.reset();
    }

    /** The background colour the skin's file holds now. */
    juce::Colour backgroundInFile (const juce::String& name)
    {
        // Loads into a fresh object, so the colour comes from the disk and not from the
        // configuration the service holds in memory. If loading fails the test is marked as
        // failed, but a colour is still returned.
        SkinConfiguration skin;
        zek::ToStringExecutionContext context;
        EXPECT_TRUE (zek::loadObjectFromFile (skin, context, skinFile (name))) << context.getText();
        return skin.background.getColour();
    }

    SkinChoice& choice()                { return service->getSkinChoice(); }
    SkinConfiguration& skin()           { return service->skinConfiguration; }

    /** The editor made by class name over the service's skin choice, shown. */
    SkinChoiceEditor* openEditor()
    {
        auto* made = instantiateValueWidget (zek::findClass ("SkinChoiceEditor"), &choice(), nullptr);
        // The cast gives null both when nothing was made and when the name leads to another class,
        // so the one check below covers both. Callers assert on the returned pointer before they
        // use the editor.
        editor = dynamic_cast<SkinChoiceEditor*> (made);
        EXPECT_NE (editor, nullptr);

        if (editor == nullptr)
            return nullptr;

        editor->addReference();
        // The qualified call goes straight to JUCE's component, so there is a size before
        // initialize(); the call afterwards sets the same bounds through the editor's own class.
        editor->juce::Component::setBounds (0, 0, 500, 400);
        editor->initialize();
        editor->setBounds (0, 0, 500, 400);
        return editor;
    }

    bool editable (zek::Object& variable)
    {
        // isEditable() wants somewhere to declare what its answer depends on; the tests ask once
        // and have no use for that.
        zek::IgnoreVariableDependenciesDeclarator ignored;
        return variable.isEditable (ignored);
    }

    // The file starts with one colour and edits use the other, so a background found later tells
    // whether it came from the file or from the edit. Both differ from the grey of "Default".
    const juce::Colour blue { 0xff2040c0 };
    const juce::Colour edited { 0xffc04020 };
    std::unique_ptr<zek::Service::ScopedCurrent> current;
    bool started = false;
    SkinChoiceEditor* editor = nullptr;
};

TEST_F (SkinChoiceEditorTest, TheEditorShowsTheChoiceAndTheConfigurationAndChoosingLoadsTheSkin)
{
    ASSERT_TRUE (started);
    ASSERT_NE (openEditor(), nullptr);
    EXPECT_EQ (choice().getValue(), "Default");

    auto* header = dynamic_cast<StackLayout*> (editor->widget.headerTool.get());
    ASSERT_NE (header, nullptr);
    EXPECT_FALSE (header->isVertical());
    // The header is a horizontal row, 22 high, with the caption first and then the drop-down,
    // which stretches to take the remaining width.
    EXPECT_EQ (editor->widget.headerToolHeight.getValue(), 22);
    ASSERT_EQ (header->getNumWidgets(), 2);
    auto* caption = dynamic_cast<LabelWidget*> (header->getWidget (0));
    ASSERT_NE (caption, nullptr);
    EXPECT_EQ (caption->caption.getValue(), "Current Skin:");
    auto* dropDown = dynamic_cast<ObjectValueWidget*> (header->getWidget (1));
    ASSERT_NE (dropDown, nullptr);
    EXPECT_EQ (dropDown->getTarget(), &choice());
    EXPECT_TRUE (dropDown->layoutOptions.stretchInParentHorizontal.getValue());

    auto* variables = editor->getVariablesEditor();
    ASSERT_NE (variables, nullptr);
    EXPECT_EQ (variables->getTarget(), &skin());
    auto* content = dynamic_cast<StackLayout*> (editor->widget.content.get());
    ASSERT_NE (content, nullptr);
    EXPECT_TRUE (content->isVertical());
    // The variables editor is the last of four widgets in the vertical stack, hence index 3.
    ASSERT_EQ (content->getNumWidgets(), 4);
    EXPECT_EQ (content->getWidget (3), variables);

    // "Default" can be neither saved over nor erased.
    EXPECT_FALSE (editable (editor->save));
    EXPECT_FALSE (editable (editor->erase));

    // Choosing a skin loads it; what it loaded is no edit.
    choice().setValue ("Blue");
    EXPECT_EQ (skin().name.getValue(), "Blue");
    EXPECT_EQ (skin().background.getColour(), blue);
    EXPECT_FALSE (editor->isModified());
    EXPECT_TRUE (editable (editor->save));
    EXPECT_TRUE (editable (editor->erase));

    // A name without a file can be saved, not erased.
    choice().setValue ("Green");
    EXPECT_TRUE (editable (editor->save));
    EXPECT_FALSE (editable (editor->erase));

    // A choice the service does not follow: the editor loads what it names.
    SkinChoice own ("Default");
    // Before this call the configuration still holds "Blue", as "Green" had no file to load.
    // Finding "Default" afterwards shows that changing the target loads a skin by itself, without
    // a change of value.
    editor->setTarget (&own, true);
    EXPECT_EQ (skin().name.getValue(), "Default");
    own.setValue ("Blue");
    EXPECT_EQ (skin().name.getValue(), "Blue");
    EXPECT_EQ (skin().background.getColour(), blue);
    EXPECT_FALSE (editor->isModified());
    // The local choice dies at the end of this test while the editor lives until the fixture's
    // destructor, so the editor must be pointed back at the service's choice first.
    editor->setTarget (&choice(), true);
}

TEST_F (SkinChoiceEditorTest, SaveWritesTheEditedSkinAndANewNameMakesANewSkin)
{
    ASSERT_TRUE (started);
    ASSERT_NE (openEditor(), nullptr);
    choice().setValue ("Blue");

    // The edit goes straight into the service's configuration, not through a widget; the editor
    // has to notice it there.
    skin().background.setColour (edited);
    EXPECT_TRUE (editor->isModified());

    editor->save.trig();
    EXPECT_FALSE (editor->isModified());
    EXPECT_EQ (backgroundInFile ("Blue"), edited);

    // A typed name saves the current configuration as a new skin.
    choice().setValue ("Green");
    EXPECT_EQ (skin().background.getColour(), edited) << "no file to load: the configuration stays";
    editor->save.trig();
    EXPECT_EQ (backgroundInFile ("Green"), edited);
    EXPECT_EQ (skin().name.getValue(), "Green");
    // The name had no file before the save, so this answer has changed from the one an unsaved
    // name gets.
    EXPECT_TRUE (editable (editor->erase));
}

TEST_F (SkinChoiceEditorTest, ClosingAfterAnEditAsksAndNoReloadsTheSkinWhileYesSavesIt)
{
    ASSERT_TRUE (started);

    // What the file and the configuration must hold after closing. With "No" the file was never
    // written and the reload brings blue back into memory; with "Yes" the edited colour reaches
    // the file and stays in memory.
    struct Case { const char* answer; juce::Colour inFileAfter, inConfigurationAfter; };
    const Case cases[] = { { "No",  blue,   blue },
                           { "Yes", edited, edited } };

    for (auto& c : cases)
    {
        ASSERT_NE (openEditor(), nullptr);
        choice().setValue ("Blue");
        skin().background.setColour (edited);
        ASSERT_TRUE (editor->isModified());

        {
            AlertBoxAnswerer answerer ({ AlertBoxAnswerer::click (c.answer) });
            editor->deinitialize();
            // Asserted, because the next checks read boxes[0], which does not exist if no box came
            // up.
            ASSERT_EQ (answerer.boxes.size(), 1u) << c.answer;
            EXPECT_TRUE (answerer.boxes[0].description.contains (
                "The skin Blue has been edited, do you want to save its modifications?")) << answerer.boxes[0].description;
            EXPECT_EQ (answerer.boxes[0].buttons, juce::StringArray ("Yes", "No"));
        }

        EXPECT_EQ (backgroundInFile ("Blue"), c.inFileAfter) << c.answer;
        EXPECT_EQ (skin().background.getColour(), c.inConfigurationAfter) << c.answer;
        EXPECT_FALSE (editor->isModified()) << c.answer;

        editor->releaseReference (true);
        // Without this the destructor would use the released editor.
        editor = nullptr;
        // Undoes what the "Yes" round saved, so a later round finds blue in the file again. Moving
        // the choice to "Default" then makes the next choice of "Blue" a real change, which loads
        // that file.
        writeSkin (skinFile ("Blue"), blue);
        choice().setValue ("Default");
    }

    // Unedited, or editing "Default" (which cannot be saved): closing asks nothing.
    for (auto* name : { "Blue", "Default" })
    {
        ASSERT_NE (openEditor(), nullptr);
        choice().setValue (name);

        if (juce::String (name) == "Default")
            skin().background.setColour (edited);

        // No answers are prepared, since no box may come up. The "Blue" round closes an unedited
        // skin; the "Default" round closes an edited one that has no way to be saved.
        AlertBoxAnswerer answerer ({});
        editor->deinitialize();
        EXPECT_TRUE (answerer.boxes.empty()) << name;
        editor->releaseReference (true);
        editor = nullptr;
    }
}

TEST_F (SkinChoiceEditorTest, EraseDeletesTheSkinAndChoosesDefaultWhileDefaultIsRefused)
{
    ASSERT_TRUE (started);
    ASSERT_NE (openEditor(), nullptr);
    choice().setValue ("Blue");

    {
        // Erasing asks first, so the answer must be ready before the trigger; the file is gone
        // only after "Yes".
        AlertBoxAnswerer answerer ({ AlertBoxAnswerer::click ("Yes") });
        editor->erase.trig();
        ASSERT_EQ (answerer.boxes.size(), 1u);
        EXPECT_TRUE (answerer.boxes[0].description.contains ("Are you sure you want to delete Blue skin?"));
    }

    EXPECT_FALSE (skinFile ("Blue").existsAsFile());
    // (Asserted: what follows would ask about "Blue" again.)
    ASSERT_EQ (choice().getValue(), "Default");
    EXPECT_EQ (skin().name.getValue(), "Default");
    // The configuration follows the choice: erasing selects "Default", whose file is loaded in
    // place of the blue background.
    EXPECT_EQ (skin().background.getColour(), greyOf (0.25f));
    EXPECT_FALSE (editable (editor->save));

    // Forced on "Default": both refused by the store, the file and the edit kept.
    juce::StringArray errors;

    {
        const ServiceErrorCapture capture (*service, errors);
        skin().background.setColour (edited);
        // Triggering runs the action even though the editor reports it as not editable, so the
        // refusal has to come from further down. The save is tried before the erase, which fixes
        // the order of the two errors expected below.
        editor->save.trig();
        editor->erase.trig();
    }

    EXPECT_EQ (errors, juce::StringArray ("Modifying the default skin is forbidden.", "Deleting the default skin is forbidden."));
    EXPECT_TRUE (editor->isModified());
    EXPECT_EQ (choice().getValue(), "Default");
    EXPECT_EQ (backgroundInFile ("Default"), greyOf (0.25f));
}

TEST_F (SkinChoiceEditorTest, TheToolbarOffersSaveAndErase)
{
    ASSERT_NE (openEditor(), nullptr);
    Toolbar toolbar (Toolbar::bottom);
    zek::Object* owner = nullptr;
    // The owner is an output: it starts as null and must come back as the editor.
    editor->fillToolbar (toolbar, owner);
    EXPECT_EQ (owner, editor);

    std::vector<zek::Object*> targets;
    // Held in a std::function so that the lambda can call itself by name. It walks the widgets
    // depth first, noting a child before going into that child's own children, so targets lists
    // the buttons in toolbar order however deeply they are nested.
    std::function<void (Widget&)> collect = [&] (Widget& widget)
    {
        std::vector<Widget*> children;
        widget.getChildWidgets (children);

        for (auto* child : children)
        {
            if (auto* valueWidget = dynamic_cast<ObjectValueWidget*> (child))
                if (auto* target = valueWidget->getTarget(); target == &editor->save || target == &editor->erase)
                {
                    targets.push_back (target);
                    // The limit is an object held by an option that can be switched off, so the
                    // number counts only when the option is enabled as well.
                    auto* limit = dynamic_cast<zek::Real*> (valueWidget->layoutOptions.maxWidth.getValue());
                    EXPECT_TRUE (valueWidget->layoutOptions.maxWidth.enabled.getValue());
                    EXPECT_TRUE (limit != nullptr && limit->getValue() == 30.0) << "the buttons are 30 pixels wide";
                }

            collect (*child);
        }
    };
    collect (toolbar);

    // Comparing whole vectors also catches a missing button, a doubled one or a swapped order.
    EXPECT_EQ (targets, (std::vector<zek::Object*> { &editor->save, &editor->erase }));
}

} // namespace
} // namespace flox::test::skinchoiceeditor
