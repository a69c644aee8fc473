#pragma once

#include "PalvoSDK/Layer/Texture/Placement2dScale.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace palvo
{

//==============================================================================
/**
    The owned pointer that holds the scale of a parametric 2D placement. Besides the current form (a
    State naming the scale's class) it reads the two older ways a placement stored its scale:

    - {mode="relative", ratio={width, height, targetUnit, sourceUnit}}: factors (width, height) when
      both units are pixels, or both percents for a placement held by a variable named "extractor" or
      "frame"; nothing otherwise. Two different units fail the load and leave the scale as it was.
    - {mode=..., size=...} of another mode (or a size of State version 1): a SizePlacement2dScale of
      that size.
    - {stretch, scaleFactor, size}: a SizePlacement2dScale of `size` when `stretch` is true, else a
      ScaleFactorPlacement2dScale of `scaleFactor`.

    Addresses that named "size" or "scaleFactor" on the placement reach the held scale's variable;
    "stretch" names nothing now. A change of the held scale counts one change of the placement. It
    converts to and from a graphics::Vector2d as the factors. Used on the placement's thread.
*/
class Placement2dScaleOwnedPointer : public zek::OwnedPointer<Placement2dScale>
{
public:
    Placement2dScaleOwnedPointer();
    ~Placement2dScaleOwnedPointer() override;

    /** "Placement2dScaleOwnedPointer", or "<InvalidClass>" while its class is not registered. */
    juce::String getClassName() const override;
    zek::Class* computeClass() override;

    /** True for a graphics::Vector2d; else the owned pointer's rule. */
    bool isConvertibleTo (zek::Object& target) override;
    /** A Vector2d takes the held scale's factors ((0, 0) without one), each component notified when it
        differs; anything else as the owned pointer assigns. */
    bool assignTo (zek::Object& target) const override;
    /** True for a graphics::Vector2d; else the owned pointer's rule. */
    bool canAssignFrom (const zek::Object& source) const override;
    /** From a Vector2d: the held scale's setScaleFactor (nothing without one); else the owned pointer's rule. */
    bool assignFrom (const zek::Object& source) override;
    /** Reads the current form and the older ones (see the class); false only for two different units
        of an older "relative" ratio. */
    bool load (zek::ObjectImporter& importer) override;
    /** "stretch": nothing; "size" and "scaleFactor": the held scale's variable (nothing without one). */
    zek::Object* findVariable (const juce::String& name) const override;
    /** Adds one to the change count of the placement that holds the pointer, without notifying. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    static zek::Class* getStaticClass() noexcept;

private:
    bool loadRelativeRatio (zek::ObjectImporter& importer);
    void setHeld (Placement2dScale* scale);
};

/** The meta-class "Placement2dScaleOwnedPointer": base "OwnedPointer(Placement2dScale)". */
class Placement2dScaleOwnedPointerClass : public zek::CppClassOf<Placement2dScaleOwnedPointer, Placement2dScaleOwnedPointerClass>
{ public: Placement2dScaleOwnedPointerClass(); };

} // namespace palvo
