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
    /** In registration order; removal walks it backwards. A class comes after its base class. */
    const zek::LibraryRegistration functionRegistrations[] =
    {
        zek::registerClass<FunctionShapeClass> ("FunctionShape"),
        zek::registerClass<EasingFunctionShapeClass> ("EasingFunctionShape"),
        zek::registerClass<ConvolutionParametersClass> ("ConvolutionParameters"),
        zek::registerClass<BufferFunctionShapeClass> ("BufferFunctionShape"),
        zek::registerClass<FunctionClass> ("Function"),
        zek::registerClass<FunctionSelectionClass> ("FunctionSelection"),
        zek::registerGenerator<FunctionClassGenerator> ("Function"),
        zek::registerClass<FunctionWrapModeClass> ("FunctionWrapMode"),
        zek::registerClass<ScalarFunctionClass> ("ScalarFunction"),
        zek::registerGenerator<ScalarFunctionClassGenerator> ("ScalarFunction"),
        zek::registerClass<SampledRealFunctionClass> ("SampledRealFunction"),
        zek::registerGenerator<SampledRealFunctionClassGenerator> ("SampledRealFunction"),
        zek::registerClass<BufferScalarFunctionClass> ("BufferScalarFunction"),
        zek::registerGenerator<BufferScalarFunctionClassGenerator> ("BufferScalarFunction"),
        zek::registerClass<OwnedBufferScalarFunctionClass> ("OwnedBufferScalarFunction"),
        zek::registerGenerator<OwnedBufferScalarFunctionClassGenerator> ("OwnedBufferScalarFunction"),
        zek::registerClass<ColorFunctionClass> ("ColorFunction"),
        zek::registerClass<BufferisableFunctionClass> ("BufferisableFunction"),
        zek::registerGenerator<BufferisableFunctionClassGenerator> ("BufferisableFunction"),
        // Keyframe interpolators; the Bezier generator follows the plain class of its name.
        zek::registerClass<KeyframeInterpolatorClass> ("KeyframeInterpolator"),
        zek::registerClass<StepKeyframeInterpolatorClass> ("StepKeyframeInterpolator"),
        zek::registerClass<NumberKeyframeInterpolatorClass> ("NumberKeyframeInterpolator"),
        zek::registerClass<LinearKeyframeInterpolatorClass> ("LinearKeyframeInterpolator"),
        zek::registerClass<SmoothKeyframeInterpolatorClass> ("SmoothKeyframeInterpolator"),
        zek::registerClass<BezierKeyframeInterpolatorClass> ("BezierKeyframeInterpolator"),
        zek::registerGenerator<BezierKeyframeInterpolatorClassGenerator> ("BezierKeyframeInterpolator"),
        zek::registerClass<EaseKeyframeInterpolatorClass> ("EaseKeyframeInterpolator"),
        zek::registerClass<NoiseFunctionParametersClass> ("NoiseFunctionParameters"),
        zek::registerClass<PositionedKeyClass> ("PositionedKey"),
        zek::registerClass<PositionedKeySelectionClass> ("PositionedKeySelection"),
        zek::registerClass<KeyframeClass> ("Keyframe"),
        zek::registerGenerator<KeyframeClassGenerator> ("Keyframe"),
        zek::registerClass<KeyframeFunctionClass> ("KeyframeFunction"),
        zek::registerGenerator<KeyframeFunctionClassGenerator> ("KeyframeFunction"),
        zek::registerClass<SyncSpeedClass> ("SyncSpeed"),
    };
}

PalvoSDKToolFunctionLibrary::PalvoSDKToolFunctionLibrary()
{
    addRegistrations (functionRegistrations);
}

PalvoSDKToolFunctionLibrary::~PalvoSDKToolFunctionLibrary()
{
    removeRegistrations (functionRegistrations);
}

} // namespace palvo
