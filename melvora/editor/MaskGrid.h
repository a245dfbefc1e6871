#pragma once

#include <QScrollArea>
#include <QStringList>

// The grid of mask thumbnails of the masks tool and of "Weiteres Bild mit
// Effekt": for the k-th thumbnail (k from 1) a raised frame of 88 x 88 and
// in it the thumbnail stretched to 78 x 78, named "IMAGE_" + k; three
// columns, rows 90 pixels apart. A click on a thumbnail chooses that mask;
// the wheel scrolls one row per notch.
class MaskGrid : public QScrollArea
{
    Q_OBJECT

public:
    explicit MaskGrid(QWidget *parent = nullptr);

    // Every "*-thumb.jpg" of the folder (by name), full paths.
    static QStringList ThumbnailsIn(const QString &folder);
    // The full mask of a thumbnail: "-thumb.jpg" replaced by ".jpg".
    static QString MaskOf(const QString &thumbnail);

    void fill(const QStringList &thumbnails);
    const QStringList &thumbnails() const { return m_thumbnails; }
    // Chooses mask index (0-based) as a click would.
    void choose(int index);
    int chosen() const { return m_chosen; }

    static constexpr int kRow = 90;

signals:
    void chosenChanged(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    QStringList m_thumbnails;
    int m_chosen = -1;
};
