/*
 * Keeps an ordered list of object pointers, retaining each entry when it joins and releasing it
 * when it leaves. Removing, clearing and shrinking take entries out of the list before the
 * release, because a release may destroy the object and lead back into the vector. The notify flag
 * decides whether a change is reported through changed(), while copying and loading decide that
 * for themselves. The element class, read from the vector's class and cached, serves growth,
 * export and the type check on loading. Names are found and made unique by the free functions at
 * the end.
 */
#include "Zek/Container/ObjectOwnedVector.h"

#include "Zek/Atomic/StringObject.h"
#include "Zek/Core/AttributesHost.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/ExecutionContext.h"

#include <algorithm>
#include <unordered_set>

namespace zek
{

namespace
{
    Class* classOfObject (const Object& object)
    {
        return const_cast<Object&> (object).getClass();
    }

    /** A reference held for the length of a bulk operation, so that objects that stay in the list
        are not destroyed while the list is rebuilt. */
    void dropTemporaryReference (Object* object)
    {
        if (object != nullptr)
            object->releaseReference (true);
    }

    // Elements beyond this many are summarised in toString: a vector of thousands of cues would
    // otherwise make a text nobody reads.
    constexpr size_t maxListedElements = 32;
    // Lower than the limit on purpose of the count: 32 elements are listed in full, while 33 give
    // 30 texts and a remainder of 3, so the summary never stands for just one or two elements.
    constexpr size_t listedWhenShortened = 30;
}

//==============================================================================
ObjectOwnedVector::~ObjectOwnedVector()
{
    clear (false);
}

Object* ObjectOwnedVector::getElement (int index) const noexcept
{
    return index >= 0 && index < (int) elements.size() ? elements[(size_t) index] : nullptr;
}

void ObjectOwnedVector::insert (int index, Object* object, bool notify, bool makeNameUnique)
{
    // An index equal to the size is valid and inserts at the end, which is what append relies on.
    if (object == nullptr || index < 0 || index > (int) elements.size())
        return;

    // The vector itself or one of its owners: holding it would make the vector its own owner.
    if (wouldOwnItself (*this, object))
    {
        getCurrentExecutionContext().error ("An owned vector cannot hold itself or one of its owners (in ObjectOwnedVector::insert)");
        return;
    }

    // Renaming comes before the insertion, so the object's own name is not among those it is
    // compared with, unless it already stands in the list. An empty name stays empty.
    if (makeNameUnique)
        if (auto* nameString = findNameString (*object))
            if (nameString->getValue().isNotEmpty())
                nameString->setValue (getUniqueName (nameString->getValue()), Notify::yes);

    retainOwnedElement (object, *this);
    elements.insert (elements.begin() + index, object);

    if (notify)
        changed();
}

void ObjectOwnedVector::append (Object* object, bool notify)
{
    insert ((int) elements.size(), object, notify, false);
}

void ObjectOwnedVector::removeAt (int index, bool notify)
{
    jassert (index >= 0 && index < (int) elements.size());

    if (index < 0 || index >= (int) elements.size())
        return;

    // Runs while the element is still in the list, so an override can look it up by index.
    aboutToRemove (index, notify);

    // aboutToRemove may have changed the list: only a still valid index is removed.
    if (index >= (int) elements.size())
        return;

    // Read only after the hook, since a pointer fetched earlier could belong to an element that
    // has left the list meanwhile.
    auto* element = elements[(size_t) index];
    elements.erase (elements.begin() + index);

    // The views hear of the list without the element while the element still exists.
    if (notify)
        changed();

    releaseOwnedElement (element, *this);
}

bool ObjectOwnedVector::remove (Object* object, bool notify)
{
    // Finds the first occurrence only: an object that stands in the list twice needs two calls to
    // leave it.
    const auto index = indexOf (object);

    if (index < 0)
        return false;

    removeAt (index, notify);
    return true;
}

void ObjectOwnedVector::removeFirst (bool notify)
{
    jassert (! elements.empty());

    if (! elements.empty())
        removeAt (0, notify);
}

void ObjectOwnedVector::removeLast (bool notify)
{
    if (! elements.empty())
        removeAt ((int) elements.size() - 1, notify);
}

void ObjectOwnedVector::move (int from, int to, bool notify)
{
    const auto n = (int) elements.size();
    jassert (from >= 0 && from < n && to >= 0 && to < n);

    if (from == to || from < 0 || from >= n || to < 0 || to >= n)
        return;

    // Only the pointer moves: references and parent stay as they are and aboutToRemove is not
    // called. The target index counts in the list after the erase: in [a, b, c, d], moving 0 to 2
    // first leaves [b, c, d], then gives [b, c, a, d].
    auto* element = elements[(size_t) from];
    elements.erase (elements.begin() + from);
    elements.insert (elements.begin() + to, element);

    if (notify)
        changed();
}

void ObjectOwnedVector::releaseAll (std::vector<Object*>& taken)
{
    for (auto*& element : taken)
        releaseOwnedElement (element, *this);
}

void ObjectOwnedVector::clear (bool notify)
{
    if (elements.empty())
        return;

    // Taken out first: an element's destruction may call back into this vector, which is then
    // already empty.
    std::vector<Object*> taken;
    taken.swap (elements);

    // Listeners already see an empty list here, while the old elements still exist until
    // releaseAll.
    if (notify)
        changed();

    releaseAll (taken);
}

void ObjectOwnedVector::resize (int count, bool notify)
{
    jassert (count >= 0);
    count = std::max (0, count);

    if (count == (int) elements.size())
        return;

    if (count > (int) elements.size())
    {
        auto* cls = getElementClass();
        elements.reserve ((size_t) count);

        while ((int) elements.size() < count)
        {
            // Created without a parent; retaining it below ties it to this vector as for an
            // inserted object.
            auto* element = cls != nullptr ? cls->createObject (nullptr) : nullptr;

            // A class that creates nothing (abstract) cannot fill the list; it stays shorter.
            if (element == nullptr)
                break;

            retainOwnedElement (element, *this);
            elements.push_back (element);
        }
    }
    else
    {
        // The tail is copied first because shrinking the list drops its pointers. The release
        // comes last, so a destructor that calls back finds the shorter list.
        std::vector<Object*> tail (elements.begin() + count, elements.end());
        elements.resize ((size_t) count);
        releaseAll (tail);
    }

    if (notify)
        changed();
}

void ObjectOwnedVector::setElements (const std::vector<Object*>& objects, bool notify)
{
    // The same objects in the same order count as no change: nothing is released and nobody is
    // notified.
    if (hasSameElements (objects))
        return;

    // One temporary reference is taken per occurrence, and the loop below drops one per
    // occurrence, so the counts balance for duplicates too.
    for (auto* object : objects)
        if (object != nullptr)
            object->addReference();

    // Silent, so that listeners do not see the empty list in between; they hear once, when the new
    // list is complete.
    clear (false);

    for (auto* object : objects)
    {
        // The list takes its own reference before the temporary one goes, so the count does not
        // reach zero in between. Nulls are skipped by insert, which makes the list shorter than
        // objects.
        append (object, false);
        dropTemporaryReference (object);
    }

    if (notify)
        changed();
}

void ObjectOwnedVector::setElementsFrom (const ObjectOwnedVector& other, bool notify)
{
    // A copy: the other list may be this one.
    const std::vector<Object*> objects (other.elements);
    setElements (objects, notify);
}

bool ObjectOwnedVector::hasSameElements (const std::vector<Object*>& objects) const
{
    return objects == elements;
}

int ObjectOwnedVector::indexOf (const Object* object) const
{
    const auto found = std::find (elements.begin(), elements.end(), object);
    // A null object has no index, even when a null element stands in the list, as copyTo can leave
    // there.
    return found == elements.end() || object == nullptr ? -1 : (int) (found - elements.begin());
}

int ObjectOwnedVector::findIndexIf (const ObjectPredicate& predicate) const
{
    for (size_t i = 0; i < elements.size(); ++i)
        if (elements[i] != nullptr && predicate.test (*elements[i]))
            return (int) i;

    return -1;
}

Object* ObjectOwnedVector::findByName (const juce::String& name) const
{
    for (auto* element : elements)
    {
        if (element == nullptr)
            continue;

        // Elements without a name string cannot be found by name, even when their getName would
        // match. The getName text counts only while the name string is empty.
        if (auto* nameString = findNameString (*element))
        {
            const auto& text = nameString->getValue();

            if (text == name || (text.isEmpty() && element->getName() == name))
                return element;
        }
    }

    return nullptr;
}

juce::String ObjectOwnedVector::getUniqueName (const juce::String& name) const
{
    if (findByName (name) == nullptr)
        return name;

    juce::StringArray names;

    for (auto* element : elements)
        if (element != nullptr)
            if (auto* nameString = findNameString (*element))
                names.add (nameString->getValue());

    auto unique = name;
    makeUniqueName (unique, names);
    return unique;
}

Class* ObjectOwnedVector::getElementClass() const
{
    // Looked up on first use and then kept until setClass clears it. A class given by
    // setElementClass fills the same field and so takes the place of the "target" attribute.
    if (elementClass == nullptr)
    {
        auto* objectClass = findClass ("Object");

        if (auto* cls = const_cast<ObjectOwnedVector*> (this)->getClass())
            elementClass = cls->getClassAttribute ("target", objectClass);
        else
            elementClass = objectClass;
    }

    return elementClass;
}

juce::String ObjectOwnedVector::getElementName (int index) const
{
    auto name = getName();

    // Only a trailing lower-case "s" is dropped: "Cues" at index 0 gives "Cue 1", while "Cue list"
    // gives "Cue list 1".
    if (name.endsWith ("s"))
        name = name.dropLastCharacters (1);

    return name + " " + juce::String (index + 1);
}

juce::String ObjectOwnedVector::getHeldObjectName (const Object& held) const
{
    const auto index = indexOf (&held);
    return index >= 0 ? getElementName (index) : juce::String();
}

void ObjectOwnedVector::setClass (Class* newClass)
{
    Container::setClass (newClass);
    // The cached element class came from the previous class, so the next getElementClass must read
    // "target" again. A class given by setElementClass is forgotten as well.
    elementClass = nullptr;
}

//==============================================================================
bool ObjectOwnedVector::copyTo (Object& target) const
{
    auto* other = dynamic_cast<ObjectOwnedVector*> (&target);

    if (other == nullptr)
        return false;

    // Equal lists end here without a notification, which also covers copying a vector onto itself.
    if (equals (*other))
        return true;

    copyClassTo (*other);
    other->elements.reserve (elements.size());

    bool targetChanged = false;

    for (size_t i = 0; i < elements.size(); ++i)
    {
        auto* source = elements[i];
        auto* existing = i < other->elements.size() ? other->elements[i] : nullptr;

        // An element of the same class is updated in place, so pointers to it in other places stay
        // valid. This does not set targetChanged: a copy that reuses every element and keeps the
        // count sends no changed() of the list itself.
        if (source != nullptr && existing != nullptr && classOfObject (*existing) == classOfObject (*source))
        {
            source->copyTo (*existing);
            continue;
        }

        if (i < other->elements.size())
            releaseOwnedElement (other->elements[i], *other);

        // A null source element becomes a null entry, which keeps the indices of both lists
        // aligned.
        auto* copy = source != nullptr ? source->clone (other) : nullptr;
        retainOwnedElement (copy, *other);

        if (i < other->elements.size())
            other->elements[i] = copy;
        else
            other->elements.push_back (copy);

        targetChanged = true;
    }

    // Surplus elements go silently, so that one notification covers the whole copy. With 2
    // elements here and 5 in the target, indices 0 and 1 are copied, the last 3 are released and
    // changed() is called once.
    if (other->elements.size() > elements.size())
    {
        other->resize ((int) elements.size(), false);
        other->changed();
    }
    else if (targetChanged)
    {
        other->changed();
    }

    return true;
}

bool ObjectOwnedVector::equals (const Object& other) const
{
    auto* vector = dynamic_cast<const ObjectOwnedVector*> (&other);

    if (vector == nullptr || vector->elements.size() != elements.size())
        return false;

    for (size_t i = 0; i < elements.size(); ++i)
    {
        auto* a = elements[i];
        auto* b = vector->elements[i];

        // Covers a shared object and also two nulls, so past this point at most one of the two is
        // null.
        if (a == b)
            continue;

        if (a == nullptr || b == nullptr || classOfObject (*a) != classOfObject (*b) || ! a->equals (*b))
            return false;
    }

    return true;
}

bool ObjectOwnedVector::equalsUnder (const Object& other, const ObjectPredicate& predicate) const
{
    // When the predicate accepts both lists they count as equal without a look at their elements.
    // Otherwise sizes must match, and the elements are compared under the same predicate; unlike
    // equals, no class check is made here.
    if (predicate.test (*this) && predicate.test (other))
        return true;

    auto* vector = dynamic_cast<const ObjectOwnedVector*> (&other);

    if (vector == nullptr || vector->elements.size() != elements.size())
        return false;

    for (size_t i = 0; i < elements.size(); ++i)
    {
        auto* a = elements[i];
        auto* b = vector->elements[i];

        if (a == b)
            continue;

        if (a == nullptr || b == nullptr || ! a->equalsUnder (*b, predicate))
            return false;
    }

    return true;
}

juce::String ObjectOwnedVector::toString() const
{
    const auto count = elements.size();
    const auto listed = count > maxListedElements ? listedWhenShortened : count;

    juce::String text ("[");

    for (size_t i = 0; i < listed; ++i)
    {
        text << (elements[i] != nullptr ? elements[i]->toString() : juce::String ("<null>"));

        if (i + 1 < count)
            text << ", ";
    }

    if (listed < count)
        text << " and " << juce::String ((juce::int64) (count - listed)) << " others";

    return text + "]";
}

void ObjectOwnedVector::exportTo (ObjectExporter& exporter) const
{
    auto* cls = getElementClass();

    // Elements are written without a name and in list order; load reads them back by position.
    for (auto* element : elements)
        exporter.writeOwnedObjectVariable ({}, element, cls);
}

bool ObjectOwnedVector::load (ObjectImporter& importer)
{
    static const juce::String context ("ObjectOwnedVector::load");

    std::vector<Object*> old;
    // The old elements keep their references until the new list is built, so an object that
    // readObject finds among them is still alive when it is taken over.
    old.swap (elements);

    auto* cls = getElementClass();
    bool ok = true;
    // Any state type other than variables counts as zero entries, so the list ends up empty and
    // the result is true.
    const auto n = importer.getStateType() == State::Type::variables ? importer.getNumVariables() : 0;

    elements.reserve ((size_t) n);

    for (int i = 0; i < n; ++i)
    {
        const ObjectImporter::VariableScope scope (importer, i);

        // A bad entry is skipped and the rest still load, so later elements move up: if the second
        // of 4 entries fails, the list holds 3 and the result is false.
        if (! scope.isEntered())
        {
            ok = false;
            continue;
        }

        Object* object = nullptr;

        if (! importer.readObject (this, object, cls))
        {
            ok = false;
            continue;
        }

        if (object == nullptr)
        {
            importer.reportError (context, "null pointer");
            ok = false;
            continue;
        }

        auto* objectClass = object->getClass();

        if (cls != nullptr && (objectClass == nullptr || ! objectClass->inheritsFrom (cls)))
        {
            importer.reportError (context, object->getClassName() + " does not inherit from "
                                             + cls->getClassExpressionText());
            ok = false;

            // Only what this load created is ours to destroy; an object found by uid has its holder.
            if (object->getReferenceCount() == 0 && ! object->isVariable())
            {
                // The parent link is cut before the destruction, as readObject was given this
                // vector as the parent.
                if (object->getParent() == this)
                    object->setParent (nullptr);

                object->setUid (0);
                object->destroy();
            }

            continue;
        }

        retainOwnedElement (object, *this);
        elements.push_back (object);
    }

    // Compares pointers while the old objects are still referenced: none of their addresses can
    // have been reused, so equal pointers do mean the same objects. Reading back the same list
    // then sends no notification.
    const auto same = (old == elements);
    releaseAll (old);

    if (! same)
        changed();

    return ok;
}

void ObjectOwnedVector::forEachOwned (const std::function<void (Object*)>& fn) const
{
    // Null entries are passed on too, so fn must accept null. It must not add or remove elements,
    // which would invalidate this loop.
    for (auto* element : elements)
        fn (element);
}

//==============================================================================
Class* getOwnedVectorClass (const Class* cls)
{
    return getTemplateClass (ObjectOwnedVector::templateName, cls);
}

// The "target" parameter is the attribute that getElementClass reads, so a generated class fixes
// what its vectors create and accept on loading.
OwnedVectorClassGenerator::OwnedVectorClassGenerator()
    : DescribedTemplateClassGenerator ({ { "target", "Object" } },
                                      { "ObjectOwnedVector", false, "List of %1s", [] () -> Object* { return new ObjectOwnedVector(); } })
{
}

//==============================================================================
StringObject* findNameString (const Object& object)
{
    // A "label" string wins even when it is empty, and a variable of that name with another type
    // is passed over. The result is writable although object is const: insert renames through it.
    if (auto* label = dynamic_cast<StringObject*> (object.findVariable ("label")))
        return label;

    if (auto* name = dynamic_cast<StringObject*> (object.findVariable ("name")))
        return name;

    if (auto* self = dynamic_cast<StringObject*> (const_cast<Object*> (&object)))
        return self;

    // A dynamic variable is named by its signature, whose name string is its "friendlyName" (the
    // signature has no "name" variable: looking that up left dynamic variables nameless, so they
    // were neither found by name nor made unique on insertion).
    if (auto* signatureClass = findClass ("DynamicVariableSignature"))
        if (auto* signature = object.findVariableOfClass (signatureClass))
            return dynamic_cast<StringObject*> (signature->findVariable ("friendlyName"));

    return nullptr;
}

bool canUserRemoveObject (const Object& object)
{
    static const juce::String attribute ("canUserRemoveObject");

    // The declaration decides only when it carries the attribute itself; without it the class is
    // asked, so one member can differ from the default of its class.
    if (auto* declaration = object.getDeclaration())
        if (declaration->hasAttribute (attribute))
            return declaration->getBooleanAttribute (attribute, true);

    if (auto* cls = classOfObject (object))
        return cls->getBooleanAttribute (attribute, true);

    return true;
}

bool makeUniqueName (juce::String& name, const juce::StringArray& names)
{
    if (names.isEmpty() || ! names.contains (name))
        return true;

    constexpr int lastNumber = 9999;

    // Looked up once per candidate, up to thousands of times: a set keeps that linear overall.
    std::unordered_set<juce::String> taken (names.begin(), names.end());
    int digits = 0;

    while (digits < name.length())
    {
        const auto c = name[name.length() - 1 - digits];

        if (c < '0' || c > '9')
            break;

        ++digits;
    }

    if (digits > 0)
    {
        // A name that ends in digits counts on from its number instead of getting a suffix. The
        // digit count is a minimum width: "Cue009" has prefix "Cue" and 3 digits and gives
        // "Cue010", while "Cue99" gives "Cue100".
        const auto prefix = name.dropLastCharacters (digits);
        // A run of digits too long for a number is read by its last digits: the first candidate is
        // then beyond the last number and the loop gives up.
        const auto number = name.getLastCharacters (std::min (digits, 12)).getLargeIntValue();

        for (juce::int64 n = number + 1;; ++n)
        {
            name = prefix + juce::String (n).paddedLeft ('0', digits);

            if (taken.count (name) == 0)
                return true;

            // Tested after the candidate, so the first one is tried whatever its size: "Cue9999"
            // becomes "Cue10000" when that is free. On failure name holds the last candidate
            // tried.
            if (n + 1 > lastNumber)
                return false;
        }
    }

    // Starts at 2 because the plain name counts as the first. The candidate is kept apart, so name
    // is unchanged when no number is free.
    for (int n = 2; n <= lastNumber; ++n)
    {
        const auto candidate = name + " " + juce::String (n);

        if (taken.count (candidate) == 0)
        {
            name = candidate;
            return true;
        }
    }

    return false;
}

} // namespace zek
