#pragma once

#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/Layer/Geometry/Placement3d.h"

namespace palvo
{

//==============================================================================
/**
    For the draws of what a 3D placement places: while the scope lives, the placement's matrix is
    pushed on the renderer's model matrices and, when that matrix mirrors, the front-face winding is
    flipped, so that the front faces stay the front faces; both are taken back when it ends. Nothing
    without a placement. Built on the stack of the draw; rendering thread.
*/
class Placement3dDrawScope
{
public:
    Placement3dDrawScope (GraphicsRenderer& graphicsRenderer, Placement3d* placement)
        : renderer (graphicsRenderer), placed (placement != nullptr), mirrored (placed && placement->isMirrored())
    {
        if (placed)
            renderer.pushModelMatrix (placement->getMatrix());

        if (mirrored)
            renderer.invertFrontFace();
    }

    ~Placement3dDrawScope()
    {
        if (mirrored)
            renderer.invertFrontFace();

        if (placed)
            renderer.popModelMatrix();
    }

    Placement3dDrawScope (const Placement3dDrawScope&) = delete;
    Placement3dDrawScope& operator= (const Placement3dDrawScope&) = delete;

private:
    GraphicsRenderer& renderer;
    const bool placed, mirrored;
};

} // namespace palvo
