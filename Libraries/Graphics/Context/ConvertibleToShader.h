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
    A second base (not an object) of the objects that stand for another object in a shader chain: a
    generator that a chain reaches in place of the texture it makes, for example. The chain asks
    getShaderObject() first and, when that gives nothing, takes the default instance of
    getFallbackShaderClass() in its place.

    Asked on the thread that renders with the object.
*/
class ConvertibleToShader
{
public:
    virtual ~ConvertibleToShader() = default;

    /** The object to walk in place of this one, or null when there is none now. Not owned by the caller. */
    virtual zek::Object* getShaderObject() = 0;
    /** The class whose default instance stands in when getShaderObject() gives null; may be null. */
    virtual zek::Class* getFallbackShaderClass() = 0;
};

} // namespace graphics
