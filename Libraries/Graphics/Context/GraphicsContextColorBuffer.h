#pragma once

namespace graphics
{

class GraphicsContext;

//==============================================================================
/**
    What a colour buffer that lives in a graphics context's GPU memory tells the code that reads it
    from the CPU: the context that owns it, so that a native context can be made current before the
    buffer is locked. GPU-side colour buffers implement it beside their colour-buffer base.
*/
class GraphicsContextColorBuffer
{
public:
    virtual ~GraphicsContextColorBuffer() = default;

    /** The graphics context that owns the buffer; it outlives the buffer. */
    virtual GraphicsContext& getOwningGraphicsContext() const = 0;
};

} // namespace graphics
