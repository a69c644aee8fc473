#pragma once

#include "Zek/Atomic/AtomicValue.h"
#include "Zek/Core/Class.h"

namespace zek
{

//==============================================================================
/** The on/off value. Its texts are "true" and "false"; its State form is a boolean. */
class Boolean : public Object
{
public:
    explicit Boolean (bool initialValue = false) noexcept : value (initialValue) {}

    bool getValue() const noexcept      { return value; }
    /** Stores the value when it differs, then signals changed() when notify is yes. */
    void setValue (bool newValue, Notify notify = Notify::yes);

    /** Gives a target of this type without class this class, then the target takes this value. */
    bool copyTo (Object& target) const override;
    /** The values are equal. */
    bool equals (const Object& other) const override;
    /** "true" or "false". */
    juce::String toString() const override;
    void exportTo (ObjectExporter& exporter) const override;
    /** A boolean State; another type is reported by the importer and gives false. */
    bool load (ObjectImporter& importer) override;
    /** Also convertible to a bounded number. */
    bool isConvertibleTo (Object& target) override;
    /** A bounded number takes its maximum for true and its minimum for false; otherwise the generic rule. */
    bool assignTo (Object& target) const override;

private:
    bool value;
};

/** The meta-class "Boolean": friendlyName "On/off option", learnable. */
class BooleanClass : public CppClassOf<Boolean, BooleanClass>
{
public:
    BooleanClass();
};

} // namespace zek
