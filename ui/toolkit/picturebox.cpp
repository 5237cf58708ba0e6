/*
 * The size probed at construction keeps serving as the hint even after the first show loads the
 * pixels.
 */
#include "ui/toolkit/picturebox.h"

#include <QImageReader>
#include <QPixmap>

PictureBox::PictureBox(const QString &fileName, QWidget *parent)
    : QLabel(parent),
      m_fileName(fileName),
      m_pictureSize(QImageReader(fileName).size())
{
}

QSize PictureBox::sizeHint() const
{
    return m_pictureSize.isValid() ? m_pictureSize.grownBy(contentsMargins()) : QLabel::sizeHint();
}

void PictureBox::showEvent(QShowEvent *event)
{
    // A failed load leaves the pixmap null, so the next show tries again.
    if (pixmap().isNull())
        setPixmap(QPixmap(m_fileName));
    QLabel::showEvent(event);
}
