#include "Zek/Pointer/ObjectOwnedPointer.h"

#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/AttributesHost.h"
#include "Zek/Core/ExecutionContext.h"

namespace zek
{

bool isOwnedOnlyBy (const Object* object, const Object* owner)
{
    return object != nullptr && object->getParent() == owner && object->getReferenceCount() == 1;
}

//==============================================================================
// The display attributes that pointer and container variables read from their declarations: whether
// a held object is a node of the element tree, and whether a selector of its class is offered.
namespace
{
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
ObjectOwnedPointer::ObjectOwnedPointer (Class* cls, Object* o) : Object (cls)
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

void ObjectOwnedPointer::dropHeld (bool deleteIfZero)
{
    auto* old = object;

    if (old == nullptr)
        return;

    // Emptied first: destroying the object may run callbacks that look at this pointer.
    object = nullptr;

    // Another owner may have adopted the object since; its parent link is then not ours to clear.
    if (old->getParent() == this)
        old->setParent (nullptr);

    old->releaseReference (deleteIfZero);
}

void ObjectOwnedPointer::set (Object* newObject, bool notify)
{
    if (newObject == object)
        return;

    // The pointer itself or one of its owners: holding it would make the pointer its own owner.
    if (wouldOwnItself (*this, newObject))
    {
        getCurrentExecutionContext().error ("An owned pointer cannot hold itself or one of its owners (in ObjectOwnedPointer::set)");
        return;
    }

    // The new object is counted before the old one goes, so that a new object reached only through
    // the old one (one of its variables' holders) survives the release.
    if (newObject != nullptr)
        newObject->addReference();

    dropHeld (true);
    object = newObject;

    if (newObject != nullptr)
    {
        if (getSpace() != nullptr && isAttached() && ! newObject->isAttached())
            newObject->attach (getSpace(), nullptr, this);
        else
            newObject->setParent (this);
    }

    if (notify)
        changed();
}

Object* ObjectOwnedPointer::release()
{
    auto* old = object;

    if (old == nullptr)
        return nullptr;

    if (old->getParent() == this)
        old->setParent (nullptr);

    if (old->getReferenceCount() > 0 && ! old->isVariable())
        old->releaseReference (false);

    object = nullptr;
    changed();
    return old;
}

Class* ObjectOwnedPointer::getTargetClass()
{
    if (targetClass != nullptr)
        return targetClass;

    Class* result = nullptr;

    if (auto* cls = getClass())
        result = cls->getClassAttribute ("target", nullptr);

    if (result == nullptr)
        result = findClass ("Object");

    targetClass = result;
    return result;
}

void ObjectOwnedPointer::setTargetClass (Class* cls)
{
    // Cleared first: setClass keeps a stored class that inherits from the new one, and
    // OwnedPointer(X) inherits from ObjectOwnedPointer.
    Object::setClass (nullptr);

    if (cls == nullptr)
    {
        Object::setClass (findClass ("ObjectOwnedPointer"));
        targetClass = nullptr;
        return;
    }

    Object::setClass (getTemplateClass ("OwnedPointer", cls));
    targetClass = cls;
}

void ObjectOwnedPointer::setClass (Class* newClass)
{
    Object::setClass (newClass);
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

    if (object != nullptr && other->object != nullptr
         && object->getClass() != nullptr && object->getClass() == other->object->getClass())
        return object->copyTo (*other->object);

    Object* copy = object != nullptr ? object->clone (other) : nullptr;
    other->set (copy, true);
    return object == nullptr || copy != nullptr;
}

bool ObjectOwnedPointer::equals (const Object& other) const
{
    auto* p = dynamic_cast<const ObjectOwnedPointer*> (&other);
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

    if (predicate.test (*object) && predicate.test (*p->object))
        return true;

    return p->object->equalsUnder (*object, predicate);
}

juce::String ObjectOwnedPointer::toString() const
{
    return object == nullptr ? juce::String ("nil") : "<" + object->toString() + ">";
}

void ObjectOwnedPointer::exportTo (ObjectExporter& exporter) const
{
    exporter.writeOwnedObject (object, const_cast<ObjectOwnedPointer*> (this)->getTargetClass());
}

bool ObjectOwnedPointer::load (ObjectImporter& importer)
{
    const auto state = importer.getCurrentState();
    auto* target = getTargetClass();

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
                importer.popState();
                return result;
            }
        }
    }

    Object* produced = nullptr;

    if (! importer.readObject (this, produced, target))
        return false;

    // The temporary reference keeps the new object alive if releasing the old one would reach it.
    if (produced != nullptr)
        produced->addReference();

    set (produced, true);

    if (produced != nullptr)
        produced->releaseReference (true);

    return true;
}

void ObjectOwnedPointer::attachVariables()
{
    if (object == nullptr)
        return;

    if (object->isAttached())
        object->setParent (this);
    else
        object->attach (getSpace(), nullptr, this);
}

void ObjectOwnedPointer::detachVariablesFromSpace()
{
    if (isOwnedOnlyBy (object, this))
        object->detachFromSpace();
}

void ObjectOwnedPointer::markDying()
{
    Object::markDying();

    if (isOwnedOnlyBy (object, this))
        object->markDying();
}

juce::String ObjectOwnedPointer::getHeldObjectName (const Object& held) const
{
    return &held == object ? getName() : juce::String();
}

//==============================================================================
ObjectOwnedPointerClass::ObjectOwnedPointerClass() : CppClassOf ({ "Object" }) {}

void ObjectOwnedPointerClass::declareAttributes (ExecutionContext& context)
{
    declareAttribute ("animatable", makeState (false));
    declareAttribute (context, "target", "Object");
}

OwnedPointerClassGenerator::OwnedPointerClassGenerator()
    : DescribedTemplateClassGenerator ({ { "target", "Object" } },
                                      { "ObjectOwnedPointer", false, "Child %1", [] () -> Object* { return new ObjectOwnedPointer(); } })
{
}

} // namespace zek
