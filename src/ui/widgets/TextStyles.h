#pragma once
// The house text styles as designer data: a named style (CustomStyle) with its font settings
// (CustomStyleFont), and the tag a label carries to say which kind of style it uses (CustomStyleText,
// layout component "CustomStyleText"). Nothing at run time reads the values; they travel with the
// styles and the labels.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Color.h"
#include "engine/text/TextLayout.h"
#include "foundation/di/ZarvoBehaviour.h"

namespace skyrend::ui {

enum class CustomStyleType : std::int32_t { Body = 0, Caps = 1, Header = 2, ImportantText = 3 };

struct CustomStyleFont {
    std::shared_ptr<engine::Font> FontAsset;
    engine::Color Color = engine::Color::White();
    engine::TextAnchor AlignmentOptions = engine::TextAnchor::UpperLeft;
    float PointSize = 36.0f;
    bool AutoSize = false;
    std::int32_t AutoSizeMin = 18;
    std::int32_t AutoSizeMax = 72;
    engine::HorizontalWrapMode OverFlow = engine::HorizontalWrapMode::Overflow;
    float CharacterSpacing = 0.0f;
    float WordSpacing = 0.0f;
    float LineSpacing = 0.0f;
    float ParagraphSpacing = 0.0f;
};

struct CustomStyle {
    std::string TemporaryName;
    CustomStyleFont Font;
    std::string Name;
    std::int32_t ID = 0;
};

class CustomStyleText final : public zarvo::ZarvoBehaviour {
public:
    CustomStyleType StyleType = CustomStyleType::Body;
};

}  // namespace skyrend::ui
