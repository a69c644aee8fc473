// Loads arbitrary State text (a saved document, a peer's message) into the media value types of the
// SDK, placed on a canvas so that amounts given in pixels or meters convert, then uses what was
// loaded as the rest of the system would: exports it, prints it, copies it into a fresh value and
// reads its components. The first byte of the input picks the class; the rest is the State text.
// Whatever the text says, a loaded value must stay consistent: an interval's two forms describe one
// range, an image resolution names a preset of its own size or none, and no read goes out of bounds.
// Ellipses are inverted into a matrix and fonts made into JUCE fonts, whatever their sizes.

#include "SdkFuzzSupport.h"

#include "Graphics/Type/Matrix3d.h"
#include "PalvoSDK/Type/Canvas.h"
#include "PalvoSDK/Type/Ellipse.h"
#include "PalvoSDK/Type/EulerAngles.h"
#include "PalvoSDK/Type/Font.h"
#include "PalvoSDK/Type/ImageResolution.h"
#include "PalvoSDK/Type/Interval.h"
#include "PalvoSDK/Type/Segment3d.h"
#include "PalvoSDK/Type/Size2d.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/State.h"

#include <cmath>
#include <cstdlib>

namespace
{
    const char* const classNames[] =
    {
        "ImageResolution", "InheritableImageResolution", "Precision2d", "Precision3d", "Size2d(Real)",
        "Size3d(PositiveReal)", "Interval(Percentage)", "Interval(Meters)", "HorizontalCanvasValue",
        "ClampedVerticalCanvasValue", "Canvas2dPosition", "Canvas2dSize", "Canvas2dTangent", "Segment2d",
        "Quadrilateral", "MatrixEstimatorQuadrilateral", "PowerOfTwoResolution", "CanvasUnit",
        "ImageResolutionPreset", "DownSamplingFactor", "VideoTimeBase", "Position3d", "Anchor3d",
        "Direction3d", "Segment3d", "EulerAngles", "RealAndSpeed", "Position3dAndSpeed",
        "ObjectAndSpeed(Angle)", "Rotation3dAndSpeed", "Sphere", "DownSamplingFactors",
        "Ellipse", "Font", "RenderingParameters", "CustomEnumeration",
    };

    /** A canvas of 1920 × 1080 pixels and 4 × 2.25 meters under which the values are loaded. */
    class FuzzCanvas : public zek::Object, public palvo::CanvasProvider, public palvo::Canvas
    {
    public:
        palvo::Canvas* getCanvasOfChild (zek::Object&) override    { return this; }
        glm::vec2 getSize() const override                          { return { 4.0f, 2.25f }; }
        glm::vec2 getResolution() const override                    { return { 1920.0f, 1080.0f }; }
        zek::Object& asObject() override                            { return *this; }
    };

    bool isUsable (double x)    { return std::isfinite (x) && std::abs (x) < 1.0e12; }

    void checkConsistency (zek::Object& object)
    {
        if (auto* interval = dynamic_cast<palvo::Interval*> (&object))
        {
            const auto b = interval->getBeginValue(), e = interval->getEndValue();

            if (isUsable (b) && isUsable (e) && std::abs (interval->getCenterValue() - (b + e) * 0.5) > 1.0e-6 * (1.0 + std::abs (b) + std::abs (e)))
                std::abort();
        }

        // Loaded angles are expressed in their loaded order.
        if (auto* angles = dynamic_cast<palvo::EulerAngles*> (&object))
            if (angles->getPreviousOrder() != (int) angles->order.getValue())
                std::abort();

        if (auto* resolution = dynamic_cast<palvo::ImageResolution*> (&object))
        {
            const auto preset = (int) resolution->preset.getValue();

            if (preset < palvo::imageResolutionPresets::custom)
            {
                // A named preset that a minimum did not move holds exactly its own size.
                const auto size = palvo::ImageResolution::getPresetSize (preset);

                if (resolution->height.getValue() != size.height)
                    std::abort();
            }
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    palvo::fuzz::initialiseSdkObjectModelOnce();

    zek::ToStringExecutionContext context;
    const auto picked = zek::fuzz::pickClassAndState (data, size, classNames, context);

    if (! picked.has_value())
        return 0;

    auto* cls = picked->cls;
    auto& state = picked->state;
    state->setVersion (data[0] & 0x80 ? 1 : 0);

    FuzzCanvas canvas;
    palvo::fuzz::ObjectHandle object (cls->createObject (&canvas));
    palvo::fuzz::ObjectHandle copy (cls->createObject (&canvas));

    if (object == nullptr || copy == nullptr)
        std::abort();

    zek::loadObjectFromState (*object, context, state, false);
    checkConsistency (*object);

    juce::ignoreUnused (zek::Object::exportState (*object, false, false), object->toString());

    object->copyTo (*copy);
    checkConsistency (*copy);

    // An ellipse of any size inverts its matrix, or leaves the target as it was.
    if (auto* ellipse = dynamic_cast<palvo::Ellipse*> (object.get()))
    {
        graphics::Matrix3d target;
        ellipse->assignTo (target);
    }

    // A font of any name and size becomes a JUCE font. The typeface cache that this fills is
    // deleted again, since only JUCE's shutdown would delete it.
    if (auto* font = dynamic_cast<palvo::Font*> (object.get()))
    {
        juce::ignoreUnused (font->toJuceFont (data[0] & 0x80).getHeight());
        juce::DeletedAtShutdown::deleteAll();
    }

    for (int i = 0; i < object->getNumComponents() + 2; ++i)
        if (auto* component = object->getComponent (i))
            juce::ignoreUnused (component->toString());

    return 0;
}
