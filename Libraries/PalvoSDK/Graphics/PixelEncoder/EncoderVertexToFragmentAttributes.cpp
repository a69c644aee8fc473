/*
 * Builds the meta-class from the generated snippet header and the base name "Object"; the
 * instance's own constructor adds nothing, since the struct exists only in shader code.
 */
#include "PalvoSDK/Graphics/PixelEncoder/EncoderVertexToFragmentAttributes.h"

#include "PalvoSDK/StaticClass.h"

#include "EncoderVertexToFragmentAttributes.pglsl.h"

namespace palvo
{

EncoderVertexToFragmentAttributes::EncoderVertexToFragmentAttributes() = default;

PALVO_DEFINE_STATIC_CLASS (EncoderVertexToFragmentAttributes)

EncoderVertexToFragmentAttributesClass::EncoderVertexToFragmentAttributesClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (EncoderVertexToFragmentAttributes), { "Object", false })
{
}

} // namespace palvo
