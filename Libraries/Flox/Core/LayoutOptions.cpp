/*
 * Keeps a widget's layout options and places the widget's component by them. A computation copies
 * the options into a LayoutSettings, wraps the owning widget in a WidgetSubject and hands both to
 * a short-lived LayoutGeometry, which does the arithmetic. Edits arrive in variableChanged(),
 * which links margins or orders limits, places the component again and then tells the widget that
 * its default size changed. Loading also accepts shorthand names and bare numbers, which it
 * translates into the same variables.
 */
#include "Flox/Core/LayoutOptions.h"

#include "Flox/Core/Widget.h"
#include "Zek/Core/ObjectImporter.h"

namespace flox
{

namespace
{
    /** The value of a limit: 0 when the option holds no number. */
    double getLimitValue (const zek::ObjectOption& option)
    {
        // A failed cast covers a missing value as well as one of another type.
        auto* real = dynamic_cast<zek::Real*> (option.getValue());
        return real != nullptr ? real->getValue() : 0.0;
    }

    /** Sets the value of a limit, never below 0 (the value is a positive real). */
    void setLimitValue (zek::ObjectOption& option, double value, zek::Notify notify)
    {
        // An option that holds no real is left untouched; a value of -5 is stored as 0.
        if (auto* real = dynamic_cast<zek::Real*> (option.getValue()))
            real->setValue (value < 0.0 ? 0.0 : value, notify);
    }

    std::optional<double> enabledLimit (const zek::ObjectOption& option)
    {
        // The enabled flag decides, not the value: an enabled maximum of 0 is a real limit and
        // brings the dimension to 0, while a disabled one is absent whatever it holds.
        if (! option.isEnabled())
            return std::nullopt;

        return getLimitValue (option);
    }

    /** Reads the current entry as a number (an integer or a real); anything else is reported by
        the importer as a wrong type. */
    bool readNumber (zek::ObjectImporter& importer, double& result)
    {
        if (importer.getStateType() == zek::State::Type::integer)
        {
            juce::int64 n = 0;

            if (! importer.readInteger (n))
                return false;

            result = (double) n;
            return true;
        }

        return importer.readReal (result);
    }

    bool isNumber (zek::ObjectImporter& importer)
    {
        // Looks at the type alone, so that loadVariable() can leave an entry that is not a number
        // to the base class.
        const auto type = importer.getStateType();
        return type == zek::State::Type::integer || type == zek::State::Type::real;
    }
}

//==============================================================================
/** The layout computations' view of the owning widget; without one, a visible widget of
    100 x 100 without size dependency. */
class LayoutOptions::WidgetSubject : public LayoutSubject
{
public:
    // The widget is looked up once, may be null and is not owned, so a subject is made for one
    // computation and not kept.
    explicit WidgetSubject (LayoutOptions& o) : options (o), widget (o.getWidget()) {}

    bool isHidden() override
    {
        return widget != nullptr && ! widget->isShown();
    }

    void computeDefaultSize (int& width, int& height) override
    {
        if (widget != nullptr)
        {
            widget->computeDefaultSize (width, height);
        }
        else
        {
            width = 100;
            height = 100;
        }
    }

    int getSizeDependency() override
    {
        return widget != nullptr ? widget->getSizeDependency() : (int) SizeDependency::noSizeDependency;
    }

    int getDependentSize (int otherDimension) override
    {
        // Without a widget getSizeDependency() reports none, and 0 goes with that answer.
        return widget != nullptr ? widget->getDependentSize (otherDimension) : 0;
    }

