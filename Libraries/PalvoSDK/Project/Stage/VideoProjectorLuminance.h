#pragma once

#include "Zek/Atomic/Real.h"
#include "Zek/Standard/Rational.h"

namespace palvo
{

//==============================================================================
/** The light output of a video projector: its `intensity` (5000 lumens), a multiplier of it and
    its `contrast` (500:1). Older States' "gamma" is dropped. */
class VideoProjectorLuminance : public zek::Object
{
public:
    VideoProjectorLuminance();
    ~VideoProjectorLuminance() override;

    zek::LuminousPower intensity;
    zek::PositiveReal intensityMultiplier;
    zek::Rational contrast;

    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "VideoProjectorLuminance": base "Object"; intensity (LuminousPower, 5000),
    intensityMultiplier (PositiveReal, 1, advanced), contrast (Rational, 500:1, advanced). */
class VideoProjectorLuminanceClass : public zek::CppClassOf<VideoProjectorLuminance, VideoProjectorLuminanceClass>
{ public: VideoProjectorLuminanceClass(); };

} // namespace palvo
