/*
 * Registers the classes and generators of the function module for as long as one library object
 * lives. A single constant table drives both directions: the constructor hands it to
 * addRegistrations and the destructor hands the same table to removeRegistrations. Row order
 * therefore matters twice, since a class has to stand after the classes it builds on to be
 * registered after them and removed before them. A new class or generator needs only a row at the
 * right place.
 */
#include "PalvoSDK/Tool/Function/PalvoSDKToolFunctionLibrary.h"

#include "PalvoSDK/Tool/Function/BufferScalarFunction.h"
#include "PalvoSDK/Tool/Function/BufferisableFunction.h"
#include "PalvoSDK/Tool/Function/ColorFunction.h"
#include "PalvoSDK/Tool/Function/Function.h"
#include "PalvoSDK/Tool/Function/FunctionSelection.h"
#include "PalvoSDK/Tool/Function/FunctionShape.h"
#include "PalvoSDK/Tool/Function/FunctionWrapMode.h"
#include "PalvoSDK/Tool/Function/KeyframeFunction.h"
#include "PalvoSDK/Tool/Function/KeyframeInterpolator.h"
#include "PalvoSDK/Tool/Function/NoiseFunctionParameters.h"
#include "PalvoSDK/Tool/Function/PositionedKey.h"
#include "PalvoSDK/Tool/Function/SampledRealFunction.h"
#include "PalvoSDK/Tool/Function/ScalarFunction.h"
#include "PalvoSDK/Tool/Function/SyncSpeed.h"

namespace palvo
{

namespace
{
    /** The rows of the module's table in registration order; removal walks it backwards, so that each
        generator goes at the place where it came. */
    const zek::LibraryRegistration functionRegistrations[] =
    {
        // Function shapes.
        zek::registerClass<FunctionShapeClass>                          ("FunctionShape"),
        zek::registerClass<EasingFunctionShapeClass>                    ("EasingFunctionShape"),
        zek::registerClass<ConvolutionParametersClass>                  ("ConvolutionParameters"),
        zek::registerClass<BufferFunctionShapeClass>                    ("BufferFunctionShape"),

        // Functions; the generator "Function" comes after FunctionSelection, every other generator right
        // after the plain class of its name.
        zek::registerClass<FunctionClass>                               ("Function"),
        zek::registerClass<FunctionSelectionClass>                      ("FunctionSelection"),
        zek::registerGenerator<FunctionClassGenerator>                  ("Function"),
        zek::registerClass<FunctionWrapModeClass>                       ("FunctionWrapMode"),
        zek::registerClass<ScalarFunctionClass>                         ("ScalarFunction"),
        zek::registerGenerator<ScalarFunctionClassGenerator>            ("ScalarFunction"),
        zek::registerClass<BufferScalarFunctionClass>                   ("BufferScalarFunction"),
        zek::registerGenerator<BufferScalarFunctionClassGenerator>      ("BufferScalarFunction"),
        zek::registerClass<OwnedBufferScalarFunctionClass>              ("OwnedBufferScalarFunction"),
        zek::registerGenerator<OwnedBufferScalarFunctionClassGenerator> ("OwnedBufferScalarFunction"),
        zek::registerClass<SampledRealFunctionClass>                    ("SampledRealFunction"),
        zek::registerGenerator<SampledRealFunctionClassGenerator>       ("SampledRealFunction"),
        zek::registerClass<ColorFunctionClass>                          ("ColorFunction"),
        zek::registerClass<BufferisableFunctionClass>                   ("BufferisableFunction"),
        zek::registerGenerator<BufferisableFunctionClassGenerator>      ("BufferisableFunction"),

        // Keyframe interpolators.
        zek::registerClass<KeyframeInterpolatorClass>                   ("KeyframeInterpolator"),
        zek::registerClass<StepKeyframeInterpolatorClass>               ("StepKeyframeInterpolator"),
        zek::registerClass<NumberKeyframeInterpolatorClass>             ("NumberKeyframeInterpolator"),
        zek::registerClass<LinearKeyframeInterpolatorClass>             ("LinearKeyframeInterpolator"),
        zek::registerClass<SmoothKeyframeInterpolatorClass>             ("SmoothKeyframeInterpolator"),
        zek::registerClass<BezierKeyframeInterpolatorClass>             ("BezierKeyframeInterpolator"),
        zek::registerGenerator<BezierKeyframeInterpolatorClassGenerator> ("BezierKeyframeInterpolator"),
        zek::registerClass<EaseKeyframeInterpolatorClass>               ("EaseKeyframeInterpolator"),

        // Noise parameters.
        zek::registerClass<NoiseFunctionParametersClass>                ("NoiseFunctionParameters"),

        // Positioned keys and keyframes.
        zek::registerClass<PositionedKeyClass>                          ("PositionedKey"),
        zek::registerClass<PositionedKeySelectionClass>                 ("PositionedKeySelection"),
        zek::registerClass<KeyframeClass>                               ("Keyframe"),
        zek::registerGenerator<KeyframeClassGenerator>                  ("Keyframe"),
        zek::registerClass<KeyframeFunctionClass>                       ("KeyframeFunction"),
        zek::registerGenerator<KeyframeFunctionClassGenerator>          ("KeyframeFunction"),

        // Sync speeds.
        zek::registerClass<SyncSpeedClass>                              ("SyncSpeed"),
    };
}

// Registration happens on construction, so the classes can be looked up by name once this object
// exists. PositionedKey shows why the order counts: the meta-class of PositionedKeySelection names
// "Selection(PositionedKey)" as its base, an expression that mentions PositionedKey, whose row
// comes just before.
PalvoSDKToolFunctionLibrary::PalvoSDKToolFunctionLibrary()
{
    // A name can occur in two rows, once for the plain class and once for its generator, as with
    // "Keyframe"; a row is told apart by its kind and name together, not by the name alone.
    addRegistrations (functionRegistrations);
}

// Runs before the base class zek::Library is destroyed, so the library is still usable while its
// rows are taken out. Afterwards getStaticClass() of these classes returns null, which callers
// that may run during shutdown have to expect.
PalvoSDKToolFunctionLibrary::~PalvoSDKToolFunctionLibrary()
{
    // Must be given the table the constructor used. Walked backwards, SyncSpeed goes first; among
    // the interpolators EaseKeyframeInterpolator goes, then the Bezier generator, then the plain
    // Bezier class, and NumberKeyframeInterpolator only after the Smooth and Linear classes
    // derived from it.
    removeRegistrations (functionRegistrations);
}

} // namespace palvo
