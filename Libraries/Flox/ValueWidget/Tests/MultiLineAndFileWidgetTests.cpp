/*
 * Checks two editors bound to values of a text record: a multi-line text field, and a path field
 * with a browse button. Text put into an editor is written to the target as an undo step, and
 * changes of the target come back into the editor without being recorded again. Editor changes and
 * button clicks arrive through the message loop, so messages are pumped before the target is
 * checked. The tests also cover sizes and layout, and read-only targets, which must stay unchanged
 * even when text reaches the editor.
 */
#include "Flox/ValueWidget/MultiLineStringDefaultWidget.h"
#include "Flox/ValueWidget/NativeFileDefaultWidget.h"
#include "Flox/ValueWidget/Tests/TextWidgetTestSupport.h"

namespace flox::test
{
namespace
{

using MultiLineAndFileWidgetTest = TextWidgetTest;

TEST_F (MultiLineAndFileWidgetTest, MultiLineDefaultSizeFollowsTheLinesOfTheText)
{
    // Has to match the editor's font, because the expected widths are measured with it.
    const juce::Font font (juce::Font::getDefaultMonospacedFontName(), 12.0f, juce::Font::plain);

    struct Case { juce::String text; int height; juce::String widest; };
    // The height is 12 pixels a line plus 12: three lines give 48, two give 36, and empty text
    // counts as one line, 24. The width is that of the widest line plus 24, with a tab measured as
    // part of its line.
    const Case cases[] =
    {
        { "", 24, "" },
        { "one", 24, "one" },
        { "a\nlonger line\nb", 48, "longer line" },
        { "tab\there\nx", 36, "tab\there" },
    };

    auto* widget = make<MultiLineStringDefaultWidget> ("MultiLineStringDefaultWidget", &texts->notes, true, 200, 100);
    ASSERT_NE (widget, nullptr);
    EXPECT_EQ (widget->getEditor()->getFont().getTypefaceName(), font.getTypefaceName());

    for (auto& c : cases)
    {
        texts->notes.setValue (c.text);
        int width = 0, height = 0;
        widget->computeDefaultSize (width, height);
        EXPECT_EQ (height, c.height) << c.text;
        EXPECT_EQ (width, font.getStringWidth (c.widest) + 24) << c.text;
        EXPECT_EQ (widget->getEditor()->getText(), c.text) << "the target's text shows";
    }

    // Without a target: 10 x 0.
    auto* none = make<MultiLineStringDefaultWidget> ("MultiLineStringDefaultWidget", nullptr);
    ASSERT_NE (none, nullptr);
    // Starting from -1 shows that both values are really written, including the 0.
    int width = -1, height = -1;
    none->computeDefaultSize (width, height);
    EXPECT_EQ (width, 10);
    EXPECT_EQ (height, 0);
}

TEST_F (MultiLineAndFileWidgetTest, MultiLineScrollBarsShowOnlyAboveThirtySixPixels)
{
    auto* widget = make<MultiLineStringDefaultWidget> ("MultiLineStringDefaultWidget", &texts->notes, true, 200, 20);
    ASSERT_NE (widget, nullptr);
    auto& editor = *widget->getEditor();
    EXPECT_TRUE (editor.isMultiLine());
    EXPECT_TRUE (editor.getReturnKeyStartsNewLine());
    EXPECT_TRUE (editor.isTabKeyUsedAsCharacter());
    EXPECT_TRUE (widget->paintRectangleWhenFocused.getValue());

    // The height of 36 is tried on the way up and again after 37, so the scroll bars must also
    // disappear when the widget shrinks.
    const std::pair<int, bool> cases[] = { { 20, false }, { 36, false }, { 37, true }, { 36, false }, { 100, true } };

    for (auto [height, shown] : cases)
    {
        widget->setBounds (0, 0, 200, height);
        EXPECT_EQ (editor.areScrollbarsShown(), shown) << height;
        EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (0, 0, 200, height));
    }
}

TEST_F (MultiLineAndFileWidgetTest, TypingIsOneUndoStepPerChangeAndTargetChangesComeBackWithoutLooping)
{
    auto* widget = make<MultiLineStringDefaultWidget> ("MultiLineStringDefaultWidget", &texts->notes, true, 200, 60);
    ASSERT_NE (widget, nullptr);
    auto& editor = *widget->getEditor();

    editor.setText ("first\nline", true);
    // The editor posts its change message instead of calling at once, so the target has the text
    // only after messages have run.
    pumpMessages (50);
    EXPECT_EQ (texts->notes.getValue(), "first\nline");
    EXPECT_EQ (steps().joinIntoString ("|"), "Change Text Record Notes");

    editor.insertTextAtCaret ("!");
    pumpMessages (50);
    EXPECT_EQ (texts->notes.getValue(), editor.getText());
    EXPECT_EQ (steps().size(), 2);

    // A change notification with the target's own text records nothing.
    editor.setText (texts->notes.getValue(), true);
    pumpMessages (50);
    EXPECT_EQ (steps().size(), 2);

    // Undo reaches the editor, and does not come back as an edit.
    service->history.undo();
    // Pumping gives an edit echoed by the editor time to arrive. Had one been recorded, there
    // would be a new step after the undo and nothing left to redo.
    pumpMessages (50);
    EXPECT_EQ (editor.getText(), "first\nline");
    EXPECT_EQ (texts->notes.getValue(), "first\nline");
    EXPECT_TRUE (service->history.canRedo());

    // A read-only target: a read-only editor without caret scrolling, and nothing written.
    texts->lockedNotes.setValue ("fixed", zek::Notify::no);
    // The value was set without notification, before the widget exists, so the widget has to read
    // it when it is made.
    auto* locked = make<MultiLineStringDefaultWidget> ("MultiLineStringDefaultWidget", &texts->lockedNotes, true, 200, 60);
    ASSERT_NE (locked, nullptr);
    EXPECT_TRUE (locked->getEditor()->isReadOnly());
    EXPECT_FALSE (locked->getEditor()->isEnabled());
    // Setting text from code gets past the editor's read-only state, so this tests that the widget
    // itself refuses to write.
    locked->getEditor()->setText ("changed", true);
    pumpMessages (50);
    EXPECT_EQ (texts->lockedNotes.getValue(), "fixed");
    EXPECT_FALSE (editor.isReadOnly());
}

//==============================================================================
/** A file chooser that answers with a set file, or cancels; notes what it was asked. */
struct ScriptedChooser : public zek::NativeFile::Chooser
{
    juce::File answer;
    bool confirm = true;
    juce::StringArray asked;

