#pragma once

#include "Zek/Container/ObjectSelection.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Pointer/ObjectSpace.h"

#include <map>
#include <memory>
#include <vector>

namespace zek
{

//==============================================================================
/**
    The values of the objects of a multiple edit before it started: each edited object mapped to a
    copy of it without parent. Made by SelectionAccessor::createBackup before a continuous edit (a
    drag), so that the whole edit can be recorded as one change of every object.

    The copies belong to the backup. An edited object that is destroyed meanwhile no longer finds
    its copy, even when another object later takes its address.
*/
class SelectionAccessorBackup : public Object
{
public:
    SelectionAccessorBackup() = default;
    ~SelectionAccessorBackup() override;

    /** Maps item to copy, of which the backup takes ownership (a copy counted at 0, as clone() makes
        it). A second copy of the same item replaces the first. */
    void add (Object& item, Object& copy);

    /** The copy of item, or null when item has none (or is no longer the object it was made from). */
    const Object* getCopy (const Object& item) const;

    /** The number of objects mapped. */
    int getNumCopies() const noexcept       { return (int) copies.size(); }

private:
    struct Entry
    {
        std::unique_ptr<ObjectWeakPointer> item;
        Object* copy = nullptr;
    };

    std::map<const Object*, Entry> copies;

    static void release (Entry& entry);
};

//==============================================================================
/**
    An accessor that applies an edit of one object to the corresponding object of every selected
    object at once, in one transaction, so that one undo restores them all.

    When the edited object is a selected object, or lies below one (S), the edit goes to the object
    reached from every selected object by the path of variables leading from S to the edited object,
    when it exists there and is editable. Otherwise only the edited object changes.
*/
class SelectionAccessor : public Accessor
{
public:
    SelectionAccessor() = default;
    /** Edits through selection; volatile edits are scoped on the root of space when it has one. */
    explicit SelectionAccessor (ObjectSelection* selection, ObjectSpace* space = nullptr);
    ~SelectionAccessor() override;

    ObjectSelection* getSelection()                         { return selection.get(); }
    void setSelection (ObjectSelection* newSelection)       { selection.set (newSelection, true); }
    ObjectSpace* getObjectSpace()                           { return objectSpace.get(); }
    void setObjectSpace (ObjectSpace* newSpace)             { objectSpace.set (newSpace, true); }

    /** A SelectionAccessorBackup with a copy of every object the edit of object applies to. The caller
        owns it (counted at 0: take a reference or destroy it). */
    Object* createBackup (Object& object) override;

    /** Applies value to every object the edit of object applies to. A name makes it one transaction
        (named after the selection when several objects change), no name one volatile step. A backup
        made by createBackup() makes the whole continuous edit one change of every object; any other
        backup is taken as the copy of object alone. */
    void assign (Object& object, const Object& value, const juce::String& name, const Object* backup) override;

    /** Applies value to item, one of the objects an edit of object applies to; with a builder, the
        transaction is first told that item is about to change. */
    virtual void assignOne (Object& object, const Object& value, Object& item, TransactionScope* builder);

    /** The objects an edit of object applies to, each once, in the order of the selection: the
        corresponding editable objects of a selection of more than one object, else object alone. */
    std::vector<Object*> getItems (Object& object);

private:
    WeakPointer<ObjectSelection> selection;
    WeakPointer<ObjectSpace> objectSpace;

    juce::String getTransactionName (Object& object, const juce::String& name, size_t numItems);
};

/** The meta-class "SelectionAccessor": base "Accessor". */
class SelectionAccessorClass : public CppClassOf<SelectionAccessor, SelectionAccessorClass>
{
public:
    SelectionAccessorClass() : CppClassOf ({ "Accessor" }) {}
};

} // namespace zek
