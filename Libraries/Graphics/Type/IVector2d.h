#pragma once

#include "Zek/Atomic/Integer.h"

#include <glm/vec2.hpp>

namespace graphics
{

//==============================================================================
/**
    A 2-component vector of 32-bit signed integers (x, y), for pixel positions, sizes and counts
    that the renderers read as a glm integer vector. Its text is its components' texts joined by
    spaces ("1 2").

    Like every object it is used by one thread at a time.
*/
class IVector2d : public zek::Object
{
public:
    /** All components 0. */
    IVector2d();
    /** All components equal to value. */
    explicit IVector2d (juce::int32 value);
    IVector2d (juce::int32 x, juce::int32 y);
    explicit IVector2d (const glm::ivec2& vector);

    /** The components, variables of this object in this order. */
    zek::Integer x, y;

    /** The components as a glm vector. */
    glm::ivec2 getVector() const noexcept    { return { x.getValue(), y.getValue() }; }
    /** Sets every component, each signalling its own change when it differs and notify is yes. */
    void setVector (const glm::ivec2& vector, zek::Notify notify = zek::Notify::yes);

    //==============================================================================
    /** Each component of the target takes this one's class and value. */
    bool copyTo (zek::Object& target) const override;
    /** True for an integer 2-vector whose components are all equal to these. */
    bool equals (const zek::Object& other) const override;
    juce::String toString() const override;
    int getNumComponents() const override      { return 2; }
    /** The component at index (0 = x ...); every index other than 0 gives y. */
    zek::Object* getComponent (int index) override;
};

/** The meta-class "IVector2d": base "Object", variables x, y ("Integer"). */
class IVector2dClass : public zek::CppClassOf<IVector2d, IVector2dClass>
{
public:
    IVector2dClass();
};

} // namespace graphics
