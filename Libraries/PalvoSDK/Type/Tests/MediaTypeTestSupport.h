#pragma once

// The object model with the graphics library and the SDK's, added as a program adds them, for the
// tests of the media value types; a test library of owners that place values on a canvas (a canvas
// provider of 1920 × 1080 pixels and 4 × 2.25 meters by default) and declare bounds on them; an
// engine configuration whose canvas unit the tests choose; and a renderer that records its calls.

#include "Graphics/GraphicsLibrary.h"
#include "PalvoSDK/PalvoSDKLibrary.h"
#include "PalvoSDK/Type/Canvas.h"
#include "PalvoSDK/Type/Canvas2dPosition.h"
#include "PalvoSDK/Type/Canvas2dSize.h"
#include "PalvoSDK/Type/Canvas2dTangent.h"
#include "PalvoSDK/Type/Tests/RecordingGraphicsRenderer.h"
#include "PalvoSDK/Type/ImageResolution.h"
#include "PalvoSDK/Type/MediaEnumerations.h"
#include "PalvoSDK/Type/Precision.h"
#include "PalvoSDK/Type/Size2d.h"
#include "Zek/Application/ZekLibrary.h"
#include "Zek/Core/Class.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/Library.h"
#include "Zek/Core/State.h"

#include <gtest/gtest.h>

#include <memory>

namespace palvo::mediatest
{

//==============================================================================
/** An owner that is its own canvas: values placed under it convert through its size and resolution. */
class MediaTestCanvasHolder : public zek::Object, public CanvasProvider, public Canvas
{
public:
    MediaTestCanvasHolder()
    {
        for (auto* variable : std::initializer_list<zek::Object*> { &horizontal, &vertical, &position, &size, &tangent })
            variable->setParent (this);
    }

    HorizontalCanvasValue horizontal;
    VerticalCanvasValue vertical;
    Canvas2dPosition position;
    Canvas2dSize size;
    Canvas2dTangent tangent;

    glm::vec2 canvasSize { 4.0f, 2.25f };
    glm::vec2 canvasResolution { 1920.0f, 1080.0f };

    Canvas* getCanvasOfChild (zek::Object&) override    { return this; }
    glm::vec2 getSize() const override                  { return canvasSize; }
    glm::vec2 getResolution() const override            { return canvasResolution; }
    zek::Object& asObject() override                    { return *this; }
};

class MediaTestCanvasHolderClass : public zek::CppClassOf<MediaTestCanvasHolder, MediaTestCanvasHolderClass>
{
public:
    MediaTestCanvasHolderClass() : CppClassOf ({ "Object", false, {}, {
        ZEK_VARIABLE (MediaTestCanvasHolder, horizontal, "HorizontalCanvasValue", false),
        ZEK_VARIABLE (MediaTestCanvasHolder, vertical, "VerticalCanvasValue", false),
        ZEK_VARIABLE (MediaTestCanvasHolder, position, "Canvas2dPosition", false),
        ZEK_VARIABLE (MediaTestCanvasHolder, size, "Canvas2dSize", false),
        ZEK_VARIABLE (MediaTestCanvasHolder, tangent, "Canvas2dTangent", false) } }) {}
};

/** Values whose declarations bound them: a size and a precision limited by "minimum" and "maximum",
    a resolution with a minimum of 1 × 1, a position kept inside [0, 1]. */
class MediaTestBoundsHolder : public zek::Object
{
public:
    MediaTestBoundsHolder()
    {
        for (auto* variable : std::initializer_list<zek::Object*> { &size, &precision, &resolution, &position })
            variable->setParent (this);
    }

