#include "Zek/Atomic/StringObject.h"

#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"

namespace zek
{

void StringObject::setValue (const juce::String& newValue, Notify notify)
{
    // Texts compare exactly: a change of letter case is a change.
    if (value == newValue)
        return;

    value = newValue;

    if (notify == Notify::yes)
        changed();
}

juce::String StringObject::getClassName() const
{
    // The compiled name of this class is not the name it is registered under.
    // One shared text, so that class look-ups by this name find it by its address (never
    // destroyed: objects are still asked for their class while statics are torn down).
    static const auto* const registeredName = new juce::String ("String");

    const auto name = Object::getClassName();
    return name == "StringObject" ? *registeredName : name;
}

bool StringObject::copyTo (Object& target) const
{
    if (&target == this)
        return true;

    auto* text = copyTargetOf (*this, target);

    if (text == nullptr)
        return false;

    text->setValue (value, Notify::yes);
    return true;
}

bool StringObject::equals (const Object& other) const
{
    auto* text = dynamic_cast<const StringObject*> (&other);
    return text != nullptr && text->value == value;
}

juce::String StringObject::toString() const
{
    return value;
}

void StringObject::exportTo (ObjectExporter& exporter) const
{
    exporter.writeString (value);
}

bool StringObject::load (ObjectImporter& importer)
{
    juce::String text;

    if (! importer.readString (text))
        return false;

    setValue (text, Notify::yes);
    return true;
}

bool StringObject::canAssignFrom (const Object& source) const
{
    return dynamic_cast<const StringObject*> (&source) != nullptr;
}

bool StringObject::assignFrom (const Object& source)
{
    auto* text = dynamic_cast<const StringObject*> (&source);

    if (text == nullptr)
        return false;

    setValue (text->value, Notify::yes);
    return true;
}

//==============================================================================
StringObjectClass::StringObjectClass()
    : CppClassOf ({ "Object", false, { { "friendlyName", "\"Text\"" }, { "learnable", "true" } } })
{
}

} // namespace zek
