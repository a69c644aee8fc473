#pragma once

#include "Graphics/Output/GraphicsOutputCallback.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace zek
{
class ExecutionContext;
}

namespace graphics
{

//==============================================================================
/**
    Something that receives rendered frames: it is created (a window, its native context...) on
    first use, renders each frame through its callback, and is destroyed when it leaves its object
    space or goes. It is created, rendered and destroyed on the rendering thread that owns it.
*/
class GraphicsOutput : public zek::Object
{
public:
    GraphicsOutput();
    ~GraphicsOutput() override;

    /** What draws into the output (owned); may be empty. */
    zek::OwnedPointer<GraphicsOutputCallback> callback;

    //==============================================================================
    /** The size of the output in pixels: width, then height. */
    virtual std::pair<juce::int32, juce::int32> getSize() const = 0;
    /** Makes the output ready to render; errors go to context. False when it cannot. */
    virtual bool create (zek::ExecutionContext& context) = 0;
    /** Undoes create(). */
    virtual void destroy (zek::ExecutionContext& context) = 0;
    /** Renders one frame through graphicsContext. */
    virtual void render (GraphicsContext& graphicsContext) = 0;

    //==============================================================================
    /** Whether create() succeeded and destroy() has not run since. */
    bool isCreated() const noexcept                 { return created; }
    /** create() when not created yet, reporting to context (null: the calling thread's context). */
    void ensureCreated (zek::ExecutionContext* context = nullptr);
    /** destroy() when created, reporting to context (null: the calling thread's context). */
    void destroyIfCreated (zek::ExecutionContext* context = nullptr);
    /** Creates the output when needed (its messages go nowhere), then renders, whatever the outcome. */
    void renderFrame (GraphicsContext& graphicsContext);

    /** Leaving its space destroys the output first. */
    void detachVariablesFromSpace() override;

private:
    bool created = false;
};

/** The meta-class "GraphicsOutput": abstract, base "Object", variable callback. */
class GraphicsOutputClass : public zek::CppClassOf<GraphicsOutput, GraphicsOutputClass>
{
public:
    GraphicsOutputClass();
};

} // namespace graphics
