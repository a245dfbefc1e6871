#pragma once

#include "project/SourceGridFill.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QTableWidget;
class UserDialogs;

// The source grid of the picture page: shows the JPEG files of the chosen
// picture folder as the background fill delivers them, so the user can add
// pictures while the rest are still coming.
class SourceGridView : public QObject
{
    Q_OBJECT

public:
    enum Column { ColPicture, ColFile, ColDate, ColExif, ColPath, ColNumber, ColumnCount };

    SourceGridView(QTableWidget *grid, const QString &thumbsFolder, QObject *parent = nullptr);

    // Clears the grid and fills it from folder; a running fill is stopped first.
    void fill(const QString &folder);
    void stop() { m_fill.stop(); }
    bool filling() const { return m_fill.running(); }

    // Sorts the rows ascending by one column; dates sort as dates.
    void sortBy(Column column);
    // The folder of the last fill.
    QString folder() const { return m_fill.folder(); }

    // Full paths of the selected rows, in grid order.
    QStringList selectedPaths() const;
    QStringList allPaths() const;

    // Asks for the picture folder (title text 589, starting at current); a
    // folder inside the slideshow root or the program folder is refused with
    // text 10003 and the question comes again. Empty when cancelled.
    static QString askFolder(UserDialogs &dialogs, const std::function<QString(int)> &translate,
                             const QString &current, const QString &slideshowRoot, const QString &programFolder);

signals:
    void fillStarted(int fileCount);
    void fillFinished(bool done);

private:
    void addRows(const QVector<SourceRow> &rows);

    QTableWidget *m_grid;
    SourceGridFill m_fill;
};
