/*
 * Exercises the table row that stands for one search match, built directly from a match and then
 * made by class name. The first test takes three matches through construction, adoption as a
 * table's root and a forced relabel, expecting text and icons to hold at each stage. The second
 * looks the class up, checks its ancestry, and makes a row with no match behind it.
 */
#include "Flox/Table/SearchMatchTableRow.h"
#include "Flox/Table/Table.h"
#include "Flox/Utilities/Tests/SkinFolderTest.h"

namespace flox::test
{
namespace
{

// Gives back one counted reference instead of deleting, so whoever wraps a raw object must call
// addReference() on it straight away.
struct ReleaseSearchRowObject
{
    void operator() (zek::Object* object) const     { object->releaseReference(); }
};

template <class T>
using HeldSearchRowObject = std::unique_ptr<T, ReleaseSearchRowObject>;

using SearchMatchTableRowTest = SkinFolderTest;

TEST_F (SearchMatchTableRowTest, AMatchShowsItsTextAndItsClassIconsWithoutATarget)
{
    // Integer has an icon and an overlay in this skin; Boolean has neither.
    const juce::Image icon (juce::Image::ARGB, 16, 16, true);
    writeImage ("Class/Integer.png", icon);
    writeImage ("Class/Overlay/Integer.png", icon);

    struct Case { const char* text; const char* className; const char* background; const char* overlay; };
    const Case cases[] =
    {
        { "Integer",        "Integer", "Class/Integer.png", "Class/Overlay/Integer.png" },
        { "Flag (Boolean)", "Boolean", "",                  "" },
        { "No class",       nullptr,   "",                  "" },
    };

    // Declared outside the loop so that its address stays valid for each row whose match points at
    // it.
    zek::Object designated;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        auto* cls = c.className != nullptr ? zek::findClass (c.className) : nullptr;
        // Compares two booleans, so an unregistered class name stops the test instead of passing
        // as the "No class" case.
        ASSERT_EQ (cls != nullptr, c.className != nullptr);

        SearchInterface::Match match { c.text, cls, &designated, 3.0 };
        auto* row = new SearchMatchTableRow (match);
        EXPECT_EQ (row->label.getValue(), c.text) << "shown before any table asks";
        EXPECT_EQ (row->getIconClass(), cls);
        // Boolean is reported here too, though it has no image; that shows only later, as an empty
        // icon path.
        EXPECT_EQ (row->getOverlayIconClass(), cls);

        // As the root of a table the row declares itself: its label stays the match's text.
        HeldSearchRowObject<Table> table (new Table (nullptr, row, true));
        table->addReference();
        ASSERT_EQ (table->getRootRow(), row);
        EXPECT_EQ (row->getTarget(), nullptr) << "the designated object is not observed";
        EXPECT_EQ (row->label.getValue(), c.text);
        EXPECT_EQ (row->backgroundIcon.getValue(), c.background);
        EXPECT_EQ (row->overlayIcon.getValue(), c.overlay);
        EXPECT_EQ (row->getNumChildRows(), 0);
        EXPECT_EQ (table->getNumAccessibleRows(), 1);

        // With no target to take a label from, a relabel must still keep the match's text.
        row->updateLabel();
        EXPECT_EQ (row->label.getValue(), c.text);
    }
}

TEST_F (SearchMatchTableRowTest, TheTableLibraryMakesEmptyMatchRowsByName)
{
    auto* cls = zek::findClass ("SearchMatchTableRow");
    ASSERT_NE (cls, nullptr);
    EXPECT_EQ (cls, SearchMatchTableRowClass::getInstance());
    ASSERT_NE (cls->getLibrary(), nullptr);
    EXPECT_EQ (cls->getLibrary()->getLibraryName(), "Table");
    EXPECT_TRUE (cls->inheritsFrom (zek::findClass ("ObjectTableRow")));
    EXPECT_FALSE (cls->isAbstract());
    EXPECT_EQ (cls->getNumVariables(), ObjectTableRowClass::getInstance()->getNumVariables()) << "no variable of its own";

    HeldSearchRowObject<zek::Object> made (cls->createObject());
    made->addReference();
    auto* row = dynamic_cast<SearchMatchTableRow*> (made.get());
    ASSERT_NE (row, nullptr);
    EXPECT_EQ (row->label.getValue(), "");
    EXPECT_EQ (row->getIconClass(), nullptr);
    row->updateIcons();
    EXPECT_EQ (row->backgroundIcon.getValue(), "");
}

} // namespace
} // namespace flox::test
