/*
 * Keeps two canvas positions, draws them as a line with marked ends, and converts them to a 3 × 3
 * matrix. isConvertibleTo() and assignTo() test for the same matrix type and must change together.
 */
#include "PalvoSDK/Type/Segment2d.h"

#include "Graphics/Type/Matrix3d.h"

namespace palvo
{

Segment2d::Segment2d()
{
    begin.setParent (this);
    end.setParent (this);
}

Segment2d::~Segment2d() = default;

Segment2dClass* Segment2d::getStaticClass() noexcept     { return Segment2dClass::getInstance(); }

void Segment2d::drawSegment (HelperPen& pen) const
{
    const glm::vec3 from (begin.toVec2(), 0.0f), to (end.toVec2(), 0.0f);
    pen.drawLine (from, to);
    pen.drawPoint (from, 3.0f);
    pen.drawPoint (to, 3.0f);
}

bool Segment2d::isConvertibleTo (zek::Object& target)
{
    return dynamic_cast<graphics::Matrix3d*> (&target) != nullptr || zek::Object::isConvertibleTo (target);
}

bool Segment2d::assignTo (zek::Object& target) const
{
    auto* matrix = dynamic_cast<graphics::Matrix3d*> (&target);

    if (matrix == nullptr)
        return zek::Object::assignTo (target);

    // Clears the third column, which the writes below do not touch. Begin (0.2, 0.5) and end (0.8,
    // 0.5) give x = (0.2, 0.5, 0) and y = (0.8, 0.5, 0).
    matrix->setMatrix (glm::mat3 (0.0f));

    const auto first = begin.toVec2(), second = end.toVec2();
    matrix->x.setComponents ((double) first.x, (double) first.y, 0.0);
    matrix->y.setComponents ((double) second.x, (double) second.y, 0.0);
    return true;
}

void Segment2d::renderBuiltinHelpers (GraphicsRenderer& renderer, bool enabled)
{
    if (! enabled)
        return;

    HelperPen pen (renderer);

    // endDraw() is called only after a beginDraw() that succeeded, and must stay paired with it.
    if (pen.beginDraw (glm::vec4 (1.0f)))
    {
        drawSegment (pen);
        pen.endDraw();
    }
}

Segment2dClass::Segment2dClass()
    : CppClassOf ({ "Object", false, { { "friendlyName", "\"2D Segment\"" } },
                    { ZEK_VARIABLE (Segment2d, begin, "Canvas2dPosition", false),
                      ZEK_VARIABLE (Segment2d, end, "Canvas2dPosition", false) } })
{
}

} // namespace palvo
