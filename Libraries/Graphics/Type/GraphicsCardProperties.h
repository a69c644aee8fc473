#pragma once

#include "Graphics/Type/GraphicsCardIdentifiers.h"
#include "Graphics/Type/GraphicsCardPerformances.h"
#include "Graphics/Type/GraphicsOutputProperties.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Standard/BoundedMemorySize.h"

namespace graphics
{

//==============================================================================
/**
    One graphics card of the context report: its name, its identifiers, its dedicated and shared
    memory (in use, and the whole), its loads and its display outputs in the order the system lists
    them. Everything starts empty or at 0; the card watcher fills and updates it. The card owns its
    outputs. Used by one thread at a time, like every object.
*/
class GraphicsCardProperties : public zek::Object
{
public:
    GraphicsCardProperties();

    zek::StringObject name;
    GraphicsCardIdentifiers identifiers;
    zek::BoundedMemorySize dedicatedMemory;
    zek::BoundedMemorySize sharedSystemMemory;
    GraphicsCardPerformances performances;
    zek::OwnedVector<GraphicsOutputProperties> outputs;

    /** True when at least one output is activated (false for a card without outputs). */
    bool hasActivatedOutput() const;
};

/** The meta-class "GraphicsCardProperties" (base "Object"), registered by the library "Context". */
class GraphicsCardPropertiesClass : public zek::CppClassOf<GraphicsCardProperties, GraphicsCardPropertiesClass>
{
public:
    GraphicsCardPropertiesClass();
};

} // namespace graphics
