#include "PalvoSDK/Layer/Shape/ShapeGenerator.h"

#include "PalvoSDK/Element/Tool.h"
#include "PalvoSDK/Graphics/Box3d.h"
#include "PalvoSDK/Graphics/FloatSegment3d.h"
#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/Graphics/HelpersHost.h"
#include "PalvoSDK/Layer/Shape/GroupShapeGenerator.h"
#include "PalvoSDK/Layer/Shape/ShapeJoinerOptions.h"
#include "PalvoSDK/StaticClass.h"
#include "Graphics/Type/GeometryType.h"
#include "Zek/Core/Accessor.h"

#include <glm/matrix.hpp>

#include <algorithm>

namespace palvo
{

namespace
{
    /** The helpers' matrix pushed for the lifetime of the scope, when there is one. */
    class ModelMatrixScope
    {
    public:
        ModelMatrixScope (HelpersHost& h, ShapeGenerator& generator) : host (h), pushed (generator.placement.get() != nullptr)
        {
            if (pushed)
                host.pushModelMatrix (generator.getPlacementMatrix());
        }

        ~ModelMatrixScope()
        {
            if (pushed)
                host.popModelMatrix();
        }

        ModelMatrixScope (const ModelMatrixScope&) = delete;
        ModelMatrixScope& operator= (const ModelMatrixScope&) = delete;

        HelpersHost& host;
        const bool pushed;
    };

