#pragma once

#include "Graphics/Context/VertexShader.h"
#include "PalvoSDK/GeneratedLibraryUnit.h"

namespace palvo
{

//==============================================================================
/**
    The vertex stage of full-frame passes: its snippet "Simple2dVertexShader.pglsl" reads a position
    over the unit square with its origin at the top left and y down, places it so that the square
    covers the whole target ((0, 0) at clip (-1, 1), (1, 1) at (1, -1)) and hands the position on
    as the texture coordinate. Holds nothing.
*/
class Simple2dVertexShader : public graphics::VertexShader
{
public:
    Simple2dVertexShader();

    /** The registered meta-class, null while the Renderer library is not built. */
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "Simple2dVertexShader": base "VertexShader", no variables, the snippet. */
class Simple2dVertexShaderClass : public ShaderClassOf<Simple2dVertexShader, Simple2dVertexShaderClass>
{ public: Simple2dVertexShaderClass(); };

} // namespace palvo
