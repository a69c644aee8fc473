#include "Zek/Container/ZekContainerLibrary.h"

#include "Zek/Container/Container.h"
#include "Zek/Container/ObjectMap.h"
#include "Zek/Container/ObjectOption.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Container/ObjectSelection.h"
#include "Zek/Container/StringVector.h"

namespace zek
{

namespace
{
    /** One row of the registration table: a meta-class or a class generator. */
    struct Registration
    {
        const char* name;
        std::unique_ptr<Class> (*createClass)();
        std::unique_ptr<ClassGenerator> (*createGenerator)();
    };

    template <class MetaClass>
    std::unique_ptr<Class> create()                     { return std::make_unique<MetaClass>(); }

    template <class Generator>
    std::unique_ptr<ClassGenerator> createGenerator()   { return std::make_unique<Generator>(); }

    template <class MetaClass>
    constexpr Registration cls (const char* name)       { return { name, create<MetaClass>, nullptr }; }

    template <class Generator>
    constexpr Registration generator (const char* name) { return { name, nullptr, createGenerator<Generator> }; }

    /** In registration order; removal walks it backwards. Each typed form's generator follows its
        container class. "StringVector" and "NamedObjectMap" resolve their generated bases when they
        are declared, so they come after the generators they need. */
    const Registration registrations[] =
    {
        cls<ContainerClass>                     ("Container"),
        cls<ObjectOwnedVectorClass>             ("ObjectOwnedVector"),
        generator<OwnedVectorClassGenerator>    ("OwnedVector"),
        cls<StringVectorClass>                  ("StringVector"),
        cls<ObjectMapClass>                     ("ObjectMap"),
        generator<MapClassGenerator>            ("Map"),
        cls<NamedObjectMapClass>                ("NamedObjectMap"),
        cls<ObjectSelectionClass>               ("ObjectSelection"),
        generator<SelectionClassGenerator>      ("Selection"),
        cls<ObjectOptionClass>                  ("ObjectOption"),
        generator<OptionClassGenerator>         ("Option"),
        cls<OptionalClass>                      ("Optional"),
    };
}

ZekContainerLibrary::ZekContainerLibrary()
{
    // Each meta-class sets its own class handle when it is constructed.
    for (auto& r : registrations)
    {
        if (r.createClass != nullptr)
            addClass (r.name, r.createClass());
        else
            addClassGenerator (r.name, r.createGenerator());
    }
}

ZekContainerLibrary::~ZekContainerLibrary()
{
    // Out of the model first: default instances go while every class they use still exists.
    undeclare();

    // Deleting each meta-class clears its class handle.
    for (auto i = std::size (registrations); i-- > 0;)
    {
        const auto& r = registrations[i];

        if (r.createClass != nullptr)
            removeClass (findOwnClass (r.name));
        else
            removeClassGenerator (r.name);
    }
}

} // namespace zek
