#include "platform/ui/ElidedLabel.h"

#include <QPainter>
#include <QStyle>

TElidedLabel::TElidedLabel(QWidget* parent, Qt::TextElideMode Mode) : QLabel(parent), FMode(Mode) {
    setSizePolicy(QSizePolicy::Ignored, sizePolicy().verticalPolicy());
}

namespace {

// Where QLabel would put its text: inside the frame, less the margin and the indent (an indent of -1
// is QLabel's "half an x beside a frame").
QRect TextArea(const QLabel& Label) {
    int indent = Label.indent();
    if (indent < 0)
        indent = Label.frameWidth() > 0 ? Label.fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0;
    const int m = Label.margin();
    return Label.contentsRect().adjusted(m + indent, m, -m - indent, -m);
}

} // namespace

QString TElidedLabel::ShownText() const {
    return fontMetrics().elidedText(text(), FMode, std::max(0, TextArea(*this).width()));
}

QSize TElidedLabel::minimumSizeHint() const {
    // As narrow as "…" and a few characters: the layout, not the text, decides the width.
    const QSize base = QLabel::minimumSizeHint();
    const int frame = width() - contentsRect().width();
    return {fontMetrics().horizontalAdvance(QStringLiteral("…xxxx")) + frame, base.height()};
}

QSize TElidedLabel::sizeHint() const {
    return {minimumSizeHint().width(), QLabel::sizeHint().height()};
}

void TElidedLabel::paintEvent(QPaintEvent* Event) {
    QFrame::paintEvent(Event); // the frame; the text is ours
    QPainter painter(this);
    style()->drawItemText(&painter, TextArea(*this), int(alignment()), palette(), isEnabled(), ShownText(),
                          foregroundRole());
}
