#include "Flox/Core/StackLayout.h"

#include "Flox/Core/FloxLookAndFeel.h"

#include <algorithm>
#include <limits>

namespace flox
{

StackLayout::StackLayout (int initialOrientation, int initialMargin)
    : orientation (initialOrientation),
      margin (initialMargin)
{
    orientation.setParent (this);
    margin.setParent (this);
    setInterceptsMouseClicks (false, true);
}

StackLayout::~StackLayout()
{
    stopListeningToChildren();
}

StackLayout* StackLayout::create (int initialOrientation, int initialMargin, const std::vector<Widget*>& widgetsToAdd)
{
    auto* stack = new StackLayout (initialOrientation, initialMargin);

    for (auto* widget : widgetsToAdd)
        stack->addWidget (widget, true);

    return stack;
}

int StackLayout::getMarginPixels() const noexcept
{
    return std::clamp ((int) margin.getValue(), 0, 1 << 20);
}

bool StackLayout::isChildStretching (const Widget& child) const
{
    return isVertical() ? child.layoutOptions.stretchInParentVertical.getValue()
                        : child.layoutOptions.stretchInParentHorizontal.getValue();
}

//==============================================================================
void StackLayout::stopListeningToChildren()
{
    for (auto& child : listenedChildren)
        if (auto* component = child.getComponent())
            component->removeComponentListener (this);

    listenedChildren.clear();
}

void StackLayout::childrenChanged()
{
    VectorLayout::childrenChanged();

    // Children come and go one at a time (a list of thousands of rows is built and cleared so): only
    // those between the unchanged first and last ones change listeners, so that each change costs a
    // comparison of pointers per child instead of a listener removed and added again.
    const auto& children = getChildren();
    const int numOld = listenedChildren.size(), numNew = children.size();
    int first = 0, last = 0;

    while (first < numOld && first < numNew && listenedChildren.getReference (first).getComponent() == children[first])
        ++first;

    while (last < numOld - first && last < numNew - first
           && listenedChildren.getReference (numOld - 1 - last).getComponent() == children[numNew - 1 - last])
        ++last;

    for (int i = first; i < numOld - last; ++i)
        if (auto* component = listenedChildren.getReference (i).getComponent())
            component->removeComponentListener (this);

    listenedChildren.removeRange (first, numOld - last - first);

    for (int i = first; i < numNew - last; ++i)
    {
        children[i]->addComponentListener (this);
        listenedChildren.insert (i, children[i]);
    }
}

void StackLayout::componentVisibilityChanged (juce::Component& component)
{
    if (ignoringChildVisibility || component.getParentComponent() != this)
        return;

    // Showing a child of a hidden stack changes nothing that anyone sees yet; the default size
    // counts every child that is not hidden, so it is told in every case.
    defaultSizeChanged();

    if (isInitialized())
        layoutWidgets();
}

//==============================================================================
void StackLayout::getPreferredChildSize (Widget& child, int stackDependency, int& width, int& height)
{
    auto& options = child.layoutOptions;
    const int dependency = options.getSizeDependency();
    width = height = 0;

    if (dependency == SizeDependency::heightDependsOnWidth)
    {
        int w = stackDependency == SizeDependency::heightDependsOnWidth ? getWidth() : 0;

        if (w == 0)
        {
            int h = 0;
            options.getDefaultSize (w, h);

            if (w == 0)
            {
                if (h == 0)
                    return;

                w = 1;
            }
        }

        width = w;
        height = options.getDependentSize (w);
    }
    else if (dependency == SizeDependency::widthDependsOnHeight)
    {
        int h = stackDependency == SizeDependency::widthDependsOnHeight ? getHeight() : 0;

        if (h == 0)
        {
            int w = 0;
            options.getDefaultSize (w, h);

            if (h == 0)
            {
                if (w == 0)
                    return;

                h = 1;
            }
        }

        height = h;
        width = options.getDependentSize (h);
    }
    else
    {
        options.getDefaultSize (width, height);
    }
}

int StackLayout::getSizeDependency()
{
    const int ownDependency = isVertical() ? (int) SizeDependency::heightDependsOnWidth
                                           : (int) SizeDependency::widthDependsOnHeight;

    for (auto* element : widgets.getElements())
        if (auto* child = dynamic_cast<Widget*> (element); child != nullptr && child->isShown())
            if (child->layoutOptions.getSizeDependency() == ownDependency)
                return ownDependency;

    return SizeDependency::noSizeDependency;
}

int StackLayout::getDependentSize (int acrossLength)
{
    const int dependency = getSizeDependency();
    const int gap = getMarginPixels();
    const int n = getNumWidgets();
    juce::int64 total = 0;

    for (int i = 0; i < n; ++i)
    {
        auto* child = getWidget (i);

        if (child == nullptr || ! child->isShown())
            continue;

        if (dependency != SizeDependency::noSizeDependency && child->layoutOptions.getSizeDependency() == dependency)
        {
            total += child->layoutOptions.getDependentSize (acrossLength);
        }
        else
        {
            int w = 0, h = 0;
            child->layoutOptions.getDefaultSize (w, h);
            total += dependency == SizeDependency::heightDependsOnWidth ? h : w;
        }

        if (i < n - 1)
            total += gap;
    }

    return (int) std::clamp<juce::int64> (total, 0, std::numeric_limits<int>::max());
}

void StackLayout::computeDefaultSize (int& width, int& height)
{
    const bool vertical = isVertical();
    const int dependency = getSizeDependency();
    const int gap = getMarginPixels();
    const int n = getNumWidgets();
    juce::int64 along = 0;
    int across = 0;

    for (int i = 0; i < n; ++i)
    {
        auto* child = getWidget (i);

        if (child == nullptr)
            continue;

        int w = 0, h = 0;
        getPreferredChildSize (*child, dependency, w, h);
        const int main = vertical ? h : w;

        if (w != 0 || h != 0)
        {
            along += main;
            across = std::max (across, vertical ? w : h);
        }

        if (i < n - 1 && main != 0)
            along += gap;
    }

    const int alongPixels = (int) std::clamp<juce::int64> (along, 0, std::numeric_limits<int>::max());
    width = vertical ? across : alongPixels;
    height = vertical ? alongPixels : across;
}

//==============================================================================
void StackLayout::placeChild (Widget& child, double position, double length)
{
    // Truncated toward zero; sums of huge margins are held to what an int holds.
    const auto toPixels = [] (double value)
    {
        return (int) std::clamp (value, (double) std::numeric_limits<int>::min(), (double) std::numeric_limits<int>::max());
    };

    const int start = toPixels (position);
    const int size = toPixels (length);

    if (isVertical())
        child.setBounds (0, start, getWidth(), size);
    else
        child.setBounds (start, 0, size, getHeight());
}

void StackLayout::layoutWidgets()
{
    if (getWidth() == 0 || getHeight() == 0)
        return;

    const bool vertical = isVertical();
    const int available = getMainLength (getWidth(), getHeight());
    const int dependency = getSizeDependency();
    const int gap = getMarginPixels();

    // First pass: the preferred lengths, summed apart for the stretching children.
    struct Entry { Widget* child; int preferred; bool stretching; };
    std::vector<Entry> entries;
    entries.reserve ((size_t) getNumWidgets());
    juce::int64 stretchingTotal = 0, fixedTotal = 0;
    int numStretching = 0, numNonEmpty = 0;

    for (int i = 0; i < getNumWidgets(); ++i)
    {
        auto* child = getWidget (i);

        if (child == nullptr || ! child->isShown())
            continue;

        child->initialize();

        int w = 0, h = 0;
        getPreferredChildSize (*child, dependency, w, h);
        const int preferred = vertical ? h : w;
        const bool stretching = isChildStretching (*child);

        if (stretching)
        {
            stretchingTotal += preferred;
            ++numStretching;
        }
        else
        {
            fixedTotal += preferred;
        }

        if (preferred != 0)
            ++numNonEmpty;

        entries.push_back ({ child, preferred, stretching });
    }

    const juce::int64 margins = (juce::int64) gap * std::max (0, numNonEmpty - 1);
    const juce::int64 total = stretchingTotal + fixedTotal;
    const juce::int64 freeLength = available - total - margins;
    const double ratio = total != 0 ? std::min ((double) available / (double) total, 1.0) : 0.0;

    // Second pass: the cells. Stretching children share their lengths and the free length equally.
    double position = 0.0;

    for (const auto& entry : entries)
    {
        double length;

        if (freeLength != 0)
            length = entry.stretching ? (double) (stretchingTotal + freeLength) / (double) numStretching
                                      : (double) entry.preferred;
        else
            length = entry.preferred * ratio;

        placeChild (*entry.child, position, length);
        position += length;

        if (length > 0.0)
            position += gap;
    }
}

void StackLayout::childDefaultSizeChangedCallback (Widget& child)
{
    if (! child.isShown())
        return;

    defaultSizeChanged();
    layoutWidgets();
}

void StackLayout::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (isInitialized() && (&variable == &orientation || &variable == &margin))
    {
        layoutWidgets();
        defaultSizeChanged();
    }
    else if (&variable == &widgets)
    {
        defaultSizeChanged();
    }

