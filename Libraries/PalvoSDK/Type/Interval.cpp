/*
 * Keeps a numeric range in two forms at once, center with size and begin with end, and recomputes
 * one form when the other is edited. The four components are created from the component class,
 * either by the constructor that takes values or by setClass. Edits arrive in variableChanged,
 * which first corrects the edited component and then derives the other form from it. Loading and
 * setBeginEnd treat begin and end as the source and derive center and size from them. A
 * two-component vector can be read from or written to the range as (begin, end).
 */
#include "PalvoSDK/Type/Interval.h"

#include "Graphics/Type/Vector2d.h"
#include "PalvoSDK/Type/NumberComponents.h"
#include "Zek/Core/AttributesHost.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/State.h"

namespace palvo
{

namespace
{
    zek::Class* getDifferenceClass (zek::Class* componentClass)
    {
        return componentClass != nullptr ? componentClass->getClassAttribute ("diff", componentClass) : nullptr;
    }

    // Leaves the holder empty when the class is null or no number could be created from it.
    // Otherwise the holder takes over the new number, with the interval as owner.
    void setHeld (zek::ObjectOptionValue& holder, zek::Class* cls, double value, zek::Object& owner)
    {
        if (cls == nullptr)
            return;

        if (auto number = zek::Number::createWithValue (*cls, value))
        {
            holder.set (number.release(), &owner);
            setComponentValue (holder.get(), value);
        }
    }

    double getNumberBound (const zek::Object* component, bool maximum)
    {
        // A component that is null or not a zek::Number counts as unbounded, so the limits in
        // variableChanged do not move ordinary finite values.
        auto* number = dynamic_cast<const zek::Number*> (component);

        if (number == nullptr)
            return maximum ? zek::highestDouble : zek::lowestDouble;

        return maximum ? number->getMaximum() : number->getMinimum();
    }
}

Interval::Interval() = default;

Interval::Interval (zek::Class* componentClass, double centerValue, double sizeValue, double beginValue, double endValue)
{
    setHeld (center, componentClass, centerValue, *this);
    setHeld (size, getDifferenceClass (componentClass), sizeValue, *this);
    setHeld (begin, componentClass, beginValue, *this);
    setHeld (end, componentClass, endValue, *this);
}

Interval::~Interval() = default;

double Interval::getCenterValue() const noexcept   { return getComponentValue (center.get()); }
double Interval::getSizeValue() const noexcept     { return getComponentValue (size.get()); }
double Interval::getBeginValue() const noexcept    { return getComponentValue (begin.get()); }
double Interval::getEndValue() const noexcept      { return getComponentValue (end.get()); }

IntervalClass* Interval::getStaticClass() noexcept  { return IntervalClass::getInstance(); }

void Interval::updateBeginEnd()
{
    // Both values are read before the first write, so nothing that writing begin sets off can
    // alter the input for end. Center 4 and size 4 give begin 2 and end 6.
    const auto c = getCenterValue(), s = getSizeValue();
    setComponentValue (begin.get(), c - s * 0.5);
    setComponentValue (end.get(), c + s * 0.5);
}

void Interval::updateCenterSize()
{
    const auto b = getBeginValue(), e = getEndValue();
    setComponentValue (size.get(), e - b);
    setComponentValue (center.get(), (b + e) * 0.5);
}

void Interval::setBeginEnd (double b, double e)
{
    // Equal values return before the loading scope opens, so a repeated call writes nothing.
    if (b == getBeginValue() && e == getEndValue())
        return;

    // Begin and end are written first because updateCenterSize reads them back. The order of b and
    // e is not checked here: the caller has to pass b no greater than e.
    const zek::ScopedLoadingState loading (*this);
    setComponentValue (begin.get(), b);
    setComponentValue (end.get(), e);
    updateCenterSize();
}

void Interval::reset()
{
    const zek::ScopedLoadingState loading (*this);
    setComponentValue (center.get(), 0.5);
    setComponentValue (size.get(), 1.0);
    setComponentValue (begin.get(), 0.0);
    setComponentValue (end.get(), 1.0);
}

double Interval::normalize (double value, bool clamp) const
{
    // Divides by the stored size, not by end - begin, so both forms must agree when this is
    // called. In the range 2 to 6 the value 5 gives 0.75, and 8 gives 1.5, or 1 when clamped.
    const auto result = (value - getBeginValue()) / getSizeValue();
    return clamp ? juce::jlimit (0.0, 1.0, result) : result;
}

//==============================================================================
void Interval::setClass (zek::Class* newClass)
{
    zek::Object::setClass (newClass);

    // An interval built with values already holds its components and keeps them. One built empty
    // gets them here, size from the difference class and the other three from the component class
    // itself.
    if (center.isEmpty() || size.isEmpty() || begin.isEmpty() || end.isEmpty())
    {
        auto* componentClass = getComponentClass (newClass);
        createComponentIfEmpty (center, componentClass, *this);
        createComponentIfEmpty (size, getDifferenceClass (componentClass), *this);
        createComponentIfEmpty (begin, componentClass, *this);
        createComponentIfEmpty (end, componentClass, *this);
    }
}

bool Interval::isConvertibleTo (zek::Object& target)
{
    return dynamic_cast<graphics::Vector2d*> (&target) != nullptr || zek::Object::isConvertibleTo (target);
}

bool Interval::load (zek::ObjectImporter& importer)
{
    const auto result = zek::Object::load (importer);
    // Begin and end win over a stored center and size: begin 0 and end 4 give center 2 and size 4
    // whatever the State said about those two.
    updateCenterSize();
    return result;
}

bool Interval::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    // Without a held component the old name falls through to the object model's own handling.
    if (name == "x" && begin.get() != nullptr)  return importer.importObject (*begin.get());
    if (name == "y" && end.get() != nullptr)    return importer.importObject (*end.get());
    if (name == "uniform")                      return true;

