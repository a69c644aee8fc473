#include "PalvoSDK/Layer/Geometry/GeometryRenderer.h"

#include "Graphics/Type/GeometryType.h"
#include "PalvoSDK/Graphics/FragmentColorShader.h"
#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/Layer/Geometry/LightShaderSelection.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

namespace
{
    /** The name of a graphics::GeometryType value; empty for a value it does not have. */
    juce::String getGeometryTypeName (juce::int64 geometryType)
    {
        auto* types = graphics::GeometryTypeClass::getInstance();
        const auto index = types != nullptr ? types->findElementByValue ((juce::int32) geometryType) : -1;
        return index >= 0 ? types->getElement (index).name : juce::String();
    }

    /** Points the `lights` selection of shader, when it has one, at the renderer's lights (its
        default light when the scene has none); a selection that already holds them is left alone. */
    void gatherLights (GraphicsRenderer& graphicsRenderer, FragmentColorShader& shader)
    {
        auto* selection = dynamic_cast<LightShaderSelection*> (shader.findVariable ("lights"));

        if (selection == nullptr)
            return;

        std::vector<LightShader*> lights;
        graphicsRenderer.getLights (true, lights);
        std::vector<zek::Object*> objects (lights.begin(), lights.end());

        if (selection->getObjects() != objects)
            selection->set (objects, true);
    }
}

GeometryRenderer::GeometryRenderer()
    : blendingMode (BlendingMode::normal), defaultMapResolution (1024, 1024)
{
    for (auto* variable : std::initializer_list<zek::Object*> { &blendingMode, &depthBuffer, &autoIlluminate, &defaultMapResolution })
        variable->setParent (this);
}

GeometryRenderer::~GeometryRenderer() = default;

bool GeometryRenderer::writesDepth()
{
    return depthBuffer.write.getValue();
}

bool GeometryRenderer::acceptsGeometryType (juce::int64 geometryType)
{
    auto* cls = getClass();
    const auto requirement = cls != nullptr ? cls->getStringAttribute ("geometryRequirement", {}) : juce::String();

    if (requirement.isEmpty())
        return false;

    if (geometryType == graphics::GeometryType::lines)
        return requirement == "lines" || requirement == "linesAdjacency";

    return requirement == getGeometryTypeName (geometryType);
}

glm::vec2 GeometryRenderer::getResolution() const
{
    return { (float) defaultMapResolution.width.getValue(), (float) defaultMapResolution.height.getValue() };
}

Canvas* GeometryRenderer::getCanvasOfChild (zek::Object&)
{
    return this;
}

void GeometryRenderer::renderGeometry (GraphicsRenderer& graphicsRenderer, LayerInterpreter& interpreter, Geometry& geometry,
                                       double opacityFactor)
{
    auto* shader = prepareShader (graphicsRenderer, geometry, opacityFactor * opacity.getValue());

    if (shader == nullptr)
        return;

    graphicsRenderer.pushBlendingMode (blendingMode.getValue());
    depthBuffer.apply (graphicsRenderer);
    gatherLights (graphicsRenderer, *shader);
    drawGeometry (graphicsRenderer, interpreter, geometry, *shader);
    depthBuffer.restore (graphicsRenderer);
    graphicsRenderer.popBlendingMode();
}

PALVO_DEFINE_STATIC_CLASS (GeometryRenderer)

GeometryRendererClass::GeometryRendererClass()
    : CppClassOf ({ "GeometryLayerUser", true, { { "friendlyName", "\"3D Renderer\"" }, { "secondValue", "\"blendingMode\"" } },
                    { ZEK_VARIABLE (GeometryRenderer, blendingMode, "BlendingMode", false, { { "default", "\"normal\"" } }),
                      ZEK_VARIABLE (GeometryRenderer, depthBuffer, "RendererDepthSettings", false, { { "advanced", "true" } }),
                      ZEK_VARIABLE (GeometryRenderer, autoIlluminate, "Percentage", false),
                      ZEK_VARIABLE (GeometryRenderer, defaultMapResolution, "ImageResolution", false,
                                    { { "default", "{preset=\"custom\", width=1024, height=1024}" }, { "advanced", "true" } }) } })
{
}

} // namespace palvo
