/*
 * Keeps a width and a height, whose number class is chosen at run time, in proportion while they
 * are linked. The sides come into being through the constructor that takes a class or through
 * setClass(); until then they may be null. The shared state is ratio, width over height:
 * variableChanged() derives the other side from it, and updateRatio() recomputes it from the
 * sides. A ratio of 0 means that nothing is to be derived, and silent update has the same effect.
 */
#include "PalvoSDK/Type/Size2d.h"

#include "Graphics/Type/Vector2d.h"
#include "PalvoSDK/Type/NumberComponents.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"

namespace palvo
{

Size2d::Size2d()
{
    linked.setParent (this);
}

Size2d::Size2d (zek::Class* componentClass, double w, double h)
{
    linked.setParent (this);

    if (componentClass != nullptr)
    {
        // release() gives up the number, which the width holder then takes with this object as its
        // parent.
        if (auto number = zek::Number::createWithValue (*componentClass, w))
            width.set (number.release(), this);

        if (auto number = zek::Number::createWithValue (*componentClass, h))
            height.set (number.release(), this);

        // A zero height would divide by zero, so it falls back to 1; 3 × 2 gives 1.5.
        ratio = h != 0.0 ? w / h : 1.0;
        // Comes last so that setClass() finds the sides already filled and keeps their values.
        setClass (zek::getTemplateClass ("Size2d", componentClass));
    }
}

Size2d::~Size2d() = default;

double Size2d::getWidthValue() const noexcept     { return getComponentValue (width.get()); }
double Size2d::getHeightValue() const noexcept    { return getComponentValue (height.get()); }

Size2dClass* Size2d::getStaticClass() noexcept    { return Size2dClass::getInstance(); }

void Size2d::setSize (double w, double h, zek::Notify notify)
{
    // With the ratio at 0, a linked size takes each side as it comes instead of deriving the other.
    ratio = 0.0;
    setComponentValue (width.get(), w, notify);
    // Cleared again because the width's change notification can reach variableChanged(), which may
    // have stored a new ratio.
    ratio = 0.0;
    setComponentValue (height.get(), h, notify);
    updateRatio();
}

void Size2d::updateRatio()
{
    const auto w = getWidthValue();
    const auto h = getHeightValue();

    // A zero side leaves the ratio as it was, so the proportion outlives a passing zero. After
    // setSize() has cleared it, it stays 0 until both sides are nonzero.
    if (w != 0.0 && h != 0.0)
        ratio = w / h;
}

void Size2d::grow (double d, zek::Notify notify)
{
    // The ratio is read for the arguments before setSize() clears it. A 4 × 2 size grown by 1
    // becomes 6 × 3; with a ratio of 0 only the height grows.
    setSize (getWidthValue() + d * ratio, getHeightValue() + d, notify);
}

void Size2d::reset (zek::Notify notify)
{
    linked.setValue (false, notify);
    setSize (1.0, 1.0, notify);
}

double Size2d::getDeclaredMinimum() const
{
    auto* declaration = getDeclaration();
    auto* cls = const_cast<Size2d*> (this)->getClass();

    // Without a class, the declaration is read directly. The result lowestDouble stands for "no
    // minimum", which variableChanged() tests for.
    if (cls == nullptr)
        return declaration != nullptr ? declaration->getRealAttribute ("minimum", zek::lowestDouble) : zek::lowestDouble;

    return cls->getRealAttribute (declaration, "minimum", zek::lowestDouble);
}

//==============================================================================
void Size2d::setClass (zek::Class* newClass)
{
    zek::Object::setClass (newClass);

    // Only missing sides are created, so existing ones keep their own number class when the class
    // changes.
    if (width.isEmpty() || height.isEmpty())
    {
        auto* componentClass = getComponentClass (newClass);
        createComponentIfEmpty (width, componentClass, *this);
        createComponentIfEmpty (height, componentClass, *this);
    }
}

bool Size2d::copyTo (zek::Object& target) const
{
    if (&target == this)
        return true;

    auto* size = dynamic_cast<Size2d*> (&target);

    if (size == nullptr)
        return zek::Object::copyTo (target);

    // Giving the target the class first creates any side it lacks, so there is something to copy
    // into.
    if (auto* cls = const_cast<Size2d*> (this)->getClass())
        size->setClass (cls);

    // Keeps a linked target from deriving its height from the new width before the height itself
    // has been copied.
    const zek::ScopedLoadingState loading (*size);

    if (width.get() != nullptr && size->width.get() != nullptr)
        width->copyTo (*size->width.get());

    if (height.get() != nullptr && size->height.get() != nullptr)
        height->copyTo (*size->height.get());

    size->linked.setValue (linked.getValue());
    size->ratio = ratio;

    // Sides that came out otherwise (amounts converted on the target's own canvas) keep their own
    // proportion, as a conversion after the copy would.
    if (size->getWidthValue() != getWidthValue() || size->getHeightValue() != getHeightValue())
        size->updateRatio();

    return true;
}

bool Size2d::isConvertibleTo (zek::Object& target)
{
    if (dynamic_cast<graphics::Vector2d*> (&target) != nullptr)
        return true;

    return zek::Object::isConvertibleTo (target);
}

void Size2d::exportTo (zek::ObjectExporter& exporter) const
{
    zek::Object::exportTo (exporter);
    // The ratio is a plain member, not an object variable, so it is written by hand;
    // loadVariable() reads it back under the same name.
    exporter.writeRealVariable ("ratio", ratio);
}

bool Size2d::load (zek::ObjectImporter& importer)
{
    if (! zek::Object::load (importer))
        return false;

    // The loaded sides overrule a loaded ratio, except when one of them is zero, in which case the
    // loaded ratio remains.
    updateRatio();
    return true;
}

bool Size2d::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    // The names x, y and uniform are accepted for width, height and linked. A side that does not
    // exist yet falls through to the base class.
    if (name == "x" && width.get() != nullptr)   return importer.importObject (*width.get());
    if (name == "y" && height.get() != nullptr)  return importer.importObject (*height.get());
    if (name == "uniform")                       return importer.importObject (linked);

