#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <juce_core/juce_core.h>

namespace zek
{
class Class;
class Color;
class Object;
class ObjectSharedPointer;
class ObjectSpaceBase;
}

namespace palvo
{

class Element;
class Engine;
class GraphicsRenderer;

//==============================================================================
/*  Text labels beside helpers (null layers, point locators, trackers). The text is drawn by the
    texture generator registered under the class name "TextTextureGenerator"
    (pluginClassNames::textTextureGenerator), which an extension library provides: without it no
    generator is made and labels draw nothing. The generator is read through its named variables:
    "text" (String), "textColor" (ColorWithAlpha), "outline" (Boolean), "resolution" (an image
    resolution), and its first Font and Justification variables. Rendering thread. */

/** Makes a new label text generator of the class named "TextTextureGenerator" and stores it in holder
    (the previous one is released): (20 × size) by size pixels, its Font of that size, outlined, its
    Justification top left; then attaches it to space and caches engine's contexts on it. Returns it,
    or null (holder emptied) when no such class is registered, the class makes no element, or size is
    not between 1 and maxLabelTextSize. */
Element* createLabelTextGenerator (zek::ObjectSharedPointer& holder, zek::ObjectSpaceBase& space, Engine* engine, int size);

/** The largest text size of a label, in pixels: the generator's texture is 20 times as wide. */
inline constexpr int maxLabelTextSize = 1024;

/** Draws text in colour at position (projected through the camera when the renderer is inside one)
    with the texture that generator makes for the current frame, scaled to the pixels of the target
    and lifted just above the position. Nothing without a generator, a texture or a canvas
    resolution, or when the target has no size. */
void drawLabel (zek::Object* generator, GraphicsRenderer& renderer, const glm::vec3& position, const juce::String& text,
                const glm::vec4& colour);

/** The colour of a label written in an element's colour label: its red, green and blue, opaque;
    white for black, which would not show over the usual dark views. */
glm::vec4 getLabelTextColour (const zek::Color& colorLabel);

/** Draws the helper mesh of cls from the renderer's standard resources under a uniform scale, in the
    0.8 grey of helper meshes; false (nothing drawn) when the resources have none. */
bool drawHelperMesh (GraphicsRenderer& renderer, zek::Class* cls, float scale);

} // namespace palvo
