/*
 * Holds the four side widths of a border and keeps them in range and linked, and adds the curve
 * variables of a feathered border on top. Side changes meet in variableChanged, which first clamps
 * the side, then stops during a silent update, and otherwise moves the partners that the link
 * names. Assigning from a vector goes through the same path, one side after the other. Loading by
 * name translates older names before the object model's own loading takes over.
 */
#include "PalvoSDK/Layer/Texture/BorderParameters.h"

#include "Graphics/Type/Vector4d.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/ObjectImporter.h"

#include "BorderParameters.pglsl.h"
#include "FeatherParameters.pglsl.h"

namespace palvo
{

BorderParameters::BorderParameters()
    : link (zek::FrameSidesLink::all)
{
    for (auto* variable : std::initializer_list<zek::Object*> { &link, &top, &bottom, &left, &right })
        variable->setParent (this);
}

BorderParameters::~BorderParameters() = default;

zek::Object* BorderParameters::getComponent (int index)
{
    // This order matches the x, y, z, w order used by assignTo and assignFrom, so the three must
    // change together.
    zek::Object* const sides[] = { &top, &bottom, &left, &right };
    return index >= 0 && index < (int) std::size (sides) ? sides[index] : nullptr;
}

bool BorderParameters::isConvertibleTo (zek::Object& target)
{
    return dynamic_cast<graphics::Vector4d*> (&target) != nullptr || zek::Object::isConvertibleTo (target);
}

bool BorderParameters::assignTo (zek::Object& target) const
{
    if (auto* vector = dynamic_cast<graphics::Vector4d*> (&target))
    {
        vector->setVector ({ (float) top.getValue(), (float) bottom.getValue(), (float) left.getValue(), (float) right.getValue() },
                           zek::Notify::yes);
        return true;
    }

    return zek::Object::assignTo (target);
}

bool BorderParameters::canAssignFrom (const zek::Object& source) const
{
    return dynamic_cast<const graphics::Vector4d*> (&source) != nullptr;
}

// The result depends on the link: (0.1, 0.2, 0.3, 0.4) under "topBottom" gives top = bottom = 0.2,
// left 0.3 and right 0.4, while under "all" with equal fractions every side ends at 0.4.
bool BorderParameters::assignFrom (const zek::Object& source)
{
    auto* vector = dynamic_cast<const graphics::Vector4d*> (&source);

    if (vector == nullptr)
        return false;

    // Vertical sides first: under a link each one moves its partners, so the last one set decides.
    top.setFraction (vector->x.getValue());
    bottom.setFraction (vector->y.getValue());
    left.setFraction (vector->z.getValue());
    right.setFraction (vector->w.getValue());
    return true;
}

bool BorderParameters::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    const std::pair<const char*, CanvasValue*> pixelSides[] = { { "topPx", &top }, { "bottomPx", &bottom },
                                                                { "rightPx", &right }, { "leftPx", &left } };
    // Only numeric states take the pixel path; an older name with another type of state falls
    // through to the general loading below.
    const auto type = importer.getStateType();

    if (type == zek::State::Type::real || type == zek::State::Type::integer)
    {
        for (const auto& [oldName, side] : pixelSides)
        {
            if (name == oldName)
            {
                const auto& state = importer.getCurrentState();
                side->setValueInPixels (type == zek::State::Type::real ? state->getReal() : (double) state->getInteger());
                return true;
            }
        }
    }

    return zek::Object::loadVariable (importer, name);
}

// The value is a fraction of the height if vertical, else of the width. With pixels on a 200 x 100
// canvas the ratio is 2: a top of 0.1 (10 pixels) gives left = right = 0.05 (10 pixels), and a
// left of 0.1 (20 pixels) gives top = bottom = 0.2. The side that changed gets its own value back.
void BorderParameters::setAllSides (double value, bool vertical)
{
    // Under the pixel unit the four sides are equal in pixels of the border's canvas.
    double ratio = 1.0;

    if (getCurrentCanvasUnit (*this) == canvasUnits::pixels)
        ratio = getElementCanvas (*this).getAspectRatio();

    // A zero ratio would divide by zero below, and an infinite or NaN one would spread into the
    // sides; 1 falls back to equal fractions.
    if (ratio <= 0.0 || ! std::isfinite (ratio))
        ratio = 1.0;

    const auto verticalValue = vertical ? value : value * ratio;
    const auto horizontalValue = vertical ? value / ratio : value;
    top.setFraction (verticalValue);
    bottom.setFraction (verticalValue);
    left.setFraction (horizontalValue);
    right.setFraction (horizontalValue);
}

