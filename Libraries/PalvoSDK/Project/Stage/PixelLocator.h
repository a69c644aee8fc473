#pragma once

#include "PalvoSDK/GeneratedLibraryUnit.h"

namespace palvo
{

//==============================================================================
/** A shader object with which a stage display's colorizer finds the 3D position that a pixel shows
    ("PixelLocator.pglsl", an interface: its kinds say where a position comes from). No variables. */
class PixelLocator : public zek::Object
{
public:
    PixelLocator();
    ~PixelLocator() override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "PixelLocator": base "Object", its shader source. */
class PixelLocatorClass : public ShaderClassOf<PixelLocator, PixelLocatorClass>
{ public: PixelLocatorClass(); };

} // namespace palvo
