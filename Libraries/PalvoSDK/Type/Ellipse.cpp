/*
 * Turns a center in canvas fractions, a size in pixels and an angle into one matrix that carries
 * the unit circle onto the ellipse. Its inverse goes to a Matrix3d, and the matrix itself draws
 * the outline; both uses first ask hasMatrix. For a version-0 State, load sets a fallback size and
 * a flag that makes loadVariable convert the older relative size into pixels.
 */
#include "PalvoSDK/Type/Ellipse.h"

#include "Graphics/Type/Matrix3d.h"
#include "PalvoSDK/Type/Canvas.h"
#include "PalvoSDK/Type/Canvas2dSize.h"
#include "PalvoSDK/Type/Homography.h"
#include "Zek/Core/ObjectImporter.h"

#include <glm/gtc/matrix_inverse.hpp>

#include <cmath>
#include <utility>

namespace palvo
{

Ellipse::Ellipse() : center (glm::vec2 (0.5f))
{
    for (auto* variable : std::initializer_list<zek::Object*> { &center, &size, &rotation })
        variable->setParent (this);

    // The components of a Size2d come with its class, so this must precede the calls that set
    // them.
    size.setClass (zek::findClass ("Size2d(PositivePixels)"));
    size.linked.setValue (true, zek::Notify::no);
    size.setSize (1000.0, 1000.0, zek::Notify::no);
}

Ellipse::~Ellipse() = default;

EllipseClass* Ellipse::getStaticClass() noexcept   { return EllipseClass::getInstance(); }

glm::mat3 Ellipse::getMatrix() const
{
    const auto c = center.toVec2();
    const auto a = (float) size.getWidthValue() * 0.5f;
    const auto b = (float) size.getHeightValue() * 0.5f;
    const auto theta = (float) rotation.getValue();
    const auto resolution = getElementCanvas (*this).getResolution();
    const auto cosine = std::cos (theta), sine = std::sin (theta);

    // The rotation is applied in pixels and only then divided by the resolution, so a turned
    // ellipse keeps its shape on a canvas that is not square. Size 200 × 100 on a 1000 × 500
    // canvas, not turned, gives columns (0.1, 0, 0) and (0, -0.1, 0).
    return { glm::vec3 (a * cosine / resolution.x, a * sine / resolution.y, 0.0f),
             glm::vec3 (b * sine / resolution.x, -b * cosine / resolution.y, 0.0f),
             glm::vec3 (c.x, c.y, 1.0f) };
}

bool Ellipse::hasMatrix() const
{
    const auto m = getMatrix();

    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            if (! std::isfinite (m[column][row]))
                return false;

    // A zero width or height makes a whole column zero, so the entries are finite but the
    // determinant is 0.
    const auto determinant = glm::determinant (m);
    return std::isfinite (determinant) && determinant != 0.0f;
}

bool Ellipse::isConvertibleTo (zek::Object& target)
{
    return target.getClass() == graphics::Matrix3dClass::getInstance() || zek::Object::isConvertibleTo (target);
}

bool Ellipse::assignTo (zek::Object& target) const
{
    // Only the exact class is accepted, which is also what the static_cast below relies on.
    if (target.getClass() != graphics::Matrix3dClass::getInstance())
        return zek::Object::assignTo (target);

    // Without a canvas or a size there is no inverse: the target keeps what it had.
    if (! hasMatrix())
        return false;

    static_cast<graphics::Matrix3d&> (target).setMatrix (glm::inverse (getMatrix()));
    return true;
}

bool Ellipse::load (zek::ObjectImporter& importer)
{
    const auto state = importer.getCurrentState();   // a copy: reading entries pushes onto the importer's stack
    const bool olderFormat = state != nullptr && state->getVersion() == 0;

    if (olderFormat)
    {
        // An older ellipse without a stored size filled its canvas.
        const auto resolution = getElementCanvas (*this).getResolution();
        // Set before the entries are read, so a stored size replaces it. Unlinking comes first
        // because the canvas sides may differ.
        size.linked.setValue (false);
        size.setSize (resolution.x, resolution.y);
    }

    // loadVariable reads this flag while the entries come in. The previous value is put back
    // afterwards, so it does not leak into a later load.
    const auto wasLoadingVersion0 = std::exchange (loadingVersion0, olderFormat);
    const auto result = zek::Object::load (importer);
    loadingVersion0 = wasLoadingVersion0;
    return result;
}

bool Ellipse::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    if (! loadingVersion0 || name != "size")
        return zek::Object::loadVariable (importer, name);

    // The older size: half sizes in fractions of the canvas of the element.
    Canvas2dSize relative;
    // The relative size needs the element as its parent to find the canvas. That is the
    // grandparent when it is marked as an element, otherwise whatever findElement gives from
    // there, or null without a grandparent.
    auto* grandparent = getParent() != nullptr ? getParent()->getParent() : nullptr;
    auto* element = grandparent == nullptr ? nullptr
                  : dynamic_cast<ElementMarker*> (grandparent) != nullptr ? grandparent : findElement (*grandparent);
    relative.setParent (element);
    relative.linked.setValue (false, zek::Notify::no);
    relative.setSize (0.5, 0.5, zek::Notify::no);

    if (! importer.importObject (relative))
        return false;

    size.linked.setValue (relative.linked.getValue());
    // Doubling turns half sizes into full ones: a half width of 0.25 on an 800 pixel wide canvas
    // is 200 pixels, stored as 400.
    size.setSize (2.0 * relative.getWidthValueObject().getValueInPixels(),
                  2.0 * relative.getHeightValueObject().getValueInPixels());
    return true;
}

void Ellipse::renderBuiltinHelpers (GraphicsRenderer& renderer, bool enabled)
{
    if (! enabled)
        return;

    if (auto* parent = getParent())
    {
        const auto parentClass = parent->getClassName();

        if (parentClass == "GradientTextureGenerator" || parentClass == "GradientTextureMask")
            return;
    }

    if (! hasMatrix())
        return;

    HelperPen pen (renderer);

    if (pen.beginHelperDraw (glm::vec4 (1.0f)))
    {
        drawOutline (pen);
        pen.endHelperDraw();
    }
}

// Does not test hasMatrix itself, so a caller should do so first, as renderBuiltinHelpers does.
void Ellipse::drawOutline (HelperPen& pen) const
{
    constexpr auto turn = 2.0f * 3.14159265358979f;

    // The unit circle under the ellipse's matrix, which may be projective.
    pen.pushWindowMatrix (matrix3dToMatrix4d (getMatrix()));
    pen.drawArc ({ 0.0f, 0.0f, 0.0f }, { 1.0f, 0.0f, 0.0f }, { 0.0f, 1.0f, 0.0f }, 0.0f, turn);
    pen.popWindowMatrix();
}

// The defaults of center and size repeat what the constructor sets, so both places must change
// together.
EllipseClass::EllipseClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (Ellipse, center, "Canvas2dPosition", false, { { "default", "{x=0.5, y=0.5}" }, { "oftenAnimated", "true" } }),
                      ZEK_VARIABLE (Ellipse, size, "Size2d(PositivePixels)", false,
                                    { { "default", "{width=1000.0, height=1000.0, linked=true}" }, { "oftenAnimated", "true" } }),
                      ZEK_VARIABLE (Ellipse, rotation, "Angle", false, { { "oftenAnimated", "true" } }) } })
{
}

} // namespace palvo
