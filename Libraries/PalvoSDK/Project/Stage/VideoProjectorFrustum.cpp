#include "PalvoSDK/Project/Stage/VideoProjectorFrustum.h"

#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/State.h"

#include <cmath>

namespace palvo
{

namespace
{
    // The fields of view of a throw ratio of 2 (16:9 for the vertical one), in radians.
    constexpr double defaultHorizontal = 0.489957326254;
    constexpr double defaultVertical = 0.279417746523;
}

VideoProjectorFrustum::VideoProjectorFrustum()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &throwRatio, &focalDistance, &autoFocalDistance })
        variable->setParent (this);

    throwRatio.setValue (2.0, zek::Notify::no);
    focalDistance.setValue (10.0, zek::Notify::no);
    horizontal.setValue (defaultHorizontal, zek::Notify::no);
    vertical.setValue (defaultVertical, zek::Notify::no);
}

VideoProjectorFrustum::~VideoProjectorFrustum() = default;

bool VideoProjectorFrustum::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    // Older projectors kept a window of their own; nothing reads it now.
    if (name == "window")
        return true;

    return PerspectiveFrustum::loadVariable (importer, name);
}

bool VideoProjectorFrustum::isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    const auto editable = PerspectiveFrustum::isVariableEditable (variable, declarator);

    if (&variable == &focalDistance)
    {
        declarator.declareDependency (const_cast<zek::Boolean&> (autoFocalDistance));
        return editable && ! autoFocalDistance.getValue();
    }

    return editable;
}

void VideoProjectorFrustum::adaptToCanvas (const Canvas& canvas)
{
    constexpr double pi = 3.14159265358979323846;

    if (takeCanvasRatio (canvas))
        vertical.setValue (juce::jlimit (0.0, pi, 2.0 * std::atan (0.5 / getAspectRatio() / throwRatio.getValue())));
}

bool VideoProjectorFrustum::isProjectionVariable (const zek::Object& child) const
{
    return &child == &throwRatio || PerspectiveFrustum::isProjectionVariable (child);
}

PALVO_DEFINE_STATIC_CLASS (VideoProjectorFrustum)

VideoProjectorFrustumClass::VideoProjectorFrustumClass()
    : CppClassOf ({ "PerspectiveFrustum", false, { { "creatableInteractively", "false" } },
                    { ZEK_VARIABLE (VideoProjectorFrustum, throwRatio, "PositiveMeters", false,
                                    { { "default", "2.0" }, { "calibrable", "true" }, { "maximum", "20.0" } }),
                      ZEK_VARIABLE (VideoProjectorFrustum, focalDistance, "PositiveMeters", false, { { "default", "10.0" } }),
                      ZEK_VARIABLE (VideoProjectorFrustum, autoFocalDistance, "Boolean", false,
                                    { { "default", "false" }, { "advanced", "true" } }) } })
{
}

void VideoProjectorFrustumClass::declareVariables (zek::ExecutionContext& context)
{
    CppClassOf::declareVariables (context);

    const auto set = [&] (const char* variable, const char* attribute, const char* text)
    {
        setVariableAttribute (variable, attribute,
                              zek::State::readFromText (context, text, juce::String ("Declaration of VideoProjectorFrustum::")
                                                                           + variable + "::" + attribute));
    };

    set ("horizontal", "default", "0.489957326254");
    set ("vertical", "default", "0.279417746523");
    set ("shift", "minimum", "-2.0");
    set ("shift", "maximum", "2.0");
}

} // namespace palvo
