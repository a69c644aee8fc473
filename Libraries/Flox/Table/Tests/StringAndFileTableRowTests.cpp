/*
 * Exercises the table rows for text and for files against a small record of declared variables.
 * The fixture registers its own library with the record class and a history service, so a change
 * made through a row can be read back as a recorded step. Rows come either from createTableRow(),
 * which picks the row type for an object, or straight from a constructor when a test needs to pass
 * an icon. For file rows a scripted chooser is put in place for a scope, where it logs the request
 * and gives the answer the test has set.
 */
#include "Flox/Core/Tests/HistorySpaceTestSupport.h"
#include "Flox/Table/NativeFileTableRow.h"
#include "Flox/Table/StringTableRow.h"
#include "Flox/Utilities/Tests/SkinFolderTest.h"

namespace flox::test
{
namespace
{

/** The root of the rows' space: an editable and a read-only text, and a file. */
class ValueRowsRecord : public zek::Object
{
public:
    zek::StringObject title, fixedTitle;
    zek::NativeFile showFile;
};

class ValueRowsRecordClass : public zek::CppClassOf<ValueRowsRecord, ValueRowsRecordClass>
{
public:
    // The last argument is what sets the two strings apart: false for title and true for
    // fixedTitle, whose row must then refuse label editing. The members themselves have the same
    // type.
    ValueRowsRecordClass() : CppClassOf ({ "Object", false, {},
                                           { ZEK_VARIABLE (ValueRowsRecord, title, "String", false),
                                             ZEK_VARIABLE (ValueRowsRecord, fixedTitle, "String", true),
                                             ZEK_VARIABLE (ValueRowsRecord, showFile, "NativeFile", false) } }) {}
};

class ValueRowsService : public SpaceHistoryService
{
public:
    ValueRowsService() : SpaceHistoryService ("valueRows") {}
};

class ValueRowsLibrary : public zek::Library
{
public:
    ValueRowsLibrary()
    {
        addClass<ValueRowsRecordClass> ("ValueRowsRecord");
        addClass<SpaceHistoryServiceClassOf<ValueRowsService>> ("ValueRowsService");
    }

    // Done in this destructor because the object is still a whole ValueRowsLibrary here; once the
    // base destructor runs, the getLibraryName() override no longer applies.
    ~ValueRowsLibrary() override    { undeclare(); }

    juce::String getLibraryName() const override    { return "ValueRowsTest"; }
};

/** The file dialog of the tests: it notes what it was asked and gives a set answer. */
struct ScriptedFileChooser : zek::NativeFile::Chooser
{
    // Logs the request before answering, so a cancelled call can be inspected too. The result is
    // written only on confirmation; a cancel leaves the caller's file as it was.
    bool choose (const juce::String& title, const juce::File& initialFile, bool chooseDirectory, juce::File& result) override
    {
        ++calls;
        askedTitle = title;
        askedInitialFile = initialFile;
        askedForDirectory = chooseDirectory;

        if (confirm)
            result = answer;

        return confirm;
    }

    bool confirm = false;
    juce::File answer;
    int calls = 0;
    juce::String askedTitle;
    juce::File askedInitialFile;
    // Starts as true so that a later false proves choose() was called and asked for a file.
    bool askedForDirectory = true;
};

struct ReleaseValueRow
{
    void operator() (ObjectTableRow* row) const     { row->releaseReference(); }
};

using HeldValueRow = std::unique_ptr<ObjectTableRow, ReleaseValueRow>;

class StringAndFileRowsTest : public RecordWidgetTest<SkinFolderTest, ValueRowsService, ValueRowsRecord>
{
protected:
    // The name has to be the one under which ValueRowsLibrary adds the record class.
    StringAndFileRowsTest() : RecordWidgetTest (std::make_unique<ValueRowsLibrary>(), "ValueRowsRecord") {}

