#include "Flox/Core/LayoutOptions.h"
#include "Launcher/UI/SoftwareVersionWeakPointerDefaultWidget.h"
#include "Launcher/UI/Tests/SoftwareVersionTestSupport.h"
#include "Zek/Atomic/Real.h"

namespace launcher
{
namespace
{
/** The launcher's versions, a free pointer to a version (held by the test) and the combo box of that
    pointer, made as the console makes it: the default widget of a WeakPointer(SoftwareVersion). */
class VersionComboTest : public test::LauncherVersionsTest
{
protected:
    VersionComboTest()
    {
        choice = zek::findClass ("WeakPointer(SoftwareVersion)")->createObject();
        choice->addReference();
    }

    ~VersionComboTest() override
    {
        if (combo != nullptr)
        {
            combo->deinitialize();
            combo->releaseReference (true);
        }

        choice->releaseReference (true);
    }

    /** The default widget of the choice pointer, on database (none: unset), initialised. */
    SoftwareVersionWeakPointerDefaultWidget& showCombo (SoftwareVersionDatabase* database, int width = 200)
    {
        combo = dynamic_cast<SoftwareVersionWeakPointerDefaultWidget*> (flox::createDefaultValueWidget (choice, nullptr));
        EXPECT_NE (combo, nullptr);
        combo->addReference();
        combo->database.set (database, true);
        combo->setBounds (0, 0, width, 22);
        combo->initialize();
        return *combo;
    }

    /** The texts of the box's choices, in order. */
    juce::StringArray choiceTexts()
    {
        combo->refreshItems();
        juce::StringArray texts;

        for (auto& entry : combo->getChoices())
            texts.add (entry.text);

        return texts;
    }

    zek::ObjectWeakPointer& pointer()   { return *dynamic_cast<zek::ObjectWeakPointer*> (choice); }

    zek::Object* choice = nullptr;
    SoftwareVersionWeakPointerDefaultWidget* combo = nullptr;
};

TEST_F (VersionComboTest, TheComboListsTheStableVersionsFirstThenTheBetaOnes)
{
    auto& box = showCombo (&launcher->availableVersions);
    EXPECT_EQ (box.database.get(), &launcher->availableVersions);
    EXPECT_EQ (box.database.getParent(), &box);

    EXPECT_EQ (choiceTexts().joinIntoString ("|"), stable (0)->toString() + "|" + stable (1)->toString() + "|" + beta (0)->toString());

    const auto& entries = box.getChoices();
    ASSERT_EQ (entries.size(), 3u);
    EXPECT_EQ (entries[0].object, stable (0));
    EXPECT_EQ (entries[1].object, stable (1));
    EXPECT_EQ (entries[2].object, beta (0));

    // The closed box shows the chosen version's name, "<No selection>" while nothing is chosen.
    auto* shown = box.getContentComponent();
    ASSERT_NE (shown, nullptr);
    EXPECT_EQ (shown->getText(), "<No selection>");
    pointer().set (beta (0), true);
    EXPECT_EQ (shown->getText(), "9.2.1");
    EXPECT_EQ (shown->getChosenId(), 3) << "its item stays chosen in the list";
    EXPECT_EQ (shown->getItemText (2), beta (0)->toString()) << "the list keeps the full text";

    juce::StringArray ticked;

    const auto list = shown->createTreeMenu();

    for (juce::PopupMenu::MenuItemIterator rows (list, true); rows.next();)
        if (rows.getItem().isTicked)
            ticked.add (rows.getItem().text);

    EXPECT_EQ (ticked, juce::StringArray (beta (0)->toString()));
}

TEST_F (VersionComboTest, APickWritesTheVersionIntoThePointer)
{
    auto& box = showCombo (&launcher->availableVersions);
    choiceTexts();
    auto* shown = box.getContentComponent();
    ASSERT_NE (shown, nullptr);

    shown->setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (pointer().get(), stable (1));

    // Closed again, the box shows the pick by its name, still ticked in the list.
    EXPECT_EQ (shown->getText(), "9.1.7");
    EXPECT_EQ (shown->getChosenId(), 2);
}

TEST_F (VersionComboTest, WithoutADatabaseThereIsNothingToChoose)
{
    showCombo (nullptr);
    EXPECT_TRUE (choiceTexts().isEmpty());

    // A database that goes: nothing to choose again.
    auto* database = dynamic_cast<SoftwareVersionDatabase*> (zek::findClass ("SoftwareVersionDatabase")->createObject());
    database->stableVersions.append (test::makeTestVersion (1, 2, 3), false);
    combo->database.set (database, true);
    EXPECT_EQ (choiceTexts().size(), 1);
    delete database;
    EXPECT_TRUE (choiceTexts().isEmpty());
}

TEST_F (VersionComboTest, TheComboFollowsItsDatabaseAVersionThatArrivesLaterIsShownAsChosen)
{
    // As in a mirrored launcher: an update can bring the current version's pointer before the
    // version itself joins the database the combo chooses from.
    auto* later = test::makeTestVersion (9, 1, 9);
    later->addReference();
    pointer().set (later, true);
    auto& box = showCombo (&launcher->availableVersions);
    auto* shown = box.getContentComponent();
    ASSERT_NE (shown, nullptr);
    EXPECT_EQ (shown->getChosenId(), 0) << "not among the choices yet";

    launcher->availableVersions.stableVersions.append (later, true);
    EXPECT_EQ (shown->getText(), "9.1.9");
    EXPECT_NE (shown->getChosenId(), 0) << "chosen in the list";
    EXPECT_EQ (box.getChoices().size(), 4u);

    // And a version that leaves the database leaves the choices at once.
    launcher->availableVersions.betaVersions.removeAt (0, true);
    EXPECT_EQ (box.getChoices().size(), 3u);
    later->releaseReference (true);
}

TEST_F (VersionComboTest, TheComboIsNeverNarrowerThan310Pixels)
{
    auto& box = showCombo (&launcher->availableVersions, 120);
    const auto& limit = box.layoutOptions.minWidth;
    EXPECT_TRUE (limit.isEnabled());
    auto* value = dynamic_cast<zek::Real*> (limit.getValue());
    ASSERT_NE (value, nullptr);
    EXPECT_EQ (value->getValue(), 310.0);

    // Built again: still at least 310.
    box.deinitialize();
    value->setValue (10.0);
    box.initialize();
    EXPECT_EQ (value->getValue(), 310.0);
}

} // namespace
} // namespace launcher
