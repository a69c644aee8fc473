/*
 * Spreads one skin's colours and fonts over the V3 look and draws the few controls whose shape
 * differs from it. applySkinConfiguration fills the colour table and picks the typefaces; the
 * drawing methods later read colours through findColour, and getTypefaceForFont swaps in the fixed
 * typeface when JUCE asks for its monospaced one. Popup windows, tab buttons, the lookup of user
 * objects and the language choice class come from process-wide hooks installed from outside, so
 * each use handles the case that nothing is there. getCurrentLanguage builds on two of these
 * hooks.
 */
#include "Flox/Core/FloxLookAndFeel.h"

#include "Flox/Core/SkinConfiguration.h"
#include "Zek/Atomic/ConfigurableString.h"

#include <atomic>

namespace flox
{

// Both names start as JUCE's placeholders because applySkinConfiguration compares the old fixed
// name with the new one to decide whether cached typefaces are stale.
FloxLookAndFeel::FloxLookAndFeel()
    : fontName (juce::Font::getDefaultSansSerifFontName()),
      fixedFontName (juce::Font::getDefaultMonospacedFontName())
{
    // Until a skin is applied, the look has the default skin's colours and fonts (ids outside the
    // skin's table keep the V3 look's): with V3's own, widgets shown before then would find no colour
    // of the look's ids, and labels and text editors would draw black text on the skin's dark grey.
    FloxLookAndFeel::applySkinConfiguration (SkinConfiguration());
}

FloxLookAndFeel::~FloxLookAndFeel() = default;

FloxLookAndFeel* FloxLookAndFeel::getInstance()
{
    return dynamic_cast<FloxLookAndFeel*> (&juce::Desktop::getInstance().getDefaultLookAndFeel());
}

namespace
{
    std::atomic<FloxLookAndFeel::PopupWindowMaker> popupWindowMaker { nullptr };
    std::atomic<FloxLookAndFeel::UserObjectFinder> userObjectFinder { nullptr };

    // Colour ids of JUCE components outside the modules the library is built with (the colour
    // selector's, the code editor's and the key mapping editor's); their values are JUCE's.
    constexpr int colourSelectorBackgroundColourId = 0x1007000;
    constexpr int colourSelectorLabelTextColourId  = 0x1007001;
    constexpr int codeEditorBackgroundColourId  = 0x1004500;
    constexpr int codeEditorHighlightColourId   = 0x1004502;
    constexpr int codeEditorDefaultTextColourId = 0x1004503;
    constexpr int keyMappingEditorTextColourId  = 0x100ad01;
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
    // Loaded once into maker, so a hook removed meanwhile can't turn into a null call; without a
    // maker there is no window and the answer is null.
    if (auto maker = getPopupWindowMaker())
        return maker (content);

