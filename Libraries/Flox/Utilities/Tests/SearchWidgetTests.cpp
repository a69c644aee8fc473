/*
 * Exercises the search store, its ranking, the class search and the search widget against probe
 * classes whose results the tests control. Matches go into a store as categories and rows; the
 * display orders and the menu builder only read that store, and a chosen menu id is turned back
 * into a store position. The base fixture registers the probe libraries globally and takes them
 * out again, so each test starts from the same set of classes. The flow fixture adds a real
 * window, because focus, typing and menus need one. Menus and text changes arrive through the
 * message loop, so those tests pump messages until a condition holds instead of checking straight
 * away.
 */
#include "Flox/Application/FloxService.h"
#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Core/Tests/PopupMenuTestSupport.h"
#include "Flox/Utilities/ClassRelevances.h"
#include "Flox/Utilities/ClassSearchInterface.h"
#include "Flox/Utilities/SearchWidget.h"
#include "Flox/Utilities/SpacerWidget.h"
#include "Flox/Utilities/Tests/SkinFolderTest.h"
#include "Zek/Application/Program.h"

namespace flox::test
{
namespace
{

//==============================================================================
/** A search whose results the test writes: search() replays the rows, matchChosen() is recorded. */
class ProbeSearch : public SearchInterface
{
public:
    // One canned result. The score goes to addMatch() unchanged, so a test can decide the ranking
    // by the rows it writes.
    struct Row { juce::String category, text; double score; };

    std::vector<Row> rows;
    // Each query as it arrived, recorded even when no row matches, so the tests can count searches
    // as well as read them.
    juce::StringArray queries;
    juce::StringArray chosen;

    // Only the row's text is lower-cased here, so the query has to come in lower case already:
    // "lam" finds "Red lamp", while "LaM" would find nothing. Matches are added to whatever the
    // store holds; nothing is cleared at this level.
    void search (const juce::String& query) override
    {
        queries.add (query);

        for (auto& row : rows)
            if (row.text.toLowerCase().contains (query))
                addMatch (row.category, row.text, nullptr, nullptr, row.score);
    }

    // Records the text alone. Choosing the same match twice gives two entries, which is how the
    // tests see a repeated choice.
    void matchChosen (const Match& match, zek::Object*, ObjectValueWidget*) override   { chosen.add (match.text); }
};

class ProbeSearchClass : public zek::CppClassOf<ProbeSearch, ProbeSearchClass>
{
public:
    ProbeSearchClass() : CppClassOf ({ "SearchInterface" }) {}
};

/** The class search over the probe libraries' classes only. */
class ProbeClassSearch : public ClassSearchInterface
{
public:
    // Accepts by the library's name prefix: both "SearchProbeLayers" and "SearchProbeLights" pass,
    // "SearchHarness" does not. That keeps the program's real classes out of the expected strings,
    // and it is why "ProbeLayerOutsider" must not turn up although its name contains "layer".
    bool accepts (zek::Class&, zek::Library& library) override
    {
        return library.getLibraryName().startsWith ("SearchProbe");
    }
};

class ProbeClassSearchClass : public zek::CppClassOf<ProbeClassSearch, ProbeClassSearchClass>
{
public:
    ProbeClassSearchClass() : CppClassOf ({ "ClassSearchInterface" }) {}
};

/** Classes for the class search to find, one type each. */
template <int N>
class ProbeThing : public zek::Object {};

// The number makes every instantiation a C++ type of its own, so each registered name below stands
// for a separate class. A new probe class needs a number not yet used in any of the three
// libraries.
template <int N>
class ProbeThingClass : public zek::CppClassOf<ProbeThing<N>, ProbeThingClass<N>>
{
public:
    ProbeThingClass() : zek::CppClassOf<ProbeThing<N>, ProbeThingClass<N>> ({ "Object" }) {}
};

class ProbeUIService : public FloxService {};

class ProbeUIServiceClass : public zek::CppClassOf<ProbeUIService, ProbeUIServiceClass>
{
public:
    ProbeUIServiceClass() : CppClassOf ({ "FloxService", true }) {}
};

/** "SearchProbeLayers" with a sub-library "SearchProbeLights"; "SearchHarness" holds the rest. */
class SearchProbeLights : public zek::Library
{
public:
    // Registration and removal go through the same static table, so a row added to it is covered
    // on both sides.
    SearchProbeLights()             { addRegistrations (rows); }
    ~SearchProbeLights() override   { removeRegistrations (rows); }
    juce::String getLibraryName() const override    { return "SearchProbeLights"; }

private:
    static constexpr zek::LibraryRegistration rows[] =
    {
        zek::registerClass<ProbeThingClass<3>> ("ProbeLamp"),
        zek::registerClass<ProbeThingClass<4>> ("ProbeSpot"),
    };
};

class SearchProbeLayers : public zek::Library
{
public:
    // The parent takes ownership of the sub-library through the unique_ptr and adds it after its
    // own rows. The class search test relies on this nesting to see that sub-libraries are visited
    // too.
    SearchProbeLayers()
    {
        addRegistrations (rows);
        addLibrary (std::make_unique<SearchProbeLights>());
    }

