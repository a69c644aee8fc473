#include "Flox/Utilities/LabeledImageButtonStyle.h"

namespace flox
{

LabeledImageButtonStyle::LabeledImageButtonStyle (const juce::String& path)
    : ImageButtonStyle (path), margin (1), fontSize (12)
{
    for (auto* variable : std::initializer_list<Object*> { &justification, &margin, &fontSize })
        variable->setParent (this);
}

LabeledImageButtonStyleClass::LabeledImageButtonStyleClass()
    : CppClassOf ({ "ImageButtonStyle", false, {},
                    { ZEK_VARIABLE (LabeledImageButtonStyle, justification, "Justification", false),
                      ZEK_VARIABLE (LabeledImageButtonStyle, margin, "StrictlyPositiveInteger", false, { { "default", "1" } }),
                      ZEK_VARIABLE (LabeledImageButtonStyle, fontSize, "StrictlyPositiveInteger", false, { { "default", "12" } }) } })
{
}

} // namespace flox
