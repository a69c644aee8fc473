/*
 * Implements the pointer that is one holder among several: it counts a reference but becomes the
 * parent only of an object that has none. Copying passes the same object on, and comparing tests
 * for that identity. Exporting writes an object in full or, once its uid has been exported, as a
 * reference to that uid. Loading goes through loadHeld, which ends in set.
 */
#include "Zek/Pointer/ObjectSharedPointer.h"

#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/ExecutionContext.h"

namespace zek
{

ObjectSharedPointer::ObjectSharedPointer (Class* cls, Object* o) : ObjectPointerBase (cls)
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
    // The object survives while other holders count it, and its parent link is cleared only if it
    // names this pointer.
    dropHeld (true);
}

void ObjectSharedPointer::set (Object* newObject, bool notify)
{
    // An object that already has an owner keeps it: a shared pointer is one holder among several.
    hold (newObject, notify, Adoption::whenOrphan,
          "A shared pointer cannot hold itself or one of its owners (in ObjectSharedPointer::set)");
}

Class* ObjectSharedPointer::getTargetClass()
{
    return findTargetClass();
}

//==============================================================================
bool ObjectSharedPointer::copyTo (Object& target) const
{
    auto* other = dynamic_cast<ObjectSharedPointer*> (&target);

    if (other == nullptr)
        return false;

    // The target adds its own reference to the same object. Copying a pointer onto itself changes
    // nothing, because hold returns early for an object already held.
    other->set (object, true);
    return true;
}

bool ObjectSharedPointer::equals (const Object& other) const
{
    auto* p = dynamic_cast<const ObjectSharedPointer*> (&other);
    return p != nullptr && p->object == object;
}

void ObjectSharedPointer::exportTo (ObjectExporter& exporter) const
{
    if (object == nullptr)
    {
        exporter.writeWeakPointer (0);
        return;
    }

    // If two pointers share the object with uid 7, the one reached after 7 was exported writes
    // only the uid. An object with uid 0 cannot be referred to this way and is written in full.
    if (object->getUid() != 0 && exporter.isAlreadyExported (object->getUid()))
    {
        exporter.writeWeakPointer (object->getUid());
        return;
    }

    exporter.writeOwnedObject (object, const_cast<ObjectSharedPointer*> (this)->getTargetClass());
}

bool ObjectSharedPointer::load (ObjectImporter& importer)
{
    return loadHeld (importer, getTargetClass());
}

// The object's present parent is passed on, so attaching it through this pointer does not change
// its owner.
void ObjectSharedPointer::attachVariables()
{
    // An object already attached keeps its owner and its registration: attaching it again would
    // take its parent away and register it a second time.
    if (object != nullptr && ! object->isAttached())
        object->attach (getSpace(), nullptr, object->getParent());
}

//==============================================================================
SharedPointerClassGenerator::SharedPointerClassGenerator()
    : DescribedTemplateClassGenerator ({ { "target", "Object" } },
                                      { "ObjectSharedPointer", false, "Shared %1", [] () -> Object* { return new ObjectSharedPointer(); } })
{
}

} // namespace zek
