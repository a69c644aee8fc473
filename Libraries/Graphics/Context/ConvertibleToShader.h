#pragma once

namespace zek
{
class Class;
class Object;
}

namespace graphics
{

//==============================================================================
/**
    A second base (not an object) of the objects that do not take part in a shader chain themselves
    but stand for another object that does: a texture generator stands for the texture it generates.
    Where a chain or a uniform path meets such an object, it goes on with the object the conversion
    gives; when that gives none, a chain uses the default instance of the fallback class instead.

    Asked on the thread that renders with the object's graphics context.
*/
class ConvertibleToShader
{
public:
    virtual ~ConvertibleToShader() = default;

    /** The object to use as shader in this object's place, or null; not owned by the caller. */
    virtual zek::Object* getShaderObject() = 0;
    /** The class whose default instance stands in when getShaderObject gives none; may be null. */
    virtual zek::Class* getFallbackShaderClass() = 0;
};

} // namespace graphics
