/*
 * Keeps two positions in space, draws them as a line with marked ends, and packs them into a
 * matrix on request. The type accepted by isConvertibleTo() is the one assignTo() handles itself;
 * other targets go to the base class in both.
 */
#include "PalvoSDK/Type/Segment3d.h"

#include "Graphics/Type/Matrix3d.h"

#include <glm/mat3x3.hpp>

namespace palvo
{

Segment3d::Segment3d()
{
    begin.setParent (this);
    end.setParent (this);
}

Segment3d::~Segment3d() = default;

Segment3dClass* Segment3d::getStaticClass() noexcept     { return Segment3dClass::getInstance(); }

void Segment3d::drawSegment (HelperPen& pen) const
{
    const auto from = begin.getVector(), to = end.getVector();
    pen.drawLine (from, to);
    pen.drawPoint (from, 3.0f);
    pen.drawPoint (to, 3.0f);
}

bool Segment3d::isConvertibleTo (zek::Object& target)
{
    return dynamic_cast<graphics::Matrix3d*> (&target) != nullptr || zek::Object::isConvertibleTo (target);
}

bool Segment3d::assignTo (zek::Object& target) const
{
    auto* matrix = dynamic_cast<graphics::Matrix3d*> (&target);

    if (matrix == nullptr)
        return zek::Object::assignTo (target);

    // Zeroed first because only x and y are filled afterwards: begin (1, 2, 3) and end (4, 5, 6)
    // leave z at (0, 0, 0).
    matrix->setMatrix (glm::mat3 (0.0f));
    matrix->x.setVector (begin.getVector());
    matrix->y.setVector (end.getVector());
    return true;
}

void Segment3d::renderBuiltinHelpers (GraphicsRenderer& renderer, bool enabled)
{
    if (! enabled)
        return;

    HelperPen pen (renderer);

    // A refused begin skips both the drawing and endHelperDraw(), which keeps the helper mode
    // calls paired.
    if (pen.beginHelperDraw (glm::vec4 (1.0f)))
    {
        drawSegment (pen);
        pen.endHelperDraw();
    }
}

Segment3dClass::Segment3dClass()
    : CppClassOf ({ "Object", false, { { "friendlyName", "\"3D Segment\"" } },
                    { ZEK_VARIABLE (Segment3d, begin, "Position3d", false),
                      ZEK_VARIABLE (Segment3d, end, "Position3d", false) } })
{
}

} // namespace palvo
