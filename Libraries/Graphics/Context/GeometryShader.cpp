#include "Graphics/Context/GeometryShader.h"

#include "Graphics/Type/GeometryType.h"
#include "Zek/Core/Class.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/State.h"

namespace graphics
{

int GeometryShader::getInputGeometryType()
{
    return readGeometryTypeAttribute (getClass(), "inputGeometryType");
}

int GeometryShader::getOutputGeometryType()
{
    return readGeometryTypeAttribute (getClass(), "outputGeometryType");
}

int GeometryShader::readGeometryTypeAttribute (zek::Class* objectClass, const juce::String& attributeName)
{
    const auto text = objectClass != nullptr ? objectClass->getStringAttribute (attributeName, {}) : juce::String();

    // The text is loaded as the State of an enumeration, as a document would set it: an unknown
    // name leaves points and reports why.
    GeometryType type (GeometryType::points);
    if (text.isEmpty())
        return (int) type.getValue();

    zek::loadObjectFromState (type, zek::getCurrentExecutionContext(), zek::makeState (text), false);
    return (int) type.getValue();
}

} // namespace graphics