    return nullptr;
}

void FloxLookAndFeel::setUserObjectFinder (UserObjectFinder finder) noexcept
{
    userObjectFinder.store (finder);
}

FloxLookAndFeel::UserObjectFinder FloxLookAndFeel::getUserObjectFinder() noexcept
{
    return userObjectFinder.load();
}

zek::Hook<zek::Class* ()> FloxLookAndFeel::languageChoiceClass;
zek::Hook<juce::TabBarButton* (Widget&, Widget*)> FloxLookAndFeel::tabBarButtonMaker;

juce::TabBarButton* FloxLookAndFeel::createTabBarButton (Widget& tabbedLayout, Widget* widget)
{
    return tabBarButtonMaker.callOr (nullptr, tabbedLayout, widget);
}

// Finds or creates the language choice and returns its value, first setting the first offered
// language when it has none. A missing class, or an object that is no ConfigurableString, gives an
// empty string.
juce::String getCurrentLanguage()
{
    // The class comes with a later module's library: without it there is no choice to make.
    auto* choiceClass = FloxLookAndFeel::languageChoiceClass.callOr (nullptr);

    if (choiceClass == nullptr)
        return {};

    const auto makeChoice = [choiceClass] { return choiceClass->createObject(); };

    zek::Object* found = nullptr;
    std::unique_ptr<zek::Object> unserved;

    if (auto finder = FloxLookAndFeel::getUserObjectFinder())
        found = finder ("LanguageChoice", makeChoice);

    if (found == nullptr)
    {
        // Owned by this call: the object is destroyed on return, after the returned string has
        // been made. An object that came from the finder is not deleted here.
        unserved.reset (makeChoice());
        found = unserved.get();
    }

    auto* choice = dynamic_cast<zek::ConfigurableString*> (found);

    if (choice == nullptr)
        return {};

    if (choice->getValue().isEmpty())
    {
        // JUCE's string array returns an empty string for an index out of range, so an empty list
        // of choices sets an empty value instead of failing.
        juce::StringArray languages;
        choice->getChoices (languages);
        choice->setValue (languages[0], zek::Notify::yes);
    }

    return choice->getValue();
}

//==============================================================================
juce::String FloxLookAndFeel::installedOr (const juce::String& name, const juce::String& fallback)
{
    // The name must match an installed family exactly, case included. JUCE's placeholder names are
    // no families, so they too end at the fallback.
    if (name.isNotEmpty() && juce::Font::findAllTypefaceNames().contains (name))
        return name;

    return fallback;
}

void FloxLookAndFeel::applySkinConfiguration (const SkinConfiguration& skin)
{
    const auto background = skin.background.getColour();
    const auto trackBack = skin.trackBack.getColour();
    const auto activeText = skin.activeText.getColour();
    const auto inactiveText = skin.inactiveText.getColour();
    const auto selection = skin.selection.getColour();
    const auto border = skin.windowBorder.getColour();
    // Shades move away from the background's own side: a dark background gets lighter shades and a
    // light one darker, so parts drawn in them stand out in both kinds of skin.
    const auto background1 = shadeColour (background, 1);
    const auto background2 = shadeColour (background, 2);
    const auto none = juce::Colour (0x00000000);

    // Fonts: the skin's typefaces only when installed. The sans-serif setter is given no name for
    // JUCE's own default: its placeholder name is no family, and text drawn with it shows nothing.
    // The monospaced typeface comes through getTypefaceForFont, whose answers JUCE caches.
    const auto previousFixedFontName = fixedFontName;
    fontName = installedOr (skin.fontChoice.getValue(), juce::Font::getDefaultSansSerifFontName());
    fixedFontName = installedOr (skin.fixedFontChoice.getValue(), juce::Font::getDefaultMonospacedFontName());
    setDefaultSansSerifTypefaceName (fontName == juce::Font::getDefaultSansSerifFontName() ? juce::String() : fontName);

    // Cached typefaces were made with the previous name; without clearing, monospaced text would
    // keep the old face. An unchanged name leaves the cache alone, which spares creating the
    // typefaces again.
    if (fixedFontName != previousFixedFontName)
        juce::Typeface::clearTypefaceCache();

    struct Setting { int colourId; juce::Colour colour; };

    const auto textHighlight = selection.withAlpha (0.35f);

    // Each row pairs a colour id with its colour for this skin. Fully transparent entries let
    // whatever lies behind the component show through. The rows near the end with the look's own
    // ids also feed getShadedBackgroundColour; an id without a row keeps the colour it had before.
    const Setting settings[] =
    {
        { juce::TextButton::buttonColourId,                         background },
        { juce::TextButton::buttonOnColourId,                       background1 },
        { juce::TextButton::textColourOnId,                         activeText },
        { juce::TextButton::textColourOffId,                        activeText },
        { juce::ToggleButton::textColourId,                         activeText },
        { juce::DrawableButton::textColourId,                       activeText },
        { juce::DrawableButton::backgroundColourId,                 none },
        { juce::DrawableButton::backgroundOnColourId,               background1 },
        { juce::TextEditor::backgroundColourId,                     background },
        { juce::TextEditor::textColourId,                           activeText },
        { juce::TextEditor::highlightColourId,                      textHighlight },
        { juce::TextEditor::highlightedTextColourId,                activeText },
        { juce::TextEditor::outlineColourId,                        background1 },
        { juce::TextEditor::focusedOutlineColourId,                 selection },
        { juce::TextEditor::shadowColourId,                         border.withAlpha (0.5f) },
        { juce::CaretComponent::caretColourId,                      activeText },
        { juce::Label::backgroundColourId,                          none },
        { juce::Label::textColourId,                                activeText },
        { juce::Label::outlineColourId,                             none },
        { juce::ScrollBar::thumbColourId,                           background.brighter (0.08f) },
        { juce::ScrollBar::backgroundColourId,                      background },
        { juce::TreeView::linesColourId,                            none },
        { juce::TreeView::backgroundColourId,                       none },
        { juce::TreeView::dragAndDropIndicatorColourId,             selection.brighter (0.5f) },
        { juce::PopupMenu::backgroundColourId,                      background1 },
        { juce::PopupMenu::textColourId,                            activeText },
        { juce::PopupMenu::highlightedBackgroundColourId,           background },
        { juce::PopupMenu::highlightedTextColourId,                 activeText },
        { juce::PopupMenu::headerTextColourId,                      activeText },
        { juce::ComboBox::textColourId,                             activeText },
        { juce::ComboBox::backgroundColourId,                       none },
        { juce::ComboBox::outlineColourId,                          background1 },
        { juce::ComboBox::buttonColourId,                           activeText },
        { juce::ListBox::backgroundColourId,                        none },
        { juce::ListBox::outlineColourId,                           background1 },
        { juce::ListBox::textColourId,                              activeText },
        { juce::Slider::backgroundColourId,                         none },
        { juce::Slider::thumbColourId,                              background2 },
        { juce::Slider::trackColourId,                              background1 },
        { juce::Slider::textBoxTextColourId,                        activeText },
        { juce::Slider::textBoxBackgroundColourId,                  none },
        { juce::Slider::textBoxHighlightColourId,                   textHighlight },
        { juce::Slider::textBoxOutlineColourId,                     background1 },
        { juce::ResizableWindow::backgroundColourId,                background },
        { juce::AlertWindow::backgroundColourId,                    background },
        { juce::AlertWindow::textColourId,                          activeText },
        { juce::AlertWindow::outlineColourId,                       border },
        { juce::ProgressBar::backgroundColourId,                    background1 },
        { juce::ProgressBar::foregroundColourId,                    background2 },
        { juce::TooltipWindow::backgroundColourId,                  background1.darker (0.1f) },
        { juce::TooltipWindow::textColourId,                        activeText },
        { juce::TooltipWindow::outlineColourId,                     background1.brighter (0.2f) },
        { juce::HyperlinkButton::textColourId,                      activeText },
        { colourSelectorBackgroundColourId,                         background },
        { colourSelectorLabelTextColourId,                          activeText },
        { codeEditorBackgroundColourId,                             background },
        { codeEditorHighlightColourId,                              textHighlight },
        { codeEditorDefaultTextColourId,                            activeText },
        { juce::FileSearchPathListComponent::backgroundColourId,    background },
        { juce::Toolbar::backgroundColourId,                        background },
        { juce::Toolbar::buttonMouseOverBackgroundColourId,         background1 },
        { juce::Toolbar::buttonMouseDownBackgroundColourId,         background1 },
        { juce::Toolbar::labelTextColourId,                         activeText },
        { juce::Toolbar::separatorColourId,                         background1.brighter (0.35f) },
        { keyMappingEditorTextColourId,                             activeText },
        { juce::TabbedButtonBar::tabTextColourId,                   inactiveText },
        { juce::TabbedButtonBar::frontTextColourId,                 activeText },
        { backgroundColourId,                                       background },
        { selectionColourId,                                        selection },
        { inactiveTextColourId,                                     inactiveText },
        { trackBackColourId,                                        trackBack },
        { helperColourId,                                           selection },
    };

    // setColour overwrites an earlier entry with the same id, so applying another skin leaves
    // nothing of the previous one for these ids. A component with a colour of its own keeps that
    // colour, and nothing is repainted here.
    for (auto& setting : settings)
        setColour (setting.colourId, setting.colour);
}

juce::Typeface::Ptr FloxLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    // Only a font that asks for JUCE's monospaced placeholder is redirected, and only when the
    // skin has a fixed typeface of its own. The copy keeps height and style and changes just the
    // family. The sans-serif default goes on to V3, which uses the name given to
    // setDefaultSansSerifTypefaceName.
    if (font.getTypefaceName() == juce::Font::getDefaultMonospacedFontName()
         && fixedFontName != juce::Font::getDefaultMonospacedFontName())
    {
        juce::Font fixed (font);
        fixed.setTypefaceName (fixedFontName);
        return juce::Typeface::createSystemTypefaceFor (fixed);
    }

