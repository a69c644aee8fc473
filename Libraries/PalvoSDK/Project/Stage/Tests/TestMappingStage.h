#pragma once

// For the mapping stage element tests: a renderer without context that records what the element
// does with it, and a surface that shows a plane of its own.

#include "PalvoSDK/Graphics/FragmentColorShader.h"
#include "PalvoSDK/Graphics/Geometry/BufferArrayGeometry.h"
#include "PalvoSDK/Project/Stage/Surface.h"
#include "PalvoSDK/Project/Stage/Tests/StageTestSupport.h"
#include "Graphics/Type/PrimitiveType.h"

namespace palvo::stagetest
{

/** Records, besides helpers and model-matrix pushes, the draws begun with their shader's class, the
    blending modes pushed and popped, and the lines drawn. */
class MappingRecordingRenderer : public HelpersRecordingRenderer
{
public:
    bool beginDraw (FragmentColorShader* shader, graphics::GeometryShader*) override
    {
        calls.add ("begin " + (shader != nullptr ? shader->getClassName() : juce::String()));
        lastShader = shader;
        return true;
    }

    void endDraw() override                                 { calls.add ("end"); }
    void pushBlendingMode (juce::int64 mode) override       { calls.add ("blend " + juce::String (mode)); }
    void popBlendingMode() override                         { calls.add ("unblend"); }
    void drawLine (const glm::vec3&, const glm::vec3&) override { ++lines; }

    /** The x of each model matrix pushed and then drawn in: the surfaces are told apart by it. */
    juce::StringArray drawnAt() const
    {
        juce::StringArray drawn;

        for (int i = 1; i < calls.size(); ++i)
            if (calls[i].startsWith ("begin ") && calls[i - 1].startsWith ("push "))
                drawn.add (calls[i - 1].fromFirstOccurrenceOf ("push ", false, false).upToFirstOccurrenceOf (" ", false, false));

        return drawn;
    }

    /** Forgets what it recorded and shows helpers again. */
    void reset()
    {
        calls.clear();
        lastShader = nullptr;
        lines = 0;
        showsHelpers = true;
    }

    FragmentColorShader* lastShader = nullptr;
    int lines = 0;
};

/** A surface showing a plane of width x height metres centred on its origin at z = 0, facing +z,
    while its `geometry` holds a generator (any); none without. Its generator's own geometry is not
    asked: it needs a rendering context. */
class MappingTestSurface : public Surface
{
public:
    MappingTestSurface()                                    { setPlaneSize (1.0f, 1.0f); }

    Geometry* getGeometry() override                        { return geometry.get() != nullptr ? plane.get() : nullptr; }

    void setPlaneSize (float width, float height)
    {
        plane = std::make_unique<OwnedBufferArrayGeometry>();
        plane->addPrimitive ("Triangles", graphics::PrimitiveType::triangles, 6);

        for (auto uv : { glm::vec2 (0, 0), glm::vec2 (1, 0), glm::vec2 (1, 1), glm::vec2 (0, 1) })
            plane->addVertex ({ (uv.x - 0.5f) * width, (uv.y - 0.5f) * height, 0.0f }, { 0.0f, 0.0f, 1.0f }, uv);

        for (juce::uint32 index : { 0u, 1u, 2u, 0u, 2u, 3u })
            plane->addIndex (index);
    }

    std::unique_ptr<OwnedBufferArrayGeometry> plane;
};

class MappingTestSurfaceClass : public zek::CppClassOf<MappingTestSurface, MappingTestSurfaceClass>
{ public: MappingTestSurfaceClass() : CppClassOf ({ "Surface", false, {}, {} }) {} };

} // namespace palvo::stagetest
