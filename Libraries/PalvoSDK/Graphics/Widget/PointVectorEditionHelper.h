#pragma once

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Graphics/Widget/ObjectHelper.h"
#include "Zek/Container/ObjectOwnedVector.h"

namespace palvo
{

//==============================================================================
/** The helper that edits the list of points of an element: declared so that States and classes can
    name it, with its owned child helpers "helpers" ("OwnedVector(GraphicsWidget)"); it has no
    behaviour beyond its base's in this system. Registered abstract as "PointVectorEditionHelper",
    base "Helper(Element)". */
class PointVectorEditionHelper : public Helper<Element>
{
public:
    PointVectorEditionHelper();
    ~PointVectorEditionHelper() override;

    /** Declared "helpers". */
    zek::OwnedVector<GraphicsWidget> helpers;

    static zek::Class* getStaticClass() noexcept;
};

/** The helper that edits a trajectory: declared only, like its base. Registered abstract as
    "TrajectoryEditionHelper", base "PointVectorEditionHelper". */
class TrajectoryEditionHelper : public PointVectorEditionHelper
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "PointVectorEditionHelper": abstract, base "Helper(Element)", variable "helpers". */
class PointVectorEditionHelperClass : public zek::CppClassOf<PointVectorEditionHelper, PointVectorEditionHelperClass>
{ public: PointVectorEditionHelperClass(); };

/** The meta-class "TrajectoryEditionHelper": abstract, base "PointVectorEditionHelper", no variables. */
class TrajectoryEditionHelperClass : public zek::CppClassOf<TrajectoryEditionHelper, TrajectoryEditionHelperClass>
{ public: TrajectoryEditionHelperClass(); };

} // namespace palvo
