#pragma once

#include "PalvoSDK/Layer/Texture/ModifiedTexture.h"

namespace palvo
{

//==============================================================================
/** The input mixed with `modifiedTexture` ("WeakPointer(Texture)", empty at construction), read at
    the same coordinates, by the mask's strength (snippet "SimpleModifiedTexture.pglsl"). */
class SimpleModifiedTexture : public ModifiedTexture
{
public:
    SimpleModifiedTexture();
    ~SimpleModifiedTexture() override;

    zek::WeakPointer<Texture> modifiedTexture;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "SimpleModifiedTexture": base "ModifiedTexture", `modifiedTexture`. */
class SimpleModifiedTextureClass : public ShaderClassOf<SimpleModifiedTexture, SimpleModifiedTextureClass>
{ public: SimpleModifiedTextureClass(); };

} // namespace palvo