    LayoutSize getParentSize() override
    {
        LayoutSize size;
        options.getParentSize (size.width, size.height);
        return size;
    }

private:
    LayoutOptions& options;
    Widget* widget;
};

//==============================================================================
LayoutOptions::LayoutOptions()
{
    // The same variables are declared to the meta-class in LayoutOptionsClass at the end; a new
    // one has to go into both lists.
    for (auto* variable : std::initializer_list<Object*> { &marginsUnit, &marginsLink, &topMargin, &bottomMargin,
                                                           &leftMargin, &rightMargin, &horizontalAlignment,
                                                           &verticalAlignment, &stretchInParentVertical,
                                                           &stretchInParentHorizontal, &sizeConstraintsUnit,
                                                           &minWidth, &maxWidth, &minHeight, &maxHeight })
        variable->setParent (this);
}

LayoutOptions::~LayoutOptions() = default;

Widget* LayoutOptions::getWidget() const
{
    // Null when the parent is missing or is not a widget, so callers test the result before using
    // it.
    return dynamic_cast<Widget*> (getParent());
}

LayoutSettings LayoutOptions::getSettings() const
{
    // A copy rather than live access: a computation keeps the same numbers even if an option
    // changes while the widget is being asked for its size. A unit other than percent reads as
    // pixels.
    LayoutSettings s;
    s.marginsInPercent = marginsUnit.getValue() == UICoordinatesUnit::percent;
    s.topMargin = topMargin.getValue();
    s.bottomMargin = bottomMargin.getValue();
    s.leftMargin = leftMargin.getValue();
    s.rightMargin = rightMargin.getValue();
    s.horizontalAlignment = (int) horizontalAlignment.getValue();
    s.verticalAlignment = (int) verticalAlignment.getValue();
    s.stretchInParentHorizontal = stretchInParentHorizontal.getValue();
    s.stretchInParentVertical = stretchInParentVertical.getValue();
    s.sizeConstraintsInPercent = sizeConstraintsUnit.getValue() == UICoordinatesUnit::percent;
    s.minWidth = enabledLimit (minWidth);
    s.maxWidth = enabledLimit (maxWidth);
    s.minHeight = enabledLimit (minHeight);
    s.maxHeight = enabledLimit (maxHeight);
    return s;
}

//==============================================================================
void LayoutOptions::getParentSize (int& width, int& height)
{
    // Set first, so that the early return below leaves a usable size, as does a parent whose
    // component is null.
    width = 100;
    height = 100;

    auto* widget = getWidget();
    auto* parentWidget = widget != nullptr ? widget->findParentWidget() : nullptr;

    // A parent that has no component yet (a window not opened) has no size to give.
    if (parentWidget == nullptr || ! parentWidget->hasComponent())
        return;

    if (auto* component = parentWidget->getComponent())
    {
        width = component->getWidth();
        height = component->getHeight();
    }
}

void LayoutOptions::computeMargins (int& left, int& right, int& top, int& bottom, int parentWidth, int parentHeight) const
{
    // The reference comes from the caller, so no widget is needed: a percent left margin of 10
    // against a width of 400 gives 10 x 400 / 200 = 20 pixels.
    const auto margins = LayoutGeometry::computeMargins (getSettings(), { parentWidth, parentHeight });
    left = margins.left;
    right = margins.right;
    top = margins.top;
    bottom = margins.bottom;
}

void LayoutOptions::clampSize (int& width, int& height, int referenceWidth, int referenceHeight) const
{
    const auto size = LayoutGeometry::clampSize (getSettings(), { width, height }, { referenceWidth, referenceHeight });
    width = size.width;
    height = size.height;
}

void LayoutOptions::clampSizeToParent (int& width, int& height)
{
    int parentWidth = 0, parentHeight = 0;
    getParentSize (parentWidth, parentHeight);
    clampSize (width, height, parentWidth, parentHeight);
}

void LayoutOptions::getDefaultSize (int& width, int& height)
{
    // The geometry keeps references to the settings and the subject, so both are locals that last
    // until the computation is done. The other calls that build a geometry follow the same
    // pattern.
    const auto settings = getSettings();
    WidgetSubject subject (*this);
    const auto size = LayoutGeometry (settings, subject).getDefaultSize();
    width = size.width;
    height = size.height;
}

int LayoutOptions::getSizeDependency()
{
    const auto settings = getSettings();
    WidgetSubject subject (*this);
    return LayoutGeometry (settings, subject).getSizeDependency();
}

int LayoutOptions::getDependentSize (int otherDimension)
{
    const auto settings = getSettings();
    WidgetSubject subject (*this);
    return LayoutGeometry (settings, subject).getDependentSize (otherDimension);
}

void LayoutOptions::getSizeInArea (int offeredWidth, int offeredHeight, int& width, int& height)
{
    const auto settings = getSettings();
    WidgetSubject subject (*this);
    const auto size = LayoutGeometry (settings, subject).getSizeInArea ({ offeredWidth, offeredHeight });
    width = size.width;
    height = size.height;
}

void LayoutOptions::apply (bool force)
{
    auto* widget = getWidget();

    // Options can change before the component exists; there is nothing to place then.
    if (widget == nullptr || ! widget->hasComponent())
        return;

    auto* component = widget->getComponent();

    if (component == nullptr)
        return;

    // With pixel margins of 10 and both axes stretched, widget bounds of 200 x 100 at 0, 0 put the
    // component at 10, 10 with a size of 180 x 80.
    const auto settings = getSettings();
    WidgetSubject subject (*this);
    const auto placed = LayoutGeometry (settings, subject).placeInBounds ({ widget->getBoundsX(), widget->getBoundsY(),
                                                                            widget->getBoundsWidth(), widget->getBoundsHeight() });
    // Compared before setBounds(), because afterwards the sizes would match and a forced call
    // would run resized() a second time for a new size.
    const auto sameSize = placed.getWidth() == component->getWidth() && placed.getHeight() == component->getHeight();

    // setBounds() runs callbacks that may delete the component; the safe pointer then reads null
    // and the forced call is skipped.
    const juce::Component::SafePointer<juce::Component> stillThere (component);
    component->setBounds (placed);

    // A new size runs resized() by itself; forcing runs it also for an unchanged one.
    if (sameSize && force && stillThere != nullptr)
        component->resized();
}

void LayoutOptions::notifyDefaultSizeChanged()
{
    // A widget that is not initialized is not told.
    if (auto* widget = getWidget(); widget != nullptr && widget->isInitialized())
        widget->defaultSizeChanged();
}

//==============================================================================
void LayoutOptions::setFixedWidth (double value)
{
    // Both limits are stored silently before either is reported. With old limits of 100 and 100
    // and a new width of 300, reporting the minimum first would let keepLimitsOrdered() cut it
    // back to the old maximum of 100.
    setLimitValue (minWidth, value, zek::Notify::no);
    minWidth.enabled.setValue (true, zek::Notify::no);
    setLimitValue (maxWidth, value, zek::Notify::no);
    maxWidth.enabled.setValue (true, zek::Notify::no);

    // The two limits are equal by now, so the ordering that a report leads to leaves them as they
    // are.
    minWidth.changed();
    maxWidth.changed();
}

void LayoutOptions::setFixedHeight (double value)
{
    // Same order as in setFixedWidth(): both heights are in place before the first report. Equal
    // limits also make getSizeDependency() answer none.
    setLimitValue (minHeight, value, zek::Notify::no);
    minHeight.enabled.setValue (true, zek::Notify::no);
    setLimitValue (maxHeight, value, zek::Notify::no);
    maxHeight.enabled.setValue (true, zek::Notify::no);

    minHeight.changed();
    maxHeight.changed();
}

//==============================================================================
void LayoutOptions::linkMargins (const zek::Real& changedMargin)
{
    // The copies notify and come back through variableChanged, which must not link again from
    // them: with margins that were not linked before (set without notification, or loaded before
    // the link), linking from a copy would overwrite the margin that was just edited.
    if (linkingMargins)
        return;

    // The setter restores the flag on leaving the method, also through the return inside the first
    // case.
    const juce::ScopedValueSetter<bool> linking (linkingMargins, true);
    const auto link = marginsLink.getValue();

    if (link == zek::FrameSidesLink::all)
    {
        // The value is handed on from side to side. The edited margin is among the four and is
        // written with its own value, so it does not matter which one it is: a left margin set to
        // 12 makes all four 12.
        rightMargin.setValue (changedMargin.getValue());
        leftMargin.setValue (rightMargin.getValue());
        bottomMargin.setValue (leftMargin.getValue());
        topMargin.setValue (bottomMargin.getValue());
        return;
    }

    // The combined link runs this block and the next one. An edit of a left or right margin takes
    // the else branch here, which copies bottom to top and changes nothing while those two are
    // already equal.
    if (link == zek::FrameSidesLink::topBottom || link == zek::FrameSidesLink::leftRightAndTopBottom)
    {
        if (&changedMargin == &topMargin)
            bottomMargin.setValue (topMargin.getValue());
        else
            topMargin.setValue (bottomMargin.getValue());
    }

    // When the link itself was switched on, the changed margin passed in is the top one, so right
    // is copied to left: top 5, bottom 8, left 3 and right 4 become 5, 5, 4 and 4.
    if (link == zek::FrameSidesLink::leftRight || link == zek::FrameSidesLink::leftRightAndTopBottom)
    {
        if (&changedMargin == &leftMargin)
            rightMargin.setValue (leftMargin.getValue());
        else
            leftMargin.setValue (rightMargin.getValue());
    }
}

void LayoutOptions::keepLimitsOrdered (const zek::Object& changedLimit)
{
    // In a silent update the limits are neither corrected nor applied here. This also ends the
    // recursion from the corrections below.
    if (isInSilentUpdate())
        return;

    {
        // The corrections notify, and come back here to find the options in a silent update.
        const zek::ScopedLoadingState silentUpdate (*this);

        // The limit that was edited gives way to its opposite: with an enabled maximum of 200, a
        // minimum set to 250 goes back to 200. A disabled opposite limit does not constrain it.
        if (&changedLimit == &minWidth || &changedLimit == &minHeight)
        {
            if (maxWidth.isEnabled())
                setLimitValue (minWidth, std::min (getLimitValue (minWidth), getLimitValue (maxWidth)), zek::Notify::yes);

            if (maxHeight.isEnabled())
                setLimitValue (minHeight, std::min (getLimitValue (minHeight), getLimitValue (maxHeight)), zek::Notify::yes);
        }
        else
        {
            // The mirror case: with an enabled minimum of 100, a maximum set to 60 is raised to
            // 100.
            if (minWidth.isEnabled())
                setLimitValue (maxWidth, std::max (getLimitValue (maxWidth), getLimitValue (minWidth)), zek::Notify::yes);

            if (minHeight.isEnabled())
                setLimitValue (maxHeight, std::max (getLimitValue (maxHeight), getLimitValue (minHeight)), zek::Notify::yes);
        }
    }

    // These calls stand after the inner block, whose end destroys the silent update, so they run
    // once with both limits already in order.
    notifyDefaultSizeChanged();
    apply (false);
}

void LayoutOptions::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    Object::variableChanged (variable, changedObject);

