#pragma once

#include "Zek/Container/Container.h"
#include "Zek/Core/TemplateGeneratedClass.h"

#include <functional>
#include <typeinfo>
#include <vector>

namespace zek
{

class StringObject;

//==============================================================================
/**
    The reflected, ordered list of objects owned by their list: each element holds one reference for
    each time it stands in the list, has the vector as parent and joins the vector's space. Elements
    are copied, compared, exported and loaded with the list.

    An element may stand in several holders at once (it then has several references); a holder that
    releases it clears its parent only while that parent is still the holder.
*/
class ObjectOwnedVector : public Container
{
public:
    /** The name of the template whose classes the typed forms (OwnedVector<T>) have. */
    static constexpr const char* templateName = "OwnedVector";

    ObjectOwnedVector() noexcept = default;
    /** Releases every element without notification. */
    ~ObjectOwnedVector() override;

    //==============================================================================
    /** Inserts object at index (0..size); with makeNameUnique, a non-empty name is first made unique
        among the elements (with notification). A null object or an index beyond the size does nothing;
        the vector itself or one of its owners is refused (an error to the current execution context). */
    void insert (int index, Object* object, bool notify, bool makeNameUnique = false);
    /** Inserts at the end without renaming. */
    void append (Object* object, bool notify);
    /** Removes the element at a valid index: aboutToRemove, out of the list, changed, then released. */
    void removeAt (int index, bool notify);
    /** Removes object; false when it is not an element. */
    bool remove (Object* object, bool notify);
    /** Removes the first element; the vector must not be empty. */
    void removeFirst (bool notify);
    /** Removes the last element when there is one. */
    void removeLast (bool notify);
    /** Moves the element at from to position to of the list without it; both indices must be valid. */
    void move (int from, int to, bool notify);
    /** Grows with new instances of the element class or shrinks by releasing the last elements. */
    void resize (int count, bool notify);
    /** Makes the list exactly these objects, in order; elements that stay are never destroyed. */
    void setElements (const std::vector<Object*>& objects, bool notify);
    /** setElements with the other vector's elements. */
    void setElementsFrom (const ObjectOwnedVector& other, bool notify);
    /** Same count and the very same objects in the same order. */
    bool hasSameElements (const std::vector<Object*>& objects) const;

    //==============================================================================
    size_t size() const override                            { return elements.size(); }
    int getNumElements() const noexcept                     { return (int) elements.size(); }
    bool isEmpty() const noexcept                           { return elements.empty(); }
    /** The element at index, or null when out of range. */
    Object* getElement (int index) const noexcept;
    const std::vector<Object*>& getElements() const noexcept { return elements; }

    /** The index of that very object, or -1. */
    int indexOf (const Object* object) const;
    bool contains (const Object* object) const              { return indexOf (object) >= 0; }
    /** The index of the first element the predicate accepts, or -1. */
    int findIndexIf (const ObjectPredicate& predicate) const;
    /** The first element whose name string has that text (or, with an empty name string, whose
        getName is that text); null when none. */
    Object* findByName (const juce::String& name) const;
    /** name unchanged when no element has it; otherwise a variant that no element's name string holds
        ("Layer 2", "Cue008"). */
    juce::String getUniqueName (const juce::String& name) const;

    /** The "target" class of the vector's class, else Object; cached. Never null once the object
        model runs. */
    Class* getElementClass() const;
    void setElementClass (Class* cls) noexcept              { elementClass = cls; }

    //==============================================================================
    /** The display name of the element at index: the vector's name less one trailing "s", a blank and
        index + 1 ("Layer 3" in a vector named "Layers"). */
    virtual juce::String getElementName (int index) const;
    /** Called before the element at index is removed; does nothing here. */
    virtual void aboutToRemove (int /*index*/, bool /*notify*/) {}

    //==============================================================================
    void clear (bool notify) override;
    /** The element name of held when it is an element. */
    juce::String getHeldObjectName (const Object& held) const override;
    void setClass (Class* newClass) override;
    bool copyTo (Object& target) const override;
    bool equals (const Object& other) const override;
    bool equalsUnder (const Object& other, const ObjectPredicate& predicate) const override;
    /** "[a, b, c]"; beyond 32 elements, the first 30 and " and N others". */
    juce::String toString() const override;
    void exportTo (ObjectExporter& exporter) const override;
    bool load (ObjectImporter& importer) override;

protected:
    void forEachOwned (const std::function<void (Object*)>& fn) const override;

private:
    std::vector<Object*> elements;
    mutable Class* elementClass = nullptr;

    void releaseAll (std::vector<Object*>& taken);
};

//==============================================================================
/** An owned vector whose element class is fixed to T at compile time: its class is OwnedVector(T). */
template <class T>
class OwnedVector : public TypedForm<T, ObjectOwnedVector>
{
public:
    OwnedVector() noexcept = default;

    T* getTypedElement (int index) const    { return dynamic_cast<T*> (this->getElement (index)); }
};

//==============================================================================
/** The meta-class "ObjectOwnedVector": base "Container", "target" = Object. */
class ObjectOwnedVectorClass : public CppClassOf<ObjectOwnedVector, ObjectOwnedVectorClass>
{
public:
    ObjectOwnedVectorClass() : CppClassOf ({ "Container", false, { { "target", "Object" } } }) {}
};

/** The generator "OwnedVector": one parameter "target" (any class); OwnedVector(T) derives from
    ObjectOwnedVector, has "target" = T and is named "List of %1s". */
class OwnedVectorClassGenerator : public DescribedTemplateClassGenerator
{
public:
    OwnedVectorClassGenerator();
};

/** The class OwnedVector(cls), or null when cls is null. */
Class* getOwnedVectorClass (const Class* cls);

//==============================================================================
/** The string an object is named by: its "label" variable, else its "name" variable, else the object
    itself when it is a String, else the name of its first dynamic-variable signature; null when none. */
StringObject* findNameString (const Object& object);

/** Whether a user may remove the object from its container: the boolean attribute
    "canUserRemoveObject" of its declaration in its parent, else of its class; true by default. */
bool canUserRemoveObject (const Object& object);

/** Makes name differ from every text of names: "Layer" → "Layer 2", "Layer 2" → "Layer 4" when
    "Layer 3" is taken too, "Cue007" → "Cue008". False when no number up to 9999 is free. */
bool makeUniqueName (juce::String& name, const juce::StringArray& names);

} // namespace zek
