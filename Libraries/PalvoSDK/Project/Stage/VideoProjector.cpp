/*
 * Makes a stage element both a light that throws the picture of its own processor compo and the
 * camera that this compo looks through. One matrix chain carries the geometry: the world matrix,
 * then, with the mirror enabled, the mirror's placement and its fold. getViewMatrix inverts that
 * chain for the depth pass, getLightShader hands it to the shader and renderBuiltinHelpers draws
 * the frustum through the same fold, so the three have to change together. preload has to run
 * before getDepthMap can give a map. Loading also takes in older States, whose pipeline compo is
 * copied into the projector.
 */
#include "PalvoSDK/Project/Stage/VideoProjector.h"

#include "Graphics/Type/GeometryType.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/Graphics/Geometry/PlaneGeometry.h"
#include "PalvoSDK/Graphics/Geometry/SurfaceSide.h"
#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/Graphics/Texture/Sampler2dDepthMap.h"
#include "PalvoSDK/Graphics/Texture/Texture.h"
#include "PalvoSDK/Layer/Geometry/LightShader.h"
#include "PalvoSDK/PluginClassNames.h"
#include "PalvoSDK/Project/Pipeline/Pipeline.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/ObjectCast.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/State.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <glm/gtc/matrix_transform.hpp>

namespace palvo
{

namespace
{
    constexpr double projectorPi = 3.14159265358979323846;

    /** A point through matrix, with the perspective divide. */
    glm::vec3 projectWithDivide (const glm::mat4& matrix, const glm::vec3& point)
    {
        const auto p = matrix * glm::vec4 (point, 1.0f);
        // A w of 0 has no finite image; the undivided coordinates are returned then, which still
        // serve as a direction.
        return glm::vec3 (p) / (p.w != 0.0f ? p.w : 1.0f);
    }

    /** The variable name of object as a T, or null. */
    template <class T>
    T* findLightVariable (zek::Object& object, const char* name)
    {
        return dynamic_cast<T*> (object.findVariable (name));
    }

    // A variable that is missing or of another type is skipped silently, so a light class may
    // leave out any of the names set below.
    void setLightReal (zek::Object& object, const char* name, double value)
    {
        if (auto* real = findLightVariable<zek::Real> (object, name))
            real->setValueFromDouble (value);
    }

    void setLightMatrix (zek::Object& object, const char* name, const glm::mat4& value)
    {
        if (auto* matrix = findLightVariable<graphics::Matrix4d> (object, name))
            matrix->setMatrix (value);
    }

    // The pointer is weak: the target stays the property of its owner, the projector for the
    // attenuation function and the caller for the textures.
    void pointLightAt (zek::Object& object, const char* name, zek::Object* target)
    {
        if (auto* pointer = findLightVariable<zek::ObjectWeakPointer> (object, name))
            pointer->set (target, true);
    }

    /** The class-registry class of the plug-in light, or null when no library brings it. */
    zek::Class* findLightShaderClass()
    {
        return zek::findClass (pluginClassNames::videoProjectorLightShader);
    }

    /** The older State of `processor` that referred to a pipeline compo: a variables node whose
        first entry is unnamed and holds the name of the element space, "data". */
    bool isReferenceToPipelineCompo (const zek::StatePtr& state)
    {
        // The type and the count are tested first, since the first entry is read without further
        // checks below.
        if (state == nullptr || state->getType() != zek::State::Type::variables || state->getNumVariables() == 0)
            return false;

        const auto first = state->getVariableValue (0);
        return state->getVariableName (0).isEmpty() && first != nullptr
               && first->getType() == zek::State::Type::string && first->getString() == "data";
    }
}

VideoProjector::VideoProjector()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &optics, &luminance, &processor, &mirror })
        variable->setParent (this);

    // The mirror stands a little ahead of the lens, turned toward the floor.
    if (auto* mirrorPlacement = mirror.getTypedValue())
    {
        // The class declaration at the end repeats these defaults as text (z = -0.1, x = -30 deg);
        // the two have to stay equal.
        mirrorPlacement->position.setComponents (0.0, 0.0, -0.1);
        // The angle is in radians, -pi / 6 being -30 degrees. It is set without notification, so
        // the axis-angle form is brought up to date by the explicit call that follows.
        mirrorPlacement->orientation.x.setValue (-projectorPi / 6.0, zek::Notify::no);
        mirrorPlacement->orientation.updateAxisAngle();
    }
}

