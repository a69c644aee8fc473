/*
 * Builds the block of values a draw's shaders read and records which of its four input matrices
 * have changed. The constructor makes this object the parent of seven variables; a notified change
 * in one of them arrives in variableChanged, which raises the matching flag. Nothing here lowers a
 * flag again. The meta-class lists the same variables in the order of the shader struct, so a new
 * variable has to be added to the header, this list and the snippet at the same position.
 */
#include "PalvoSDK/Graphics/Renderer/GraphicsRendererGlobals.h"

#include "PalvoSDK/StaticClass.h"

#include "GraphicsRendererGlobals.pglsl.h"

namespace palvo
{

// The list is typed as zek::Object* so that matrices and integers can share one loop. A variable
// missing from it never reaches variableChanged, so a matrix that needs a flag has to be listed
// here as well as tested there.
GraphicsRendererGlobals::GraphicsRendererGlobals()
{
    // The four matrices whose flags the renderer reads, and the counters, report their changes
    // here; the other variables are written by the renderer alone and keep no link to this object.
    for (auto* variable : std::initializer_list<zek::Object*> { &window, &projection, &view, &model,
                                                                &numGroups, &currentGroup, &numRenderingInstances })
        variable->setParent (this);
}

// Identifies the variable by address. When a nested value changes, such as one component of view,
// the variable passed is still the whole matrix, so the second argument is not needed. The three
// counters arrive here too and match no branch.
void GraphicsRendererGlobals::variableChanged (zek::Object& variable, zek::Object&)
{
    if (&variable == &window)
        windowChanged = true;
    else if (&variable == &projection)
        projectionChanged = true;
    else if (&variable == &view)
        viewChanged = true;
    else if (&variable == &model)
        modelChanged = true;
}

// In the list below, the last flag of an entry marks it read-only, which holds for the nine
// derived matrices. Only renderingGamma carries a default attribute.
PALVO_DEFINE_STATIC_CLASS (GraphicsRendererGlobals)

GraphicsRendererGlobalsClass::GraphicsRendererGlobalsClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (GraphicsRendererGlobals),
                     { "Object", false, {},
                       { ZEK_VARIABLE (GraphicsRendererGlobals, renderingGamma, "GammaValue", false, { { "default", "2.2" } }),
                         ZEK_VARIABLE (GraphicsRendererGlobals, targetResolution, "PixelSize", false),
                         ZEK_VARIABLE (GraphicsRendererGlobals, window, "Matrix4d", false),
                         ZEK_VARIABLE (GraphicsRendererGlobals, projection, "Matrix4d", false),
                         ZEK_VARIABLE (GraphicsRendererGlobals, view, "Matrix4d", false),
                         ZEK_VARIABLE (GraphicsRendererGlobals, model, "Matrix4d", false),
                         ZEK_VARIABLE (GraphicsRendererGlobals, insideCamera, "Boolean", false),
                         ZEK_VARIABLE (GraphicsRendererGlobals, inverseWindow, "Matrix4d", true),
                         ZEK_VARIABLE (GraphicsRendererGlobals, inverseView, "Matrix4d", true),
                         ZEK_VARIABLE (GraphicsRendererGlobals, inverseModel, "Matrix4d", true),
                         ZEK_VARIABLE (GraphicsRendererGlobals, modelView, "Matrix4d", true),
                         ZEK_VARIABLE (GraphicsRendererGlobals, inverseModelView, "Matrix4d", true),
                         ZEK_VARIABLE (GraphicsRendererGlobals, projectionWindow, "Matrix4d", true),
                         ZEK_VARIABLE (GraphicsRendererGlobals, inverseProjectionWindow, "Matrix4d", true),
                         ZEK_VARIABLE (GraphicsRendererGlobals, modelViewProjectionWindow, "Matrix4d", true),
                         ZEK_VARIABLE (GraphicsRendererGlobals, inverseModelViewProjectionWindow, "Matrix4d", true),
                         ZEK_VARIABLE (GraphicsRendererGlobals, numGroups, "PositiveInteger", false),
                         ZEK_VARIABLE (GraphicsRendererGlobals, currentGroup, "PositiveInteger", false),
                         ZEK_VARIABLE (GraphicsRendererGlobals, numRenderingInstances, "PositiveInteger", false) } })
{
}

} // namespace palvo
