/*
 * Registers this library's classes from one table and takes them out again from the same table.
 * The constructor adds the registrations and then gives FloxLookAndFeel a function that returns
 * the LanguageChoice class; the destructor undoes both steps in the opposite order. Table order
 * matters, because a class can refer to others by name: FittedSkinBitmap names SkinBitmap as its
 * parent and SkinFittingType as the type of a variable, and both stand above it. A new class
 * therefore belongs below the ones it names.
 */
#include "Flox/Utilities/FloxUtilitiesLibrary.h"

#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Utilities/AnimatedSkinBitmap.h"
#include "Flox/Utilities/AStarCablesLayoutAlgorithm.h"
#include "Flox/Utilities/Button.h"
#include "Flox/Utilities/ButtonStyle.h"
#include "Flox/Utilities/CablePath.h"
#include "Flox/Utilities/CablesLayoutAlgorithm.h"
#include "Flox/Utilities/DebugRefreshRateWidgetBackground.h"
#include "Flox/Utilities/ClassRelevances.h"
#include "Flox/Utilities/ClassSearchInterface.h"
#include "Flox/Utilities/EditionMode.h"
#include "Flox/Utilities/FittedSkinBitmap.h"
#include "Flox/Utilities/FixedSizeAlphabetBitmap.h"
#include "Flox/Utilities/GradientBitmap.h"
#include "Flox/Utilities/HyperlinkButton.h"
#include "Flox/Utilities/ImageButtonStyle.h"
#include "Flox/Utilities/LabeledImageButtonStyle.h"
#include "Flox/Utilities/LanguageChoice.h"
#include "Flox/Utilities/NoTargetWidget.h"
#include "Flox/Utilities/SearchInterface.h"
#include "Flox/Utilities/SearchWidget.h"
#include "Flox/Utilities/SkinBitmap.h"
#include "Flox/Utilities/SkinChoice.h"
#include "Flox/Utilities/SkinFittingType.h"
#include "Flox/Utilities/SkinnedBorder.h"
#include "Flox/Utilities/SkinnedWidgetBackground.h"
#include "Flox/Utilities/SpacerWidget.h"
#include "Flox/Utilities/StraightCablesLayoutAlgorithm.h"
#include "Flox/Utilities/TextButtonStyle.h"
#include "Flox/Utilities/ToolbarSeparator.h"
#include "Flox/Utilities/UniformWidgetBackground.h"
#include "Flox/Utilities/WidgetPickerButton.h"
#include "Flox/Utilities/WidgetPickerEnablement.h"

namespace flox
{

namespace
{
    /** In registration order; removal walks it backwards. One line per class, in its place. */
    const zek::LibraryRegistration registrations[] =
    {
        zek::registerClass<SkinBitmapClass>                         ("SkinBitmap"),
        zek::registerClass<AnimatedSkinBitmapClass>                 ("AnimatedSkinBitmap"),
        zek::registerClass<FixedSizeAlphabetBitmapClass>            ("FixedSizeAlphabetBitmap"),
        zek::registerClass<GradientBitmapClass>                     ("GradientBitmap"),
        zek::registerClass<ClassRelevancesClass>                    ("ClassRelevances"),
        zek::registerClass<SearchInterfaceClass>                    ("SearchInterface"),
        zek::registerClass<ClassSearchInterfaceClass>               ("ClassSearchInterface"),
        zek::registerClass<SearchWidgetClass>                       ("SearchWidget"),
        zek::registerClass<SkinnedBorderClass>                      ("SkinnedBorder"),
        zek::registerClass<SkinFittingTypeClass>                    ("SkinFittingType"),
        zek::registerClass<FittedSkinBitmapClass>                   ("FittedSkinBitmap"),
        zek::registerClass<UniformWidgetBackgroundClass>            ("UniformWidgetBackground"),
        zek::registerClass<SkinnedWidgetBackgroundClass>            ("SkinnedWidgetBackground"),
        zek::registerClass<DebugRefreshRateWidgetBackgroundClass>   ("DebugRefreshRateWidgetBackground"),
        zek::registerClass<NoTargetWidgetClass>                     ("NoTargetWidget"),
        zek::registerClass<EditionModeClass>                        ("EditionMode"),
        zek::registerClass<SkinChoiceClass>                         ("SkinChoice"),
        zek::registerClass<LanguageChoiceClass>                     ("LanguageChoice"),
        zek::registerClass<ButtonClass>                             ("Button"),
        zek::registerClass<ButtonStyleClass>                        ("ButtonStyle"),
        zek::registerClass<TextButtonStyleClass>                    ("TextButtonStyle"),
        zek::registerClass<ImageButtonStyleClass>                   ("ImageButtonStyle"),
        zek::registerClass<LabeledImageButtonStyleClass>            ("LabeledImageButtonStyle"),
        zek::registerClass<HyperlinkButtonClass>                    ("HyperlinkButton"),
        zek::registerClass<CablePathClass>                          ("CablePath"),
        zek::registerClass<CablesLayoutAlgorithmClass>              ("CablesLayoutAlgorithm"),
        zek::registerClass<StraightCablesLayoutAlgorithmClass>      ("StraightCablesLayoutAlgorithm"),
        zek::registerClass<AStarCablesLayoutAlgorithmClass>         ("AStarCablesLayoutAlgorithm"),
        zek::registerClass<SpacerWidgetClass>                       ("SpacerWidget"),
        zek::registerClass<ToolbarSeparatorClass>                   ("ToolbarSeparator"),
        zek::registerClass<WidgetPickerEnablementClass>             ("WidgetPickerEnablement"),
        zek::registerClass<WidgetPickerButtonClass>                 ("WidgetPickerButton"),
    };

    // A named function has one address, so install and remove receive the same pointer; a lambda
    // written at each call would give two different ones. The class instance is asked for when the
    // look-and-feel calls the function, not when it is installed.
    zek::Class* getLanguageChoiceClass()      { return LanguageChoiceClass::getInstance(); }
}

// Sets up the classes first and the look-and-feel hook last, so the hook is not in place before
// LanguageChoice has been registered.
FloxUtilitiesLibrary::FloxUtilitiesLibrary()
{
    // The table has static storage, so the entries passed here are still there, unchanged, when
    // the destructor passes them again.
    addRegistrations (registrations);
    FloxLookAndFeel::languageChoiceClass.install (&getLanguageChoiceClass);
}

// Runs before the zek::Library base is destroyed, so the base can still carry out the removal.
FloxUtilitiesLibrary::~FloxUtilitiesLibrary()
{
    // The hook goes first: once the classes below are removed, the look-and-feel must no longer
    // reach LanguageChoiceClass through it.
    FloxLookAndFeel::languageChoiceClass.remove (&getLanguageChoiceClass);
    // Going backwards, WidgetPickerButton leaves first and SkinBitmap last, so FittedSkinBitmap is
    // gone before the SkinFittingType and SkinBitmap it names.
    removeRegistrations (registrations);
}

} // namespace flox
