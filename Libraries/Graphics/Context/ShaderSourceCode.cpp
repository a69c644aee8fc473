#include "Graphics/Context/ShaderSourceCode.h"

namespace graphics
{

ShaderSourceCode::ShaderSourceCode() : ShaderSourceCode (juce::String()) {}

ShaderSourceCode::ShaderSourceCode (const juce::String& source) : SourceCode (source)
{
    // The text bases take no class; before the library is loaded the class is found later by the
    // type name, which is the registered one.
    if (auto* cls = ShaderSourceCodeClass::getInstance())
        setClass (cls);
}

ShaderSourceCodeClass::ShaderSourceCodeClass()
    : CppClassOf ({ "SourceCode", false, { { "displayInParameters", "false" } } })
{
}

} // namespace graphics
