#pragma once

#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "Zek/Core/Object.h"

namespace palvo
{

//==============================================================================
/**
    The attributes of one vertex of a buffer-array geometry as the shaders read them: its class
    carries the snippet "BaseGeometryAttributes.pglsl" (the struct `BaseGeometryAttributes` with
    position, texture coordinate, colour, normal, tangent and bitangent, and
    `fetchBaseGeometryAttributes`, which reads one vertex of 18 floats from a float buffer texture).
    The object itself holds nothing.
*/
class BaseGeometryAttributes : public zek::Object
{
public:
    BaseGeometryAttributes();

    /** The registered meta-class, null while the Renderer library is not built. */
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "BaseGeometryAttributes": base "Object", no variables, the snippet. */
class BaseGeometryAttributesClass : public ShaderClassOf<BaseGeometryAttributes, BaseGeometryAttributesClass>
{ public: BaseGeometryAttributesClass(); };

} // namespace palvo
