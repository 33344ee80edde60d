#pragma once
// A flat-coloured picture: a rectangle, a panel with rounded corners, a disc, or one
// of the small icons drawn in code. Icons keep their square shape, centred in the
// rectangle. fillAmount below 1 shows only the left part of a rectangle or panel
// (bars that fill up).
//
// Editor fields: those of Graphic, and "m_shape" ("Rect" | "RoundedRect" | "Circle" |
// "Icon"), "m_cornerRadius" (canvas units), "m_icon" (see ImageIcon), "m_fillAmount".
#include <utility>

#include "platform/core/field_table.h"
#include "platform/ui/graphic.h"

namespace engine {

enum class ImageShape { Rect, RoundedRect, Circle, Icon };

enum class ImageIcon {
    None,
    Circle,
    Coin,
    Gear,
    Speaker,
    SpeakerOff,
    Vibration,
    VibrationOff,
    Play,
    Pause,
    ArrowUp,
    ArrowDown,
    ArrowLeft,
    ArrowRight,
    Check,
    Cross,
    Plus,
    Star,
    Lock,
};

template <>
struct EnumNames<ImageShape> {
    static constexpr bool defined = true;
    static constexpr std::pair<ImageShape, const char*> values[] = {
        {ImageShape::Rect, "Rect"},
        {ImageShape::RoundedRect, "RoundedRect"},
        {ImageShape::Circle, "Circle"},
        {ImageShape::Icon, "Icon"},
    };
};

template <>
struct EnumNames<ImageIcon> {
    static constexpr bool defined = true;
    static constexpr std::pair<ImageIcon, const char*> values[] = {
        {ImageIcon::None, "None"},           {ImageIcon::Circle, "Circle"},
        {ImageIcon::Coin, "Coin"},           {ImageIcon::Gear, "Gear"},
        {ImageIcon::Speaker, "Speaker"},     {ImageIcon::SpeakerOff, "SpeakerOff"},
        {ImageIcon::Vibration, "Vibration"}, {ImageIcon::VibrationOff, "VibrationOff"},
        {ImageIcon::Play, "Play"},           {ImageIcon::Pause, "Pause"},
        {ImageIcon::ArrowUp, "ArrowUp"},     {ImageIcon::ArrowDown, "ArrowDown"},
        {ImageIcon::ArrowLeft, "ArrowLeft"}, {ImageIcon::ArrowRight, "ArrowRight"},
        {ImageIcon::Check, "Check"},         {ImageIcon::Cross, "Cross"},
        {ImageIcon::Plus, "Plus"},           {ImageIcon::Star, "Star"},
        {ImageIcon::Lock, "Lock"},
    };
};

class Image : public Graphic {
public:
    static void DescribeFields(FieldTable<Image>& t) {
        t.Inherit<Graphic>()
            .Field("m_shape", &Image::m_shape)
            .Field("m_cornerRadius", &Image::m_cornerRadius)
            .Field("m_icon", &Image::m_icon)
            .Field("m_fillAmount", &Image::m_fillAmount);
    }

    ImageShape shape() const { return m_shape; }
    void SetShape(ImageShape shape) { m_shape = shape; }
    float cornerRadius() const { return m_cornerRadius; }
    void SetCornerRadius(float radius) { m_cornerRadius = radius; }
    ImageIcon icon() const { return m_icon; }
    void SetIcon(ImageIcon icon) {
        m_icon = icon;
        if (icon != ImageIcon::None) m_shape = ImageShape::Icon;
    }
    float fillAmount() const { return m_fillAmount; }
    void SetFillAmount(float amount) { m_fillAmount = amount < 0.0f ? 0.0f : (amount > 1.0f ? 1.0f : amount); }

    void Draw(UiDrawList& list, const UiRect& rect, Vector2 pixelScale, Color tint) const override;

private:
    ImageShape m_shape = ImageShape::Rect;
    float m_cornerRadius = 16.0f;
    ImageIcon m_icon = ImageIcon::None;
    float m_fillAmount = 1.0f;
};

// Draws one icon into the square of the given side centred at centre.
void DrawUiIcon(UiDrawList& list, ImageIcon icon, Vector2 centre, float side, Color color);

}  // namespace engine
