// torvanel-snapshot: pictures of the editor's toolkit, rendered without a host.
#include "ToolkitGallery.h"

#include <iostream>

namespace
{
const char* const usage = "usage: torvanel-snapshot --gallery FILE.png [--scale N]\n"
                          "  --gallery FILE.png  every control of the toolkit in its states, on one image\n"
                          "  --scale N           pixels per point, 0.5 to 4 (default 1)\n";
}

int main (int argc, char** argv)
{
    juce::String galleryFile;
    float scale = 1.0f;
    for (int i = 1; i < argc; ++i)
    {
        const juce::String argument (argv[i]);
        const bool hasValue = i + 1 < argc;
        if (argument == "--gallery" && hasValue)
            galleryFile = argv[++i];
        else if (argument == "--scale" && hasValue)
            scale = juce::String (argv[++i]).getFloatValue();
        else
        {
            std::cerr << "torvanel-snapshot: unknown or incomplete option: " << argument << "\n" << usage;
            return 2;
        }
    }
    if (galleryFile.isEmpty() || ! (scale >= 0.5f && scale <= 4.0f))
    {
        std::cerr << usage;
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (galleryFile);
    const auto error = torvanel::snapshot::writeGallery (file, scale);
    if (error.isNotEmpty())
    {
        std::cerr << "torvanel-snapshot: " << error << "\n";
        return 3;
    }
    std::cout << file.getFullPathName() << "\n";
    return 0;
}
