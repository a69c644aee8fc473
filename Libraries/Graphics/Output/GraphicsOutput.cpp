/*
 * Runs create and destroy at most once per lifetime of the output by means of the created flag. A
 * failed create leaves the flag false, so the next request tries again.
 */
#include "Graphics/Output/GraphicsOutput.h"

#include "Zek/Core/ExecutionContext.h"

namespace graphics
{

GraphicsOutput::GraphicsOutput()
{
    callback.setParent (this);
}

// Does not call destroy, which is pure virtual at this level; a derived class must do that in its
// own destructor.
GraphicsOutput::~GraphicsOutput() = default;

void GraphicsOutput::ensureCreated (zek::ExecutionContext* context)
{
    if (! created)
        created = create (context != nullptr ? *context : zek::getCurrentExecutionContext());
}

void GraphicsOutput::destroyIfCreated (zek::ExecutionContext* context)
{
    if (created)
    {
        destroy (context != nullptr ? *context : zek::getCurrentExecutionContext());
        created = false;
    }
}

void GraphicsOutput::renderFrame (GraphicsContext& graphicsContext)
{
    if (! created)
    {
        zek::ExecutionContext silentContext;
        created = create (silentContext);
    }

    // Also reached after a failed create, so render must cope.
    render (graphicsContext);
}

void GraphicsOutput::detachVariablesFromSpace()
{
    destroyIfCreated();
    zek::Object::detachVariablesFromSpace();
}

GraphicsOutputClass::GraphicsOutputClass()
    : CppClassOf ({ "Object", true, {},
                    { ZEK_VARIABLE (GraphicsOutput, callback, "OwnedPointer(GraphicsOutputCallback)", false) } })
{
}

} // namespace graphics
