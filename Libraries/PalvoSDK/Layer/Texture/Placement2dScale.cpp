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
    if (dynamic_cast<Placement2dScale*> (&target) != nullptr || dynamic_cast<graphics::Vector2d*> (&target) != nullptr)
        return true;

    return zek::Object::isConvertibleTo (target);
}

bool Placement2dScale::assignTo (zek::Object& target) const
{
    // A scale of the same class copies its variables (units and pending amounts with them).
    auto& self = const_cast<Placement2dScale&> (*this);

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
    template <class Scale>
    Scale* createScale()
    {
        auto* cls = Scale::getStaticClass();
        return cls != nullptr ? dynamic_cast<Scale*> (cls->createObject()) : nullptr;
    }
}

Placement2dScale* createScaleFactorScale (double x, double y)
{
    auto* scale = createScale<ScaleFactorPlacement2dScale>();

    if (scale != nullptr)
        scale->scaleFactor.setSize (x, y);

    return scale;
}

Placement2dScale* createScaleFactorScale (const Size2d& factors)
{
    auto* scale = createScale<ScaleFactorPlacement2dScale>();

    if (scale != nullptr)
        scale->scaleFactor.setSize (factors.getWidthValue(), factors.getHeightValue());

    if (scale != nullptr)
        scale->scaleFactor.linked.setValue (factors.linked.getValue());

    return scale;
}

Placement2dScale* createSizeScale (double w, double h)
{
    auto* scale = createScale<SizePlacement2dScale>();

    if (scale != nullptr)
        scale->size.setSize (w, h);

    return scale;
}

Placement2dScale* createSizeScale (const Canvas2dSize& size)
{
    auto* scale = createScale<SizePlacement2dScale>();

    if (scale != nullptr)
        size.copyTo (scale->size);

    return scale;
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (Placement2dScale)

Placement2dScaleClass::Placement2dScaleClass()
    : CppClassOf ({ "Object", true, { { "friendlyName", "\"2D Size or Scale factor\"" } }, {} })
{
}

} // namespace palvo
