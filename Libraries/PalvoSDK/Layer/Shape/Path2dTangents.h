#pragma once

#include "PalvoSDK/Layer/Shape/PathInterpolation.h"
#include "PalvoSDK/Type/Canvas2dTangent.h"

namespace palvo
{

//==============================================================================
/**
    The tangent handles of a path's control point (Canvas2dTangent: `negative`, `positive`,
    `linked`; the handles are offsets from the point) with the curve asked for on each side:
    `inputInterpolation` on the segment that arrives at the point, `outputInterpolation` on the one
    that leaves it ("PathInterpolation", both linear when new). A handle of a linear side has no
    effect and is not editable.
*/
class Path2dTangents : public Canvas2dTangent
{
public:
    Path2dTangents();
    ~Path2dTangents() override;

    PathInterpolation inputInterpolation;
    PathInterpolation outputInterpolation;

    /** `negative` is editable only while `inputInterpolation` is not linear, `positive` only while
        `outputInterpolation` is not (each declaring that interpolation), and as the base allows. */
    bool isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& dependencies) const override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "Path2dTangents": base "Canvas2dTangent", the two interpolations. */
class Path2dTangentsClass : public zek::CppClassOf<Path2dTangents, Path2dTangentsClass>
{ public: Path2dTangentsClass(); };

} // namespace palvo
