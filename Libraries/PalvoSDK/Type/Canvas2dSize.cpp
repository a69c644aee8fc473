/*
 * Holds a width and a height as canvas fractions and carries them through States even while no
 * canvas is known. exportTo writes the plain size, or the waiting amounts together with their
 * unit. load reads that second form back and hands each amount to its canvas value, which converts
 * it at once or later.
 */
#include "PalvoSDK/Type/Canvas2dSize.h"

#include "PalvoSDK/Type/CanvasValue.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/State.h"

namespace palvo
{

Canvas2dSize::Canvas2dSize()
{
    unit.setParent (this);
    // The two getters cast these objects without a check, so only a CanvasValue may be set as
    // width or height.
    width.set (new HorizontalCanvasValue(), this);
    height.set (new VerticalCanvasValue(), this);
}

Canvas2dSize::~Canvas2dSize() = default;

CanvasValue& Canvas2dSize::getWidthValueObject() const noexcept    { return *static_cast<CanvasValue*> (width.get()); }
CanvasValue& Canvas2dSize::getHeightValueObject() const noexcept   { return *static_cast<CanvasValue*> (height.get()); }

glm::vec2 Canvas2dSize::toVec2() const
{
    return { (float) getWidthValueObject().getResolvedValue(), (float) getHeightValueObject().getResolvedValue() };
}

Canvas2dSizeClass* Canvas2dSize::getStaticClass() noexcept     { return Canvas2dSizeClass::getInstance(); }

void Canvas2dSize::exportTo (zek::ObjectExporter& exporter) const
{
    auto& w = getWidthValueObject();

    if (! w.isConversionPending())
    {
        Size2d::exportTo (exporter);
        return;
    }

    // Saved before the canvas is known: the amounts keep their unit, to be converted when loaded.
    exporter.writeObjectVariable ("unit", CanvasUnit (w.getPendingUnit()));
    exporter.writeRealVariable ("width", w.getPendingValue());
    exporter.writeRealVariable ("height", getHeightValueObject().getPendingValue());
    exporter.writeObjectVariable ("linked", linked);
}

bool Canvas2dSize::load (zek::ObjectImporter& importer)
{
    const auto state = importer.getCurrentState();   // a copy: reading entries pushes onto the importer's stack
    const bool hasUnit = importer.readObjectVariable ("unit", unit);

    // A missing State counts as not being version 1, so without a unit entry it is read as a plain
    // size.
    if (! hasUnit && (state == nullptr || state->getVersion() != 1))
        return Size2d::load (importer);

    for (auto* value : { &getWidthValueObject(), &getHeightValueObject() })
    {
        zek::Real amount;

        // An absent entry leaves that extent as it was. With unit = pixels, a width of 960 on a
        // canvas 1920 wide becomes 0.5.
        if (importer.readObjectVariable (value == width.get() ? "width" : "height", amount))
            value->setValueInUnit (amount.getValue(), (int) unit.getValue());
    }

    // Runs after both extents are set; one that still waits calls updateRatio again when it
    // converts.
    updateRatio();
    importer.readObjectVariable ("linked", linked);
    return true;
}

Canvas2dSizeClass::Canvas2dSizeClass()
    : CppClassOf ({ "Size2d(UnboundedPercentage)", false, { { "friendlyName", "\"2D Relative Size\"" } } })
{
}

} // namespace palvo
