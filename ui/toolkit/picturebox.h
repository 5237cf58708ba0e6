#pragma once

#include <QLabel>
#include <QSize>
#include <QString>

// A picture from a file, read when it first shows, and sized from the file's header until then:
// pictures that wait hidden, as the intro's later frames and the background do, cost nothing
// while the window starts.
class PictureBox : public QLabel
{
    Q_OBJECT

public:
    PictureBox(const QString &fileName, QWidget *parent);

    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString m_fileName;
    QSize m_pictureSize;
};
