#pragma once
// Text, pictures and line breaks laid out in lines, left to right and top to
// bottom, each line as tall as its tallest piece and aligned on its bottom.
//
// Size: while the size adapts (the default) the content size is the widest
// line by the lines' total height, and nothing wraps. With a size set (or
// ignoreContentAdaptWithSize(false)) the width is fixed: text wraps between
// words of Latin text and between any two Chinese characters (a word longer
// than the width is cut), a picture that does not fit starts a new line, the
// lines start at the top edge and the content size stays as set;
// getTextSize() gives the height the lines really take.
//
// The layout is redone at once on every change. An empty line (two breaks in
// a row) is as tall as the line before it.

#include "engine/ui/RichElement.h"
#include "engine/ui/Widget.h"

#include <vector>

namespace engine::ui {

class RichText : public Widget {
public:
    static RichText* create();
    bool init() override;

    void pushBackElement(RichElement* element);
    void insertElement(RichElement* element, int index);
    void removeElement(int index);
    void removeElement(RichElement* element);
    size_t getElementCount() const { return elements_.size(); }
    // Extra space between lines.
    void setVerticalSpace(float space);
    float getVerticalSpace() const { return verticalSpace_; }

    // The extent of the laid-out lines: the widest line by the total height.
    const Size& getTextSize() const { return textSize_; }
    // The pieces as laid out (labels and sprites), line by line.
    const std::vector<std::vector<Node*>>& getLines() const { return lines_; }

    void formatText();

protected:
    void onSizeChanged() override;
    Size getAutoRenderSize() const override { return textSize_; }

private:
    struct Piece {
        RefPtr<Node> node;
        float width = 0;
        float height = 0;
    };
    void addText(const RichElement& element, std::vector<std::vector<Piece>>& lines, float& lineWidth, float maxWidth);
    void place(const std::vector<std::vector<Piece>>& lines);

    std::vector<RefPtr<RichElement>> elements_;
    std::vector<std::vector<Node*>> lines_;
    std::vector<Node*> renderers_;
    float verticalSpace_ = 0.0f;
    Size textSize_;
    bool formatting_ = false;
};

} // namespace engine::ui
