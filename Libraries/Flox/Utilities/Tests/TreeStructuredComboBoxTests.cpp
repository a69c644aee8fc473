#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Core/ObjectMenu.h"
#include "Flox/Core/Tests/HistorySpaceTestSupport.h"
#include "Flox/Core/Tests/PopupMenuTestSupport.h"
#include "Flox/Utilities/TreeStructuredComboBox.h"
#include "Flox/Utilities/TreeStructuredComboBoxBasedValueWidget.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

#include <gtest/gtest.h>

namespace flox::test
{
namespace
{
//==============================================================================
/** A choice: the texts offered (separated by ";") and the one chosen. */
class ComboChoice : public zek::Object
{
public:
    zek::StringObject options;
    zek::StringObject chosen;
};

/** A choice that can be edited, a read-only one, and one held by an owned pointer whose views hear
    of changes inside the held choice. */
class ComboHolder : public zek::Object
{
public:
    ComboHolder()   { owned.setFlag (zek::Object::propagateChildrenChanges); }

    ComboChoice free;
    ComboChoice locked;
    zek::OwnedPointer<ComboChoice> owned;
};

/** The menu of choices: counts its openings. */
struct ComboChoiceMenu : public ObjectMenu
{
    void fill (ObjectMenuBuilder&) override   { ++opened; }
    static inline int opened = 0;
};

/** A combo-box value widget of choices: its items are the options, a pick sets the chosen text. */
class ComboChoiceWidget : public TreeStructuredComboBoxBasedValueWidget<ComboChoice>
{
public:
    int refreshes = 0, refills = 0;
    /** When not empty, each item is annotated with it and the length of its text. */
    juce::String annotationPrefix;

    juce::String getItemAnnotation (const juce::String& itemText) override
    {
        return annotationPrefix.isEmpty() ? juce::String() : annotationPrefix + juce::String (itemText.length());
    }

    void refreshItems() override
    {
        auto* box = getContentComponent();
        auto* choice = getTypedTarget();

        if (box == nullptr || choice == nullptr)
            return;

        ++refreshes;
        const auto texts = offered();

        if (! itemsMatch (texts, *box))
        {
            ++refills;
            box->clear (juce::dontSendNotification);

            for (int i = 0; i < texts.size(); ++i)
                box->addItem (texts[i], i + 1, getItemAnnotation (texts[i]), {});
        }

        showChosen();
    }

    void targetChanged() override       { showChosen(); }

    void comboBoxChanged (juce::ComboBox* box) override
    {
        if (auto* choice = getTypedTarget())
            choice->chosen.setValue (box->getText());
    }

    bool matches (const juce::StringArray& texts)   { return itemsMatch (texts, *getContentComponent()); }

private:
    juce::StringArray offered()
    {
        return juce::StringArray::fromTokens (getTypedTarget()->options.getValue(), ";", "");
    }

    void showChosen()
    {
        if (auto* box = getContentComponent())
            if (hasTarget())
                box->setSelectedId (offered().indexOf (getTypedTarget()->chosen.getValue()) + 1, juce::dontSendNotification);
    }
};

/** A combo-box value widget of owned pointers that only counts. */
class ComboPointerWidget : public TreeStructuredComboBoxBasedValueWidget<zek::ObjectOwnedPointer>
{
public:
    int refreshes = 0, targetChanges = 0;

    void refreshItems() override
    {
        if (getContentComponent() != nullptr && hasTarget())
            ++refreshes;
    }

