/*
 * Implements the pointer that is the parent of the object it holds, and the display attributes
 * that are read from a class or a variable declaration. Taking and dropping an object go through
 * hold and dropHeld of the base class, which keep the reference count and the parent link in step;
 * release does the same by hand because the object must survive. copyTo and load first try to
 * update the held object in place and replace it only when the classes or uids rule that out. The
 * target class is cached, so each change of class has to reset or refill the cache.
 */
#include "Zek/Pointer/ObjectOwnedPointer.h"

#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/AttributesHost.h"
#include "Zek/Core/ExecutionContext.h"

namespace zek
{

Class* getOwnedPointerClass (const Class* cls)
{
    return getTemplateClass (ObjectOwnedPointer::templateName, cls);
}

//==============================================================================
// The display attributes that pointer and container variables read from their declarations: whether
// a held object is a node of the element tree, and whether a selector of its class is offered.
namespace
{
    // An object with a class lets the class answer, with the declaration and defaultValue as
    // inputs. Without a class the declaration's own attribute decides, and withoutClass is the
    // answer when there is no declaration or it lacks the attribute.
    bool getDisplayAttribute (const Object& object, const VariableDeclaration* declaration,
                              const char* name, bool defaultValue, bool withoutClass)
    {
        if (declaration == nullptr)
            declaration = object.getDeclaration();

        if (auto* cls = const_cast<Object&> (object).getClass())
            return cls->getBooleanAttribute (declaration, name, defaultValue);

        if (declaration != nullptr && declaration->hasAttribute (name))
            return declaration->getBooleanAttribute (name, withoutClass);

        return withoutClass;
    }
}

bool Object::getDisplayInElementTree (const VariableDeclaration* declaration) const
{
    return getDisplayAttribute (*this, declaration, "displayInElementTree", false, false);
}

bool Object::getDisplayTypeSelector (const VariableDeclaration* declaration) const
{
    return getDisplayAttribute (*this, declaration, "displayTypeSelector", true, true);
}

//==============================================================================
ObjectOwnedPointer::ObjectOwnedPointer (Class* cls, Object* o) : ObjectPointerBase (cls)
{
    set (o, true);
}

ObjectOwnedPointer::ObjectOwnedPointer (Object* o)
{
    set (o, false);
}

ObjectOwnedPointer::ObjectOwnedPointer() = default;

ObjectOwnedPointer::~ObjectOwnedPointer()
{
    dropHeld (true);
}

void ObjectOwnedPointer::set (Object* newObject, bool notify)
{
    // Adoption::always makes this pointer the parent even when the object already has another one,
    // unlike a shared pointer.
    hold (newObject, notify, Adoption::always,
          "An owned pointer cannot hold itself or one of its owners (in ObjectOwnedPointer::set)");
}

Object* ObjectOwnedPointer::release()
{
    auto* old = object;

    if (old == nullptr)
        return nullptr;

    // Another owner may have become the parent since; that link is left alone.
    if (old->getParent() == this)
        old->setParent (nullptr);

    // Passing false gives the reference back without destroying the object when the count reaches
    // zero, since the caller receives it.
    if (old->getReferenceCount() > 0 && ! old->isVariable())
        old->releaseReference (false);

    // Emptied before the notification, so that whoever reacts to it finds the pointer already
    // empty.
    object = nullptr;
    changed();
    return old;
}

Class* ObjectOwnedPointer::getTargetClass()
{
    if (targetClass != nullptr)
        return targetClass;

    targetClass = findTargetClass();
    return targetClass;
}

void ObjectOwnedPointer::setTargetClass (Class* cls)
{
    // Cleared first: setClass keeps a stored class that inherits from the new one, and
    // OwnedPointer(X) inherits from ObjectOwnedPointer.
    Object::setClass (nullptr);

    if (cls == nullptr)
    {
        Object::setClass (ObjectOwnedPointerClass::getInstance());
        targetClass = nullptr;
        return;
    }

    // The base version is called directly because the override below would clear the cached
    // target, which the next line fills.
    Object::setClass (getOwnedPointerClass (cls));
    targetClass = cls;
}

void ObjectOwnedPointer::setClass (Class* newClass)
{
    Object::setClass (newClass);
    // The target is an attribute of the class, so the next getTargetClass must look it up again.
    targetClass = nullptr;
}

//==============================================================================
bool ObjectOwnedPointer::copyTo (Object& target) const
{
    auto* other = dynamic_cast<ObjectOwnedPointer*> (&target);

    if (other == nullptr)
        return false;

    if (other == this)
        return true;

    // With equal classes the contents are copied into the object the target already holds, which
    // keeps its identity and its place; other->set is not called on this path.
    if (object != nullptr && other->object != nullptr
         && object->getClass() != nullptr && object->getClass() == other->object->getClass())
        return object->copyTo (*other->object);

    Object* copy = object != nullptr ? object->clone (other) : nullptr;
    other->set (copy, true);
    // Copying an empty pointer empties the target and succeeds. A failed clone also leaves the
    // target empty, but returns false.
    return object == nullptr || copy != nullptr;
}

bool ObjectOwnedPointer::equals (const Object& other) const
{
    auto* p = dynamic_cast<const ObjectOwnedPointer*> (&other);
    // Compares identity, not contents: a pointer and its cloned copy hold different objects and
    // are not equal here. equalsUnder goes into the contents.
    return p != nullptr && p->object == object;
}

bool ObjectOwnedPointer::equalsUnder (const Object& other, const ObjectPredicate& predicate) const
{
    auto* p = dynamic_cast<const ObjectOwnedPointer*> (&other);

    if (p == nullptr)
        return false;

    if (p->object == nullptr)
        return object == nullptr;

    if (object == nullptr)
        return false;

    // When the predicate accepts both objects they count as equal without their contents being
    // compared.
    if (predicate.test (*object) && predicate.test (*p->object))
        return true;

    return p->object->equalsUnder (*object, predicate);
}

void ObjectOwnedPointer::exportTo (ObjectExporter& exporter) const
{
    // The cast is needed because getTargetClass may fill its cache.
    exporter.writeOwnedObject (object, const_cast<ObjectOwnedPointer*> (this)->getTargetClass());
}

bool ObjectOwnedPointer::load (ObjectImporter& importer)
{
    const auto state = importer.getCurrentState();
    auto* target = getTargetClass();

    // The held object is reloaded in place only when neither it nor the nested State has a uid and
    // both have the same class. If either uid is set, for example 7 in the State, loadHeld reads
    // the object and replaces the held one.
    if (state != nullptr && state->getType() == State::Type::ownedPointer && object != nullptr && object->getUid() == 0)
    {
        const auto nested = state->getOwnedState();

        if (nested != nullptr && nested->uid == 0)
        {
            // A nested State that names no class was written for an object of the target class.
            auto* nestedClass = nested->getClassExpression() != nullptr ? nested->getClassWithLegacyNames() : target;

            if (nestedClass != nullptr && nestedClass == object->getClass())
            {
                importer.pushState (nested);
                const auto result = importer.importObject (*object);
                // Must follow the push before any return, so that the importer is back at the
                // pointer's own State.
                importer.popState();
                return result;
            }
        }
    }

    return loadHeld (importer, target);
}

void ObjectOwnedPointer::attachVariables()
{
    if (object == nullptr)
        return;

    // An attached object only needs its parent corrected; attaching it again would register it a
    // second time.
    if (object->isAttached())
        object->setParent (this);
    else
        object->attach (getSpace(), nullptr, this);
}

juce::String ObjectOwnedPointer::getHeldObjectName (const Object& held) const
{
    return &held == object ? getName() : juce::String();
}

//==============================================================================
OwnedPointerClassGenerator::OwnedPointerClassGenerator()
    : DescribedTemplateClassGenerator ({ { "target", "Object" } },
                                      { "ObjectOwnedPointer", false, "Child %1", [] () -> Object* { return new ObjectOwnedPointer(); } })
{
}

} // namespace zek