    // The answer is handed over even when confirm is false, so a caller that ignores the return
    // value would store a cancelled choice. A request is noted as "title at path", with " (dir)"
    // added for a directory.
    bool choose (const juce::String& title, const juce::File& initialFile, bool chooseDirectory, juce::File& result) override
    {
        asked.add (title + " at " + initialFile.getFullPathName() + (chooseDirectory ? " (dir)" : ""));
        result = answer;
        return confirm;
    }
};

TEST_F (MultiLineAndFileWidgetTest, FileFieldAndBrowseButtonShareTheWidth)
{
    auto* widget = make<NativeFileDefaultWidget> ("NativeFileDefaultWidget", &texts->file, true, 200, 20);
    ASSERT_NE (widget, nullptr);
    int width = 0, height = 0;
    widget->computeDefaultSize (width, height);
    EXPECT_EQ (juce::Point<int> (width, height), juce::Point<int> (200, 20));

    struct Case { int width, height; juce::Rectangle<int> editor, button; };
    // The button is a square as high as the widget, at the right edge, and the field gets the rest
    // but at least 10 pixels. At 25 x 20 only 5 would be left, so the field keeps 10 and overlaps
    // the button, which starts at 5.
    const Case cases[] =
    {
        { 200, 20, { 0, 0, 180, 20 }, { 180, 0, 20, 20 } },
        { 25, 20, { 0, 0, 10, 20 }, { 5, 0, 20, 20 } },     // the field keeps 10 pixels
        { 300, 30, { 0, 0, 270, 30 }, { 270, 0, 30, 30 } },
    };

    for (auto& c : cases)
    {
        widget->setBounds (0, 0, c.width, c.height);
        EXPECT_EQ (widget->getEditor()->getBounds(), c.editor) << c.width;
        EXPECT_EQ (widget->getBrowseButton()->getBounds(), c.button) << c.width;
    }

    EXPECT_EQ (widget->getEditor()->getFont().getHeight(), 11.0f);
    EXPECT_FALSE (widget->getEditor()->isMultiLine());

    // Deinitialized, the widget holds neither.
    widget->deinitialize();
    // The children go with deinitialization, so pointers to the editor or button taken earlier
    // must not be used after it.
    EXPECT_EQ (widget->getEditor(), nullptr);
    EXPECT_EQ (widget->getNumChildComponents(), 0);
}

TEST_F (MultiLineAndFileWidgetTest, TypedPathsAreStoredAsTypedAndBrowseRunsTheInjectedChooser)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("text-widgets");
    texts->file.setFile (folder.getChildFile ("start.wav"), zek::Notify::no);
    auto* widget = make<NativeFileDefaultWidget> ("NativeFileDefaultWidget", &texts->file, true, 200, 20);
    ASSERT_NE (widget, nullptr);
    auto& editor = *widget->getEditor();
    EXPECT_EQ (editor.getText(), folder.getChildFile ("start.wav").getFullPathName());

