#pragma once
// Text: a text laid out in the element's rectangle (see TextLayout for rich text, wrapping and
// truncation). `font` null uses FontFaces::Default(). Sizes are in canvas units and drawn at the
// matching screen pixel size. Its layout size is the text's preferred size (unwrapped width,
// height wrapped to the current width). The layout is cached and redone when the text, the
// settings or the rectangle change.

#include <string>

#include "engine/assets/Font.h"
#include "engine/core/Ref.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

class Text : public Graphic, public ILayoutElement {
  VESTREL_OBJECT(Text, Graphic)
 public:
  const std::string& text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  Font* font() const { return font_.Get(); }
  void SetFont(Font* font) { font_ = Ref<Font>(font); }
  int fontSize() const { return fontSize_; }
  void SetFontSize(int size) { fontSize_ = size; }
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float s) { lineSpacing_ = s; }
  bool supportRichText() const { return supportRichText_; }
  void SetSupportRichText(bool v) { supportRichText_ = v; }
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor a) { alignment_ = a; }
  HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
  void SetHorizontalOverflow(HorizontalWrapMode m) { horizontalOverflow_ = m; }
  VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
  void SetVerticalOverflow(VerticalWrapMode m) { verticalOverflow_ = m; }

  // The layout for the current rectangle.
  const TextLayoutResult& layout() const;
  float preferredWidth() const override;
  float preferredHeight() const override;

  void Emit(UiDrawContext& context) override;

 private:
  TextSettings Settings(Vector2 extents) const;

  std::string text_;
  Ref<Font> font_;
  int fontSize_ = 14;
  float lineSpacing_ = 1;
  bool supportRichText_ = true;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;

  mutable std::string cachedText_;
  mutable TextSettings cachedSettings_;
  mutable TextLayoutResult cached_;
  mutable bool hasCache_ = false;
};

}  // namespace engine
