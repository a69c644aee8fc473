#include "Flox/Layout/FloxLayoutLibrary.h"

#include "Flox/Core/DecoratorLayout.h"
#include "Flox/Core/StackLayout.h"
#include "Flox/Core/VectorLayout.h"
#include "Flox/Layout/AutoFoldingStackLayout.h"
#include "Flox/Layout/ExpandMode.h"
#include "Flox/Layout/FixedLayout.h"
#include "Flox/Layout/GroupLayout.h"
#include "Flox/Layout/LabelLayout.h"
#include "Flox/Layout/LabeledDefaultValueWidget.h"
#include "Flox/Layout/SplitLayout.h"
#include "Flox/Layout/WidgetOverlay.h"
#include "Flox/Layout/WidgetSlot.h"

namespace flox
{

namespace
{
    /** In registration order; removal walks it backwards. */
    const zek::LibraryRegistration registrations[] =
    {
        zek::registerClass<VectorLayoutClass>    ("VectorLayout"),
        zek::registerClass<FixedLayoutClass>     ("FixedLayout"),
        zek::registerClass<StackLayoutClass>     ("StackLayout"),
        zek::registerClass<AutoFoldingStackLayoutClass> ("AutoFoldingStackLayout"),
        zek::registerClass<DecoratorLayoutClass> ("DecoratorLayout"),
        zek::registerClass<GroupLayoutClass>     ("GroupLayout"),
        zek::registerClass<LabelPositionClass>   ("LabelPosition"),
        zek::registerClass<LabelLayoutClass>     ("LabelLayout"),
        zek::registerClass<LabeledDefaultValueWidgetClass> ("LabeledDefaultValueWidget"),
        zek::registerClass<ExpandModeClass>      ("ExpandMode"),
        zek::registerClass<SplitLayoutClass>     ("SplitLayout"),
        zek::registerClass<WidgetSlotClass>      ("WidgetSlot"),
        zek::registerClass<WidgetOverlayClass>   ("WidgetOverlay"),
    };
}

FloxLayoutLibrary::FloxLayoutLibrary()
{
    addRegistrations (registrations);
}

FloxLayoutLibrary::~FloxLayoutLibrary()
{
    removeRegistrations (registrations);
}

} // namespace flox