    // Variables are told apart by address. Those in this first group have no partner to adjust, so
    // placing the component again is enough.
    if (&variable == &horizontalAlignment || &variable == &verticalAlignment
         || &variable == &marginsUnit || &variable == &sizeConstraintsUnit
         || &variable == &stretchInParentHorizontal || &variable == &stretchInParentVertical)
    {
        apply (false);
    }
    else if (&variable == &minWidth || &variable == &maxWidth || &variable == &minHeight || &variable == &maxHeight)
    {
        // It places the component itself, so there is no apply() in this branch.
        keepLimitsOrdered (variable);
    }
    else if (&variable == &marginsLink)
    {
        // A new link has no edited margin to start from, so the top one is passed as the source.
        linkMargins (topMargin);
        apply (false);
    }
    else if (&variable == &topMargin || &variable == &bottomMargin || &variable == &leftMargin || &variable == &rightMargin)
    {
        // The condition has narrowed the variable to one of the four margins, which makes the cast
        // to a real valid.
        linkMargins (static_cast<const zek::Real&> (variable));
        apply (false);
    }
    else
    {
        // Any other variable leaves the layout alone, and the widget is not told.
        return;
    }

    // Margins and limits are part of the default size, so the widget hears of the change after the
    // component has been placed.
    notifyDefaultSizeChanged();
}

