// Keyframe functions and keyframes as a stored document gives them, older forms included (lists of
// "trackPoints", unnamed keyframe lists, interpolators stored by name with their data, one
// "interpolator" for both sides). The first byte picks the class; the rest is State text loaded into
// it. The loaded function is then evaluated at inputs inside, between and outside its keys (NaN and
// the infinities among them), split, converted and taken apart by component, as the tracks and the
// timeline do. Whatever the text says: the sorted keys run by position, the key positions and the
// input range hold no NaN, evaluation writes nothing outside its output, and a split leaves both
// sides sorted.

#include "SdkFuzzSupport.h"

#include "PalvoSDK/Tool/Function/KeyframeFunction.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/State.h"
#include "Zek/Standard/StandardEnumerations.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace
{
    const char* const classNames[] = { "KeyframeFunction({input=Seconds,output=Real})",
                                       "KeyframeFunction({input=Seconds,output=Trigger})",
                                       "KeyframeFunction({input=Percentage,output=ColorWithAlpha})",
                                       "KeyframeFunction({input=Seconds,output=ActivationState})",
                                       "KeyframeFunction({input=Seconds,output=OwnedVector(Real)})",
                                       "Keyframe({input=Seconds,output=Real})" };

    const double probeInputs[] = { -1.0e300, -1.0, 0.0, 0.25, 0.5, 1.0, 2.5, 10.0, 1.0e300,
                                   std::numeric_limits<double>::quiet_NaN(),
                                   std::numeric_limits<double>::infinity(),
                                   -std::numeric_limits<double>::infinity() };

    void checkSorted (palvo::KeyframeFunction& function)
    {
        double previous = -std::numeric_limits<double>::infinity();
        bool offAxis = false;

        for (int i = 0; i < function.getNumKeys(); ++i)
        {
            auto* keyframe = function.getSortedKey (i);

            if (keyframe == nullptr)
                continue;

            const auto position = keyframe->getPositionValue();

            if (! std::isfinite (position))
            {
                offAxis = true;
                continue;
            }

            // Keys off the axis come after every key on it.
            if (offAxis || position < previous)
                std::abort();

            previous = position;
        }

        std::set<double> positions;
        function.collectKeyPositions (positions);

        for (auto p : positions)
            if (std::isnan (p))
                std::abort();

        double begin = 0.0, end = 0.0;

        if (function.getInputRange (begin, end) && (std::isnan (begin) || std::isnan (end)))
            std::abort();
    }

    void evaluate (palvo::KeyframeFunction& function)
    {
        auto* outputClass = function.getOutputClass();

        if (outputClass == nullptr)
            return;

        palvo::fuzz::ObjectHandle output (outputClass->createObject());

        if (output == nullptr)
            return;

        for (auto x : probeInputs)
        {
            juce::ignoreUnused (function.computeValue (x, *output));
            juce::ignoreUnused (function.findNearestIndex (x), function.indexAt (x), function.firstIndexAfter (x, true),
                                function.lastIndexBefore (x, false));
        }

        double minimum = 0.0, maximum = 0.0;
        juce::ignoreUnused (function.getValueRange (minimum, maximum), function.getLastPosition());
        zek::SuccessStatus status;
        juce::ignoreUnused (function.checkStatus (status));
    }

    void useFunction (palvo::KeyframeFunction& function)
    {
        checkSorted (function);
        evaluate (function);

        for (int i = 0; i < 4; ++i)
            if (std::unique_ptr<palvo::KeyframeFunction> component (function.createComponentFunction (i)); component != nullptr)
                evaluate (*component);

        auto* cls = function.getClass();
        palvo::fuzz::ObjectHandle tail (cls != nullptr ? cls->createObject() : nullptr);

        if (auto* tailFunction = dynamic_cast<palvo::KeyframeFunction*> (tail.get()))
        {
            function.splitAt (0.5, *tailFunction);
            checkSorted (function);
            checkSorted (*tailFunction);
            evaluate (*tailFunction);

            if (tailFunction->assignFrom (function))
                checkSorted (*tailFunction);
        }

        evaluate (function);
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    palvo::fuzz::initialiseSdkObjectModelOnce();

    zek::ToStringExecutionContext context;
    const auto picked = zek::fuzz::pickClassAndState (data, size, classNames, context);

    if (! picked.has_value())
        return 0;

    const auto object = palvo::fuzz::createListedObject (*picked->cls);
    zek::loadObjectFromState (*object, context, picked->state, false);

    if (auto* function = dynamic_cast<palvo::KeyframeFunction*> (object.get()))
        useFunction (*function);

    if (auto* keyframe = dynamic_cast<palvo::Keyframe*> (object.get()))
    {
        for (int i = 0; i < 4; ++i)
        {
            palvo::fuzz::ObjectHandle component (keyframe->createComponentKeyframe (i));
            juce::ignoreUnused (component);
        }

        // An edit of a linked keyframe copies one interpolator into the other.
        keyframe->linkInterpolators.setValue (true);
        keyframe->outputInterpolator.set (new palvo::LinearKeyframeInterpolator(), true);
        juce::ignoreUnused (keyframe->getName());
    }

    juce::ignoreUnused (zek::Object::exportState (*object, false, false), object->toString());
    return 0;
}
