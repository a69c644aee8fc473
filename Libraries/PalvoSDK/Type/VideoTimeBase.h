#pragma once

#include "Zek/Standard/Rational.h"

namespace palvo
{

class VideoTimeBaseClass;

//==============================================================================
/** A frame-rate time base: a zek::Rational (30000/1001...) whose class is "VideoTimeBase". */
class VideoTimeBase : public zek::Rational
{
public:
    /** 0/1. */
    VideoTimeBase();
    /** p / q, stored unreduced. */
    VideoTimeBase (juce::int32 numerator, juce::int32 denominator);
    /** The values of any rational (another time base, a plain Rational), unreduced. */
    explicit VideoTimeBase (const zek::Rational& rate);

    /** The registered meta-class, null outside the type library's lifetime. */
    static VideoTimeBaseClass* getStaticClass() noexcept;
};

/** The meta-class "VideoTimeBase": base "Rational", nothing declared of its own. */
class VideoTimeBaseClass : public zek::CppClassOf<VideoTimeBase, VideoTimeBaseClass>
{
public:
    VideoTimeBaseClass();
};

} // namespace palvo