    Size2d size;
    Precision2d precision;
    ImageResolution resolution;
    Canvas2dPosition position;
};

class MediaTestBoundsHolderClass : public zek::CppClassOf<MediaTestBoundsHolder, MediaTestBoundsHolderClass>
{
public:
    MediaTestBoundsHolderClass() : CppClassOf ({ "Object", false, {}, {
        ZEK_VARIABLE (MediaTestBoundsHolder, size, "Size2d(Real)", false, { { "minimum", "1.0" } }),
        ZEK_VARIABLE (MediaTestBoundsHolder, precision, "Precision2d", false, { { "maximum", "64" } }),
        ZEK_VARIABLE (MediaTestBoundsHolder, resolution, "ImageResolution", false, { { "minimum", "{width=1, height=1}" } }),
        ZEK_VARIABLE (MediaTestBoundsHolder, position, "Canvas2dPosition", false, { { "minimum", "0.0" }, { "maximum", "1.0" } }) } }) {}
};

/** What the engine gives as its configuration: the canvas unit in which values are shown. */
class MediaTestEngineConfiguration : public zek::Object
{
public:
    MediaTestEngineConfiguration()  { currentCanvasUnit.setParent (this); }

    CanvasUnit currentCanvasUnit;

    zek::Object* findVariable (const juce::String& name) const override
    {
        return name == "currentCanvasUnit" ? const_cast<CanvasUnit*> (&currentCanvasUnit) : nullptr;
    }
};

class MediaTestLibrary : public zek::Library
{
public:
    MediaTestLibrary()
    {
        addClass<MediaTestCanvasHolderClass> ("MediaTestCanvasHolder");
        addClass<MediaTestBoundsHolderClass> ("MediaTestBoundsHolder");
    }

    juce::String getLibraryName() const override    { return "MediaTests"; }
};

//==============================================================================
struct MediaObjectDeleter
{
    void operator() (zek::Object* o) const  { delete o; }
};

template <class T = zek::Object>
using CreatedObject = std::unique_ptr<T, MediaObjectDeleter>;

/** A new object of the class of that expression, as the given type (null when none or another type). */
template <class T = zek::Object>
CreatedObject<T> createMediaObject (const juce::String& classExpression)
{
    auto* cls = zek::findClass (classExpression);
    auto* object = cls != nullptr ? cls->createObject() : nullptr;

    if (auto* typed = dynamic_cast<T*> (object))
        return CreatedObject<T> (typed);

    delete object;
    return {};
}

/** The object model with the graphics and SDK libraries and the test library; the engine
    configuration of every object is the fixture's own, percents until a test changes it. */
class MediaTypeTest : public ::testing::Test
{
protected:
    MediaTypeTest()
    {
        auto& topLevel = zek::initializeObjectModel();
        topLevel.addLibrary (std::make_unique<graphics::GraphicsLibrary>());
        topLevel.addLibrary (std::make_unique<PalvoSDKLibrary>());
        topLevel.addLibrary (std::make_unique<MediaTestLibrary>());

        currentConfiguration = &configuration;
        engineConfigurationFinder.install (&findConfiguration);
    }

    ~MediaTypeTest() override
    {
        engineConfigurationFinder.remove (&findConfiguration);
        currentConfiguration = nullptr;

        if (auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating())
        {
            topLevel->resetDefaultObjects();
            topLevel->removeLibrary ("MediaTests");
            topLevel->removeLibrary ("PalvoSDK");
            topLevel->removeLibrary ("Graphics");
        }

        zek::shutdownObjectModel();
    }

    void setDisplayUnit (int unit)      { configuration.currentCanvasUnit.setValue (unit); }

    /** Reads the State text into object; the errors and warnings of the import go to reports. */
    bool loadText (zek::Object& object, const juce::String& text, juce::int64 version = 0)
    {
        zek::ToStringExecutionContext context (reports);
        auto state = zek::State::readFromText (context, text, "test");

        if (state == nullptr)
            return false;

        state->setVersion (version);
        return zek::loadObjectFromState (object, context, state, false);
    }

    /** The State text of an ordinary export (class left out). */
    static juce::String exportText (const zek::Object& object)
    {
        return zek::Object::exportState (object, false, false)->toString();
    }

    MediaTestEngineConfiguration configuration;
    juce::String reports;

private:
    static inline MediaTestEngineConfiguration* currentConfiguration = nullptr;

    static zek::Object* findConfiguration (const zek::Object&)     { return currentConfiguration; }
};

} // namespace palvo::mediatest