    void targetChanged() override                   { ++targetChanges; }
    void comboBoxChanged (juce::ComboBox*) override {}
};

template <class Type, int id>
struct ComboTestClass : public zek::CppClassOf<Type, ComboTestClass<Type, id>>
{
    explicit ComboTestClass (const char* base, std::vector<zek::VariableSpec> variables = {})
        : zek::CppClassOf<Type, ComboTestClass<Type, id>> ({ base, false, {}, std::move (variables) }) {}
};

struct ComboChoiceClass : ComboTestClass<ComboChoice, 1>
{
    ComboChoiceClass() : ComboTestClass ("Object", { ZEK_VARIABLE (ComboChoice, options, "String", false),
                                                     ZEK_VARIABLE (ComboChoice, chosen, "String", false) }) {}
};

struct ComboHolderClass : ComboTestClass<ComboHolder, 2>
{
    ComboHolderClass() : ComboTestClass ("Object", { ZEK_VARIABLE (ComboHolder, free, "ComboChoice", false),
                                                     ZEK_VARIABLE (ComboHolder, locked, "ComboChoice", true),
                                                     ZEK_VARIABLE (ComboHolder, owned, "OwnedPointer(ComboChoice)", false) }) {}
};

struct ComboChoiceMenuClass : ComboTestClass<ComboChoiceMenu, 3>       { ComboChoiceMenuClass() : ComboTestClass ("ObjectMenu") {} };
struct ComboChoiceWidgetClass : ComboTestClass<ComboChoiceWidget, 4>   { ComboChoiceWidgetClass() : ComboTestClass ("ValueWidget(ComboChoice)") {} };
struct ComboPointerWidgetClass : ComboTestClass<ComboPointerWidget, 5> { ComboPointerWidgetClass() : ComboTestClass ("ValueWidget(ObjectOwnedPointer)") {} };

class ComboTestLibrary : public zek::Library
{
public:
    ComboTestLibrary()
    {
        addClass<ComboChoiceClass> ("ComboChoice");
        addClass<ComboHolderClass> ("ComboHolder");
        addClass<ComboChoiceMenuClass> ("ComboChoiceMenu");
        addClass<ComboChoiceWidgetClass> ("ComboChoiceWidget");
        addClass<ComboPointerWidgetClass> ("ComboPointerWidget");
    }

    juce::String getLibraryName() const override    { return "TreeStructuredComboBoxTests"; }
};

//==============================================================================
/** An owner that notes what the box asks of it and what is picked; it may fill the box, or delete
    it, when asked to update. */
struct ComboTestOwner : public TreeStructuredComboBox::Owner
{
    int updates = 0;
    juce::Array<int> picked;
    std::function<void (TreeStructuredComboBox&)> onUpdate;

    void updateComboBoxItems (TreeStructuredComboBox& box) override
    {
        ++updates;

        if (onUpdate)
            onUpdate (box);
    }

    void comboBoxChanged (juce::ComboBox* box) override    { picked.add (box->getSelectedId()); }
};

/** Fills box with entries: "---" is a separator, "==" starts a section heading, anything else an
    item with the next ID (from 1). */
void fillCombo (TreeStructuredComboBox& box, const juce::StringArray& entries)
{
    int id = 0;

    for (auto& entry : entries)
    {
        if (entry == "---")
            box.addSeparator();
        else if (entry.startsWith ("=="))
            box.addSectionHeading (entry.substring (2));
        else
            box.addItem (entry, ++id);
    }
}

/** The menu as text: entries separated by blanks; an item's text, then "#id" when it has one, "*"
    when ticked, "-" when disabled, "(annotation)" when it has one, and ">[...]" for its sub-menu;
    "---" a separator, "==" and the text a section heading. */
juce::String describeComboMenu (const juce::PopupMenu& menu)
{
    juce::StringArray entries;

    for (juce::PopupMenu::MenuItemIterator items (menu); items.next();)
    {
        const auto& item = items.getItem();

        if (item.isSeparator)
        {
            entries.add ("---");
            continue;
        }

        if (item.isSectionHeader)
        {
            entries.add ("==" + item.text);
            continue;
        }

        auto text = item.text;

        if (item.itemID != 0)
            text << "#" << item.itemID;
        if (item.isTicked)
            text << "*";
        if (! item.isEnabled)
            text << "-";
        if (item.shortcutKeyDescription.isNotEmpty())
            text << "(" << item.shortcutKeyDescription << ")";
        if (item.subMenu != nullptr)
            text << ">[" << describeComboMenu (*item.subMenu) << "]";

        entries.add (text);
    }

    return entries.joinIntoString (" ");
}

/** The label in which the box shows its text, or null. */
juce::Label* comboTextLabel (juce::ComboBox& box)
{
    for (auto* child : box.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label;

    return nullptr;
}

juce::MouseEvent comboMouseRelease (juce::Component& component, juce::ModifierKeys::Flags button)
{
    const juce::Point<float> at (4.0f, 4.0f);
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys (button),
                             1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component, now, at, now, 1, false);
}

//==============================================================================
/** The library's look-and-feel as the default, the test classes, and a holder of choices. */
class TreeStructuredComboBoxTest : public FloxModelTest
{
protected:
    TreeStructuredComboBoxTest()
    {
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<ComboTestLibrary>());
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        holder = dynamic_cast<ComboHolder*> (zek::findClass ("ComboHolder")->createObject());
        holder->addReference();
        holder->free.options.setValue ("Layers/Shapes/Circle;Layers/Shapes/Square;Layers/Text;Misc");
        holder->free.chosen.setValue ("Layers/Text");
        holder->locked.options.setValue ("One;Two");
        ComboChoiceMenu::opened = 0;
    }

