/*
 * Keeps a pointer to a named class, apart from the object's own meta-class, and copies, shows,
 * saves and loads it. Copying and loading end in the two-argument setClass, which signals only
 * when the pointer changes. Naming no class is null in memory and a void State when saved, so it
 * survives a round trip.
 */
#include "Zek/Atomic/ClassObject.h"

#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"

namespace zek
{

void ClassObject::setClass (Class* newClass, Notify notify)
{
    if (value == newClass)
        return;

    value = newClass;

    if (notify == Notify::yes)
        changed();
}

bool ClassObject::copyTo (Object& target) const
{
    if (&target == this)
        return true;

    auto* classObject = dynamic_cast<ClassObject*> (&target);

    if (classObject == nullptr)
        return false;

    copyClassTo (target);
    classObject->setClass (value, Notify::yes);
    return true;
}

bool ClassObject::equals (const Object& other) const
{
    auto* classObject = dynamic_cast<const ClassObject*> (&other);
    return classObject != nullptr && classObject->value == value;
}

juce::String ClassObject::toString() const
{
    if (value == nullptr)
        return "< None >";

    return value->getClassExpressionText();
}

juce::String ClassObject::getName() const
{
    // The declaration wins even when a class is named, so a declared variable keeps its label
    // whatever it names.
    if (auto* declaration = getDeclaration())
        return declaration->getFriendlyName();

    if (value != nullptr)
        return value->getName();

    return Object::getName();
}

void ClassObject::exportTo (ObjectExporter& exporter) const
{
    // Naming no class writes nothing: the State stays void, which loads back as none.
    if (value != nullptr)
        exporter.writeClassExpression (*value);
}

bool ClassObject::load (ObjectImporter& importer)
{
    Class* loaded = nullptr;

    // For a void State, an empty text or an unknown name, loaded stays null and the setClass below
    // clears the named class. A failed read returns before that and keeps the old one.
    switch (importer.getStateType())
    {
        case State::Type::string:
        {
            juce::String text;

            if (! importer.readString (text))
                return false;

            // A name the registry does not know loads as none.
            if (text.isNotEmpty())
                loaded = findClass (text);

            break;
        }

        case State::Type::voidType:
            break;

        default:
            if (! importer.readClassExpression (loaded))
                return false;

            break;
    }

    setClass (loaded, Notify::yes);
    return true;
}

//==============================================================================
ClassObjectClass::ClassObjectClass()
    : CppClassOf ({ "Object", false })
{
}

} // namespace zek
