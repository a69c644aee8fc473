/*
 * Holds the classes registered by the Editor library against a hand-written table of their names,
 * order, bases, attributes and variables. The tests walk that table to compare it with the class
 * registry, then check which editor the look-and-feel picks for a given object. The last test
 * unloads the whole Flox library and loads it again, to see that lookups by name and through the
 * meta-class accessors go empty and come back together. A class added to the library, moved or
 * given another variable needs the same change in the table.
 */
#include "Flox/Application/FloxLibrary.h"
#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Core/Tests/LibraryTableTestSupport.h"
#include "Flox/Editor/ContextualEditor.h"
#include "Flox/Editor/HierarchicalSelectionDefaultWidget.h"
#include "Flox/Editor/HierarchicalSelectionEditor.h"
#include "Flox/Editor/HierarchicalSelectionRootTableRow.h"
#include "Flox/Editor/HierarchicalSelectionScopeTableRow.h"
#include "Flox/Editor/HierarchicalSelectionStatusDefaultWidget.h"
#include "Flox/Editor/HierarchicalSelectionTable.h"
#include "Flox/Editor/ObjectOwnedPointerEditor.h"
#include "Flox/Editor/ObjectOwnedVectorEditor.h"
#include "Flox/Editor/OwnedPointerContextualEditor.h"
#include "Flox/Editor/PreferencesEditor.h"
#include "Flox/Editor/PreferencesRootTableRow.h"
#include "Flox/Editor/PreferencesTable.h"
#include "Flox/Editor/PreferencesTableRow.h"
#include "Flox/Editor/PreferencesTableWidget.h"
#include "Flox/Editor/SelectionHistoryWidget.h"
#include "Flox/Editor/SkinChoiceEditor.h"
#include "Flox/Editor/SourceCodeEditor.h"
#include "Flox/Editor/VariablesEditor.h"
#include "Flox/Editor/WeakPointerContextualEditor.h"

#include <algorithm>
#include <set>