    ~TreeStructuredComboBoxTest() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        pumpMessagesUntil ([] { return shownMenuWindows().empty(); });

        releaseValueWidgets (widgets);
        holder->releaseReference (true);
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

        if (auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating())
        {
            topLevel->resetDefaultObjects();
            topLevel->removeLibrary ("TreeStructuredComboBoxTests");
        }
    }

    /** A widget of the class on target, held until the end of the test, shown (initialized) at
        160 x 24 unless told otherwise. */
    template <class WidgetType>
    WidgetType* makeWidget (const char* className, zek::Object* target, bool show = true)
    {
        auto* widget = dynamic_cast<WidgetType*> (makeHeldValueWidget (widgets, className, target));
        EXPECT_NE (widget, nullptr) << className;

        if (widget != nullptr && show)
            showValueWidget (*widget, 160, 24);

        return widget;
    }

    FloxLookAndFeel lookAndFeel;
    ComboHolder* holder = nullptr;
    std::vector<zek::Object*> widgets;
};

//==============================================================================
TEST_F (TreeStructuredComboBoxTest, ThePopupGroupsItemsIntoSubMenusInTheOrderTheyCome)
{
    const struct Case { const char* separators; juce::StringArray entries; const char* expected; } cases[] =
    {
        { "/",  { "Layers/Shapes/Circle", "Layers/Shapes/Square", "Layers/Text", "Misc" },
                "Layers>[Shapes>[Circle#1 Square#2] Text#3] Misc#4" },
        // An item then a group of its name: one row that can be picked and opens the group.
        { "/",  { "A", "A/B" },                 "A#1>[B#2]" },
        // The group first: the later item is a row of its own.
        { "/",  { "A/B", "A" },                 "A>[B#1] A#2" },
        { "/",  { "Same", "Same" },             "Same#1 Same#2" },
        // Every separator character cuts; an empty segment is a sub-menu without a name.
        { "/\\", { "A//B", "C\\D/E" },          "A>[>[B#1]] C>[D>[E#2]]" },
        { ".",  { "a.b", "a/c", "a.d" },        "a>[b#1 d#3] a/c#2" },
        // A heading is found under its own text: what hangs under it is not shown.
        { "/",  { "==H", "H/x", "y" },          "==H y#2" },
        // A separator never leads and never doubles; separators and headings stay on top.
        { "/",  { "---", "a/b", "---", "---", "a/c", "==a/z", "a/d" },
                "a>[b#1 c#2 d#3] --- ==a/z" },
        // Without separators nothing is cut: the items are listed flat.
        { "",   { "a/b", "c" },                 "a/b#1 c#2" },
    };

    for (auto& c : cases)
    {
        TreeStructuredComboBox box (nullptr);
        box.separators = c.separators;
        fillCombo (box, c.entries);
        EXPECT_EQ (describeComboMenu (box.createTreeMenu()), c.expected) << c.entries.joinIntoString (" ");
    }
}