VideoProjector::~VideoProjector()
{
    // The shader points at the function: it goes first.
    lightShader.reset();
    attenuationFunction.reset();
}

Frustum* VideoProjector::getMapping (glm::mat4& matrix)
{
    // The element is called for the matrix alone; its own result is dropped in favour of the
    // optics, which stay owned by the projector.
    StageElement::getMapping (matrix);
    return &optics;
}

//==============================================================================
glm::mat4 VideoProjector::getProjectionMatrix()
{
    return optics.getProjectionMatrix();
}

glm::vec3 VideoProjector::reflectOnMirror (const glm::mat4& mirrorMatrix, const glm::vec3& direction, glm::vec3& hit)
{
    // With w = 0 the matrix turns the y axis without moving it. The reflection formula below needs
    // this normal to have unit length, so mirrorMatrix must not scale.
    auto n = glm::vec3 (mirrorMatrix * glm::vec4 (0.0f, 1.0f, 0.0f, 0.0f));

    // The lens looks down -z, so a normal with positive z faces it. The default mirror gives (0,
    // 0.866, -0.5), which is flipped to (0, -0.866, 0.5).
    if (n.z < 0.0f)
        n = -n;

    const glm::vec3 p0 (mirrorMatrix * glm::vec4 (0.0f, 0.0f, 0.0f, 1.0f));
    const auto facing = glm::dot (n, direction);
    // The ray starts at the origin, so t is the distance along a unit direction. For the default
    // mirror and direction (0, 0, -1), n · p0 = -0.05 and facing = -0.5, so t = 0.1, hit = (0, 0,
    // -0.1) and the reflected direction is (0, -0.866, -0.5). A ray parallel to the mirror gets t
    // = 0, hence a hit at the lens.
    const auto t = facing != 0.0f ? glm::dot (n, p0) / facing : 0.0f;
    hit = t * direction;
    return direction - 2.0f * glm::dot (direction, n) * n;
}

glm::mat4 VideoProjector::getMirrorTransform()
{
    auto* mirrorPlacement = mirror.getTypedValue();

    if (! mirror.isEnabled() || mirrorPlacement == nullptr)
        return glm::mat4 (1.0f);

    const auto a = Frustum::getTextureToClipMatrix() * getProjectionMatrix();
    const auto mirrorMatrix = mirrorPlacement->getMatrix();
    // Three points one unit ahead of the lens, the centre and one step along x and y, are enough
    // to follow how the mirror turns the image axes.
    const auto c0 = projectWithDivide (a, { 0.0f, 0.0f, -1.0f });
    const auto c1 = projectWithDivide (a, { 1.0f, 0.0f, -1.0f });
    const auto c2 = projectWithDivide (a, { 0.0f, 1.0f, -1.0f });

    // Only the centre ray's hit counts; the other two rays merely give directions.
    glm::vec3 h0, unused;
    const auto r0 = reflectOnMirror (mirrorMatrix, glm::normalize (c0), h0);
    const auto r1 = reflectOnMirror (mirrorMatrix, glm::normalize (c1), unused);
    const auto r2 = reflectOnMirror (mirrorMatrix, glm::normalize (c2), unused);

    // Taking out the part along r0 leaves u and v perpendicular to it. r1 and r2 must not be
    // parallel to r0, or a zero vector would be normalized.
    const auto u = glm::normalize (r2 - r0 * glm::dot (r2, r0));
    const auto v = glm::normalize (r1 - r0 * glm::dot (r1, r0));

    const glm::mat4 r (glm::vec4 (v, 0.0f), glm::vec4 (u, 0.0f), glm::vec4 (r0, 0.0f), glm::vec4 (0.0f, 0.0f, 0.0f, 1.0f));
    // Only the length of h0 is used, so the sign of t in reflectOnMirror does not matter here. A
    // mirror hit 0.1 m from the lens shifts the frame by 0.1 along its own z.
    const auto t = glm::translate (glm::mat4 (1.0f), glm::vec3 (0.0f, 0.0f, glm::length (h0)));
    // The axes in r are in projector space, whereas callers put the mirror placement's matrix in
    // front of this result. The inverse rotation cancels the one in that matrix, so the mirror
    // does not turn the axes twice.
    return glm::inverse (Placement3d::makeRotation (mirrorPlacement->orientation)) * r * t;
}