    if (name == "ratio")
    {
        // Loaded into a temporary, so a failed read leaves the current ratio alone.
        zek::Real value (ratio);

        if (! value.load (importer))
            return false;

        ratio = value.getValue();
        return true;
    }

    return zek::Object::loadVariable (importer, name);
}

zek::Object* Size2d::getComponent (int index)
{
    return index == 0 ? width.get() : height.get();
}

void Size2d::variableChanged (zek::Object& variable, zek::Object&)
{
    // Sides already in proportion need nothing: 6 × 3 with ratio 2 stops here.
    if (getWidthValue() == getHeightValue() * ratio)
        return;

    const auto minimum = getDeclaredMinimum();

    // Both sides are raised to the minimum before the ratio is used, so the other side is derived
    // from a permitted value.
    if (minimum > zek::lowestDouble)
    {
        if (getWidthValue() < minimum)
            setComponentValue (width.get(), minimum);

        if (getHeightValue() < minimum)
            setComponentValue (height.get(), minimum);
    }

    if (! linked.getValue())
    {
        updateRatio();
        return;
    }

    // Also guards the division below against a ratio of 0.
    if (ratio == 0.0 || isInSilentUpdate())
    {
        updateRatio();
        return;
    }

    // The nested change of the other side reaches this function in silent update, which only
    // records the ratio: the proportion is applied once.
    const zek::ScopedLoadingState loading (*this);

    // With ratio 2 and minimum 1, width 6 gives height 3, but width 1 gives max (0.5, 1) = 1: the
    // minimum wins over the proportion. Without a declared minimum, lowestDouble makes the max
    // inert.
    if (&variable == width.get())
        setComponentValue (height.get(), std::max (getWidthValue() / ratio, minimum));
    else if (&variable == height.get())
        setComponentValue (width.get(), std::max (getHeightValue() * ratio, minimum));
}

bool Size2d::assignTo (zek::Object& target) const
{
    if (auto* vector = dynamic_cast<graphics::Vector2d*> (&target))
    {
        // Passing through float rounds to single precision, as assignFrom() does in the other
        // direction.
        vector->x.setValue ((double) (float) getWidthValue());
        vector->y.setValue ((double) (float) getHeightValue());
        return true;
    }

    return zek::Object::assignTo (target);
}

bool Size2d::canAssignFrom (const zek::Object& source) const
{
    return dynamic_cast<const graphics::Vector2d*> (&source) != nullptr;
}

bool Size2d::assignFrom (const zek::Object& source)
{
    auto* vector = dynamic_cast<const graphics::Vector2d*> (&source);

    if (vector == nullptr)
        return false;

    // Going through setSize() lets both components arrive as given, even when the sides are
    // linked.
    setSize ((double) (float) vector->x.getValue(), (double) (float) vector->y.getValue());
    return true;
}

//==============================================================================
Size2dClass::Size2dClass()
    : CppClassOf ({ "Object", true, { { "friendlyName", "\"2D Size\"" } } })
{
}

namespace
{
    const ComponentTemplate size2dTemplate
    {
        "Size2d", "2D Size in %1",
        { { "width", "real", nullptr }, { "height", "real", nullptr }, { "linked", "Boolean", nullptr } },
        [] () -> zek::Object* { return new Size2d(); },
        [] (zek::Object& object, int k) -> zek::Object*
        {
            auto* size = dynamic_cast<Size2d*> (&object);

            if (size == nullptr)
                return nullptr;

            // The indices follow the order of the component list above: 0 width, 1 height,
            // anything else linked. Reordering that list means changing this line too.
            return k == 0 ? size->getWidth() : (k == 1 ? size->getHeight() : &size->linked);
        }
    };
}

Size2dClassGenerator::Size2dClassGenerator() : ComponentClassGenerator (size2dTemplate) {}

} // namespace palvo
