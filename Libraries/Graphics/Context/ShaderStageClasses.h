#pragma once

#include "Graphics/Context/GeometryShader.h"
#include "Zek/Core/Class.h"

namespace graphics
{

//==============================================================================
/*
    The meta-classes of the three shader stages that a renderer hands to the graphics context: a
    vertex, a geometry and a fragment shader. They are registered here, with the graphics context,
    so that declarations can name them; the shaders themselves belong to the shader layer, which
    derives them. All three are abstract (base "Object"): creating one by name gives nothing.
*/

/** The abstract meta-class "VertexShader". */
class VertexShaderClass : public zek::CppClassOf<zek::Object, VertexShaderClass>
{
public:
    VertexShaderClass() : CppClassOf ({ "Object", true }) {}
};

/** The abstract meta-class "GeometryShader"; its concrete subclasses are GeometryShader objects. */
class GeometryShaderClass : public zek::CppClassOf<GeometryShader, GeometryShaderClass>
{
public:
    GeometryShaderClass() : CppClassOf ({ "Object", true }) {}
};

/** The abstract meta-class "FragmentShader". */
class FragmentShaderClass : public zek::CppClassOf<zek::Object, FragmentShaderClass>
{
public:
    FragmentShaderClass() : CppClassOf ({ "Object", true }) {}
};

} // namespace graphics
