#pragma once

#include "PalvoSDK/Type/Position3d.h"

namespace palvo
{

class Segment3dClass;

//==============================================================================
/** A segment between two positions in space, drawn as a viewport helper. */
class Segment3d : public zek::Object, public BuiltinHelpersRenderer
{
public:
    Segment3d();
    ~Segment3d() override;

    Position3d begin, end;

    /** One line from begin to end, then a point of size 3 at each end. */
    void drawSegment (HelperPen& pen) const;

    static Segment3dClass* getStaticClass() noexcept;

    /** True for a graphics::Matrix3d; else the object model's rule. */
    bool isConvertibleTo (zek::Object& target) override;
    /** A graphics::Matrix3d takes the columns begin, end, (0, 0, 0), in single precision. */
    bool assignTo (zek::Object& target) const override;
    /** In opaque white, in the helper draw mode. */
    void renderBuiltinHelpers (GraphicsRenderer& renderer, bool enabled) override;
};

/** "Segment3d" ("3D Segment"): begin, end (Position3d). */
class Segment3dClass : public zek::CppClassOf<Segment3d, Segment3dClass>
{
public:
    Segment3dClass();
};

} // namespace palvo