    ~SearchProbeLayers() override
    {
        // Undoes the constructor in reverse: the nested library goes first, by name, then the
        // parent's own rows.
        removeLibrary ("SearchProbeLights");
        removeRegistrations (rows);
    }

    juce::String getLibraryName() const override    { return "SearchProbeLayers"; }

private:
    // The rows are deliberately not in alphabetical order: "ProbeLaser" is registered last but
    // sorts first among equal scores. This lets the tests tell store order from display order.
    static constexpr zek::LibraryRegistration rows[] =
    {
        zek::registerClass<ProbeThingClass<1>> ("ProbeLayer"),
        zek::registerClass<ProbeThingClass<2>> ("ProbeMask"),
        zek::registerClass<ProbeThingClass<5>> ("ProbeLaser"),
    };
};

class SearchHarness : public zek::Library
{
public:
    SearchHarness()             { addRegistrations (rows); }
    ~SearchHarness() override   { undeclare(); removeRegistrations (rows); }
    juce::String getLibraryName() const override    { return "SearchHarness"; }

private:
    static constexpr zek::LibraryRegistration rows[] =
    {
        zek::registerClass<ProbeSearchClass>        ("ProbeSearch"),
        zek::registerClass<ProbeClassSearchClass>   ("ProbeClassSearch"),
        zek::registerClass<ProbeUIServiceClass>     ("ProbeUIService"),
        zek::registerClass<ProbeThingClass<6>>      ("ProbeLayerOutsider"),
    };
};

//==============================================================================
/** The menu as text: an entry's text, "#id" when it has one, "-" when disabled, "+" for a custom
    entry; "==" and the text for a section header. */
juce::String describeSearchMenu (const juce::PopupMenu& menu)
{
    juce::StringArray entries;

    for (juce::PopupMenu::MenuItemIterator items (menu); items.next();)
    {
        const auto& item = items.getItem();

        // A header contributes its text only. It skips the id and flag suffixes, so a header that
        // carried an id would not show in the result.
        if (item.isSectionHeader)
        {
            entries.add ("==" + item.text);
            continue;
        }

        auto text = item.text;

        // Zero means "no id" in a JUCE menu, since a menu that is dismissed without a choice also
        // answers 0. The suffixes come in a fixed order, so a disabled row with id 1000000 ends in
        // "#1000000-" and an enabled custom row with id 1 in "#1+".
        if (item.itemID != 0)
            text << "#" << item.itemID;
        if (! item.isEnabled)
            text << "-";
        if (item.customComponent != nullptr)
            text << "+";

        entries.add (text);
    }

    return entries.joinIntoString (" | ");
}

//==============================================================================
class SearchWidgetTest : public SkinFolderTest
{
protected:
    // The libraries have to be in place before a test body runs, because the tests look up probe
    // classes by name. The look-and-feel is a member of the fixture and JUCE keeps only a pointer
    // to it, so the destructor has to take it back.
    SearchWidgetTest()
    {
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<SearchHarness>());
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<SearchProbeLayers>());
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    }

    ~SearchWidgetTest() override
    {
        // Dismissed menus close through the message loop. Their windows are waited out while the
        // look-and-feel is still installed, and only then is the default pointer cleared, before
        // the member it points to is destroyed.
        juce::PopupMenu::dismissAllActiveMenus();
        pumpMessagesUntil ([] { return shownMenuWindows().empty(); });
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

        auto* topLevel = zek::TopLevelLibrary::getInstance();
        // The default objects are reset while the probe classes are still registered; after that
        // the libraries leave in the reverse of the order they were added.
        topLevel->resetDefaultObjects();
        topLevel->removeLibrary ("SearchProbeLayers");
        topLevel->removeLibrary ("SearchHarness");
    }

    /** A store of categories named "C0", "C1"... with counts[i] matches "m<i>.<j>", all scored 0. */
    static void fillStore (ProbeSearch& search, std::initializer_list<int> counts)
    {
        // Numbers the categories by their position in the list. A count of 0 uses up its number
        // but adds no match, and so creates no category.
        int c = 0;

        for (auto count : counts)
        {
            for (int j = 0; j < count; ++j)
                search.addMatch ("C" + juce::String (c), "m" + juce::String (c) + "." + juce::String (j), nullptr, nullptr, 0.0);

            ++c;
        }
    }

