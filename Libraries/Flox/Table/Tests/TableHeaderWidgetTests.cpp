/*
 * Checks that a header widget keeps a table header model and the JUCE header it shows in step, in
 * both directions. The fixture fills the model with three columns, and the tests then change one
 * side and look at the other. Changes to the model are expected in the JUCE header at once,
 * whereas menu choices and resizing reach the model through the message loop, so those tests run
 * it before they look. A column's JUCE id is its position in the model plus one, so inserting a
 * column shifts the ids after it.
 */
#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Core/Tests/HistorySpaceTestSupport.h"
#include "Flox/Table/TableHeaderWidget.h"

namespace flox::test
{
namespace
{

/** A header of three columns shown by a header widget of 300 x 25, made by class name. */
class TableHeaderWidgetTest : public FloxModelTest
{
protected:
    TableHeaderWidgetTest()
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);

        // With -1 the columns end up in the order of these calls. They differ on purpose: the
        // first is fixed, the second sortable and the third hidden, so visible widths add up to 60
        // + 120 = 180.
        auto* cue = header.addColumn ("cueNumber", -1, false);
        cue->width.setValue (60);
        cue->resizable.setValue (false);

        auto* title = header.addColumn ("title", -1, false);
        title->width.setValue (120);
        title->sortable.setValue (true);

        auto* notes = header.addColumn ("notes", -1, false);
        notes->width.setValue (90);
        notes->visible.setValue (false);
    }