    /** The row the look-and-feel makes for object, counted once, prepared and labelled. */
    HeldValueRow makeRow (zek::Object& object)
    {
        // No addReference() here, unlike the rows the tests build with new: the holder's release
        // relies on createTableRow() having counted the row. A null row passes through, and the
        // callers' assertions catch it.
        HeldValueRow row (createTableRow (object, nullptr));

        if (row != nullptr)
            row->ensureCellsDeclared();

        return row;
    }
};

TEST_F (StringAndFileRowsTest, AStringRowShowsTheTextAndIsEditedInPlaceOnlyWhenTheStringIs)
{
    // The member pointer lets editable and read-only text share the same checks. Two cases use
    // title in turn, so each sets its value afresh.
    struct Case { const char* name; zek::StringObject ValueRowsRecord::* text; const char* value; bool editable; };
    const Case cases[] =
    {
        { "empty",     &ValueRowsRecord::title,      "",           true },
        { "text",      &ValueRowsRecord::title,      "Stage left", true },
        { "read-only", &ValueRowsRecord::fixedTitle, "Cue 12",     false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto& text = record->*(c.text);
        // Read-only limits editing through the row, not this call: fixedTitle goes from "Cue 12"
        // to "Cue 12 (moved)" and its label must follow.
        text.setValue (c.value);

        auto row = makeRow (text);
        ASSERT_NE (dynamic_cast<StringTableRow*> (row.get()), nullptr) << "the look-and-feel's row for a String";
        EXPECT_EQ (row->label.getValue(), c.value);
        EXPECT_EQ (row->isLabelEditable (0), c.editable);

        // A change made elsewhere relabels the row.
        text.setValue (juce::String (c.value) + " (moved)");
        EXPECT_EQ (row->label.getValue(), juce::String (c.value) + " (moved)");
    }
}

TEST_F (StringAndFileRowsTest, RenamingAStringRowSetsTheTextItself)
{
    record->title.setValue ("Downstage");
    auto row = makeRow (record->title);
    ASSERT_NE (dynamic_cast<StringTableRow*> (row.get()), nullptr);

    // Renaming must reach the string itself, with the shown label and the text offered for editing
    // both agreeing with it afterwards.
    row->rename ("Upstage");
    EXPECT_EQ (record->title.getValue(), "Upstage");
    EXPECT_EQ (row->label.getValue(), "Upstage");
    EXPECT_EQ (row->getEditableLabel(), "Upstage");
}

TEST_F (StringAndFileRowsTest, ACustomIconReplacesTheClassOverlayIcon)
{
    // The class overlay needs a file for its path to appear. No file is written for
    // Custom/Star.png, so that case expects the custom path just as given.
    writeImage ("Class/Overlay/String.png", juce::Image (juce::Image::ARGB, 16, 16, true));

    struct Case { const char* customIcon; const char* overlay; };
    const Case cases[] =
    {
        { "",                 "Class/Overlay/String.png" },
        { "Custom/Star.png",  "Custom/Star.png" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.customIcon);
        HeldValueRow row (new StringTableRow (c.customIcon));
        row->addReference();
        // The target comes before updateIcons() because with no custom icon the overlay depends on
        // the target's class, here String.
        row->setTarget (&record->title, true);
        row->updateIcons();
        EXPECT_EQ (row->overlayIcon.getValue(), c.overlay);
    }

    // The registry makes a string row with no custom icon; it is a declared, editable variable.
    auto* made = dynamic_cast<StringTableRow*> (zek::findClass ("StringTableRow")->createObject());
    ASSERT_NE (made, nullptr);
    HeldValueRow madeRow (made);
    made->addReference();
    EXPECT_TRUE (made->customIcon.getValue().isEmpty());
    // Comparing addresses shows that the declared variable is the row's own member and not a copy.
    EXPECT_EQ (made->findVariable ("customIcon"), &made->customIcon);
}

TEST_F (StringAndFileRowsTest, DoubleClickingAFileRowChoosesAnotherFileInOneStep)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory);
    // Neither file is created, as the checks compare paths only.
    const auto first = folder.getChildFile ("show-a.cues"), second = folder.getChildFile ("show-b.cues");
    // Set directly and not through the row, so it must record no step: steps() is still expected
    // to be empty after the cancelled click.
    record->showFile.setFile (first);

    auto row = makeRow (record->showFile);
    ASSERT_NE (dynamic_cast<NativeFileTableRow*> (row.get()), nullptr) << "the look-and-feel's row for a NativeFile";
    EXPECT_EQ (row->label.getValue(), first.getFullPathName());
    EXPECT_FALSE (row->isLabelEditable (0));

    ScriptedFileChooser chooser;
    // Declared after the chooser so that it is destroyed first, and the chooser outlives the time
    // it is installed.
    const zek::NativeFile::ScopedChooser inPlace (chooser);

    // Cancelled: handled, the file and the label stay.
    EXPECT_TRUE (row->handleDoubleClick (1));
    EXPECT_EQ (chooser.calls, 1);
    EXPECT_EQ (chooser.askedTitle, "Select a file");
    // The dialog is expected to open at the file the row currently holds.
    EXPECT_EQ (chooser.askedInitialFile, first);
    EXPECT_FALSE (chooser.askedForDirectory);
    EXPECT_EQ (record->showFile.getFile(), first);
    EXPECT_EQ (row->label.getValue(), first.getFullPathName());
    EXPECT_TRUE (steps().isEmpty()) << steps().joinIntoString ("|");

    // Confirmed: the new file in one recorded step, and the label follows.
    chooser.confirm = true;
    chooser.answer = second;
    EXPECT_TRUE (row->handleDoubleClick (2));
    EXPECT_EQ (record->showFile.getFile(), second);
    EXPECT_EQ (row->label.getValue(), second.getFullPathName());
    // Comparing the whole list shows that the confirmed click added exactly one entry and the
    // cancelled one before it added none.
    EXPECT_EQ (steps(), juce::StringArray ({ "Change Value Rows Record Show File" }));

    // A change made elsewhere relabels the row.
    record->showFile.setFile (first);
    EXPECT_EQ (row->label.getValue(), first.getFullPathName());
}

TEST_F (StringAndFileRowsTest, AFileRowsOverlayIconIsTheOneItWasGiven)
{
    // Written so that the empty overlay expected further down shows the row ignoring its class's
    // image, not the image being absent.
    writeImage ("Class/Overlay/NativeFile.png", juce::Image (juce::Image::ARGB, 16, 16, true));

    HeldValueRow given (new NativeFileTableRow ("Custom/Reel.png"));
    given->addReference();
    given->setTarget (&record->showFile, true);
    given->updateIcons();
    // With no overlay class, the path given to the constructor is the only source for the overlay.
    EXPECT_EQ (given->getOverlayIconClass(), nullptr);
    EXPECT_EQ (given->overlayIcon.getValue(), "Custom/Reel.png");

    auto made = makeRow (record->showFile);
    ASSERT_NE (made, nullptr);
    made->updateIcons();
    EXPECT_EQ (made->overlayIcon.getValue(), "") << "not the class's overlay";

    // Without a file the double click is still taken, and nothing is asked.
    ScriptedFileChooser chooser;
    // Installed even though no call is expected, so that an unwanted request would be counted
    // instead of opening a real dialog.
    const zek::NativeFile::ScopedChooser inPlace (chooser);
    // Never given a target, which is what leaves this row without a file.
    HeldValueRow detached (new NativeFileTableRow());
    detached->addReference();
    EXPECT_TRUE (detached->handleDoubleClick (0));
    EXPECT_EQ (chooser.calls, 0);
}

} // namespace
} // namespace flox::test
