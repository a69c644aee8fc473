/*
 * Keeps three number components in proportion while a size is linked. Single edits arrive in
 * variableChanged, which either records the current values in referenceSize (unlinked) or rescales
 * the two other components from it (linked). Writes that set several components at once run under
 * a ScopedLoadingState, so that handler ignores them and the writer settles the reference itself.
 * The components exist only after setClass has run, so copying sets the target's class before its
 * values.
 */
#include "PalvoSDK/Type/Size3d.h"

#include "Graphics/Type/Vector3d.h"
#include "PalvoSDK/Type/NumberComponents.h"
#include "Zek/Core/AttributesHost.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/State.h"

namespace palvo
{

Size3d::Size3d()
{
    linked.setParent (this);
}

Size3d::~Size3d() = default;

glm::dvec3 Size3d::getValues() const noexcept
{
    return { getComponentValue (x.get()), getComponentValue (y.get()), getComponentValue (z.get()) };
}

Size3dClass* Size3d::getStaticClass() noexcept    { return Size3dClass::getInstance(); }

void Size3d::setSize (double newX, double newY, double newZ)
{
    // Without this scope a linked size would rescale after each line: from reference (1, 1, 1),
    // setting (2, 3, 4) would pass through (2, 2, 2) and (3, 3, 3) and end at (4, 4, 4).
    const zek::ScopedLoadingState loading (*this);
    setComponentValue (x.get(), newX);
    setComponentValue (y.get(), newY);
    setComponentValue (z.get(), newZ);
    // Takes the arguments, whereas updateReference() reads the components back.
    referenceSize = { (float) newX, (float) newY, (float) newZ };
}

void Size3d::updateReference()
{
    referenceSize = glm::vec3 (getValues());
}

void Size3d::reset()
{
    const zek::ScopedLoadingState loading (*this);
    linked.setValue (false);
    setSize (1.0, 1.0, 1.0);
}

//==============================================================================
void Size3d::setClass (zek::Class* newClass)
{
    zek::Object::setClass (newClass);

    // Once all three components exist, setting another class leaves this block out and makes no
    // new ones.
    if (x.isEmpty() || y.isEmpty() || z.isEmpty())
    {
        auto* componentClass = getComponentClass (newClass);

        for (auto* holder : { &x, &y, &z })
            createComponentIfEmpty (*holder, componentClass, *this);
    }
}

bool Size3d::copyTo (zek::Object& target) const
{
    if (&target == this)
        return true;

    auto* size = dynamic_cast<Size3d*> (&target);

    if (size == nullptr)
        return zek::Object::copyTo (target);

    // Comes first because setting the class makes the components that setSize() then fills. A
    // source without a class leaves the target's class alone.
    if (auto* cls = const_cast<Size3d*> (this)->getClass())
        size->setClass (cls);

    const zek::ScopedLoadingState loading (*size);
    const auto values = getValues();
    size->setSize (values.x, values.y, values.z);
    size->linked.setValue (linked.getValue());
    // Replaces the reference setSize() has just recorded, since a linked source may differ from
    // it. With reference (1, 2, 3) and x edited to 0 the sides are (0, 0, 0); the copy still turns
    // x = 2 into (2, 4, 6).
    size->referenceSize = referenceSize;
    return true;
}

bool Size3d::isConvertibleTo (zek::Object& target)
{
    if (dynamic_cast<graphics::Vector3d*> (&target) != nullptr)
        return true;

    return zek::Object::isConvertibleTo (target);
}

bool Size3d::load (zek::ObjectImporter& importer)
{
    const auto result = zek::Object::load (importer);
    // The reference is not a declared variable, so it is rebuilt from whatever components were
    // loaded.
    updateReference();
    return result;
}

bool Size3d::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    // A component not made yet is skipped, and its older name goes to the object model like an
    // unknown one.
    if (name == "width" && x.get() != nullptr)     return importer.importObject (*x.get());
    if (name == "height" && y.get() != nullptr)    return importer.importObject (*y.get());
    if (name == "length" && z.get() != nullptr)    return importer.importObject (*z.get());
    if (name == "uniform")                         return importer.importObject (linked);

