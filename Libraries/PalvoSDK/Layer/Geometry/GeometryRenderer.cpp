/*
 * Draws a geometry with the shader a concrete renderer prepares, and builds the default renderer
 * for each geometry type. Drawing sets blending, depth and, in depth-only passes, colour writes
 * around the subclass's drawGeometry call, then undoes them in reverse order. Lights reach the
 * shader through its own selection variable, refreshed at each draw. The renderer also acts as the
 * canvas of its children, with a resolution of its own. Default renderers are looked up by class
 * name, so they exist only where a library has registered the class.
 */
#include "PalvoSDK/Layer/Geometry/GeometryRenderer.h"

#include "Graphics/Context/GraphicsContext.h"
#include "Graphics/Type/GeometryType.h"
#include "PalvoSDK/Graphics/FragmentColorShader.h"
#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/Layer/Geometry/GeometryGenerator.h"
#include "PalvoSDK/Layer/Geometry/LightShaderSelection.h"
#include "PalvoSDK/Layer/GeometryLayer.h"
#include "PalvoSDK/Layer/LayerInterpreter.h"
#include "PalvoSDK/Layer/Pure3dLayerInterpreter.h"
#include "PalvoSDK/PluginClassNames.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/ObjectCast.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Zek/Standard/Color.h"

namespace palvo
{

namespace
{
    /** The name of a graphics::GeometryType value; empty for a value it does not have. */
    juce::String getGeometryTypeName (juce::int64 geometryType)
    {
        auto* types = graphics::GeometryTypeClass::getInstance();
        // The index -1 stands for a missing enumeration class as well as for an unknown value, so
        // both end in the empty name.
        const auto index = types != nullptr ? types->findElementByValue ((juce::int32) geometryType) : -1;
        return index >= 0 ? types->getElement (index).name : juce::String();
    }

    /** Points the `lights` selection of shader, when it has one, at the renderer's lights (its
        default light when the scene has none), or at none in a depth-only pass; a selection that
        already holds them is left alone. */
    void gatherLights (GraphicsRenderer& graphicsRenderer, FragmentColorShader& shader, bool depthOnly)
    {
        // Found by name and type, so a shader without such a variable simply draws without
        // gathered lights.
        auto* selection = dynamic_cast<LightShaderSelection*> (shader.findVariable ("lights"));

        if (selection == nullptr)
            return;

        std::vector<LightShader*> lights;

        if (! depthOnly)
            graphicsRenderer.getLights (true, lights);

        // Copied into base-class pointers so that the list can be compared with, and handed to,
        // the selection.
        std::vector<zek::Object*> objects (lights.begin(), lights.end());

        // A depth-only pass empties the selection, so the next lit draw with the same shader finds
        // a difference and fills it again; repeated draws with the same lights cause no change.
        if (selection->getObjects() != objects)
            selection->set (objects, true);
    }

    /** Switches colour writes off and answers what they were, so that they can be given back: an
        enclosing depth-only drawing may have switched them off already. */
    std::array<bool, 4> stopColourWrites (GraphicsRenderer& graphicsRenderer)
    {
        auto* context = graphicsRenderer.getGraphicsContext();

        if (context == nullptr)
            return { true, true, true, true };

        // Read before the mask is changed. If an outer pass has already set four falses, this
        // answers four falses, and restoring them leaves the outer pass's colour writes off.
        const auto previous = context->getColorMask();
        context->setColorMask (false, false, false, false);
        return previous;
    }

    void restoreColourWrites (GraphicsRenderer& graphicsRenderer, const std::array<bool, 4>& mask)
    {
        // Without a context nothing was switched off, so there is nothing to give back.
        if (auto* context = graphicsRenderer.getGraphicsContext())
            context->setColorMask (mask[0], mask[1], mask[2], mask[3]);
    }

    /** One row of the default users: the class by name, its label and colour label. */
    struct DefaultRendererKind
    {
        const char* className;
        const char* label;
        double red, green, blue;
    };

