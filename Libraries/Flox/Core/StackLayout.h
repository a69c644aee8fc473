#pragma once

#include "Flox/Core/VectorLayout.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/Real.h"

namespace flox
{

//==============================================================================
/**
    A vector layout that puts its shown children one after the other, from the top down
    (orientation 0, vertical) or from left to right (orientation 1, horizontal), with margin pixels
    between two neighbours. Each child takes the size its layout options give it in the space that
    is left; hidden children take no space. Its default size is the children's default sizes one
    after the other along the axis, and the largest of them across it. When a child is shown or
    hidden, or its default size changes, the stack tells its own parent that its default size
    changed and places its children again.

    Variables: orientation (Integer, 0), margin (Real, 0). Message thread only.
*/
class StackLayout : public VectorLayout,
                    private juce::ComponentListener
{
public:
    enum Orientation : int { vertical = 0, horizontal = 1 };

    explicit StackLayout (int orientation = vertical, double margin = 0.0);
    ~StackLayout() override;

    bool isVertical() const noexcept    { return orientation.getValue() != horizontal; }

    void layoutWidgets() override;
    void computeDefaultSize (int& width, int& height) override;
    /** A child's default size is part of this one's: passed on upwards, then the children are placed again. */
    void childDefaultSizeChangedCallback (Widget& child) override;
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** Follows the child components, so that their showing and hiding is heard. */
    void childrenChanged() override;

    zek::Integer orientation;
    zek::Real margin;

private:
    int getMarginPixels() const;
    void componentVisibilityChanged (juce::Component& component) override;
    void stopListeningToChildren();

    /** The child components this stack listens to. */
    juce::Array<juce::Component::SafePointer<juce::Component>> listenedChildren;
};

/** The meta-class "StackLayout": base "VectorLayout". */
class StackLayoutClass : public zek::CppClassOf<StackLayout, StackLayoutClass>
{
public:
    StackLayoutClass();
};

} // namespace flox
