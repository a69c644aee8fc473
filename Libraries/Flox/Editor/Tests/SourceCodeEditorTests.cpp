/*
 * Exercises the source code editor: loading text, saving, undo, closing, indenting and token
 * colours. The widget keeps a document of its own; typing changes that document, and the target
 * variable changes only when Ctrl+Return or a "Yes" on closing saves it, as one history step.
 * Changes of the target travel the other way and replace the document. The helpers at the top
 * supply a record with two code variables, a library that registers it, scripted answers to alert
 * boxes and key delivery without a real keyboard. Editors are closed by the fixture's destructor
 * while its answerer is alive.
 */
#include "Flox/Core/Tests/AlertBoxTestSupport.h"
#include "Flox/Core/Tests/HistorySpaceTestSupport.h"
#include "Flox/Editor/FloxCodeEditorComponent.h"
#include "Flox/Editor/SourceCodeEditor.h"
#include "Flox/Utilities/Tests/SkinFolderTest.h"
#include "Zek/Atomic/SourceCode.h"

#include <set>

namespace flox::test
{
namespace
{

/** Two pieces of code, one of them read-only. */
class ShaderRecord : public zek::Object
{
public:
    zek::SourceCode fragment;
    zek::SourceCode lockedFragment;
};

class ShaderRecordClass : public zek::CppClassOf<ShaderRecord, ShaderRecordClass>
{
public:
    // The two rows differ, apart from the names, in the final flag, which makes lockedFragment
    // read-only and leaves fragment writable.
    ShaderRecordClass() : CppClassOf ({ "Object", false, {}, {
        ZEK_VARIABLE (ShaderRecord, fragment, "SourceCode", false),
        ZEK_VARIABLE (ShaderRecord, lockedFragment, "SourceCode", true) } }) {}
};

class ShaderHistoryService : public SpaceHistoryService
{
public:
    ShaderHistoryService() : SpaceHistoryService ("sourceCodeEditors") {}
};

using ShaderHistoryServiceClass = SpaceHistoryServiceClassOf<ShaderHistoryService>;

class SourceCodeTestLibrary : public zek::Library
{
public:
    SourceCodeTestLibrary()                 { addRegistrations (rows); }
    // The destructor takes back the same rows that the constructor added, after undeclaring the
    // library. The table is static, so it outlives each instance.
    ~SourceCodeTestLibrary() override       { undeclare(); removeRegistrations (rows); }

    juce::String getLibraryName() const override    { return "SourceCodeEditorTests"; }

private:
    static constexpr zek::LibraryRegistration rows[] =
    {
        zek::registerClass<ShaderRecordClass>         ("ShaderRecord"),
        zek::registerClass<ShaderHistoryServiceClass> ("ShaderHistoryService"),
    };
};

/** Answers the alert boxes that come up with the given button texts in turn, then "No"; each box is
    described as "<title and message> | <buttons> | question" (the last part only with the question icon). */
struct QuestionAnswerer : AlertBoxAnswerer
{
    // The texts become clicks used in order, and "No" is the fallback once they run out. An empty
    // list therefore answers "No" from the first box on.
    explicit QuestionAnswerer (const juce::StringArray& buttonsToClick)
        : AlertBoxAnswerer (clicks (buttonsToClick), click ("No")) {}

    juce::StringArray describedBoxes() const
    {
        // Keeps the order in which the boxes came up, so that one comparison checks their number,
        // texts, buttons and icon together.
        juce::StringArray described;

        for (auto& box : boxes)
            described.add (box.description + " | " + box.buttons.joinIntoString (",") + (box.question ? " | question" : ""));

        return described;
    }
};

/** A key as the toolkit delivers it: to the focused component, then up its parents until one uses it. */
bool deliverKey (juce::Component& focused, const juce::KeyPress& key)
{
    // Calls keyPressed() directly, so the component needs no keyboard focus; key listeners added
    // to a component are not asked. The result is false when the top of the parent chain is
    // reached without a taker.
    for (auto* component = &focused; component != nullptr; component = component->getParentComponent())
        if (component->keyPressed (key))
            return true;

    return false;
}

const juce::KeyPress ctrlReturn (juce::KeyPress::returnKey, juce::ModifierKeys::ctrlModifier, 0);
const juce::KeyPress plainReturn (juce::KeyPress::returnKey);
// Tab carries its character as a real key press would; the shifted one has none.
const juce::KeyPress tab (juce::KeyPress::tabKey, {}, '\t');
const juce::KeyPress shiftTab (juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier, 0);

// Runs the editor on a ShaderRecord with a history service, so tests can compare both the stored
// code and the undo steps. The library goes to the base class, which needs its registrations to
// find "ShaderRecord" by name.
class SourceCodeEditorTest : public RecordWidgetTest<SkinFolderTest, ShaderHistoryService, ShaderRecord>
{
protected:
    SourceCodeEditorTest() : RecordWidgetTest (std::make_unique<SourceCodeTestLibrary>(), "ShaderRecord") {}

