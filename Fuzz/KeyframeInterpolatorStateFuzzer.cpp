// Loads arbitrary State text into a keyframe interpolator of each kind (step, linear, smooth, Bezier
// of reals and of 3D vectors, ease), as a stored keyframe gives it, then interpolates segments of
// reals and vectors with it against every kind of closing side, with and without neighbours, over
// a rising and a falling duration, splits it into component interpolators and assigns others to it.
// The first byte of the input picks the class; the rest is the State text. Whatever the text says,
// nothing reads out of bounds; a step gives one of the two keys; an ease, whose shape no library of
// this program provides, runs the straight line; and a Bezier whose time proportion and slope are
// of sane sizes gives finite values.

#include "SdkFuzzSupport.h"

#include "Graphics/Type/Vector3d.h"
#include "PalvoSDK/Tool/Function/KeyframeInterpolator.h"
#include "Zek/Atomic/Number.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/State.h"

#include <cmath>
#include <cstdlib>

namespace
{
    const char* const classNames[] =
    {
        "StepKeyframeInterpolator", "LinearKeyframeInterpolator", "SmoothKeyframeInterpolator",
        "BezierKeyframeInterpolator(Real)", "BezierKeyframeInterpolator(Vector3d(Real))", "EaseKeyframeInterpolator",
    };

    double componentOf (zek::Object& value, int index)
    {
        auto* number = dynamic_cast<zek::Number*> (value.getComponent (index));
        return number != nullptr ? number->getValueAsDouble() : 0.0;
    }

    /** Whether a Bezier interpolator's numbers are small enough for its curve to stay finite. */
    bool hasSaneSizes (const palvo::KeyframeInterpolator& interpolator)
    {
        auto* bezier = dynamic_cast<const palvo::BezierKeyframeInterpolator*> (&interpolator);

        if (bezier == nullptr)
            return true;

        if (! (bezier->timeProportion.getValue() <= 1.0e6))
            return false;

        if (auto* slope = bezier->slope.get())
            for (int i = 0; i < slope->getNumComponents(); ++i)
                if (! (std::abs (componentOf (*slope, i)) <= 1.0e100))
                    return false;

        return true;
    }

    void interpolateEverything (palvo::KeyframeInterpolator& opening, palvo::KeyframeInterpolator* other)
    {
        auto* realClass = zek::findClass ("Real");
        zek::Real previous (-50.0), value0 (0.0), value1 (100.0), next (150.0), output;
        graphics::Vector3d vector0 (realClass, 0.0, 0.0, 0.0), vector1 (realClass, 100.0, 100.0, 100.0), vectorOutput (realClass, 0.0, 0.0, 0.0);
        const bool sane = hasSaneSizes (opening) && (other == nullptr || hasSaneSizes (*other));

        for (double duration : { 1.0, -2.0 })
        {
            for (double t : { 0.0, 0.25, 0.5, 0.999, 1.0 })
            {
                for (bool neighbours : { false, true })
                {
                    opening.interpolate (neighbours ? &previous : nullptr, value0, value1, other, duration,
                                         neighbours ? &next : nullptr, t, output);
                    opening.interpolate (nullptr, vector0, vector1, other, duration, nullptr, t, vectorOutput);

                    const double result = output.getValue();

                    if (dynamic_cast<palvo::StepKeyframeInterpolator*> (&opening) != nullptr && result != (t < 1.0 ? 0.0 : 100.0))
                        std::abort();

                    if (dynamic_cast<palvo::EaseKeyframeInterpolator*> (&opening) != nullptr && std::abs (result - 100.0 * t) > 1e-9)
                        std::abort();

                    if (sane && ! std::isfinite (result))
                        std::abort();

                    if (sane)
                        for (int i = 0; i < 3; ++i)
                            if (! std::isfinite (componentOf (vectorOutput, i)))
                                std::abort();
                }
            }
        }
    }

    void useLoadedInterpolator (palvo::KeyframeInterpolator& interpolator)
    {
        palvo::StepKeyframeInterpolator step;
        palvo::LinearKeyframeInterpolator linear;
        palvo::SmoothKeyframeInterpolator smooth;
        palvo::EaseKeyframeInterpolator ease;
        const auto bezier = palvo::fuzz::createListedObject (*zek::findClass ("BezierKeyframeInterpolator(Real)"));

        for (auto* other : { static_cast<palvo::KeyframeInterpolator*> (nullptr), static_cast<palvo::KeyframeInterpolator*> (&step),
                             static_cast<palvo::KeyframeInterpolator*> (&linear), static_cast<palvo::KeyframeInterpolator*> (&smooth),
                             static_cast<palvo::KeyframeInterpolator*> (&ease), dynamic_cast<palvo::KeyframeInterpolator*> (bezier.get()),
                             &interpolator })
            interpolateEverything (interpolator, other);

        // The loaded interpolator as the closing side of every kind.
        for (auto* opening : { static_cast<palvo::KeyframeInterpolator*> (&linear), static_cast<palvo::KeyframeInterpolator*> (&smooth),
                               static_cast<palvo::KeyframeInterpolator*> (&ease), dynamic_cast<palvo::KeyframeInterpolator*> (bezier.get()) })
            interpolateEverything (*opening, &interpolator);

        for (int index : { -1, 0, 1, 2, 3 })
            if (auto* component = interpolator.getComponentInterpolator (index, zek::findClass ("Real")))
                component->destroy();

        if (auto* loadedBezier = dynamic_cast<palvo::BezierKeyframeInterpolator*> (&interpolator))
            loadedBezier->negateSlope();

        if (! interpolator.assignFrom (linear))
            std::abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    palvo::fuzz::initialiseSdkObjectModelOnce();

    return palvo::fuzz::loadListedObject (data, size, classNames, true, palvo::fuzz::LoadedObjectUse::andItsCopy, [] (zek::Object& object)
    {
        auto* interpolator = dynamic_cast<palvo::KeyframeInterpolator*> (&object);

        // Every listed class is an interpolator: the list is wrong otherwise.
        if (interpolator == nullptr)
            std::abort();

        useLoadedInterpolator (*interpolator);
    });
}
