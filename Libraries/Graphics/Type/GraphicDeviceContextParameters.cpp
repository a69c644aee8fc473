/*
 * Builds the record of context-creation options and describes its four variables to the type
 * system. The public constructor delegates to the protected one, which a derived record calls with
 * its own meta-class.
 */
#include "Graphics/Type/GraphicDeviceContextParameters.h"

namespace graphics
{

GraphicDeviceContextParameters::GraphicDeviceContextParameters()
    : GraphicDeviceContextParameters (GraphicDeviceContextParametersClass::getInstance())
{
}

// Delegated to by the default constructor, so the starting values are set in one place for this
// record and those derived from it.
GraphicDeviceContextParameters::GraphicDeviceContextParameters (zek::Class* objectClass)
    : Object (objectClass),
      debugContext (false),
      compatibiltyProfile (false),
      forwardCompatibleProfile (true),
      multiGPUStrategy (MultiGPUStrategy::single)
{
    // Gives each member this object as its parent, which lets a walk up through getParent continue
    // past the member.
    for (auto* variable : std::initializer_list<zek::Object*> { &debugContext, &compatibiltyProfile,
                                                               &forwardCompatibleProfile, &multiGPUStrategy })
        variable->setParent (this);
}

GraphicDeviceContextParameters::~GraphicDeviceContextParameters() = default;

// The "default" attribute repeats the constructor's true for forwardCompatibleProfile; change both
// together.
GraphicDeviceContextParametersClass::GraphicDeviceContextParametersClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (GraphicDeviceContextParameters, debugContext, "Boolean", false),
                      ZEK_VARIABLE (GraphicDeviceContextParameters, compatibiltyProfile, "Boolean", false),
                      ZEK_VARIABLE (GraphicDeviceContextParameters, forwardCompatibleProfile, "Boolean", false,
                                    { { "default", "true" } }),
                      ZEK_VARIABLE (GraphicDeviceContextParameters, multiGPUStrategy, "MultiGPUStrategy", false) } })
{
}

} // namespace graphics