    // The widgets go first, while the header they show still has its columns. The default
    // look-and-feel is cleared last but before the member it points to is destroyed.
    ~TableHeaderWidgetTest() override
    {
        releaseValueWidgets (held);
        header.clearColumns (false);
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    // Gives null if the class name does not produce a TableHeaderWidget, so callers assert on the
    // result. The target may be null; the widget is kept in held until the destructor releases it.
    TableHeaderWidget* showHeader (TableHeader* target, int width = 300, int height = 25)
    {
        auto* widget = dynamic_cast<TableHeaderWidget*> (makeHeldValueWidget (held, "TableHeaderWidget", target));

        if (widget != nullptr)
            showValueWidget (*widget, width, height);

        return widget;
    }

    /** Runs the message loop until done() holds, for at most two seconds. */
    template <class Condition>
    static bool pumpUntil (Condition&& done)
    {
        // Up to 200 rounds of 10 ms make the two seconds. The condition is asked before each
        // round, so one that already holds costs no waiting.
        for (int i = 0; i < 200 && ! done(); ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

        // Asked once more because the last round may have been the one that fulfilled it.
        return done();
    }

    // Runs for a fixed 50 ms, for tests that have no condition to wait for: to deliver what is
    // still pending, or to show that nothing further happens.
    static void pumpMessages()      { juce::MessageManager::getInstance()->runDispatchLoopUntil (50); }

    FloxLookAndFeel lookAndFeel;
    TableHeader header;
    std::vector<zek::Object*> held;
};

TEST_F (TableHeaderWidgetTest, EachModelColumnBecomesAJuceColumnWithItsLimitsAndFlags)
{
    auto* widget = showHeader (&header);
    ASSERT_NE (widget, nullptr);
    auto* juceHeader = widget->getHeaderComponent();
    ASSERT_NE (juceHeader, nullptr);
    ASSERT_EQ (juceHeader->getNumColumns (false), 3);
    EXPECT_EQ (widget->getColumnNames(), juce::StringArray ({ "cueNumber", "title", "notes" }));

    struct Case { int id; const char* caption; int width; bool visible; int narrowest; int widest; bool sorts; };
    const Case cases[] =
    {
        { 1, "Cue Number", 60,  true,  60, 60,   false },    // fixed: minimum = maximum = width
        { 2, "Title",      120, true,  20, 1000, true },     // resizable: down to 20, no upper limit
        { 3, "Notes",      90,  false, 20, 1000, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.caption);
        EXPECT_EQ (juceHeader->getColumnIdOfIndex (c.id - 1, false), c.id);
        EXPECT_EQ (juceHeader->getColumnName (c.id), c.caption);
        EXPECT_EQ (juceHeader->getColumnWidth (c.id), c.width);
        EXPECT_EQ (juceHeader->isColumnVisible (c.id), c.visible);

        // Asking for 5 and then 1000 brings out both limits, since JUCE clamps the width: the
        // fixed column stays at 60, the others stop at 20 and accept 1000. The original width has
        // to be checked before this.
        juceHeader->setColumnWidth (c.id, 5);
        EXPECT_EQ (juceHeader->getColumnWidth (c.id), c.narrowest);
        juceHeader->setColumnWidth (c.id, 1000);
        EXPECT_EQ (juceHeader->getColumnWidth (c.id), c.widest);

        // Cleared in each pass, so that a sort column left by an earlier click cannot be taken for
        // the result of this one.
        juceHeader->setSortColumnId (0, true);
        juceHeader->columnClicked (c.id, juce::ModifierKeys());
        EXPECT_EQ (juceHeader->getSortColumnId() == c.id, c.sorts);
    }

    // Every column, shown or hidden, is listed in the header's menu.
    juce::PopupMenu menu;
    juceHeader->addMenuItems (menu, 1);
    EXPECT_EQ (menu.getNumItems(), 3);
}

TEST_F (TableHeaderWidgetTest, TheJuceHeaderIsFourPixelsShorterAndOnlyExistsWithATarget)
{
    auto* widget = showHeader (&header, 300, 25);
    ASSERT_NE (widget, nullptr);
    ASSERT_NE (widget->getHeaderComponent(), nullptr);
    // The widget's height of 25 less four gives 21; after the resize below, 30 gives 26 and the
    // new width is followed too.
    EXPECT_EQ (widget->getHeaderComponent()->getBounds(), juce::Rectangle<int> (0, 0, 300, 21));
    EXPECT_EQ (Widget::findFromComponent (widget->getHeaderComponent()), widget);

    widget->setBounds (0, 0, 250, 30);
    EXPECT_EQ (widget->getHeaderComponent()->getBounds(), juce::Rectangle<int> (0, 0, 250, 26));

    // Without a model the widget still initialises but makes no JUCE header, so users of
    // getHeaderComponent() have to expect null.
    auto* detached = showHeader (nullptr);
    ASSERT_NE (detached, nullptr);
    EXPECT_TRUE (detached->isInitialized());
    EXPECT_EQ (detached->getHeaderComponent(), nullptr);
}

TEST_F (TableHeaderWidgetTest, HidingAColumnThroughTheMenuKeepsItInTheModelAsInvisible)
{
    auto* widget = showHeader (&header);
    ASSERT_NE (widget, nullptr);
    auto* juceHeader = widget->getHeaderComponent();
    // Holds the column pointers, so the later comparisons fail if a column is removed and made
    // anew, even with the same name.
    const std::vector<zek::Object*> before = header.columns.getElements();
    // Delivers the notifications left from setting up the widget, so that what follows stems from
    // the menu alone.
    pumpMessages();

    juceHeader->reactToMenuItem (2, 2);     // "Title" unticked in the column menu
    ASSERT_TRUE (pumpUntil ([&] { return ! header.getColumn (1)->visible.getValue(); }));

    EXPECT_EQ (header.columns.getElements(), before) << "the same columns, in the same order";
    EXPECT_TRUE (header.getColumn (0)->visible.getValue());
    EXPECT_FALSE (header.getColumn (2)->visible.getValue());
    EXPECT_EQ (header.getTotalWidth(), 60) << "a hidden column takes no space";

    juceHeader->reactToMenuItem (3, 3);     // "Notes" ticked
    ASSERT_TRUE (pumpUntil ([&] { return header.getColumn (2)->visible.getValue(); }));
    EXPECT_EQ (header.columns.getElements(), before);
    // The first column's 60 plus 90 for the third; the second is still hidden.
    EXPECT_EQ (header.getTotalWidth(), 150);
}

TEST_F (TableHeaderWidgetTest, ResizingAJuceColumnWritesItsWidthBack)
{
    auto* widget = showHeader (&header);
    ASSERT_NE (widget, nullptr);
    auto* juceHeader = widget->getHeaderComponent();
    pumpMessages();

    juceHeader->setColumnWidth (2, 180);    // as the user's drag of its edge does
    ASSERT_TRUE (pumpUntil ([&] { return header.getColumn (1)->width.getValue() == 180; }));
    EXPECT_EQ (header.getColumn (0)->width.getValue(), 60);
    EXPECT_EQ (header.getColumn (2)->width.getValue(), 90);
    // The width written to the model must not come back and undo the one just set.
    EXPECT_EQ (juceHeader->getColumnWidth (2), 180);
}

TEST_F (TableHeaderWidgetTest, ModelChangesReachTheJuceHeaderWithoutComingBack)
{
    auto* widget = showHeader (&header);
    ASSERT_NE (widget, nullptr);
    auto* juceHeader = widget->getHeaderComponent();
    pumpMessages();

    // A new column rebuilds the JUCE header; its later notifications leave the model alone.
    auto* fade = header.addColumn ("fadeTime", 1, true);
    // Checked without running the message loop, so the rebuild has to happen within addColumn().
    ASSERT_EQ (juceHeader->getNumColumns (false), 4);
    EXPECT_EQ (widget->getColumnNames(), juce::StringArray ({ "cueNumber", "fadeTime", "title", "notes" }));
    EXPECT_EQ (juceHeader->getColumnName (2), "Fade Time");
    // The new column at index 1 takes id 2 and moves "title" to 3 and "notes" to 4, which is why
    // ids 3 and 4 go with model columns 2 and 3 below.
    EXPECT_EQ (juceHeader->getColumnIdOfIndex (1, false), 2);

    // Counted after the insertion but before the loop runs, so only a change caused by a delayed
    // notification would raise the numbers.
    const auto changesBefore = header.columns.getNumChanges();
    const auto widthChangesBefore = fade->width.getNumChanges();
    pumpMessages();
    EXPECT_EQ (header.columns.getNumChanges(), changesBefore) << "no echo into the model";
    EXPECT_EQ (fade->width.getNumChanges(), widthChangesBefore);
    EXPECT_EQ (header.getNumColumns(), 4);

    // A width or visibility set on the model (a restored table state) shows in the JUCE header.
    header.getColumn (2)->width.setValue (140);
    header.getColumn (3)->visible.setValue (true);
    EXPECT_EQ (juceHeader->getColumnWidth (3), 140);
    EXPECT_TRUE (juceHeader->isColumnVisible (4));

    // A fixed column's new width becomes its limits too.
    header.getColumn (0)->width.setValue (70);
    // Asks for far more than the fixed width; the result of 70 shows that the maximum moved along
    // with the new width and no longer is 60.
    juceHeader->setColumnWidth (1, 300);
    EXPECT_EQ (juceHeader->getColumnWidth (1), 70);

    header.stretchToFit.setValue (true);
    header.popupMenuActive.setValue (false);
    EXPECT_TRUE (juceHeader->isStretchToFitActive());
    EXPECT_FALSE (juceHeader->isPopupMenuActive());

    // Emptying the model empties the header.
    header.clearColumns (true);
    EXPECT_EQ (juceHeader->getNumColumns (false), 0);
    EXPECT_TRUE (widget->getColumnNames().isEmpty());
}

TEST_F (TableHeaderWidgetTest, TheHeaderStartsWithTheModelsStretchAndMenuSettings)
{
    // Set before the widget exists, so these values must be read when the JUCE header is made; no
    // change notification would bring them later.
    header.stretchToFit.setValue (true);
    header.popupMenuActive.setValue (false);

    auto* widget = showHeader (&header);
    ASSERT_NE (widget, nullptr);
    ASSERT_NE (widget->getHeaderComponent(), nullptr);
    EXPECT_TRUE (widget->getHeaderComponent()->isStretchToFitActive());
    EXPECT_FALSE (widget->getHeaderComponent()->isPopupMenuActive());

    // Takes the JUCE header down while the widget itself lives on, and the column names then have
    // to come back empty instead of reaching for the old header.
    widget->deinitialize();
    EXPECT_EQ (widget->getHeaderComponent(), nullptr);
    EXPECT_TRUE (widget->getColumnNames().isEmpty());
}

} // namespace
} // namespace flox::test
