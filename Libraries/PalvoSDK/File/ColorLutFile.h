#pragma once

#include "Graphics/Type/IVector3d.h"
#include "PalvoSDK/File/DataFile.h"
#include "PalvoSDK/File/File.h"

namespace palvo
{

//==============================================================================
/** A data file whose content is a 3D colour look-up table (a `graphics::Color3dBuffer`); its
    format fills `resolution` (x, y, z; read-only, kept in the folder cache). Data tree's thread. */
class ColorLutFile : public DataFile
{
public:
    ColorLutFile();
    explicit ColorLutFile (const juce::File& path);

    graphics::IVector3d resolution;

    /** DataFile's, then resolution. */
    void declareCachedVariables (zek::VariableDependenciesDeclarator& declarator) override;
    /** width, height and depth: the resolution's x, y and z. */
    void bindMediaProperties (MediaProperties& record) override;
    /** DataFile's text, then "Resolution: " x "x" y "x" z, or "N/A" when one of them is 0. */
    juce::AttributedString getInformation() override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ColorLutFile": base "DataFile", fileContent Color3dBuffer; resolution. */
class ColorLutFileClass : public zek::CppClassOf<ColorLutFile, ColorLutFileClass>
{ public: ColorLutFileClass(); };

} // namespace palvo
