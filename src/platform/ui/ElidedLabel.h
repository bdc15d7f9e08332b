#pragma once

#include <QLabel>

// A one-line label for a long text whose end matters most (a file's path: the name is at the end).
// text() stays the whole text and the tooltip shows it; what is painted is the text with its start
// replaced by "…" when it does not fit, so the label never widens its window and the file name stays
// in view.
class TElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit TElidedLabel(QWidget* parent = nullptr, Qt::TextElideMode Mode = Qt::ElideLeft);

    // The text as painted at the label's present width.
    QString ShownText() const;
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    Qt::TextElideMode FMode;
};
