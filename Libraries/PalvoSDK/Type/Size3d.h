#pragma once

#include "Zek/Atomic/Boolean.h"
#include "Zek/Container/ObjectOptionValue.h"
#include "PalvoSDK/Type/ComponentClassGenerator.h"

#include <glm/vec3.hpp>

namespace palvo
{

class Size3dClass;

//==============================================================================
/**
    Three extents x, y, z of one number class C, chosen by the size's class Size3d(C), and a linked
    flag. While unlinked the size records its (x, y, z) as the reference; while linked, editing one
    component scales the other two by the reference's proportions (the reference is not updated, so
    repeated edits keep the proportions of the moment the size was linked or last set). Older States
    name the components "width", "height", "length" and the flag "uniform".

    Like every object it is used by one thread at a time.
*/
class Size3d : public zek::Object
{
public:
    /** No components yet (they come with the class), not linked, reference (0, 0, 0). */
    Size3d();
    ~Size3d() override;

    zek::Object* getX() const noexcept          { return x.get(); }
    zek::Object* getY() const noexcept          { return y.get(); }
    zek::Object* getZ() const noexcept          { return z.get(); }
    glm::dvec3 getValues() const noexcept;

    /** Whether editing one component scales the others, a variable of the size. */
    zek::Boolean linked;

    const glm::vec3& getReferenceSize() const noexcept  { return referenceSize; }

    /** Sets the three components (notified, silently for the proportions) and records them as the reference. */
    void setSize (double newX, double newY, double newZ);
    void setSizeFromVec3 (const glm::vec3& size)        { setSize (size.x, size.y, size.z); }
    /** reference = the current (x, y, z) in single precision. */
    void updateReference();
    /** Unlinks, then 1 × 1 × 1. */
    void reset();

    /** The registered meta-class of the plain class, null outside the type library's lifetime. */
    static Size3dClass* getStaticClass() noexcept;

    //==============================================================================
    void setClass (zek::Class* newClass) override;
    /** Another size takes this one's class, components, linked flag and reference. */
    bool copyTo (zek::Object& target) const override;
    bool isConvertibleTo (zek::Object& target) override;
    /** The object model's load, then updateReference() whatever its outcome. */
    bool load (zek::ObjectImporter& importer) override;
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;
    int getNumComponents() const override       { return 3; }
    /** y for 1, z for 2, x for every other index. */
    zek::Object* getComponent (int index) override;
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** A size of the same class is copied into; a graphics::Vector3d takes (x, y, z). */
    bool assignTo (zek::Object& target) const override;
    bool canAssignFrom (const zek::Object& source) const override;
    /** From a graphics::Vector3d: its components in single precision, then linked. */
    bool assignFrom (const zek::Object& source) override;
    bool areChangesAtomic() const override      { return true; }

private:
    zek::ObjectOptionValue x, y, z;
    glm::vec3 referenceSize { 0.0f };
};

/** The abstract plain class "Size3d" ("3D Size"), base of every Size3d(C). */
class Size3dClass : public zek::CppClassOf<Size3d, Size3dClass>
{
public:
    Size3dClass();
};

/** The template "Size3d": one parameter "real"; Size3d(C) derives from the plain class, is named
    "3D Size in <C>" and declares x, y, z (C, default 1) and linked. */
class Size3dClassGenerator : public ComponentClassGenerator
{
public:
    Size3dClassGenerator();

    /** The generated meta-class Size3d(C). */
    using Size3dClass = ComponentGeneratedClass;
};

} // namespace palvo