    return LookAndFeel_V3::getTypefaceForFont (font);
}

//==============================================================================
juce::Colour FloxLookAndFeel::shadeColour (juce::Colour colour, int steps)
{
    // At exactly half brightness a colour still brightens.
    const bool bright = colour.getBrightness() > 0.5f;

    // The direction is decided once, before the loop, so the steps don't turn back on crossing
    // half brightness. JUCE's brighter (0.2) moves a channel a sixth of the way to 255: 45 becomes
    // about 80, then about 109. darker (0.2) divides by 1.2: 240 becomes about 200, then about
    // 166. Zero steps return the colour unchanged.
    for (int i = 0; i < steps; ++i)
        colour = bright ? colour.darker (0.2f) : colour.brighter (0.2f);

    return colour;
}

juce::Colour FloxLookAndFeel::getShadedBackgroundColour (int steps)
{
    return shadeColour (findColour (backgroundColourId), steps);
}

void FloxLookAndFeel::drawFlatGradientBox (juce::Graphics& g, float x, float y, float width, float height, bool vertical,
                                           juce::Colour colour, float outlineThickness, float highlightAmount)
{
    if (outlineThickness >= width || outlineThickness >= height)
        return;

    juce::Path outline;
    outline.addRectangle (x, y, width, height);

    const auto edge = colour.darker (0.2f);
    juce::ColourGradient body (edge, vertical ? 0.0f : x, vertical ? y : 0.0f,
                               edge, vertical ? 0.0f : x + width, vertical ? y + height : 0.0f, false);
    // The stops fade the body to 30 percent of its opacity close to both edges and reach the full
    // colour at 40 percent of the way.
    body.addColour (0.03, colour.withMultipliedAlpha (0.3f));
    body.addColour (0.4, colour);
    body.addColour (0.97, colour.withMultipliedAlpha (0.3f));
    g.setGradientFill (body);
    g.fillPath (outline);

    const auto brightness = colour.getBrightness();
    // With highlightAmount 1, brightness 0 gives t = 1, so start is 0.33 and middle 0.1;
    // brightness 0.5 gives t = 0 and both equal the colour; brightness 1 gives t = -1, so start is
    // 0.67 and middle 0.9. The swap for negative t then puts the lighter one first, so the light
    // always falls on the starting edge.
    const auto t = (0.5f - 2.0f * brightness) * highlightAmount + 0.5f;
    auto start = colour.withBrightness (brightness + t / 3.0f);
    auto middle = colour.withBrightness (brightness + t / 10.0f);

    if (t < 0.0f)
        std::swap (start, middle);

    if (vertical)
    {
        // The gradient ends at half the height and JUCE holds its last colour beyond that, so the
        // far half is flat. Both colours keep the alpha of colour: a translucent one, as a
        // disabled combo box passes, lets the body underneath show.
        g.setGradientFill (juce::ColourGradient (start, x, y, middle, x, y + height * 0.5f, false));
        g.fillRect (x, y, width, height + 0.4f);
    }
    else
    {
        g.setGradientFill (juce::ColourGradient (start, x, y, middle, x + width * 0.5f, y, false));
        g.fillRect (x, y, width + 0.4f, height);
    }

    // JUCE caps the multiplied alpha at opaque: 0.5 becomes 0.75, 0.8 becomes 1. The stroke is
    // centred on the path, so half its thickness falls outside the given rectangle.
    g.setColour (colour.darker (0.8f).withMultipliedAlpha (1.5f));
    g.strokePath (outline, juce::PathStrokeType (outlineThickness));
}

