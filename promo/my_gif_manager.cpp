/*
 * Turns a GIF's decoded frames into a set of files and back, refusing a set that does not add up.
 * writeFiles encodes the frames and finishes with the text from descriptionText; readFiles puts
 * that text through parseGifDescription first, so size and frame count are bounded before a
 * picture is decoded. Writer and parser share one line order and must change together. A refusal
 * leaves the files in place; clearing them with removeFiles is up to the caller.
 */
#include "promo/my_gif_manager.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/files.h"

namespace {
using engine::fail;

// Succeeds when the number uses up the whole text: "12" parses, while "", "12px" and "12" followed
// by a carriage return fail. A value too big for T is an error too.
template <typename T>
bool parseNumber(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && last == end;
}

// The pieces are views into `text` and must not outlive it. What follows the last newline counts
// as a line even when empty, so a description ending in a newline has one line too many and is
// refused.
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t from = 0;
    for (;;) {
        const std::size_t newline = text.find('\n', from);
        lines.push_back(text.substr(from, newline == std::string_view::npos ? std::string_view::npos : newline - from));
        if (newline == std::string_view::npos) return lines;
        from = newline + 1;
    }
}

// to_chars writes the shortest form that reads back as the same double, with a point in any
// locale: 0.1 becomes "0.1", and parseNumber restores it exactly.
std::string decimal(double value) {
    char buffer[32];
    const auto [last, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, last) : "0";
}
}  // namespace

// `count` must equal the number of frames: descriptionText stores it but writes one delay per
// frame. Three frames with a count of 4 would give 8 lines where the parser wants 9.
MyGifManager::MyGifManager(std::string name, int id, std::vector<engine::GifFrame> frames, int count, int width,
                           int height)
    : Name(std::move(name)), ID(id), MyGif(std::move(frames)), LoopCount(count), Width(width), Height(height) {}

std::string MyGifManager::frameFile(std::string_view product, int n) {
    return std::string(product) + "_gif_" + std::to_string(n) + ".png";
}

std::string MyGifManager::descriptionFile(std::string_view product) { return std::string(product) + "_gif_.txt"; }

bool MyGifManager::isCached(std::string_view product) {
    return engine::Files::exists(engine::Folder::Data, frameFile(product, 0));
}

std::string MyGifManager::descriptionText() const {
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about chains of operator+.
    std::string text = Name;
    for (const int number : {ID, LoopCount, Width, Height}) text.append("\n").append(std::to_string(number));
    for (const auto& frame : MyGif) text.append("\n").append(decimal(frame.delaySeconds));
    return text;
}

engine::Status MyGifManager::writeFiles(const engine::PngSettings& png) const {
    const std::string description = descriptionFile(Name);
    // An interrupted write can leave frame 0 without a description, so both are tested; with
    // either one missing, all frames are written again.
    if (isCached(Name) && engine::Files::exists(engine::Folder::Data, description)) return engine::done();
    for (std::size_t n = 0; n < MyGif.size(); ++n) {
        auto encoded = engine::encodePng(*MyGif[n].texture, png);
        if (!encoded) return fail(encoded.error());
        if (auto written = engine::Files::writeBytes(frameFile(Name, int(n)), *encoded, engine::Flush::Lazy); !written)
            return written;
    }
    return engine::Files::writeText(description, descriptionText(), engine::Flush::Lazy);
}

