/*
 * Holds the settings shared by the frame-buffer attachments and compares two of them through the
 * variable list of their class. The constructor makes the object the parent of its four variables.
 * Comparison goes by index over that list, so it needs both objects to be of the same class.
 */
#include "Graphics/Type/RenderTargetParameters.h"

namespace graphics
{

RenderTargetParameters::RenderTargetParameters (zek::Class* objectClass, juce::int64 initialTargetType,
                                                bool initialBottomToTop, juce::int64 initialFace,
                                                juce::int32 initialMipmapLevel)
    : Object (objectClass),
      targetType (initialTargetType),
      bottomToTop (initialBottomToTop),
      face (initialFace),
      mipmapLevel (initialMipmapLevel)
{
    for (auto* variable : std::initializer_list<zek::Object*> { &targetType, &bottomToTop, &face, &mipmapLevel })
        variable->setParent (this);
}

RenderTargetParameters::~RenderTargetParameters() = default;

bool RenderTargetParameters::equals (const zek::Object& other) const
{
    if (&other == this)
        return true;

    // The casts serve only to call the class and variable accessors; nothing is assigned through
    // them.
    auto& self = const_cast<RenderTargetParameters&> (*this);
    auto& that = const_cast<zek::Object&> (other);

    // Two distinct objects without a class are unequal, as there is no common variable list to
    // walk.
    if (self.getClass() == nullptr || self.getClass() != that.getClass())
        return false;

    // Looked up rather than fixed, so the skip still holds if the order of the variables changes.
    const auto faceIndex = self.indexOfVariable (face);
    const auto n = self.getNumVariables();

    for (int i = 0; i < n; ++i)
    {
        if (i == faceIndex)
            continue;

        auto* mine = self.getVariable (i);
        auto* theirs = that.getVariable (i);

        // With a null on either side the pointers are compared, so two nulls count as equal and
        // one null does not; otherwise the variables' own equals decides.
        if (mine == nullptr || theirs == nullptr ? mine != theirs : ! mine->equals (*theirs))
            return false;
    }

    return true;
}

RenderTargetParametersClass::RenderTargetParametersClass()
    : CppClassOf ({ "Object", true, {},
                    { ZEK_VARIABLE (RenderTargetParameters, targetType, "RenderTargetType", false),
                      ZEK_VARIABLE (RenderTargetParameters, bottomToTop, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (RenderTargetParameters, face, "CubeFace", false),
                      ZEK_VARIABLE (RenderTargetParameters, mipmapLevel, "Integer", false) } })
{
}

} // namespace graphics
