#pragma once

#include "Flox/Menu/Toolbar.h"
#include "Flox/Table/TableBasedValueWidget.h"
#include "Zek/Atomic/Trigger.h"
#include "Zek/Container/ObjectOwnedVector.h"

namespace zek { class ExecutionContext; }

namespace flox
{

//==============================================================================
/**
    The editor of an owned vector: a table of its elements (the vector's own row as hidden root,
    the header stretched to the width), the first element selected when the table is configured.

    Two triggers act on the vector while the editor is initialized with a target: add runs the
    vector's default create command once; clear asks "Are you sure to clear <name>?" and, on "Yes",
    empties the selection and clears the vector in one undoable step "Clear <name>". As a toolbar
    factory it offers both as buttons "Add" and "Clear", unless its vector is declared with
    "editable" false.

    Message thread only.
*/
class ObjectOwnedVectorEditor : public TableBasedValueWidget<zek::ObjectOwnedVector>,
                                public ToolbarFactory
{
public:
    ObjectOwnedVectorEditor();
    ~ObjectOwnedVectorEditor() override;

    /** The vector's row as hidden root, the header stretched, the first accessible row's target
        selected alone (nothing on an empty vector). */
    void configureTable (zek::ObjectOwnedVector& vector, Table& table) override;
    /** "Add" and "Clear" for a target whose declaration does not say "editable" false. */
    void fillToolbar (Toolbar& toolbar, zek::Object*& owner) override;
    /** add and clear act (initialized, with a target), then the base behaviour. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    /** Runs the vector's default create command once in the default context. */
    void addElement();
    /** Inside the section "Clear" of context: asks it, and on "Yes" empties the selection and clears
        the vector in a transaction "Clear <name>". A context that cannot ask clears nothing. */
    void clearAfterAsking (zek::ExecutionContext& context);

    zek::Trigger add;
    zek::Trigger clear;
};

/** The meta-class "ObjectOwnedVectorEditor": base "ValueWidget(ObjectOwnedVector)"; variables
    widget (ToolsAndContentLayout), add and clear (Trigger). */
class ObjectOwnedVectorEditorClass : public zek::CppClassOf<ObjectOwnedVectorEditor, ObjectOwnedVectorEditorClass>
{
public:
    ObjectOwnedVectorEditorClass();
};

} // namespace flox
