#pragma once

#include "Zek/Atomic/Real.h"

#include <glm/vec2.hpp>

namespace graphics
{

//==============================================================================
/**
    A 2D vector of reals (x, y): positions and anchors in normalised coordinates, offsets, scales.
    Renderers read it in single precision (getVector). Its text is "x y", each written as a Real
    writes itself; a State that is a single real sets both components.

    Like every object it is used by one thread at a time.
*/
class Vector2d : public zek::Object
{
public:
    /** (0, 0). */
    Vector2d();
    /** (value, value). */
    explicit Vector2d (double value);
    Vector2d (double x, double y);
    explicit Vector2d (const glm::vec2& vector);

    /** The components, variables of this object in this order. */
    zek::Real x, y;

    /** The components in single precision. */
    glm::vec2 getVector() const noexcept    { return { (float) x.getValue(), (float) y.getValue() }; }
    /** Sets both components, each signalling its own change when it differs and notify is yes. */
    void setVector (const glm::vec2& vector, zek::Notify notify = zek::Notify::yes);

    //==============================================================================
    /** Each component of the target takes this one's class and value. */
    bool copyTo (zek::Object& target) const override;
    /** True for a Vector2d whose components equal these. */
    bool equals (const zek::Object& other) const override;
    /** "x y". */
    juce::String toString() const override;
    /** A real State sets both components (notified); any other State loads by variables. */
    bool load (zek::ObjectImporter& importer) override;
    int getNumComponents() const override      { return 2; }
    /** x for index 0, y for every other index. */
    zek::Object* getComponent (int index) override;
};

/** The meta-class "Vector2d": base "Object", learnable, nine presets (center, the four sides and
    the four corners of the unit square, y pointing down); variables x, y ("Real"). */
class Vector2dClass : public zek::CppClassOf<Vector2d, Vector2dClass>
{
public:
    Vector2dClass();
};

} // namespace graphics