    /** The probe class search's categories and their texts in display order: "Lib: a b | Lib2: c". */
    static juce::String describeRanking (SearchInterface& search)
    {
        juce::StringArray parts;

        // Both display orders hold store positions, not the items themselves. Each value is
        // therefore passed on to getMatchDisplayOrder(), getMatch() or getCategory() as an index.
        // With an empty store the loop does not run and the result is an empty string.
        for (auto c : search.getCategoryDisplayOrder())
        {
            juce::StringArray texts;

            for (auto m : search.getMatchDisplayOrder (c))
                texts.add (search.getMatch (c, m).text);

            parts.add (search.getCategory (c).name + ": " + texts.joinIntoString (" "));
        }

        return parts.joinIntoString (" | ");
    }

    // Also handed straight to buildResultMenu() by the tests that build a menu without showing it.
    FloxLookAndFeel lookAndFeel;
};

//==============================================================================
TEST_F (SearchWidgetTest, TheStoreGroupsByTheExactCategoryNameAndCountsEveryMatch)
{
    // A fresh store with no results yet; the title is the one the base class gives when a search
    // does not set its own.
    ProbeSearch search;
    EXPECT_EQ (search.getTitle(), "Search");

    search.addMatch ("Layers", "one", nullptr, nullptr, 1.0);
    search.addMatch ("layers", "two", nullptr, nullptr, 0.0);
    // Comes after a match of another category and still joins the first one, as its second match.
    // This is the row the checks on position (0, 1) read.
    search.addMatch ("Layers", "three", nullptr, &search, 2.0);

    ASSERT_EQ (search.getCategoryCount(), 2) << "names compare with their case";
    EXPECT_EQ (search.getMatchCount(), 3);
    EXPECT_EQ (search.getCategory (0).name, "Layers");
    EXPECT_EQ (search.getMatch (0, 1).text, "three");
    EXPECT_EQ (search.getMatch (0, 1).object, &search);
    EXPECT_EQ (search.getMatch (0, 1).score, 2.0);
    // Category 1 holds a single match, category 2 does not exist and -1 is below the range.
    // hasMatch() has to answer false for all three, since it is the check that can be made before
    // getMatch() is given a position.
    EXPECT_FALSE (search.hasMatch (1, 1));
    EXPECT_FALSE (search.hasMatch (2, 0));
    EXPECT_FALSE (search.hasMatch (-1, 0));

    search.clearResults();
    EXPECT_EQ (search.getCategoryCount(), 0);
    EXPECT_EQ (search.getMatchCount(), 0);
}

// Builds a store in which every tie-break is needed once. In store order the categories are "a"
// (0), "B" (1) and "b" (2), with sums 1, 1 and 3, so the display order is 2, 1, 0. Within "b" the
// three matches scored 1 come before "alpha" with 0, although "alpha" would lead by text.
TEST_F (SearchWidgetTest, CategoriesRankBySummedScoreThenNameAndMatchesByScoreThenTextThenAddress)
{
    ProbeSearch search;
    zek::Object low, high;
    // Which of the two locals has the lower address is up to the compiler, so the test works it
    // out. std::less gives a total order even for pointers to unrelated objects, which a plain <
    // does not promise.
    auto* first = std::min (&low, &high, std::less<zek::Object*>());
    auto* second = first == &low ? &high : &low;

    // "b" sums 3 and leads; "B" and "a" tie at 1 and go by code point (upper case first); the two
    // "a" categories cannot exist (one name is one category), so a tie of names is a tie of stores.
    search.addMatch ("a", "zeta", nullptr, nullptr, 1.0);
    search.addMatch ("B", "x", nullptr, nullptr, 1.0);
    // The object with the higher address is added first, at position 0, and the lower one at
    // position 2. The expected order 2, 0 can therefore only come from comparing addresses, not
    // from the order of adding.
    search.addMatch ("b", "Beta", nullptr, second, 1.0);
    search.addMatch ("b", "beta", nullptr, nullptr, 1.0);
    search.addMatch ("b", "Beta", nullptr, first, 1.0);
    search.addMatch ("b", "alpha", nullptr, nullptr, 0.0);

    EXPECT_EQ (search.getCategoryDisplayOrder(), std::vector<int> ({ 2, 1, 0 }));
    // Equal scores: "Beta" before "beta"; the two "Beta" by address; the lower score last.
    EXPECT_EQ (search.getMatchDisplayOrder (2), std::vector<int> ({ 2, 0, 1, 3 }));
}