glm::mat4 VideoProjector::getViewMatrix()
{
    glm::mat4 m (1.0f);

    if (auto* mirrorPlacement = mirror.getTypedValue(); mirror.isEnabled() && mirrorPlacement != nullptr)
        m = mirrorPlacement->getMatrix() * getMirrorTransform();

    // This case returns M as it is, not inverted, unlike the normal result below.
    if (placement.get() == nullptr)
        return m;

    return glm::inverse (worldMatrix.getMatrix() * m);
}

DepthMap* VideoProjector::getDepthMap()
{
    // preload names this projector as the owner; until then there is no graphics context to draw
    // with.
    if (depthRenderer.getOwner() == nullptr)
        return nullptr;

    return depthRenderer.renderDepthMap (*this, processor.getResolution());
}

LightShader* VideoProjector::getLightShader (Texture& colorTexture, DepthMap& depthMap, double maximumIllumination)
{
    if (placement.get() == nullptr)
        return nullptr;

    // The shader is made once and its variables are rewritten on each call, so the returned
    // pointer stays the projector's and shows the latest settings. A missing class is looked up
    // again on the next call.
    if (lightShader == nullptr)
    {
        auto* cls = findLightShaderClass();

        if (cls == nullptr)
            return nullptr;

        lightShader.reset (cls->createObject());
    }

    auto* shader = dynamic_cast<LightShader*> (lightShader.get());

    if (shader == nullptr)
        return nullptr;

    // Without the function's class the shader is still set up and returned, only with its
    // attenuation left alone.
    if (attenuationFunction == nullptr)
        if (auto* functionClass = zek::findClass (pluginClassNames::constantAttenuationFunction))
            attenuationFunction.reset (functionClass->createObject());

    if (attenuationFunction != nullptr)
    {
        if (auto* value = findLightVariable<zek::Real> (*attenuationFunction, "value"))
            value->setValueFromDouble (1.0);

        pointLightAt (*shader, "attenuation", attenuationFunction.get());
    }

    // The light reaches as far as the optics' far clipping distance; the near one becomes the
    // shadow bias below, never under 0.
    setLightReal (*shader, "influenceRadius", optics.clippingDistances.getEndValue());
    pointLightAt (*shader, "colorTexture", &colorTexture);
    pointLightAt (*shader, "depthMap", &depthMap);
    setLightMatrix (*shader, "frustumMatrix", getProjectionMatrix());

    auto lightWorld = worldMatrix.getMatrix();

    // This has to equal the inverse of getViewMatrix, with which the depth map was drawn;
    // otherwise the shader would compare depths taken from another place.
    if (auto* mirrorPlacement = mirror.getTypedValue(); mirror.isEnabled() && mirrorPlacement != nullptr)
        lightWorld = lightWorld * (mirrorPlacement->getMatrix() * getMirrorTransform());

    setLightMatrix (*shader, "lightWorldMatrix", lightWorld);
    setLightMatrix (*shader, "inverseLightWorldMatrix", glm::inverse (lightWorld));

    if (auto* shadow = shader->findVariable ("shadowParameters"))
    {
        setLightReal (*shadow, "intensity", 1.0);
        setLightReal (*shadow, "bias", juce::jmax (0.0, optics.clippingDistances.getBeginValue()));
    }

    const auto q = luminance.contrast.q.getValue();
    // The contrast is the ratio p / q: 2000 over 1 gives 2000. A zero q gives 0 rather than a
    // division by zero, and a negative ratio is raised to 0.
    setLightReal (*shader, "contrast", q != 0 ? juce::jmax (0.0, (double) (float) ((double) luminance.contrast.p.getValue() / (double) q)) : 0.0);

    // The illuminance at 1 m in units of the stage's maximum: an image d / T wide and d / (T a) high
    // at distance d receives Φ T² a / d².
    const auto t = optics.throwRatio.getValue();
    const auto a = processor.getAspectRatio();
    const auto flux = luminance.intensity.getValue() * luminance.intensityMultiplier.getValue();
    // With T = 2, a = 1.5, a flux of 3000, opacity 1 and a maximum of 18000, j = 4 * 1.5 * 3000 /
    // 18000 = 1; half the opacity gives 0.5. A maximum of 0 or less gives a black light instead of
    // a division by zero.
    const auto j = maximumIllumination > 0.0 ? t * t * a * flux * processor.opacity.getValue() / maximumIllumination : 0.0;

    if (auto* diffuse = findLightVariable<graphics::Vector3d> (*shader, "diffuseColor"))
        diffuse->setComponents (j, j, j);

    return shader;
}

