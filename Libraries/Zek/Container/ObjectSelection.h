#pragma once

#include "Zek/Atomic/AsyncTrigger.h"
#include "Zek/Container/Container.h"
#include "Zek/Core/TemplateGeneratedClass.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace zek
{

//==============================================================================
/**
    The ordered set of objects that something has picked (rows of a table, widgets in an editor, the
    objects a command works on). It does not own them: each entry is a weak pointer that belongs to
    the selection, so a deleted object drops out by itself. The drop is lazy: any read cleans the list
    first, and at the latest the cleanup trigger cleans it when the owning service delivers it, so
    many deletions in one step cost one walk and one change.

    Entries are not attached (they have no uid); they share the selection's space so that their
    addresses can be computed and resolved.
*/
class ObjectSelection : public Container
{
public:
    ObjectSelection();
    ~ObjectSelection() override;

    //==============================================================================
    /** Selects object (null is accepted and gives an entry that does not resolve). With onlyIfAbsent,
        an object already selected is not added again and nothing is sent. position -1 appends; any
        other position inserts at that index, clamped into [0, size]. */
    void add (Object* object, bool notify = true, bool onlyIfAbsent = false, int position = -1);
    /** Adds every selected object of other; one change at the end when the size changed. */
    void addAll (ObjectSelection& other, bool notify = true, bool onlyIfAbsent = false);
    /** Adds, once each, what map returns (when not null) for each resolved object of other. With
        cleanOtherFirst, other drops its deleted objects before the walk. */
    void addMapped (ObjectSelection& other, const std::function<Object* (Object&)>& map, bool notify = true,
                    bool cleanOtherFirst = true);
    /** Makes object the only selected one; nothing when it already is. */
    void select (Object* object, bool notify = true);
    /** Makes the selection exactly the list, in order (duplicates kept); nothing when it already is. */
    void set (const std::vector<Object*>& objects, bool notify = true);
    /** The same with the list taken from its end to its beginning. */
    void setReversed (const std::vector<Object*>& objects, bool notify = true);
    /** The same with the order of an ordered set. */
    void setFromSet (const juce::SortedSet<Object*>& objects, bool notify = true);
    /** Removes the first entry of object; nothing when it is not selected. */
    void remove (Object* object, bool notify = true);
    /** Removes the entry at index (which must be valid); the selected object itself is untouched. */
    void removeAt (int index, bool notify = true);
    /** Removes every selected object that other contains; one change when the size changed. */
    void removeAll (ObjectSelection& other, bool notify = true);
    /** Removes every selected object that is object (unless excludeSelf) or lies below it. */
    void removeDescendantsOf (const Object& object, bool excludeSelf, bool notify = true);
    /** Removes every selected object that has a selected ancestor in other. */
    void removeDescendantsOfSelection (ObjectSelection& other, bool excludeSelf, bool notify = true);
    /** Performs a pending cleanup trigger, then cleans the list when it is not clean yet. A clean
        list with nothing pending returns at once: every query calls this first. */
    void removeDeletedObjects()
    {
        if (cleanupTrigger.isPending() || ! clean)
            cleanUpPending();
    }

    //==============================================================================
    // Queries. Every one of them drops the deleted objects first.

    size_t size() const override                        { self().removeDeletedObjects(); return elements.size(); }
    /** Whether any entry is held, one whose object was deleted included: without one, size() is 0
        with no cleanup to run, which a caller on a hot path may ask first. */
    bool hasEntries() const noexcept                    { return ! elements.empty(); }
    int getNumSelected() const                          { return (int) size(); }
    bool isEmpty() const                                { return size() == 0; }
    /** Every entry loses its parent and is deleted; one change when something was removed. */
    void clear (bool notify) override;

    /** The selected object at index; null when its entry does not resolve or index is out of range. */
    Object* get (int index) const
    {
        self().removeDeletedObjects();
        return juce::isPositiveAndBelow (index, (int) elements.size()) ? elements[(size_t) index]->get() : nullptr;
    }
    /** The entry at index, or null when out of range. */
    ObjectWeakPointer* getWeakPointer (int index) const;
    Object* first() const;
    Object* last() const;
    /** The index of the first entry that resolves to object (identity), or -1. */
    int indexOf (const Object* object) const;
    bool contains (const Object* object) const          { return indexOf (object) >= 0; }
    /** The selected objects in order (null for entries that do not resolve). */
    std::vector<Object*> getObjects() const;

    /** The first selected s such that object is s (unless excludeSelf) or lies below s; null when none. */
    Object* findSelectedAncestorOf (const Object& object, bool excludeSelf) const;
    bool containsAncestorOf (const Object& object, bool excludeSelf) const;
    /** Some selected object is object (unless excludeSelf) or lies below it. */
    bool containsDescendantOf (const Object& object, bool excludeSelf) const;
    /** Exactly one entry, it resolves, and its object's class inherits from cls. */
    bool hasSingleOfClass (Class* cls) const;
    /** Every selected object's class inherits from cls; true when empty. */
    bool allInheritFrom (Class* cls) const;
    /** True when empty; false when the first object has no parent; else all share its parent. */
    bool allHaveSameParent() const;
    bool anyEditable() const;
    /** True when empty. */
    bool allEditable() const;
    /** The nearest common base class of the selected objects' classes; null when empty. */
    Class* getCommonClass() const;
    /** The common ancestor of the selected objects' parents (null as soon as one is missing); every
        parent met is inserted into parents. Null when empty. */
    Object* getCommonParent (std::set<Object*>& parents) const;

    /** "<Empty selection>", one element name, or the names joined as "A, B and C". */
    juce::String getDescription() const;
    /** Up to 3 entries: the description. More: one line per exact class (in order of first
        appearance), the description of its objects or "<count> <class name>s" beyond 3. */
    void describeByClass (juce::StringArray& lines) const;
    /** The display name of a selected object: its getName(). */
    virtual juce::String getElementName (const Object& object) const;

    bool getAutoRemoveDeleted() const noexcept          { return autoRemoveDeleted; }
    /** Turning it on makes the next read drop the entries that lost their objects meanwhile. */
    void setAutoRemoveDeleted (bool shouldRemove) noexcept;
    /** The trigger that runs the cleanup when the service delivers it. */
    AsyncTrigger& getCleanupTrigger() noexcept          { return cleanupTrigger; }

    //==============================================================================
    /** The target becomes a selection of the same objects (nothing when already equal). */
    bool copyTo (Object& target) const override;
    /** Same number of entries and, at every index, the same object (identity). */
    bool equals (const Object& other) const override;
    /** True when the predicate holds for both selections; otherwise equal sizes and, index by index,
        the same object or resolved objects equal under the predicate. */
    bool equalsUnder (const Object& other, const ObjectPredicate& predicate) const override;
    /** "{a, b, c}" with each selected object's toString(). */
    juce::String toString() const override;
    /** An unnamed variable per entry that has an address; entries outside every space are left out. */
    void exportTo (ObjectExporter& exporter) const override;
    /** Reads the entries of a variables State (another State has none); keeps the old entries, and
        sends nothing, when the new ones select exactly the same objects. */
    bool load (ObjectImporter& importer) override;
    void variableChanged (Object& variable, Object& changedObject) override;
    void attachVariables() override;
    void detachVariablesFromSpace() override;

protected:
    /** Removes the entries that no longer resolve (when autoRemoveDeleted is on); one change when
        something was removed. */
    void cleanUp();

private:
    std::vector<std::unique_ptr<ObjectWeakPointer>> elements;
    bool autoRemoveDeleted = true;
    bool clean = false;
    AsyncTrigger cleanupTrigger;

    /** removeDeletedObjects with something to do. */
    void cleanUpPending();
    std::unique_ptr<ObjectWeakPointer> createEntry (Object* object);
    static void deleteEntry (std::unique_ptr<ObjectWeakPointer> entry);
    bool isEntry (const Object& object) const;
    bool selectsExactly (const std::vector<Object*>& objects);
    void setObjects (const std::vector<Object*>& objects, bool notify);
    /** Removes every entry whose object satisfies shouldRemove; one change when notify and something went. */
    void removeIf (const std::function<bool (Object*)>& shouldRemove, bool notify);
    ObjectSelection& self() const noexcept              { return const_cast<ObjectSelection&> (*this); }
};

//==============================================================================
/** A selection whose entries are of class T; its class is Selection(T). */
template <class T>
class Selection : public ObjectSelection
{
public:
    Selection() = default;

    T* get (int index) const                            { return dynamic_cast<T*> (ObjectSelection::get (index)); }
    T* first() const                                    { return dynamic_cast<T*> (ObjectSelection::first()); }
    T* last() const                                     { return dynamic_cast<T*> (ObjectSelection::last()); }

    juce::String getClassName() const override
    {
        return getTypedFormClassName (*this);
    }

    Class* computeClass() override
    {
        return getTypedFormClass<T> ("Selection");
    }
};

//==============================================================================
/** The meta-class "ObjectSelection": base "Container", "heightWhenUsedInParameterRow" = 70. */
class ObjectSelectionClass : public CppClassOf<ObjectSelection, ObjectSelectionClass>
{
public:
    ObjectSelectionClass();
};

/** The generator "Selection": one parameter "target" (any class); its classes are named
    "Selection of %1s" and create plain selections. */
class SelectionClassGenerator : public DescribedTemplateClassGenerator
{
public:
    SelectionClassGenerator();
};

} // namespace zek