void FloxLookAndFeel::drawTriangle (juce::Graphics& g, juce::Rectangle<float> bounds, int direction,
                                    bool highlighted, bool pressed, float scale)
{
    // Directions are 0 up, 1 right, 2 down and 3 left, the order of the array below; any other
    // value would read outside it.
    if (direction < 0 || direction > 3)
        return;

    const auto centre = bounds.getCentre();

    // A head as wide as it is long, from its base behind the centre to its tip in front of it.
    const auto head = [&] (float size)
    {
        const auto half = size * 0.5f;
        const juce::Point<float> along[] = { { 0.0f, -half }, { half, 0.0f }, { 0.0f, half }, { -half, 0.0f } };
        const auto forward = along[direction];
        // A quarter turn of forward. For direction 0 and size 12, forward is (0, -6) and side (6,
        // 0): the tip lies 6 above the centre, the base corners 6 below it and 6 to either side.
        const juce::Point<float> side (-forward.y, forward.x);

        juce::Path path;
        path.addTriangle (centre + forward, centre - forward + side, centre - forward - side);
        return path;
    };

    const auto size = juce::jmin (bounds.getWidth(), bounds.getHeight()) * 2.0f * scale / 3.0f;
    const auto colour = findColour (juce::TextEditor::backgroundColourId);

    g.setColour (colour);
    g.fillPath (head (size));

    // Pressed wins over highlighted. The inner head is 70 percent of the outer one around the same
    // centre, which leaves a rim in the background colour.
    g.setColour (shadeColour (colour, pressed ? 1 : (highlighted ? 4 : 2)));
    g.fillPath (head (size * 0.7f));
}