//==============================================================================
bool LayoutOptions::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    // These names are not variables of the class but shorthands: fixedWidth = 120 enables a
    // minimum and a maximum width of 120.
    if (name == "fixedWidth" || name == "fixedHeight")
    {
        double value = 0.0;

        // A failed read returns before anything is set, so the options stay as they were.
        if (! readNumber (importer, value))
            return false;

        if (name == "fixedWidth")
            setFixedWidth (value);
        else
            setFixedHeight (value);

        return true;
    }

    if (name == "margins" || name == "leftRightMargins" || name == "topBottomMargins")
    {
        double value = 0.0;

        if (! readNumber (importer, value))
            return false;

        if (name == "margins")
        {
            // The link comes first, so the margins stay equal through the four assignments that
            // follow. The unit is not touched: the number counts in whatever unit is set.
            marginsLink.setValue (zek::FrameSidesLink::all);
            topMargin.setValue (value);
            bottomMargin.setValue (value);
            leftMargin.setValue (value);
            rightMargin.setValue (value);
            return true;
        }

        // Unlike margins, the paired forms switch to pixels. Their link does not cross the pairs:
        // leftRightMargins = 8 followed by topBottomMargins = 4 leaves 8 at the sides and 4 above
        // and below.
        marginsUnit.setValue (UICoordinatesUnit::pixels);
        marginsLink.setValue (zek::FrameSidesLink::leftRightAndTopBottom);

        if (name == "leftRightMargins")
        {
            leftMargin.setValue (value);
            rightMargin.setValue (value);
        }
        else
        {
            topMargin.setValue (value);
            bottomMargin.setValue (value);
        }

        return true;
    }

    // Both arrays share one index, so their order must stay the same.
    zek::ObjectOption* const limits[] = { &maxHeight, &minHeight, &maxWidth, &minWidth };
    const char* const limitNames[]    = { "maxHeight", "minHeight", "maxWidth", "minWidth" };

    for (size_t i = 0; i < std::size (limits); ++i)
    {
        // An entry of another type under the same name, such as a full option, falls through to
        // the base class at the end.
        if (name == limitNames[i] && isNumber (importer))
        {
            // An older description gave a limit as a bare number; 0 or less meant no limit.
            double value = 0.0;

            if (! readNumber (importer, value))
                return false;

            // A value of 0 or less is read and accepted, but the option keeps its present state.
            if (value > 0.0)
            {
                // The number goes in before the flag, so that enabling the limit does not bring an
                // old value into force.
                setLimitValue (*limits[i], value, zek::Notify::yes);
                limits[i]->enabled.setValue (true);
            }

            return true;
        }
    }

    return Object::loadVariable (importer, name);
}

