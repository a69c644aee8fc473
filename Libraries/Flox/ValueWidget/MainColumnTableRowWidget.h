#pragma once

#include "Flox/Core/ObjectValueWidget.h"
#include "Flox/Utilities/SkinBitmap.h"
#include "Zek/Core/Hook.h"

namespace flox
{

//==============================================================================
/**
    The main-column cell of a table row: the class icon of the row's object followed by its name
    (the object's getName()). Its target is the row, an object table row: an attachable whose own
    target is the object shown.

    This is the cell's least form, the icon and the name. Its two layout flags are kept for the
    parts a table row adds: noIndentation (when false, an indentation spacer comes first) and
    expandButtonAfterLabel (when false, the row's expand button comes before the icon, else after
    the name).

    The cell follows its row, the row's object and the object's name and class: a change of any of
    them repaints it, and a new name or icon changes its default size. Without a row, or when the
    row's object is gone, it shows nothing. Message thread only.
*/
class MainColumnTableRowWidget : public ObjectValueWidget
{
public:
    /** The side of the square the icon is fitted into, the gaps around it, and the name's font
        height, in pixels. */
    static constexpr int iconSize = 16;
    static constexpr int iconLeft = 2;
    static constexpr int nameGap = 4;
    static constexpr float fontHeight = 14.0f;

    explicit MainColumnTableRowWidget (bool noIndentation = false, bool expandButtonAfterLabel = false);
    ~MainColumnTableRowWidget() override;

    /** Sets both layout flags (see the class). */
    void setLayoutFlags (bool noIndentation, bool expandButtonAfterLabel);
    bool hasNoIndentation() const noexcept              { return noIndentationFlag; }
    bool isExpandButtonAfterLabel() const noexcept      { return expandButtonAfterLabelFlag; }

    /** The object the row shows: the row's target when the row is an attachable; else null. */
    zek::Object* getShownObject();
    /** The shown object's name; empty without one. */
    juce::String getShownName();
    /** The skin path of the shown object's class icon; empty without object or icon. */
    juce::String getIconPath();
    /** Where the name is written: right of the icon, over the rest of the cell. */
    juce::Rectangle<int> getNameArea() const;

    /** The icon, the gaps and the name's measured width, plus a gap; 20 high. */
    void computeDefaultSize (int& width, int& height) override;
    /** The background, the icon fitted into its square (only reduced) and the name, cut with an
        ellipsis when it does not fit. */
    void paint (juce::Graphics& g) override;
    /** The attachable's update; without a row, the cell lets its object go and empties. */
    void updateTarget() override;
    /** Follows the row's (new) object: watches it, takes its icon, repaints. */
    void targetChanged() override;
    /** A change of the shown object repaints (and resizes for a new name); others as the base. */
    void objectChanged (zek::Object& viewed, zek::Object& changedObject) override;
    /** The shown object going: the cell is empty from then on. */
    void objectDeleted (zek::Object& object) override;

    //==============================================================================
    /** A new table row for object, of the row class the look-and-feel gives for its class, owned by
        parent (may be null), aimed at object and prepared once, counted once for the caller (who
        releases it with releaseReference); null when there is none. Installed by the table library. */
    static zek::Hook<zek::Object* (zek::Object& object, zek::Object* parent)> tableRowMaker;

private:
    bool noIndentationFlag, expandButtonAfterLabelFlag;
    zek::Object* watchedObject = nullptr;
    juce::String shownName;
    SkinBitmap icon;

    void watch (zek::Object* object);
    /** Takes the shown object's name and icon; true when either changed. */
    bool refreshNameAndIcon();
};

/** The meta-class "MainColumnTableRowWidget": base "ObjectValueWidget", concrete; not offered to
    users (creatableInteractively false): its target is a row, which only tables make. */
class MainColumnTableRowWidgetClass : public zek::CppClassOf<MainColumnTableRowWidget, MainColumnTableRowWidgetClass>
{
public:
    MainColumnTableRowWidgetClass();
};

} // namespace flox
