/*
 * Gives a rational number a run-time class of its own: once the Rational base is built, the class
 * is replaced by the one getStaticClass() returns, or left alone when that is null.
 */
#include "PalvoSDK/Type/VideoTimeBase.h"

namespace palvo
{

VideoTimeBase::VideoTimeBase()
{
    if (auto* cls = getStaticClass())
        setClass (cls);
}

VideoTimeBase::VideoTimeBase (juce::int32 numerator, juce::int32 denominator)
    : Rational (numerator, denominator)
{
    if (auto* cls = getStaticClass())
        setClass (cls);
}

VideoTimeBase::VideoTimeBase (const zek::Rational& rate)
    : VideoTimeBase (rate.p.getValue(), rate.q.getValue())
{
}

VideoTimeBaseClass* VideoTimeBase::getStaticClass() noexcept     { return VideoTimeBaseClass::getInstance(); }

VideoTimeBaseClass::VideoTimeBaseClass() : CppClassOf ({ "Rational" }) {}

} // namespace palvo
