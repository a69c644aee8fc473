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
class StageElement;
class VideoProjector;

//==============================================================================
/**
    A composition placed in the pipeline between the content and a consumer (a video output, a stage
    display): the pipeline renders its rasterizer, whose picture passes its `customPostProcessor`
    (owned, may be empty), its `opacity` and its video `signalMonitor` (content, a test pattern,
    black, white or a frozen frame) on its way out. `mousePosition` (read-only) is the pointer over
    the picture in unit coordinates, (0, 0) and (1, 1) at opposite corners. With `prepassRendering`
    the pipeline renders it every frame instead of on demand; `isRequiredLocally` (read-only) says
    whether this machine must render it. Its rasterizer renders 8-bit pictures with gamma 2.2 and no
    alpha unless told otherwise. It scopes the elements inside it.

    It is named after the first output of its pipeline that shows its rasterizer (" Compo" after the
    output's name). Its owner is the pipeline (its `processors`) or a stage element (the `processor`
    of a stage display or a video projector); under a projector `currentCamera` is hidden. Its main
    animation is never shown.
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

    /** The owner when it is a stage element (a stage display or a projector), else null. */
    StageElement* getStageElement() const;
    /** The owner when it is a video projector, else null. */
    VideoProjector* getVideoProjector() const;
    /** Whether the compo is the `processor` of a stage element rather than one of the pipeline's. */
    bool isStageProcessor() const                   { return getStageElement() != nullptr; }

    /** The name of the first output of the pipeline above that shows `rasterizer`, followed by
        " Compo"; the element's default name without pipeline or such output. */
    juce::String getDefaultName() const override;
    /** The pipeline's `outputs` (the name follows them), then the element's dependencies. */
    void declareVariableDependencies (zek::VariableDependenciesDeclarator& declarator) const override;
    /** `mainAnimation` never; `currentCamera` unless the owner is a video projector; the rest as
        a composition. */
    bool isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;
    /** The composition's deactivation, then the signal monitor lets go of its frame buffer and its
        test pattern. */
    void deactivate() override;

    /** Older States: "resolution", "quality" and "alphaLayer" belong to the rasterizer;
        "renderedToTexture", "rasterized" and "perspectiveQuad" are gone. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;

    static zek::Class* getStaticClass() noexcept;
};

/** The flag bits that mark a compo while its incoming connections are walked, so that compos
    feeding each other are walked once. */
constexpr juce::uint32 compoBeingEnumeratedFlags = 0xF000;

/** Adds the nodes that feed compo to the three sets: the content maps, channels and processor
    compos its layers pull content from, and, through each such compo (walked once even when compos
    feed each other), what feeds that compo in turn. */
void enumerateCompoIncomingConnections (ProcessorCompo& compo, std::set<ContentMap*>& maps,
                                        std::set<ProcessorCompo*>& compos, std::set<Channel*>& channels);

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