// Checks the menu's limits and ids as text. An id is the category's position times 10000, plus the
// match's position, plus 1, so m1.3 gets 10004 and no match gets 0. Up to eight matches are all
// listed; beyond that, seven are listed and a disabled row counts the rest: 12 matches give 7 rows
// and "5 other matches...". Categories follow the same pattern, so nine show seven and "2 other
// categories...".
TEST_F (SearchWidgetTest, TheMenuListsAtMostEightOfEachAndCountsWhatItLeavesOut)
{
    struct Case { std::initializer_list<int> counts; const char* expected; };

    // All scores are 0, so rows sort as text: in the case of 12, "m0.10" and "m0.11" come before
    // "m0.2" and keep their ids 11 and 12. The disabled rows count up from 1000000, one for each
    // category cut short, which keeps them clear of the match ids used here.
    const Case cases[] =
    {
        { {}, "No items match your search#1000000-" },
        { { 2 }, "==C0 (2) | m0.0#1+ | m0.1#2+" },
        { { 8 }, "==C0 (8) | m0.0#1+ | m0.1#2+ | m0.2#3+ | m0.3#4+ | m0.4#5+ | m0.5#6+ | m0.6#7+ | m0.7#8+" },
        { { 12 }, "==C0 (12) | m0.0#1+ | m0.1#2+ | m0.10#11+ | m0.11#12+ | m0.2#3+ | m0.3#4+ | m0.4#5+ | 5 other matches...#1000000-" },
        { { 1, 9, 10 }, "==C0 (1) | m0.0#1+ | ==C1 (9) | m1.0#10001+ | m1.1#10002+ | m1.2#10003+ | m1.3#10004+ | m1.4#10005+ "
                        "| m1.5#10006+ | m1.6#10007+ | 2 other matches...#1000000- | ==C2 (10) | m2.0#20001+ | m2.1#20002+ "
                        "| m2.2#20003+ | m2.3#20004+ | m2.4#20005+ | m2.5#20006+ | m2.6#20007+ | 3 other matches...#1000001-" },
        { { 1, 1, 1, 1, 1, 1, 1, 1, 1 }, "==C0 (1) | m0.0#1+ | ==C1 (1) | m1.0#10001+ | ==C2 (1) | m2.0#20001+ | ==C3 (1) "
                                         "| m3.0#30001+ | ==C4 (1) | m4.0#40001+ | ==C5 (1) | m5.0#50001+ | ==C6 (1) | m6.0#60001+ "
                                         "| ==2 other categories..." },
    };

    for (auto& c : cases)
    {
        // A new store for each case, because addMatch() only ever adds.
        ProbeSearch search;
        fillStore (search, c.counts);
        EXPECT_EQ (describeSearchMenu (SearchWidget::buildResultMenu (search, lookAndFeel)), c.expected);
    }

    // Ids are store positions, whatever the display order: the best match of the best category.
    ProbeSearch ranked;
    // "Low" is category 0 and "High" is category 1. "c" is the second match of "High", so its id
    // is 1 * 10000 + 1 + 1 = 10002, even though it is the first row shown.
    ranked.addMatch ("Low", "a", nullptr, nullptr, 0.0);
    ranked.addMatch ("High", "b", nullptr, nullptr, 0.0);
    ranked.addMatch ("High", "c", nullptr, nullptr, 5.0);
    EXPECT_EQ (describeSearchMenu (SearchWidget::buildResultMenu (ranked, lookAndFeel)),
               "==High (2) | c#10002+ | b#10001+ | ==Low (1) | a#1+");
}

// Runs real queries over the probe libraries. The query may match anywhere in the name: "la" finds
// Laser, Layer and Lamp but neither Mask nor Spot. With no choices remembered all scores are
// equal, so libraries and classes both appear in alphabetical order.
TEST_F (SearchWidgetTest, TheClassSearchFindsAcceptedClassesByAnyPartOfTheirNameGroupedByLibrary)
{
    ProbeClassSearch search;
    // Found through its parent, which shows that the library really is nested and not registered
    // at the top level.
    auto* lights = zek::TopLevelLibrary::getInstance()->findLibrary ("SearchProbeLayers")->findLibrary ("SearchProbeLights");
    ASSERT_NE (lights, nullptr);
    auto* lamp = zek::findClass ("ProbeLamp");
    ASSERT_NE (lamp, nullptr);
    EXPECT_EQ (search.getClassText (*lamp), lamp->getName());

    struct Case { const char* query; const char* expected; };
    // The classes are registered without a space and shown with one: "ProbeLamp" appears as "Probe
    // Lamp". An empty query accepts every class the filter lets through. "outsider" matches a
    // registered name but gives nothing, because accepts() turns its library down.
    const Case cases[] =
    {
        { "la", "SearchProbeLayers: Probe Laser Probe Layer | SearchProbeLights: Probe Lamp" },
        { "probe", "SearchProbeLayers: Probe Laser Probe Layer Probe Mask | SearchProbeLights: Probe Lamp Probe Spot" },
        { "spot", "SearchProbeLights: Probe Spot" },
        { "", "SearchProbeLayers: Probe Laser Probe Layer Probe Mask | SearchProbeLights: Probe Lamp Probe Spot" },
        { "outsider", "" },
        { "nothing", "" },
    };

    for (auto& c : cases)
    {
        // search() adds to the store, so without this the results of the previous case would still
        // be listed.
        search.clearResults();
        search.search (c.query);
        EXPECT_EQ (describeRanking (search), c.expected) << c.query;
    }

    // A match is its class: icon and object; a library is visited before its sub-libraries.
    search.clearResults();
    search.search ("lamp");
    ASSERT_EQ (search.getCategoryCount(), 1);
    EXPECT_EQ (search.getMatch (0, 0).iconClass, lamp);
    EXPECT_EQ (search.getMatch (0, 0).object, lamp);
    EXPECT_EQ (search.getMatchCount(), 1);
}