TEST_F (TreeStructuredComboBoxTest, TheListStaysFlatTheSelectedItemIsTickedAtAnyDepthNothingGivesOneDisabledRow)
{
    TreeStructuredComboBox box (nullptr);
    box.separators = "/";
    fillCombo (box, { "Layers/Shapes/Circle", "Layers/Shapes/Square", "Layers/Text", "Misc" });

    EXPECT_EQ (box.getName(), "Combo");
    EXPECT_EQ (box.getNumItems(), 4);
    EXPECT_EQ (box.getItemText (1), "Layers/Shapes/Square") << "the list holds the whole texts";

    box.setSelectedId (2, juce::dontSendNotification);
    EXPECT_EQ (describeComboMenu (box.createTreeMenu()), "Layers>[Shapes>[Circle#1 Square#2*] Text#3] Misc#4");
    box.setSelectedId (4, juce::dontSendNotification);
    EXPECT_EQ (describeComboMenu (box.createTreeMenu()), "Layers>[Shapes>[Circle#1 Square#2] Text#3] Misc#4*");

    // The mouse wheel steps through the flat list.
    const juce::Point<float> over (4.0f, 4.0f);
    const auto now = juce::Time::getCurrentTime();
    const juce::MouseEvent wheelEvent (juce::Desktop::getInstance().getMainMouseSource(), over, {}, 1.0f, 0.0f, 0.0f,
                                       0.0f, 0.0f, &box, &box, now, over, now, 0, false);
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = -0.25f;
    box.setSelectedId (1, juce::dontSendNotification);
    box.mouseWheelMove (wheelEvent, wheel);
    EXPECT_EQ (box.getSelectedId(), 2);
    box.setSelectedId (4, juce::dontSendNotification);

    // A disabled item stays disabled in the tree.
    box.setItemEnabled (1, false);
    EXPECT_EQ (describeComboMenu (box.createTreeMenu()), "Layers>[Shapes>[Circle#1- Square#2] Text#3] Misc#4*");

    box.clear (juce::dontSendNotification);
    box.setTextWhenNoChoicesAvailable ("Nothing to choose");
    EXPECT_EQ (describeComboMenu (box.createTreeMenu()), "Nothing to choose#1-");

    // Only a heading: still nothing to pick, but the heading counts as an entry.
    box.addSectionHeading ("H");
    EXPECT_EQ (describeComboMenu (box.createTreeMenu()), "==H");
}

TEST_F (TreeStructuredComboBoxTest, AnItemCarriesItsAnnotationAndColourEmptyTextsAndIdZeroAreRefused)
{
    TreeStructuredComboBox box (nullptr);
    box.separators = "/";
    const juce::Colour red (0xffe02020);

    box.addItem ("Group/Tinted", 7, "12 ms", red);
    box.addItem ("Plain", 8, {}, {});
    box.addItem ("", 9, "ignored", red);
    box.addItem ("No id", 0, "ignored", red);

    EXPECT_EQ (box.getNumItems(), 2);
    EXPECT_EQ (box.getItemAnnotation (0), "12 ms");
    EXPECT_EQ (box.getItemAnnotation (1), "");
    EXPECT_EQ (box.getItemAnnotation (2), "") << "no such item";

    const auto menu = box.createTreeMenu();
    EXPECT_EQ (describeComboMenu (menu), "Group>[Tinted#7(12 ms)] Plain#8");

    juce::PopupMenu::MenuItemIterator top (menu);
    ASSERT_TRUE (top.next());
    ASSERT_NE (top.getItem().subMenu, nullptr);
    juce::PopupMenu::MenuItemIterator inGroup (*top.getItem().subMenu);
    ASSERT_TRUE (inGroup.next());
    EXPECT_EQ (inGroup.getItem().colour, red);
    ASSERT_TRUE (top.next());
    EXPECT_EQ (top.getItem().colour, juce::Colour()) << "the look-and-feel's colour";
}

