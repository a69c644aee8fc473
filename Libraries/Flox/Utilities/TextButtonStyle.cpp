#include "Flox/Utilities/TextButtonStyle.h"

namespace flox
{

TextButtonStyle::TextButtonStyle (const juce::String& initialText, juce::int64 initialJustification,
                                  int initialFontSize, int initialMargin)
    : margin (initialMargin),
      fontSize (initialFontSize),
      justification (initialJustification),
      text (initialText)
{
    for (auto* variable : std::initializer_list<Object*> { &margin, &fontSize, &justification, &textColor })
        variable->setParent (this);
}

TextButtonStyleClass::TextButtonStyleClass()
    : CppClassOf ({ "ButtonStyle", false, {},
                    { ZEK_VARIABLE (TextButtonStyle, margin, "StrictlyPositiveInteger", false, { { "default", "8" } }),
                      ZEK_VARIABLE (TextButtonStyle, fontSize, "StrictlyPositiveInteger", false, { { "default", "12" } }),
                      ZEK_VARIABLE (TextButtonStyle, justification, "Justification", false),
                      ZEK_VARIABLE (TextButtonStyle, textColor, "Option(ColorWithAlpha)", false) } })
{
}

} // namespace flox