    bool isActiveElement (Element* element)
    {
        return element != nullptr && element->activation.getValue() == zek::ActivationState::active;
    }
}

ShapeGenerator::ShapeGenerator()
    : merger (SdfMerger::passThrough), mergeOpacity (1.0), rasterizeMergedShape (true),
      outline (std::make_unique<BufferArrayGeometry>())
{
    for (auto* variable : std::initializer_list<zek::Object*> { &modifiers, &placement, &edgeLength, &merger, &mergeOpacity,
                                                               &rasterizeMergedShape, &renderedList, &mergedList })
        variable->setParent (this);
}

ShapeGenerator::~ShapeGenerator() = default;

//==============================================================================
void ShapeGenerator::setTargetElement (Element* element)
{
    for (int i = 0; i < modifiers.getNumElements(); ++i)
        if (auto* modifier = modifiers.getTypedElement (i))
            modifier->setTargetElement (element);
}

bool ShapeGenerator::registerHelpers (HelpersHost& host)
{
    host.addHelper (*this);
    const ModelMatrixScope scope (host, *this);

    for (int i = 0; i < modifiers.getNumElements(); ++i)
        if (auto* modifier = modifiers.getTypedElement (i); isActiveElement (modifier))
            modifier->registerHelpers (host);

    return scope.pushed;
}

ShapeList* ShapeGenerator::getOutputList (glm::vec2 resolution, bool rasterize)
{
    beginProfiling();
    auto* list = applyShapeModifiers (getShapeList (resolution), modifiers);

    {
        const zek::VolatileTransactionScope derived (*this);
        edgeLength.setValue (list != nullptr ? list->computeOverallLength (resolution) : 0.0);
    }

    if (rasterize && list != nullptr)
    {
        renderedList.set (list, &frameBufferRenderer);
        list = &renderedList;
    }

    endProfiling();
    return list;
}

ShapeList* ShapeGenerator::mergeChildList (ShapeGenerator& child, ShapeList* existing, ShapeJoinerOptions* joiner,
                                           glm::vec2 resolution, bool rasterize)
{
    child.beginProfiling();
    auto* added = child.getOutputList (resolution, rasterize);
    child.mergedList.configure (existing, added, child.merger.getValue(), child.mergeOpacity.getValue(), joiner,
                                child.rasterizeMergedShape.getValue());
    child.endProfiling();
    return &child.mergedList;
}

void ShapeGenerator::copySettingsTo (ShapeGenerator& other)
{
    if (&other == this)
        return;

    other.merger.setValue (merger.getValue());
    other.mergeOpacity.setValue (mergeOpacity.getValue());

    auto* held = placement.get();
    other.placement.set (held != nullptr ? dynamic_cast<Placement2d*> (held->clone (&other.placement)) : nullptr, true);

    copyModifiers (modifiers, other.modifiers);
}

void ShapeGenerator::copyModifiers (zek::OwnedVector<ShapeModifier>& from, zek::OwnedVector<ShapeModifier>& to)
{
    std::vector<zek::Object*> copies;

    for (int i = 0; i < from.getNumElements(); ++i)
        if (auto* modifier = from.getElement (i))
            if (auto* copy = modifier->clone (&to))
            {
                copy->addReference();
                copies.push_back (copy);
            }

    to.setElements (copies, true);

    for (auto* copy : copies)
        copy->releaseReference();
}

BufferArrayGeometry& ShapeGenerator::getOutlineGeometry()
{
    if (outlineDirty)
    {
        if (auto* context = getGraphicsContext())
            outline->unload (*context);

        outline = std::make_unique<BufferArrayGeometry>();
        buildOutlineGeometry (*outline);
        outlineDirty = false;
    }

    return *outline;
}

glm::mat4 ShapeGenerator::getPlacementMatrix()
{
    return placement.get() != nullptr ? placement->getMatrix() : glm::mat4 (1.0f);
}

Box2d ShapeGenerator::getHitBox()
{
    Box2d box;
    box.addTransformedBox (getPlacementMatrix(), computeBoundingBox());

    if (box.isEmpty())
        return box;

    const auto resolution = getElementCanvas (*this).getResolution();

    for (int axis = 0; axis < 2; ++axis)
    {
        const auto least = resolution[axis] > 0.0f ? 5.0f / resolution[axis] : 0.0f;
        const auto grow = std::max (0.0f, least - (box.maximum[axis] - box.minimum[axis])) * 0.5f;
        box.minimum[axis] -= grow;
        box.maximum[axis] += grow;
    }

    return box;
}

//==============================================================================
glm::vec2 ShapeGenerator::ShapeInternalCanvas::getSize() const
{
    return getElementCanvas (generator).getSize();
}

glm::vec2 ShapeGenerator::ShapeInternalCanvas::getResolution() const
{
    return getElementCanvas (generator).getResolution();
}

Box2d ShapeGenerator::ShapeInternalCanvas::getBounds() const
{
    return generator.computeBoundingBox();
}

Canvas* ShapeGenerator::getSourceCanvas() const
{
    return &getElementCanvas (*this);
}

Canvas* ShapeGenerator::getCanvasOfChild (zek::Object& child)
{
    if (&child == &placement)
        return &getElementCanvas (*this);

    return this;
}

Canvas* ShapeGenerator::getSecondCanvasOfChild (zek::Object& child)
{
    if (&child == &placement)
        return &internalCanvas;

    if (&child == &modifiers)
        return this;

    return DefaultCanvasProvider<AnnotatedElement>::getSecondCanvasOfChild (child);
}

bool ShapeGenerator::rayHitTest (const FloatSegment3d& segment, glm::vec3& position)
{
    auto point = glm::vec4 (segment.start, 1.0f);

    if (placement.get() != nullptr)
        point = glm::inverse (getPlacementMatrix()) * point;

    if (point.w != 0.0f && point.w != 1.0f)
        point /= point.w;

    const auto box = computeBoundingBox();

    if (! (point.x >= box.minimum.x && point.x <= box.maximum.x && point.y >= box.minimum.y && point.y <= box.maximum.y))
        return false;

    position = glm::vec3 (point.x, point.y, 0.0f);
    return true;
}

Box3d ShapeGenerator::getBoundingBox()
{
    return Box3d (getHitBox());
}

//==============================================================================
bool ShapeGenerator::preload()
{
    invalidateOutline();
    getOutlineGeometry();

    auto* context = getGraphicsContext();
    frameBufferRenderer.initialize (context, this, {}, false);
    mergedList.initializeRenderers (context, this);
    return AnnotatedElement::preload();
}

void ShapeGenerator::unload()
{
    mergedList.releaseRenderers();
    frameBufferRenderer.releaseFrameBuffer();

    if (auto* context = getGraphicsContext())
        outline->unload (*context);

    AnnotatedElement::unload();
}

void ShapeGenerator::renderBuiltinHelpers (GraphicsRenderer& renderer, bool selected)
{
    const ModelMatrixScope scope (renderer, *this);
    AnnotatedElement::renderBuiltinHelpers (renderer, selected);

    if (! selected)
        return;

    auto& geometry = getOutlineGeometry();

    if (geometry.getNumVertices() > 0)
        renderer.renderGeometry (renderer.getUniformColorizer (glm::vec4 (getDisplayColour().getFloatRed(), getDisplayColour().getFloatGreen(),
                                                                          getDisplayColour().getFloatBlue(), 1.0f)),
                                 geometry, graphics::GeometryType::lines, nullptr, Geometry::bothSides);
}

void ShapeGenerator::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // Variables of the kinds below this class shape the outline; those declared up to here do not.
    // Only the declarations up to here are read: during a kind's destruction its own are gone.
    if (variable.getParent() == this && ! isDeclaredUpToShapeGenerator (variable))
        invalidateOutline();

