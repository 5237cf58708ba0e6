#pragma once

#include <QPushButton>

// A push button as the windows expect it:
// - it reports the press of any mouse button, before the click that a left press may lead
//   to; a click from the keyboard comes without a press;
// - Return and Enter click it while it has the focus, as Space does;
// - it marks the focus clearly;
// - its caption may wrap at word boundaries, so a long caption keeps its one-line text for
//   the clipboard and screen readers.
class CommandButton : public QPushButton
{
    Q_OBJECT

public:
    explicit CommandButton(const QString &text, QWidget *parent = nullptr);

    void setWordWrap(bool wrap);
    bool wordWrap() const { return m_wordWrap; }

    // With word wrap, the size the caption needs wrapped at the button's present width.
    QSize sizeHint() const override;

signals:
    void mouseDown();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    static constexpr int kCaptionFlags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;

    bool m_wordWrap = false;
};
