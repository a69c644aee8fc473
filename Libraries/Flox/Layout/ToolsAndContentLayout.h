#pragma once

#include "Flox/Core/DecoratorLayout.h"
#include "Flox/Layout/SeparatorStyle.h"
#include "Zek/Atomic/Integer.h"

namespace flox
{

//==============================================================================
/**
    A decorator layout that frames its content with an optional tool bar above it (headerTool) and
    one below it (footerTool). Each tool takes the whole width and its fixed height
    (headerToolHeight, footerToolHeight); its margin (headerToolMargin, footerToolMargin) is left
    empty between it and the content. A tool that is not set, or whose height is 0, takes no space,
    margin included; the content takes the rest.

    The children are the content, the header tool and the footer tool, each when set. With
    headerSeparatorStyle singleLine a grey line closes the header tool at its bottom; the other
    styles, and the footer's, draw nothing.

    Through the class the heights are 40 and 22 and the margins 2; constructed directly they are the
    constructor's. The component lets its children take the mouse. Message thread only.
*/
class ToolsAndContentLayout : public DecoratorLayout
{
public:
    /** The separator line's colour (drawn at half opacity). */
    static constexpr juce::uint32 separatorLineColour = 0xff808080;

    /** Heights 40 and 22, margins 2. */
    ToolsAndContentLayout();
    /** No content, the given tool heights, both margins toolMargin, no separators. */
    ToolsAndContentLayout (int headerHeight, int footerHeight, int toolMargin);
    ~ToolsAndContentLayout() override;

    /** The space the header (footer) tool and its margin take from the content: 0 without the tool
        or with height 0. */
    int getHeaderSpace() const;
    int getFooterSpace() const;

    /** The content, the header tool and the footer tool, each when set. */
    void getChildWidgets (std::vector<Widget*>& list) override;
    /** Passes on only the content's change. */
    void childDefaultSizeChangedCallback (Widget& child) override;
    /** The widest of the three children; the content's height plus the space of each tool. */
    void computeDefaultSize (int& width, int& height) override;
    void initializeContent() override;
    void deinitializeContent() override;
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    zek::OwnedPointer<Widget> headerTool;
    zek::PositiveInteger headerToolHeight;
    zek::PositiveInteger headerToolMargin;
    SeparatorStyle headerSeparatorStyle;
    zek::OwnedPointer<Widget> footerTool;
    zek::PositiveInteger footerToolHeight;
    zek::PositiveInteger footerToolMargin;
    SeparatorStyle footerSeparatorStyle;
};

/** The meta-class "ToolsAndContentLayout": base "DecoratorLayout". */
class ToolsAndContentLayoutClass : public zek::CppClassOf<ToolsAndContentLayout, ToolsAndContentLayoutClass>
{
public:
    ToolsAndContentLayoutClass();
};

} // namespace flox
