#pragma once

#include "Flox/ValueWidget/DesignedObjectValueWidget.h"
#include "Flox/ValueWidget/LabelStringWidget.h"
#include "Zek/Atomic/Percentage.h"
#include "Zek/Pointer/ObjectWeakPointer.h"
#include "Zek/Standard/ProgressionStatistics.h"

namespace flox
{

//==============================================================================
/**
    The look of a progress display, for subclasses: a slider showing the fraction done under a
    status text, over a dark translucent background. The description is the file
    "ProgressionWidget.flox" of this folder, compiled in as the class attribute "floxSourceCode".

    The description binds its two read-only variables: the slider shows progression (its target is
    {"this", "progression"}), and statusLabel receives the label of identifier "statusLabel". A
    subclass sets progression and the label's text from what it watches. The class is abstract: it
    cannot be made by name. Message thread only.
*/
class ProgressionWidget : public DesignedValueWidget<zek::ProgressionStatistics>
{
public:
    ProgressionWidget();
    ~ProgressionWidget() override;

    /** The fraction done, from 0 to 1, that the slider shows. */
    zek::Percentage progression;
    /** The status label of the built tree; null while the tree is not built. */
    zek::WeakPointer<LabelStringWidget> statusLabel;
};

/** The meta-class "ProgressionWidget": base "DesignedValueWidget(ProgressionStatistics)", abstract;
    the attributes "floxSourceCode" and "floxSourceCodeOrigin"; progression and statusLabel, both
    read-only. */
class ProgressionWidgetClass : public zek::CppClassOf<ProgressionWidget, ProgressionWidgetClass>
{
public:
    ProgressionWidgetClass();
};

} // namespace flox
