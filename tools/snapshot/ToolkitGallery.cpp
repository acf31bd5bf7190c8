/*
 * Builds one component that holds the toolkit's controls set to fixed states, laid out in titled
 * rows of equal cells with a caption under each, and renders it to PNG. The constructor's add*
 * calls each append a Row. They create controls through keep, which owns them and makes them
 * visible, while addCell records raw pointers and captions. The constructor, resized and paint
 * step through the rows with the same vertical arithmetic, so captions land under their cells.
 * writeGallery installs the look with an embedded typeface as the default, builds a processor and
 * the gallery, snapshots the gallery to a file, and clears the default look again.
 */
#include "ToolkitGallery.h"

#include "BinaryData.h"
#include "gui/PgrnColours.h"
#include "gui/ProbLinearSlider.h"
#include "pgrn/gui/PGColourPalette.h"
#include "pgrn/gui/PGLookAndFeel.h"

namespace torvanel::snapshot
{
namespace
{
// Pixel layout. Each row takes titleHeight + cellHeight + captionHeight + rowGap, and cells step
// by cellWidth + 8. The widest row is the nine icon buttons: 16 + 9 × 92 = 844, which fits within
// 860.
constexpr int width = 860, margin = 16, titleHeight = 22, captionHeight = 14, rowGap = 10;
constexpr float twoPi = juce::MathConstants<float>::twoPi;

std::unique_ptr<juce::Drawable> drawable (const char* data, int size)
{
    return juce::Drawable::createFromImageData (data, (size_t) size);
}

// A tooltip or value bubble drawn by the look, as a component of its own.
class LookDrawing : public juce::Component
{
public:
    // The callback receives the component itself, so the lambda can use its bounds and its
    // look-and-feel.
    explicit LookDrawing (std::function<void (juce::Graphics&, juce::Component&)> d) : draw (std::move (d)) {}
    void paint (juce::Graphics& g) override { draw (g, *this); }

private:
    std::function<void (juce::Graphics&, juce::Component&)> draw;
};
} // namespace

ToolkitGallery::ToolkitGallery (TorvanelAudioProcessor& p) : processor (p)
{
    addKnobs();
    addProbabilitySliders();
    addIconButtons();
    addFilterToggleAndNotes();
    addTextButtonsAndBoxes();
    addLogos();

    // Rows must exist before setSize, because the size change triggers resized, which places the
    // cells. With the nine rows the heights sum to 683, so the board is 860 × 715.
    int height = margin;
    for (const auto& row : rows)
        height += titleHeight + row.cellHeight + captionHeight + rowGap;
    setSize (width, height + margin);
}

ToolkitGallery::~ToolkitGallery() = default;

template <typename ComponentType>
ComponentType& ToolkitGallery::keep (std::unique_ptr<ComponentType> component)
{
    // The reference is taken before the move empties the pointer. The control stays at the same
    // heap address inside owned, so the reference and row pointers survive vector growth.
    auto& reference = *component;
    addAndMakeVisible (reference);
    owned.push_back (std::move (component));
    return reference;
}

ToolkitGallery::Row& ToolkitGallery::addRow (const juce::String& title, int cellWidth, int cellHeight)
{
    // The returned reference can dangle after the next addRow reallocates rows, so each add*
    // finishes with its row before adding another.
    rows.push_back ({ title, {}, {}, cellWidth, cellHeight });
    return rows.back();
}

void ToolkitGallery::addCell (Row& row, juce::Component& component, const juce::String& caption)
{
    // Only a raw pointer is stored; ownership stays in owned.
    row.cells.push_back (&component);
    row.captions.push_back (caption);
}

void ToolkitGallery::addKnobs()
{
    // A default-constructed Colour marks the case that keeps the look's own fill colour.
    struct Case { const char* caption; double value; bool bipolar; bool enabled; juce::Colour colour; };
    const Case cases[] = {
        { "min", 0.0, false, true, PgrnColours::blue },          { "0.35", 0.35, false, true, PgrnColours::green },
        { "max", 1.0, false, true, PgrnColours::yellow },        { "bipolar 0.2", 0.2, true, true, PgrnColours::red },
        { "bipolar 0.5", 0.5, true, true, PgrnColours::orange }, { "bipolar 0.8", 0.8, true, true, PgrnColours::lime },
        { "disabled", 0.6, false, false, PgrnColours::teal },    { "default fill", 0.7, false, true, {} },
    };
    auto& row = addRow ("KNOBS", 90, 56);
    for (const auto& c : cases)
    {
        auto& knob = keep (UIControlFactory::createRegularKnob (c.colour));
        // The sweep runs 2.6 rad either side of 2π, which is straight up, so it is 5.2 rad centred
        // on the top with stops at both ends.
        knob.setRotaryParameters (twoPi - 2.6f, twoPi + 2.6f, true);
        // Removing the slider's own colour makes it fall back to whatever the look-and-feel
        // supplies.
        if (c.colour == juce::Colour())
            knob.removeColour (juce::Slider::rotarySliderFillColourId);
        // dontSendNotification keeps setup from firing value listeners.
        knob.setValue (c.value, juce::dontSendNotification);
        pgrn::gui::PGLookAndFeel::setBipolarProperty (knob, c.bipolar);
        knob.setEnabled (c.enabled);
        addCell (row, knob, c.caption);
    }
}

void ToolkitGallery::addProbabilitySliders()
{
    struct Case { const char* caption; double value; bool enabled; juce::Colour colour; };
    // Captions give the bipolar reading 2v − 1 of each stored value; for example, 0.8 gives +0.6
    // and 0.5 gives 0.
    const Case cases[] = { { "-1", 0.0, true, PgrnColours::pink },   { "0", 0.5, true, PgrnColours::purple },
                           { "+0.6", 0.8, true, PgrnColours::teal }, { "+1", 1.0, true, PgrnColours::blue },
                           { "disabled", 0.3, false, PgrnColours::green } };
    auto& row = addRow ("PROBABILITY SLIDERS", 140, 12);
    for (const auto& c : cases)
    {
        auto& slider = keep (UIControlFactory::createRegularKnob (c.colour));
        initializeProbLinearSlider (slider, c.colour);
        slider.setValue (c.value, juce::dontSendNotification);
        slider.setEnabled (c.enabled);
        addCell (row, slider, c.caption);
    }
}

void ToolkitGallery::addIconButtons()
{
    struct Icon { const char* name; const char* data; int size; juce::Colour colour; };
    const Icon icons[] = {
        { "Mute", BinaryData::Mute_svg, BinaryData::Mute_svgSize, PgrnColours::red },
        { "Solo", BinaryData::Solo_svg, BinaryData::Solo_svgSize, PgrnColours::yellow },
        { "Loop", BinaryData::Loop_svg, BinaryData::Loop_svgSize, PgrnColours::teal },
        { "Velocity", BinaryData::Velocity_svg, BinaryData::Velocity_svgSize, PgrnColours::lime },
        { "musicnote", BinaryData::musicnote_svg, BinaryData::musicnote_svgSize, PgrnColours::pink },
        { "menu", BinaryData::menu_icon_svg, BinaryData::menu_icon_svgSize, PgrnColours::blue },
        { "left", BinaryData::left_icon_svg, BinaryData::left_icon_svgSize, PgrnColours::orange },
        { "right", BinaryData::right_icon_svg, BinaryData::right_icon_svgSize, PgrnColours::orange },
        { "random", BinaryData::random_icon_svg, BinaryData::random_icon_svgSize, PgrnColours::purple },
    };
    // One row per state: 0 off, 1 pressed, 2 toggled on, 3 disabled. Every icon is built anew for
    // each row.
    const char* states[] = { "off", "down", "on", "disabled" };
    for (int state = 0; state < 4; ++state)
    {
        auto& row = addRow (juce::String ("ICON BUTTONS: ") + states[state], 84, 24);
        for (const auto& icon : icons)
        {
            auto& button = keep (UIControlFactory::createParameterToggleButton (icon.data, icon.size, icon.colour));
            // Only state 2 is toggled on; state 1 forces the pressed look without toggling, and
            // the disabled row shows the off state.
            button.setToggleState (state == 2, juce::dontSendNotification);
            if (state == 1)
                button.setState (juce::Button::buttonDown);
            button.setEnabled (state != 3);
            addCell (row, button, icon.name);
        }
    }
}

void ToolkitGallery::addFilterToggleAndNotes()
{
    auto& row = addRow ("FILTER MODE TOGGLE AND NOTE DISPLAYS", 88, 24);
    const std::pair<const char*, int> filters[] = { { BinaryData::icon_lpf_svg, BinaryData::icon_lpf_svgSize },
                                                    { BinaryData::icon_hpf_svg, BinaryData::icon_hpf_svgSize },
                                                    { BinaryData::icon_bpf_svg, BinaryData::icon_bpf_svgSize },
                                                    { BinaryData::icon_notch_svg, BinaryData::icon_notch_svgSize } };
    const char* names[] = { "LP", "HP", "BP", "NOTCH" };
    for (int state = 0; state < 4; ++state)
    {
        // Each toggle uses the Filter_Mode parameter of a different part, 0 to 3, and its four
        // icons are added in the same order as names.
        auto& toggle = keep (std::make_unique<pgrn::gui::MultiIconToggleControl> (
            partParameterId (state, "Filter_Mode"), processor.parameters));
        for (const auto& [data, size] : filters)
        {
            auto icon = drawable (data, size);
            // The icons are recoloured from white to light grey before the toggle takes ownership.
            icon->replaceColour (juce::Colours::white, PgrnColours::light_grey);
            toggle.addIcon (std::move (icon));
        }
        // The index picks the icon in the order added, so it matches names[state].
        toggle.setCurrentIndex (state);
        addCell (row, toggle, names[state]);
    }
    // The note displays use parts 4 to 7, away from the parts the toggles use.
    const float notes[] = { 36.0f, 60.9f, 69.0f, 97.0f };
    for (int i = 0; i < 4; ++i)
    {
        const auto id = partParameterId (4 + i, "Carrier_Freq");
        // The parameter takes a normalised value, so each note is mapped through the parameter's
        // own range before being set.
        processor.parameters.getParameter (id)->setValueNotifyingHost (
            processor.parameters.getParameterRange (id).convertTo0to1 (notes[i]));
        auto& display = keep (std::make_unique<NoteValueControl> (processor, id, PgrnColours::light_grey));
        // update is called after the value is set so the display shows it. Captions use one
        // decimal, so 36 reads "36.0".
        display.update();
        addCell (row, display, juce::String (notes[i], 1));
    }
}

void ToolkitGallery::addTextButtonsAndBoxes()
{
    auto& row = addRow ("TEXT BUTTONS, BOX, BUBBLE AND TOOLTIP", 98, 24);
    struct Case { const char* text; int edges; bool down; };
    // LEFT is joined on its right side and RIGHT on its left, so the two draw as a joined pair.
    const Case cases[] = { { "PLAIN", 0, false },
                           { "LEFT", juce::Button::ConnectedOnRight, false },
                           { "RIGHT", juce::Button::ConnectedOnLeft, false },
                           { "PRESSED", 0, true } };
    for (const auto& c : cases)
    {
        auto& button = keep (std::make_unique<juce::TextButton> (c.text));
        button.setConnectedEdges (c.edges);
        if (c.down)
            button.setState (juce::Button::buttonDown);
        // Any connected edge gives "connected"; otherwise the caption is the pressed flag.
        addCell (row, button, c.edges != 0 ? "connected" : (c.down ? "down" : "normal"));
    }
    auto& box = keep (std::make_unique<juce::ComboBox>());
    // Item IDs start at 1, so ID 1 selects "16 VOICES".
    box.addItemList ({ "16 VOICES", "32 VOICES" }, 1);
    box.setSelectedId (1, juce::dontSendNotification);
    addCell (row, box, "combo box");

    auto& bubble = keep (std::make_unique<LookDrawing> ([] (juce::Graphics& g, juce::Component& c)
    {
        // drawBubble needs a bubble component to draw for, so a local one is passed; the tip
        // position is the body's centre.
        juce::BubbleMessageComponent source;
        const auto body = c.getLocalBounds().toFloat();
        c.getLookAndFeel().drawBubble (g, source, body.getCentre(), body);
        g.setColour (juce::Colours::white);
        g.setFont (12.0f);
        g.drawText ("440.0 Hz", c.getLocalBounds(), juce::Justification::centred);
    }));
    addCell (row, bubble, "value bubble");

    auto& tooltip = keep (std::make_unique<LookDrawing> ([] (juce::Graphics& g, juce::Component& c)
    {
        // The tooltip is drawn to fill the whole cell.
        c.getLookAndFeel().drawTooltip (g, "Alt-click", c.getWidth(), c.getHeight());
    }));
    addCell (row, tooltip, "tooltip");
}

void ToolkitGallery::addLogos()
{
    auto& row = addRow ("LOGOS", 287, 57);
    auto& product = keep (std::make_unique<LogoComponent> (BinaryData::Torvanel_Logo_svg,
                                                           BinaryData::Torvanel_Logo_svgSize));
    addCell (row, product, "product logo");
    auto& maker = keep (std::make_unique<LogoComponent> (BinaryData::PG_Typo_Light_svg,
                                                         BinaryData::PG_Typo_Light_svgSize));
    // Opacity applies to this logo only, as the caption states.
    maker.setOpacity (0.6f);
    addCell (row, maker, "maker wordmark, opacity 0.6");
}

void ToolkitGallery::paint (juce::Graphics& g)
{
    // Only the background, row titles and captions are painted here; the controls paint themselves
    // as children.
    g.fillAll (pgrn::gui::PGColourPalette::darkGrey);
    int y = margin;
    for (const auto& row : rows)
    {
        g.setColour (PgrnColours::light_grey);
        g.setFont (12.0f);
        // The title sits at the bottom of a band 4 px shorter than titleHeight, which leaves a gap
        // above the cells.
        g.drawText (row.title, margin, y, width - 2 * margin, titleHeight - 4, juce::Justification::bottomLeft);
        y += titleHeight;
        g.setFont (10.0f);
        g.setColour (pgrn::gui::PGColourPalette::lightGrey);
        for (size_t i = 0; i < row.cells.size(); ++i)
            g.drawText (row.captions[i], row.cells[i]->getX() - 8, y + row.cellHeight + 2, row.cellWidth + 16,
                        captionHeight - 2, juce::Justification::centred);
        y += row.cellHeight + captionHeight + rowGap;
    }
}

void ToolkitGallery::resized()
{
    // This stepping must stay in step with the constructor's height sum and with paint.
    int y = margin;
    for (auto& row : rows)
    {
        y += titleHeight;
        int x = margin;
        for (auto* cell : row.cells)
        {
            cell->setBounds (x, y, row.cellWidth, row.cellHeight);
            // The 8 px gap between cells matches the extra caption width in paint.
            x += row.cellWidth + 8;
        }
        y += row.cellHeight + captionHeight + rowGap;
    }
}

juce::String writeGallery (const juce::File& file, float scale)
{
    // The inner scope below destroys the processor and gallery before the default look is cleared
    // and this local look is destroyed.
    pgrn::gui::PGLookAndFeel look;
    look.setDefaultSansSerifTypeface (juce::Typeface::createSystemTypefaceFor (
        BinaryData::OrbitronMedium_ttf, (size_t) BinaryData::OrbitronMedium_ttfSize));
    juce::LookAndFeel::setDefaultLookAndFeel (&look);

    juce::String error;
    {
        TorvanelAudioProcessor processor;
        ToolkitGallery gallery (processor);
        // The image is clipped to the component and multiplied by scale; at 2 the board becomes
        // 1720 × 1430 pixels.
        const auto image = gallery.createComponentSnapshot (gallery.getLocalBounds(), true, scale);
        // FileOutputStream writes at the end of an existing file, so the old file is deleted first
        // to avoid appending.
        file.deleteFile();
        juce::FileOutputStream stream (file);
        juce::PNGImageFormat png;
        // A failure to open the file or to encode the image both give the same message.
        if (! stream.openedOk() || ! png.writeImageToStream (image, stream))
            error = "cannot write " + file.getFullPathName();
    }
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    return error;
}
} // namespace torvanel::snapshot
