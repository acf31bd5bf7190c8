// torvanel-snapshot: pictures of the editor's toolkit, rendered without a host.
#include "EditorSnapshot.h"
#include "ToolkitGallery.h"

#include <iostream>

namespace
{
// Parses the command line into either a gallery target or an editor-snapshot target with its kit,
// part, hover title and scale, then checks them before any GUI work starts. It then starts the
// JUCE GUI runtime and passes the resolved file to writeGallery or writeEditorSnapshot. A usage
// error exits with 2 and a write error with 3. On success it exits with 0 and prints the full path
// of the written file.
const char* const usage =
    "usage: torvanel-snapshot (--gallery FILE.png | --editor FILE.png [--kit NAME] [--part N] [--tooltip TITLE])\n"
    "                         [--scale N]\n"
    "  --gallery FILE.png  every control of the toolkit in its states, on one image\n"
    "  --editor FILE.png   the editor window with a factory kit loaded and a part selected\n"
    "  --kit NAME          the factory kit to show (default: the starting kit)\n"
    "  --part N            the selected part, 0 to 11 (default 0)\n"
    "  --tooltip TITLE     with the mouse resting on the control of that accessibility title\n"
    "  --scale N           pixels per point, 0.5 to 4 (default 1)\n";
}

int main (int argc, char** argv)
{
    juce::String galleryFile, editorFile;
    torvanel::snapshot::EditorSnapshotOptions editor;
    float scale = 1.0f;
    for (int i = 1; i < argc; ++i)
    {
        const juce::String argument (argv[i]);
        // Guards each argv[++i] so a value is never read past argc; an option given last without
        // its value falls through to the error branch.
        const bool hasValue = i + 1 < argc;
        if (argument == "--gallery" && hasValue)
            galleryFile = argv[++i];
        else if (argument == "--editor" && hasValue)
            editorFile = argv[++i];
        else if (argument == "--kit" && hasValue)
            editor.kit = argv[++i];
        else if (argument == "--part" && hasValue && juce::String (argv[i + 1]).containsOnly ("0123456789"))
            editor.part = juce::String (argv[++i]).getIntValue();
        else if (argument == "--tooltip" && hasValue)
            editor.hover = argv[++i];
        else if (argument == "--scale" && hasValue)
            scale = juce::String (argv[++i]).getFloatValue();
        else
        {
            std::cerr << "torvanel-snapshot: unknown or incomplete option: " << argument << "\n" << usage;
            return 2;
        }
    }
    // The equality is true when both or neither target is given, so exactly one is required; a
    // non-numeric --scale parses as 0 and fails the range test.
    if (galleryFile.isEmpty() == editorFile.isEmpty() || ! (scale >= 0.5f && scale <= 4.0f) || editor.part > 11)
    {
        std::cerr << usage;
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    // Only one of the two names is non-empty here, so the concatenation is just that name,
    // resolved against the working directory.
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (galleryFile + editorFile);
    // Only the editor path reads scale from the options; the gallery receives it as an argument.
    editor.scale = scale;
    const auto error = galleryFile.isNotEmpty() ? torvanel::snapshot::writeGallery (file, scale)
                                                : torvanel::snapshot::writeEditorSnapshot (file, editor);
    if (error.isNotEmpty())
    {
        std::cerr << "torvanel-snapshot: " << error << "\n";
        return 3;
    }
    std::cout << file.getFullPathName() << "\n";
    return 0;
}
