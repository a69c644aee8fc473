#pragma once

#include "PalvoSDK/Element/Element.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <glm/vec2.hpp>
#include <set>

namespace palvo
{

class Canvas;
class Channel;
class ContentMap;
class PipelineRenderer;
class ProcessorCompo;
class Texture;

//==============================================================================
/** A weak pointer to the pipeline node a consumer (a video output, a stage display) takes its
    picture from: a video rasterizer (a content map's or a processor composition's) or a content
    area. It may hold any element; an empty one is shown "< Not connected >". Its queries answer for
    rasterizers and areas, and give empty answers for any other target (a name, and a pixel size when
    the target is a canvas). Rendering thread, except the name. */
class PipelineSourceWeakPointer : public zek::WeakPointer<Element>
{
public:
    PipelineSourceWeakPointer() = default;

    zek::Class* computeClass() override;

    /** The text shown for the source: an area's target name; for a rasterizer, the element that owns
        it (the name of the stage element a processor compo belongs to, else the owner's own name);
        any other target's name; empty without target or owner. */
    juce::String toString() const override;

    /** The pipeline node behind the source: an area's content map, a rasterizer's owning element;
        null for anything else. */
    Element* getSourceNode();
    /** Adds what feeds the source to the sets: the content map of a map's rasterizer or of an area;
        a processor compo and, through it, everything that feeds the compo. */
    void enumerateIncomingConnections (std::set<ContentMap*>& maps, std::set<ProcessorCompo*>& compos,
                                       std::set<Channel*>& channels);

    /** The target as a canvas, or null. */
    Canvas* getSourceCanvas();
    /** The canvas's resolution, each side truncated toward zero; (0, 0) without canvas. */
    glm::ivec2 getSourcePixelSize();

    /** The picture of the source for pipelineRenderer (its pixelized form on request): a rasterizer's
        texture rendered without helpers, or an area's texture; resolution and gamma become the
        source's canvas resolution and the gamma of the rasterizer quality behind it. Null without
        target or for another kind of target (resolution and gamma then stay as they were). */
    Texture* getSourceTexture (PipelineRenderer& pipelineRenderer, bool pixelized, glm::vec2& resolution, double& gamma);
    /** The same picture alone. */
    Texture* getSourceTexture (PipelineRenderer& pipelineRenderer, bool pixelized);

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "PipelineSourceWeakPointer": base "WeakPointer(Element)", textWhenEmpty
    "< Not connected >". */
class PipelineSourceWeakPointerClass : public zek::CppClassOf<PipelineSourceWeakPointer, PipelineSourceWeakPointerClass>
{ public: PipelineSourceWeakPointerClass(); };

} // namespace palvo
