/*
 * Keeps texture sampling settings and holds linked ones together. While bindFilters is on, a
 * change of one filter is copied to the other; bindWrapModes does the same for the three wrap
 * modes. Both links are applied in variableChanged, which the setters bypass by raising the
 * loading state while they write their values.
 */
#include "Graphics/Type/SamplingParameters.h"

namespace graphics
{

SamplingParameters::SamplingParameters()
    : Object (SamplingParametersClass::getInstance()),
      minificationFilter (true),
      magnificationFilter (true),
      bindFilters (true),
      horizontalWrapMode (TextureWrapMode::clampToEdge),
      verticalWrapMode (TextureWrapMode::clampToEdge),
      depthWrapMode (TextureWrapMode::clampToEdge),
      bindWrapModes (true),
      anisotropy (16),
      compareWithDepth (false)
{
    // Done after the members have their first values, so setting those does not go through this
    // object's change handling.
    for (auto* variable : std::initializer_list<zek::Object*> { &minificationFilter, &magnificationFilter, &bindFilters,
                                                               &horizontalWrapMode, &verticalWrapMode, &depthWrapMode,
                                                               &bindWrapModes, &anisotropy, &compareWithDepth })
        variable->setParent (this);
}

// Sets both filters as given, without one being copied over the other. Equal values leave
// bindFilters as it is.
void SamplingParameters::setFilters (bool minification, bool magnification)
{
    const zek::ScopedLoadingState quiet (*this);

    // Different values cannot stay linked: setFilters (true, false) clears the flag first, or the
    // next change of one filter would overwrite the other.
    if (minification != magnification)
        bindFilters.setValue (false);

    minificationFilter.setValue (minification);
    magnificationFilter.setValue (magnification);
}

// Writes the horizontal and vertical modes only and leaves bindWrapModes alone.
void SamplingParameters::setWrapMode (juce::int64 mode)
{
    const zek::ScopedLoadingState quiet (*this);
    horizontalWrapMode.setValue (mode);
    verticalWrapMode.setValue (mode);
}

void SamplingParameters::setWrapModes (juce::int64 horizontal, juce::int64 vertical)
{
    const zek::ScopedLoadingState quiet (*this);

    // Unlinks two different modes for the same reason as in setFilters; equal modes keep the flag.
    if (horizontal != vertical)
        bindWrapModes.setValue (false);

    horizontalWrapMode.setValue (horizontal);
    verticalWrapMode.setValue (vertical);
}

// Applies the links after a change, taking the variable that changed as the source, then hands the
// change on to the base class.
void SamplingParameters::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (! isInSilentUpdate())
    {
        // The copies below notify their own changes; the loading flag keeps them from coming back here.
        const zek::ScopedLoadingState quiet (*this);

        // The flag is read after the change, so switching it off skips this block and both filters
        // keep their values.
        if (bindFilters.getValue())
        {
            if (&variable == &minificationFilter)
                magnificationFilter.setValue (minificationFilter.getValue());
            else if (&variable == &magnificationFilter)
                minificationFilter.setValue (magnificationFilter.getValue());
            else if (&variable == &bindFilters)
            {
                // Switching the link on has no changed filter to copy from, so true wins: true and
                // false become true and true. The result is computed before either filter is
                // written.
                const bool either = minificationFilter.getValue() || magnificationFilter.getValue();
                minificationFilter.setValue (either);
                magnificationFilter.setValue (either);
            }
        }

        if (bindWrapModes.getValue())
        {
            // When the link is switched on, the horizontal mode is the source and replaces the
            // other two.
            if (&variable == &horizontalWrapMode || &variable == &bindWrapModes)
            {
                horizontalWrapMode.copyTo (verticalWrapMode);
                horizontalWrapMode.copyTo (depthWrapMode);
            }
            else if (&variable == &verticalWrapMode)
            {
                verticalWrapMode.copyTo (horizontalWrapMode);
                verticalWrapMode.copyTo (depthWrapMode);
            }
            else if (&variable == &depthWrapMode)
            {
                depthWrapMode.copyTo (horizontalWrapMode);
                depthWrapMode.copyTo (verticalWrapMode);
            }
        }
    }

    // Runs in silent updates too, and after the scope above has ended, so the base class sees
    // linked values already in step and the loading state restored.
    Object::variableChanged (variable, changedObject);
}

// The default attributes repeat the constructor's initial values, for instance 16 for anisotropy;
// change both together. compareWithDepth states no default here and starts as false in the
// constructor.
SamplingParametersClass::SamplingParametersClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (SamplingParameters, minificationFilter, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (SamplingParameters, magnificationFilter, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (SamplingParameters, bindFilters, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (SamplingParameters, horizontalWrapMode, "TextureWrapMode", false,
                                    { { "default", "\"clampToEdge\"" }, { "displayInParameters", "false" } }),
                      ZEK_VARIABLE (SamplingParameters, verticalWrapMode, "TextureWrapMode", false,
                                    { { "default", "\"clampToEdge\"" }, { "displayInParameters", "false" } }),
                      ZEK_VARIABLE (SamplingParameters, depthWrapMode, "TextureWrapMode", false,
                                    { { "default", "\"clampToEdge\"" }, { "displayInParameters", "false" } }),
                      ZEK_VARIABLE (SamplingParameters, bindWrapModes, "Boolean", false,
                                    { { "default", "true" }, { "displayInParameters", "false" } }),
                      ZEK_VARIABLE (SamplingParameters, anisotropy, "PositiveInteger", false, { { "default", "16" } }),
                      ZEK_VARIABLE (SamplingParameters, compareWithDepth, "Boolean", false, { { "displayInParameters", "false" } }) } })
{
}

} // namespace graphics
