/*
 * Supplies the default parts of the custom shader interface; the names are appended after those
 * already in the list.
 */
#include "Graphics/Context/CustomShaderInterface.h"

namespace graphics
{

CustomShaderInterface::CustomShaderInterface() = default;

CustomShaderInterface::~CustomShaderInterface() = default;

void CustomShaderInterface::appendInterfaceNames (juce::StringArray& names)
{
    names.add ("FunctionShape");
    names.add ("Texture");
    names.add ("DirectionalMap");
}

} // namespace graphics