    // Each change is stored at once; a trailing separator stays in the field while being typed.
    const auto typed = folder.getFullPathName() + "/sub/";
    editor.setText (typed, true);
    pumpMessages (50);
    // A file drops the trailing separator, so the stored path ends in "sub" while the field keeps
    // "sub/". Writing the stored path back into the field would make it impossible to type on into
    // a subfolder.
    EXPECT_EQ (texts->file.getFile(), folder.getChildFile ("sub"));
    EXPECT_EQ (editor.getText(), typed);
    EXPECT_EQ (steps().joinIntoString ("|"), "Set Text Record File to " + typed);

    // The target's own changes show in the field.
    texts->file.setFile (folder.getChildFile ("other.wav"));
    // No pumping is needed in this direction: the target's change reaches the field within the
    // call.
    EXPECT_EQ (editor.getText(), folder.getChildFile ("other.wav").getFullPathName());

    // Browse: the chooser of the file value, as one step; a cancel changes and records nothing.
    ScriptedChooser chooser;
    // Puts the scripted chooser in the place of the real dialog for the rest of the test. Declared
    // after the chooser, it is destroyed first and never refers to a dead one.
    zek::NativeFile::ScopedChooser inPlace (chooser);
    chooser.answer = folder.getChildFile ("picked.wav");
    // The count before the click is also the index of the step the click adds.
    const auto before = steps().size();
    widget->getBrowseButton()->triggerClick();
    pumpMessages (50);
    EXPECT_EQ (chooser.asked.joinIntoString ("|"), "Select a file at " + folder.getChildFile ("other.wav").getFullPathName());
    EXPECT_EQ (texts->file.getFile(), chooser.answer);
    EXPECT_EQ (editor.getText(), chooser.answer.getFullPathName());
    ASSERT_EQ (steps().size(), before + 1);
    EXPECT_EQ (steps()[before], "Change Text Record File");

    chooser.confirm = false;
    // The cancelled answer differs from the stored file, so storing it by mistake would show.
    chooser.answer = folder;
    widget->getBrowseButton()->triggerClick();
    pumpMessages (50);
    EXPECT_EQ (chooser.asked.size(), 2);
    EXPECT_EQ (texts->file.getFile(), folder.getChildFile ("picked.wav"));
    EXPECT_EQ (steps().size(), before + 1);

    service->history.undo();
    // One undo goes back past the pick to "other.wav", which also shows that the cancelled browse
    // left no step on top.
    EXPECT_EQ (texts->file.getFile(), folder.getChildFile ("other.wav"));
}

TEST_F (MultiLineAndFileWidgetTest, AReadOnlyFileDisablesFieldAndButton)
{
    texts->lockedFile.setFile (juce::File ("/srv/show/cue.wav"), zek::Notify::no);
    auto* locked = make<NativeFileDefaultWidget> ("NativeFileDefaultWidget", &texts->lockedFile, true, 200, 20);
    // The widget on a writable file is the counterpart: it shows that the controls are disabled
    // because of the target and not in general.
    auto* open = make<NativeFileDefaultWidget> ("NativeFileDefaultWidget", &texts->file, true, 200, 20);
    ASSERT_TRUE (locked != nullptr && open != nullptr);

    EXPECT_FALSE (locked->getEditor()->isEnabled());
    EXPECT_FALSE (locked->getBrowseButton()->isEnabled());
    EXPECT_TRUE (open->getEditor()->isEnabled());
    EXPECT_TRUE (open->getBrowseButton()->isEnabled());
    EXPECT_EQ (locked->getEditor()->getText(), "/srv/show/cue.wav");

    // Even a change that reaches the field is not stored.
    ScriptedChooser chooser;
    // With the scripted chooser in place, an unexpected browse would be noted in "asked" rather
    // than open a real dialog.
    zek::NativeFile::ScopedChooser inPlace (chooser);
    locked->getEditor()->setText ("/elsewhere", true);
    pumpMessages (50);
    EXPECT_EQ (texts->lockedFile.getFile(), juce::File ("/srv/show/cue.wav"));
    EXPECT_TRUE (steps().isEmpty());
    EXPECT_TRUE (chooser.asked.isEmpty());
}

} // namespace
} // namespace flox::test
