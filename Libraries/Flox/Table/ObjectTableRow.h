#pragma once

#include "Flox/Core/ObjectMenu.h"

namespace flox
{

//==============================================================================
/**
    The row of a table that shows one object, its target: the model behind a row's widgets (the
    main-column cell shows it). Which row class an object gets is the look-and-feel's choice
    (getTableRowClass); createTableRow makes one.

    The row is prepared once, by its first initialize(); a subclass prepares what it shows in
    initializeRow. Variable: target (the weak pointer to the object). Message thread only.
*/
class ObjectTableRow : public zek::Object, public zek::Attachable
{
public:
    ObjectTableRow();
    ~ObjectTableRow() override;

    /** Prepares the row (initializeRow) the first time; further calls do nothing. */
    void initialize();
    bool isInitialized() const noexcept     { return initialized; }

    /** The context menu of the row's object (the look-and-feel's menu class for it), owned by the
        row and counted once for the caller, or null. */
    ObjectMenu* createMenu();

    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

protected:
    /** What a row prepares once; nothing in the base. */
    virtual void initializeRow() {}

private:
    bool initialized = false;
};

/** The meta-class "ObjectTableRow": base "Object", variable target. */
class ObjectTableRowClass : public zek::CppClassOf<ObjectTableRow, ObjectTableRowClass>
{
public:
    ObjectTableRowClass();
};

//==============================================================================
/** A new row of the class the look-and-feel gives for object, owned by parent (may be null) and
    aimed at object, counted once: the caller releases it with releaseReference. Null without a
    FloxLookAndFeel, when there is no row class, or it makes no ObjectTableRow. */
ObjectTableRow* createTableRow (zek::Object& object, zek::Object* parent);

} // namespace flox