    ~SourceCodeEditorTest() override
    {
        // Editors closed with unsaved changes ask: the answer is No.
        const QuestionAnswerer answerNo (juce::StringArray {});
        // Has to happen in this body: the answerer is gone by the time the base class destructors
        // run, and a box raised then would get no answer from it.
        closeWidgets();
    }

    // A reference to the base's pointer and not a copy, so it still names the right record if the
    // base changes it.
    ShaderRecord*& shaders = record;

    /** The editor made by class name over the fragment, shown at 400 x 300. */
    SourceCodeEditor* openFragment (const juce::String& code)
    {
        // Set without notification and before the editor is made, so preparing the text leaves no
        // undo step behind; the first test relies on an empty list.
        shaders->fragment.setValue (code, zek::Notify::no);
        return make<SourceCodeEditor> ("SourceCodeEditor", &shaders->fragment, true, 400, 300);
    }

    static void select (FloxCodeEditorComponent& editor, int fromLine, int fromIndex, int toLine, int toIndex)
    {
        auto& document = editor.getDocument();
        // The first move drops any earlier selection and sets the anchor, the second extends from
        // there and leaves the caret at the end position. Equal positions give a bare caret with
        // nothing selected.
        editor.moveCaretTo (juce::CodeDocument::Position (document, fromLine, fromIndex), false);
        editor.moveCaretTo (juce::CodeDocument::Position (document, toLine, toIndex), true);
    }
};

//==============================================================================
TEST_F (SourceCodeEditorTest, MadeByNameItShowsTheTrimmedCodeInsetWithoutColouring)
{
    ASSERT_EQ (lookAndFeel.getDefaultEditorClass (shaders->fragment), zek::findClass ("SourceCodeEditor"));

    auto* widget = openFragment ("\n  void main() {}\n\n");
    ASSERT_NE (widget, nullptr);
    auto* editor = widget->getCodeEditor();
    ASSERT_NE (editor, nullptr);

    // The blank lines and the two leading spaces are trimmed in the document alone; the variable
    // keeps them, as the next check shows.
    EXPECT_EQ (widget->getDocument().getAllContent(), "void main() {}");
    EXPECT_EQ (shaders->fragment.getValue(), "\n  void main() {}\n\n") << "opening changes nothing";
    EXPECT_TRUE (steps().isEmpty());

    EXPECT_EQ (widget->getTokeniser(), nullptr);
    EXPECT_TRUE (editor->getColourScheme().types.isEmpty()) << "no tokeniser, no token colours";
    EXPECT_EQ (editor->getTabSize(), 2);
    EXPECT_TRUE (editor->areSpacesInsertedForTabs());
    EXPECT_TRUE (widget->paintRectangleWhenFocused.getValue());
    // An inset of 2 pixels on each side: 400 - 4 = 396 and 300 - 4 = 296. After the resize below,
    // 200 x 100 gives 196 x 96 in the same way.
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (2, 2, 396, 296));
    EXPECT_EQ (Widget::findFromComponent (editor), widget);

    widget->setBounds (0, 0, 200, 100);
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (2, 2, 196, 96));

    int width = 0, height = 0;
    // The default size does not depend on the present bounds, which are 200 x 100 at this point.
    widget->computeDefaultSize (width, height);
    EXPECT_EQ (width, 800);
    EXPECT_EQ (height, 600);

