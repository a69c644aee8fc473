#include "Flox/Core/FloxLookAndFeel.h"

#include "Flox/Core/SkinConfiguration.h"
#include "Zek/Container/Container.h"

#include <atomic>

namespace flox
{

FloxLookAndFeel::FloxLookAndFeel()
    : fontName (juce::Font::getDefaultSansSerifFontName()),
      fixedFontName (juce::Font::getDefaultMonospacedFontName())
{
    applySkin (SkinConfiguration());
}

FloxLookAndFeel::~FloxLookAndFeel() = default;

FloxLookAndFeel* FloxLookAndFeel::getInstance()
{
    return dynamic_cast<FloxLookAndFeel*> (&juce::Desktop::getInstance().getDefaultLookAndFeel());
}

namespace
{
    std::atomic<FloxLookAndFeel::PopupWindowMaker> popupWindowMaker { nullptr };
}

void FloxLookAndFeel::setPopupWindowMaker (PopupWindowMaker maker) noexcept
{
    popupWindowMaker.store (maker);
}

FloxLookAndFeel::PopupWindowMaker FloxLookAndFeel::getPopupWindowMaker() noexcept
{
    return popupWindowMaker.load();
}

Widget* FloxLookAndFeel::createPopupWindow (Widget* content)
{
    if (auto maker = getPopupWindowMaker())
        return maker (content);

    return nullptr;
}

juce::String FloxLookAndFeel::installedOr (const juce::String& name, const juce::String& fallback)
{
    if (name.isNotEmpty() && juce::Font::findAllTypefaceNames().contains (name))
        return name;

    return fallback;
}

void FloxLookAndFeel::applySkin (const SkinConfiguration& skin)
{
    fontName = installedOr (skin.fontChoice.getValue(), juce::Font::getDefaultSansSerifFontName());
    fixedFontName = installedOr (skin.fixedFontChoice.getValue(), juce::Font::getDefaultMonospacedFontName());

    const auto background = skin.background.getColour();
    const auto trackBack = skin.trackBack.getColour();
    const auto menuBack = skin.menuBack.getColour();
    const auto activeText = skin.activeText.getColour();
    const auto inactiveText = skin.inactiveText.getColour();
    const auto selection = skin.selection.getColour();
    const auto border = skin.windowBorder.getColour();

    setColour (selectionColourId, selection);

    setColour (juce::ResizableWindow::backgroundColourId, background);
    setColour (juce::DocumentWindow::textColourId, activeText);
    setColour (juce::AlertWindow::backgroundColourId, background);
    setColour (juce::AlertWindow::textColourId, activeText);
    setColour (juce::AlertWindow::outlineColourId, border);

    setColour (juce::Label::textColourId, activeText);
    setColour (juce::Label::textWhenEditingColourId, activeText);

    setColour (juce::TextButton::buttonColourId, menuBack);
    setColour (juce::TextButton::textColourOffId, activeText);
    setColour (juce::TextButton::textColourOnId, activeText);
    setColour (juce::ToggleButton::textColourId, activeText);

    setColour (juce::TextEditor::backgroundColourId, trackBack);
    setColour (juce::TextEditor::textColourId, activeText);
    setColour (juce::TextEditor::highlightColourId, selection);
    setColour (juce::TextEditor::outlineColourId, border);
    setColour (juce::CaretComponent::caretColourId, activeText);

    setColour (juce::ComboBox::backgroundColourId, trackBack);
    setColour (juce::ComboBox::textColourId, activeText);
    setColour (juce::ComboBox::outlineColourId, border);

    setColour (juce::PopupMenu::backgroundColourId, menuBack);
    setColour (juce::PopupMenu::textColourId, activeText);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, selection);
    setColour (juce::PopupMenu::highlightedTextColourId, activeText);

    setColour (juce::ListBox::backgroundColourId, background);
    setColour (juce::ListBox::textColourId, activeText);
    setColour (juce::ScrollBar::thumbColourId, menuBack);
    setColour (juce::ScrollBar::trackColourId, trackBack);

    setColour (juce::Slider::backgroundColourId, trackBack);
    setColour (juce::Slider::trackColourId, selection);
    setColour (juce::Slider::textBoxTextColourId, activeText);

    setColour (juce::TooltipWindow::backgroundColourId, menuBack);
    setColour (juce::TooltipWindow::textColourId, activeText);

    setColour (juce::TreeView::backgroundColourId, background);
    setColour (juce::TreeView::selectedItemBackgroundColourId, selection);

    setColour (juce::GroupComponent::textColourId, inactiveText);
    setColour (juce::GroupComponent::outlineColourId, border);

    // The default family is JUCE's placeholder name, which must not be handed back as a family
    // of its own (text would then be drawn with no typeface at all).
    setDefaultSansSerifTypefaceName (fontName == juce::Font::getDefaultSansSerifFontName() ? juce::String() : fontName);
}

juce::Typeface::Ptr FloxLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    if (font.getTypefaceName() == juce::Font::getDefaultMonospacedFontName()
         && fixedFontName != juce::Font::getDefaultMonospacedFontName())
    {
        juce::Font fixed (font);
        fixed.setTypefaceName (fixedFontName);
        return juce::Typeface::createSystemTypefaceFor (fixed);
    }

    return LookAndFeel_V4::getTypefaceForFont (font);
}

//==============================================================================
zek::Class* FloxLookAndFeel::getDefaultValueWidgetClass (zek::Object& object)
{
    auto* cls = object.getClass();

    if (cls == nullptr)
        return nullptr;

    if (auto* attributeClass = cls->getClassAttribute ("defaultValueWidget", nullptr))
        return attributeClass;

    return cls->findAssociatedClass ("DefaultWidget");
}

zek::Class* FloxLookAndFeel::getToolbarWidgetClass (zek::Object& object)
{
    auto* cls = object.getClass();
    return cls != nullptr ? cls->findAssociatedClass ("ToolbarWidget") : nullptr;
}

zek::Hook<zek::Class* ()> FloxLookAndFeel::variablesEditorClass;

zek::Class* FloxLookAndFeel::getEditorClass (zek::Object& object)
{
    auto* cls = object.getClass();

    if (cls == nullptr)
        return nullptr;

    if (auto* attributeClass = cls->getClassAttribute ("defaultEditor", nullptr))
        return attributeClass;

    if (auto* editorClass = cls->findAssociatedClass ("Editor"))
        return editorClass;

    if (object.getNumVariables() > 0 || dynamic_cast<zek::Container*> (&object) != nullptr)
        return variablesEditorClass.callOr (nullptr);

    return nullptr;
}

} // namespace flox
