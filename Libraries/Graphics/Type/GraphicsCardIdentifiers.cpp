/*
 * Builds the identifier record of a graphics card and describes its four variables to the type
 * system.
 */
#include "Graphics/Type/GraphicsCardIdentifiers.h"

namespace graphics
{

GraphicsCardIdentifiers::GraphicsCardIdentifiers()
    : Object (GraphicsCardIdentifiersClass::getInstance())
{
    // A variable added to the class needs an entry here as well as in the meta-class below.
    for (auto* variable : std::initializer_list<zek::Object*> { &serialNumber, &pciIdentifier, &osIdentifier, &osIndex })
        variable->setParent (this);
}

// The last texts are type names, so a StringObject member is declared as "String".
GraphicsCardIdentifiersClass::GraphicsCardIdentifiersClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (GraphicsCardIdentifiers, serialNumber, "String", false),
                      ZEK_VARIABLE (GraphicsCardIdentifiers, pciIdentifier, "String", false),
                      ZEK_VARIABLE (GraphicsCardIdentifiers, osIdentifier, "String", false),
                      ZEK_VARIABLE (GraphicsCardIdentifiers, osIndex, "Integer", false) } })
{
}

} // namespace graphics
