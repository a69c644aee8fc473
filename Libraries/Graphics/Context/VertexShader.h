#pragma once

#include "Zek/Core/Object.h"

namespace graphics
{

//==============================================================================
/**
    Base of the reflected classes that stand for a vertex-shader stage: an object of such a class
    is the root of the stage's shader chain, and its class's "shaderSourceCode" holds the pglsl struct
    of the stage. It holds nothing itself. Like every object it is used by one thread at a time.
*/
class VertexShader : public zek::Object
{
public:
    VertexShader() = default;
};

} // namespace graphics
