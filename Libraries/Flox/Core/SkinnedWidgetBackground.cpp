#include "Flox/Core/SkinnedWidgetBackground.h"

namespace flox
{

namespace
{
    const char* const skinClassName = "FittedSkinBitmap";
}

void SkinnedWidgetBackground::SkinDeleter::operator() (zek::Object* object) const
{
    delete object;
}

SkinnedWidgetBackground::SkinnedWidgetBackground()
{
    // Made at once when it can be, so that the skin is part of the background before the background
    // joins an object space (a skin made later would not be attached with it).
    getSkin();
}

SkinnedWidgetBackground::~SkinnedWidgetBackground() = default;

zek::Object* SkinnedWidgetBackground::getSkin()
{
    if (skin == nullptr)
    {
        if (auto* cls = zek::findClass (skinClassName))
        {
            if (auto* made = cls->createObject (this))
            {
                // Held as a member, never counted: it lives and dies with this background.
                made->makeVariable();
                made->setParent (this);
                skin.reset (made);
            }
        }
    }

    return skin.get();
}

void SkinnedWidgetBackground::paint (juce::Graphics&, juce::Rectangle<int>)
{
}

SkinnedWidgetBackgroundClass::SkinnedWidgetBackgroundClass()
    : CppClassOf ({ "WidgetBackground", false, {},
                    { zek::VariableSpec { "FittedSkinBitmap", "skin",
                                          [] (zek::Object& owner) { return static_cast<SkinnedWidgetBackground&> (owner).getSkin(); },
                                          false } } })
{
}

} // namespace flox