    EXPECT_TRUE (editor->isEnabled());
    shaders->lockedFragment.setValue ("fixed", zek::Notify::no);
    auto* locked = make<SourceCodeEditor> ("SourceCodeEditor", &shaders->lockedFragment, true, 400, 300);
    ASSERT_NE (locked, nullptr);
    ASSERT_NE (locked->getCodeEditor(), nullptr);
    EXPECT_FALSE (locked->getCodeEditor()->isEnabled()) << "a read-only target cannot be typed into";
}

TEST_F (SourceCodeEditorTest, CtrlReturnSavesTheTypedCodeAsOneUndoableChange)
{
    auto* widget = openFragment ("a = 1;");
    ASSERT_NE (widget, nullptr);
    auto& editor = *widget->getCodeEditor();

    editor.moveCaretToEnd (false);
    // The key may climb from the code component to the widget, so this also checks that the widget
    // does not take a plain Return for a save.
    EXPECT_TRUE (deliverKey (editor, plainReturn));
    editor.insertTextAtCaret ("b = 2;");
    EXPECT_EQ (widget->getDocument().getAllContent(), "a = 1;\nb = 2;") << "plain Return starts a line";
    EXPECT_EQ (shaders->fragment.getValue(), "a = 1;") << "typing leaves the target alone";
    EXPECT_TRUE (widget->hasUnsavedChanges());

    EXPECT_TRUE (deliverKey (editor, ctrlReturn));
    EXPECT_EQ (widget->getDocument().getAllContent(), "a = 1;\nb = 2;") << "Ctrl+Return types nothing";
    EXPECT_EQ (shaders->fragment.getValue(), "a = 1;\nb = 2;");
    // The step is named after the class and the variable. Being the single entry, it shows that
    // the line break and the typed text made no steps of their own.
    EXPECT_EQ (steps().joinIntoString ("|"), "Change Shader Record Fragment");
    EXPECT_FALSE (widget->hasUnsavedChanges());

    service->history.undo();
    // Lets posted messages run before the checks, so that an update of the editor that arrives
    // through the message loop has been made.
    pumpMessages (20);
    EXPECT_EQ (shaders->fragment.getValue(), "a = 1;");
    EXPECT_EQ (widget->getDocument().getAllContent(), "a = 1;") << "the undone text comes back into the editor";
}

TEST_F (SourceCodeEditorTest, ChangesFromElsewhereReplaceTheCodeAndKeepTheCaretOnItsLine)
{
    auto* widget = openFragment ("one\ntwo\nthree\nfour");
    ASSERT_NE (widget, nullptr);
    auto& editor = *widget->getCodeEditor();

    struct Case { int caretLine, caretIndex; juce::String newText; int expectedLine, expectedIndex; };
    const Case cases[] =
    {
        { 2, 3, "ONE\nTWO\nTHREE\nFOUR\nFIVE", 2, 3 },     // the line still exists: the caret stays
        { 3, 1, "only one line", 0, 0 },                     // its line is gone: the load's own place
        { 0, 8, "x\nshort", 0, 1 },                          // a shorter line: at its end
        { 0, 2, "", 0, 0 },
    };

    for (auto& c : cases)
    {
        editor.moveCaretTo (juce::CodeDocument::Position (widget->getDocument(), c.caretLine, c.caretIndex), false);
        // Unlike in openFragment(), this change is notified, which is how it reaches the editor
        // already open.
        shaders->fragment.setValue (c.newText);
        pumpMessages (10);
        EXPECT_EQ (widget->getDocument().getAllContent(), c.newText);
        EXPECT_EQ (editor.getCaretPos().getLineNumber(), c.expectedLine) << c.newText;
        EXPECT_EQ (editor.getCaretPos().getIndexInLine(), c.expectedIndex) << c.newText;
        EXPECT_TRUE (editor.getHighlightedRegion().isEmpty()) << "the caret moves back without selecting";
    }

    // goToLine selects the whole line, the caret at its end.
    shaders->fragment.setValue ("first\nsecond line\nthird");
    pumpMessages (10);
    // Counts from 0 too, so 1 is the second line. The selected text excludes the line break, which
    // keeps the caret on the same line.
    widget->goToLine (1);
    EXPECT_EQ (editor.getTextInRange (editor.getHighlightedRegion()), "second line");
    EXPECT_EQ (editor.getCaretPos().getLineNumber(), 1);
}

