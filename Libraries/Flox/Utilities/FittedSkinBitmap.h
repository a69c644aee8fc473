#pragma once

#include "Flox/Utilities/SkinBitmap.h"
#include "Flox/Utilities/SkinFittingType.h"
#include "Zek/Atomic/Integer.h"

namespace flox
{

//==============================================================================
/** A skin bitmap fitted to the area it fills: tiled, sliced (its borders of slicedSkinBorderSize
    pixels kept and its middle stretched), centred or stretched. Sliced with borders of 50 pixels
    unless told otherwise. */
class FittedSkinBitmap : public SkinBitmap
{
public:
    explicit FittedSkinBitmap (juce::int64 type = SkinFittingType::Sliced, int borderSize = 50);

    SkinFittingType fittingType;
    zek::StrictlyPositiveInteger slicedSkinBorderSize;

    /** Written and read in the object form, with its variables (not as a bare path). */
    void exportTo (zek::ObjectExporter& exporter) const override    { exportAsObject (exporter); }
    bool load (zek::ObjectImporter& importer) override              { return loadAsObject (importer); }
};

/** The meta-class "FittedSkinBitmap": fittingType (SkinFittingType) and slicedSkinBorderSize
    (StrictlyPositiveInteger, default 50). */
class FittedSkinBitmapClass : public zek::CppClassOf<FittedSkinBitmap, FittedSkinBitmapClass>
{
public:
    FittedSkinBitmapClass();
};

} // namespace flox
