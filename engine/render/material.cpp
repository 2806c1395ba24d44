/*
 * Stores the look of a surface and hands out shared materials. The names "_MainTex" and "_Color"
 * lead to plain fields, while other names go to maps that the setters fill on demand and the
 * getters read without adding entries. Each constructed material, copies included, takes a fresh
 * id from one counter.
 */
#include "engine/render/material.h"

#include <atomic>
#include <cmath>
#include <mutex>
#include <unordered_map>

namespace k9 {

// Atomic because materials may be made on several threads at once; ids start at 1.
static uint64_t NextMaterialId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

Material::Material(std::string name_, Color color_, TexturePtr mainTexture_)
    : name(std::move(name_)), mainTexture(std::move(mainTexture_)), color(color_), id_(NextMaterialId()) {}

// Written out by hand so that id_ is new; a field added to the class must be added here too.
// Textures are shared with the source, not duplicated.
Material::Material(const Material& other)
    : name(other.name),
      mainTexture(other.mainTexture),
      mainTextureScale(other.mainTextureScale),
      mainTextureOffset(other.mainTextureOffset),
      color(other.color),
      slots_(other.slots_),
      colors_(other.colors_),
      id_(NextMaterialId()) {}

void Material::SetTexture(const std::string& slot, TexturePtr texture) {
    if (slot == kMainTex) mainTexture = std::move(texture);
    else slots_[slot].texture = std::move(texture);
}

TexturePtr Material::GetTexture(const std::string& slot) const {
    if (slot == kMainTex) return mainTexture;
    auto it = slots_.find(slot);
    return it == slots_.end() ? nullptr : it->second.texture;
}

void Material::SetTextureScale(const std::string& slot, Vec2 scale) {
    if (slot == kMainTex) mainTextureScale = scale;
    else slots_[slot].scale = scale;
}

Vec2 Material::GetTextureScale(const std::string& slot) const {
    if (slot == kMainTex) return mainTextureScale;
    auto it = slots_.find(slot);
    // An unknown slot reads as the same scale a new Slot starts with.
    return it == slots_.end() ? Vec2(1, 1) : it->second.scale;
}

void Material::SetTextureOffset(const std::string& slot, Vec2 offset) {
    if (slot == kMainTex) mainTextureOffset = offset;
    else slots_[slot].offset = offset;
}

Vec2 Material::GetTextureOffset(const std::string& slot) const {
    if (slot == kMainTex) return mainTextureOffset;
    auto it = slots_.find(slot);
    return it == slots_.end() ? Vec2(0, 0) : it->second.offset;
}

void Material::SetColor(const std::string& slot, const Color& c) {
    if (slot == kColor) color = c;
    else colors_[slot] = c;
}

Color Material::GetColor(const std::string& slot) const {
    if (slot == kColor) return color;
    auto it = colors_.find(slot);
    return it == colors_.end() ? Color::Black() : it->second;
}

bool Material::HasTexture(const std::string& slot) const {
    return slot == kMainTex ? mainTexture != nullptr : slots_.count(slot) != 0;
}

std::shared_ptr<Material> Material::Flat(const Color& c) {
    static std::unordered_map<uint32_t, std::shared_ptr<Material>> cache;
    static std::mutex lock;  // scene builders run on the loader's thread too
    std::lock_guard<std::mutex> hold(lock);
    // Channels round to 8 bits, so 0.5 becomes 128 and opaque red gives the key 0xFF0000FF.
    // Colours that round alike share one material, which keeps the exact colour of the first
    // request.
    auto byte = [](float v) { return uint32_t(std::lround(Clamp01(v) * 255.0f)); };
    uint32_t key = byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | byte(c.a);
    // A new key inserts a null pointer, which the next line fills.
    auto& m = cache[key];
    if (!m) m = Create("Flat", c);
    return m;
}

const std::shared_ptr<Material>& Material::Default() {
    static const auto m = Create("Default-Material", Color{0.75f, 0.75f, 0.75f, 1});
    return m;
}

}  // namespace k9
