/*
 * Keeps an ordered list of weak pointers to objects owned elsewhere and answers questions about
 * them. An entry that loses its object reports to variableChanged, which only marks the list
 * unclean and fires a trigger; cleanUp removes the entry later, run by that trigger or by the next
 * read that calls removeDeletedObjects, whichever comes first. Methods that work in several steps
 * call add, clear or removeAt without notification and send one change at the end. Entries are
 * made by createEntry and leave through deleteEntry. Code that touches the list directly must
 * clean it first or cope with null objects.
 */
#include "Zek/Container/ObjectSelection.h"

#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/State.h"
#include "Zek/Core/ExecutionContext.h"

#include <algorithm>
#include <map>

namespace zek
{

namespace
{
    /** b when a is b or lies below it; a when b lies below a; else the common ancestor of a's parent
        and b, else of a and b's parent; null when there is none. */
    Object* findCommonAncestor (Object* a, Object* b)
    {
        if (a == nullptr || b == nullptr)
            return nullptr;

        // With false an object counts as its own descendant, so equal arguments end here. The loop
        // below starts at a's parent and would miss a itself, which is why both direct cases are
        // tested first.
        if (a->isDescendantOf (*b, false))
            return b;

        if (b->isDescendantOf (*a, false))
            return a;

        // Walking up from a finds every ancestor of a in turn; the first one above b is the answer.
        for (auto* up = a->getParent(); up != nullptr; up = up->getParent())
            if (b->isDescendantOf (*up, false))
                return up;

        // The two objects lie in separate trees.
        return nullptr;
    }
}

//==============================================================================
ObjectSelection::ObjectSelection()
{
    // As the trigger's parent, the selection receives its delivery in variableChanged, where it is
    // recognised by address.
    cleanupTrigger.setParent (this);
}

ObjectSelection::~ObjectSelection()
{
    // Members are destroyed in reverse order, the trigger before the entries. Releasing the
    // entries here, while everything still exists, keeps a late report from reaching a trigger
    // that is gone.
    clear (false);
}

std::unique_ptr<ObjectWeakPointer> ObjectSelection::createEntry (Object* object)
{
    auto entry = std::make_unique<ObjectWeakPointer>();
    entry->setParent (this);
    // The space comes before the object, because the entry's address is computed relative to it.
    entry->setSpace (getSpace());

    if (object != nullptr)
        entry->set (object, false);

    return entry;
}

void ObjectSelection::deleteEntry (std::unique_ptr<ObjectWeakPointer> entry)
{
    // Without its parent, whatever the entry does while it goes reaches nobody else.
    if (entry != nullptr)
    {
        // The parent goes first, so that losing the space is not reported to the selection either.
        // The entry itself is destroyed when the parameter goes out of scope.
        entry->setParent (nullptr);
        entry->setSpace (nullptr);
    }
}

bool ObjectSelection::isEntry (const Object& object) const
{
    // Compares addresses of the entries, not the objects they select. Entries still being loaded,
    // or already moved out of the list, are therefore not counted.
    for (auto& e : elements)
        if (e.get() == &object)
            return true;

    return false;
}

//==============================================================================
void ObjectSelection::add (Object* object, bool notify, bool onlyIfAbsent, int position)
{
    // Cleaning before the insertion makes position refer to the list that callers see, without
    // dead entries in front of it.
    removeDeletedObjects();

    if (onlyIfAbsent && indexOf (object) >= 0)
        return;

    auto entry = createEntry (object);

    // With three entries, position 1 inserts before the second and position 9 is cut to 3, which
    // appends.
    if (position < 0)
        elements.push_back (std::move (entry));
    else
        elements.insert (elements.begin() + std::min ((size_t) position, elements.size()), std::move (entry));

    if (notify)
        changed();
}

void ObjectSelection::addAll (ObjectSelection& other, bool notify, bool onlyIfAbsent)
{
    const auto sizeBefore = size();

    // getObjects returns a copy, so the loop stays valid even when other is this selection and
    // grows during the walk.
    for (auto* object : other.getObjects())
        add (object, false, onlyIfAbsent, -1);

    if (notify && size() != sizeBefore)
        changed();
}

void ObjectSelection::addMapped (ObjectSelection& other, const std::function<Object* (Object&)>& map,
                                 bool notify, bool cleanOtherFirst)
{
    if (cleanOtherFirst)
        other.removeDeletedObjects();

    bool added = false;

    // The walk uses an index and reads the size again each time, since map is foreign code and
    // could change other while it runs; an iterator might then dangle.
    for (size_t i = 0; i < other.elements.size(); ++i)
    {
        auto* object = other.elements[i]->get();

        if (object == nullptr)
            continue;

        if (auto* mapped = map (*object))
        {
            // add returns nothing, so absence is tested here to know whether a change has to be
            // sent. Two objects mapped to the same result give one entry.
            if (indexOf (mapped) < 0)
            {
                add (mapped, false, true, -1);
                added = true;
            }
        }
    }

    if (added && notify)
        changed();
}

void ObjectSelection::select (Object* object, bool notify)
{
    if (size() == 1 && get (0) == object)
        return;

    // Silent, so that listeners do not see an empty selection in between; the add that follows
    // sends the only change.
    clear (false);
    add (object, notify, false, -1);
}

bool ObjectSelection::selectsExactly (const std::vector<Object*>& objects)
{
    removeDeletedObjects();

    if (elements.size() != objects.size())
        return false;

    for (size_t i = 0; i < objects.size(); ++i)
        if (elements[i]->get() != objects[i])
            return false;

    return true;
}

void ObjectSelection::setObjects (const std::vector<Object*>& objects, bool notify)
{
    // This test also cleans the list, so the comparison is made against live entries. Order and
    // duplicates count: A, B differs from B, A and from A, B, B.
    if (selectsExactly (objects))
        return;

    clear (false);

    for (auto* object : objects)
        add (object, false, false, -1);

    if (notify)
        changed();
}

void ObjectSelection::set (const std::vector<Object*>& objects, bool notify)
{
    setObjects (objects, notify);
}

void ObjectSelection::setReversed (const std::vector<Object*>& objects, bool notify)
{
    setObjects (std::vector<Object*> (objects.rbegin(), objects.rend()), notify);
}

void ObjectSelection::setFromSet (const juce::SortedSet<Object*>& objects, bool notify)
{
    setObjects (std::vector<Object*> (objects.begin(), objects.end()), notify);
}

void ObjectSelection::remove (Object* object, bool notify)
{
    // indexOf cleans the list and removeAt does not, so the index still fits when it is used. A
    // null object finds the first entry that does not resolve.
    const auto index = indexOf (object);

    if (index >= 0)
        removeAt (index, notify);
}

void ObjectSelection::removeAt (int index, bool notify)
{
    // The list is deliberately not cleaned here: that could shift the entry meant by index, and
    // cleanUp itself calls this method to take out dead entries.
    jassert (juce::isPositiveAndBelow (index, (int) elements.size()));

    if (! juce::isPositiveAndBelow (index, (int) elements.size()))
        return;

    // The entry leaves the list before it is released, so anything that looks at the list
    // meanwhile no longer finds it.
    auto entry = std::move (elements[(size_t) index]);
    elements.erase (elements.begin() + index);
    deleteEntry (std::move (entry));

    if (notify)
        changed();
}

void ObjectSelection::removeIf (const std::function<bool (Object*)>& shouldRemove, bool notify)
{
    removeDeletedObjects();

    bool removed = false;

    // The index advances only when an entry stays. With A, B, C and B removed at 1, C moves to 1
    // and is tested next; advancing would skip it.
    for (int i = 0; i < (int) elements.size();)
    {
        if (shouldRemove (elements[(size_t) i]->get()))
        {
            removeAt (i, false);
            removed = true;
        }
        else
        {
            ++i;
        }
    }

    if (removed && notify)
        changed();
}

void ObjectSelection::removeAll (ObjectSelection& other, bool notify)
{
    removeIf ([&other] (Object* o) { return o != nullptr && other.contains (o); }, notify);
}

void ObjectSelection::removeDescendantsOf (const Object& object, bool excludeSelf, bool notify)
{
    removeIf ([&object, excludeSelf] (Object* o) { return o != nullptr && o->isDescendantOf (object, excludeSelf); }, notify);
}

void ObjectSelection::removeDescendantsOfSelection (ObjectSelection& other, bool excludeSelf, bool notify)
{
    // Passing this same selection with excludeSelf keeps only the topmost objects: from a parent
    // and its child, the child goes. The topmost one is not removed, so the result does not depend
    // on the order.
    removeIf ([&other, excludeSelf] (Object* o) { return o != nullptr && other.findSelectedAncestorOf (*o, excludeSelf) != nullptr; }, notify);
}

void ObjectSelection::clear (bool notify)
{
    if (elements.empty())
        return;

    // Emptying the list first means isEntry is false for each old entry while it is released, so
    // no cleanup is triggered for it.
    auto old = std::move (elements);
    elements.clear();

    for (auto& entry : old)
        deleteEntry (std::move (entry));

    if (notify)
        changed();
}

//==============================================================================
void ObjectSelection::cleanUpPending()
{
    // Performing the trigger reaches variableChanged, which cleans up.
    if (cleanupTrigger.isPending())
        cleanupTrigger.perform (Notify::yes);

    // Needed when no trigger was pending, as after load or setAutoRemoveDeleted, or when
    // performing it did not reach variableChanged. The flag is set even if automatic removal is
    // off, so that later reads return at once.
    if (! clean)
    {
        cleanUp();
        clean = true;
    }
}

void ObjectSelection::setAutoRemoveDeleted (bool shouldRemove) noexcept
{
    // Entries lost while the removal was off are still in the list, and the list counts as clean:
    // without this, they would stay until some other entry happened to lose its object.
    if (shouldRemove && ! autoRemoveDeleted)
        clean = false;

    autoRemoveDeleted = shouldRemove;
}

void ObjectSelection::cleanUp()
{
    if (! autoRemoveDeleted || elements.empty())
        return;

    bool removed = false;

    for (int i = 0; i < (int) elements.size();)
    {
        if (elements[(size_t) i]->get() == nullptr)
        {
            removeAt (i, false);
            removed = true;
        }
        else
        {
            ++i;
        }
    }

    // The flag is still unset at this point, so a listener that reads the selection may start
    // another walk; that one finds nothing to remove and sends nothing.
    if (removed)
        changed();
}

void ObjectSelection::variableChanged (Object& variable, Object& changedObject)
{
    if (&variable == &cleanupTrigger)
    {
        if (autoRemoveDeleted)
            cleanUp();

        clean = true;
        return;
    }

    // An entry that lost its object: the cleanup runs later, once for all the losses of this step.
    // This also holds while the selection is loaded or copied: skipping it would leave the list
    // marked clean with a dead entry in it.
    if (auto* entry = dynamic_cast<ObjectWeakPointer*> (&variable))
    {
        // Only a listed entry that no longer resolves counts as a loss. A report from an entry
        // that still has its object leaves the list clean.
        if (isEntry (*entry) && entry->get() == nullptr)
        {
            clean = false;
            cleanupTrigger.trig();
        }
    }

    juce::ignoreUnused (changedObject);
}

//==============================================================================
ObjectWeakPointer* ObjectSelection::getWeakPointer (int index) const
{
    // The selection keeps ownership: the pointer survives insertions, which move only the owning
    // pointers, but not the removal of its entry.
    self().removeDeletedObjects();
    return juce::isPositiveAndBelow (index, (int) elements.size()) ? elements[(size_t) index].get() : nullptr;
}

Object* ObjectSelection::first() const
{
    return isEmpty() ? nullptr : get (0);
}

Object* ObjectSelection::last() const
{
    const auto n = (int) size();
    return n == 0 ? nullptr : get (n - 1);
}

int ObjectSelection::indexOf (const Object* object) const
{
    // Searching for null gives the first entry that does not resolve.
    self().removeDeletedObjects();

    for (size_t i = 0; i < elements.size(); ++i)
        if (elements[i]->get() == object)
            return (int) i;

    return -1;
}

std::vector<Object*> ObjectSelection::getObjects() const
{
    // The result is a snapshot of plain pointers: later changes to the selection do not affect it,
    // but it does not keep the objects alive.
    self().removeDeletedObjects();

    std::vector<Object*> objects;
    objects.reserve (elements.size());

    for (auto& e : elements)
        objects.push_back (e->get());

    return objects;
}

Object* ObjectSelection::findSelectedAncestorOf (const Object& object, bool excludeSelf) const
{
    // Selection order decides, not closeness: if a root and then a parent are selected, an object
    // below that parent gets the root.
    for (auto* s : getObjects())
        if (s != nullptr && object.isDescendantOf (*s, excludeSelf))
            return s;

    return nullptr;
}

bool ObjectSelection::containsAncestorOf (const Object& object, bool excludeSelf) const
{
    return findSelectedAncestorOf (object, excludeSelf) != nullptr;
}

bool ObjectSelection::containsDescendantOf (const Object& object, bool excludeSelf) const
{
    for (auto* s : getObjects())
        if (s != nullptr && s->isDescendantOf (object, excludeSelf))
            return true;

    return false;
}

bool ObjectSelection::hasSingleOfClass (Class* cls) const
{
    if (size() != 1)
        return false;

    auto* object = get (0);
    auto* objectClass = object != nullptr ? object->getClass() : nullptr;
    return objectClass != nullptr && objectClass->inheritsFrom (cls);
}

bool ObjectSelection::allInheritFrom (Class* cls) const
{
    for (auto* object : getObjects())
    {
        auto* objectClass = object != nullptr ? object->getClass() : nullptr;

        if (objectClass == nullptr || ! objectClass->inheritsFrom (cls))
            return false;
    }

    return true;
}

bool ObjectSelection::allHaveSameParent() const
{
    const auto objects = getObjects();

    if (objects.empty())
        return true;

    auto* parent = objects[0] != nullptr ? objects[0]->getParent() : nullptr;

    if (parent == nullptr)
        return false;

    for (auto* object : objects)
        if (object == nullptr || object->getParent() != parent)
            return false;

    return true;
}

bool ObjectSelection::anyEditable() const
{
    for (auto* object : getObjects())
        if (object != nullptr && object->isEditable())
            return true;

    return false;
}

bool ObjectSelection::allEditable() const
{
    for (auto* object : getObjects())
        if (object == nullptr || ! object->isEditable())
            return false;

    return true;
}

Class* ObjectSelection::getCommonClass() const
{
    const auto objects = getObjects();

    if (objects.empty() || objects[0] == nullptr)
        return nullptr;

    // The class is narrowed pair by pair and the loop stops once nothing is shared. An entry that
    // does not resolve makes the result null.
    auto* common = objects[0]->getClass();

    for (size_t i = 1; i < objects.size() && common != nullptr; ++i)
        common = objects[i] != nullptr ? common->getCommonBaseClass (objects[i]->getClass()) : nullptr;

    return common;
}

Object* ObjectSelection::getCommonParent (std::set<Object*>& parents) const
{
    const auto objects = getObjects();

    if (objects.empty() || objects[0] == nullptr)
        return nullptr;

    auto* common = objects[0]->getParent();

    // The loop goes on after common has become null, because the remaining parents must still be
    // collected. The first round compares the first parent with itself and leaves it unchanged.
    for (auto* object : objects)
    {
        auto* parent = object != nullptr ? object->getParent() : nullptr;

        if (parent != nullptr)
            parents.insert (parent);

        common = findCommonAncestor (common, parent);
    }

    return common;
}

//==============================================================================
juce::String ObjectSelection::getElementName (const Object& object) const
{
    return object.getName();
}

juce::String ObjectSelection::getDescription() const
{
    const auto objects = getObjects();

    if (objects.empty())
        return "<Empty selection>";

    // An entry that no longer resolves (automatic removal off) is described as "<null>".
    const auto nameOf = [this] (Object* o) { return o != nullptr ? getElementName (*o) : juce::String ("<null>"); };

    juce::String result;

    // For three names, index 0 is followed by a comma, index 1 by "and", and index 2 by nothing.
    for (size_t i = 0; i < objects.size(); ++i)
    {
        result << nameOf (objects[i]);

        if (i + 2 == objects.size())
            result << " and ";
        else if (i + 1 < objects.size())
            result << ", ";
    }

    return result;
}

void ObjectSelection::describeByClass (juce::StringArray& lines) const
{
    const auto objects = getObjects();

    if (objects.size() < 4)
    {
        lines.add (getDescription());
        return;
    }

    std::vector<std::pair<Class*, std::vector<Object*>>> groups;

    for (auto* object : objects)
    {
        auto* cls = object != nullptr ? object->getClass() : nullptr;
        // Groups are matched by exact class, so a derived class gets its own line. Entries that do
        // not resolve share the group with a null class.
        auto found = std::find_if (groups.begin(), groups.end(), [cls] (auto& g) { return g.first == cls; });

        if (found == groups.end())
            groups.push_back ({ cls, { object } });
        else
            found->second.push_back (object);
    }

    auto* ownClass = self().getClass();

    for (auto& group : groups)
    {
        // Five objects of one class and two of another give a count line for the first and a line
        // with both names for the second.
        if (group.second.size() > 3)
        {
            const auto className = group.first != nullptr ? group.first->getName() : juce::String ("<null>");
            lines.add (juce::String ((int) group.second.size()) + " " + className + "s");
            continue;
        }

        // A selection of this selection's own class, so that a derived getElementName applies.
        std::unique_ptr<Object> created (ownClass != nullptr ? ownClass->createObject (nullptr) : nullptr);
        // created keeps ownership and temporary only points into it. The local fallback serves
        // when there is no class or it creates something other than a selection.
        auto* temporary = dynamic_cast<ObjectSelection*> (created.get());
        ObjectSelection fallback;

        if (temporary == nullptr)
            temporary = &fallback;

        temporary->set (group.second, false);
        lines.add (temporary->getDescription());
        temporary->clear (false);
    }
}

//==============================================================================
bool ObjectSelection::copyTo (Object& target) const
{
    auto* other = dynamic_cast<ObjectSelection*> (&target);

    if (other == nullptr)
        return false;

    copyClassTo (target);

    // Equal content ends the copy without a change. It also covers copying onto itself, where the
    // clear below would empty the source before it is read.
    if (equals (*other))
        return true;

    other->clear (false);

    for (auto* object : getObjects())
        other->add (object, false, false, -1);

    other->changed();
    return true;
}

bool ObjectSelection::equals (const Object& other) const
{
    auto* o = dynamic_cast<const ObjectSelection*> (&other);

    if (o == nullptr)
        return false;

    const auto mine = getObjects();
    const auto theirs = o->getObjects();
    return mine == theirs;
}

bool ObjectSelection::equalsUnder (const Object& other, const ObjectPredicate& predicate) const
{
    // The predicate is asked before the type check, so it can accept an object that is not a
    // selection.
    if (predicate.test (*this) && predicate.test (other))
        return true;

    auto* o = dynamic_cast<const ObjectSelection*> (&other);

    if (o == nullptr)
        return false;

    const auto mine = getObjects();
    const auto theirs = o->getObjects();

    if (mine.size() != theirs.size())
        return false;

    // The selected objects are compared, both resolved: the same object, or two objects equal
    // under the predicate.
    for (size_t i = 0; i < mine.size(); ++i)
    {
        // Identity also settles two unresolved entries as equal; when only one side is null, the
        // test below fails.
        if (mine[i] == theirs[i])
            continue;

        if (mine[i] == nullptr || theirs[i] == nullptr || ! mine[i]->equalsUnder (*theirs[i], predicate))
            return false;
    }

    return true;
}

juce::String ObjectSelection::toString() const
{
    juce::StringArray texts;

    for (auto* object : getObjects())
        texts.add (object != nullptr ? object->toString() : juce::String ("<null>"));

    return "{" + texts.joinIntoString (", ") + "}";
}

void ObjectSelection::exportTo (ObjectExporter& exporter) const
{
    self().removeDeletedObjects();

    // Entries are written rather than objects, since the address is what gets stored. One that has
    // an address but no longer resolves is therefore kept.
    for (auto& entry : elements)
        if (! entry->isAddressEmpty())
            exporter.writeObjectVariable ({}, *entry);
}

bool ObjectSelection::load (ObjectImporter& importer)
{
    std::vector<std::unique_ptr<ObjectWeakPointer>> loaded;
    bool ok = true;

    if (importer.getStateType() == State::Type::variables)
    {
        for (int i = 0; i < importer.getNumVariables(); ++i)
        {
            auto entry = createEntry (nullptr);
            importer.pushState (importer.getVariableValue (i));
            const auto entryLoaded = importer.importObject (*entry);
            importer.popState();

            // A variable that fails is left out and makes the result false, but the others are
            // still used.
            if (entryLoaded)
                loaded.push_back (std::move (entry));
            else
            {
                deleteEntry (std::move (entry));
                ok = false;
            }
        }
    }

    bool same = loaded.size() == elements.size();

    for (size_t i = 0; same && i < loaded.size(); ++i)
        same = loaded[i]->get() == elements[i]->get();

    if (same)
    {
        // The new entries already have this selection as parent, so they too must be released
        // properly rather than just dropped with the vector.
        for (auto& entry : loaded)
            deleteEntry (std::move (entry));

        return ok;
    }

    // The new list is in place before the old entries go, so nothing they report is taken for a
    // loss in the current list.
    auto old = std::move (elements);
    elements = std::move (loaded);

    for (auto& entry : old)
        deleteEntry (std::move (entry));

    // Loaded entries were not in the list while they were read, so variableChanged ignored those
    // that did not resolve. Marking the list unclean before the change lets the first reader drop
    // them.
    clean = false;
    changed();
    return ok;
}

void ObjectSelection::attachVariables()
{
    Container::attachVariables();

    // Entries created before the selection had a space received none, so they are given it here.
    for (auto& entry : elements)
        entry->setSpace (getSpace());
}

void ObjectSelection::detachVariablesFromSpace()
{
    // The entries give up the space before the base class does its own detaching, the reverse of
    // attachVariables.
    for (auto& entry : elements)
        entry->setSpace (nullptr);

    Container::detachVariablesFromSpace();
}

//==============================================================================
ObjectSelectionClass::ObjectSelectionClass()
    : CppClassOf ({ "Container", false, { { "heightWhenUsedInParameterRow", "70" } } })
{
}

// The factory creates an untyped ObjectSelection whatever the target is, so casting such an object
// to the Selection template fails.
SelectionClassGenerator::SelectionClassGenerator()
    : DescribedTemplateClassGenerator ({ { "target", "Object" } },
                                      { "ObjectSelection", false, "Selection of %1s", [] () -> Object* { return new ObjectSelection(); } })
{
}

} // namespace zek
