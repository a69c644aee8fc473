#include "PalvoSDK/Element/ElementAddress.h"

#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/ExecutionContext.h"

namespace palvo
{

ElementReferenceLocation::ElementReferenceLocation (juce::int64 initialValue)
    : Enumeration (ElementReferenceLocationClass::getInstance(), initialValue)
{
}

//==============================================================================
ElementAddress::ElementAddress()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &location, &elementPointer, &directPointer, &file, &target })
        variable->setParent (this);
}

zek::Class* ElementAddressClassGenerator::ElementAddressClass::getBaseClass()
{
    return palvo::ElementAddressClass::getInstance();
}

zek::Object* ElementAddressClassGenerator::ElementAddressClass::createInstance()
{
    return new ElementAddress();
}

void ElementAddressClassGenerator::ElementAddressClass::declareVariables (zek::ExecutionContext& context)
{
    // "element" is the template parameter, substituted when the expression is resolved.
    declareVariable (context, "WeakPointer(element)", "directPointer", false, {});
    declareVariable (context, "FileReference(element)", "file", false, {});
    declareVariable (context, "WeakPointer(element)", "target", true, {});
}

zek::Object* ElementAddressClassGenerator::ElementAddressClass::getVariable (zek::Object& object, int index)
{
    if (auto* address = dynamic_cast<ElementAddress*> (&object))
    {
        switch (index - getNumInheritedVariables())
        {
            case 0: return &address->directPointer;
            case 1: return &address->file;
            case 2: return &address->target;
            default: break;
        }
    }

    return Class::getVariable (object, index);
}

std::unique_ptr<zek::TemplateGeneratedClass> ElementAddressClassGenerator::createClass()
{
    return std::make_unique<ElementAddressClass>();
}

void ElementAddressClassGenerator::declareParameters (zek::ExecutionContext&)
{
    addParameter ("element", "Object");
}

//==============================================================================
zek::Class* ElementReferencerDynamicVariableVector::computeClass()
{
    return ElementReferencerDynamicVariableVectorClass::getInstance();
}

ElementReferencer::ElementReferencer()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &shared, &reloadInstance, &address, &dynamicVariables })
        variable->setParent (this);
}

zek::Class* ReferencerClassGenerator::ElementReferencerClass::getBaseClass()
{
    return palvo::ElementReferencerClass::getInstance();
}

zek::Object* ReferencerClassGenerator::ElementReferencerClass::createInstance()
{
    return new ElementReferencer();
}

void ReferencerClassGenerator::ElementReferencerClass::declareAttributes (zek::ExecutionContext& context)
{
    declareAttribute (context, "friendlyNameExpression", "\"Reference to %1\"");
    TemplateGeneratedClass::declareAttributes (context);
}

void ReferencerClassGenerator::ElementReferencerClass::declareVariables (zek::ExecutionContext& context)
{
    declareVariable (context, "ElementAddress(element)", "address", false, {});
    declareVariable (context, "ElementReferencerDynamicVariableVector", "dynamicVariables", false, {});
}

zek::Object* ReferencerClassGenerator::ElementReferencerClass::getVariable (zek::Object& object, int index)
{
    if (auto* referencer = dynamic_cast<ElementReferencer*> (&object))
    {
        switch (index - getNumInheritedVariables())
        {
            case 0: return &referencer->address;
            case 1: return &referencer->dynamicVariables;
            default: break;
        }
    }

    return Class::getVariable (object, index);
}

std::unique_ptr<zek::TemplateGeneratedClass> ReferencerClassGenerator::createClass()
{
    return std::make_unique<ElementReferencerClass>();
}

void ReferencerClassGenerator::declareParameters (zek::ExecutionContext&)
{
    addParameter ("element", "Object");
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (ElementReferenceLocation)
PALVO_DEFINE_STATIC_CLASS (ElementAddress)
PALVO_DEFINE_STATIC_CLASS (ElementReferencerDynamicVariableVector)
PALVO_DEFINE_STATIC_CLASS (ElementReferencer)

ElementReferenceLocationClass::ElementReferenceLocationClass()
{
    addElement ("internalIndirect", {}, ElementReferenceLocation::internalIndirect);
    addElement ("internalDirect", {}, ElementReferenceLocation::internalDirect);
    addElement ("external", {}, ElementReferenceLocation::external);
}

ElementReferencerDynamicVariableVectorClass::ElementReferencerDynamicVariableVectorClass()
    : CppClassOf ({ "DynamicVariableVector", false, {}, {} })
{
}

ElementAddressClass::ElementAddressClass()
    : CppClassOf ({ "Object", false, { { "animatable", "false" } },
                    { ZEK_VARIABLE (ElementAddress, location, "ElementReferenceLocation", false),
                      ZEK_VARIABLE (ElementAddress, elementPointer, "WeakPointer(ObjectOwnedPointer)", false) } })
{
}

ElementReferencerClass::ElementReferencerClass()
    : CppClassOf ({ "Object", false, { { "friendlyName", "\"Reference\"" } },
                    { ZEK_VARIABLE (ElementReferencer, shared, "Boolean", false, { { "advanced", "true" } }),
                      ZEK_VARIABLE (ElementReferencer, reloadInstance, "Trigger", false, { { "advanced", "true" } }) } })
{
}

} // namespace palvo
