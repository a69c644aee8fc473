/*
 * Checks the console's UI library against two tables kept by hand: one gives the sequence of class
 * names, the other the expected base, abstractness, variables and attributes of each class. The
 * tests look classes up by name, so they exercise the registration along with the C++ types behind
 * it. The two tables must stay in step, because a class described in the second but absent from
 * the first fails the order test. The last test removes the launcher library, so any lookup of a
 * console class has to come before that step.
 */
#include "Flox/Core/Tests/LibraryTableTestSupport.h"
#include "Launcher/UI/SoftwareVersionDatabaseTable.h"
#include "Launcher/UI/Tests/SoftwareVersionTestSupport.h"

namespace launcher
{
namespace
{
using flox::test::LibraryObjectPtr;
using flox::test::LibraryVariable;

using LauncherUILibraryTest = test::ConsoleVersionsModel;

/** Every class of the console library, in its registration order; those not written yet are simply
    not registered. */
const char* const consoleClassOrder[] =
{
    "CallRpcOnLauncherClientTask", "RemoteCallCommand", "InstallVersionFromLocalFileCommand",
    "PushConfigurationsFromLocalZipFileCommand", "StartApplicationVersionCommand", "LaunchCustomCommand",
    "SimpleLaunchRPCTaskCommand", "UninstallVersionCommand", "SoftwareVersionDatabaseTableRow",
    "SoftwareVersionOwnedVectorTableRow", "SoftwareVersionTableRow", "SoftwareVersionWeakPointerDefaultWidget",
    "SoftwareVersionDownloadMenu", "SoftwareVersionSelectorMenu", "SoftwareVersionDatabaseTable",
    "SoftwareVersionDownloadsTable", "SoftwareVersionSelectorTable", "SoftwareVersionTableEditor",
    "LauncherTasksWidget", "LauncherTasksSelectionWidget", "ProgramLauncherDefaultWidget", "LauncherClientDefaultEditor",
    "LauncherClientTableRow", "LauncherClientOwnedVectorTableRow", "LauncherClientsTable", "LauncherClientsTableEditor",
    "LauncherClientMenu",
};

// What one class is expected to declare, passed field by field to expectLibraryClass().
struct ConsoleClassRow
{
    const char* name;
    // Written as a class expression, template arguments included, such as
    // "Command(OwnedVector(Task))". It names the nearest base: SoftwareVersionSelectorTable gives
    // SoftwareVersionDatabaseTable here, although that one is itself a Table.
    const char* base;
    bool abstract;
    // Each entry is a variable's name followed by its type, as in tableClass of type ClassObject.
    // Inherited variables are left out.
    std::vector<LibraryVariable> variables;
    // Empty by default, so a row can end after its variables. String values keep their quotes as
    // part of the expected text, which is why the rows escape them.
    std::vector<std::pair<const char*, const char*>> attributes {};
};

/** The classes registered so far, with their bases and own declarations. */
const std::vector<ConsoleClassRow>& registeredConsoleClasses()
{
    // Built on the first call and then shared, so the tests that walk the rows read the same list
    // and the returned reference stays valid.
    static const std::vector<ConsoleClassRow> rows =
    {
        { "CallRpcOnLauncherClientTask",             "Task",                                   false, {} },
        { "RemoteCallCommand",                       "Command(MessageProcessor)",              false, {} },
        { "InstallVersionFromLocalFileCommand",      "Command(OwnedVector(Task))",             false, {} },
        { "PushConfigurationsFromLocalZipFileCommand", "Command(OwnedVector(Task))",           false, {} },
        { "StartApplicationVersionCommand",          "Command(OwnedVector(Task))",             false, {} },
        { "LaunchCustomCommand",                     "Command(OwnedVector(Task))",             false, {} },
        { "SimpleLaunchRPCTaskCommand",              "Command(OwnedVector(Task))",             false, {} },
        { "UninstallVersionCommand",                 "Command(OwnedVector(Task))",             false, {} },
        { "SoftwareVersionDatabaseTableRow",         "TableRow(SoftwareVersionDatabase)",      false, {} },
        { "SoftwareVersionOwnedVectorTableRow",      "TableRow(OwnedVector(SoftwareVersion))", false, {} },
        { "SoftwareVersionTableRow",                 "TableRow(SoftwareVersion)",              false, {} },
        { "SoftwareVersionWeakPointerDefaultWidget", "ComboBoxWeakPointerWidget",              false, {} },
        { "SoftwareVersionDownloadMenu",             "Menu(SoftwareVersion)",                  false, {} },
        { "SoftwareVersionSelectorMenu",             "Menu(SoftwareVersion)",                  false, {} },
        { "SoftwareVersionDatabaseTable",            "Table",                                  true,  {} },
        { "SoftwareVersionDownloadsTable",           "SoftwareVersionDatabaseTable",           false, {} },
        { "SoftwareVersionSelectorTable",            "SoftwareVersionDatabaseTable",           false, {} },
        { "SoftwareVersionTableEditor",              "ValueWidget(SoftwareVersionDatabase)",   false,
          { { "tableClass", "ClassObject" } } },
        { "LauncherTasksWidget",                     "ValueWidget(OwnedVector(Task))",         false, {} },
        { "LauncherTasksSelectionWidget",            "ValueWidget(Selection(Task))",           false, {} },
        { "ProgramLauncherDefaultWidget",            "DesignedValueWidget(ProgramLauncher)",   false, {} },
        { "LauncherClientDefaultEditor",             "DesignedValueWidget(LauncherClient)",    false, {},
          { { "floxSourceCodeOrigin", "\"Libraries/Launcher/UI/LauncherClientDefaultEditor.flox\"" } } },
        { "LauncherClientTableRow",                  "TableRow(LauncherClient)",               false, {} },
        { "LauncherClientOwnedVectorTableRow",       "TableRow(OwnedVector(LauncherClient))",  false, {} },
        { "LauncherClientsTable",                    "Table",                                  false, {},
          { { "mainColumnName", "\"host name\"" } } },
        { "LauncherClientsTableEditor",              "ValueWidget(OwnedVector(LauncherClient))", false,
          { { "table", "OwnedPointer(Table)" } } },
        { "LauncherClientMenu",                      "Menu(LauncherClientsTable)",             false, {} },
    };

    return rows;
}

TEST_F (LauncherUILibraryTest, ClassesHaveTheirBasesAndDeclarations)
{
    for (const auto& row : registeredConsoleClasses())
    {
        SCOPED_TRACE (row.name);
        auto* cls = zek::findClass (row.name);
        // Fatal because cls is dereferenced just below; one unregistered name therefore ends the
        // whole test, and later rows go unchecked.
        ASSERT_NE (cls, nullptr);

        // Declared inside the loop so that each class gets a fresh holder, gone before the next
        // row begins.
        LibraryObjectPtr instance;
        flox::test::expectLibraryClass (*cls, row.base, row.abstract, row.attributes, row.variables, instance);

        // A fatal assertion inside the helper returns from the helper only, so the loop has to
        // stop itself here.
        if (HasFatalFailure())
            return;
    }
}

TEST_F (LauncherUILibraryTest, TheLibraryIsUIUnderTheLauncherAndKeepsTheConsoleOrder)
{
    // The path names the parent library as well, while the library's own name is just the last
    // part of it.
    auto* library = zek::TopLevelLibrary::getInstance()->findLibraryByPath ("Launcher/UI");
    ASSERT_NE (library, nullptr);
    EXPECT_EQ (library->getLibraryName(), "UI");

    // The registered classes come in the console's order, whatever is not written yet.
    const auto registered = flox::test::registeredClassNames (*library);
    juce::StringArray expected;

    // Filters the full order down to what is registered. With only LauncherTasksWidget and
    // RemoteCallCommand registered, expected becomes "RemoteCallCommand|LauncherTasksWidget",
    // whichever was registered first.
    for (auto* name : consoleClassOrder)
        if (registered.contains (name))
            expected.add (name);

    // A listed class that is not registered is tolerated, but a registered class missing from the
    // list appears on the left side alone and fails the comparison, as does one registered out of
    // order.
    EXPECT_EQ (registered.joinIntoString ("|"), expected.joinIntoString ("|"));

    // Finding a class by name does not show which library it came from; this ties each described
    // class to the UI library.
    for (const auto& row : registeredConsoleClasses())
        EXPECT_TRUE (expected.contains (row.name)) << row.name << " is not the UI library's";
}

TEST_F (LauncherUILibraryTest, TheAbstractDatabaseTableMakesNothingAndTheConcreteTablesInheritFromIt)
{
    auto* abstractTable = zek::findClass ("SoftwareVersionDatabaseTable");
    ASSERT_NE (abstractTable, nullptr);
    EXPECT_TRUE (abstractTable->isAbstract());
    EXPECT_EQ (abstractTable->createObject(), nullptr);
    // The lookup by name and the C++ class singleton must lead to the same class object.
    EXPECT_EQ (abstractTable, SoftwareVersionDatabaseTableClass::getInstance());

    for (auto* name : { "SoftwareVersionDownloadsTable", "SoftwareVersionSelectorTable" })
    {
        SCOPED_TRACE (name);
        LibraryObjectPtr table (zek::findClass (name)->createObject());
        ASSERT_NE (table, nullptr);
        // Inheritance is checked twice, since the library's class records and the C++ types are
        // separate hierarchies: first through inheritsFrom(), then with a cast of the instance.
        EXPECT_TRUE (table->getClass()->inheritsFrom (abstractTable));
        EXPECT_NE (dynamic_cast<SoftwareVersionDatabaseTable*> (table.get()), nullptr);
    }
}

TEST_F (LauncherUILibraryTest, TheVersionObjectsFindTheirRowsMenusAndWidgetByName)
{
    // The class to start from, the suffix asked for, and the name of the class that must be found.
    struct Association { const char* valueClass; const char* suffix; const char* found; };
    const Association cases[] =
    {
        { "SoftwareVersionDatabase",      "TableRow",      "SoftwareVersionDatabaseTableRow" },
        { "OwnedVector(SoftwareVersion)", "TableRow",      "SoftwareVersionOwnedVectorTableRow" },
        { "SoftwareVersion",              "TableRow",      "SoftwareVersionTableRow" },
        { "WeakPointer(SoftwareVersion)", "DefaultWidget", "SoftwareVersionWeakPointerDefaultWidget" },
        { "ProgramLauncher",              "DefaultWidget", "ProgramLauncherDefaultWidget" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.valueClass);
        auto* cls = zek::findClass (c.valueClass);
        ASSERT_NE (cls, nullptr);
        auto* found = cls->findAssociatedClass (c.suffix);
        ASSERT_NE (found, nullptr);
        EXPECT_EQ (found->getClassExpressionText(), c.found);
    }
}

TEST_F (LauncherUILibraryTest, NoConsoleClassResolvesOnceTheLauncherLibraryIsGone)
{
    auto& topLevel = *zek::TopLevelLibrary::getInstance();
    // Shows that the name resolves beforehand; without this, the null results below would prove
    // nothing about the removal.
    ASSERT_NE (zek::findClass ("SoftwareVersionTableEditor"), nullptr);

    // Default objects are instances of registered classes, so they are dropped while those classes
    // still exist.
    topLevel.resetDefaultObjects();
    // Only the parent is removed by name; the nested UI library must go with it.
    topLevel.removeLibrary ("Launcher");

    // Walks the full order, so names that were never registered are covered too and simply stay
    // null.
    for (auto* name : consoleClassOrder)
        EXPECT_EQ (zek::findClass (name), nullptr) << name;

    // The static accessor has to forget the class as well, or callers would be left with a pointer
    // to a removed one.
    EXPECT_EQ (SoftwareVersionDatabaseTableClass::getInstance(), nullptr);
    EXPECT_EQ (topLevel.findLibraryByPath ("Launcher/UI"), nullptr);
}

} // namespace
} // namespace launcher