//==============================================================================
TEST_F (TreeStructuredComboBoxTest, ThePopupAsksTheOwnerFirstShowsTheTreeAndAPickSelectsTheRow)
{
    ComboTestOwner owner;
    TreeStructuredComboBox box (&owner);
    box.addListener (&owner);
    box.separators = "/";
    box.setBounds (0, 0, 180, 30);
    owner.onUpdate = [] (TreeStructuredComboBox& b)
    {
        b.clear (juce::dontSendNotification);
        fillCombo (b, { "Layers/Shapes/Circle", "Layers/Shapes/Square", "Layers/Text", "Misc" });
        b.setSelectedId (3, juce::dontSendNotification);
    };

    const auto options = box.getPopupOptions();
    EXPECT_EQ (options.getTargetComponent(), &box);
    EXPECT_EQ (options.getMinimumWidth(), 180);
    EXPECT_EQ (options.getMaximumNumColumns(), 1);
    EXPECT_EQ (options.getStandardItemHeight(), 30) << "the box's height, not its label's";

    box.showPopup();
    EXPECT_EQ (owner.updates, 1);
    EXPECT_EQ (box.getPopupOptions().getItemThatMustBeVisible(), 3) << "scrolled to the selected item";
    ASSERT_TRUE (pumpMessagesUntil ([] { return shownMenuWindows().size() == 1; }));
    auto* window = shownMenuWindows().front();
    EXPECT_EQ (menuRowTitles (*window), juce::StringArray ({ "Layers", "Misc" }));
    EXPECT_GE (window->getWidth(), 180);

    // Down the tree: Layers, then Shapes.
    ASSERT_TRUE (actOnMenuRow (*window, "Layers", juce::AccessibilityActionType::showMenu));
    ASSERT_TRUE (pumpMessagesUntil ([] { return shownMenuWindows().size() == 2; }));
    auto* layers = shownMenuWindows().back();
    EXPECT_EQ (menuRowTitles (*layers), juce::StringArray ({ "Shapes", "Text" }));
    ASSERT_TRUE (actOnMenuRow (*layers, "Shapes", juce::AccessibilityActionType::showMenu));
    ASSERT_TRUE (pumpMessagesUntil ([] { return shownMenuWindows().size() == 3; }));
    auto* shapes = shownMenuWindows().back();
    EXPECT_EQ (menuRowTitles (*shapes), juce::StringArray ({ "Circle", "Square" }));

    ASSERT_TRUE (actOnMenuRow (*shapes, "Square", juce::AccessibilityActionType::press));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! owner.picked.isEmpty(); }));
    EXPECT_EQ (owner.picked, juce::Array<int> ({ 2 }));
    EXPECT_EQ (box.getText(), "Layers/Shapes/Square");
    EXPECT_TRUE (pumpMessagesUntil ([] { return shownMenuWindows().empty(); }));

    // Dismissed: nothing is picked.
    owner.onUpdate = nullptr;
    box.showPopup();
    ASSERT_TRUE (pumpMessagesUntil ([] { return ! shownMenuWindows().empty(); }));
    juce::PopupMenu::dismissAllActiveMenus();
    ASSERT_TRUE (pumpMessagesUntil ([] { return shownMenuWindows().empty(); }));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (owner.picked.size(), 1);
    EXPECT_EQ (box.getSelectedId(), 2);
    box.removeListener (&owner);
}

TEST_F (TreeStructuredComboBoxTest, ABoxDeletedByItsOwnerOrBeforeThePickShowsAndSelectsNothing)
{
    ComboTestOwner owner;
    auto box = std::make_unique<TreeStructuredComboBox> (&owner);
    box->separators = "/";
    fillCombo (*box, { "a", "b" });
    owner.onUpdate = [&box] (TreeStructuredComboBox&) { box.reset(); };

    box->showPopup();
    EXPECT_EQ (box, nullptr);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_TRUE (shownMenuWindows().empty());

    // Deleted while its popup is open: the pick goes nowhere.
    box = std::make_unique<TreeStructuredComboBox> (&owner);
    box->separators = "/";
    fillCombo (*box, { "a", "b" });
    box->setBounds (0, 0, 100, 20);
    owner.onUpdate = nullptr;
    box->showPopup();
    ASSERT_TRUE (pumpMessagesUntil ([] { return ! shownMenuWindows().empty(); }));
    box.reset();

    // Looked up again at once: the menu closes itself on a later message once its box is gone.
    if (const auto windows = shownMenuWindows(); ! windows.empty())
        actOnMenuRow (*windows.front(), "b", juce::AccessibilityActionType::press);

    EXPECT_TRUE (pumpMessagesUntil ([] { return shownMenuWindows().empty(); }));
}

