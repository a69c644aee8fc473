#pragma once

#include "PalvoSDK/Type/Canvas2dPosition.h"
#include "PalvoSDK/Type/BuiltinHelpersRenderer.h"
#include "PalvoSDK/Type/Size2d.h"
#include "Zek/Atomic/Angle.h"

#include <glm/mat3x3.hpp>

namespace palvo
{

class EllipseClass;

//==============================================================================
/**
    An ellipse on the canvas of its element: a center in canvas fractions, a full width and height
    in pixels and a rotation. Its matrix maps the unit circle onto the ellipse in canvas fractions
    (y grows downwards); a Matrix3d takes the inverse, which maps the canvas into the unit circle.
    On an element without a canvas (or with a zero size) the matrix is not finite: a Matrix3d is
    then left as it was and no outline is drawn.

    Version 1; a version-0 State held a size relative to the canvas (half sizes, in fractions), and
    an older ellipse without a size filled its canvas.
*/
class Ellipse : public zek::Object, public BuiltinHelpersRenderer
{
public:
    /** Centered, 1000 × 1000 pixels linked, not turned. */
    Ellipse();
    ~Ellipse() override;

    Canvas2dPosition center;
    Size2d size;
    zek::Angle rotation;

    /** Columns (a·cos θ / W, a·sin θ / H, 0), (b·sin θ / W, −b·cos θ / H, 0), (cx, cy, 1), with
        a, b the half sizes and W × H the canvas resolution in pixels. */
    glm::mat3 getMatrix() const;
    /** Whether the matrix is finite and invertible: the ellipse has a canvas and a size. */
    bool hasMatrix() const;

    static EllipseClass* getStaticClass() noexcept;

    /** A plain graphics::Matrix3d takes the inverse of the matrix (refused without a matrix). */
    bool assignTo (zek::Object& target) const override;
    bool isConvertibleTo (zek::Object& target) override;
    bool load (zek::ObjectImporter& importer) override;
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;

    /** The outline in opaque white, except under a gradient generator or mask, which draw their own. */
    void renderBuiltinHelpers (GraphicsRenderer& renderer, bool enabled) override;
    /** The unit circle through the matrix: pushed on the renderer's matrix stack when it has one. */
    void drawOutline (HelperPen& pen) const;

private:
    bool loadingVersion0 = false;
};

/** "Ellipse": version 1; center (Canvas2dPosition), size (Size2d(PositivePixels)), rotation (Angle). */
class EllipseClass : public zek::CppClassOf<Ellipse, EllipseClass>
{
public:
    EllipseClass();
    int getVersion() const override     { return 1; }
};

} // namespace palvo
