/*
 * Converts a placement scale into another kind of scale or into a plain vector, and creates new
 * scales of the two concrete kinds. Conversions go through the virtual getScaleFactor and
 * setScaleFactor, so neither side needs to know how the other stores its amounts. The create
 * functions share one template that makes the object through its registered class and then fills
 * it in.
 */
#include "PalvoSDK/Layer/Texture/Placement2dScale.h"

#include "Graphics/Type/Vector2d.h"
#include "PalvoSDK/Layer/Texture/ScaleFactorPlacement2dScale.h"
#include "PalvoSDK/Layer/Texture/SizePlacement2dScale.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

Placement2dScale::Placement2dScale() = default;
Placement2dScale::~Placement2dScale() = default;

bool Placement2dScale::isConvertibleTo (zek::Object& target)
{
    // These two types are the ones assignTo treats specially; a type added to one method needs
    // adding to the other.
    if (dynamic_cast<Placement2dScale*> (&target) != nullptr || dynamic_cast<graphics::Vector2d*> (&target) != nullptr)
        return true;

    return zek::Object::isConvertibleTo (target);
}

bool Placement2dScale::assignTo (zek::Object& target) const
{
    // A scale of the same class copies its variables (units and pending amounts with them).
    auto& self = const_cast<Placement2dScale&> (*this);

    // Scales of different classes share only their factors, so the target receives those and
    // stores them its own way.
    if (auto* other = dynamic_cast<Placement2dScale*> (&target); other != nullptr && other->getClass() != self.getClass())
    {
        other->setScaleFactor (getScaleFactor());
        return true;
    }

    if (auto* vector = dynamic_cast<graphics::Vector2d*> (&target))
    {
        vector->setVector (getScaleFactor());
        return true;
    }

    return zek::Object::assignTo (target);
}

//==============================================================================
namespace
{
    /** A new scale of the class Scale, set by set (Scale&) once made; null while no library
        registers the class. */
    template <class Scale, typename Set>
    Placement2dScale* createScale (Set&& set)
    {
        // The object comes from the meta-class rather than from new, so callers must expect null;
        // set runs only when a scale was made.
        auto* cls = Scale::getStaticClass();
        auto* scale = cls != nullptr ? dynamic_cast<Scale*> (cls->createObject()) : nullptr;

        if (scale != nullptr)
            set (*scale);

        return scale;
    }
}

Placement2dScale* createScaleFactorScale (double x, double y)
{
    return createScale<ScaleFactorPlacement2dScale> ([&] (auto& scale) { scale.scaleFactor.setSize (x, y); });
}

Placement2dScale* createScaleFactorScale (const Size2d& factors)
{
    return createScale<ScaleFactorPlacement2dScale> ([&] (auto& scale)
    {
        // Only the two numbers and the linked flag are carried over; a class set on factors, as
        // the owned pointer's load does, stays behind.
        scale.scaleFactor.setSize (factors.getWidthValue(), factors.getHeightValue());
        scale.scaleFactor.linked.setValue (factors.linked.getValue());
    });
}

Placement2dScale* createSizeScale (double w, double h)
{
    return createScale<SizePlacement2dScale> ([&] (auto& scale) { scale.size.setSize (w, h); });
}

Placement2dScale* createSizeScale (const Canvas2dSize& size)
{
    // setSize takes fractions of the canvas, so a size held in another unit goes through copyTo,
    // which keeps that unit.
    return createScale<SizePlacement2dScale> ([&] (auto& scale) { size.copyTo (scale.size); });
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (Placement2dScale)

Placement2dScaleClass::Placement2dScaleClass()
    : CppClassOf ({ "Object", true, { { "friendlyName", "\"2D Size or Scale factor\"" } }, {} })
{
}

} // namespace palvo
