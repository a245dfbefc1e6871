/*
 * Supplies what the studio windows share: a gradient background, a size that fits the screen, and
 * helpers that build and change the picture list. Derived windows create their controls through
 * the protected helpers, which make the dialog their parent and give most of them object names.
 * The list is built by pictureGrid, filled row by row with addPictureRow and later changed by the
 * static row and tick helpers. Colours travel as numbers with red in the lowest byte and become
 * QColor for painting.
 */
#include "StudioDialog.h"

#include "StudioPictureGrid.h"

#include "util/JpegIO.h"
#include "util/QVT_Colors.h"
#include "util/UserDialogs.h"

#include <QHeaderView>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>

#include <algorithm>

StudioDialog::StudioDialog(const PrintStudioInput &input, UserDialogs &dialogs, QWidget *parent)
    : QDialog(parent), m_input(input), m_dialogs(dialogs)
{
    setModal(true);
    setWindowTitle(input.windowCaption);
    // The gradient is painted here, from the colours handed in; the editor
    // hosting the print studio adds none of its own.
    setProperty("paintsOwnBackground", true);
}

int StudioDialog::runDialog(QDialog &d)
{
    return execDialog ? execDialog(d) : d.exec();
}

void StudioDialog::paintEvent(QPaintEvent *event)
{
    // The gradient goes on before the base class paints, and the painter ends with this block, so
    // two painters are never open on the window at once. The colour number 16246494, for example,
    // splits into red 222, green 230 and blue 247.
    if (m_input.colouredLayout) {
        auto colour = [](int c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); };
        QPainter p(this);
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, colour(m_input.gradientStartColour));
        g.setColorAt(1, colour(m_input.gradientEndColour));
        p.fillRect(rect(), g);
    }
    QDialog::paintEvent(event);
}

void StudioDialog::showEvent(QShowEvent *event)
{
    keepOnScreen(*this);
    QDialog::showEvent(event);
}

// Shrinks first, then moves. A window of 899 x 559 at (900, 100) in an area of 1024 x 738 at (0,
// 0) keeps its size; its right edge 1798 moves to 1023, which puts it at (125, 100).
QRect StudioDialog::fitIntoScreen(const QRect &window, const QRect &available, const QSize &minimum)
{
    if (available.isEmpty())
        return window;
    const QSize size(std::max(std::min(window.width(), available.width()), minimum.width()),
                     std::max(std::min(window.height(), available.height()), minimum.height()));
    QRect r(window.topLeft(), size);
    if (r.right() > available.right())
        r.moveRight(available.right());
    if (r.bottom() > available.bottom())
        r.moveBottom(available.bottom());
    // Left and top are checked last so that they win when the minimum is larger than the screen:
    // 1200 wide in 1024 first lands at left -176 and then returns to 0, with the overhang on the
    // right.
    if (r.left() < available.left())
        r.moveLeft(available.left());
    if (r.top() < available.top())
        r.moveTop(available.top());
    return r;
}

void StudioDialog::keepOnScreen(QWidget &window)
{
    const QScreen *screen = window.screen();
    if (!screen)
        return;
    // The frame of the window manager comes on top of the client area.
    const QRect available = screen->availableGeometry().adjusted(0, 0, 0, -30);
    // The minimum is, for width and height separately, the larger of what the layout needs and
    // what was set explicitly.
    const QRect kept = fitIntoScreen(window.geometry(), available, window.minimumSizeHint().expandedTo(window.minimumSize()));
    if (kept != window.geometry())
        window.setGeometry(kept);
}

QPushButton *StudioDialog::button(const QString &name, const QString &text)
{
    auto *b = new QPushButton(text, this);
    b->setObjectName(name);
    // Push buttons in a QDialog are auto-default otherwise, and Enter could then press one of them
    // unasked.
    b->setAutoDefault(false);
    return b;
}