    DefaultCanvasProvider<AnnotatedElement>::variableChanged (variable, changedObject);
}

bool ShapeGenerator::isDeclaredUpToShapeGenerator (const zek::Object& variable)
{
    const auto* own = ShapeGenerator::getStaticClass();
    const auto count = own != nullptr ? own->getNumVariables() : 0;

    for (int i = 0; i < count; ++i)
        if (getVariable (i) == &variable)
            return true;

    return false;
}

GroupShapeGenerator* ShapeGenerator::findParentGroup() const
{
    for (auto* ancestor = getParent(); ancestor != nullptr; ancestor = ancestor->getParent())
        if (auto* group = dynamic_cast<GroupShapeGenerator*> (ancestor))
            return group;

    return nullptr;
}

bool ShapeGenerator::isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    if (! isVariableVisible (variable, declarator))
        return false;

    if (&variable == &merger)
    {
        if (auto* group = findParentGroup())
        {
            declarator.declareDependency (group->shapes);
            return group->shapes.getNumElements() == 0 || group->shapes.getElement (0) != this;
        }
    }

    if (&variable == &mergeOpacity || &variable == &rasterizeMergedShape)
    {
        declarator.declareDependency (const_cast<SdfMerger&> (merger));

        if (merger.getValue() == SdfMerger::passThrough)
            return false;
    }

    return DefaultCanvasProvider<AnnotatedElement>::isVariableEditable (variable, declarator);
}

bool ShapeGenerator::isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    if ((&variable == &merger || &variable == &mergeOpacity) && findParentGroup() == nullptr)
        return false;

    return DefaultCanvasProvider<AnnotatedElement>::isVariableVisible (variable, declarator);
}

juce::Colour ShapeGenerator::getDisplayColour() const
{
    return juce::Colour (120, 200, 140);
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (ShapeGenerator)

ShapeGeneratorClass::ShapeGeneratorClass()
    : CppClassOf ({ "AnnotatedElement", true,
                    { { "documentExtension", "\"shg\"" }, { "mainValue", "\"merger\"" }, { "secondValue", "\"mergeOpacity\"" } },
                    { ZEK_VARIABLE (ShapeGenerator, modifiers, "OwnedVector(ShapeModifier)", false, { { "showAtBottom", "true" } }),
                      ZEK_VARIABLE (ShapeGenerator, placement, "OwnedPointer(Placement2d)", false,
                                    { { "default", "=> 'Parametric2dPlacement void" }, { "showAtBottom", "true" },
                                      { "parametersSection", "true" } }),
                      ZEK_VARIABLE (ShapeGenerator, edgeLength, "PositivePixels", true),
                      ZEK_VARIABLE (ShapeGenerator, merger, "SdfMerger", false),
                      ZEK_VARIABLE (ShapeGenerator, mergeOpacity, "Percentage", false, { { "default", "1.0" }, { "oftenAnimated", "true" } }),
                      ZEK_VARIABLE (ShapeGenerator, rasterizeMergedShape, "Boolean", false,
                                    { { "default", "true" }, { "advanced", "true" } }) } })
{
}

} // namespace palvo
