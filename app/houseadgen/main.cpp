// houseadgen: makes the demo's house-ad pictures of the maker's apps, at build time.
//
//     houseadgen <folder> com.marquon.racer com.marquon.bikes ...
//
// For each app it writes <folder>/<app>.gif, an animated GIF (the app's name and a ball that
// bounces across, 24 frames at 0.08 s, looping), and <folder>/full/<app>.png, the full-screen
// house picture (1280 x 720: the name, a tag line and a play button). Colours come from the
// app's name, so every app looks different and every build the same.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/houseadgen/pixel_font.h"
#include "engine/gif_writer.h"
#include "engine/picture.h"

namespace {

using Rgb = std::array<std::uint8_t, 3>;

// FNV-1a over the bytes of the name. The unsigned product wraps modulo 2^32, so equal names give
// equal hashes on every machine, and the colours rest on that.
std::uint32_t hashOf(const std::string& text) {
    std::uint32_t h = 2166136261u;
    for (const char c : text) h = (h ^ std::uint8_t(c)) * 16777619u;
    return h;
}

// "com.marquon.racer" -> "RACER"
std::string shortName(const std::string& app) {
    // With no dot in the name rfind gives npos, and npos + 1 wraps to 0, so the whole name is
    // kept.
    std::string name = app.substr(app.rfind('.') + 1);
    for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// Cuts three 7-bit fields out of the hash, starting at bit `shift`, and adds 60 to each, so a
// channel lies between 60 and 187 and white text stays readable on it. The largest shift used here
// is 9, whose last field ends at bit 29, inside the 32 bits.
Rgb hue(std::uint32_t h, int shift) {
    return {std::uint8_t(60 + ((h >> shift) & 0x7f)), std::uint8_t(60 + ((h >> (shift + 7)) & 0x7f)),
            std::uint8_t(60 + ((h >> (shift + 14)) & 0x7f))};
}

// Makes the missing parent folders first, so full/ needs no preparation. If the file cannot be
// opened the stream is already failed, the write does nothing and the result is false.
bool writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

// Palette indices of the GIF: 0 background, 1 text, 2 ball, 3 floor.
bool makeGif(const std::string& app, const std::filesystem::path& file) {
    constexpr int kWidth = 240, kHeight = 160, kFrames = 24;
    const std::uint32_t h = hashOf(app);
    engine::GifPicture picture;
    picture.width = kWidth;
    picture.height = kHeight;
    picture.palette = {hue(h, 0), {255, 255, 255}, {255, 200, 40}, {30, 30, 40}};
    const std::string name = shortName(app);
    // Leaves 8 pixels free on each side and never goes below 1 or above 4. A name 29 pixels wide
    // gives 224 / 29 = 7, cut to 4; one 100 pixels wide gives 2. The inner max avoids a division
    // by zero for an empty name.
    const int scale = std::max(1, std::min(4, (kWidth - 16) / std::max(1, font::width(name))));
    for (int f = 0; f < kFrames; ++f) {
        engine::GifWriterFrame frame;
        frame.delaySeconds = 0.08;
        frame.indices.assign(std::size_t(kWidth * kHeight), 0);
        // Drops points outside the picture, so a name too wide even at scale 1 is cut off instead
        // of writing outside the frame.
        auto set = [&](int x, int y, std::uint8_t index) {
            if (x >= 0 && y >= 0 && x < kWidth && y < kHeight) frame.indices[std::size_t(y * kWidth + x)] = index;
        };
        for (int y = 130; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) set(x, y, 3);
        font::draw(name, (kWidth - font::width(name) * scale) / 2, 20, scale, [&](int x, int y) { set(x, y, 1); });
        // The ball crosses once per loop and bounces on the floor.
        const double t = double(f) / kFrames;
        const int cx = int(20 + t * (kWidth - 40));
        // Three arches per loop: the centre is at 116 at t = 0 and rises to about 66 at t = 1/6.
        // With radius 12 the ball covers rows 54 to 128, below the largest text, which ends at row
        // 47, and above the floor, which starts at row 130.
        const int cy = int(128 - 12 - 50 * std::fabs(std::sin(t * 3.14159265358979 * 3)));
        for (int y = -12; y <= 12; ++y)
            for (int x = -12; x <= 12; ++x)
                if (x * x + y * y <= 144) set(cx + x, cy + y, 2);
        picture.frames.push_back(std::move(frame));
    }
    const auto bytes = engine::encodeGif(picture);
    return bytes && writeFile(file, *bytes);
}

bool makeFullPicture(const std::string& app, const std::filesystem::path& file) {
    constexpr int kWidth = 1280, kHeight = 720;
    const std::uint32_t h = hashOf(app);
    auto texture = engine::Texture::blank(kWidth, kHeight);
    auto put = [&](int x, int y, Rgb c) {
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
        std::uint8_t* p = texture.pixel(x, y);
        p[0] = c[0], p[1] = c[1], p[2] = c[2], p[3] = 255;
    };
    const Rgb top = hue(h, 0), bottom = hue(h, 9);
    for (int y = 0; y < kHeight; ++y) {
        // s runs from 0 to 719/720. With a top channel of 60 and a bottom channel of 180, row 360
        // has s = 0.5 and gets 120.
        const double s = double(y) / kHeight;
        const Rgb c{std::uint8_t(top[0] * (1 - s) + bottom[0] * s), std::uint8_t(top[1] * (1 - s) + bottom[1] * s),
                    std::uint8_t(top[2] * (1 - s) + bottom[2] * s)};
        for (int x = 0; x < kWidth; ++x) put(x, y, c);
    }
    const std::string name = shortName(app);
    // The cap of 24 makes the name at most 7 x 24 = 168 pixels high, so it ends above row 308 and
    // clear of the tag line at 360.
    const int scale = std::min(24, (kWidth - 100) / std::max(1, font::width(name)));
    font::draw(name, (kWidth - font::width(name) * scale) / 2, 140, scale, [&](int x, int y) {
        put(x, y, {255, 255, 255});
    });
    const std::string tag = "A GAME BY MARQUON";
    font::draw(tag, (kWidth - font::width(tag) * 5) / 2, 360, 5, [&](int x, int y) { put(x, y, {20, 20, 30}); });
    // The button is 400 x 120 and centred across the picture. Its label is 7 x 8 = 56 pixels high
    // and starts at 532, so both have their middle at row 560.
    for (int y = 500; y < 620; ++y)
        for (int x = 440; x < 840; ++x) put(x, y, {40, 190, 80});
    const std::string play = "PLAY NOW";
    font::draw(play, (kWidth - font::width(play) * 8) / 2, 532, 8, [&](int x, int y) { put(x, y, {255, 255, 255}); });
    const auto bytes = engine::encodePng(texture);
    return bytes && writeFile(file, *bytes);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: houseadgen <folder> <app>...\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string app = argv[i];
        // Stops at the first app that fails; pictures already written stay in the folder.
        if (!makeGif(app, folder / (app + ".gif")) || !makeFullPicture(app, folder / "full" / (app + ".png"))) {
            std::fprintf(stderr, "houseadgen: cannot write the pictures of %s\n", app.c_str());
            return 1;
        }
    }
    return 0;
}