void BorderParameters::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    zek::Object::variableChanged (variable, changedObject);

    CanvasValue* const sides[] = { &top, &bottom, &left, &right };
    auto* side = dynamic_cast<CanvasValue*> (&variable);

    // A change of the link itself stops here too, so choosing another rule leaves the sides as
    // they are until one of them next changes.
    if (side == nullptr || std::find (std::begin (sides), std::end (sides), side) == std::end (sides))
        return;

    // Out of range: set back within it, which comes here again and links from the clamped value.
    const auto value = side->getValue();
    // Clamping comes before the silent test because linked values need it as well: under "all" in
    // pixels with a ratio of 2, a left of 0.6 asks for a top of 1.2, which is set back to 1 here.
    const auto clamped = juce::jlimit (0.0, 1.0, value);

    if (clamped != value)
    {
        side->setFraction (clamped);
        return;
    }

    // The partners' own changes come back here inside the scope below and link nothing more.
    if (isInSilentUpdate())
        return;

    // Scoped, so that linking is on again after every return below. Without it two linked sides
    // would keep calling each other through this method.
    const zek::ScopedLoadingState silentUpdate (*this);
    const auto rule = link.getValue();

    if (rule == zek::FrameSidesLink::all)
    {
        setAllSides (value, side == &top || side == &bottom);
        return;
    }

    // The combined rule sets both flags, yet only the changed side's own pair moves; "none" sets
    // neither, so nothing moves.
    const auto topBottom = rule == zek::FrameSidesLink::topBottom || rule == zek::FrameSidesLink::leftRightAndTopBottom;
    const auto leftRight = rule == zek::FrameSidesLink::leftRight || rule == zek::FrameSidesLink::leftRightAndTopBottom;

    if (topBottom && side == &top)              bottom.setFraction (value);
    else if (topBottom && side == &bottom)      top.setFraction (value);
    else if (leftRight && side == &left)        right.setFraction (value);
    else if (leftRight && side == &right)       left.setFraction (value);
}

//==============================================================================
FeatherParameters::FeatherParameters()
    : exponent (2.0), centralBrightness (0.5)
{
    exponent.setParent (this);
    centralBrightness.setParent (this);
}

FeatherParameters::~FeatherParameters() = default;

bool FeatherParameters::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    // Only the name is translated; "exponent" matches none of the pixel names, so the border
    // passes it on to the object model's loading.
    return BorderParameters::loadVariable (importer, name == "power" ? juce::String ("exponent") : name);
}

zek::Object* FeatherParameters::getComponent (int index)
{
    if (index == 4)
        return &exponent;

    if (index == 5)
        return &centralBrightness;

    return BorderParameters::getComponent (index);
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (BorderParameters)
PALVO_DEFINE_STATIC_CLASS (FeatherParameters)

BorderParametersClass::BorderParametersClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (BorderParameters),
                     { "Object", false, {},
                       { ZEK_VARIABLE (BorderParameters, link, "FrameSidesLink", false, { { "default", "\"all\"" } }),
                         ZEK_VARIABLE (BorderParameters, top, "ClampedVerticalCanvasValue", false),
                         ZEK_VARIABLE (BorderParameters, bottom, "ClampedVerticalCanvasValue", false),
                         ZEK_VARIABLE (BorderParameters, left, "ClampedHorizontalCanvasValue", false),
                         ZEK_VARIABLE (BorderParameters, right, "ClampedHorizontalCanvasValue", false) } })
{
}

FeatherParametersClass::FeatherParametersClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (FeatherParameters),
                     { "BorderParameters", false, {},
                       { ZEK_VARIABLE (FeatherParameters, exponent, "PositiveReal", false, { { "default", "2.0" }, { "minimum", "1.0" } }),
                         ZEK_VARIABLE (FeatherParameters, centralBrightness, "Percentage", false,
                                       { { "default", "0.5" }, { "advanced", "true" } }) } })
{
}

} // namespace palvo