namespace flox::test::editorlibrary
{
namespace
{

// Gives the differently typed getInstance() functions one common signature, so that accessors of
// unrelated meta-classes can stand in the same table.
template <class MetaClass>
zek::Class* metaClassOf()     { return MetaClass::getInstance(); }

/** One class of the library as the registration list gives it, in its order. The accessor is null
    for a class this build does not hold yet. */
struct EditorLibraryRow
{
    // The registered name, as passed to findClass(). It can differ from the C++ name of the class.
    const char* name;
    LibraryClassAccessor accessor;
    const char* base;
    // Values are written as they would appear in a State, so a string carries its own quotes: the
    // text "variable" is given with quotes inside the literal, a Boolean without.
    std::vector<std::pair<const char*, const char*>> attributes;  ///< name, State text
    std::vector<LibraryVariable> variables;                        ///< own ones, in order
};

/** The registration list; no class of it is abstract. */
const std::vector<EditorLibraryRow>& getEditorLibraryTable()
{
    // Built on the first call and then shared by the tests. It holds names and accessors, not
    // class pointers, so it stays usable while the library is unloaded and after it is loaded
    // again. The order of the rows matters, because it is compared with the order of registration.
    static const std::vector<EditorLibraryRow> table =
    {
        { "ContextualEditor", metaClassOf<ContextualEditorClass>, "ObjectValueWidget",
          { { "creatableInteractively", "false" }, { "handlesNullTarget", "true" } },
          { { "widgets", "Map({key = Object, value = Widget})", true }, { "state", "Map({key = Object, value = State})" },
            { "currentWidget", "WeakPointer(Widget)", true } } },
        { "WeakPointerContextualEditor", metaClassOf<WeakPointerContextualEditorClass>, "ContextualEditor",
          { { "target", "ObjectWeakPointer" } },
          { { "editorClass", "ClassObject" }, { "defaultWidget", "OwnedPointer(Widget)" } } },
        { "OwnedPointerContextualEditor", metaClassOf<OwnedPointerContextualEditorClass>, "ValueWidget(ObjectOwnedPointer)", {},
          { { "editorClass", "ClassObject" }, { "currentEditor", "OwnedPointer(Widget)", true } } },
        { "VariablesEditorTable", metaClassOf<VariablesEditorTableClass>, "Table", { { "mainColumnName", "\"variable\"" } }, {} },
        { "VariablesEditor", metaClassOf<VariablesEditorClass>, "ObjectValueWidget",
          { { "requiresVariables", "true" }, { "handlesNullTarget", "true" } }, { { "rootRowVisible", "Boolean" } } },
        { "SourceCodeEditor", metaClassOf<SourceCodeEditorClass>, "ValueWidget(SourceCode)", {}, {} },
        { "SelectionHistoryWidget", metaClassOf<SelectionHistoryWidgetClass>, "DesignedValueWidget(ObjectSelection)", {},
          { { "next", "Trigger" }, { "previous", "Trigger" }, { "selectParent", "Trigger" },
            { "displaySelectionLabel", "Boolean", false, "true" }, { "displaySelectParent", "Boolean" },
            { "selectionLabel", "WeakPointer(LabelWidget)", true },
            { "selectParentButton", "WeakPointer(TriggerDefaultWidget)", true } } },
        { "ObjectOwnedPointerEditor", metaClassOf<ObjectOwnedPointerEditorClass>, "ValueWidget(ObjectOwnedPointer)", {},
          { { "widget", "ToolsAndContentLayout" } } },
        { "ObjectOwnedVectorEditor", metaClassOf<ObjectOwnedVectorEditorClass>, "ValueWidget(ObjectOwnedVector)", {},
          { { "widget", "ToolsAndContentLayout" }, { "add", "Trigger" }, { "clear", "Trigger" } } },
        { "PreferencesTableWidget", metaClassOf<PreferencesTableWidgetClass>, "TableWidget", {}, {} },
        { "PreferencesTableRow", metaClassOf<PreferencesTableRowClass>, "ObjectTableRow", {}, {} },
        { "PreferencesRootTableRow", metaClassOf<PreferencesRootTableRowClass>, "ObjectTableRow", {}, {} },
        { "PreferencesTable", metaClassOf<PreferencesTableClass>, "Table", { { "mainColumnName", "\"Preferences\"" } }, {} },
        { "PreferencesEditor", metaClassOf<PreferencesEditorClass>, "DesignedObjectValueWidget", { { "creatableInteractively", "false" } },
          { { "currentObject", "ObjectWeakPointer" }, { "localPreferences", "ObjectOwnedPointer" },
            { "stackLayout", "WeakPointer(StackLayout)" }, { "contextualEditor", "WeakPointer(WeakPointerContextualEditor)" },
            { "currentObjectName", "String", true }, { "resetToDefault", "Trigger" }, { "dismissChanges", "Trigger" },
            { "applyChanges", "Trigger" } } },
        { "SkinChoiceEditor", metaClassOf<SkinChoiceEditorClass>, "ValueWidget(SkinChoice)", {},
          { { "widget", "ToolsAndContentLayout" }, { "save", "Trigger" }, { "erase", "Trigger" } } },
        { "HierarchicalSelectionStatusDefaultWidget", metaClassOf<HierarchicalSelectionStatusDefaultWidgetClass>, "EnumerationRotaryButtonWidget", {}, {} },
        { "HierarchicalSelectionScopeTableRow", metaClassOf<HierarchicalSelectionScopeTableRowClass>, "ObjectTableRow", {},
          { { "status", "HierarchicalSelectionStatus" } } },
        { "HierarchicalSelectionRootTableRow", metaClassOf<HierarchicalSelectionRootTableRowClass>, "TableRow(HierarchicalSelection)", {}, {} },
        { "HierarchicalSelectionTable", metaClassOf<HierarchicalSelectionTableClass>, "Table", {}, {} },
        { "HierarchicalSelectionEditor", metaClassOf<HierarchicalSelectionEditorClass>, "ValueWidget(HierarchicalSelection)", {},
          { { "widget", "ToolsAndContentLayout" } } },
        { "HierarchicalSelectionDefaultWidget", metaClassOf<HierarchicalSelectionDefaultWidgetClass>, "HierarchicalSelectionEditor", {}, {} },
    };

    return table;
}

// An unknown name gives an empty pointer, which the caller has to check. The result must be kept
// in a variable for as long as a plain pointer cast from it is in use.
LibraryObjectPtr makeByName (const char* name)
{
    auto* cls = zek::findClass (name);
    return LibraryObjectPtr (cls != nullptr ? cls->createObject() : nullptr);
}

class EditorLibraryTest : public FloxModelTest
{
protected:
    EditorLibraryTest()     { juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel); }
    // Runs before the lookAndFeel member is destroyed, so JUCE is not left with a dead object as
    // its default.
    ~EditorLibraryTest() override   { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }

