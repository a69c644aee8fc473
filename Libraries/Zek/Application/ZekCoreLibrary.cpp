/*
 * Registers the meta-classes of the object model itself, then two generators of converter classes,
 * then hands the converters held by ObjectConverters to the class registry as singletons. The
 * destructor undeclares the library and undoes these steps backwards, with "Object" the last class
 * to go. ZekLibrary adds this library first and removes it last, so these classes outlive those of
 * the other sub-libraries.
 */
#include "Zek/Application/ZekCoreLibrary.h"

#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/ObjectConverter.h"
#include "Zek/Core/TemplateGeneratedClass.h"
#include "Zek/Pointer/ObjectSpace.h"

namespace zek
{

//==============================================================================
ZekCoreLibrary::ZekCoreLibrary()
{
    addClass<ObjectClass> ("Object");
    addClass<ClassClass> ("Class");
    addClass<CppClassClass> ("CppClass");
    addClass<LibraryClass> ("Library");
    addClass<ObjectSpaceClass> ("ObjectSpace");
    addClass<ObjectConverterClass> ("ObjectConverter");

    addClassGenerator ("Converter", std::make_unique<DescribedTemplateClassGenerator> (
        std::vector<DescribedTemplateClassGenerator::ParameterSpec> { { "source", "Object" }, { "target", "Object" } },
        DescribedTemplateClass::Description { "ObjectConverter", true }));

    // The description is itself a use of "Converter", with both parameters wrapped in
    // OwnedPointer, so this generator depends on the one above and is removed before it.
    addClassGenerator ("OwnedPointerConverter", std::make_unique<DescribedTemplateClassGenerator> (
        std::vector<DescribedTemplateClassGenerator::ParameterSpec> { { "sourcePointed", "Object" }, { "targetPointed", "Object" } },
        DescribedTemplateClass::Description { "Converter({source=OwnedPointer(sourcePointed), target=OwnedPointer(targetPointed)})", true }));

    if (auto* registry = ClassRegistry::getInstance())
        registry->addSingletons (ObjectConverters::takeOwnership());
}

ZekCoreLibrary::~ZekCoreLibrary()
{
    // Out of the model first, so that the converter list lets go of its instances before it goes.
    undeclare();

    // Asking without creating keeps the teardown from making a new registry just to empty it.
    if (auto* registry = ClassRegistry::getInstanceWithoutCreating())
        registry->removeSingletons (ObjectConverters::getInstanceWithoutCreating());

    removeClassGenerator ("OwnedPointerConverter");
    removeClassGenerator ("Converter");

    // Deleting each meta-class clears its global handle (ObjectClass::getInstance() and the others).
    for (auto* name : { "ObjectConverter", "ObjectSpace", "Library", "CppClass", "Class", "Object" })
        removeClass (findOwnClass (name));
}

} // namespace zek
