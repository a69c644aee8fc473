/*
 * Registers the pointer and native-handle classes for the lifetime of one library object and, for
 * the same span, tells ObjectImporter how to reach the owned-pointer class.
 */
#include "Zek/Pointer/ZekPointerLibrary.h"

#include "Zek/Core/ObjectImporter.h"
#include "Zek/Pointer/ObjectNativeHandle.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Zek/Pointer/ObjectSharedPointer.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace zek
{

namespace
{
    /** In registration order; removal walks it backwards. Each typed form's generator follows its
        pointer class. */
    const LibraryRegistration registrations[] =
    {
        registerClass<ObjectWeakPointerBaseClass>      ("ObjectWeakPointerBase"),
        registerClass<ObjectWeakPointerClass>          ("ObjectWeakPointer"),
        registerGenerator<WeakPointerClassGenerator>   ("WeakPointer"),
        registerClass<ObjectOwnedPointerClass>         ("ObjectOwnedPointer"),
        registerGenerator<OwnedPointerClassGenerator>  ("OwnedPointer"),
        registerClass<ObjectSharedPointerClass>        ("ObjectSharedPointer"),
        registerGenerator<SharedPointerClassGenerator> ("SharedPointer"),
        registerClass<NativeHandleClass>               ("NativeHandle"),
    };

    // The importer is given this function instead of a class pointer, so the class is looked up
    // anew at each call.
    Class* getOwnedPointerClassOfImporter()         { return ObjectOwnedPointerClass::getInstance(); }
}

ZekPointerLibrary::ZekPointerLibrary()
{
    addRegistrations (registrations);
    ObjectImporter::ownedPointerClass.install (&getOwnedPointerClassOfImporter);
}

ZekPointerLibrary::~ZekPointerLibrary()
{
    // Undoes the constructor in reverse: the importer's hook goes first, while the class it leads
    // to is still registered.
    ObjectImporter::ownedPointerClass.remove (&getOwnedPointerClassOfImporter);
    removeRegistrations (registrations);
}

} // namespace zek