// Follows the remembered choices from the service to the ranking. A class's score is its count of
// choices, and a library's score is the sum over its matching classes. The part without a service
// has to come first, before the program and its service exist.
TEST_F (SearchWidgetTest, AClassChosenTwiceRisesAboveTheNeverChosenOnesOfItsLibrary)
{
    auto* mask = zek::findClass ("ProbeMask");

    // Without a UI service nothing is remembered and everything scores 0.
    {
        // Choosing a class here has to be harmless as well as without effect: the later part
        // expects the count for "ProbeMask" to start from nothing.
        ProbeClassSearch search;
        search.matchChosen ({}, mask, nullptr);
        search.search ("probe");
        EXPECT_EQ (describeRanking (search), "SearchProbeLayers: Probe Laser Probe Layer Probe Mask | SearchProbeLights: Probe Lamp Probe Spot");
    }

    zek::Program program ("SearchRelevanceTest");
    // The service is a local that the program only refers to, so it is removed again at the end of
    // the test, before it goes out of scope.
    ProbeUIService service;
    program.addService (service);
    ASSERT_EQ (FloxService::getCurrent(), &service);

    ProbeClassSearch search;
    // This search creates the relevances object among the service's user objects. Looking up
    // scores adds no entries, so its size is still 0 afterwards.
    search.search ("probe");
    const zek::StringObject key ("classRelevances");
    auto* relevances = dynamic_cast<ClassRelevances*> (service.userObjects.find (key));
    ASSERT_NE (relevances, nullptr) << "made on first use";
    EXPECT_EQ (relevances->size(), 0u);

    search.matchChosen ({}, mask, nullptr);
    search.matchChosen ({}, mask, nullptr);
    search.matchChosen ({}, &search, nullptr);   // not a class: nothing
    EXPECT_EQ (relevances->getRelevance ("ProbeMask"), 2.0);
    EXPECT_EQ (relevances->size(), 1u);

    search.clearResults();
    search.search ("probe");
    EXPECT_EQ (describeRanking (search), "SearchProbeLayers: Probe Mask Probe Laser Probe Layer | SearchProbeLights: Probe Lamp Probe Spot");
    // "ProbeMask" is the second row of its library's table, so it stays at store position 1 while
    // it is displayed first. Menu ids depend on this position staying put.
    EXPECT_EQ (search.getMatch (0, 1).score, 2.0) << "the store keeps registration order";

    // The category's sum grows by the two choices: the lights rise above the layers with three.
    search.matchChosen ({}, zek::findClass ("ProbeSpot"), nullptr);
    // Spot now has 2 choices and Lamp 1, a sum of 3 for the lights against 2 for the layers. The
    // libraries swap places, and Spot comes before Lamp.
    search.matchChosen ({}, zek::findClass ("ProbeSpot"), nullptr);
    search.matchChosen ({}, zek::findClass ("ProbeLamp"), nullptr);
    search.clearResults();
    search.search ("probe");
    EXPECT_EQ (describeRanking (search), "SearchProbeLights: Probe Spot Probe Lamp | SearchProbeLayers: Probe Mask Probe Laser Probe Layer");

    // Chosen in a search widget: the match's class is counted.
    SearchWidget widget (&search, "search.png", {}, nullptr);
    widget.initialize();
    // With the menu hidden, setting the query still fills the store at once, so a choice can be
    // made by id without a window or a running message loop.
    widget.hideResultMenu.setValue (true);
    widget.query.setValue ("Mask");
    ASSERT_EQ (search.getMatchCount(), 1);
    // Id 1 is category 0, match 0: the only match for "Mask". This takes the class from 2 choices
    // to 3.
    widget.menuResultChosen (1);
    EXPECT_EQ (relevances->getRelevance ("ProbeMask"), 3.0);

    program.removeService (service);
}

//==============================================================================
/** A search widget over a probe search in a window on the desktop, beside a widget that takes the
    focus back. */
