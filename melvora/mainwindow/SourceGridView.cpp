/*
 * Fills a table with the pictures of a folder and reads the user's choice back from it. fill
 * empties the table and starts the background fill, whose batches addRows appends at the end, one
 * row per SourceRow. Each row carries its full path in a hidden cell, so it still knows its file
 * after sortBy has moved it; selectedPaths and allPaths read that cell. askFolder stands apart and
 * uses nothing of the table.
 */
#include "SourceGridView.h"

#include "project/PictureListRules.h"
#include "util/UserDialogs.h"

#include <QHeaderView>
#include <QPixmap>
#include <QTableWidget>

#include <algorithm>
#include <vector>

SourceGridView::SourceGridView(QTableWidget *grid, const QString &thumbsFolder, QObject *parent)
    : QObject(parent), m_grid(grid), m_fill(thumbsFolder)
{
    connect(&m_fill, &SourceGridFill::started, this, &SourceGridView::fillStarted);
    connect(&m_fill, &SourceGridFill::rowsReady, this, &SourceGridView::addRows);
    connect(&m_fill, &SourceGridFill::finished, this, &SourceGridView::fillFinished);
}

void SourceGridView::fill(const QString &folder)
{
    // Stopped before the rows go, or batches of the old folder could land among those of the new
    // one.
    m_fill.stop();
    // With sorting on, the table could move a row as soon as one cell is set, and the next setItem
    // in addRows would hit another row.
    m_grid->setSortingEnabled(false);
    m_grid->setRowCount(0);
    if (m_grid->columnCount() < ColumnCount)
        m_grid->setColumnCount(ColumnCount);
    m_grid->setColumnHidden(ColPath, true);
    m_grid->setColumnHidden(ColNumber, true);
    m_grid->verticalHeader()->setDefaultSectionSize(74);
    m_fill.start(folder);
}

void SourceGridView::addRows(const QVector<SourceRow> &rows)
{
    // One batch at a time keeps the interface thread free between batches.
    for (const SourceRow &r : rows) {
        const int row = m_grid->rowCount();
        m_grid->insertRow(row);
        auto *pic = new QTableWidgetItem;
        // The thumbnail arrives as a QImage and becomes a pixmap only here, on the interface
        // thread. Without a thumbnail the cell still gets its item.
        if (!r.thumb.isNull())
            pic->setData(Qt::DecorationRole, QPixmap::fromImage(r.thumb));
        m_grid->setItem(row, ColPicture, pic);
        m_grid->setItem(row, ColFile, new QTableWidgetItem(r.displayName));
        m_grid->setItem(row, ColDate, new QTableWidgetItem(r.fileDate));
        m_grid->setItem(row, ColExif, new QTableWidgetItem(r.exifDate));
        m_grid->setItem(row, ColPath, new QTableWidgetItem(r.path));
        m_grid->setItem(row, ColNumber, new QTableWidgetItem(QString::number(r.number)));
    }
}

void SourceGridView::sortBy(Column column)
{
    const bool dates = column == ColDate || column == ColExif;
    auto key = [&](int row) -> QString {
        const QTableWidgetItem *item = m_grid->item(row, column);
        // For example "05.03.2021" gives "2021" + "03" + "05" = "20210305". Date text of another
        // length is compared as it stands.
        const QString text = item ? item->text() : QString();
        // dd.MM.yyyy sorts as yyyyMMdd; rows without a date go first.
        return dates && text.size() == 10 ? text.mid(6, 4) + text.mid(3, 2) + text.left(2) : text;
    };
    std::vector<std::pair<QString, QList<QTableWidgetItem *>>> rows;
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        QList<QTableWidgetItem *> items;
        // The key must be read before takeItem empties the cells. takeItem passes ownership to the
        // list without deleting, and setItem below gives it back to the table.
        const QString k = key(row);
        for (int c = 0; c < m_grid->columnCount(); ++c)
            items << m_grid->takeItem(row, c);
        rows.emplace_back(k, items);
    }
    // Stable, so rows with equal keys, such as pictures of the same day, keep their present order.
    std::stable_sort(rows.begin(), rows.end(), [&](const auto &a, const auto &b) {
        return dates ? a.first < b.first : a.first.compare(b.first, Qt::CaseInsensitive) < 0;
    });
    for (int row = 0; row < int(rows.size()); ++row)
        for (int c = 0; c < rows[size_t(row)].second.size(); ++c)
            m_grid->setItem(row, c, rows[size_t(row)].second.at(c));
}

QStringList SourceGridView::selectedPaths() const
{
    QStringList paths;
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        const QTableWidgetItem *item = m_grid->item(row, ColPath);
        if (item && m_grid->selectionModel()->isRowSelected(row, {}))
            paths << item->text();
    }
    return paths;
}

QStringList SourceGridView::allPaths() const
{
    QStringList paths;
    for (int row = 0; row < m_grid->rowCount(); ++row)
        if (const QTableWidgetItem *item = m_grid->item(row, ColPath))
            paths << item->text();
    return paths;
}

QString SourceGridView::askFolder(UserDialogs &dialogs, const std::function<QString(int)> &translate,
                                  const QString &current, const QString &slideshowRoot, const QString &programFolder)
{
    // Ends only with an accepted folder or a cancelled dialog; after a refusal the dialog starts
    // at current again.
    for (;;) {
        const QString folder = dialogs.chooseFolder(translate(589), current);
        if (folder.isEmpty())
            return {};
        if (!PictureList::FolderRefused(folder, slideshowRoot, programFolder))
            return folder;
        dialogs.message(translate(10003));
    }
}