QIcon StudioDialog::thumbnailIcon(const QString &path)
{
    const QImage thumb = JpegIO::loadPicture(path);
    // An unreadable thumbnail gives an empty icon, so its row still appears in the list.
    if (thumb.isNull())
        return {};
    return QIcon(QPixmap::fromImage(thumb.scaled(75, 75, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

std::pair<QString, QString> StudioDialog::splitLine(const QString &line)
{
    // Splits at the first bar, so a name may contain more of them: "a.jpg|x|y" gives "a.jpg" and
    // "x|y". A line without a bar is all name and has an empty path.
    const qsizetype bar = line.indexOf(u'|');
    if (bar < 0)
        return {QString(), line.trimmed()};
    return {line.left(bar).trimmed(), line.mid(bar + 1).trimmed()};
}

bool StudioDialog::moveSelectedRow(QTableWidget &grid, bool up)
{
    const int from = grid.currentRow();
    const int n = grid.rowCount();
    // A current row can remain without being selected, so both are checked.
    if (from < 0 || n == 0 || grid.selectedItems().isEmpty())
        return false;
    // Wraps at both ends: with 5 rows, row 0 goes up to 4 and row 4 goes down to 0. A single row
    // stays at 0 and still counts as moved.
    const int to = up ? (from == 0 ? n - 1 : from - 1) : (from == n - 1 ? 0 : from + 1);
    StudioPictureGrid::moveRow(grid, from, to);
    return true;
}

void StudioDialog::setAllTicks(QTableWidget &grid, int column, bool ticked)
{
    for (int r = 0; r < grid.rowCount(); ++r)
        if (QTableWidgetItem *i = grid.item(r, column))
            i->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

QLabel *StudioDialog::headline(const QString &text)
{
    auto *l = new QLabel(text, this);
    l->setObjectName(QStringLiteral("HeadlineLabel"));
    QFont f = l->font();
    f.setPointSize(16);
    f.setBold(true);
    l->setFont(f);
    // Replaces the caption set by the constructor; a window that wants another one has to set it
    // after this call.
    setWindowTitle(text);
    return l;
}

// For rows made by addPictureRow, thumbPathColumn has to be 2, as that is where the path is
// written. The 75 pixel icons get some room in rows of 80 and a column of 84.
StudioPictureGrid *StudioDialog::pictureGrid(int columns, int thumbPathColumn)
{
    auto *grid = new StudioPictureGrid(columns, this);
    grid->setObjectName(QStringLiteral("GalleryNextGrid"));
    grid->setColumnHidden(thumbPathColumn, true);
    grid->setIconSize(QSize(75, 75));
    grid->verticalHeader()->setDefaultSectionSize(80);
    grid->verticalHeader()->setVisible(false);
    grid->setColumnWidth(0, 84);
    grid->setColumnWidth(1, 28);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return grid;
}

// Appends at the end and returns the row index, so the caller can fill the columns after 2. The
// grid takes ownership of the items.
int StudioDialog::addPictureRow(QTableWidget &grid, const QString &thumb, bool ticked)
{
    const int r = grid.rowCount();
    grid.insertRow(r);
    auto *icon = new QTableWidgetItem(thumbnailIcon(thumb), QString());
    icon->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    grid.setItem(r, 0, icon);
    auto *tick = new QTableWidgetItem;
    tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    tick->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    grid.setItem(r, 1, tick);
    grid.setItem(r, 2, new QTableWidgetItem(thumb));
    return r;
}

void StudioDialog::showSwatch(QLabel *swatch, const QColor &c)
{
    const int n = ColorNumberOf(c);
    swatch->setStyleSheet(
        QStringLiteral("background-color: %1; color: %2;").arg(c.name(), QColorOf(InvertColor(n)).name()));
    swatch->setText(AppendRgbText(QString(), n));
}

// Keeps the colour pointer for later clicks, so *colour must live as long as the button. The
// swatch stays blank until a colour is chosen; the caller shows the starting colour with
// showSwatch.
void StudioDialog::colourChooser(QPushButton *&b, QLabel *&swatch, const char *name, const QString &text,
                                 QColor *colour)
{
    b = button(QString::fromLatin1(name) + QStringLiteral("Btn"), text);
    swatch = new QLabel(this);
    swatch->setObjectName(QString::fromLatin1(name) + QStringLiteral("Swatch"));
    swatch->setMinimumWidth(150);
    QLabel *s = swatch;
    connect(b, &QPushButton::clicked, this, [this, s, colour] {
        const auto chosen = m_dialogs.chooseColor(ColorNumberOf(*colour));
        // A cancelled choice leaves both the colour and the swatch as they were.
        if (!chosen)
            return;
        *colour = QColorOf(*chosen);
        showSwatch(s, *colour);
    });
}