//==============================================================================
void VideoProjector::postUpdate (FrameInformation& frame)
{
    // Checked at every update, so a camera set elsewhere is replaced, while the variable is left
    // untouched when it already points here.
    if (processor.currentCamera.get() != this)
        processor.currentCamera.set (this, true);

    StageElement::postUpdate (frame);
}

juce::int64 VideoProjector::computeChangeCount()
{
    // The element's count holds the processor's as a member sub-element's: its own changes reach
    // the projector's counter, and its change count less those is added. Taking its change count
    // back out (the same cached value) leaves the projector's own.
    return StageElement::computeChangeCount() - processor.getChangeCount();
}

void VideoProjector::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // This only raises a flag; the focal distance is not recomputed here.
    if (&variable == &worldMatrix)
        optics.focalUpdatePending = true;

    StageElement::variableChanged (variable, changedObject);
}

bool VideoProjector::preload()
{
    depthRenderer.initialize (getGraphicsContext(), this, getShortPath() + " Depth", false);
    return true;
}

void VideoProjector::unload()
{
    depthRenderer.releaseFrameBuffer();
}

bool VideoProjector::checkStatus (zek::SuccessStatus& status)
{
    if (! StageElement::checkStatus (status))
        return false;

    if (findLightShaderClass() == nullptr)
    {
        status.setWarning ("No video projector light shader: the projector does not light the stage");
        // The check fails here although only a warning is set. An error found by the element is
        // reported first and keeps this warning from covering it.
        return false;
    }

    return true;
}

//==============================================================================
int VideoProjector::renderOnStage (GraphicsRenderer& renderer, StageRenderingContext& context)
{
    // The returned count is the element's alone; the helpers registered below are not added to it.
    const auto drawn = StageElement::renderOnStage (renderer, context);

    if (! renderer.areHelpersEnabled())
        return drawn;

    renderer.pushModelMatrix (worldMatrix.getMatrix());
    renderer.addHelper (optics);

    if (auto* mirrorPlacement = mirror.getTypedValue(); mirror.isEnabled() && mirrorPlacement != nullptr)
        renderer.addHelper (*mirrorPlacement);

    renderer.popModelMatrix();
    return drawn;
}

void VideoProjector::renderBuiltinHelpers (GraphicsRenderer& renderer, bool highlighted)
{
    renderer.pushModelMatrix (getPlacementMatrix());
    auto* resources = renderer.getStandardResources();

    if (resources != nullptr)
        if (auto* mesh = resources->getHelperGeometry (getClass()))
            renderer.renderGeometry (renderer.getUniformColorizer (glm::vec4 (1.0f)), *mesh,
                                     graphics::GeometryType::triangles, nullptr, SurfaceSide::front);

    if (highlighted)
    {
        auto* mirrorPlacement = mirror.getTypedValue();
        const auto folded = mirror.isEnabled() && mirrorPlacement != nullptr;

        if (folded)
        {
            renderer.pushModelMatrix (mirrorPlacement->getMatrix());
            // The scale is popped right after the plane is drawn, so it shrinks the plane but not
            // the frustum.
            renderer.pushModelMatrix (glm::scale (glm::mat4 (1.0f), glm::vec3 (0.1f)));

            if (resources != nullptr)
                renderer.renderGeometry (renderer.getUniformColorizer (glm::vec4 (1.0f)), resources->getPlane(),
                                         graphics::GeometryType::triangles, nullptr, SurfaceSide::both);

            renderer.popModelMatrix();
            // Stacked on the mirror's matrix, this gives the same fold as in getViewMatrix, so the
            // frustum is drawn where the light goes.
            renderer.pushModelMatrix (getMirrorTransform());
        }

        optics.drawHelpers (renderer);

        if (folded)
        {
            // Two pops match the mirror's matrix and the fold; the placement's own is popped at
            // the end in both cases.
            renderer.popModelMatrix();
            renderer.popModelMatrix();
        }
    }

    renderer.popModelMatrix();
}