TEST_F (TreeStructuredComboBoxTest, ThePopupRowsShowTheAnnotationAndTheColour)
{
    TreeStructuredComboBox box (nullptr);
    box.separators = "/";
    box.setBounds (0, 0, 200, 24);
    const juce::Colour red (0xffe02020);
    box.addItem ("Twin", 1, "12 ms", red);
    box.addItem ("Twin", 2, {}, {});

    box.showPopup();
    ASSERT_TRUE (pumpMessagesUntil ([] { return ! shownMenuWindows().empty(); }));
    const auto rows = titledMenuRows (*shownMenuWindows().front());
    ASSERT_EQ (rows.size(), 2u);
    ASSERT_EQ (rows[0]->getBounds().getWidth(), rows[1]->getBounds().getWidth());

    // Left half: the text; right half: where an annotation goes.
    const auto redPixels = [] (juce::Component& row, bool rightHalf)
    {
        const auto image = row.createComponentSnapshot (row.getLocalBounds());
        const int half = image.getWidth() / 2;
        int count = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = rightHalf ? half : 0; x < (rightHalf ? image.getWidth() : half); ++x)
                if (const auto p = image.getPixelAt (x, y); p.getRed() > 120 && p.getRed() > 2 * p.getGreen() && p.getRed() > 2 * p.getBlue())
                    ++count;

        return count;
    };

    EXPECT_GT (redPixels (*rows[0], false), 0) << "the text in the item's colour";
    EXPECT_GT (redPixels (*rows[0], true), 0) << "the annotation, right-aligned";
    EXPECT_EQ (redPixels (*rows[1], false), 0);
    EXPECT_EQ (redPixels (*rows[1], true), 0);

    // Without the annotation, the right half of the plain row is empty: nothing but its background.
    const auto plain = rows[1]->createComponentSnapshot (rows[1]->getLocalBounds());
    const auto background = plain.getPixelAt (plain.getWidth() - 2, plain.getHeight() / 2);

    for (int y = 0; y < plain.getHeight(); ++y)
        for (int x = plain.getWidth() / 2; x < plain.getWidth(); ++x)
            ASSERT_EQ (plain.getPixelAt (x, y), background) << x << ", " << y;
}