TEST_F (SourceCodeEditorTest, ClosingWithUnsavedChangesAsksAndSavesOnlyOnYes)
{
    const juce::String question = "Save code modifications?. There are unsaved changes in the code, save them now? | Yes,No | question";

    struct Case { juce::String typed; juce::String answer; juce::StringArray boxes; juce::String saved; juce::String steps; };
    // The first row types only spaces and a line break after "code". Its "Yes" is never used, and
    // the stored text stays without the added white space. The other rows type the same text and
    // differ only in the answer.
    const Case cases[] =
    {
        { "  \n",         "Yes", {},           "code",           "" },                                // white space only: no box
        { "\nmore",       "No",  { question }, "code",           "" },
        { "\nmore",       "Yes", { question }, "code\nmore",     "Change Shader Record Fragment" },
    };

    for (auto& c : cases)
    {
        auto* widget = openFragment ("code");
        ASSERT_NE (widget, nullptr);
        auto& editor = *widget->getCodeEditor();
        editor.moveCaretToEnd (false);
        editor.insertTextAtCaret (c.typed);
        // The history grows over the rows, so the steps already there are counted here and cut off
        // before the comparison.
        const int stepsBefore = steps().size();

        QuestionAnswerer answerer (juce::StringArray (c.answer));
        // The question is raised inside this call, so the answerer has to be in place first.
        widget->deinitialize();

        EXPECT_EQ (answerer.describedBoxes(), c.boxes) << c.typed << " answered " << c.answer;
        EXPECT_EQ (shaders->fragment.getValue(), c.saved) << c.typed << " answered " << c.answer;
        auto newSteps = steps();
        newSteps.removeRange (0, stepsBefore);
        EXPECT_EQ (newSteps.joinIntoString ("|"), c.steps) << "one step for the save and the question around it";
        // Closing removes the code component and leaves the widget without children, yet the
        // widget object still exists and can be asked.
        EXPECT_EQ (widget->getCodeEditor(), nullptr);
        EXPECT_EQ (widget->getNumChildComponents(), 0);
    }
}

TEST_F (SourceCodeEditorTest, TabIndentsAndShiftTabUnindentsSelectedLinesByTwoSpaces)
{
    struct Case
    {
        juce::String text;
        // Selection from one position to the other, counted from 0; equal positions stand for a
        // caret without a selection.
        int fromLine, fromIndex, toLine, toIndex;
        juce::KeyPress key;
        juce::String expected;
    };

    // The selection decides what Tab does. Over several lines it shifts every line touched: 0,0 to
    // 2,1 moves the first three and leaves "d" alone. Within one line it acts as typing, up to the
    // next multiple of two columns: one space from column 1, two from column 0. Selecting "ab" in
    // "abc" therefore leaves two spaces and "c".
    const Case cases[] =
    {
        { "a\nb\nc\nd",           0, 0, 2, 1, tab,      "  a\n  b\n  c\nd" },          // three lines
        { "    a\n  b\nc",        0, 0, 2, 1, shiftTab, "  a\nb\nc" },                 // back by two, never below none
        { "a\nb",                 0, 1, 0, 1, tab,      "a \nb" },                     // caret at column 1: to the next stop
        { "ab\nc",                0, 0, 0, 0, tab,      "  ab\nc" },                   // caret only: two spaces typed
        { "abc\nd",               0, 0, 0, 2, tab,      "  c\nd" },                    // one-line selection: replaced
    };

    auto* widget = openFragment ("");
    ASSERT_NE (widget, nullptr);
    auto& editor = *widget->getCodeEditor();

    for (auto& c : cases)
    {
        // One editor serves the whole table, so the text is replaced first; the positions selected
        // next refer to the new text.
        editor.loadContent (c.text);
        select (editor, c.fromLine, c.fromIndex, c.toLine, c.toIndex);
        // The key must also be reported as used: otherwise it would go on to the parents.
        EXPECT_TRUE (deliverKey (editor, c.key));
        EXPECT_EQ (widget->getDocument().getAllContent(), c.expected) << c.text;
    }

    EXPECT_EQ (shaders->fragment.getValue(), "") << "indenting only changes the document";
}