class SearchWidgetFlowTest : public SearchWidgetTest
{
protected:
    // Builds everything the widget depends on before the widget itself: the rows, the icon file,
    // the focus holder and a visible window. Keyboard focus works only for components that are
    // showing, hence the real desktop window.
    SearchWidgetFlowTest()
    {
        // "Blue lamp" scores 1 and is stored second, so it is displayed above "Red lamp", and
        // "Lamps" with a sum of 1 comes before "Layers" with 0. Store positions are Red 0 and Blue
        // 1 in category 0, and "Lamp layer" 0 in category 1.
        search.rows = { { "Lamps", "Red lamp", 0.0 }, { "Lamps", "Blue lamp", 1.0 }, { "Layers", "Lamp layer", 0.0 } };
        juce::Image iconImage (juce::Image::ARGB, 10, 10, true);
        iconImage.clear (iconImage.getBounds(), iconColour);
        writeImage ("search.png", iconImage);
        focusHolder.setWantsKeyboardFocus (true);
        focusHolder.initialize();
        host.setBounds (100, 100, 400, 100);
        host.addAndMakeVisible (focusHolder);
        // The qualified call uses juce::Component's own setBounds(), so the holder gets exactly
        // this rectangle.
        focusHolder.juce::Component::setBounds (0, 50, 50, 20);
        host.addToDesktop (0);
        host.setVisible (true);

        widget = std::make_unique<SearchWidget> (&search, "search.png", "Find a lamp", &focusHolder);
        widget->initialize();
        // The width includes the widget's left margin of 8, which leaves 250 for the icon and the
        // field.
        widget->setBounds (0, 0, 258, 20);
        host.addAndMakeVisible (*widget);
    }

    ~SearchWidgetFlowTest() override
    {
        // Open menus are closed and waited out while the widget still exists. The widget goes
        // next, before the window that shows it leaves the desktop.
        juce::PopupMenu::dismissAllActiveMenus();
        pumpMessagesUntil ([] { return shownMenuWindows().empty(); });
        widget.reset();
        host.removeFromDesktop();
    }

    /** Types text at the editor's caret as the keyboard would, and waits for the search it starts. */
    void typeInSearch (const juce::String& text)
    {
        // Taken before typing, so that the wait can tell a new search from earlier ones.
        const int before = search.queries.size();
        widget->getQueryEditor()->insertTextAtCaret (text);
        // The editor reports the change through the message loop. The wait ends when a search has
        // been recorded, or when the widget's variable has caught up with the field, which also
        // covers text that starts no search.
        pumpMessagesUntil ([&] { return search.queries.size() > before || widget->query.getValue() == widget->getQueryEditor()->getText(); });
    }

    // Gives nullptr unless exactly one menu window is showing when the wait ends, so callers have
    // to check the result before using it.
    juce::Component* waitForOneMenu()
    {
        pumpMessagesUntil ([] { return shownMenuWindows().size() == 1; });
        const auto windows = shownMenuWindows();
        return windows.size() == 1 ? windows.front() : nullptr;
    }

    const juce::Colour iconColour { 0xffd02090 };
    ProbeSearch search;
    SpacerWidget focusHolder;
    juce::Component host;
    // Declared last so that it is destroyed before the search and the focus holder, which it knows
    // only by pointer.
    std::unique_ptr<SearchWidget> widget;
};

// Takes one search from typing to choice. The text reaches the search in lower case while the
// field and the variable keep it as typed. After the choice the field shows the chosen text
// without searching for it, the menu closes and the focus goes to the holder.
TEST_F (SearchWidgetFlowTest, TypingListsTheRankedMatchesAndAChoiceGoesToTheTargetAndAgainOnReturn)
{
    auto* editor = widget->getQueryEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getTextToShowWhenEmpty(), "Find a lamp");
    EXPECT_EQ (widget->textWhenEmpty.getValue(), "Find a lamp");

    typeInSearch ("LaM");
    EXPECT_EQ (widget->query.getValue(), "LaM");
    EXPECT_EQ (search.queries, juce::StringArray ({ "lam" })) << "lower-cased";
    auto* window = waitForOneMenu();
    ASSERT_NE (window, nullptr);
    EXPECT_TRUE (widget->isShowingResults());
    EXPECT_EQ (menuRowTitles (*window), juce::StringArray ({ "Lamps (2)", "Blue lamp", "Red lamp", "Layers (1)", "Lamp layer" }));
    EXPECT_GE (window->getWidth(), 258);
    EXPECT_EQ (editor->getText(), "LaM") << "the field keeps the typed text";

    // The first entry is highlighted, ready for Return.
    std::vector<SearchInterface::CustomComponent*> entries;
    // The entries sit at an unknown depth inside the menu window, so the whole tree is walked. It
    // is a std::function because the lambda has to call itself by name. Section headers are not
    // CustomComponents, so the five rows give three entries.
    std::function<void (juce::Component&)> collect = [&] (juce::Component& c)
    {
        for (auto* child : c.getChildren())
        {
            if (auto* entry = dynamic_cast<SearchInterface::CustomComponent*> (child))
                entries.push_back (entry);

            collect (*child);
        }
    };
    collect (*window);
    ASSERT_EQ (entries.size(), 3u);
    EXPECT_EQ (entries[0]->getMatch().text, "Blue lamp");
    EXPECT_TRUE (entries[0]->isItemHighlighted());
    EXPECT_FALSE (entries[1]->isItemHighlighted());

    ASSERT_TRUE (actOnMenuRow (*window, "Red lamp"));
    // The row's action is delivered by the message loop, so the choice is waited for before
    // anything that follows from it is checked.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! search.chosen.isEmpty(); }));
    EXPECT_EQ (search.chosen, juce::StringArray ({ "Red lamp" }));
    EXPECT_EQ (editor->getText(), "Red lamp");
    EXPECT_FALSE (widget->isShowingResults());
    EXPECT_TRUE (pumpMessagesUntil ([] { return shownMenuWindows().empty(); }));
    EXPECT_EQ (search.queries.size(), 1) << "the chosen text starts no search";
    EXPECT_TRUE (focusHolder.hasKeyboardFocus (false)) << "the focus goes back";

    // Return right after the choice chooses it again; once the text differs, it does not.
    EXPECT_TRUE (editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (search.chosen, juce::StringArray ({ "Red lamp", "Red lamp" }));
    // Passing false sends no change message, so no new search interferes. Only the comparison of
    // the field's text with the last choice can stop Return here.
    editor->setText ("Red lam", false);
    editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (search.chosen.size(), 2);
}