TEST_F (TreeStructuredComboBoxTest, ARightReleaseInsideAValueWidgetWithATargetOpensTheTargetsMenuNotTheList)
{
    auto* widget = makeWidget<ComboChoiceWidget> ("ComboChoiceWidget", &holder->free);
    ASSERT_NE (widget, nullptr);
    auto* box = widget->getContentComponent();
    ASSERT_NE (box, nullptr);

    box->mouseUp (comboMouseRelease (*box, juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ (ComboChoiceMenu::opened, 1);

    // A left release is the combo box's own; a box outside any value widget has no menu to open.
    box->mouseUp (comboMouseRelease (*box, juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (ComboChoiceMenu::opened, 1);

    TreeStructuredComboBox loose (nullptr);
    loose.mouseUp (comboMouseRelease (loose, juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ (ComboChoiceMenu::opened, 1);

    widget->setTarget (nullptr, true);
    box->mouseUp (comboMouseRelease (*box, juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ (ComboChoiceMenu::opened, 1) << "without a target";
}

//==============================================================================
TEST_F (TreeStructuredComboBoxTest, TheWidgetFillsItsBoxFromTheTargetAndAPickReachesTheTarget)
{
    auto* widget = makeWidget<ComboChoiceWidget> ("ComboChoiceWidget", &holder->free, false);
    ASSERT_NE (widget, nullptr);
    EXPECT_EQ (widget->prefixSeparators.getValue(), "/");
    EXPECT_FALSE (widget->italic.getValue());
    EXPECT_EQ (widget->prefixSeparators.getParent(), widget);
    EXPECT_EQ (widget->italic.getParent(), widget);

    auto* background = dynamic_cast<UniformWidgetBackground*> (widget->background.get());
    ASSERT_NE (background, nullptr);
    EXPECT_EQ (background->color.getColour(), lookAndFeel.getShadedBackgroundColour (0).withAlpha (0.3f));

    // Members changed before there is a box are taken by the box made later.
    widget->italic.setValue (true);
    widget->juce::Component::setBounds (0, 0, 160, 24);
    widget->initialize();
    auto* box = widget->getContentComponent();
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->owner, widget);
    EXPECT_EQ (box->separators, "/");
    EXPECT_TRUE (box->getFont().isItalic());
    EXPECT_FLOAT_EQ (box->getFont().getHeight(), 12.0f);
    ASSERT_NE (comboTextLabel (*box), nullptr);
    EXPECT_TRUE (comboTextLabel (*box)->getFont().isItalic()) << "the text shown";

    // A new size lets the look-and-feel place the text again: the font stays.
    widget->setBounds (0, 0, 200, 40);
    EXPECT_EQ (box->getHeight(), 40);
    EXPECT_FLOAT_EQ (comboTextLabel (*box)->getFont().getHeight(), 12.0f);
    EXPECT_TRUE (comboTextLabel (*box)->getFont().isItalic());
    EXPECT_FALSE (box->isTextEditable());
    EXPECT_EQ (box->getNumItems(), 4);
    EXPECT_EQ (box->getText(), "Layers/Text");
    EXPECT_EQ (describeComboMenu (box->createTreeMenu()), "Layers>[Shapes>[Circle#1 Square#2] Text#3*] Misc#4");

    // A pick, as the popup makes it: the widget hears it and sets the target.
    box->setSelectedId (4, juce::sendNotificationSync);
    EXPECT_EQ (holder->free.chosen.getValue(), "Misc");

    // The members reach the box at once: the font now, the grouping at the next popup.
    widget->italic.setValue (false);
    EXPECT_FALSE (box->getFont().isItalic());
    EXPECT_FALSE (comboTextLabel (*box)->getFont().isItalic());
    widget->prefixSeparators.setValue (".");
    EXPECT_EQ (box->separators, ".");
    holder->free.options.setValue ("a.b;a.c;d");
    EXPECT_EQ (describeComboMenu (box->createTreeMenu()), "a>[b#1 c#2] d#3");

    // The next initialization makes a new box, which the widget stops listening to when it goes.
    widget->deinitialize();
    EXPECT_EQ (widget->getContentComponent(), nullptr);
    widget->initialize();
    ASSERT_NE (widget->getContentComponent(), nullptr);
    EXPECT_EQ (widget->getContentComponent()->separators, ".");
}

TEST_F (TreeStructuredComboBoxTest, AReadOnlyTargetDisablesTheBoxButNotTheWidgetOrItsMenu)
{
    const struct Case { ComboChoice* target; bool editable; } cases[] =
    {
        { &holder->free,   true  },
        { &holder->locked, false },
    };

    for (auto& c : cases)
    {
        auto* widget = makeWidget<ComboChoiceWidget> ("ComboChoiceWidget", c.target);
        ASSERT_NE (widget, nullptr);
        auto* box = widget->getContentComponent();
        ASSERT_NE (box, nullptr);
        const auto label = c.target->getName();

        EXPECT_TRUE (widget->isEnabled()) << label;
        EXPECT_EQ (box->isEnabled(), c.editable) << label;
        EXPECT_EQ (box->getNumItems(), c.editable ? 4 : 2) << label << ": the items are shown all the same";

        // A click lands on the box only while it is editable; otherwise the widget takes it.
        auto* hit = widget->getComponentAt (juce::Point<int> (20, 10));
        EXPECT_EQ (hit == box || box->isParentOf (hit), c.editable) << label;

        EXPECT_EQ (hit == widget, ! c.editable) << label;

        ComboChoiceMenu::opened = 0;
        juce::Component& clicked = c.editable ? (juce::Component&) *box : *hit;
        clicked.mouseUp (comboMouseRelease (clicked, juce::ModifierKeys::rightButtonModifier));
        EXPECT_EQ (ComboChoiceMenu::opened, 1) << label << ": the widget's menu";
        juce::PopupMenu::dismissAllActiveMenus();

        // Editability that changes later moves the box alone.
        widget->editabilityChanged (! c.editable);
        EXPECT_EQ (box->isEnabled(), ! c.editable) << label;
        bool clicks = false, childClicks = false;
        box->getInterceptsMouseClicks (clicks, childClicks);
        EXPECT_EQ (clicks, ! c.editable) << label;
        EXPECT_EQ (childClicks, ! c.editable) << label;
        EXPECT_TRUE (widget->isEnabled()) << label;
    }
}

TEST_F (TreeStructuredComboBoxTest, ChangesInTheTargetRefreshTheItemsExceptInsideAnOwnedPointersObject)
{
    auto* widget = makeWidget<ComboChoiceWidget> ("ComboChoiceWidget", &holder->free);
    ASSERT_NE (widget, nullptr);
    auto* box = widget->getContentComponent();
    EXPECT_EQ (widget->refreshes, 1) << "once when shown";

    holder->free.options.setValue ("x;y");
    EXPECT_EQ (widget->refreshes, 2);
    EXPECT_EQ (describeComboMenu (box->createTreeMenu()), "x#1 y#2");

    // Before every popup.
    holder->free.options.setValue ("x;y;z", zek::Notify::no);
    box->showPopup();
    EXPECT_EQ (widget->refreshes, 3);
    ASSERT_TRUE (pumpMessagesUntil ([] { return ! shownMenuWindows().empty(); }));
    EXPECT_EQ (menuRowTitles (*shownMenuWindows().front()), juce::StringArray ({ "x", "y", "z" }));
    juce::PopupMenu::dismissAllActiveMenus();

    // An owned pointer: a new object in it refreshes, a change inside that object does not (though
    // the widget hears of it).
    holder->owned.set (dynamic_cast<ComboChoice*> (zek::findClass ("ComboChoice")->createObject()), true);
    auto* pointerWidget = makeWidget<ComboPointerWidget> ("ComboPointerWidget", &holder->owned);
    ASSERT_NE (pointerWidget, nullptr);
    ASSERT_TRUE (pointerWidget->hasTarget());
    const int refreshes = pointerWidget->refreshes;
    const int targetChanges = pointerWidget->targetChanges;

    holder->owned->options.setValue ("p;q");
    EXPECT_GT (pointerWidget->targetChanges, targetChanges) << "the change reached the widget";
    EXPECT_EQ (pointerWidget->refreshes, refreshes);

    holder->owned.set (dynamic_cast<ComboChoice*> (zek::findClass ("ComboChoice")->createObject()), true);
    EXPECT_EQ (pointerWidget->refreshes, refreshes + 1);
}

TEST_F (TreeStructuredComboBoxTest, ARefreshThatChangesNothingLeavesTheBoxAndItsOpenPopupAlone)
{
    auto* widget = makeWidget<ComboChoiceWidget> ("ComboChoiceWidget", &holder->free);
    ASSERT_NE (widget, nullptr);
    auto* box = widget->getContentComponent();
    const juce::StringArray offered ({ "Layers/Shapes/Circle", "Layers/Shapes/Square", "Layers/Text", "Misc" });

    const struct Case { juce::StringArray texts; const char* prefix; bool match; } cases[] =
    {
        { offered,                                                     "",   true  },
        { { "Layers/Shapes/Circle", "Layers/Shapes/Square", "Misc" },  "",   false },
        { { "Layers/Shapes/Square", "Layers/Shapes/Circle", "Layers/Text", "Misc" }, "", false },
        { { "Layers/Shapes/Circle", "Layers/Shapes/Square", "Layers/Text", "Misc", "More" }, "", false },
        { offered,                                                     "#",  false },
    };

    for (auto& c : cases)
    {
        widget->annotationPrefix = c.prefix;
        EXPECT_EQ (widget->matches (c.texts), c.match) << c.texts.joinIntoString (";") << " " << c.prefix;
    }

    widget->annotationPrefix = {};
    const int refills = widget->refills;
    box->showPopup();
    ASSERT_TRUE (pumpMessagesUntil ([] { return ! shownMenuWindows().empty(); }));
    auto* window = shownMenuWindows().front();

    // The target changes, the list does not: the box is not refilled, the popup stays and still picks.
    holder->free.chosen.setValue ("Misc");
    widget->refreshItems();
    EXPECT_EQ (widget->refills, refills);
    EXPECT_EQ (box->getSelectedId(), 4);
    ASSERT_EQ (shownMenuWindows(), std::vector<juce::Component*> ({ window }));
    ASSERT_TRUE (actOnMenuRow (*window, "Misc", juce::AccessibilityActionType::press));
    ASSERT_TRUE (pumpMessagesUntil ([] { return shownMenuWindows().empty(); }));

    // A new annotation is a different list: refilled, with the annotations.
    widget->annotationPrefix = "#";
    widget->refreshItems();
    EXPECT_EQ (widget->refills, refills + 1);
    EXPECT_EQ (describeComboMenu (box->createTreeMenu()), "Layers>[Shapes>[Circle#1(#20) Square#2(#20)] Text#3(#11)] Misc#4*(#4)");
}

} // namespace
} // namespace flox::test
