#pragma once
// Base of everything drawn in the world: a list of material slots. It is
// drawn while it is enabled and its object active.
#include <vector>

#include "engine/core/component.h"
#include "engine/render/enabled_list.h"
#include "engine/render/material.h"

namespace k9 {

class DrawCollector;

class Renderer : public Component {
public:
    // A copy of the list: change slots in the copy, then give it back with SetMaterials.
    std::vector<MaterialPtr> materials() const { return materials_; }
    void SetMaterials(std::vector<MaterialPtr> list) { materials_ = std::move(list); }
    const std::vector<MaterialPtr>& sharedMaterials() const { return materials_; }
    int materialCount() const { return int(materials_.size()); }
    // Slot 0, shared (not a per-renderer copy): changing it changes every user.
    MaterialPtr material() const { return materials_.empty() ? nullptr : materials_.front(); }
    MaterialPtr sharedMaterial() const { return material(); }
    void SetMaterial(MaterialPtr m);
    // Material of a slot, or null when the list is shorter.
    MaterialPtr MaterialAt(int slot) const;

    // Set by a scene builder on what never moves (the city's buildings, kerbs,
    // furniture): its draws are gathered once into ground chunks and culled a
    // chunk at a time. Its pose, materials and being enabled are watched, so
    // one that moves anyway still draws where it is (the chunks are gathered
    // again); a change of its mesh or parts is not.
    bool isStatic = false;

    // Adds what this renderer draws this frame.
    virtual void Collect(DrawCollector& out) const = 0;

    void OnEnable() override;
    void OnDisable() override;
    ~Renderer() override;

    static const std::vector<Renderer*>& Enabled() { return enabled_.items(); }

private:
    std::vector<MaterialPtr> materials_;
    EnabledSlot slot_;
    static inline EnabledList<Renderer> enabled_;
};

}  // namespace k9
