/*
 * Keeps the wrap modes for the two ends of one coordinate axis and makes one end follow the other
 * while they are linked. A change of either end arrives in variableChanged(), which copies the
 * mode across inside a silent scope. setBoth() uses the same scope to bypass the link. Conversion
 * to an IVector2d goes through getShaderModes(), so both share one component order.
 */
#include "PalvoSDK/Graphics/WrapMode/CoordinateWrapModes.h"

#include "Graphics/Type/IVector2d.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

CoordinateWrapModes::CoordinateWrapModes()
    : linked (true), negative (FrameWrapMode::repeat), positive (FrameWrapMode::repeat)
{
    for (auto* variable : std::initializer_list<zek::Object*> { &linked, &negative, &positive })
        variable->setParent (this);
}

CoordinateWrapModes::~CoordinateWrapModes() = default;

PALVO_DEFINE_STATIC_CLASS (CoordinateWrapModes)

void CoordinateWrapModes::setBoth (juce::int64 mode)
{
    // Within this scope variableChanged() returns early, so the two lines below set the ends
    // themselves, linked or not.
    const zek::ScopedLoadingState silentUpdate (*this);
    negative.setValue (mode);
    positive.setValue (mode);
}

glm::ivec2 CoordinateWrapModes::getShaderModes() const noexcept
{
    // The values are juce::int64, and braces refuse a narrowing conversion, hence the casts. Edge
    // and black give (5, 1).
    return { (int) negative.getValue(), (int) positive.getValue() };
}

//==============================================================================
bool CoordinateWrapModes::isConvertibleTo (zek::Object& target)
{
    return dynamic_cast<graphics::IVector2d*> (&target) != nullptr || zek::Object::isConvertibleTo (target);
}

bool CoordinateWrapModes::assignTo (zek::Object& target) const
{
    if (auto* vector = dynamic_cast<graphics::IVector2d*> (&target))
    {
        vector->setVector (getShaderModes(), zek::Notify::yes);
        return true;
    }

    return zek::Object::assignTo (target);
}

void CoordinateWrapModes::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // The base comes before the early return, so it also sees silent changes and changes of
    // `linked`.
    zek::Object::variableChanged (variable, changedObject);

    // The follower's own change comes back here inside the scope below and links nothing more.
    if (isInSilentUpdate() || ! linked.getValue())
        return;

    const zek::ScopedLoadingState silentUpdate (*this);

    // When `linked` has just become true, the code gets this far but matches neither branch, so
    // both ends keep their modes.
    if (&variable == &negative)
        positive.setValue (negative.getValue());
    else if (&variable == &positive)
        negative.setValue (positive.getValue());
}

//==============================================================================
CoordinateWrapModesClass::CoordinateWrapModesClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (CoordinateWrapModes, linked, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (CoordinateWrapModes, negative, "FrameWrapMode", false, { { "default", "\"repeat\"" } }),
                      ZEK_VARIABLE (CoordinateWrapModes, positive, "FrameWrapMode", false, { { "default", "\"repeat\"" } }) } })
{
}

} // namespace palvo