TEST_F (SearchWidgetFlowTest, AnEmptiedFieldHidesTheMenuAndAHiddenMenuStillFillsTheStore)
{
    // Sets the variable instead of typing, which has to update the field and start the search just
    // the same. No row contains "zzz", so the menu shows only its disabled line.
    widget->query.setValue ("zzz");
    auto* window = waitForOneMenu();
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (menuRowTitles (*window), juce::StringArray ({ "No items match your search" }));
    EXPECT_EQ (widget->getQueryEditor()->getText(), "zzz") << "the field follows the variable";

    widget->query.setValue ({});
    // The widget counts as closed at once, but the window itself needs the message loop to
    // disappear.
    EXPECT_FALSE (widget->isShowingResults());
    EXPECT_TRUE (pumpMessagesUntil ([] { return shownMenuWindows().empty(); }));
    EXPECT_EQ (search.getCategoryCount(), 0);
    EXPECT_EQ (search.queries, juce::StringArray ({ "zzz" })) << "an empty field searches nothing";

    widget->hideResultMenu.setValue (true);
    widget->query.setValue ("lamp");
    EXPECT_EQ (search.getMatchCount(), 3);
    // There is no event to wait for when nothing should happen, so the loop runs for 50 ms to give
    // an unwanted menu time to appear.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_TRUE (shownMenuWindows().empty());
    EXPECT_FALSE (widget->isShowingResults());

    // Up or Down in the field searches again.
    widget->hideResultMenu.setValue (false);
    // The key repeats the search although the text has not changed, hence the second "lamp".
    // Switching the menu back on starts no search of its own; otherwise the list would hold a
    // third.
    EXPECT_TRUE (widget->getQueryEditor()->keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_EQ (search.queries, juce::StringArray ({ "zzz", "lamp", "lamp" }));
    EXPECT_NE (waitForOneMenu(), nullptr);

    // A field without a search interface only keeps the text.
    SearchWidget alone;
    alone.initialize();
    alone.query.setValue ("lamp");
    EXPECT_EQ (alone.getQueryEditor()->getText(), "lamp");
    EXPECT_FALSE (alone.isShowingResults());
    // The one window is the first widget's menu, still open from the key press above; the widget
    // without a search adds none.
    EXPECT_EQ (shownMenuWindows().size(), 1u);
}

// Covers the three places a key can arrive: at the open menu, in the field and at the widget. The
// two-argument keyPressed() takes the component the key came from; returning false there leaves
// the key to the menu.
TEST_F (SearchWidgetFlowTest, KeysAtTheOpenMenuKeepTypingOrCloseItAndTheFieldKeysAnswerAsTold)
{
    typeInSearch ("la");
    auto* window = waitForOneMenu();
    ASSERT_NE (window, nullptr);
    auto* editor = dynamic_cast<SearchWidget::QueryTextEditor*> (widget->getQueryEditor());
    ASSERT_NE (editor, nullptr);

    // The menu navigates with Return, Up and Down; any other key types on in the field.
    for (auto code : { juce::KeyPress::returnKey, juce::KeyPress::upKey, juce::KeyPress::downKey })
        EXPECT_FALSE (editor->keyPressed (juce::KeyPress (code), window));

    EXPECT_TRUE (editor->keyPressed (juce::KeyPress ('m', {}, 'm'), window));
    EXPECT_EQ (editor->getText(), "lam");
    // Waiting for the query first makes sure the menu picked up next is looked for after the new
    // search, not before it.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return search.queries.contains ("lam"); }));
    window = waitForOneMenu();
    ASSERT_NE (window, nullptr);

    // Escape at the menu closes it and selects the text.
    EXPECT_TRUE (editor->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey), window));
    EXPECT_FALSE (widget->isShowingResults());
    EXPECT_TRUE (pumpMessagesUntil ([] { return shownMenuWindows().empty(); }));
    EXPECT_EQ (editor->getHighlightedRegion(), juce::Range<int> (0, 3));
    EXPECT_EQ (search.getCategoryCount(), 0);

    // F3 in the field selects; Escape gives the focus back; Left at the widget moves the caret.
    editor->setHighlightedRegion ({});
    EXPECT_TRUE (editor->keyPressed (juce::KeyPress (juce::KeyPress::F3Key)));
    EXPECT_EQ (editor->getHighlightedRegion(), juce::Range<int> (0, 3));
    EXPECT_TRUE (editor->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_TRUE (focusHolder.hasKeyboardFocus (false));

    editor->setCaretPosition (3);
    EXPECT_TRUE (widget->keyPressed (juce::KeyPress (juce::KeyPress::leftKey)));
    EXPECT_EQ (editor->getCaretPosition(), 2);
    // A plain letter at the widget itself is reported as not handled, unlike Left, which is passed
    // on to the editor.
    EXPECT_FALSE (widget->keyPressed (juce::KeyPress ('a', {}, 'a')));
}

