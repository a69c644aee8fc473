/*
 * Turns angles of view, clipping distances, a lens shift and a rotation into a projection matrix
 * that ends in texture space, and reads the two angles back from such a matrix. The matrix uses
 * the vertical angle and the aspect ratio it is given; the horizontal angle counts only through
 * getAspectRatio. Changes and loaded states are corrected on their way in, so the matrix code can
 * take the variables as they are.
 */
#include "PalvoSDK/Layer/Geometry/PerspectiveFrustum.h"

#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/ObjectImporter.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace palvo
{

PerspectiveFrustum::PerspectiveFrustum() : Frustum (0.1, 100.0)
{
    shift.setParent (this);
    rotation.setParent (this);
    horizontal.setParent (this);
    vertical.setParent (this);
}

PerspectiveFrustum::~PerspectiveFrustum() = default;

glm::mat4 PerspectiveFrustum::computeProjectionMatrix (double aspectRatio)
{
    auto near = clippingDistances.getBeginValue();
    auto far = clippingDistances.getEndValue();

    // Written as a negation so that a NaN distance also falls back; equal distances would divide
    // by zero below.
    if (! (near < far))
    {
        near = 0.001;
        far = 1000.0;
    }

    // The OpenGL perspective, written out: depth in [-1, 1], looking down -z.
    aspectRatio = getUsableAspectRatio (aspectRatio);
    // Half the vertical angle sets the scale: at 90 degrees t is 1, and with an aspect ratio of 2
    // the x scale is 0.5 and the y scale 1.
    const auto t = std::tan (vertical.getValue() * 0.5);
    glm::mat4 perspective (0.0f);
    perspective[0][0] = (float) (1.0 / (aspectRatio * t));
    perspective[1][1] = (float) (1.0 / t);
    perspective[2][2] = (float) (-(far + near) / (far - near));
    // Puts -z into w, so the division by w shrinks what is farther away.
    perspective[2][3] = -1.0f;
    perspective[3][2] = (float) (-2.0 * far * near / (far - near));

    // The image centre in texture space, and its inverse.
    static const auto centre = glm::translate (glm::mat4 (1.0f), { 0.5f, 0.5f, 0.0f });
    static const auto centreInverse = glm::inverse (centre);
    const auto angle = (float) rotation.getValue();
    const auto turn = glm::mat4_cast (glm::quat (std::cos (angle * 0.5f), 0.0f, 0.0f, std::sin (angle * 0.5f)));
    const auto lens = shift.toVec2();
    // The shift multiplies w as well, so after the division it is the same offset in the image at
    // every depth.
    const auto shifted = glm::translate (glm::mat4 (1.0f), { -lens.x, lens.y, 0.0f });

    // Read from right to left: project, go to texture space, shift, then turn about the image
    // centre. Swapping the last two would turn the shift too.
    return centre * turn * centreInverse * shifted * getClipToTextureMatrix() * perspective;
}

double PerspectiveFrustum::getAspectRatio()
{
    if (inheritedAspectRatio.isEnabled() && ! customAspectRatio.isEnabled())
        return getInheritedValue();

    // For example, 90 degrees across and 60 degrees down give 1 / 0.577, about 1.73.
    return std::tan (horizontal.getValue() * 0.5) / std::tan (vertical.getValue() * 0.5);
}

void PerspectiveFrustum::setFromProjectionMatrix (const glm::mat4& matrix)
{
    constexpr double pi = 3.14159265358979323846;
    // The 0.5 is the scale of texture space, which is half as wide as clip space: an entry of 0.5
    // gives 2 atan (1), a right angle. Shift, rotation and clipping distances stay as they are.
    const auto h = 2.0 * std::atan (0.5 / (double) matrix[0][0]);
    const auto v = 2.0 * std::atan (-0.5 / (double) matrix[1][1]);

    // A matrix holding NaN tells no angle.
    if (! std::isnan (h))
        horizontal.setValue (juce::jlimit (0.0, pi, h));

    if (! std::isnan (v))
        vertical.setValue (juce::jlimit (0.0, pi, v));
}

bool PerspectiveFrustum::isProjectionVariable (const zek::Object& child) const
{
    // Compares addresses, so child has to be the variable itself and not one of its components.
    return &child == &shift || &child == &rotation || &child == &horizontal || &child == &vertical
            || Frustum::isProjectionVariable (child);
}

void PerspectiveFrustum::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // Runs before the base class hears of the change, so the base finds the corrected distance.
    if (&changedObject == clippingDistances.getBegin() && clippingDistances.getBeginValue() < 0.0)
        if (auto* begin = dynamic_cast<zek::Real*> (clippingDistances.getBegin()))
            begin->setValue (1.0e-6);

    Frustum::variableChanged (variable, changedObject);
}

bool PerspectiveFrustum::load (zek::ObjectImporter& importer)
{
    const auto state = importer.getCurrentState();
    // The state must really hold a shift: without this test a default that was never stored would
    // be negated.
    const auto older = state != nullptr && state->getVersion() < 2 && state->getType() == zek::State::Type::variables
                        && state->findVariableValue ("shift") != nullptr;
    const auto result = Frustum::load (importer);

    if (older)
    {
        const zek::ScopedLoadingState loading (*this);
        // A stored vertical shift of 0.2 becomes -0.2.
        shift.y.setValue (-shift.y.getValue());
    }

    return result;
}

PALVO_DEFINE_STATIC_CLASS (PerspectiveFrustum)

PerspectiveFrustumClass::PerspectiveFrustumClass()
    : CppClassOf ({ "Frustum", true, {},
                    { ZEK_VARIABLE (PerspectiveFrustum, shift, "Canvas2dPosition", false, { { "calibrable", "true" } }),
                      ZEK_VARIABLE (PerspectiveFrustum, rotation, "Angle", false),
                      ZEK_VARIABLE (PerspectiveFrustum, horizontal, "PositiveAngle", false, { { "calibrable", "true" } }),
                      ZEK_VARIABLE (PerspectiveFrustum, vertical, "PositiveAngle", false, { { "calibrable", "true" } }) } })
{
}

void PerspectiveFrustumClass::declareVariables (zek::ExecutionContext& context)
{
    CppClassOf::declareVariables (context);
    // The variable is inherited, so its default is replaced after the base declarations; it has to
    // agree with the distances passed to the Frustum constructor.
    setVariableAttribute ("clippingDistances", "default",
                          zek::State::readFromText (context, "{begin=0.1, end=100.0}",
                                                    "Declaration of PerspectiveFrustum::clippingDistances::default"));
}

} // namespace palvo
