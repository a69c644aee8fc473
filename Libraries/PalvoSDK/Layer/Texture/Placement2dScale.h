#pragma once

#include "Zek/Core/Class.h"
#include "Zek/Core/Object.h"

#include <glm/vec2.hpp>

namespace palvo
{

class Canvas2dSize;
class Size2d;

//==============================================================================
/**
    How much a parametric 2D placement scales its content: two factors, along x and y, in normalised
    canvas units (1 along both: the content fills the canvas). The kinds store them their own way:
    ScaleFactorPlacement2dScale as factors, SizePlacement2dScale as a size on the canvas in any
    canvas unit. A placement holds one through a Placement2dScaleOwnedPointer. Abstract. Used on the
    thread of the placement that holds it.
*/
class Placement2dScale : public zek::Object
{
public:
    Placement2dScale();
    ~Placement2dScale() override;

    /** The factors along x and y. */
    virtual glm::vec2 getScaleFactor() const = 0;
    /** Stores factors as the kind stores them, notified. */
    virtual void setScaleFactor (const glm::vec2& factors) = 0;

    /** True for another scale or a graphics::Vector2d; else the object model's rule. */
    bool isConvertibleTo (zek::Object& target) override;
    /** A scale of another class takes this one's factors; a Vector2d takes them as (x, y); anything
        else (a scale of the same class among them) as the object model assigns. */
    bool assignTo (zek::Object& target) const override;

    static zek::Class* getStaticClass() noexcept;
};

/** A new ScaleFactorPlacement2dScale (no parent) whose factors are (x, y); null while its class is
    not registered. */
Placement2dScale* createScaleFactorScale (double x, double y);
/** A new ScaleFactorPlacement2dScale whose factors are a copy of factors (linked flag included). */
Placement2dScale* createScaleFactorScale (const Size2d& factors);
/** A new SizePlacement2dScale (no parent) whose size is w × h in fractions of its canvas; null while
    its class is not registered. */
Placement2dScale* createSizeScale (double w, double h);
/** A new SizePlacement2dScale whose size is a copy of size (its unit and pending amounts included). */
Placement2dScale* createSizeScale (const Canvas2dSize& size);

/** The meta-class "Placement2dScale": abstract, base "Object", friendlyName "2D Size or Scale factor". */
class Placement2dScaleClass : public zek::CppClassOf<Placement2dScale, Placement2dScaleClass>
{ public: Placement2dScaleClass(); };

} // namespace palvo