engine::Result<promo::GifDescription> promo::parseGifDescription(std::string_view text,
                                                                 const engine::GifLimits& limits) {
    const auto lines = splitLines(text);
    if (lines.size() < 5) return fail("description has " + std::to_string(lines.size()) + " lines");
    promo::GifDescription d;
    d.name = std::string(lines[0]);
    if (!parseNumber(lines[1], d.id) || !parseNumber(lines[2], d.count) || !parseNumber(lines[3], d.width) ||
        !parseNumber(lines[4], d.height)) {
        return fail("description numbers unreadable");
    }
    if (d.count < 1 || d.count > limits.maxFrames) return fail("description frame count out of range");
    if (d.width < 1 || d.height < 1 || d.width > limits.maxWidth || d.height > limits.maxHeight ||
        std::size_t(d.width) * std::size_t(d.height) > limits.maxPixels) {
        return fail("description size out of range");
    }
    // Four bytes per pixel over all frames: 1024 x 1024 with 10 frames comes to 41,943,040. The
    // casts keep the product out of int arithmetic.
    if (std::size_t(d.width) * std::size_t(d.height) * 4 * std::size_t(d.count) > limits.maxDecodedBytes) {
        return fail("description over the decoded-bytes budget");
    }
    if (lines.size() != 5 + std::size_t(d.count)) return fail("description lines do not match its frame count");
    for (std::size_t i = 5; i < lines.size(); ++i) {
        double delay = 0;
        // from_chars also reads "inf" and "nan", and NaN would pass a plain `< 0` test.
        if (!parseNumber(lines[i], delay) || !std::isfinite(delay) || delay < 0)
            return fail("description delay unreadable");
        d.delays.push_back(delay);
    }
    return d;
}

engine::Result<std::shared_ptr<MyGifManager>> MyGifManager::readFiles(std::string_view product,
                                                                      const engine::GifLimits& limits) {
    const auto text = engine::Files::readText(engine::Folder::Data, descriptionFile(product));
    if (!text) return fail(text.error());
    auto description = promo::parseGifDescription(*text, limits);
    if (!description) return fail(description.error());
    if (description->name != product) return fail("description names another product");

    // The decoder is held to the described size; the comparison after decoding also catches a
    // smaller frame.
    engine::PictureLimits pictureLimits;
    pictureLimits.maxWidth = description->width;
    pictureLimits.maxHeight = description->height;
    std::vector<engine::GifFrame> frames;
    frames.reserve(std::size_t(description->count));
    for (int i = 0; i < description->count; ++i) {
        const auto bytes = engine::Files::readBytes(engine::Folder::Data, frameFile(product, i));
        if (!bytes) return fail("frame " + std::to_string(i) + ": " + bytes.error());
        auto picture = engine::decodePicture(*bytes, pictureLimits);
        if (!picture) return fail("frame " + std::to_string(i) + ": " + picture.error());
        engine::Texture& texture = **picture;
        if (texture.width != description->width || texture.height != description->height) {
            return fail("frame " + std::to_string(i) + " is not the described size");
        }
        // PNG files carry no filter or wrap setting, so both are set here.
        texture.filter = engine::TextureFilter::Point;
        texture.wrap = engine::TextureWrap::Clamp;
        frames.push_back({std::move(*picture), description->delays[std::size_t(i)]});
    }
    return std::make_shared<MyGifManager>(description->name, description->id, std::move(frames), description->count,
                                          description->width, description->height);
}

// Every frame file of the product goes, wherever a damaged cache has gaps in its numbering.
void MyGifManager::removeFiles(std::string_view product) {
    const std::string prefix = std::string(product) + "_gif_";
    std::vector<std::string> frames;
    std::error_code error;
    // A folder that cannot be opened gives an end iterator, and the loop does not run. Names are
    // gathered first because the walk is not guaranteed to cope predictably with entries deleted
    // under it.
    for (const auto& entry : std::filesystem::directory_iterator(engine::Files::folder(engine::Folder::Data), error)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix) || !name.ends_with(".png")) continue;
        // For "P_gif_12.png" this takes 12 - 6 - 4 = 2 characters, "12".
        const std::string_view number = std::string_view(name).substr(prefix.size(), name.size() - prefix.size() - 4);
        int n = 0;
        // Rebuilding the name spares look-alikes: "P_gif_07.png" parses as 7, but frame 7 is
        // "P_gif_7.png". A file of a product called "P_gif_2" leaves "2_gif_0", which does not
        // parse.
        if (parseNumber(number, n) && frameFile(product, n) == name) frames.push_back(name);
    }
    for (const std::string& name : frames) (void)engine::Files::remove(name);
    (void)engine::Files::remove(descriptionFile(product));
}