TEST_F (SourceCodeEditorTest, ATokeniserColoursTokenTypesFromTheLabelTextColour)
{
    juce::CPlusPlusCodeTokeniser cpp;
    // The tokeniser's own scheme is the reference for the types that must stay unchanged and for
    // the number of types.
    const auto base = cpp.getDefaultColourScheme();
    const auto text = juce::Colour (0xff204060);
    const auto scheme = FloxCodeEditorComponent::makeColourScheme (cpp, text);

    // Looks a type up by name, as the order within a scheme should not matter. A name that is not
    // found fails the test and yields a transparent colour, so the remaining names are still
    // checked.
    const auto colourOf = [] (const juce::CodeEditorComponent::ColourScheme& s, const juce::String& name)
    {
        for (auto& type : s.types)
            if (type.name == name)
                return type.colour;

        ADD_FAILURE() << "no token type " << name;
        return juce::Colour();
    };

    // Apart from the comment colour, the colours in the table derive from the text colour. The
    // overlaid ones lay a translucent tint over it, with the strength in the top byte: 0x40 of
    // 0xff is about a quarter red over the text for operators.
    const std::pair<const char*, juce::Colour> expected[] =
    {
        { "Comment",     juce::Colour ((juce::uint8) 200, 100, 100, (juce::uint8) 191) },
        { "Keyword",     text },
        { "Identifier",  text.withAlpha ((juce::uint8) 191) },
        { "String",      text.overlaidWith (juce::Colour (0x8cffa500)) },
        { "Operator",    text.overlaidWith (juce::Colour (0x40ff0000)) },
        { "Bracket",     text.overlaidWith (juce::Colour (0x260000ff)) },
        { "Punctuation", text.overlaidWith (juce::Colour (0x59ffff00)) },
        // Names outside the table keep the tokeniser's colours.
        { "Error",       colourOf (base, "Error") },
        { "Integer",     colourOf (base, "Integer") },
        { "Preprocessor Text", colourOf (base, "Preprocessor Text") },
    };

    // Same number of types, so recolouring neither drops nor adds one.
    ASSERT_EQ (scheme.types.size(), base.types.size());

    for (auto& [name, colour] : expected)
        EXPECT_EQ (colourOf (scheme, name).getARGB(), colour.getARGB()) << name;

    // An editor given a tokeniser colours its component from the look-and-feel's label text.
    shaders->fragment.setValue ("int x; // typed", zek::Notify::no);
    // Built directly because the editor made by class name has no tokeniser. Since it does not go
    // through make(), the reference and the entry in widgets are added by hand, which lets the
    // fixture close it with the others.
    auto* widget = new SourceCodeEditor (new juce::CPlusPlusCodeTokeniser());
    widget->addReference();
    widgets.push_back (widget);
    widget->setTarget (&shaders->fragment, true);
    showWidget (*widget, 400, 300);
    ASSERT_NE (widget->getCodeEditor(), nullptr);

    const auto label = widget->getCodeEditor()->getLookAndFeel().findColour (juce::Label::textColourId);
    EXPECT_EQ (colourOf (widget->getCodeEditor()->getColourScheme(), "Keyword"), label);

    // Another tokeniser while open: a new component on the same document, nothing typed lost.
    widget->getCodeEditor()->insertTextAtCaret ("unsaved ");
    widget->setTokeniser (nullptr);
    // Fetched again after the change, since a pointer taken before would refer to the component
    // that was replaced.
    ASSERT_NE (widget->getCodeEditor(), nullptr);
    EXPECT_TRUE (widget->getCodeEditor()->getColourScheme().types.isEmpty());
    EXPECT_EQ (widget->getDocument().getAllContent(), "unsaved int x; // typed");
    EXPECT_EQ (widget->getCodeEditor()->getBounds(), juce::Rectangle<int> (2, 2, 396, 296));
    EXPECT_EQ (Widget::findFromComponent (widget->getCodeEditor()), widget);
    // The old component must be gone from the widget, not merely covered by the new one.
    EXPECT_EQ (widget->getNumChildComponents(), 1);
}

} // namespace
} // namespace flox::test
