/*
 * Keeps a wrap mode for each side of a frame and carries a change of one side to its partners
 * under the link rule. Setting a side leads to variableChanged(), which picks the partners and
 * sets them in a silent scope, so their own notifications link nothing. setAll() serves both
 * outside callers and the "all" rule. Shader output, the transparency test and the IVector4d
 * conversion share the order of getShaderModes().
 */
#include "PalvoSDK/Graphics/WrapMode/FrameWrapModes.h"

#include "Graphics/Type/IVector4d.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

FrameWrapModes::FrameWrapModes()
    : link (zek::FrameSidesLink::all)
{
    for (auto* variable : std::initializer_list<zek::Object*> { &link, &top, &bottom, &left, &right })
        variable->setParent (this);
}

FrameWrapModes::~FrameWrapModes() = default;

PALVO_DEFINE_STATIC_CLASS (FrameWrapModes)

FrameWrapMode& FrameWrapModes::getSide (Side side) noexcept
{
    switch (side)
    {
        case Side::left:    return left;
        case Side::right:   return right;
        case Side::bottom:  return bottom;
        // Top leaves the switch and is returned below, which also gives the function a result for
        // a value outside the enum.
        case Side::top:     break;
    }

    return top;
}

const FrameWrapMode& FrameWrapModes::getSide (Side side) const noexcept
{
    // The cast lets both overloads share one switch; the non-const one changes nothing, and the
    // result is const again.
    return const_cast<FrameWrapModes&> (*this).getSide (side);
}

juce::int64 FrameWrapModes::get (Side side) const noexcept          { return getSide (side).getValue(); }
void FrameWrapModes::set (Side side, juce::int64 mode)               { getSide (side).setValue (mode); }

void FrameWrapModes::setAll (juce::int64 mode)
{
    // Without the scope, the first side that differs would link its partners under `link` before
    // the loop reached them.
    const zek::ScopedLoadingState silentUpdate (*this);

    for (auto* side : { &top, &bottom, &left, &right })
        side->setValue (mode);
}

bool FrameWrapModes::isAllTransparent() const noexcept
{
    // The one-argument ivec4 repeats the value in the four components, so a single other side, as
    // in (3, 0, 0, 0), gives false.
    return getShaderModes() == glm::ivec4 (FrameWrapMode::transparent);
}

glm::ivec4 FrameWrapModes::getShaderModes() const noexcept
{
    return { (int) top.getValue(), (int) bottom.getValue(), (int) left.getValue(), (int) right.getValue() };
}

//==============================================================================
bool FrameWrapModes::isConvertibleTo (zek::Object& target)
{
    return dynamic_cast<graphics::IVector4d*> (&target) != nullptr || zek::Object::isConvertibleTo (target);
}

bool FrameWrapModes::assignTo (zek::Object& target) const
{
    if (auto* vector = dynamic_cast<graphics::IVector4d*> (&target))
    {
        vector->setVector (getShaderModes(), zek::Notify::yes);
        return true;
    }

    return zek::Object::assignTo (target);
}

void FrameWrapModes::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    zek::Object::variableChanged (variable, changedObject);

    // The followers' own changes come back here inside the scope below and link nothing more.
    if (isInSilentUpdate() || &variable == &link)
        return;

    // A variable that is not a wrap mode has no partners and ends here.
    auto* changedSide = dynamic_cast<FrameWrapMode*> (&variable);

    if (changedSide == nullptr)
        return;

    const zek::ScopedLoadingState silentUpdate (*this);
    const auto rule = link.getValue();
    const auto mode = changedSide->getValue();

    if (rule == zek::FrameSidesLink::all)
    {
        // setAll() opens a second scope inside this one and also writes the changed side, which
        // already has the mode and so does not signal again. Left set to 4 signals left, then top,
        // bottom and right.
        setAll (mode);
        return;
    }

    // The combined rule switches on both pairs; "none" switches on neither, so no branch below
    // applies.
    const auto topBottom = rule == zek::FrameSidesLink::topBottom || rule == zek::FrameSidesLink::leftRightAndTopBottom;
    const auto leftRight = rule == zek::FrameSidesLink::leftRight || rule == zek::FrameSidesLink::leftRightAndTopBottom;

    if (topBottom && changedSide == &top)           bottom.setValue (mode);
    else if (topBottom && changedSide == &bottom)   top.setValue (mode);
    else if (leftRight && changedSide == &left)     right.setValue (mode);
    else if (leftRight && changedSide == &right)    left.setValue (mode);
}

//==============================================================================
FrameWrapModesClass::FrameWrapModesClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (FrameWrapModes, link, "FrameSidesLink", false, { { "default", "\"all\"" } }),
                      ZEK_VARIABLE (FrameWrapModes, top, "FrameWrapMode", false),
                      ZEK_VARIABLE (FrameWrapModes, bottom, "FrameWrapMode", false),
                      ZEK_VARIABLE (FrameWrapModes, left, "FrameWrapMode", false),
                      ZEK_VARIABLE (FrameWrapModes, right, "FrameWrapMode", false) } })
{
}

} // namespace palvo
