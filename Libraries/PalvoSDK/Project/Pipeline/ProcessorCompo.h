#pragma once

#include "Graphics/Type/Vector2d.h"
#include "PalvoSDK/Engine/Device/Video/VideoSignalMonitor.h"
#include "PalvoSDK/Layer/Compo.h"
#include "PalvoSDK/Project/Pipeline/VideoPostProcessor.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Percentage.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

#include <glm/mat4x4.hpp>
#include <set>

namespace palvo
{

class Channel;
class ContentMap;

//==============================================================================
/**
    A composition placed in the pipeline between the content and a consumer (a video output, a stage
    display): the pipeline renders its rasterizer, whose picture passes its `customPostProcessor`
    (owned, may be empty), its `opacity` and its video `signalMonitor` (content, a test pattern,
    black, white or a frozen frame) on its way out. `mousePosition` (read-only) is the pointer over
    the picture in unit coordinates, (0, 0) and (1, 1) at opposite corners. With `prepassRendering`
    the pipeline renders it every frame instead of on demand; `isRequiredLocally` (read-only) says
    whether this machine must render it. Its rasterizer renders 8-bit pictures with gamma 2.2 and no
    alpha unless told otherwise. It scopes the elements inside it. As far as it is built here it holds
    these and adds nothing to a composition's drawing.
*/
class ProcessorCompo : public Compo
{
public:
    ProcessorCompo();
    ~ProcessorCompo() override;

    zek::Percentage opacity;
    VideoSignalMonitor signalMonitor;
    zek::OwnedPointer<VideoPostProcessor> customPostProcessor;
    graphics::Vector2d mousePosition;
    zek::Boolean prepassRendering;
    zek::Boolean isRequiredLocally;

    /** Whether the compo shows the rasterizer of element (element itself when it is one, else its
        parent or the nearest rasterizer above): the first 2D layer of `layers` whose texture
        generator's "processor" points at that rasterizer. matrix then becomes the layer's 2D
        placement (the identity when it has none); otherwise it stays as it was. */
    bool findRasterizerPlacement (zek::Object& element, glm::mat4& matrix);

    /** Whether the compo is a stage element's (a display's or projector's `processor`). */
    bool isStageProcessor() const;

    /** Older States: "resolution", "quality" and "alphaLayer" belong to the rasterizer;
        "renderedToTexture", "rasterized" and "perspectiveQuad" are gone. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;

    static zek::Class* getStaticClass() noexcept;
};

/** Adds the nodes that feed compo, directly or through other compos (walked once each, so a cycle
    of compos ends), to the three sets. */
void enumerateCompoIncomingConnections (ProcessorCompo& compo, std::set<ContentMap*>& maps, std::set<ProcessorCompo*>& compos,
                                        std::set<Channel*>& channels);

/** The meta-class "ProcessorCompo": base "Compo", mainValue "opacity", secondValue "signalMonitor";
    opacity (Percentage, 1.0), signalMonitor (VideoSignalMonitor), customPostProcessor
    (OwnedPointer(VideoPostProcessor)), mousePosition (Vector2d, internal, read-only), prepassRendering
    (Boolean), isRequiredLocally (Boolean, read-only); the inherited rasterizer defaults to no alpha,
    8 bits and gamma 2.2. */
class ProcessorCompoClass : public zek::CppClassOf<ProcessorCompo, ProcessorCompoClass>
{
public:
    ProcessorCompoClass();
    void declareVariables (zek::ExecutionContext& context) override;
};

} // namespace palvo
