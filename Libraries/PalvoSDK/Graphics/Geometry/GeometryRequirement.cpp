/*
 * Turns a class attribute into a list of required property values and tests geometries against
 * that list. Initialising replaces the list; a check then leaves either an empty message or a text
 * saying what is missing, and checkStatus hands that text on to a status. The message is all that
 * is kept of a check, so checkStatus has to be called before the next check replaces it.
 */
#include "PalvoSDK/Graphics/Geometry/GeometryRequirement.h"

#include "PalvoSDK/Graphics/Geometry/Geometry.h"
#include "PalvoSDK/Graphics/Geometry/GeometryProperty.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Network/SuccessStatus.h"

namespace palvo
{

zek::Hook<Geometry* (Geometry&)> GeometryRequirement::decoratedGeometry;

GeometryRequirement::GeometryRequirement() = default;

void GeometryRequirement::initialize (zek::Class* newClass)
{
    // A layer user initialises its requirement again on every preload and whenever its reference
    // changes: what the previous class asked for must not linger, nor be listed twice.
    properties.clear();
    cls = newClass;
    requirement = cls != nullptr ? cls->getAttribute ("geometryRequirement") : zek::StatePtr();
    readProperties();
}

void GeometryRequirement::readProperties()
{
    // The list was cleared before this call, so a class without the attribute ends with no
    // requirement and every geometry passes.
    if (! requirement || requirement->isVoid())
        return;

    auto& context = zek::getCurrentExecutionContext();

    auto readOne = [this, &context] (const zek::StatePtr& name)
    {
        GeometryProperty property;

        if (! zek::loadObjectFromState (property, context, name, false))
            return;

        // The loader reports a name that is no element, then falls back on the first element: such
        // a name asks for nothing.
        if (name->getType() == zek::State::Type::string)
            if (auto* cls = GeometryPropertyClass::getInstance(); cls == nullptr || cls->findElementByName (name->getString()) < 0)
                return;

        if (property.isValid())
            properties.push_back ((juce::int32) property.getValue());
    };

    // A string is one name and a set of variables is a list read in index order; any other type
    // adds no requirement.
    switch (requirement->getType())
    {
        case zek::State::Type::string:
            readOne (requirement);
            break;

        case zek::State::Type::variables:
            for (int i = 0; i < requirement->getNumVariables(); ++i)
                readOne (requirement->getVariableValue (i));
            break;

        default:
            break;
    }
}

bool GeometryRequirement::check (Geometry& geometry, zek::Class* ownerClass)
{
    // A null ownerClass leaves cls null, so the read is tried again at the next call.
    if (cls == nullptr)
        initialize (ownerClass);

    return check (geometry);
}

bool GeometryRequirement::check (Geometry& geometry)
{
    juce::StringArray missing;

    for (auto property : properties)
        if (! geometry.hasProperty (property))
            missing.add (GeometryProperty (property).getElementName());

    if (missing.isEmpty())
    {
        message.clear();
        return true;
    }

    // With A, B and C missing, i = 1 appends ", B" and i = 2, the last, appends " nor C".
    juce::String joined = missing[0];

    for (int i = 1; i < missing.size(); ++i)
        joined << (i == missing.size() - 1 ? " nor " : ", ") << missing[i];

    // Equal only when samplable is the single missing property, since a longer list also holds
    // separators.
    if (joined == GeometryProperty (GeometryProperty::samplable).getElementName())
    {
        auto* sampled = &geometry;

        // A null answer from the hook keeps the geometry itself as the one named.
        if (auto* decorated = decoratedGeometry.callOr (nullptr, geometry))
            sampled = decorated;

        auto* sampledClass = sampled->getClass();
        message = "Random emission is not implemented in geometries of type "
                    + (sampledClass != nullptr ? sampledClass->getName() : juce::String());
    }
    else
    {
        message = "No " + joined + " information in geometry";
    }

    return false;
}

bool GeometryRequirement::checkStatus (zek::SuccessStatus& status) const
{
    // Also empty before the first check, which therefore counts as passed; status is left
    // untouched then.
    if (message.isEmpty())
        return true;

    status.setError (message);
    return false;
}

} // namespace palvo
