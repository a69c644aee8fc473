#pragma once

#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "Zek/Core/Object.h"

namespace palvo
{

//==============================================================================
/**
    What the vertex stage of a full-frame pass hands the encoders' fragment stages: its class carries
    the snippet "EncoderVertexToFragmentAttributes.pglsl" (the struct
    `EncoderVertexToFragmentAttributes`: clip-space position and texture coordinate). The object
    itself holds nothing.
*/
class EncoderVertexToFragmentAttributes : public zek::Object
{
public:
    EncoderVertexToFragmentAttributes();

    /** The registered meta-class, null while the PixelEncoder library is not built. */
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "EncoderVertexToFragmentAttributes": base "Object", no variables, the snippet. */
class EncoderVertexToFragmentAttributesClass
    : public ShaderClassOf<EncoderVertexToFragmentAttributes, EncoderVertexToFragmentAttributesClass>
{ public: EncoderVertexToFragmentAttributesClass(); };

} // namespace palvo