    const DefaultRendererKind* findDefaultRendererKind (juce::int64 geometryType)
    {
        // The rows are static, so the pointers returned below stay valid after the call.
        static const DefaultRendererKind points { pluginClassNames::spritePointsGeometryRenderer, "Default Points", 1.0, 1.0, 0.75 };
        static const DefaultRendererKind lines { pluginClassNames::thickLinesGeometryRenderer, "Default Lines", 1.0, 1.0, 1.0 };
        static const DefaultRendererKind surface { pluginClassNames::pbrSurfaceGeometryRenderer, "Default Surface", 0.5, 0.5, 0.5 };
        static const DefaultRendererKind volume { pluginClassNames::volumeMaterial, "Default Volume", 0.2, 0.4, 0.6 };

        switch (geometryType)
        {
            case graphics::GeometryType::points:       return &points;
            case graphics::GeometryType::lines:        return &lines;
            case graphics::GeometryType::triangles:    return &surface;
            case graphics::GeometryType::volume:       return &volume;
            default:                                   return nullptr;
        }
    }

    /** Gives the `selector` owned pointer of the `sprites` object of a points renderer a new age mask,
        where both exist and a library registers the mask. */
    void selectSpritesByAge (zek::Object& renderer)
    {
        auto* sprites = renderer.findVariable ("sprites");
        auto* selector = sprites != nullptr ? dynamic_cast<zek::ObjectOwnedPointer*> (sprites->findVariable ("selector")) : nullptr;
        auto* maskClass = zek::findClass (pluginClassNames::ageGeometryMask);

        // The mask is created only once both the selector and the class are known, so no object is
        // made without an owner to take it.
        if (selector != nullptr && maskClass != nullptr)
            selector->set (maskClass->createObject(), true);
    }
}

// The starting blending mode and the 1024 by 1024 size are repeated as defaults in the meta-class
// below; keep the two in step.
GeometryRenderer::GeometryRenderer()
    : blendingMode (BlendingMode::normal), defaultMapResolution (1024, 1024)
{
    for (auto* variable : std::initializer_list<zek::Object*> { &blendingMode, &depthBuffer, &autoIlluminate, &defaultMapResolution })
        variable->setParent (this);
}

GeometryRenderer::~GeometryRenderer() = default;

Element* GeometryRenderer::getProxiedElement() const
{
    auto* self = const_cast<GeometryRenderer*> (this);
    auto* cls = self->getClass();

    // Only some renderer classes declare a "map". It is proxied when its pointer is typed for
    // elements and currently holds one; an empty map falls through to the base's answer.
    if (cls != nullptr && cls->getVariableDeclaration ("map") != nullptr)
    {
        auto* map = dynamic_cast<zek::ObjectOwnedPointer*> (self->findVariable ("map"));
        auto* targetClass = map != nullptr ? map->getTargetClass() : nullptr;

        if (targetClass != nullptr && targetClass->inheritsFrom (Element::getStaticClass()))
            if (auto* held = dynamic_cast<Element*> (map->get()))
                return held;
    }

    return DefaultCanvasProvider<GeometryLayerUser>::getProxiedElement();
}

void GeometryRenderer::renderBuiltinHelpers (GraphicsRenderer& renderer, bool enabled)
{
    if (! enabled)
        return;

    auto* layer = zek::findAncestorOfType<GeometryLayer> (*this, -1);
    auto* generator = layer != nullptr ? layer->generator.get() : nullptr;

    // Leaves before profiling begins, so that beginProfiling and endProfiling stay paired.
    if (generator == nullptr)
        return;

    beginProfiling();

    if (auto* geometry = generator->generateGeometry (renderer))
    {
        Pure3dLayerInterpreter interpreter (nullptr, Pure3dLayerInterpreter::Lights::use, Pure3dLayerInterpreter::NestedCompos::skip);
        // Calls the drawing step directly, so the renderer's modifiers, placement and effects are
        // not applied here; its own opacity still is, inside renderGeometry.
        renderGeometry (renderer, interpreter, *geometry, 1.0);
    }

    endProfiling();
}

bool GeometryRenderer::writesDepth()
{
    // Reports the write switch alone; whether the depth test is on plays no part.
    return depthBuffer.write.getValue();
}

bool GeometryRenderer::acceptsGeometryType (juce::int64 geometryType)
{
    auto* cls = getClass();
    const auto requirement = cls != nullptr ? cls->getStringAttribute ("geometryRequirement", {}) : juce::String();

    // Besides refusing a class without a requirement, this keeps the empty name of an unknown type
    // from matching an empty attribute below.
    if (requirement.isEmpty())
        return false;

    if (geometryType == graphics::GeometryType::lines)
        return requirement == "lines" || requirement == "linesAdjacency";

    // The whole attribute must equal the type's name.
    return requirement == getGeometryTypeName (geometryType);
}

glm::vec2 GeometryRenderer::getResolution() const
{
    return { (float) defaultMapResolution.width.getValue(), (float) defaultMapResolution.height.getValue() };
}

Canvas* GeometryRenderer::getCanvasOfChild (zek::Object&)
{
    // Every child gets this renderer as its canvas, whichever child asks.
    return this;
}

void GeometryRenderer::renderGeometry (GraphicsRenderer& graphicsRenderer, LayerInterpreter& interpreter, Geometry& geometry,
                                       double opacityFactor)
{
    // The factor from outside and the renderer's opacity multiply: 0.5 with 0.8 prepares the
    // shader at 0.4. A null shader returns before any state is pushed, so nothing needs undoing.
    auto* shader = prepareShader (graphicsRenderer, geometry, opacityFactor * opacity.getValue());

    if (shader == nullptr)
        return;

    const auto mode = blendingMode.getValue();
    // Pass-through is replaced by normal blending for the draw; other modes go in unchanged.
    graphicsRenderer.pushBlendingMode (mode == GraphicsRenderer::passThroughBlending ? (juce::int64) GraphicsRenderer::normalBlending : mode);
    depthBuffer.apply (graphicsRenderer);

    // A pass that skips lights draws depth only (a shadow or occlusion map): no colour is written.
    const bool depthOnly = interpreter.skipsLights();

    std::array<bool, 4> colourWrites { true, true, true, true };

    if (depthOnly)
        colourWrites = stopColourWrites (graphicsRenderer);

    gatherLights (graphicsRenderer, *shader, depthOnly);
    drawGeometry (graphicsRenderer, interpreter, geometry, *shader);

    if (depthOnly)
        restoreColourWrites (graphicsRenderer, colourWrites);

    // Undone in the reverse of the order above; a return added between the push and here would
    // leave state behind for later draws.
    depthBuffer.restore (graphicsRenderer);
    graphicsRenderer.popBlendingMode();
}

std::unique_ptr<GeometryLayerUser> createDefaultGeometryRenderer (juce::int64 geometryType, bool age)
{
    auto* kind = findDefaultRendererKind (geometryType);
    auto* cls = kind != nullptr ? zek::findClass (kind->className) : nullptr;

    // Null covers both a type with no default and a class that is not registered, so callers must
    // expect it.
    if (cls == nullptr)
        return nullptr;

    std::unique_ptr<zek::Object> made (cls->createObject());
    auto* user = dynamic_cast<GeometryLayerUser*> (made.get());

    if (user == nullptr)
        return nullptr;

    // Ownership moves only after the cast succeeds; until then the first pointer deletes the
    // object on an early return.
    made.release();
    std::unique_ptr<GeometryLayerUser> result (user);
    result->label.setValue (kind->label, zek::Notify::yes);
    result->colorLabel.setRGB (kind->red, kind->green, kind->blue);

    if (geometryType == graphics::GeometryType::points)
    {
        // Default points are drawn without the depth test. The age choice matters for points alone
        // and is ignored for the other types.
        if (auto* renderer = dynamic_cast<GeometryRenderer*> (user))
            renderer->depthBuffer.test.setValue (false);

        if (age)
            selectSpritesByAge (*user);
    }

    return result;
}

// The class is declared on top of "GeometryLayerUser", so only the variables this level adds are
// listed.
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