//==============================================================================
juce::AlertWindow* FloxLookAndFeel::createAlertWindow (const juce::String& title, const juce::String& message,
                                                       const juce::String& button1, const juce::String& button2,
                                                       const juce::String& button3, juce::MessageBoxIconType iconType,
                                                       int numButtons, juce::Component* associatedComponent)
{
    // "No" first answers 1 for Escape as well: cancelling a question must never be taken as a yes,
    // and Return, which JUCE gives the first button, answers nothing.
    if (numButtons == 2 && button1 == "No" && button2 == "Yes")
    {
        // The answers keep JUCE's numbers for a two-button box, 1 for the first button and 0 for
        // the second, so callers read them as usual. The texts are compared exactly; any other
        // pair, "Yes" before "No" included, gets V3's window. The caller owns the window.
        auto* window = new juce::AlertWindow (title, message, iconType, associatedComponent);
        window->addButton (button1, 1, juce::KeyPress (juce::KeyPress::escapeKey), juce::KeyPress ('n'));
        window->addButton (button2, 0, juce::KeyPress ('y'));
        return window;
    }

    return LookAndFeel_V3::createAlertWindow (title, message, button1, button2, button3, iconType,
                                              numButtons, associatedComponent);
}

void FloxLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown,
                                    int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox& box)
{
    g.fillAll (box.findColour (juce::ComboBox::backgroundColourId));

    const bool enabled = box.isEnabled();
    // hasKeyboardFocus (false) is true only for the box itself, so the highlighted outline isn't
    // drawn while the focus is in a child such as its text editor; the saturation below counts
    // children too.
    g.setColour (enabled && box.hasKeyboardFocus (false) ? box.findColour (juce::TextEditor::highlightColourId)
                                                          : box.findColour (juce::ComboBox::outlineColourId));
    g.drawRect (0, 0, width, height, 1);

    const auto outline = enabled ? (isButtonDown ? 1.2f : 0.5f) : 0.3f;

    auto colour = box.findColour (juce::ComboBox::buttonColourId);
    colour = colour.withMultipliedSaturation (box.hasKeyboardFocus (true) ? 1.3f : 0.9f);

    if (isButtonDown)
        colour = colour.contrasting (0.4f);

    colour = colour.withMultipliedAlpha (enabled ? 1.0f : 0.5f);

    // Inset by the outline on every side, so that the stroke, which reaches half its thickness
    // beyond the rectangle, stays within the button.
    drawFlatGradientBox (g, (float) buttonX + outline, (float) buttonY + outline,
                         (float) buttonW - 2.0f * outline, (float) buttonH - 2.0f * outline,
                         true, colour, outline, 1.0f);

    if (enabled)
    {
        const auto bx = (float) buttonX, by = (float) buttonY, bw = (float) buttonW, bh = (float) buttonH;

        // Two arrows, one up above one down, placed in fractions of the button. In a 20 by 20
        // button at the origin the upper has its tip at (10, 5) and its base at y = 9 from x = 6
        // to 14; the lower mirrors it, with its base at y = 11 and its tip at (10, 15).
        juce::Path arrows;
        arrows.addTriangle (bx + 0.5f * bw, by + 0.25f * bh, bx + 0.7f * bw, by + 0.45f * bh, bx + 0.3f * bw, by + 0.45f * bh);
        arrows.addTriangle (bx + 0.5f * bw, by + 0.75f * bh, bx + 0.7f * bw, by + 0.55f * bh, bx + 0.3f * bw, by + 0.55f * bh);

        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.fillPath (arrows);
    }
}

juce::Label* FloxLookAndFeel::createComboBoxTextBox (juce::ComboBox&)
{
    auto* label = new juce::Label();
    // A minimum scale of 1 stops JUCE from squeezing long text to fit. The combo box takes
    // ownership of the label.
    label->setMinimumHorizontalScale (1.0f);
    return label;
}

} // namespace flox
