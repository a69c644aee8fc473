#pragma once

#include "Zek/Core/Library.h"

namespace flox
{

//==============================================================================
/*
    The skin paths of icons, relative to the skin folder (see SkinFiles.h), found by naming rule and
    up the class hierarchy. The file of a class is its class expression text (with a template's
    parameters) followed by ".png":

        Class/<class>.png, Class<size>/<class>.png    class icons, default size and a given size
        Class/Overlay/<class>.png                     drawn over a class icon
        Class/Background/<class>.png                  drawn under a class icon
        MenuItems/<class>.png                         menu item icons of classes
        MenuItems/<name>Library.png                   menu icons of libraries
        Enumeration/<class>-<element>.png             icons of enumeration values
        Variable/<class>-<variable>[-1|-2|-3].png     icons of variables (the value's class)

    An empty path means that there is no icon. Class icon and decoration paths are kept, empty ones
    included, in process-wide caches that setStandardSkinsFolder empties when the folder changes (so a
    new skin is looked at afresh); a file added to the same skin folder later is not seen. Message
    thread.
*/

/** The icon of a class, else of its nearest base that has one in the folder "Class" (size 0 or
    less) or "Class<size>"; zek::Object is never tried. "" for a null class or no icon. */
juce::String getClassIconPath (zek::Class* cls, int size = 0);

/** The decorations of a class, found up its bases as its icon is: in "Class/Overlay",
    "Class/Background" and "MenuItems". "" for a null class or no image. */
juce::String getClassOverlayIconPath (zek::Class* cls);
juce::String getClassBackgroundIconPath (zek::Class* cls);
juce::String getClassMenuItemIconPath (zek::Class* cls);

/** The icon of the element at elementIndex of an enumeration class (by position in its list; the
    plain class "Enumeration" names it by the index in decimal) when its image loads; else the
    class's icon (getClassIconPath (cls, 0)). "" for a null class. */
juce::String getEnumerationIconPath (zek::Class* enumerationClass, int elementIndex);

/** The icon of the variable that object is in its parent: "Variable/<object's class>-<variable>"
    with ".png", else with "-1.png", "-2.png", "-3.png", the first whose file exists. "" without a
    parent, when the parent declares no such variable, or when no file exists. */
juce::String getVariableIconPath (const zek::Object& object);

/** "MenuItems/<name>Library.png" when its image loads, else the same with the library's own name
    (getLibraryName) when that loads, else "". library may be null. */
juce::String getLibraryMenuItemIconPath (const zek::Library* library, const juce::String& name);

/** Forgets every class icon and decoration path found so far. */
void clearIconPathCaches();

} // namespace flox
