/*
 * Shows the first program logo that fits the widget's present size, choosing again at each paint
 * from images fetched when the content was initialized.
 */
#include "Flox/Static/LogoWidget.h"

#include "Zek/Application/Program.h"

namespace flox
{

void LogoWidget::initializeContent()
{
    auto* program = zek::Program::getInstance();

    for (int index = 0; index < (int) images.size(); ++index)
        images[(size_t) index] = program != nullptr ? program->getProgramImage (index) : juce::Image();
}

void LogoWidget::deinitializeContent()
{
    for (auto& image : images)
        image = {};
}

void LogoWidget::paint (juce::Graphics& g)
{
    LegacyWidget::paint (g);

    const int width = getWidth(), height = getHeight();
    // A widget of 400 x 300 gives a limit of 250: an image 256 wide is passed over, and one of 128
    // x 128 is drawn at (161, 111).
    const int limit = juce::jmin (width, height) - 50;

    for (const auto& image : images)
    {
        if (image.isValid() && image.getWidth() < limit)
        {
            g.setOpacity (1.0f);
            g.drawImageAt (image, (width - image.getWidth()) / 2 + 25, (height - image.getHeight()) / 2 + 25);
            return;
        }
    }
}

} // namespace flox
