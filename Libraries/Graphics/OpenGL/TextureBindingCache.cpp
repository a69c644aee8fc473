/*
 * Remembers which texture is bound to one target on each unit, so that asking again needs no GL
 * query. Binding writes through to GL and records the name; a lookup fills an unknown entry by
 * querying. The active unit comes from the function table, and the two arrays share the unit index
 * and are resized together.
 */
#include "Graphics/OpenGL/TextureBindingCache.h"

#include "Graphics/OpenGL/GLFunctionTable.h"

namespace graphics
{

TextureBindingCache::TextureBindingCache (GLFunctionTable& t, GLenum targetToUse, GLenum query)
    : table (t), target (targetToUse), bindingQuery (query)
{
}

// Only ever enlarges; added units start as not known, so their 0 is not taken for a real binding.
void TextureBindingCache::grow (int numUnits)
{
    if (numUnits > 0 && names.size() < (size_t) numUnits)
    {
        names.resize ((size_t) numUnits, 0);
        known.resize ((size_t) numUnits, false);
    }
}

void TextureBindingCache::reset()
{
    names.clear();
    known.clear();
}

void TextureBindingCache::bindTexture (GLuint name)
{
    const auto maxUnits = table.getMaxTextureUnits();
    table.gl().BindTexture (target, name);

    const auto unit = table.getActiveTextureIndex();
    if (unit >= 0 && unit < maxUnits)
    {
        grow (maxUnits);
        names[(size_t) unit] = name;
        known[(size_t) unit] = true;
    }
}

GLuint TextureBindingCache::getBoundTexture (GLenum unit)
{
    const auto maxUnits = table.getMaxTextureUnits();
    // Signed 64-bit arithmetic makes a unit below GL_TEXTURE0 a negative index instead of a huge
    // one.
    const auto index = (juce::int64) unit - (juce::int64) GL_TEXTURE0;
    const bool cached = index >= 0 && index < maxUnits;

    if (cached)
    {
        grow (maxUnits);
        if (known[(size_t) index])
            return names[(size_t) index];
    }

    // GL answers the binding query for the active unit only, hence the switch there and back.
    const auto previous = table.getActiveTexture();
    if (previous != unit)
        table.setActiveTexture (unit);

    GLint name = 0;
    table.gl().GetIntegerv (bindingQuery, &name);

    if (previous != unit)
        table.setActiveTexture (previous);

    if (cached)
    {
        names[(size_t) index] = (GLuint) name;
        known[(size_t) index] = true;
    }
    return (GLuint) name;
}

GLuint TextureBindingCache::getBoundTextureOfActiveUnit()
{
    return getBoundTexture (table.getActiveTexture());
}

void TextureBindingCache::unbindTexture (GLuint name)
{
    const auto maxUnits = table.getMaxTextureUnits();
    const auto initial = table.getActiveTexture();
    auto active = initial;

    // With name 7 on units 0 and 2 and unit 1 active, this switches to 0, binds 0, switches to 2,
    // binds 0, and returns to 1. getBoundTexture leaves the active unit as it found it, so active
    // stays right.
    for (GLint i = 0; i < maxUnits; ++i)
    {
        const auto unit = (GLenum) (GL_TEXTURE0 + (GLenum) i);
        if (getBoundTexture (unit) != name)
            continue;

        if (active != unit)
        {
            table.setActiveTexture (unit);
            active = unit;
        }
        bindTexture (0);
    }

    if (active != initial)
        table.setActiveTexture (initial);
}

} // namespace graphics
