#pragma once

#include "Flox/Core/StackLayout.h"
#include "Flox/Editor/PreferencesTable.h"
#include "Flox/Editor/WeakPointerContextualEditor.h"
#include "Flox/ValueWidget/DesignedObjectValueWidget.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Atomic/Trigger.h"

namespace flox
{

//==============================================================================
/**
    The editor of a preferences object (a map of preference groups, or any object whose variables
    are the groups), laid out as a settings dialog: the list of categories on the left, the editor
    of the selected one on the right under its name, and the buttons "Reset To Default", "Dismiss
    Changes" and "Apply Changes" at the bottom. The layout is the description
    "PreferencesEditor.flox" of this folder, compiled in as the class attribute "floxSourceCode".

    The editor never edits its target directly: initialized with a target it takes a copy
    (localPreferences), lists the copy's categories (getCategories) in a PreferencesTable shown by a
    PreferencesTableWidget in the description's slot "tableSlot", selects the first one, and shows
    the selected category in the description's WeakPointerContextualEditor (through currentObject).
    Only applyChanges writes the copy into the target, in one undoable transaction "Apply changes";
    resetToDefault ("Reset to default") and dismissChanges ("Dismiss changes") change the copy
    alone. Each selection empties the header row (stackLayout) down to the category name and appends
    the toolbar of the category's editor when that editor is a ToolbarFactory.

    Without a target only the designed content is built: no copy, no table, and the triggers do
    nothing. Message thread only.
*/
class PreferencesEditor : public DesignedObjectValueWidget
{
public:
    PreferencesEditor();
    ~PreferencesEditor() override;

    /** The identifier of the slot of the description that receives the category table widget. */
    static constexpr const char* tableSlotIdentifier = "tableSlot";

    //==============================================================================
    /** The objects listed as categories, from the local copy (none without one): for a map, each
        entry's value in the map's order, an owned pointer standing for what it holds (nothing when
        empty), values of class "LanguageChoice" left out; for any other object, its editable and
        visible variables in declaration order. */
    std::vector<zek::Object*> getCategories();
    /** Whether the copy differs from the target by value; false without target or copy. */
    bool hasUnappliedChanges();

    /** The category table while the editor is initialized with a target, else null. */
    PreferencesTable* getTable() const noexcept         { return table.get(); }

    //==============================================================================
    /** The three triggers act (see the class); any other variable goes to the base. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** The designed content; then, with a target, the copy, the table and its widget, the first
        category selected and the selection followed. */
    void initializeContent() override;
    /** The base's; then the table released (its selection no longer followed) and the copy. */
    void deinitializeContent() override;
    /** The editor's layout options applied again, then the designed widget's resizing. */
    void resized() override;
    /** A change of the table's lastSelectedRowTarget shows the selected category; anything else
        goes to the base. */
    void objectChanged (zek::Object& viewed, zek::Object& changedObject) override;

    //==============================================================================
    /** The selected category (the target of the contextual editor). */
    zek::ObjectWeakPointer currentObject;
    /** The working copy of the target. */
    zek::ObjectOwnedPointer localPreferences;
    /** The header row above the category editor (set from the description). */
    zek::WeakPointer<StackLayout> stackLayout;
    /** The category editor (set from the description). */
    zek::WeakPointer<WeakPointerContextualEditor> contextualEditor;
    /** The selected category's display name, "" when none; read-only. */
    zek::StringObject currentObjectName;
    zek::Trigger resetToDefault;
    zek::Trigger dismissChanges;
    zek::Trigger applyChanges;

private:
    /** Not declared: the category table over the copy, owned by the editor. */
    zek::OwnedPointer<PreferencesTable> table;

    void selectFirstCategory();
    /** The reaction to a new selection in the table. */
    void showSelectedCategory();
    void resetCopyToDefault();
    void dismissCopy();
    void applyCopy();
};

/** The meta-class "PreferencesEditor": base "DesignedObjectValueWidget"; the attributes
    "floxSourceCode", "floxSourceCodeOrigin" and "creatableInteractively" false; the variables
    currentObject, localPreferences, stackLayout, contextualEditor, currentObjectName (read-only),
    resetToDefault, dismissChanges and applyChanges. */
class PreferencesEditorClass : public zek::CppClassOf<PreferencesEditor, PreferencesEditorClass>
{
public:
    PreferencesEditorClass();
};

} // namespace flox
