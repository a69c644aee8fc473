#include "Zek/Container/ZekContainerLibrary.h"

#include "Zek/Container/Container.h"
#include "Zek/Container/ObjectMap.h"
#include "Zek/Container/ObjectOption.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Container/ObjectSelection.h"
#include "Zek/Container/StringVector.h"
#include "Zek/Pointer/Attachable.h"

namespace zek
{

namespace
{
    /** In registration order; removal walks it backwards. Each typed form's generator follows its
        container class. "StringVector" and "NamedObjectMap" resolve their generated bases when they
        are declared, so they come after the generators they need. */
    const LibraryRegistration registrations[] =
    {
        registerClass<ContainerClass>                ("Container"),
        registerClass<ObjectOwnedVectorClass>        ("ObjectOwnedVector"),
        registerGenerator<OwnedVectorClassGenerator> ("OwnedVector"),
        registerClass<StringVectorClass>             ("StringVector"),
        registerClass<ObjectMapClass>                ("ObjectMap"),
        registerGenerator<MapClassGenerator>         ("Map"),
        registerClass<NamedObjectMapClass>           ("NamedObjectMap"),
        registerClass<ObjectSelectionClass>          ("ObjectSelection"),
        registerGenerator<SelectionClassGenerator>   ("Selection"),
        registerClass<ObjectOptionClass>             ("ObjectOption"),
        registerGenerator<OptionClassGenerator>      ("Option"),
        registerClass<OptionalClass>                 ("Optional"),
    };

    Class* getOwnedVectorClassOfAttachables()       { return ObjectOwnedVectorClass::getInstance(); }
}

ZekContainerLibrary::ZekContainerLibrary()
{
    addRegistrations (registrations);
    Attachable::ownedVectorClass.install (&getOwnedVectorClassOfAttachables);
}

ZekContainerLibrary::~ZekContainerLibrary()
{
    Attachable::ownedVectorClass.remove (&getOwnedVectorClassOfAttachables);
    removeRegistrations (registrations);
}

} // namespace zek
