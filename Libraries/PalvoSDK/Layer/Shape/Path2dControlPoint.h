#pragma once

#include "PalvoSDK/Layer/Shape/Path2dTangents.h"
#include "PalvoSDK/Type/Canvas2dPosition.h"

namespace palvo
{

//==============================================================================
/** One control point of a path: its `position` ("Canvas2dPosition", (0, 0) when new) and its
    `tangents` ("Path2dTangents": linked, both sides linear when new). */
class Path2dControlPoint : public zek::Object
{
public:
    Path2dControlPoint();
    ~Path2dControlPoint() override;

    Canvas2dPosition position;
    Path2dTangents tangents;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "Path2dControlPoint": base "Object", `position` and `tangents`. */
class Path2dControlPointClass : public zek::CppClassOf<Path2dControlPoint, Path2dControlPointClass>
{ public: Path2dControlPointClass(); };

} // namespace palvo
