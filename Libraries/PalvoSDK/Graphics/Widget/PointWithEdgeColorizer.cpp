#include "PalvoSDK/Graphics/Widget/PointWithEdgeColorizer.h"

#include "PalvoSDK/StaticClass.h"

#include "PointWithEdgeColorizer.pglsl.h"

#include <memory>
#include <mutex>

namespace palvo
{

PointWithEdgeColorizer::PointWithEdgeColorizer()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &color, &baseSize, &mouseOver })
        variable->setParent (this);
}

PointWithEdgeColorizer::~PointWithEdgeColorizer() = default;

void PointWithEdgeColorizer::set (const glm::vec4& colour, float size, bool hovered)
{
    color.setRGBA (colour.r, colour.g, colour.b, colour.a);
    baseSize.setValue (size);
    mouseOver.setValue (hovered);
}

PointWithEdgeColorizer& PointWithEdgeColorizer::shared()
{
    // One for the process, destroyed at exit. An element remembers the meta-classes it was made
    // under (its own and its variables'): when the libraries are taken down and built again in the
    // same process, the instance is made again under the new class.
    struct Shared
    {
        std::mutex lock;
        std::unique_ptr<PointWithEdgeColorizer> instance;
        zek::Class* madeUnder = nullptr;
    };

    static Shared shared;
    const std::lock_guard<std::mutex> guard (shared.lock);
    auto* current = getStaticClass();

    if (shared.instance == nullptr || shared.madeUnder != current)
    {
        shared.instance.reset();
        shared.instance = std::make_unique<PointWithEdgeColorizer>();
        shared.madeUnder = current;
    }

    return *shared.instance;
}

PALVO_DEFINE_STATIC_CLASS (PointWithEdgeColorizer)

PointWithEdgeColorizerClass::PointWithEdgeColorizerClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (PointWithEdgeColorizer), { "FragmentColorShader", false, {},
                    { ZEK_VARIABLE (PointWithEdgeColorizer, color, "ColorWithAlpha", false, {}),
                      ZEK_VARIABLE (PointWithEdgeColorizer, baseSize, "Pixels", false, {}),
                      ZEK_VARIABLE (PointWithEdgeColorizer, mouseOver, "Boolean", false, {}) } })
{
}

} // namespace palvo
