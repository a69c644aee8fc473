#pragma once

#include "Zek/Atomic/Integer.h"

#include <glm/vec4.hpp>

namespace graphics
{

//==============================================================================
/**
    A 4-component vector of 32-bit signed integers (x, y, z, w), for pixel positions, sizes and counts
    that the renderers read as a glm integer vector. Its text is its components' texts joined by
    spaces ("1 2 3 4").

    Like every object it is used by one thread at a time.
*/
class IVector4d : public zek::Object
{
public:
    /** All components 0. */
    IVector4d();
    /** All components equal to value. */
    explicit IVector4d (juce::int32 value);
    IVector4d (juce::int32 x, juce::int32 y, juce::int32 z, juce::int32 w);
    explicit IVector4d (const glm::ivec4& vector);

    /** The components, variables of this object in this order. */
    zek::Integer x, y, z, w;

    /** The components as a glm vector. */
    glm::ivec4 getVector() const noexcept    { return { x.getValue(), y.getValue(), z.getValue(), w.getValue() }; }
    /** Sets every component, each signalling its own change when it differs and notify is yes. */
    void setVector (const glm::ivec4& vector, zek::Notify notify = zek::Notify::yes);

    //==============================================================================
    /** Each component of the target takes this one's class and value. */
    bool copyTo (zek::Object& target) const override;
    /** True for an integer 4-vector whose components are all equal to these. */
    bool equals (const zek::Object& other) const override;
    juce::String toString() const override;
    int getNumComponents() const override      { return 4; }
    /** The component at index (0 = x ...); an index out of range gives x. */
    zek::Object* getComponent (int index) override;
};

/** The meta-class "IVector4d": base "Object", variables x, y, z, w ("Integer"). */
class IVector4dClass : public zek::CppClassOf<IVector4d, IVector4dClass>
{
public:
    IVector4dClass();
};

} // namespace graphics
