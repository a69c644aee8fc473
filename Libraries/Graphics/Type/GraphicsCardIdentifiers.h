#pragma once

#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/StringObject.h"

namespace graphics
{

//==============================================================================
/**
    How the system and the drivers name one graphics card: its serial number, its PCI identifier,
    the operating system's identifier and the operating system's index of the adapter (osIndex, the
    number a window configuration's card choice hands to context creation). Texts start empty and
    osIndex at 0.
*/
class GraphicsCardIdentifiers : public zek::Object
{
public:
    GraphicsCardIdentifiers();

    zek::StringObject serialNumber;
    zek::StringObject pciIdentifier;
    zek::StringObject osIdentifier;
    zek::Integer osIndex;
};

/** The meta-class "GraphicsCardIdentifiers" (base "Object"), registered by the library "Context". */
class GraphicsCardIdentifiersClass : public zek::CppClassOf<GraphicsCardIdentifiers, GraphicsCardIdentifiersClass>
{
public:
    GraphicsCardIdentifiersClass();
};

} // namespace graphics
