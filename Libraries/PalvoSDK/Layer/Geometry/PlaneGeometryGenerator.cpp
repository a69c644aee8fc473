/*
 * Turns a size and a 2D anchor into the matrix that places a unit plane, and lists named grid
 * points over the sized plane. A change of either value recomputes the matrix before the base
 * class handles the change. While a stored generator loads, load() holds a version flag that
 * loadVariable() reads to convert an old 3D anchor. The meta-class declares the plane's variables
 * after these two and forwards their indices to the owned geometry object.
 */
#include "PalvoSDK/Layer/Geometry/PlaneGeometryGenerator.h"

#include "PalvoSDK/Graphics/Geometry/PlaneGeometry.h"
#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Type/Position3d.h"
#include "PalvoSDK/Type/Precision.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/State.h"
#include "Zek/Atomic/Real.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <utility>

namespace palvo
{

PlaneGeometryGenerator::PlaneGeometryGenerator()
    : anchor (glm::vec2 (0.5f)),
      size (zek::PositiveMetersClass::getInstance(), 1.0, 1.0)
{
    anchor.setParent (this);
    size.setParent (this);
    size.linked.setValue (true, zek::Notify::no);
}

PlaneGeometryGenerator::~PlaneGeometryGenerator() = default;

PlaneGeometry* PlaneGeometryGenerator::getPlane()
{
    return dynamic_cast<PlaneGeometry*> (getGeometryObject());
}

glm::mat4 PlaneGeometryGenerator::getLocalMatrix() const
{
    const auto fractions = anchor.toVec2();
    // The translation is multiplied on the right of the scale, so it acts first, in fractions of
    // the unit plane. With width 4 and anchor x 0.25 the shift is 0.25 of the plane, which the
    // scale turns into 1 metre.
    const auto scale = glm::scale (glm::mat4 (1.0f), glm::vec3 ((float) size.getWidthValue(), 1.0f, (float) size.getHeightValue()));
    return glm::translate (scale, glm::vec3 (0.5f - fractions.x, 0.0f, 0.5f - fractions.y));
}

Precision2d* PlaneGeometryGenerator::createNamedPointsPrecision() const
{
    return new Precision2d (1);
}

void PlaneGeometryGenerator::getNamedPoints (const Precision2d& precision, std::vector<GeometryNamedPoint>& points)
{
    const auto nx = (juce::int64) precision.x.getValue() + 1;
    const auto ny = (juce::int64) precision.y.getValue() + 1;

    // A precision below 1 on either axis names no points, which also keeps nx - 1 and ny - 1 from
    // being 0 in the divisions below.
    if (nx < 2 || ny < 2)
        return;

    const auto w = (float) size.getWidthValue();
    const auto h = (float) size.getHeightValue();
    // Single letters end at Z: a 4 × 4 precision gives 25 points, A to Y, while 5 × 4 gives 30 and
    // uses indices instead.
    const bool lettered = nx * ny <= 26;
    int k = 0;

    for (juce::int64 i = 0; i < nx; ++i)
    {
        for (juce::int64 j = 0; j < ny; ++j, ++k)
        {
            GeometryNamedPoint point;
            // Spreads the points from edge to edge about the centre: with w = 2 and nx = 3, i = 0,
            // 1, 2 gives x = -1, 0, 1.
            point.position = { (float) i * (w / (float) (nx - 1)) - w * 0.5f, 0.0f, (float) j * (h / (float) (ny - 1)) - h * 0.5f };
            point.name = lettered ? "Point " + juce::String::charToString ((juce::juce_wchar) ('A' + k))
                                  : "Point " + juce::String (i) + ", " + juce::String (j);
            points.push_back (std::move (point));
        }
    }
}

bool PlaneGeometryGenerator::load (zek::ObjectImporter& importer)
{
    const auto state = importer.getCurrentState();
    // The former flag is kept and put back after the load, so a nested load of this generator does
    // not disturb the outer one. Without a current state the flag is false.
    const auto previous = std::exchange (loadingVersion0, state != nullptr && state->getVersion() == 0);
    const auto loaded = ParametricGeometryGenerator::load (importer);
    loadingVersion0 = previous;
    return loaded;
}

bool PlaneGeometryGenerator::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    if (name != "anchor" || ! loadingVersion0)
        return ParametricGeometryGenerator::loadVariable (importer, name);

    // Older planes had a 3D anchor: its x and z become the 2D anchor, its y has no equivalent.
    Position3d old;
    importer.importObject (old);
    const auto position = old.getVector();
    // The half shifts the origin of the fractions: an old (0, 0, 0) becomes (0.5, 0.5), the
    // centred default, and an old x of -0.5 becomes 0.
    anchor.setVec2 ({ position.x + 0.5f, position.z + 0.5f });

    if (std::abs (position.y) > 0.0001f)
        importer.reportWarning (getName() + " -> anchor", "anchor 3d is no more supported with plane (use anchor of placement 3d instead)");

    return true;
}

void PlaneGeometryGenerator::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable == &size || &variable == &anchor)
        updateTransformMatrix();

    ParametricGeometryGenerator::variableChanged (variable, changedObject);
}

PALVO_DEFINE_STATIC_CLASS (PlaneGeometryGenerator)

PlaneGeometryGeneratorClass::PlaneGeometryGeneratorClass()
    : CppClassOf ({ "ParametricGeometryGenerator(PlaneGeometry)", false, {},
                    { ZEK_VARIABLE (PlaneGeometryGenerator, anchor, "Canvas2dPosition", false, { { "default", "{x=0.5, y=0.5}" } }),
                      ZEK_VARIABLE (PlaneGeometryGenerator, size, "Size2d(PositiveMeters)", false,
                                    { { "default", "{width=1.0, height=1.0, linked=true}" }, { "oftenAnimated", "true" } }) } })
{
}

juce::String PlaneGeometryGeneratorClass::getDescription (const juce::String& language) const
{
    return language == "us-en" ? "Generates a simple mesh plane." : juce::String();
}

void PlaneGeometryGeneratorClass::declareVariables (zek::ExecutionContext& context)
{
    // Inherited and own declarations must come first, because getVariable() expects the plane's
    // variables after anchor and size.
    CppClassOf::declareVariables (context);
    // "geometry" is the class attribute of the generated base: the plane's class.
    appendVariableDeclarations ("geometry", 0, -1);
}

zek::Object* PlaneGeometryGeneratorClass::getVariable (zek::Object& object, int index)
{
    // Must match the number of variables the constructor declares, or the plane's variables would
    // be read at shifted indices. With 5 inherited variables, indices 5 and 6 are anchor and size
    // (appended -2 and -1), and index 7 is the plane's variable 0.
    constexpr int ownVariables = 2;
    const auto appended = index - getNumInheritedVariables() - ownVariables;

    if (appended < 0)
        return CppClassOf::getVariable (object, index);

    auto* generator = dynamic_cast<PlaneGeometryGenerator*> (&object);
    auto* plane = generator != nullptr ? generator->getGeometryObject() : nullptr;
    return plane != nullptr && appended < plane->getNumVariables() ? plane->getVariable (appended) : nullptr;
}

} // namespace palvo