Geometry* VideoProjector::getGeometry (glm::mat4& matrix)
{
    // The same mesh and matrix as in renderBuiltinHelpers, so that a hit agrees with what is
    // drawn. The matrix is set even when no mesh is returned.
    matrix = getPlacementMatrix();
    auto* resources = GraphicsStandardResources::get();
    return resources != nullptr ? resources->getHelperGeometry (getClass()) : nullptr;
}

Canvas* VideoProjector::getCanvasOfChild (zek::Object&)
{
    return &processor;
}

Canvas* VideoProjector::getSecondCanvasOfChild (zek::Object&)
{
    return &processor;
}

//==============================================================================
bool VideoProjector::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    // Older projectors held their focal distance themselves, and named their compo "videoTarget".
    if (name == "focalDistance")
        return importer.importObject (optics.focalDistance);

    if (name == "videoTarget")
        return importer.importObject (processor);

    // Older projectors referred to a compo of the pipeline: it becomes the projector's own.
    if (name == "processor" && isReferenceToPipelineCompo (importer.getCurrentState())
        && isRunningInRenderingService())
    {
        zek::WeakPointer<ProcessorCompo> reference;

        if (importer.importObject (reference))
        {
            const auto uid = reference.getAddress().uid;

            // The compo is searched in the pipeline above the projector, so the projector must
            // already be attached to it. A uid of 0 counts as no reference; when no compo matches,
            // the element's loading takes over at the end.
            if (auto* pipeline = zek::findAncestorOfType<Pipeline> (*this, -1); pipeline != nullptr && uid != 0)
            {
                for (int i = 0; i < pipeline->processors.getNumElements(); ++i)
                {
                    auto* compo = dynamic_cast<ProcessorCompo*> (pipeline->processors.getElement (i));

                    if (compo == nullptr || compo->getUid() != uid)
                        continue;

                    auto& context = importer.getExecutionContext();

                    // Only these four parts are copied, through their States; the projector's
                    // compo keeps its identity and its other variables.
                    for (const auto* part : { "rasterizer", "tools", "layers", "modifiers" })
                        if (auto* from = compo->findVariable (part))
                            if (auto* to = processor.findVariable (part))
                                zek::copyObjectThroughState (*from, *to, context);

                    // The removal comes after the copy, which still reads from the compo, and the
                    // return ends the loop whose indices it has shifted.
                    pipeline->processors.removeAt (i, true);
                    return true;
                }
            }
        }
    }

    return StageElement::loadVariable (importer, name);
}

bool VideoProjector::isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    if (&variable == &mirror)
        return false;

    return StageElement::isVariableVisible (variable, declarator);
}

PALVO_DEFINE_STATIC_CLASS (VideoProjector)

VideoProjectorClass::VideoProjectorClass()
    : CppClassOf ({ "StageElement", false, {},
                    { ZEK_VARIABLE (VideoProjector, optics, "VideoProjectorFrustum", false),
                      ZEK_VARIABLE (VideoProjector, luminance, "VideoProjectorLuminance", false),
                      ZEK_VARIABLE (VideoProjector, processor, "ProcessorCompo", false,
                                    { { "excludeFromPresets", "true" }, { "displayInElementTree", "true" } }),
                      ZEK_VARIABLE (VideoProjector, mirror, "Option(PositionOrientation3dPlacement)", false,
                                    { { "default", "{ value = {position = {z = -0.1}, orientation = {x=\"-30 deg\"}}}" } }) } })
{
}

void VideoProjectorClass::declareVariables (zek::ExecutionContext& context)
{
    // placement is inherited and not in the list above, so its default is replaced only after the
    // base has declared the variables.
    CppClassOf::declareVariables (context);

    // A projector hangs turned about z first, then tilted.
    setVariableAttribute ("placement", "default",
                          zek::State::readFromText (context, "=> 'PositionOrientation3dPlacement {orientation = {order = \"zxy\"}}",
                                                    "Declaration of VideoProjector::placement::default"));
}

} // namespace palvo
