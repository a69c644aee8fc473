#pragma once

#include "Zek/Core/Class.h"

namespace graphics
{

class GraphicsContext;
class GraphicsOutput;

//==============================================================================
/**
    The object that draws into a graphics output: the output calls render() on the rendering thread
    once per frame. The engine's callbacks override what they need; the base draws nothing.
*/
class GraphicsOutputCallback : public zek::Object
{
public:
    GraphicsOutputCallback() = default;
    ~GraphicsOutputCallback() override = default;

    /** Whether the output renders through this callback this frame. True by default. */
    virtual bool isActive() const                                                   { return true; }
    /** Before the output is first used; false refuses it. True by default. */
    virtual bool initializeOutput (GraphicsOutput& /*output*/)                      { return true; }
    /** Before each frame of output; false skips the frame. True by default. */
    virtual bool prepareFrame (GraphicsContext& /*context*/, GraphicsOutput& /*output*/)   { return true; }
    /** After the output's last use; does nothing by default. */
    virtual void releaseOutput (GraphicsOutput& /*output*/)                         {}
    /** Draws one frame of output through context (rendering thread); does nothing by default. */
    virtual void render (GraphicsContext& /*context*/, GraphicsOutput& /*output*/)  {}
};

/** The meta-class "GraphicsOutputCallback": abstract, base "Object". */
class GraphicsOutputCallbackClass : public zek::CppClassOf<GraphicsOutputCallback, GraphicsOutputCallbackClass>
{
public:
    GraphicsOutputCallbackClass();
};

} // namespace graphics
