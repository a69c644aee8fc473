/*
 * Builds one card's entry in the context report, made of plain values, nested records and a list
 * of outputs. It also answers whether the card drives an active output, a question
 * GraphicsCardChoice forwards here.
 */
#include "Graphics/Type/GraphicsCardProperties.h"

namespace graphics
{

GraphicsCardProperties::GraphicsCardProperties()
    : Object (GraphicsCardPropertiesClass::getInstance())
{
    for (auto* variable : std::initializer_list<zek::Object*> { &name, &identifiers, &dedicatedMemory,
                                                               &sharedSystemMemory, &performances, &outputs })
        variable->setParent (this);
}

bool GraphicsCardProperties::hasActivatedOutput() const
{
    // Null entries are skipped and the scan ends at the first active output: for inactive, null,
    // active it returns true at index 2.
    for (int i = 0; i < outputs.getNumElements(); ++i)
        if (auto* output = outputs.getTypedElement (i); output != nullptr && output->activated.getValue())
            return true;

    return false;
}

// The type text of the outputs names the element type in round brackets, matching the template
// argument of the member.
GraphicsCardPropertiesClass::GraphicsCardPropertiesClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (GraphicsCardProperties, name, "String", false),
                      ZEK_VARIABLE (GraphicsCardProperties, identifiers, "GraphicsCardIdentifiers", false),
                      ZEK_VARIABLE (GraphicsCardProperties, dedicatedMemory, "BoundedMemorySize", false),
                      ZEK_VARIABLE (GraphicsCardProperties, sharedSystemMemory, "BoundedMemorySize", false),
                      ZEK_VARIABLE (GraphicsCardProperties, performances, "GraphicsCardPerformances", false),
                      ZEK_VARIABLE (GraphicsCardProperties, outputs, "OwnedVector(GraphicsOutputProperties)", false) } })
{
}

} // namespace graphics