//==============================================================================
LayoutOptionsClass::LayoutOptionsClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (LayoutOptions, marginsUnit, "UICoordinatesUnit", false),
                      ZEK_VARIABLE (LayoutOptions, marginsLink, "FrameSidesLink", false),
                      ZEK_VARIABLE (LayoutOptions, topMargin, "Real", false),
                      ZEK_VARIABLE (LayoutOptions, bottomMargin, "Real", false),
                      ZEK_VARIABLE (LayoutOptions, leftMargin, "Real", false),
                      ZEK_VARIABLE (LayoutOptions, rightMargin, "Real", false),
                      ZEK_VARIABLE (LayoutOptions, horizontalAlignment, "Alignment", false, { { "default", "\"stretch\"" } }),
                      ZEK_VARIABLE (LayoutOptions, verticalAlignment, "Alignment", false, { { "default", "\"stretch\"" } }),
                      ZEK_VARIABLE (LayoutOptions, stretchInParentVertical, "Boolean", false),
                      ZEK_VARIABLE (LayoutOptions, stretchInParentHorizontal, "Boolean", false),
                      ZEK_VARIABLE (LayoutOptions, sizeConstraintsUnit, "UICoordinatesUnit", false),
                      ZEK_VARIABLE (LayoutOptions, minWidth, "Option(PositiveReal)", false, { { "default", "{enabled = false}" } }),
                      ZEK_VARIABLE (LayoutOptions, maxWidth, "Option(PositiveReal)", false, { { "default", "{enabled = false}" } }),
                      ZEK_VARIABLE (LayoutOptions, minHeight, "Option(PositiveReal)", false, { { "default", "{enabled = false}" } }),
                      ZEK_VARIABLE (LayoutOptions, maxHeight, "Option(PositiveReal)", false, { { "default", "{enabled = false}" } }) } })
{
}

} // namespace flox