    return zek::Object::loadVariable (importer, name);
}

zek::Object* Interval::getComponent (int index)
{
    return index == 0 ? begin.get() : end.get();
}

void Interval::variableChanged (zek::Object& variable, zek::Object&)
{
    // Changes made during a silent update are not corrected here, so code that writes a component
    // that way must bring the other form in step itself, as setBeginEnd and reset do.
    if (isInSilentUpdate())
        return;

    const bool centerChanged = &variable == center.get();
    const bool sizeChanged = &variable == size.get();
    const bool beginChanged = &variable == begin.get();
    const bool endChanged = &variable == end.get();

    if (! (centerChanged || sizeChanged || beginChanged || endChanged))
        return;

    const zek::ScopedLoadingState loading (*this);
    // The limits come from the center component and apply to the whole range; the bounds of begin
    // and end are not consulted here.
    const auto maximum = getNumberBound (center.get(), true);
    const auto minimum = getNumberBound (center.get(), false);

    // Begin and end still hold their values from before an edit of center or size, so this
    // normally concerns an edited begin or end. In the range 2 to 6, a begin moved to 9 stops at
    // 6, and the update below then gives size 0 and center 6.
    if (getBeginValue() > getEndValue())
    {
        if (beginChanged)
            setComponentValue (begin.get(), getEndValue());
        else if (endChanged)
            setComponentValue (end.get(), getBeginValue());
    }
    else if (centerChanged)
    {
        // Moving the center keeps the size and pushes the range back inside. With bounds 0 to 1
        // and size 0.5, a center of 0.9 would end at 1.15, so it becomes 0.75 and the range 0.5 to
        // 1.
        const auto half = getSizeValue() / 2.0;
        const auto c = getCenterValue();

        if (c + half > maximum)
            setComponentValue (center.get(), maximum - half);
        else if (c - half < minimum)
            setComponentValue (center.get(), minimum + half);
    }
    else if (sizeChanged)
    {
        // Here the center stays and the size gives way. With bounds 0 to 1 and center 0.75, a size
        // of 1 would end at 1.25, so it shrinks to 0.5. The size is read again for the minimum, so
        // the second test sees the result of the first.
        const auto c = getCenterValue();

        if (c + getSizeValue() / 2.0 > maximum)
            setComponentValue (size.get(), 2.0 * (maximum - c));

        if (c - getSizeValue() / 2.0 < minimum)
            setComponentValue (size.get(), 2.0 * (c - minimum));
    }

    // The form that was edited, after its correction, is the source; deriving in the other
    // direction would undo the edit.
    if (centerChanged || sizeChanged)
        updateBeginEnd();
    else
        updateCenterSize();
}

bool Interval::assignTo (zek::Object& target) const
{
    if (auto* vector = dynamic_cast<graphics::Vector2d*> (&target))
    {
        vector->x.setValue (getBeginValue());
        vector->y.setValue (getEndValue());
        return true;
    }

    return zek::Object::assignTo (target);
}

bool Interval::canAssignFrom (const zek::Object& source) const
{
    // The same type test as in assignFrom, so a source accepted here is not refused there.
    return dynamic_cast<const graphics::Vector2d*> (&source) != nullptr;
}

bool Interval::assignFrom (const zek::Object& source)
{
    auto* vector = dynamic_cast<const graphics::Vector2d*> (&source);

    if (vector == nullptr)
        return false;

    // Each end goes through the edit rules. Moving the begin first past the current end would stop
    // it there, so that (4, 6) assigned to [1, 2] gave [2, 6]: the end moves first in that case.
    const auto newBegin = vector->x.getValue(), newEnd = vector->y.getValue();

    // When the range moves down, begin goes first: [4, 6] taking (1, 2) sets begin to 1 and then
    // end to 2, which no longer lies below begin.
    if (newBegin > getEndValue())
    {
        setComponentValue (end.get(), newEnd);
        setComponentValue (begin.get(), newBegin);
    }
    else
    {
        setComponentValue (begin.get(), newBegin);
        setComponentValue (end.get(), newEnd);
    }

    return true;
}

//==============================================================================
IntervalClass::IntervalClass() : CppClassOf ({ "Object", true }) {}

namespace
{
    const ComponentTemplate intervalTemplate
    {
        "Interval", "%1 Interval",
        { { "center", "real", "0.5" }, { "size", "real:diff", "1.0" }, { "begin", "real", nullptr }, { "end", "real", "1.0" } },
        [] () -> zek::Object* { return new Interval(); },
        [] (zek::Object& object, int k) -> zek::Object*
        {
            auto* interval = dynamic_cast<Interval*> (&object);

            if (interval == nullptr)
                return nullptr;

            // The order must match the entries of the template above, since k indexes both: 0 is
            // center, 1 size, 2 begin and 3 end. No other k is valid.
            zek::Object* const variables[] = { interval->getCenter(), interval->getSize(), interval->getBegin(), interval->getEnd() };
            return variables[k];
        }
    };
}

IntervalClassGenerator::IntervalClassGenerator() : ComponentClassGenerator (intervalTemplate) {}

} // namespace palvo
