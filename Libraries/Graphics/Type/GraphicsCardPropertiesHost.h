#pragma once

namespace graphics
{

class GraphicsContextConfiguration;
class GraphicsContextProperties;

//==============================================================================
/**
    What an owner of window configurations offers the graphics-card choices below it: the graphics
    context configuration it runs with and the report of its graphics context, whose card list the
    choices pick from. The engine implements it; a choice finds it by walking up its owners
    (GraphicsCardChoice). Called on the thread that owns the object tree.
*/
class GraphicsCardPropertiesHost
{
public:
    virtual ~GraphicsCardPropertiesHost() = default;

    /** The host's graphics context configuration; the host owns it. */
    virtual GraphicsContextConfiguration& getGraphicsContextConfiguration() = 0;
    /** The report of the host's graphics context; the host owns it. */
    virtual GraphicsContextProperties& getGraphicsContextProperties() = 0;
};

} // namespace graphics