    return zek::Object::loadVariable (importer, name);
}

zek::Object* Size3d::getComponent (int index)
{
    return index == 1 ? y.get() : (index == 2 ? z.get() : x.get());
}

void Size3d::variableChanged (zek::Object& variable, zek::Object&)
{
    // Ends the handler for writes made inside a loading scope, including the ones it makes itself
    // below.
    if (isInSilentUpdate())
        return;

    // The writes in follow notify this object again; the scope keeps them from rescaling in turn.
    const zek::ScopedLoadingState loading (*this);

    if (! linked.getValue())
    {
        // Also reached when linked itself is switched off, so the size of that moment becomes the
        // reference.
        updateReference();
        return;
    }

    const glm::dvec3 reference (referenceSize);
    const auto values = getValues();

    // Scales the two other components by the reference's proportions; a zero reference component
    // on the edited axis has none to scale by and records the new size instead.
    auto follow = [&] (double edited, double referenceEdited, zek::Object* first, double referenceFirst,
                       zek::Object* second, double referenceSecond)
    {
        if (referenceEdited == 0.0)
        {
            updateReference();
            return;
        }

        // Scales from the reference, not from the previous values, so rounding does not build up
        // over repeated edits. With reference (1, 2, 4), editing y to 3 gives x = 1 × 3 / 2 = 1.5
        // and z = 4 × 3 / 2 = 6.
        setComponentValue (first, referenceFirst * edited / referenceEdited);
        setComponentValue (second, referenceSecond * edited / referenceEdited);
    };

    // Switching linked on matches no branch: components and reference stay, and the proportions
    // recorded last apply from then on.
    if (&variable == x.get())
        follow (values.x, reference.x, y.get(), reference.y, z.get(), reference.z);
    else if (&variable == y.get())
        follow (values.y, reference.y, x.get(), reference.x, z.get(), reference.z);
    else if (&variable == z.get())
        follow (values.z, reference.z, x.get(), reference.x, y.get(), reference.y);
}

bool Size3d::assignTo (zek::Object& target) const
{
    // Only the identical class is copied, because copyTo() would also change the target's class; a
    // size of another class falls through to the object model.
    if (auto* size = dynamic_cast<Size3d*> (&target); size != nullptr
          && size->getClass() == const_cast<Size3d*> (this)->getClass())
        return copyTo (target);

    if (auto* vector = dynamic_cast<graphics::Vector3d*> (&target))
    {
        const auto values = getValues();
        vector->setComponents (values.x, values.y, values.z);
        return true;
    }

    return zek::Object::assignTo (target);
}

bool Size3d::canAssignFrom (const zek::Object& source) const
{
    return dynamic_cast<const graphics::Vector3d*> (&source) != nullptr;
}

bool Size3d::assignFrom (const zek::Object& source)
{
    auto* vector = dynamic_cast<const graphics::Vector3d*> (&source);

    if (vector == nullptr)
        return false;

    // Records the vector as the reference before linking, so later edits keep the vector's
    // proportions.
    setSizeFromVec3 (vector->getVector());
    linked.setValue (true);
    return true;
}

//==============================================================================
Size3dClass::Size3dClass()
    : CppClassOf ({ "Object", true, { { "friendlyName", "\"3D Size\"" } } })
{
}

namespace
{
    const ComponentTemplate size3dTemplate
    {
        "Size3d", "3D Size in %1",
        { { "x", "real", "1.0" }, { "y", "real", "1.0" }, { "z", "real", "1.0" }, { "linked", "Boolean", nullptr } },
        [] () -> zek::Object* { return new Size3d(); },
        [] (zek::Object& object, int k) -> zek::Object*
        {
            auto* size = dynamic_cast<Size3d*> (&object);

            if (size == nullptr)
                return nullptr;

            // The index k follows the order of the variable list above, so both must change
            // together.
            zek::Object* const variables[] = { size->getX(), size->getY(), size->getZ(), &size->linked };
            return variables[k];
        }
    };
}

Size3dClassGenerator::Size3dClassGenerator() : ComponentClassGenerator (size3dTemplate) {}

} // namespace palvo
