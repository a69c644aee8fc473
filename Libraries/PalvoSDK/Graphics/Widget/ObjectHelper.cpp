/*
 * Ties a widget to the object it helps edit. The target is set through the constructor or
 * createHelper, and a change of the target pointer arrives in variableChanged, which passes it to
 * updateTarget. Colour and read-only state are worked out from the current target at each call.
 * Helpers for an object are found through its class and a suffix, while resize cursors depend on a
 * direction alone.
 */
#include "PalvoSDK/Graphics/Widget/ObjectHelper.h"

#include "PalvoSDK/Graphics/Widget/HelperSkinColour.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Standard/Color.h"

#include <cmath>

namespace palvo
{

ObjectHelper::ObjectHelper()
{
    getTargetPointer().setParent (this);
    name.setParent (this);
}

// Delegating first gives name and the target pointer their parent before either is written.
ObjectHelper::ObjectHelper (zek::Object* target, const juce::String& helperName)
    : ObjectHelper()
{
    name.setValue (helperName);
    setTarget (target, true);
}

ObjectHelper::~ObjectHelper()
{
    // The attachable part outlives this class's overrides: it stops hearing of the target first.
    detachFromAll();
}

//==============================================================================
glm::vec4 ObjectHelper::getColor()
{
    const auto skin = getHelperSkinColour();
    const glm::vec4 skinColour (skin.getFloatRed(), skin.getFloatGreen(), skin.getFloatBlue(), skin.getFloatAlpha());

    auto* target = getTarget();

    if (target == nullptr)
        return skinColour;

    // The cast gives null both when no ancestor has the variable and when it is not a Color;
    // either way the skin colour is used.
    auto* label = dynamic_cast<zek::Color*> (target->findVariableInAncestors ("colorLabel", zek::findClass ("Color")));

    if (label == nullptr)
        return skinColour;

    const auto red = label->red.getValue();
    const auto green = label->green.getValue();
    const auto blue = label->blue.getValue();

    // An unset label is black; a NaN component counts as set.
    if (red == 0.0 && green == 0.0 && blue == 0.0)
        return skinColour;

    // Only the alpha comes from the skin: a label of (1, 0.5, 0) under a skin alpha of 0.8 gives
    // (1, 0.5, 0, 0.8).
    return { (float) red, (float) green, (float) blue, skinColour.a };
}

//==============================================================================
bool ObjectHelper::isReadOnly() const
{
    // The attachable's queries resolve the weak pointer, which caches what it finds.
    auto& self = const_cast<ObjectHelper&> (*this);
    // Without a target the result is false: only a target that is present and not editable makes
    // the helper read-only.
    return self.hasTarget() && ! self.isTargetEditable();
}

void ObjectHelper::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // The pointer is recognised by address, and its changes stop here; those of other variables go
    // on to GraphicsWidget.
    if (&variable == &getTargetPointer())
    {
        updateTarget();
        return;
    }

    GraphicsWidget::variableChanged (variable, changedObject);
}

void ObjectHelper::attachVariables()
{
    zek::Object::attachVariables();
    // Runs after the variables are attached, so that the target is synchronized from an attached
    // pointer.
    synchronizeTarget();
}

//==============================================================================
std::unique_ptr<ObjectHelper> ObjectHelper::createHelper (zek::Object& object, const juce::String& suffix)
{
    auto* objectClass = object.getClass();
    auto* helperClass = objectClass != nullptr ? objectClass->findAssociatedClass (suffix) : nullptr;

    // An object without a class, a suffix without a class and an abstract class all end here with
    // null, before anything is created.
    if (helperClass == nullptr || helperClass->isAbstract())
        return {};

    auto* created = helperClass->createObject();
    auto* helper = dynamic_cast<ObjectHelper*> (created);

    if (helper == nullptr)
    {
        // A class named like a helper that makes something else: nothing to hand back.
        if (created != nullptr)
            created->destroy();

        return {};
    }

    helper->setTarget (&object, true);
    return std::unique_ptr<ObjectHelper> (helper);
}

// Does the lookup of createHelper without creating anything. It does not check what the class
// makes, so createHelper can still return null after a true here.
bool ObjectHelper::hasHelper (zek::Object& object, const juce::String& suffix)
{
    auto* objectClass = object.getClass();
    auto* helperClass = objectClass != nullptr ? objectClass->findAssociatedClass (suffix) : nullptr;
    return helperClass != nullptr && ! helperClass->isAbstract();
}

juce::MouseCursor::StandardCursorType ObjectHelper::getResizeCursorType (glm::vec2 direction)
{
    if (direction.x == 0.0f && direction.y == 0.0f)
        return juce::MouseCursor::PointingHandCursor;

    // Eight sectors of 45 degrees, the first centred on "left"; screen y points down.
    static constexpr juce::MouseCursor::StandardCursorType sectors[] =
    {
        juce::MouseCursor::LeftEdgeResizeCursor,
        juce::MouseCursor::BottomLeftCornerResizeCursor,
        juce::MouseCursor::BottomEdgeResizeCursor,
        juce::MouseCursor::BottomRightCornerResizeCursor,
        juce::MouseCursor::RightEdgeResizeCursor,
        juce::MouseCursor::TopRightCornerResizeCursor,
        juce::MouseCursor::TopEdgeResizeCursor,
        juce::MouseCursor::TopLeftCornerResizeCursor,
    };
    static_assert (std::size (sectors) == 8);

    const auto length = std::sqrt (direction.x * direction.x + direction.y * direction.y);
    const auto unit = direction / length;
    // Negating y turns the downward screen axis into the usual upward one, so up is a positive
    // angle.
    const auto angle = std::atan2 (-unit.y, unit.x);
    // One unit is 45 degrees, and the extra half centres each sector on its direction. Right has
    // angle 0 and gives 4.5, index 4; up, (0, -1), has pi/2 and gives 6.5, index 6; down gives
    // 2.5, index 2.
    const auto position = angle * 4.0f / juce::MathConstants<float>::pi + 4.5f;

    // "Left" straddles the half-turn: its upper half gives 8, the first sector again. A direction
    // that is not finite has no angle and is taken as that sector too.
    if (! (position >= 0.0f && position < 8.0f))
        return sectors[0];

    return sectors[(int) position];
}

juce::MouseCursor ObjectHelper::getResizeCursor (glm::vec2 direction)
{
    return juce::MouseCursor (getResizeCursorType (direction));
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (ObjectHelper)

ObjectHelperClass::ObjectHelperClass()
    : CppClassOf ({ "GraphicsWidget", true, {}, {
        zek::VariableSpec { "ObjectWeakPointer", "target",
                            [] (zek::Object& o) -> zek::Object* { return &static_cast<ObjectHelper&> (o).getTargetPointer(); },
                            false },
        ZEK_VARIABLE (ObjectHelper, name, "String", false) } })
{
}

} // namespace palvo
