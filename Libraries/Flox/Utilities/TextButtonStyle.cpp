#include "Flox/Utilities/TextButtonStyle.h"

namespace flox
{

TextButtonStyle::TextButtonStyle (const juce::String& initialText, juce::int64 initialJustification,
                                  int initialFontSize, int initialMargin)
    : margin (initialMargin),
      fontSize (initialFontSize),
      justification (initialJustification)
{
    for (auto* variable : std::initializer_list<Object*> { &margin, &fontSize, &justification, &textColor })
        variable->setParent (this);

    if (initialText.isNotEmpty())
        setContent (initialText);
}

juce::String TextButtonStyle::getText()
{
    auto* widget = findButton();
    if (widget == nullptr)
        return {};

    if (widget->caption.getValue().isNotEmpty())
        return widget->caption.getValue();

    return widget->getName();
}

bool TextButtonStyle::hasDefaultContent()
{
    auto* widget = findButton();
    return widget != nullptr && widget->caption.getValue().isEmpty();
}

void TextButtonStyle::setContent (const juce::String& content)
{
    if (auto* widget = findButton())
        if (content.isNotEmpty())
            widget->caption.setValue (content);
}

void TextButtonStyle::paintContent (juce::Graphics&, int, bool)
{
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
