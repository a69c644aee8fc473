#pragma once

#include "Zek/Atomic/Integer.h"

#include <glm/vec3.hpp>

namespace graphics
{

//==============================================================================
/**
    A 3-component vector of 32-bit signed integers (x, y, z), for pixel positions, sizes and counts
    that the renderers read as a glm integer vector. Its text is its components' texts joined by
    spaces ("1 2 3").

    Like every object it is used by one thread at a time.
*/
class IVector3d : public zek::Object
{
public:
    /** All components 0. */
    IVector3d();
    /** All components equal to value. */
    explicit IVector3d (juce::int32 value);
    IVector3d (juce::int32 x, juce::int32 y, juce::int32 z);
    explicit IVector3d (const glm::ivec3& vector);

    /** The components, variables of this object in this order. */
    zek::Integer x, y, z;

    /** The components as a glm vector. */
    glm::ivec3 getVector() const noexcept    { return { x.getValue(), y.getValue(), z.getValue() }; }
    /** Sets every component, each signalling its own change when it differs and notify is yes. */
    void setVector (const glm::ivec3& vector, zek::Notify notify = zek::Notify::yes);

    //==============================================================================
    /** Each component of the target takes this one's class and value. */
    bool copyTo (zek::Object& target) const override;
    /** True for an integer 3-vector whose components are all equal to these. */
    bool equals (const zek::Object& other) const override;
    juce::String toString() const override;
    int getNumComponents() const override      { return 3; }
    /** The component at index (0 = x ...); an index out of range gives x. */
    zek::Object* getComponent (int index) override;
};

/** The meta-class "IVector3d": base "Object", variables x, y, z ("Integer"). */
class IVector3dClass : public zek::CppClassOf<IVector3d, IVector3dClass>
{
public:
    IVector3dClass();
};

} // namespace graphics