// Feeds the widget ids that no longer fit its store. "lamp" leaves two matches in category 0 and
// one in category 1, so 20001 names a missing category and 5 names match 4 of a category with two.
// Both are dropped, while 10001 is category 1, match 0: "Lamp layer".
TEST_F (SearchWidgetFlowTest, AChoiceArrivingAfterTheWidgetWentOrFromAnOldStoreIsIgnored)
{
    typeInSearch ("lamp");
    ASSERT_NE (waitForOneMenu(), nullptr);

    // An answer outside the store (refilled since) chooses nothing.
    widget->menuResultChosen (2 * 10000 + 1);
    widget->menuResultChosen (5);
    EXPECT_TRUE (search.chosen.isEmpty());
    widget->menuResultChosen (10000 + 1);
    EXPECT_EQ (search.chosen, juce::StringArray ({ "Lamp layer" }));

    // The widget goes while its menu is open: the menu closes and its answer reaches nobody.
    widget->query.setValue ("red");
    auto* window = waitForOneMenu();
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (menuRowTitles (*window), juce::StringArray ({ "Lamps (1)", "Red lamp" }));
    // Destroyed with the menu still open. Closing it afterwards must not reach the freed widget,
    // so the recorded choices stay at one.
    widget.reset();
    EXPECT_TRUE (pumpMessagesUntil ([] { return shownMenuWindows().empty(); }));
    EXPECT_EQ (search.chosen.size(), 1);
}

TEST_F (SearchWidgetFlowTest, TheIconSitsLeftInASquareOfTheHeightAndTheFieldTakesTheRest)
{
    SearchWidget standalone (&search, "search.png", {}, nullptr);
    standalone.initialize();
    // 108 wide less the margin of 8 puts the component at x 8 with a width of 100. The icon's
    // square takes the height, 20, and the editor gets the remaining 80.
    standalone.setBounds (0, 0, 108, 20);
    ASSERT_EQ (standalone.juce::Component::getBounds(), juce::Rectangle<int> (8, 0, 100, 20)) << "a left margin of 8";
    EXPECT_EQ (standalone.getQueryEditor()->getBounds(), juce::Rectangle<int> (20, 0, 80, 20));

    // The snapshot is in the widget's own coordinates, so the margin is not part of it. The 10 by
    // 10 icon is drawn at its own size from row (20 - 10) / 2 = 5 to row 14, so rows 3 and 16 must
    // not show its colour.
    const auto snapshot = standalone.createComponentSnapshot (standalone.getLocalBounds());
    EXPECT_EQ (snapshot.getPixelAt (0, 5), iconColour);
    EXPECT_EQ (snapshot.getPixelAt (9, 14), iconColour);
    EXPECT_NE (snapshot.getPixelAt (4, 3), iconColour) << "centred vertically";
    EXPECT_NE (snapshot.getPixelAt (4, 16), iconColour);

    SearchWidget plain;
    // A widget made without arguments keeps a margin of 6, not the 8 seen above.
    EXPECT_EQ (plain.layoutOptions.leftMargin.getValue(), 6.0);
    int width = 0, height = 0;
    plain.computeDefaultSize (width, height);
    EXPECT_EQ (juce::Point<int> (width, height), juce::Point<int> (250, 20));
}

} // namespace
} // namespace flox::test
