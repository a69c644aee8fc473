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

ElementAddressClassGenerator::ElementAddressClassGenerator()
    : DescribedGeneratedClassGenerator ("element",
                                        { [] () -> zek::Class* { return palvo::ElementAddressClass::getInstance(); },
                                          [] () -> zek::Object* { return new ElementAddress(); },
                                          {},
                                          // "element" is the parameter, substituted when the expression is resolved.
                                          { ZEK_VARIABLE (ElementAddress, directPointer, "WeakPointer(element)", false),
                                            ZEK_VARIABLE (ElementAddress, file, "FileReference(element)", false),
                                            ZEK_VARIABLE (ElementAddress, target, "WeakPointer(element)", true) } })
{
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

ReferencerClassGenerator::ReferencerClassGenerator()
    : DescribedGeneratedClassGenerator ("element",
                                        { [] () -> zek::Class* { return palvo::ElementReferencerClass::getInstance(); },
                                          [] () -> zek::Object* { return new ElementReferencer(); },
                                          { { "friendlyNameExpression", "\"Reference to %1\"" } },
                                          { ZEK_VARIABLE (ElementReferencer, address, "ElementAddress(element)", false),
                                            ZEK_VARIABLE (ElementReferencer, dynamicVariables, "ElementReferencerDynamicVariableVector", false) } })
{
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