    FloxLookAndFeel lookAndFeel;
};

//==============================================================================
TEST_F (EditorLibraryTest, RegistersItsClassesInTheListOrder)
{
    auto* library = findFloxSubLibrary ("Editor");
    ASSERT_NE (library, nullptr);
    EXPECT_EQ (library->getLibraryName(), "Editor");

    // Filled in table order during the loop, to be compared as a whole with the registered names
    // afterwards.
    juce::StringArray expected;

    for (auto& row : getEditorLibraryTable())
    {
        SCOPED_TRACE (row.name);
        auto* cls = zek::findClass (row.name);

        expected.add (row.name);
        ASSERT_NE (cls, nullptr);
        EXPECT_EQ (cls->getLibrary(), library);
        ASSERT_NE (row.accessor, nullptr);
        // The static accessor and the lookup by name must lead to the same meta-class object, not
        // just to two that look alike.
        EXPECT_EQ (row.accessor(), cls);
    }

    // Joined into one text, so a class that is absent, surplus or out of place makes the
    // comparison fail, and the message shows both complete lists.
    EXPECT_EQ (registeredClassNames (*library).joinIntoString (" "), expected.joinIntoString (" "));
    EXPECT_EQ (library->getNumGenerators(), 0);
}

TEST_F (EditorLibraryTest, EachClassHasItsBaseAttributesAndVariables)
{
    for (auto& row : getEditorLibraryTable())
    {
        SCOPED_TRACE (row.name);
        auto* cls = zek::findClass (row.name);
        ASSERT_NE (cls, nullptr);

        // A new holder for each row, so an instance from one class is not carried over to the
        // next.
        LibraryObjectPtr instance;
        expectLibraryClass (*cls, row.base, false, row.attributes, row.variables, instance);
        // A fatal assertion inside the helper returns from the helper alone. Without this check
        // the loop would go on to the next row after such a failure.
        if (HasFatalFailure())
            return;
    }

    // A class without attributes of its own answers with its base's.
    auto* weak = zek::findClass ("WeakPointerContextualEditor");
    ASSERT_NE (weak, nullptr);
    // The table gives this class one attribute of its own, target, so both answers have to come
    // from ContextualEditor. Each question passes the opposite of the expected value as fallback,
    // so an attribute that is not found fails the check.
    EXPECT_FALSE (weak->getBooleanAttribute (nullptr, "creatableInteractively", true));
    EXPECT_TRUE (weak->getBooleanAttribute (nullptr, "handlesNullTarget", false));
}

TEST_F (EditorLibraryTest, AVariablesEditorMadeByNameHasNoTargetAndHidesTheObjectsRow)
{
    // Keeps the object alive while editor, a plain pointer cast from it, is in use.
    auto made = makeByName ("VariablesEditor");
    auto* editor = dynamic_cast<VariablesEditor*> (made.get());
    ASSERT_NE (editor, nullptr);
    EXPECT_FALSE (editor->hasTarget());
    EXPECT_EQ (editor->getTarget(), nullptr);
    EXPECT_FALSE (editor->rootRowVisible.getValue());
    // The editor has neither been given a target nor been initialized, and in that condition it
    // has no table yet.
    EXPECT_EQ (editor->getTable(), nullptr);

    auto table = makeByName ("VariablesEditorTable");
    auto* variablesTable = dynamic_cast<VariablesEditorTable*> (table.get());
    ASSERT_NE (variablesTable, nullptr);
    // The attribute is written with quotes in the class table, and the column name comes back
    // without them.
    EXPECT_EQ (variablesTable->getMainColumnName(), "variable");
}

TEST_F (EditorLibraryTest, TheLookAndFeelFindsTheEditorsByTheirTargetsClass)
{
    struct Case { const char* objectClass; const char* editor; };

    // The pointer and vector editors are each asked for twice, with a typed class such as
    // OwnedVector(String) and with its untyped form, since both must lead to the same editor.
    const Case cases[] =
    {
        { "OwnedVector(String)",   "ObjectOwnedVectorEditor" },
        { "ObjectOwnedVector",     "ObjectOwnedVectorEditor" },
        { "OwnedPointer(String)",  "ObjectOwnedPointerEditor" },
        { "ObjectOwnedPointer",    "ObjectOwnedPointerEditor" },
        { "SourceCode",            "SourceCodeEditor" },
        { "SkinChoice",            "SkinChoiceEditor" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.objectClass);
        auto object = makeByName (c.objectClass);
        ASSERT_NE (object, nullptr);
        // Takes a living object, not a class, which is why an instance is made for each case
        // first.
        auto* editorClass = lookAndFeel.getDefaultEditorClass (*object);
        ASSERT_NE (editorClass, nullptr);
        EXPECT_EQ (editorClass->getClassExpressionText(), c.editor);
    }

    // The fallback editor of objects with variables is this library's variables editor.
    EXPECT_EQ (FloxLookAndFeel::variablesEditorClass.callOr (nullptr), VariablesEditorClass::getInstance());
}

TEST_F (EditorLibraryTest, AfterUnloadingNoEditorClassResolvesUntilItLoadsAgain)
{
    auto* topLevel = zek::TopLevelLibrary::getInstance();
    // Done while the classes are still registered, before the library they belong to is removed.
    topLevel->resetDefaultObjects();
    // Removes Flox as a whole, the Editor library along with it; there is no separate step for the
    // sub-library.
    topLevel->removeLibrary ("Flox");

    for (auto& row : getEditorLibraryTable())
    {
        EXPECT_EQ (zek::findClass (row.name), nullptr) << row.name;

        if (row.accessor != nullptr)
        {
            // The accessor has to give null as well, rather than the address of a meta-class that
            // went with the library.
            EXPECT_EQ (row.accessor(), nullptr) << row.name;
        }
    }

    // The look-and-feel's static hook must be empty too, or it would still lead to the variables
    // editor of the unloaded library.
    EXPECT_EQ (FloxLookAndFeel::variablesEditorClass.get(), nullptr);

    // A new library object registers everything afresh, so the lookups below are made again and
    // not compared with earlier pointers.
    topLevel->addLibrary (std::make_unique<FloxLibrary>());

    for (auto& row : getEditorLibraryTable())
    {
        if (row.accessor != nullptr)
        {
            EXPECT_EQ (row.accessor(), zek::findClass (row.name)) << row.name;
            // Needed beside the comparison above, which two null pointers would also satisfy.
            EXPECT_NE (row.accessor(), nullptr) << row.name;
        }
    }

    // The hook must have been filled again by the loading, and must give the class of the newly
    // loaded library.
    EXPECT_EQ (FloxLookAndFeel::variablesEditorClass.callOr (nullptr), VariablesEditorClass::getInstance());
}

} // namespace
} // namespace flox::test::editorlibrary
