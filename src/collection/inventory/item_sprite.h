#pragma once
// The picture of a collection item in menus: one of the UI's code-drawn icons in a
// colour, or (no icon) a disc of that colour, the swatch a paint or shirt shows.
//
// Assets write it as {"icon": "Star", "color": "#FFAA00"}.
#include "platform/core/color.h"
#include "platform/core/field_table.h"
#include "platform/ui/image.h"

struct ItemSprite {
    engine::ImageIcon icon = engine::ImageIcon::None;
    engine::Color color = engine::Color::white();

    static void DescribeFields(engine::FieldTable<ItemSprite>& t) {
        t.Field("icon", &ItemSprite::icon).Field("color", &ItemSprite::color);
    }

    // Shows the sprite on an image (no image: nothing).
    void ApplyTo(engine::Image* image) const {
        if (!image) return;
        if (icon == engine::ImageIcon::None) {
            image->SetShape(engine::ImageShape::Circle);
        } else {
            image->SetIcon(icon);
        }
        image->SetColor(color);
    }
};
