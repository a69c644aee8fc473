/*
 * Sets up the list-editing helper by parenting its child container, and declares the meta-classes
 * of it and of the trajectory helper derived from it.
 */
#include "PalvoSDK/Graphics/Widget/PointVectorEditionHelper.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

PointVectorEditionHelper::PointVectorEditionHelper()
{
    helpers.setParent (this);
}

PointVectorEditionHelper::~PointVectorEditionHelper() = default;

PALVO_DEFINE_STATIC_CLASS (PointVectorEditionHelper)
PALVO_DEFINE_STATIC_CLASS (TrajectoryEditionHelper)

PointVectorEditionHelperClass::PointVectorEditionHelperClass()
    : CppClassOf ({ "Helper(Element)", true, {}, { ZEK_VARIABLE (PointVectorEditionHelper, helpers, "OwnedVector(GraphicsWidget)", false) } })
{
}

// Adds no variables; "helpers" is declared by the base meta-class.
TrajectoryEditionHelperClass::TrajectoryEditionHelperClass() : CppClassOf ({ "PointVectorEditionHelper", true }) {}

} // namespace palvo
