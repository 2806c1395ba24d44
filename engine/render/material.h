#pragma once
// How a surface looks: main texture with its scale and offset, and a colour
// the texture is multiplied with. Materials are shared: renderers hold
// shared_ptrs, and changing one changes every renderer that uses it.
#include <map>
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace k9 {

class Material {
public:
    static constexpr const char* kMainTex = "_MainTex";
    static constexpr const char* kColor = "_Color";

    explicit Material(std::string name = "Material", Color color = Color::White(), TexturePtr mainTexture = nullptr);
    // A copy is a new material (own identity, own batch) with the same look.
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    std::string name;
    TexturePtr mainTexture;
    Vec2 mainTextureScale{1, 1};
    Vec2 mainTextureOffset{0, 0};
    Color color = Color::White();

    // Texture slots by name; "_MainTex" is the main texture above. Other slots
    // are kept for scripts but the renderer draws only the main one.
    void SetTexture(const std::string& slot, TexturePtr texture);
    TexturePtr GetTexture(const std::string& slot) const;
    void SetTextureScale(const std::string& slot, Vec2 scale);
    Vec2 GetTextureScale(const std::string& slot) const;
    void SetTextureOffset(const std::string& slot, Vec2 offset);
    Vec2 GetTextureOffset(const std::string& slot) const;
    // "_Color" is the colour above.
    void SetColor(const std::string& slot, const Color& c);
    Color GetColor(const std::string& slot) const;
    bool HasTexture(const std::string& slot) const;

    // Unique for the process; renderers batch draw calls by it.
    uint64_t id() const { return id_; }

    static std::shared_ptr<Material> Create(std::string name, Color color = Color::White(),
                                            TexturePtr mainTexture = nullptr) {
        return std::make_shared<Material>(std::move(name), color, std::move(mainTexture));
    }
    // One shared untextured material per colour, so flat-coloured things batch together.
    static std::shared_ptr<Material> Flat(const Color& color);
    // Grey, untextured: drawn where a renderer has no material.
    static const std::shared_ptr<Material>& Default();

private:
    struct Slot {
        TexturePtr texture;
        Vec2 scale{1, 1};
        Vec2 offset{0, 0};
    };
    std::map<std::string, Slot> slots_;
    std::map<std::string, Color> colors_;
    uint64_t id_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace k9
