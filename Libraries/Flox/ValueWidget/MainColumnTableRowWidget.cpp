#include "Flox/ValueWidget/MainColumnTableRowWidget.h"

#include "Flox/Utilities/IconPaths.h"

namespace flox
{

zek::Hook<zek::Object* (zek::Object&, zek::Object*)> MainColumnTableRowWidget::tableRowMaker;

MainColumnTableRowWidget::MainColumnTableRowWidget (bool noIndentation, bool expandButtonAfterLabel)
    : noIndentationFlag (noIndentation), expandButtonAfterLabelFlag (expandButtonAfterLabel)
{
    // The icon is a member of the cell, not a variable: it is neither saved nor shown in editors.
    icon.setParent (this);
}

MainColumnTableRowWidget::~MainColumnTableRowWidget()
{
    watch (nullptr);
}

void MainColumnTableRowWidget::setLayoutFlags (bool noIndentation, bool expandButtonAfterLabel)
{
    noIndentationFlag = noIndentation;
    expandButtonAfterLabelFlag = expandButtonAfterLabel;
}

//==============================================================================
zek::Object* MainColumnTableRowWidget::getShownObject()
{
    if (auto* row = dynamic_cast<zek::Attachable*> (getTarget()))
        return row->getTarget();

    return nullptr;
}

juce::String MainColumnTableRowWidget::getShownName()
{
    auto* object = getShownObject();
    return object != nullptr ? object->getName() : juce::String();
}

juce::String MainColumnTableRowWidget::getIconPath()
{
    auto* object = getShownObject();
    return object != nullptr ? getClassIconPath (object->getClass(), 0) : juce::String();
}

juce::Rectangle<int> MainColumnTableRowWidget::getNameArea() const
{
    return getLocalBounds().withTrimmedLeft (iconLeft + iconSize + nameGap);
}

//==============================================================================
void MainColumnTableRowWidget::computeDefaultSize (int& width, int& height)
{
    const juce::Font font (fontHeight);
    width = iconLeft + iconSize + nameGap + font.getStringWidth (getShownName()) + nameGap;
    height = 20;
}

void MainColumnTableRowWidget::paint (juce::Graphics& g)
{
    ObjectValueWidget::paint (g);

    if (getShownObject() == nullptr)
        return;

    const auto& image = icon.getImage();

    if (image.isValid())
    {
        const auto square = juce::Rectangle<int> (iconLeft, (getHeight() - iconSize) / 2, iconSize, iconSize);
        g.setOpacity (1.0f);
        g.drawImageWithin (icon.getFrames().empty() ? image : icon.getFrames().front(),
                           square.getX(), square.getY(), square.getWidth(), square.getHeight(),
                           juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
    }

    g.setColour (findColour (juce::Label::textColourId, true));
    g.setFont (juce::Font (fontHeight));
    g.drawFittedText (shownName, getNameArea(), juce::Justification::centredLeft, 1, 1.0f);
}

//==============================================================================
bool MainColumnTableRowWidget::refreshNameAndIcon()
{
    const auto name = getShownName();
    const auto path = getIconPath();
    const bool changed = name != shownName || path != icon.bitmapPath.getValue();

    shownName = name;

    if (path != icon.bitmapPath.getValue())
        icon.bitmapPath.setValue (path);

    return changed;
}

void MainColumnTableRowWidget::watch (zek::Object* object)
{
    if (object == watchedObject)
        return;

    // The row is this cell's target and stays observed by the attachable.
    if (watchedObject != nullptr && watchedObject != getTarget())
        zek::Attachable::detach (*watchedObject);

    watchedObject = object;

    if (object != nullptr)
        zek::Attachable::attach (*object);
}

void MainColumnTableRowWidget::updateTarget()
{
    ObjectValueWidget::updateTarget();

    // Without a row the attachable calls no targetChanged: the cell lets the old object go here.
    if (! hasTarget())
        targetChanged();
}

void MainColumnTableRowWidget::targetChanged()
{
    watch (getShownObject());

    if (refreshNameAndIcon())
        defaultSizeChanged();

    repaint();
}

void MainColumnTableRowWidget::objectChanged (zek::Object& viewed, zek::Object& changedObject)
{
    if (&viewed == watchedObject && &viewed != getTarget())
    {
        if (refreshNameAndIcon())
            defaultSizeChanged();

        repaint();
        return;
    }

    ObjectValueWidget::objectChanged (viewed, changedObject);
}

void MainColumnTableRowWidget::objectDeleted (zek::Object& object)
{
    if (&object == watchedObject)
    {
        watchedObject = nullptr;
        shownName.clear();
        icon.bitmapPath.setValue ({});
        repaint();
    }

    ObjectValueWidget::objectDeleted (object);
}

//==============================================================================
MainColumnTableRowWidgetClass::MainColumnTableRowWidgetClass()
    : CppClassOf ({ "ObjectValueWidget", false, { { "creatableInteractively", "false" } } })
{
}

} // namespace flox