    VectorLayout::variableChanged (variable, changedObject);
}

//==============================================================================
Widget* StackLayout::findDropChild (juce::Point<int> point) const
{
    const bool vertical = isVertical();
    Widget* previous = nullptr;

    for (auto* element : widgets.getElements())
    {
        auto* child = dynamic_cast<Widget*> (element);

        if (child != nullptr && child->isShown())
        {
            const juce::Rectangle<int> cell (child->getBoundsX(), child->getBoundsY(),
                                             child->getBoundsWidth(), child->getBoundsHeight());

            if (cell.contains (point))
            {
                const int middle = vertical ? cell.getY() + cell.getHeight() / 2
                                            : cell.getX() + cell.getWidth() / 2;
                const int main = vertical ? point.y : point.x;

                if (main > middle || previous == nullptr)
                    return child;

                return previous;
            }
        }

        previous = child;
    }

    return nullptr;
}

int StackLayout::getDropInsertionIndex (int x, int y)
{
    if (auto* child = findDropChild ({ x, y }))
        return widgets.indexOf (child) + 1;

    return 0;
}

void StackLayout::paintDropIndicator (juce::Graphics& g, const SourceDetails& details)
{
    const auto colourId = (int) FloxLookAndFeel::selectionColourId;
    const auto base = isColourSpecified (colourId) || getLookAndFeel().isColourSpecified (colourId)
                        ? findColour (colourId)
                        : juce::Colour::fromFloatRGBA (171.0f / 255.0f, 218.0f / 255.0f, 77.0f / 255.0f, 1.0f);
    g.setColour (base.brighter (0.5f));

    const auto width = (float) getWidth();
    const auto height = (float) getHeight();
    const bool vertical = isVertical();
    auto* child = findDropChild (details.localPosition);
    auto* childComponent = child != nullptr ? child->getComponent() : nullptr;

    if (childComponent == nullptr)
    {
        if (vertical)
            g.drawLine (0.0f, 0.0f, width, 0.0f, 2.0f);
        else
            g.drawLine (0.0f, 0.0f, 0.0f, height, 2.0f);
    }
    else
    {
        const auto area = getLocalArea (childComponent->getParentComponent(), childComponent->getBounds()).toFloat();

        if (vertical)
            g.drawLine (area.getX(), area.getBottom(), area.getRight(), area.getBottom(), 2.0f);
        else
            g.drawLine (area.getRight(), area.getY(), area.getRight(), area.getBottom(), 2.0f);
    }

    g.drawRect (getLocalBounds(), 1);
}

int StackLayout::getIndexAfterKeyPress (int index, const juce::KeyPress& key)
{
    const int n = getNumWidgets();
    const int code = key.getKeyCode();
    const bool vertical = isVertical();

    if (code == juce::KeyPress::homeKey)
        return 0;

    if (code == juce::KeyPress::endKey)
        return n - 1;

    if (vertical && code == juce::KeyPress::pageUpKey)
        return index < 3 ? 0 : index - 3;

    if (vertical && code == juce::KeyPress::pageDownKey)
        return n > 4 && index <= n - 4 ? index + 3 : n - 1;

    if (code == (vertical ? juce::KeyPress::upKey : juce::KeyPress::leftKey))
        return index == 0 ? n - 1 : index - 1;

    if (code == (vertical ? juce::KeyPress::downKey : juce::KeyPress::rightKey))
        return index < n - 1 ? index + 1 : 0;

    return index;
}

StackLayoutClass::StackLayoutClass()
    : CppClassOf ({ "VectorLayout", false, {},
                    { ZEK_VARIABLE (StackLayout, orientation, "Orientation", false),
                      ZEK_VARIABLE (StackLayout, margin, "PositiveInteger", false, { { "default", "2" } }) } })
{
}

} // namespace flox
