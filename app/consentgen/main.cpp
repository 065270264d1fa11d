// consentgen: makes the demo's consent, privacy and withdrawal pictures, at build time.
//
//     consentgen <folder> <prefix>
//
// Writes <folder>/<prefix>ConsentS1.jpg and ConsentS2.jpg (the consent screen without and with
// the tick), PrivacyPanel.jpg and WithDrawpanel.jpg, each a JPEG at the size of its panel, laid
// out on the rectangles of scenes/consent_layout.h so that the buttons and labels over them meet
// what they show.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

// After <cstdio> and <cstddef>: jpeglib.h uses FILE and size_t without including their headers.
#include <jpeglib.h>

#include "app/houseadgen/pixel_font.h"
#include "scenes/consent_layout.h"

namespace {

using Rgb = std::array<std::uint8_t, 3>;

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kInk{230, 236, 245};
constexpr Rgb kTextArea{14, 22, 40};
constexpr Rgb kGreen{40, 170, 80};
constexpr Rgb kGrey{90, 96, 110};

// An RGB picture with drawing in pixels (y down) and in layout boxes (y up from the centre).
class Canvas {
public:
    // The pixels start as zeros, so whatever is not drawn stays black.
    Canvas(int width, int height) : width_(width), height_(height), pixels_(std::size_t(width * height) * 3) {}

    void put(int x, int y, Rgb c) {
        // Clipping here lets the other drawing methods run over the edges without checks of their
        // own.
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
        // Rows are stored top first, three bytes a pixel: at width 1280, pixel (2, 1) starts at
        // byte (1280 + 2) * 3 = 3846.
        std::uint8_t* p = &pixels_[std::size_t(y * width_ + x) * 3];
        p[0] = c[0], p[1] = c[1], p[2] = c[2];
    }
    void fill(int left, int top, int width, int height, Rgb c) {
        // The right and bottom ends are exclusive, and a width or height of zero or less draws
        // nothing.
        for (int y = top; y < top + height; ++y)
            for (int x = left; x < left + width; ++x) put(x, y, c);
    }
    void gradient(Rgb top, Rgb bottom) {
        for (int y = 0; y < height_; ++y) {
            // Runs from 0 on the top row to just under 1 on the last. With a height of 720, row
            // 360 gives 0.5, so a red going from 18 to 8 is 13 there.
            const double s = double(y) / height_;
            const Rgb c{std::uint8_t(top[0] * (1 - s) + bottom[0] * s), std::uint8_t(top[1] * (1 - s) + bottom[1] * s),
                        std::uint8_t(top[2] * (1 - s) + bottom[2] * s)};
            fill(0, y, width_, 1, c);
        }
    }
    // A layout box filled, with an optional border of `border` pixels.
    void box(scenes::ui::Box box, Rgb c, int border = 0, Rgb borderColour = kWhite) {
        // Moves the origin from the centre to the top left corner and flips y. On a 1280 by 720
        // canvas, a box centred at (100, 50) and sized 200 by 80 gets left 640 + 100 - 100 = 640
        // and top 360 - 50 - 40 = 270.
        const int left = int(width_ / 2 + box.centre.x - box.size.x / 2);
        const int top = int(height_ / 2 - box.centre.y - box.size.y / 2);
        const int w = int(box.size.x), h = int(box.size.y);
        // The border is what remains visible of this first fill after the second covers the
        // inside. It therefore lies within the box, whose outer size still matches the layout.
        fill(left, top, w, h, border ? borderColour : c);
        fill(left + border, top + border, w - 2 * border, h - 2 * border, c);
    }
    void text(const std::string& line, int top, int scale, Rgb c) {
        // A line wider than the canvas gets a negative left and loses both ends to the clipping in
        // put.
        text(line, (width_ - font::width(line) * scale) / 2, top, scale, c);
    }
    void text(const std::string& line, int left, int top, int scale, Rgb c) {
        font::draw(line, left, top, scale, [&](int x, int y) { put(x, y, c); });
    }
    // Text centred in a layout box.
    void label(scenes::ui::Box box, const std::string& line, int scale, Rgb c) {
        const int left = int(width_ / 2 + box.centre.x) - font::width(line) * scale / 2;
        // Half the text height is taken off, counting a glyph as 7 rows: at scale 6 that is 42 / 2
        // = 21 pixels. Only the centre of the box matters, so long text is neither wrapped nor cut
        // to its size.
        const int top = int(height_ / 2 - box.centre.y) - 7 * scale / 2;
        text(line, left, top, scale, c);
    }

