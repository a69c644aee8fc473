#pragma once

#include "Zek/Atomic/SourceCode.h"

namespace graphics
{

//==============================================================================
/**
    The source text of a shader: a source-code value that the shader engine compiles. It is never
    shown among parameters. The shader layer reads and compiles it; here it is only the value.
*/
class ShaderSourceCode : public zek::SourceCode
{
public:
    ShaderSourceCode();
    explicit ShaderSourceCode (const juce::String& source);
};

/** The meta-class "ShaderSourceCode" (base "SourceCode", displayInParameters false). */
class ShaderSourceCodeClass : public zek::CppClassOf<ShaderSourceCode, ShaderSourceCodeClass>
{
public:
    ShaderSourceCodeClass();
};

} // namespace graphics
