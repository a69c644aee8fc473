#pragma once

#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Standard/PixelRectangle.h"

namespace graphics
{

//==============================================================================
/**
    One display output of a graphics card as the context report lists it: its name, whether it is
    active, and its rectangle on the desktop. Filled by whoever watches the cards; read by the card
    choice of a window configuration. Used by one thread at a time, like every object.
*/
class GraphicsOutputProperties : public zek::Object
{
public:
    /** Empty name, not activated, an empty rectangle at 0, 0. */
    GraphicsOutputProperties();

    zek::StringObject name;
    zek::Boolean activated;
    zek::PixelRectangle bounds;
};

/** The meta-class "GraphicsOutputProperties" (base "Object"), registered by the library "Context". */
class GraphicsOutputPropertiesClass : public zek::CppClassOf<GraphicsOutputProperties, GraphicsOutputPropertiesClass>
{
public:
    GraphicsOutputPropertiesClass();
};

} // namespace graphics
