#pragma once

#include "Graphics/Type/GammaValue.h"
#include "Graphics/Type/Matrix4d.h"
#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Standard/PixelSize.h"

namespace palvo
{

//==============================================================================
/**
    The uniform block of every draw of the concrete renderer, which the shader language maps member
    by member onto the struct `GraphicsRendererGlobals` of its snippet "GraphicsRendererGlobals.pglsl";
    snippets reach the bound instance as `globals`. The variables, in declaration order, are the
    struct's members.

    Besides them it keeps four change flags, one each for window, projection, view and model, all
    set at construction. A change of one of these four matrices (with notification) sets its own
    flag and no other; a change of any other variable leaves the flags alone. The renderer
    recomputes the read-only matrices from the flags and clears them.

    Only window, projection, view, model, numGroups, currentGroup and numRenderingInstances have the
    globals object as parent, so only their changes reach variableChanged. Rendering thread.
*/
class GraphicsRendererGlobals : public zek::Object
{
public:
    /** renderingGamma 2.2, every matrix the identity, the integers 0, insideCamera false, the four
        change flags set. */
    GraphicsRendererGlobals();

    /** The gamma the draw renders for. */
    graphics::GammaValue renderingGamma;
    /** The size of the render target in pixels. */
    zek::PixelSize targetResolution;
    /** Window coordinates to clip space, then the camera's projection and view, then the model. */
    graphics::Matrix4d window, projection, view, model;
    /** Whether the draw happens inside a camera: outside one, only the window matrix places vertices. */
    zek::Boolean insideCamera;
    /** Derived from the four above by the renderer (read-only variables). */
    graphics::Matrix4d inverseWindow, inverseView, inverseModel;
    graphics::Matrix4d modelView, inverseModelView;
    graphics::Matrix4d projectionWindow, inverseProjectionWindow;
    graphics::Matrix4d modelViewProjectionWindow, inverseModelViewProjectionWindow;
    /** The group count and index of the draw, and the number of instances it renders. */
    zek::PositiveInteger numGroups, currentGroup, numRenderingInstances;

    /** The change flags: true when the matrix changed since the flag was last cleared. */
    bool windowChanged = true;
    bool projectionChanged = true;
    bool viewChanged = true;
    bool modelChanged = true;

    /** Sets the flag of window, projection, view or model when variable is that matrix; nothing
        for any other variable. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    /** The registered meta-class, null while the Renderer library is not built. */
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "GraphicsRendererGlobals": base "Object", the 19 variables (renderingGamma
    defaulting to "2.2", the nine derived matrices read-only), the snippet. */
class GraphicsRendererGlobalsClass : public ShaderClassOf<GraphicsRendererGlobals, GraphicsRendererGlobalsClass>
{ public: GraphicsRendererGlobalsClass(); };

} // namespace palvo
