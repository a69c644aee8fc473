/*
 * Holds a placement's scale and lets vectors, older variable addresses and older stored States
 * work with it whatever its kind. Vectors are exchanged through the held scale's getScaleFactor
 * and setScaleFactor. When loading, the variables present in the State tell which form it has; an
 * older form is read into local values, turned into a new scale by a create function and handed to
 * setHeld. The pointer relies on its parent being the placement, both to count changes and to
 * interpret an older relative ratio.
 */
#include "PalvoSDK/Layer/Texture/Placement2dScaleOwnedPointer.h"

#include "Graphics/Type/Vector2d.h"
#include "PalvoSDK/Layer/Texture/ScaleFactorPlacement2dScale.h"
#include "PalvoSDK/Layer/Texture/SizePlacement2dScale.h"
#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Type/MediaEnumerations.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Core/AttributesHost.h"
#include "Zek/Core/ObjectImporter.h"

namespace palvo
{

Placement2dScaleOwnedPointer::Placement2dScaleOwnedPointer() = default;
Placement2dScaleOwnedPointer::~Placement2dScaleOwnedPointer() = default;

juce::String Placement2dScaleOwnedPointer::getClassName() const
{
    return getStaticClass() != nullptr ? juce::String ("Placement2dScaleOwnedPointer") : juce::String ("<InvalidClass>");
}

zek::Class* Placement2dScaleOwnedPointer::computeClass()
{
    return getStaticClass();
}

//==============================================================================
bool Placement2dScaleOwnedPointer::isConvertibleTo (zek::Object& target)
{
    // This method and assignTo cover the pointer as a source, canAssignFrom and assignFrom as a
    // target; each pair has to accept the same types.
    if (dynamic_cast<graphics::Vector2d*> (&target) != nullptr)
        return true;

    return OwnedPointer::isConvertibleTo (target);
}

bool Placement2dScaleOwnedPointer::assignTo (zek::Object& target) const
{
    if (auto* vector = dynamic_cast<graphics::Vector2d*> (&target))
    {
        auto* scale = get();
        vector->setVector (scale != nullptr ? scale->getScaleFactor() : glm::vec2 (0.0f));
        return true;
    }

    return OwnedPointer::assignTo (target);
}

bool Placement2dScaleOwnedPointer::canAssignFrom (const zek::Object& source) const
{
    return dynamic_cast<const graphics::Vector2d*> (&source) != nullptr || OwnedPointer::canAssignFrom (source);
}

bool Placement2dScaleOwnedPointer::assignFrom (const zek::Object& source)
{
    if (auto* vector = dynamic_cast<const graphics::Vector2d*> (&source))
    {
        if (auto* scale = get())
            scale->setScaleFactor (vector->getVector());

        // True even when no scale is held: the vector was recognised, so it must not go on to the
        // owned pointer's rule.
        return true;
    }

    return OwnedPointer::assignFrom (source);
}

zek::Object* Placement2dScaleOwnedPointer::findVariable (const juce::String& name) const
{
    if (name == "stretch")
        return nullptr;

    // The name is passed on unchanged, so the result depends on the kind held: `size` is a
    // variable of SizePlacement2dScale, `scaleFactor` one of ScaleFactorPlacement2dScale.
    if (name == "size" || name == "scaleFactor")
    {
        auto* scale = get();
        return scale != nullptr ? scale->findVariable (name) : nullptr;
    }

    return OwnedPointer::findVariable (name);
}

void Placement2dScaleOwnedPointer::variableChanged (zek::Object&, zek::Object&)
{
    // The placement hears of the change through its own variableChanged; its count grows here.
    if (auto* placement = getParent())
        placement->setNumChanges (placement->getNumChanges() + 1);
}

//==============================================================================
void Placement2dScaleOwnedPointer::setHeld (Placement2dScale* scale)
{
    // A create function returns null while the scale's class is not registered; the scale held
    // before then stays in place.
    if (scale != nullptr)
        set (scale, true);
}

bool Placement2dScaleOwnedPointer::load (zek::ObjectImporter& importer)
{
    const auto stored = importer.getCurrentState();

    // Without a set of variables there are no older names to look for, so the owned pointer reads
    // the State itself.
    if (stored == nullptr || stored->getType() != zek::State::Type::variables)
        return OwnedPointer::load (importer);

    // The version matters only for a size without mode or ratio: in version 1 it becomes the scale
    // directly, in any other version it is used only if `stretch` is true.
    const auto size = stored->findVariableValue ("size");
    const auto mode = stored->findVariableValue ("mode");

    // The older form: a mode and a ratio, or a size of the first version.
    if (mode != nullptr || stored->findVariableValue ("ratio") != nullptr || (size != nullptr && stored->getVersion() == 1))
    {
        // Another mode, or a ratio without a mode, goes on to the size; if there is none either,
        // the load succeeds and the held scale is untouched.
        if (mode != nullptr && mode->getType() == zek::State::Type::string && mode->getString() == "relative")
            return loadRelativeRatio (importer);

        if (size != nullptr)
        {
            Canvas2dSize loaded;
            loaded.linked.setValue (true, zek::Notify::no);

            // A size that cannot be read leaves the held scale as it was, and the load still
            // returns true.
            if (importer.readObjectVariable ("size", loaded))
                setHeld (createSizeScale (loaded));
        }

        return true;
    }

    const auto stretchState = stored->findVariableValue ("stretch");
    const auto factorState = stored->findVariableValue ("scaleFactor");

    if (stretchState == nullptr && factorState == nullptr && size == nullptr)
        return true;

    // Defaults are set before the reads, so they stand for a variable the State lacks:
    // {stretch=false} alone gives linked factors of (1, 1).
    Size2d factors;
    factors.setClass (zek::findClass ("Size2d(UnboundedPercentage)"));
    factors.linked.setValue (true, zek::Notify::no);
    factors.setSize (1.0, 1.0, zek::Notify::no);

    Canvas2dSize extent;
    extent.linked.setValue (true, zek::Notify::no);

    zek::Boolean stretch;

    if (factorState != nullptr)
        importer.readObjectVariable ("scaleFactor", factors);

    if (size != nullptr)
        importer.readObjectVariable ("size", extent);

    if (stretchState != nullptr)
        importer.readObjectVariable ("stretch", stretch);

    // Both amounts may have been read, but one is dropped: the factors when `stretch` is true, the
    // size otherwise.
    setHeld (stretch.getValue() ? createSizeScale (extent) : createScaleFactorScale (factors));
    return true;
}

bool Placement2dScaleOwnedPointer::loadRelativeRatio (zek::ObjectImporter& importer)
{
    // While this scope lives, the reads below take their names from inside "ratio". A State
    // without one leaves the scale alone and counts as loaded.
    const zek::ObjectImporter::VariableScope ratio (importer, "ratio");

    if (! ratio.isEntered())
        return true;

    zek::Real width (0.0), height (0.0);
    CanvasUnit targetUnit, sourceUnit;
    importer.readObjectVariable ("width", width);
    importer.readObjectVariable ("height", height);
    importer.readObjectVariable ("targetUnit", targetUnit);
    importer.readObjectVariable ("sourceUnit", sourceUnit);

    if (targetUnit.getValue() != sourceUnit.getValue())
    {
        importer.reportError (importer.getContextName ("Placement2dScaleOwnedPointer::load"),
                              "The target unit " + targetUnit.toString() + " of a relative scale differs from its source unit "
                                + sourceUnit.toString() + ": the scale is left as it was");
        return false;
    }

    // Percents of a part of the same canvas are factors only for extractors and frames.
    auto* placement = getParent();
    // Goes up from the pointer to the placement, then to the variable holding it, whose declared
    // name decides. The placement must already be attached when this runs; otherwise heldAsPart is
    // false and percents are ignored.
    auto* holder = placement != nullptr ? placement->getParent() : nullptr;
    auto* declaration = holder != nullptr ? holder->getDeclaration() : nullptr;
    const auto heldAsPart = declaration != nullptr && (declaration->getName() == "extractor" || declaration->getName() == "frame");

    // Width 0.5 and height 0.25, both units pixels, give factors (0.5, 0.25). The same numbers in
    // percents, under a variable of another name, change nothing, yet the load succeeds.
    if (targetUnit.getValue() == canvasUnits::pixels || (targetUnit.getValue() == canvasUnits::percents && heldAsPart))
        setHeld (createScaleFactorScale (width.getValue(), height.getValue()));

    return true;
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (Placement2dScaleOwnedPointer)

Placement2dScaleOwnedPointerClass::Placement2dScaleOwnedPointerClass()
    : CppClassOf ({ "OwnedPointer(Placement2dScale)", false, {}, {} })
{
}

} // namespace palvo
