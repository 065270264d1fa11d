#include "window/ui_fonts.h"

#include <imgui.h>

#include <filesystem>

namespace window {

namespace {
// Bake sizes in pixels; each step is about 1.5 times the last, so a scaled-down glyph loses little.
constexpr float kLadder[] = {13.0f, 18.0f, 26.0f, 38.0f, 56.0f, 84.0f};
constexpr float kStandard = 18.0f;
}  // namespace

bool UiFonts::load(const std::string& fontFile) {
    ImGuiIO& io = ImGui::GetIO();
    std::error_code error;
    if (!std::filesystem::is_regular_file(fontFile, error)) {
        bakes_ = {{13.0f, io.Fonts->AddFontDefault()}};
        return false;
    }
    ImFontConfig config;
    config.OversampleH = 2;
    config.OversampleV = 1;
    static const ImWchar latin[] = {0x0020, 0x024F, 0x2010, 0x2027, 0};  // Latin, dashes and dots
    for (float size : kLadder) {
        ImFont* font = io.Fonts->AddFontFromFileTTF(fontFile.c_str(), size, &config, latin);
        if (!font) return false;
        bakes_.emplace_back(size, font);
        if (size == kStandard) io.FontDefault = font;
    }
    return true;
}

ImFont* UiFonts::pick(float pixels) const {
    for (const auto& [size, font] : bakes_)
        if (size >= pixels) return font;
    return bakes_.back().second;
}

ImFont* UiFonts::standard() const { return pick(kStandard); }

}  // namespace window
