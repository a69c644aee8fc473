/*
 * Draws a text as the content of a button and measures it for the button's size and tooltip. The
 * text is looked up anew through getText() at each use, with the button's caption ahead of the
 * fallbacks. Text given before there is a button waits in pendingText until initialize() moves it
 * into the caption. From then on the style listens to the caption and repaints the button when it
 * changes.
 */
#include "Flox/Utilities/TextButtonStyle.h"

#include "Zek/Pointer/Attachable.h"
#include "Zek/Standard/Color.h"
#include "Zek/Standard/JustificationFlags.h"

namespace flox
{

TextButtonStyle::TextButtonStyle (const juce::String& initialText, juce::int64 initialJustification,
                                  int initialFontSize, int initialMargin)
    : margin (initialMargin),
      fontSize (initialFontSize),
      justification (initialJustification)
{
    // Makes the style the parent of its variables, so that their changes arrive in
    // variableChanged().
    for (auto* variable : std::initializer_list<Object*> { &margin, &fontSize, &justification, &textColor })
        variable->setParent (this);

    // With no button above the style yet, setContent() keeps the text in pendingText.
    if (initialText.isNotEmpty())
        setContent (initialText);
}

TextButtonStyle::~TextButtonStyle() = default;

// Takes the first text that is not empty: caption, pending text, target name, then the widget's
// name. Without a button the result is empty, even if text is pending.
juce::String TextButtonStyle::getText()
{
    auto* widget = findButton();
    if (widget == nullptr)
        return {};

    if (widget->caption.getValue().isNotEmpty())
        return widget->caption.getValue();

    if (pendingText.isNotEmpty())
        return pendingText;

    if (auto* attachable = dynamic_cast<zek::Attachable*> (widget))
        return attachable->getTargetName (false);

    return widget->getName();
}

//==============================================================================
void TextButtonStyle::initialize()
{
    ButtonStyle::initialize();

    if (auto* widget = findButton())
    {
        if (auto* component = widget->getComponent())
            component->setWantsKeyboardFocus (true);

        // A caption the button already has wins over the pending text.
        if (pendingText.isNotEmpty() && widget->caption.getValue().isEmpty())
            widget->caption.setValue (pendingText);

        // Dropped in either case; otherwise a caption emptied later would bring back the old text
        // instead of the target name.
        pendingText = {};
        zek::View::attach (widget->caption);
    }
}

// Offers the text as a tooltip only when it does not fit between the margins. A button 100 wide
// with margin 8 has room for 84, so a text of 90 gets one.
juce::String TextButtonStyle::getDefaultTooltip()
{
    const auto text = getText();
    const auto textWidth = juce::Font ((float) fontSize.getValue()).getStringWidthFloat (text);
    auto* widget = findButton();
    const int available = (widget != nullptr ? widget->getWidth() : 0) - 2 * (int) margin.getValue();

    return textWidth > (float) available ? text : juce::String();
}

void TextButtonStyle::getPreferredSize (int& width, int& height)
{
    const auto text = getText();

    if (text.isEmpty())
    {
        ButtonStyle::getPreferredSize (width, height);
        return;
    }

    const int size = (int) fontSize.getValue();
    // A text 60 wide at font size 12 and margin 8 asks for 76 x 12: the margin is added at the
    // sides only.
    width = juce::Font ((float) size).getStringWidth (text) + 2 * (int) margin.getValue();
    height = size;
}

bool TextButtonStyle::hasDefaultContent()
{
    auto* widget = findButton();
    return widget != nullptr && widget->caption.getValue().isEmpty();
}

// Empty content is ignored, so this method cannot clear a caption.
void TextButtonStyle::setContent (const juce::String& content)
{
    if (content.isEmpty())
        return;

    if (auto* widget = findButton())
        widget->caption.setValue (content);
    else
        pendingText = content;
}

void TextButtonStyle::paintContent (juce::Graphics& g, int state, bool dimmed)
{
    auto* widget = findButton();
    if (widget == nullptr)
        return;

    const auto text = getText();
    const int width = widget->getWidth();
    const int height = widget->getHeight();
    const int size = (int) fontSize.getValue();
    const int space = (int) margin.getValue();
    // Centres the line: size 12 in height 24 starts at 6. A font as tall as the button or taller
    // starts at the top.
    const int y = size < height ? (height - size) / 2 : 0;

    auto colour = juce::Colours::white;

    if (textColor.isEnabled())
        if (auto* custom = dynamic_cast<zek::Color*> (textColor.getValue()))
            colour = custom->getColour();

    // Any state but 0 darkens the colour, as dimming does; dimming also makes it half transparent.
    if (dimmed || state != 0)
        colour = colour.darker (0.5f);

    g.setColour (colour.withAlpha (dimmed ? 0.5f : 1.0f));

    const juce::Font font ((float) size);
    g.setFont (font);

    const juce::Justification flags (zek::justificationToFlags (justification.getValue()));

    if (! text.containsAnyOf ("\r\n"))
    {
        g.drawText (text, space, y, juce::jmax (width - 2 * space, 0), size, flags, false);
        return;
    }

    juce::GlyphArrangement lines;
    // The y given here is the baseline of the first line, so size 12 and margin 8 put it at 20.
    // Lines run down from there, which is why only the horizontal flags are passed.
    lines.addJustifiedText (font, text, (float) space, (float) (size + space), (float) juce::jmax (width - 2 * space, 0),
                            flags.getOnlyHorizontalFlags());
    lines.draw (g);
}

//==============================================================================
void TextButtonStyle::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // These three affect the layout, so the button's default size is renewed as well. Other
    // variables, such as textColor, go only to the base class.
    if (&variable == &fontSize || &variable == &margin || &variable == &justification)
    {
        defaultSizeChanged();
        repaintButton();
    }

    ButtonStyle::variableChanged (variable, changedObject);
}

void TextButtonStyle::objectChanged (zek::Object& object, zek::Object&)
{
    // Hears the caption attached in initialize(); changes of other objects are ignored.
    if (auto* widget = getButton())
        if (&object == &widget->caption)
            repaintButton();
}

//==============================================================================
TextButtonStyleClass::TextButtonStyleClass()
    : CppClassOf ({ "ButtonStyle", false, {},
                    { ZEK_VARIABLE (TextButtonStyle, margin, "StrictlyPositiveInteger", false, { { "default", "8" } }),
                      ZEK_VARIABLE (TextButtonStyle, fontSize, "StrictlyPositiveInteger", false, { { "default", "12" } }),
                      ZEK_VARIABLE (TextButtonStyle, justification, "Justification", false),
                      ZEK_VARIABLE (TextButtonStyle, textColor, "Option(ColorWithAlpha)", false) } })
{
}

} // namespace flox
