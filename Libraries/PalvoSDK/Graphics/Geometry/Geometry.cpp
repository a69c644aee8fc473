#include "PalvoSDK/Graphics/Geometry/Geometry.h"

#include "Graphics/Context/GraphicsContext.h"
#include "Graphics/Type/CullingMode.h"
#include "Graphics/Type/GeometryType.h"
#include "PalvoSDK/Graphics/BoundingSphere.h"
#include "PalvoSDK/Graphics/Box3d.h"
#include "PalvoSDK/Graphics/FloatSegment3d.h"
#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/StaticClass.h"

#include "Geometry.pglsl.h"

namespace palvo
{

Geometry::Geometry() = default;
Geometry::~Geometry() = default;

void Geometry::updateSamplingData (zek::ExecutionContext*) {}

bool Geometry::preload (graphics::GraphicsContext&)
{
    return true;
}

void Geometry::unload (graphics::GraphicsContext&) {}

zek::UInt32Buffer* Geometry::getVertexToPositionIndices (juce::int64& numPositions)
{
    numPositions = 0;
    return nullptr;
}

bool Geometry::prepareDraw (GraphicsRenderer&, juce::int64, bool, juce::String&)
{
    return true;
}

void Geometry::render (GraphicsRenderer& renderer, FragmentColorShader* shader, graphics::GeometryShader* geometryShader,
                       juce::int64 geometryType, int side)
{
    // Callers never see the reason of a refusal: a geometry that cannot be drawn is simply skipped.
    juce::String error;

    if (! prepareDraw (renderer, geometryType, false, error))
        return;

    if (! renderer.beginDraw (shader, geometryShader))
        return;

    if (geometryType == graphics::GeometryType::triangles)
        drawTriangles (renderer, side);
    else
        draw (renderer, geometryType, 1);

    renderer.endDraw();
}

bool Geometry::isReady (juce::int32)
{
    return true;
}

Box3d Geometry::getBoundingBox()
{
    // Not the empty box: a geometry that knows nothing of its extent is a point at the origin.
    Box3d box;
    box.minimum = box.maximum = glm::vec3 (0.0f);
    return box;
}

BoundingSphere Geometry::getBoundingSphere()
{
    return BoundingSphere();
}

bool Geometry::rayHitTest (const FloatSegment3d&, glm::vec3&)
{
    return false;
}

bool Geometry::getRayHitSphere (BoundingSphere&)
{
    return false;
}

void Geometry::drawBoundingBox (GraphicsRenderer& renderer, const glm::vec4& colour, bool cornersOnly)
{
    getBoundingBox().draw (renderer, colour, cornersOnly);
}

glm::mat4 Geometry::getMatrixAlongLines (double)
{
    return glm::mat4 (1.0f);
}

double Geometry::getLinesLength()
{
    return 0.0;
}

bool Geometry::drawTriangles (GraphicsRenderer& renderer, int side)
{
    // A renderer without a context (the dummy renderer) still walks the draws, culling nothing.
    auto* context = renderer.getGraphicsContext();

    auto setCulling = [context] (int mode)
    {
        if (context != nullptr)
            context->setCullingMode (mode);
    };

    switch (side)
    {
        case SurfaceSide::both:
            // Back faces first (front ones culled), then the front faces in the draw below.
            setCulling (graphics::CullingMode::front);
            draw (renderer, graphics::GeometryType::triangles, 1);
            setCulling (graphics::CullingMode::back);
            break;

        case SurfaceSide::back:  setCulling (graphics::CullingMode::front); break;
        case SurfaceSide::front: setCulling (graphics::CullingMode::back); break;
        default:                 break;
    }

    const bool drawn = draw (renderer, graphics::GeometryType::triangles, 1);
    setCulling (graphics::CullingMode::none);
    return drawn;
}

PALVO_DEFINE_STATIC_CLASS (Geometry)

GeometryClass::GeometryClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (Geometry), { "Object", true, { { "creatableInteractively", "false" } } })
{
}

} // namespace palvo
