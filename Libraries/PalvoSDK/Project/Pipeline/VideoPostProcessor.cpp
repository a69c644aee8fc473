/*
 * Defines the special members and meta-class of the abstract post-processing element; process() is
 * left to derived classes.
 */
#include "PalvoSDK/Project/Pipeline/VideoPostProcessor.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

VideoPostProcessor::VideoPostProcessor() = default;
VideoPostProcessor::~VideoPostProcessor() = default;

PALVO_DEFINE_STATIC_CLASS (VideoPostProcessor)

VideoPostProcessorClass::VideoPostProcessorClass() : CppClassOf ({ "Element", true }) {}

} // namespace palvo
