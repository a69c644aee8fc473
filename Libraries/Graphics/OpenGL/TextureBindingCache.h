#pragma once

#include <glad/gl.h>

#include <vector>

namespace graphics
{

class GLFunctionTable;

//==============================================================================
/**
    The textures bound to one texture target on each texture unit of a native context, a part of its
    GLFunctionTable's state cache. The per-unit arrays grow to the maximum texture units on first use;
    units at or beyond the maximum are bound and asked without being recorded.

    Textures rely on it: they bind through bindTexture on the active unit, remember
    getBoundTextureOfActiveUnit before an upload and restore it afterwards, and call unbindTexture
    before they delete a texture name.
*/
class TextureBindingCache
{
public:
    TextureBindingCache (GLFunctionTable& table, GLenum target, GLenum bindingQuery);

    GLenum getTarget() const noexcept                   { return target; }
    GLenum getBindingQuery() const noexcept             { return bindingQuery; }

    /** glBindTexture on the active unit; recorded when that unit is below the maximum. */
    void bindTexture (GLuint name);
    /** The texture bound on a unit (GL_TEXTURE0 + index). When not known, the unit is made active
        for the query (and the previous one active again) and the answer recorded. */
    GLuint getBoundTexture (GLenum unit);
    GLuint getBoundTextureOfActiveUnit();
    /** Binds 0 on every unit that has name bound; the unit active before is active again after. */
    void unbindTexture (GLuint name);

    /** Forgets every unit's binding. */
    void reset();

private:
    GLFunctionTable& table;
    GLenum target, bindingQuery;
    std::vector<GLuint> names;
    std::vector<bool> known;

    void grow (int numUnits);
};

} // namespace graphics
