/*
 * Gives the attachment storage kinds their names in the object model, each tied to its enumerator
 * by the meta-class constructor.
 */
#include "Graphics/Type/RenderTargetType.h"

namespace graphics
{

RenderTargetType::RenderTargetType (juce::int64 initialValue)
    : Enumeration (RenderTargetTypeClass::getInstance(), initialValue)
{
}

//==============================================================================
RenderTargetTypeClass::RenderTargetTypeClass()
{
    // Four slots for the four elements below, listed in the order of the enumerators.
    reserveElements (4);
    addElement ("buffer", {}, RenderTargetType::buffer);
    addElement ("pixel2dBuffer", {}, RenderTargetType::pixel2dBuffer);
    addElement ("pixel2dBufferArray", {}, RenderTargetType::pixel2dBufferArray);
    addElement ("cubeMap", {}, RenderTargetType::cubeMap);
}

} // namespace graphics
