#pragma once

#include "PalvoSDK/Type/Canvas2dPosition.h"
#include "PalvoSDK/Type/BuiltinHelpersRenderer.h"

namespace palvo
{

class Segment2dClass;

//==============================================================================
/** A segment between two canvas positions, drawn as a viewport helper (a line and its two ends). */
class Segment2d : public zek::Object, public BuiltinHelpersRenderer
{
public:
    Segment2d();
    ~Segment2d() override;

    Canvas2dPosition begin, end;

    /** One line from begin to end, then a point of size 3 at each end (z = 0). */
    void drawSegment (HelperPen& pen) const;

    static Segment2dClass* getStaticClass() noexcept;

    /** True for a graphics::Matrix3d; else the object model's rule. */
    bool isConvertibleTo (zek::Object& target) override;
    /** A graphics::Matrix3d takes the columns (begin, 0), (end, 0), (0, 0, 0). */
    bool assignTo (zek::Object& target) const override;
    /** In opaque white, without the helper draw mode. */
    void renderBuiltinHelpers (GraphicsRenderer& renderer, bool enabled) override;
};

/** "Segment2d" ("2D Segment"): begin, end (Canvas2dPosition). */
class Segment2dClass : public zek::CppClassOf<Segment2d, Segment2dClass>
{
public:
    Segment2dClass();
};

} // namespace palvo
