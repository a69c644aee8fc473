#include "Zek/Pointer/ObjectSharedPointer.h"

#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/ExecutionContext.h"

namespace zek
{

ObjectSharedPointer::ObjectSharedPointer (Class* cls, Object* o) : Object (cls)
{
    set (o, true);
}

ObjectSharedPointer::ObjectSharedPointer (Object* o)
{
    set (o, false);
}

ObjectSharedPointer::ObjectSharedPointer() = default;

ObjectSharedPointer::~ObjectSharedPointer()
{
    set (nullptr, false);
}

void ObjectSharedPointer::set (Object* newObject, bool notify)
{
    if (newObject == object)
        return;

    // The pointer itself or one of its owners: a reference that would keep its own holder alive.
    if (wouldOwnItself (*this, newObject))
    {
        getCurrentExecutionContext().error ("A shared pointer cannot hold itself or one of its owners (in ObjectSharedPointer::set)");
        return;
    }

    // Counted before the old object goes, so that an object reachable only through the old one survives.
    if (newObject != nullptr)
        newObject->addReference();

    if (auto* old = object)
    {
        object = nullptr;

        if (old->getParent() == this)
            old->setParent (nullptr);

        old->releaseReference (true);
    }

    object = newObject;

    if (newObject != nullptr)
    {
        if (getSpace() != nullptr && isAttached() && ! newObject->isAttached())
            newObject->attach (getSpace(), nullptr, this);
        else if (newObject->getParent() == nullptr)
            newObject->setParent (this);
    }

    if (notify)
        changed();
}

Class* ObjectSharedPointer::getTargetClass()
{
    Class* result = nullptr;

    if (auto* cls = getClass())
        result = cls->getClassAttribute ("target", nullptr);

    return result != nullptr ? result : findClass ("Object");
}

//==============================================================================
bool ObjectSharedPointer::copyTo (Object& target) const
{
    auto* other = dynamic_cast<ObjectSharedPointer*> (&target);

    if (other == nullptr)
        return false;

    other->set (object, true);
    return true;
}

bool ObjectSharedPointer::equals (const Object& other) const
{
    auto* p = dynamic_cast<const ObjectSharedPointer*> (&other);
    return p != nullptr && p->object == object;
}

juce::String ObjectSharedPointer::toString() const
{
    return object == nullptr ? juce::String ("nil") : "<" + object->toString() + ">";
}

void ObjectSharedPointer::exportTo (ObjectExporter& exporter) const
{
    if (object == nullptr)
    {
        exporter.writeWeakPointer (0);
        return;
    }

    if (object->getUid() != 0 && exporter.isAlreadyExported (object->getUid()))
    {
        exporter.writeWeakPointer (object->getUid());
        return;
    }

    exporter.writeOwnedObject (object, const_cast<ObjectSharedPointer*> (this)->getTargetClass());
}

bool ObjectSharedPointer::load (ObjectImporter& importer)
{
    Object* produced = nullptr;

    if (! importer.readObject (this, produced, getTargetClass()))
        return false;

    if (produced != nullptr)
        produced->addReference();

    set (produced, true);

    if (produced != nullptr)
        produced->releaseReference (true);

    return true;
}

void ObjectSharedPointer::attachVariables()
{
    // An object already attached keeps its owner and its registration: attaching it again would
    // take its parent away and register it a second time.
    if (object != nullptr && ! object->isAttached())
        object->attach (getSpace(), nullptr, object->getParent());
}

void ObjectSharedPointer::detachVariablesFromSpace()
{
    if (isOwnedOnlyBy (object, this))
        object->detachFromSpace();
}

void ObjectSharedPointer::markDying()
{
    Object::markDying();

    if (isOwnedOnlyBy (object, this))
        object->markDying();
}

//==============================================================================
ObjectSharedPointerClass::ObjectSharedPointerClass() : CppClassOf ({ "Object" }) {}

void ObjectSharedPointerClass::declareAttributes (ExecutionContext& context)
{
    declareAttribute ("animatable", makeState (false));
    declareAttribute (context, "target", "Object");
}

SharedPointerClassGenerator::SharedPointerClassGenerator()
    : DescribedTemplateClassGenerator ({ { "target", "Object" } },
                                      { "ObjectSharedPointer", false, "Shared %1", [] () -> Object* { return new ObjectSharedPointer(); } })
{
}

} // namespace zek
