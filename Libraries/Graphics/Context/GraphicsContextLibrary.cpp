/*
 * Keeps one table of class registrations and passes it to the library base on construction and
 * again on destruction. A class stands in the table after the classes its variables name:
 * identifiers, loads and outputs come before the card, and the card before the report.
 */
#include "Graphics/Context/GraphicsContextLibrary.h"

#include "Graphics/Context/GraphicsContext.h"
#include "Graphics/Context/ShaderSourceCode.h"
#include "Graphics/Context/ShaderStageClasses.h"
#include "Graphics/Type/GraphicsContextProperties.h"

namespace graphics
{

namespace
{
    /** In registration order; removal walks it backwards. */
    const zek::LibraryRegistration contextRegistrations[] =
    {
        zek::registerClass<VertexShaderClass> ("VertexShader"),
        zek::registerClass<GeometryShaderClass> ("GeometryShader"),
        zek::registerClass<FragmentShaderClass> ("FragmentShader"),
        zek::registerClass<GraphicsOutputPropertiesClass> ("GraphicsOutputProperties"),
        zek::registerClass<GraphicsCardPerformancesClass> ("GraphicsCardPerformances"),
        zek::registerClass<GraphicsCardIdentifiersClass> ("GraphicsCardIdentifiers"),
        zek::registerClass<GraphicsCardPropertiesClass> ("GraphicsCardProperties"),
        zek::registerClass<GraphicsContextPropertiesClass> ("GraphicsContextProperties"),
        zek::registerClass<GraphicsContextClass> ("GraphicsContext"),
        zek::registerClass<ShaderSourceCodeClass> ("ShaderSourceCode"),
    };
}

GraphicsContextLibrary::GraphicsContextLibrary()
{
    addRegistrations (contextRegistrations);
}

GraphicsContextLibrary::~GraphicsContextLibrary()
{
    // Takes the same table as the constructor, so an entry added to it is also removed here
    // without a second edit.
    removeRegistrations (contextRegistrations);
}

} // namespace graphics