    // Returns false when the file cannot be opened or closed properly. Errors inside libjpeg do
    // not come back this way: its standard handler prints a message and exits the process.
    bool writeJpeg(const std::filesystem::path& file) const {
        std::FILE* out = std::fopen(file.string().c_str(), "wb");
        if (!out) return false;
        jpeg_compress_struct info{};
        jpeg_error_mgr errors{};
        info.err = jpeg_std_error(&errors);
        jpeg_create_compress(&info);
        jpeg_stdio_dest(&info, out);
        info.image_width = JDIMENSION(width_);
        info.image_height = JDIMENSION(height_);
        info.input_components = 3;
        // The colour space must be set before jpeg_set_defaults, which derives its settings from
        // it.
        info.in_color_space = JCS_RGB;
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, 92, TRUE);
        jpeg_start_compress(&info, TRUE);
        // jpeg_write_scanlines advances next_scanline, so the loop needs no counter of its own.
        while (info.next_scanline < info.image_height) {
            // libjpeg's row type is not const, but compression only reads the samples, so the cast
            // does not break this method's const promise.
            JSAMPROW row = const_cast<JSAMPROW>(&pixels_[std::size_t(info.next_scanline) * std::size_t(width_) * 3]);
            jpeg_write_scanlines(&info, &row, 1);
        }
        jpeg_finish_compress(&info);
        jpeg_destroy_compress(&info);
        // Closing flushes what is still buffered, so a late write error also counts as failure.
        return std::fclose(out) == 0;
    }

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

// Draws both states from the same rectangles, so that swapping the pictures moves nothing. The
// tick changes the box's border, the mark, the OK button's colours and the hint line. Later calls
// paint over earlier ones, so the gradient has to come first.
Canvas consentScreen(bool ticked) {
    namespace layout = scenes::layout;
    Canvas c(int(layout::kConsentScreen.size.x), int(layout::kConsentScreen.size.y));
    c.gradient({18, 44, 86}, {8, 16, 34});
    c.text("YOUR PRIVACY AND ADS", 40, 7, kWhite);
    const char* lines[] = {
        "THIS GAME IS FREE BECAUSE IT SHOWS ADS.",
        "OUR AD PARTNERS MAY USE YOUR DEVICE'S ADVERTISING ID",
        "TO CHOOSE THE ADS YOU SEE. THE POLICY BELOW SAYS MORE.",
    };
    int top = 120;
    for (const char* line : lines) {
        c.text(line, top, 3, kInk);
        top += 32;
    }
    c.box(layout::kConsentText, kTextArea, 2, kGrey);
    c.box(layout::kConsentTick, {250, 250, 250}, 6, ticked ? kGreen : kGrey);
    // 640 and 360 stand for the canvas centre and must remain half of kConsentScreen's size, or
    // the mark leaves its box.
    if (ticked) {
        // A tick mark inside the box.
        const int cx = 640 + int(layout::kConsentTick.centre.x), cy = 360 - int(layout::kConsentTick.centre.y);
        // A short stroke goes down to the right, from (cx - 24, cy - 4) to (cx - 11, cy + 9). The
        // long one then climbs from (cx - 10, cy + 10) to (cx + 19, cy - 19). Steps of one pixel
        // with 7-pixel squares leave no gaps.
        for (int i = 0; i < 14; ++i) c.fill(cx - 24 + i, cy + i - 4, 7, 7, kGreen);
        for (int i = 0; i < 30; ++i) c.fill(cx - 10 + i, cy + 10 - i, 7, 7, kGreen);
    }
    // Placed relative to the tick box, so the sentence follows when the layout moves it. label
    // reads only the centre of this box.
    const scenes::ui::Box agree{{layout::kConsentTick.centre.x + 330, layout::kConsentTick.centre.y}, {540, 80}};
    c.label(agree, "I AGREE TO THE POLICY AND ADS", 3, kWhite);
    c.box(layout::kConsentOk, ticked ? kGreen : kGrey, 4, ticked ? Rgb{210, 255, 220} : Rgb{130, 136, 150});
    c.label(layout::kConsentOk, "OK", 6, ticked ? kWhite : Rgb{160, 166, 180});
    const char* hint = ticked ? "PRESS OK TO START THE GAME" : "TICK THE BOX TO GO ON";
    c.text(hint, 680, 3, {180, 190, 210});
    return c;
}

Canvas privacyPanel() {
    namespace layout = scenes::layout;
    Canvas c(int(layout::kPrivacyPanel.size.x), int(layout::kPrivacyPanel.size.y));
    c.gradient({30, 40, 70}, {12, 18, 34});
    // A strip 6 pixels high along the top edge; put cuts off whatever passes the panel's width.
    c.fill(0, 0, 1000, 6, {255, 160, 40});
    c.text("PRIVACY POLICY", 24, 6, kWhite);
    c.box(layout::kPrivacyText, kTextArea, 2, kGrey);
    return c;
}

Canvas withdrawPanel() {
    namespace layout = scenes::layout;
    Canvas c(int(layout::kWithdrawPanel.size.x), int(layout::kWithdrawPanel.size.y));
    c.gradient({70, 30, 34}, {30, 12, 16});
    c.fill(0, 0, 800, 6, {255, 90, 70});
    c.text("WITHDRAW CONSENT?", 30, 6, kWhite);
    const char* lines[] = {
        "THE GAME WILL STOP USING YOUR CONSENT",
        "AND ASK YOU AGAIN THE NEXT TIME IT STARTS.",
        "YOUR PROGRESS, CARS AND CASH ARE KEPT.",
    };
    // The three lines start at 120, 154 and 188.
    int top = 120;
    for (const char* line : lines) {
        c.text(line, top, 3, kInk);
        top += 34;
    }
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    // The program name counts too, so both arguments are required.
    if (argc != 3) {
        std::fprintf(stderr, "usage: consentgen <folder> <prefix>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const std::string prefix = argv[2];
    std::filesystem::create_directories(folder);
    // The prefix is joined without a separator: "demo_" gives demo_ConsentS1.jpg. The chain stops
    // at the first failure, leaving the pictures already written in place.
    const bool written = consentScreen(false).writeJpeg(folder / (prefix + "ConsentS1.jpg")) &&
                         consentScreen(true).writeJpeg(folder / (prefix + "ConsentS2.jpg")) &&
                         privacyPanel().writeJpeg(folder / (prefix + "PrivacyPanel.jpg")) &&
                         withdrawPanel().writeJpeg(folder / (prefix + "WithDrawpanel.jpg"));
    if (!written) {
        std::fprintf(stderr, "consentgen: cannot write the pictures into %s\n", folder.string().c_str());
        return 1;
    }
    return 0;
}
