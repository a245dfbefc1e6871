/*
 * Builds the calendar dialog and a small tip dialog that advertises it. In the calendar dialog the
 * picture grid holds the working state: row order and ticks decide which month a picture gets, and
 * the saved lists, the orientation warnings and the finished document are all read back from its
 * cells. Loading fills the grid from the editor's list and the files of the last session, then
 * puts the stored settings into the controls. A change of tick or row order runs the month
 * assignment again, and a change of layout number refreshes the layout picture and the tips. The
 * preview button checks the input, lays out the document, shows it and then clears its temporary
 * files. Both dialogs do their saving in done(), which accepting and rejecting both pass through.
 */
#include "fKalenderModul.h"

#include "CalendarMonth.h"
#include "StudioPictureGrid.h"
#include "editor/WorkingCopy.h"
#include "util/JpegIO.h"
#include "util/QVT_Colors.h"
#include "util/TextFile.h"
#include "util/UserDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

// Creates and connects the controls first and loads data only at the very end, because loadList()
// and settingsToControls() write straight into the grid, the spin box, the labels and the combo
// boxes without null checks.
TKalenderModulForm::TKalenderModulForm(const PrintStudioInput &input, UserDialogs &dialogs, QWidget *parent)
    : StudioDialog(input, dialogs, parent)
{
    setObjectName(QStringLiteral("KalenderModulForm"));
    resize(1180, 760);
    HeadlineLabel = headline(tr5("Kalender drucken", "Print calendar", "Imprimir calendario", "Stampa calendario",
                                 "Imprimer un calendrier"));
    preview.languageNumber = input.languageNumber;
    preview.documentName = input.windowCaption;

    StudioPictureGrid *grid = pictureGrid(6, ColThumbPath);
    GalleryNextGrid = grid;
    // Rows can be dragged to a new place; the months follow at once, since
    // the list is in its new order when the drag is reported.
    grid->setRowDragging(true);
    connect(grid, &StudioPictureGrid::rowDragged, this, [this] { assignMonths(); });
    GalleryNextGrid->setHorizontalHeaderLabels({QString(), QString(), QString(),
                                                tr5("Monat", "Month", "Mes", "Mese", "Mois"),
                                                tr5("Bild", "Picture", "Imagen", "Immagine", "Image"), QString()});
    GalleryNextGrid->setColumnHidden(ColOrientation, true);
    GalleryNextGrid->setColumnWidth(ColMonth, 110);
    // itemChanged reports a change in whichever cell, including the month texts that
    // assignMonths() writes, so the handler reacts to the tick column alone.
    connect(GalleryNextGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (item->column() == ColTick)
            assignMonths();
    });

    BildHochBtn = button(QStringLiteral("BildHochBtn"),
                         tr5("Bild nach oben verschieben", "Move picture up", "Subir imagen",
                             "Sposta immagine in alto", "Monter l'image"));
    BildRunterBtn = button(QStringLiteral("BildRunterBtn"),
                           tr5("Bild nach unten verschieben", "Move picture down", "Bajar imagen",
                               "Sposta immagine in basso", "Descendre l'image"));
    // Shared by the up and down buttons. The connections below capture this lambda by value,
    // because the local variable is gone once the constructor returns, while the clicks come
    // later.
    auto move = [this](bool up) {
        if (!moveSelectedRow(*GalleryNextGrid, up)) {
            m_dialogs.message(tr5("Bitte zuerst ein Bild zum Verschieben auswählen!",
                                  "Please select the picture you want to move.",
                                  "¡Seleccione primero la imagen que desea mover!",
                                  "Selezionare prima l'immagine da spostare!",
                                  "Veuillez d'abord choisir l'image à déplacer !"),
                              windowTitle());
            return;
        }
        // A month belongs to a position among the ticked rows and not to a picture, so a moved row
        // changes the month names of its neighbours too.
        assignMonths();
    };
    connect(BildHochBtn, &QPushButton::clicked, this, [move] { move(true); });
    connect(BildRunterBtn, &QPushButton::clicked, this, [move] { move(false); });

    // "Kalender Layout": the number and the layout's preview picture; a
    // click on the picture shows the next layout.
    auto *layoutGroup = new QGroupBox(tr5("Kalender Layout", "Calendar layout", "Diseño del calendario",
                                          "Layout del calendario", "Mise en page du calendrier"),
                                      this);
    layoutGroup->setObjectName(QStringLiteral("LayoutGroup"));
    LayoutEdit = new QSpinBox(layoutGroup);
    LayoutEdit->setObjectName(QStringLiteral("LayoutEdit"));
    // The range reaches one step past the last layout and down to 0, so that stepping beyond an
    // end still raises valueChanged. setLayoutNumber() then replaces that value with the one
    // WrapLayoutNumber() returns. With a tighter range the spin box would simply stop at its ends
    // and nothing would be signalled.
    LayoutEdit->setRange(0, CalendarLayout::kLayoutCount + 1);
    // Qt's own wrapping stays off, since it would jump between the two extra end values instead of
    // between real layouts.
    LayoutEdit->setWrapping(false);
    LayoutImage = new QPushButton(layoutGroup);
    LayoutImage->setObjectName(QStringLiteral("LayoutImage"));
    LayoutImage->setFlat(true);
    LayoutImage->setFixedSize(220, 220);
    LayoutImage->setIconSize(QSize(210, 210));
    connect(LayoutEdit, &QSpinBox::valueChanged, this, [this](int v) { setLayoutNumber(v); });
    // Passes the next number on without a range check, because setLayoutNumber() wraps it before
    // it reaches the spin box. With layout 4 showing, a click asks for 5.
    connect(LayoutImage, &QPushButton::clicked, this, [this] { setLayoutNumber(LayoutEdit->value() + 1); });
    auto *lv = new QVBoxLayout(layoutGroup);
    lv->addWidget(LayoutEdit);
    lv->addWidget(LayoutImage, 0, Qt::AlignHCenter);

    auto *tipGroup = new QGroupBox(tr5("Tipps", "Tips", "Consejos", "Suggerimenti", "Astuces"), this);
    auto *tv = new QVBoxLayout(tipGroup);
    // Walks over the addresses of the member pointers, so the assignment in the loop sets the
    // members themselves and not copies of them.
    for (QLabel **l : {&Tipp1Label, &Tipp2Label, &Tipp3Label}) {
        *l = new QLabel(tipGroup);
        (*l)->setWordWrap(true);
        tv->addWidget(*l);
    }
    Tipp1Label->setObjectName(QStringLiteral("Tipp1Label"));
    Tipp2Label->setObjectName(QStringLiteral("Tipp2Label"));
    Tipp3Label->setObjectName(QStringLiteral("Tipp3Label"));
    Tipp3Label->setText(tr5("Möchten Sie Schriften und Effekte in den Kalenderbildern, so bearbeiten Sie Ihre Bilder "
                            "vorher dementsprechend!",
                            "If there should be fonts and effects in the pictures of the calender, you have to "
                            "manipulate them first.",
                            "Si desea textos y efectos en las imágenes del calendario, edite antes sus imágenes.",
                            "Se desidera testi ed effetti nelle immagini del calendario, modifichi prima le immagini.",
                            "Si vous souhaitez des textes et des effets dans les images du calendrier, retouchez "
                            "d'abord vos images."));

    // Fonts and colours.
    auto *yearGroup = new QGroupBox(tr5("Jahr", "Year", "Año", "Anno", "Année"), this);
    YearEdit = new QLineEdit(yearGroup);
    YearEdit->setObjectName(QStringLiteral("YearEdit"));
    // Limits only the length. Text such as "abc" or "12" can still be typed and is dealt with when
    // the year is read, in PreviewBtnClick() and settingsFromControls().
    YearEdit->setMaxLength(4);
    (new QVBoxLayout(yearGroup))->addWidget(YearEdit);

    const QString fontText = tr5("Schrift", "Font", "Fuente", "Carattere", "Police");
    const QString boldText = tr5("Fettschrift", "Bold", "Negrita", "Grassetto", "Gras");
    const QString italicText = tr5("Kursivschrift", "Italic", "Cursiva", "Corsivo", "Italique");
    auto *monthGroup = new QGroupBox(tr5("Monate Anzeige", "Months", "Meses", "Mesi", "Mois"), this);
    auto *mg = new QGridLayout(monthGroup);
    MonthFontBox = new QFontComboBox(monthGroup);
    MonthFontBox->setObjectName(QStringLiteral("MonthFontBox"));
    MonthSizeBox = new QComboBox(monthGroup);
    MonthSizeBox->setObjectName(QStringLiteral("MonthSizeBox"));
    // The settings keep the position in this list and not the point size, so reordering or
    // inserting sizes would change what an already saved number means.
    for (int size : CalendarLayout::MonthFontSizes())
        MonthSizeBox->addItem(QString::number(size));
    MonthBoldCheckBox = new QCheckBox(boldText, monthGroup);
    MonthBoldCheckBox->setObjectName(QStringLiteral("MonthBoldCheckBox"));
    MonthItalicCheckBox = new QCheckBox(italicText, monthGroup);
    MonthItalicCheckBox->setObjectName(QStringLiteral("MonthItalicCheckBox"));
    MonthShadowCheckBox = new QCheckBox(tr5("Schatten", "Shadow", "Sombra", "Ombra", "Ombre"), monthGroup);
    MonthShadowCheckBox->setObjectName(QStringLiteral("MonthShadowCheckBox"));
    // The chooser is given the address of the colour member. settingsFromControls() reads the
    // colour from that member, while the swatch label only displays it.
    colourChooser(MonthColorBtn, MonthColorSwatch, "MonthColor",
                 tr5("Schriftfarbe", "Font colour", "Color de letra", "Colore carattere", "Couleur de police"),
                 &m_monthColour);
    colourChooser(MonthShadowColorBtn, MonthShadowColorSwatch, "MonthShadowColor",
                 tr5("Schattenfarbe", "Shadow colour", "Color de sombra", "Colore ombra", "Couleur de l'ombre"),
                 &m_shadowColour);
    mg->addWidget(new QLabel(fontText), 0, 0);
    mg->addWidget(MonthFontBox, 0, 1);
    mg->addWidget(new QLabel(tr5("Schriftgröße", "Font size", "Tamaño de letra", "Dimensione carattere",
                                 "Taille de police")),
                  1, 0);
    mg->addWidget(MonthSizeBox, 1, 1);
    mg->addWidget(MonthBoldCheckBox, 2, 0);
    mg->addWidget(MonthItalicCheckBox, 2, 1);
    mg->addWidget(MonthColorBtn, 3, 0);
    mg->addWidget(MonthColorSwatch, 3, 1);
    mg->addWidget(MonthShadowCheckBox, 4, 0);
    mg->addWidget(MonthShadowColorBtn, 5, 0);
    mg->addWidget(MonthShadowColorSwatch, 5, 1);

    auto *dayGroup = new QGroupBox(tr5("Tage Anzeige", "Days", "Días", "Giorni", "Jours"), this);
    auto *dg = new QGridLayout(dayGroup);
    DayFontBox = new QComboBox(dayGroup);
    DayFontBox->setObjectName(QStringLiteral("DayFontBox"));
    // As with the month size, the chosen day font is stored by its index in this list, so the
    // order of DayFonts() is part of the saved format.
    DayFontBox->addItems(CalendarLayout::DayFonts());
    DayBoldCheckBox = new QCheckBox(boldText, dayGroup);
    DayBoldCheckBox->setObjectName(QStringLiteral("DayBoldCheckBox"));
    DayItalicCheckBox = new QCheckBox(italicText, dayGroup);
    DayItalicCheckBox->setObjectName(QStringLiteral("DayItalicCheckBox"));
    colourChooser(WeekDayColorBtn, WeekDayColorSwatch, "WeekDayColor",
                 tr5("Schriftfarbe Wochentage", "Font colour weekdays", "Color de los días laborables",
                     "Colore giorni feriali", "Couleur des jours de semaine"),
                 &m_weekDayColour);
    colourChooser(SundayColorBtn, SundayColorSwatch, "SundayColor",
                 tr5("Schriftfarbe Sonntag", "Font colour Sunday", "Color del domingo", "Colore domenica",
                     "Couleur du dimanche"),
                 &m_sundayColour);
    colourChooser(BkgColorBtn, BkgColorSwatch, "BkgColor",
                 tr5("Hintergrundfarbe", "Background colour", "Color de fondo", "Colore di sfondo",
                     "Couleur de fond"),
                 &m_background);
    dg->addWidget(new QLabel(fontText), 0, 0);
    dg->addWidget(DayFontBox, 0, 1);
    dg->addWidget(DayBoldCheckBox, 1, 0);
    dg->addWidget(DayItalicCheckBox, 1, 1);
    dg->addWidget(WeekDayColorBtn, 2, 0);
    dg->addWidget(WeekDayColorSwatch, 2, 1);
    dg->addWidget(SundayColorBtn, 3, 0);
    dg->addWidget(SundayColorSwatch, 3, 1);
    dg->addWidget(BkgColorBtn, 4, 0);
    dg->addWidget(BkgColorSwatch, 4, 1);

    PreviewBtn = button(QStringLiteral("PreviewBtn"),
                        tr5("Vorschau / Drucken", "Preview / Print", "Vista previa / Imprimir", "Anteprima / Stampa",
                            "Aperçu / Imprimer"));
    // As the default button it is also pressed by Enter in a field such as the year, so a typed
    // year can be previewed without the mouse.
    PreviewBtn->setDefault(true);
    PreviewBtn->setAutoDefault(true);
    CloseBtn = button(QStringLiteral("CloseBtn"), tr5("Schließen", "Close", "Cerrar", "Chiudi", "Fermer"));
    connect(PreviewBtn, &QPushButton::clicked, this, &TKalenderModulForm::PreviewBtnClick);
    // reject() ends in done(), so closing with this button stores the settings and lists as well;
    // there is no way to leave the dialog that discards the changes.
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);

    // The nested layouts are created without a parent. addLayout() hands them to the outer layout,
    // and the one built on the dialog itself makes the dialog the parent of the widgets placed in
    // them.
    auto *moveButtons = new QVBoxLayout;
    moveButtons->addWidget(BildHochBtn);
    moveButtons->addWidget(BildRunterBtn);
    moveButtons->addStretch(1);
    auto *middle = new QVBoxLayout;
    middle->addWidget(layoutGroup);
    middle->addWidget(tipGroup);
    middle->addStretch(1);
    auto *fonts = new QVBoxLayout;
    fonts->addWidget(yearGroup);
    fonts->addWidget(monthGroup);
    fonts->addWidget(dayGroup);
    fonts->addStretch(1);
    auto *h = new QHBoxLayout;
    h->addWidget(GalleryNextGrid, 1);
    h->addLayout(moveButtons);
    h->addLayout(middle);
    h->addLayout(fonts);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(PreviewBtn);
    bottom->addWidget(CloseBtn);
    auto *v = new QVBoxLayout(this);
    v->addWidget(HeadlineLabel);
    v->addLayout(h, 1);
    v->addLayout(bottom);

    // The grid is filled before the settings are applied. The two steps do not depend on each
    // other, but both need the finished controls.
    loadList();
    settingsToControls(CalendarLayout::ReadSettings(settingsIni(), QDate::currentDate().year()));
}

// Merges the saved order with the editor's current list, then builds one grid row per picture.
// Pictures known from last time come first in their saved order, new ones follow, and saved names
// that are no longer in the list drop out. With a current list A, B, C and a saved list C, A, X,
// the loop takes C, then A, finds nothing for X, and the rows become C, A, B.
void TKalenderModulForm::loadList()
{
    // The list of the last opening in its order, when it was this list.
    QStringList lines = m_input.list;
    const QStringList saved = TextFile::readLines(picsTotalIni());
    if (!saved.isEmpty()) {
        QStringList ordered;
        QStringList rest = lines;
        for (const QString &s : saved) {
            const QString name = splitLine(s).second;
            for (qsizetype i = 0; i < rest.size(); ++i)
                if (splitLine(rest[i]).second == name) {
                    // Taking the entry out of rest means it can be used once only, so a picture
                    // listed twice needs two saved lines to have both copies placed early. The
                    // line kept is the current one, so its thumbnail path is up to date even if
                    // the saved line holds an older path. The loop must stop here, as the indexes
                    // have shifted.
                    ordered << rest.takeAt(i);
                    break;
                }
        }
        lines = ordered + rest;
    }
    const QStringList tickedNames = TextFile::readLines(picsIni());

    // Setting items raises itemChanged, and its handler would run assignMonths() on a row whose
    // month cell does not exist yet. Signals therefore stay blocked until the rows are complete,
    // and the months are assigned once afterwards.
    const bool blocked = GalleryNextGrid->blockSignals(true);
    GalleryNextGrid->setRowCount(0);
    for (const QString &line : lines) {
        const auto [thumb, name] = splitLine(line);
        if (name.isEmpty())
            continue;
        const QString working = WorkingCopy::WorkingName(name);
        // A picture is ticked when its working name contains one of the saved lines, which
        // saveSettings() writes as working names. Blank lines have to be skipped, because
        // contains() is true for an empty string and one blank line would tick each row.
        bool ticked = false;
        for (const QString &t : tickedNames)
            if (!t.trimmed().isEmpty() && working.contains(t.trimmed()))
                ticked = true;
        const int r = addPictureRow(*GalleryNextGrid, thumb, ticked);
        // The empty month item must be there even for unticked pictures, since assignMonths()
        // calls setText() on it without checking for null.
        GalleryNextGrid->setItem(r, ColMonth, new QTableWidgetItem);
        GalleryNextGrid->setItem(r, ColName, new QTableWidgetItem(name));
        // The shape is taken from the size in the thumbnail's header. The height test comes first
        // and prevents a division by zero, and the cast to double keeps the fraction: 3 by 2 gives
        // 1.5 and "H", where integer division would give 1 and "V". Square pictures, at exactly 1,
        // and those without a usable height count as "V".
        const QSize size = JpegIO::headerSizeOfFile(thumb);
        const bool landscape = size.height() > 0 && double(size.width()) / size.height() > 1;
        GalleryNextGrid->setItem(r, ColOrientation, new QTableWidgetItem(landscape ? QStringLiteral("H")
                                                                                   : QStringLiteral("V")));
    }
    GalleryNextGrid->blockSignals(blocked);
    assignMonths();
}

// Collects the ticks from top to bottom, lets CalendarMonth work out a month number for each row,
// and writes ticks and month names back to the grid. It has to run after each change of ticks or
// row order. Each row needs its tick and month items by then; an empty grid passes through without
// effect.
void TKalenderModulForm::assignMonths()
{
    // Stops a nested call while the grid is being rewritten, so that the lists collected below
    // cannot get out of step with the rows.
    if (m_assigning)
        return;
    m_assigning = true;
    QList<bool> ticked;
    for (int r = 0; r < GalleryNextGrid->rowCount(); ++r)
        ticked << (GalleryNextGrid->item(r, ColTick)->checkState() == Qt::Checked);
    const QList<int> months = CalendarMonth::AssignMonths(ticked);
    const QStringList names = CalendarMonth::MonthNames(m_input.languageNumber);
    // setCheckState() and setText() would each raise itemChanged, and the tick handler would call
    // back into this method in the middle of the loop.
    const bool blocked = GalleryNextGrid->blockSignals(true);
    for (int r = 0; r < GalleryNextGrid->rowCount(); ++r) {
        // The tick is written back from the list that was passed to AssignMonths(), so grid and
        // list agree afterwards.
        GalleryNextGrid->item(r, ColTick)->setCheckState(ticked[r] ? Qt::Checked : Qt::Unchecked);
        // Month numbers start at 1 and the name list at 0, so month 3 reads names[2]. A number of
        // 0 or below means the row has no month and clears its text, which also removes a name
        // left from an earlier assignment.
        GalleryNextGrid->item(r, ColMonth)->setText(months[r] > 0 ? names.value(months[r] - 1) : QString());
    }
    GalleryNextGrid->blockSignals(blocked);
    GalleryNextGrid->viewport()->update();
    m_assigning = false;
}

QString TKalenderModulForm::layoutFile() const
{
    // The name comes from the spin box and not from a stored number, so the box must already hold
    // a wrapped value; setLayoutNumber() sees to that.
    return m_input.programFolder + QStringLiteral("calender/") + CalendarLayout::LayoutName(LayoutEdit->value())
           + QStringLiteral(".ini");
}

QString TKalenderModulForm::layoutPicture() const
{
    return m_input.programFolder + QStringLiteral("calender/") + CalendarLayout::LayoutName(LayoutEdit->value())
           + QStringLiteral(".jpg");
}

// The single entry point for a layout change, used by the spin box, the picture button and the
// loaded settings. It wraps the number, brings the spin box into line, and then updates the layout
// kind, the picture and the two tips that depend on the kind.
void TKalenderModulForm::setLayoutNumber(int number)
{
    const int n = CalendarLayout::WrapLayoutNumber(number);
    // Must come before layoutPicture() is called, which reads the spin box. Signals are blocked
    // because this method is itself the handler of valueChanged and would otherwise be entered a
    // second time for the corrected value.
    if (LayoutEdit->value() != n) {
        const bool blocked = LayoutEdit->blockSignals(true);
        LayoutEdit->setValue(n);
        LayoutEdit->blockSignals(blocked);
    }
    // The kind is kept because PreviewBtnClick() later compares it with the orientation of the
    // ticked pictures.
    m_kind = CalendarLayout::KindOfFile(CalendarLayout::LayoutName(n));
    // If the picture file is missing, the pixmap is null and the button just stays blank; the
    // layout can still be chosen, and the tooltip still names it.
    LayoutImage->setIcon(QIcon(QPixmap(layoutPicture())));
    LayoutImage->setToolTip(CalendarLayout::LayoutName(n));
    const bool horizontal = m_kind == CalendarLayout::Kind::Horizontal;
    Tipp1Label->setText(horizontal
                            ? tr5("Optimal für diesen Kalender sind Bilder im Querformat! Bitte wählen Sie 12 "
                                  "Querformat Bilder aus!",
                                  "Landscape format is for this calender the best! Please select 12 pictures with "
                                  "landscape format!",
                                  "¡Para este calendario lo mejor son imágenes horizontales! Elija 12 imágenes "
                                  "horizontales.",
                                  "Per questo calendario sono ideali immagini orizzontali! Scegliere 12 immagini "
                                  "orizzontali.",
                                  "Pour ce calendrier, l'idéal sont des images en paysage ! Choisissez 12 images en "
                                  "paysage.")
                            : tr5("Optimal für diesen Kalender sind Bilder im Hochformat! Bitte wählen Sie 12 "
                                  "Hochformat Bilder aus!",
                                  "Portrait format is for this calender the best! Please select 12 pictures with "
                                  "portrait format!",
                                  "¡Para este calendario lo mejor son imágenes verticales! Elija 12 imágenes "
                                  "verticales.",
                                  "Per questo calendario sono ideali immagini verticali! Scegliere 12 immagini "
                                  "verticali.",
                                  "Pour ce calendrier, l'idéal sont des images en portrait ! Choisissez 12 images en "
                                  "portrait."));
    Tipp2Label->setText(horizontal
                            ? tr5("Schneiden Sie Ihre Bilder vor der Erstellung des Kalenders in ein Querformat zu!",
                                  "Before creating the calender you have to change the format of all pictures to "
                                  "landscape format by cutting.",
                                  "Recorte sus imágenes en formato horizontal antes de crear el calendario.",
                                  "Ritagliare le immagini in formato orizzontale prima di creare il calendario.",
                                  "Recadrez vos images en paysage avant de créer le calendrier.")
                            : tr5("Schneiden Sie Ihre Bilder vor der Erstellung des Kalenders in ein Hochformat zu!",
                                  "Before creating the calender you have to change the format of all pictures to "
                                  "portrait format by cutting.",
                                  "Recorte sus imágenes en formato vertical antes de crear el calendario.",
                                  "Ritagliare le immagini in formato verticale prima di creare il calendario.",
                                  "Recadrez vos images en portrait avant de créer le calendrier."));
}

// The counterpart of settingsFromControls(): a setting added to one has to be added to the other,
// or it is lost between loading and saving.
void TKalenderModulForm::settingsToControls(const CalendarLayout::Settings &s)
{
    // Called directly instead of through LayoutEdit->setValue(), which signals nothing when the
    // number is already the current one and would then leave the picture and tips unset.
    setLayoutNumber(s.layout);
    YearEdit->setText(QString::number(s.year));
    DayFontBox->setCurrentIndex(s.dayFont);
    DayBoldCheckBox->setChecked(s.dayBold);
    DayItalicCheckBox->setChecked(s.dayItalic);
    MonthFontBox->setCurrentFont(QFont(s.monthFont));
    // Puts the saved name into the edit field as it is. If that font is not installed,
    // setCurrentFont() alone could leave another name there, and the next save would overwrite the
    // user's choice, since settingsFromControls() reads the text.
    MonthFontBox->setEditText(s.monthFont);
    MonthSizeBox->setCurrentIndex(s.monthFontSize);
    MonthBoldCheckBox->setChecked(s.monthBold);
    MonthItalicCheckBox->setChecked(s.monthItalic);
    MonthShadowCheckBox->setChecked(s.monthShadow);
    m_monthColour = s.monthColor;
    m_shadowColour = s.monthShadowColor;
    m_weekDayColour = s.weekDayColor;
    m_sundayColour = s.sundayColor;
    m_background = s.background;
    // Assigning the colour members does not change what is shown, so each swatch is refreshed by
    // hand.
    showSwatch(MonthColorSwatch, m_monthColour);
    showSwatch(MonthShadowColorSwatch, m_shadowColour);
    showSwatch(WeekDayColorSwatch, m_weekDayColour);
    showSwatch(SundayColorSwatch, m_sundayColour);
    showSwatch(BkgColorSwatch, m_background);
}

// Reads the controls into a settings record without ever failing or asking, because it also runs
// while the dialog closes.
CalendarLayout::Settings TKalenderModulForm::settingsFromControls() const
{
    CalendarLayout::Settings s;
    s.layout = LayoutEdit->value();
    bool ok = false;
    const int year = YearEdit->text().trimmed().toInt(&ok);
    // A year that is empty, not a number or out of range is replaced by next year, so an unusable
    // value is never stored. PreviewBtnClick() rejects such input with a message before it calls
    // this method, so there the year is the one typed.
    s.year = ok && year >= CalendarMonth::kFirstYear && year <= CalendarMonth::kLastYear
                 ? year
                 : QDate::currentDate().year() + 1;
    s.dayFont = DayFontBox->currentIndex();
    s.dayBold = DayBoldCheckBox->isChecked();
    s.dayItalic = DayItalicCheckBox->isChecked();
    s.weekDayColor = m_weekDayColour;
    s.sundayColor = m_sundayColour;
    s.background = m_background;
    s.monthFont = MonthFontBox->currentText();
    s.monthFontSize = MonthSizeBox->currentIndex();
    s.monthBold = MonthBoldCheckBox->isChecked();
    s.monthItalic = MonthItalicCheckBox->isChecked();
    s.monthColor = m_monthColour;
    s.monthShadowColor = m_shadowColour;
    s.monthShadow = MonthShadowCheckBox->isChecked();
    return s;
}

// Writes the settings and two picture lists that loadList() reads back: the working names of the
// ticked pictures, and all rows as thumbnail path, "|" and name in their present order. The second
// list is what brings a dragged order back at the next opening.
void TKalenderModulForm::saveSettings()
{
    // The folder has to exist before the three files are written, as opening a file for writing
    // does not create its folder.
    QDir().mkpath(m_input.settingsFolder);
    CalendarLayout::WriteSettings(settingsIni(), settingsFromControls());
    QStringList ticked, total;
    for (int r = 0; r < GalleryNextGrid->rowCount(); ++r) {
        const QString name = GalleryNextGrid->item(r, ColName)->text();
        total << GalleryNextGrid->item(r, ColThumbPath)->text() + u'|' + name;
        if (GalleryNextGrid->item(r, ColTick)->checkState() == Qt::Checked)
            ticked << WorkingCopy::WorkingName(name);
    }
    TextFile::writeLines(picsIni(), ticked);
    TextFile::writeLines(picsTotalIni(), total);
}

// Accept, reject, Esc and the window's close box all end here, so the state is saved in one place,
// whatever the result code. It is saved before the base class finishes the dialog.
void TKalenderModulForm::done(int result)
{
    saveSettings();
    StudioDialog::done(result);
}

// Runs from checking to printing in one go. No ticked picture, an unusable year, or a "no" to the
// question about too few pictures ends it before anything is written to the work folder. A wrong
// orientation, a missing layout file and problems found during layout are only reported, and the
// run goes on.
void TKalenderModulForm::PreviewBtnClick()
{
    std::vector<CalendarLayout::Month> months;
    // These record whether at least one ticked picture of each shape occurs. The conditional
    // expression at the end of the loop selects one of the two variables and sets it to true, so a
    // mixed selection sets both.
    bool landscape = false, portrait = false;
    for (int r = 0; r < GalleryNextGrid->rowCount(); ++r) {
        if (GalleryNextGrid->item(r, ColTick)->checkState() != Qt::Checked)
            continue;
        const QString name = GalleryNextGrid->item(r, ColName)->text();
        const QString working = WorkingCopy::WorkingName(name);
        // The month number is worked out before the entry is added: the third ticked row finds two
        // entries and becomes month 3. Unticked rows were skipped above and leave no gap. Where
        // there is no working name, the plain name is used in the work folder.
        months.push_back({m_input.workFolder + (working.isEmpty() ? name : working), int(months.size()) + 1});
        (GalleryNextGrid->item(r, ColOrientation)->text() == u"H" ? landscape : portrait) = true;
    }
    if (months.empty()) {
        m_dialogs.message(tr5("Bitte markieren Sie zuerst Bilder!", "Please select pictures first!",
                              "¡Marque primero las imágenes!", "Selezionare prima le immagini!",
                              "Veuillez d'abord cocher des images !"),
                          windowTitle());
        return;
    }
    bool ok = false;
    const int year = YearEdit->text().trimmed().toInt(&ok);
    // Unlike settingsFromControls(), this refuses a bad year instead of replacing it, so that
    // nobody prints a calendar for a year they did not type. "1600" and an empty field both end
    // here, with the focus back in the year field.
    if (!ok || year < CalendarMonth::kFirstYear || year > CalendarMonth::kLastYear) {
        m_dialogs.message(tr5("Bitte geben Sie ein Jahr von 1601 bis 9999 ein!",
                              "Please enter a year from 1601 to 9999!",
                              "¡Introduzca un año entre 1601 y 9999!", "Inserire un anno da 1601 a 9999!",
                              "Veuillez saisir une année de 1601 à 9999 !"),
                          windowTitle(), UserDialogs::Icon::Warning);
        YearEdit->setFocus();
        return;
    }
    // With a mixed selection only one of the two messages below can appear, since each is tied to
    // one kind of layout.
    const bool horizontal = m_kind == CalendarLayout::Kind::Horizontal;
    if (!horizontal && landscape)
        m_dialogs.message(tr5("Bitte verwenden Sie nur Bilder im Hochformat!",
                              "Please select only pictures with portrait format!",
                              "¡Utilice solo imágenes en formato vertical!",
                              "Utilizzare solo immagini in formato verticale!",
                              "Veuillez n'utiliser que des images en portrait !"),
                          windowTitle());
    if (horizontal && portrait)
        m_dialogs.message(tr5("Bitte verwenden Sie nur Bilder im Querformat!",
                              "Please select only pictures with Landscape format!",
                              "¡Utilice solo imágenes en formato horizontal!",
                              "Utilizzare solo immagini in formato orizzontale!",
                              "Veuillez n'utiliser que des images en paysage !"),
                          windowTitle());
    if (months.size() < 12
        && !m_dialogs.askYesNo(tr5("Sie haben weniger als 12 Bilder ausgewählt! Möchten Sie trotzdem fortfahren?",
                                   "You have selected less than 12 pictures. Continue?",
                                   "Ha elegido menos de 12 imágenes. ¿Desea continuar?",
                                   "Sono state scelte meno di 12 immagini. Continuare?",
                                   "Vous avez choisi moins de 12 images. Continuer ?"),
                               windowTitle()))
        return;

    const CalendarLayout::Settings s = settingsFromControls();
    // The month files are written before Layout() runs, for the same year and language that are
    // passed to it.
    CalendarMonth::WriteMonthFiles(m_input.workFolder, year, m_input.languageNumber);
    bool found = false;
    // found is set by reference. When the file is missing, the user is told its full path, and the
    // layout continues with whatever geometry was returned.
    const CalendarLayout::Geometry g = CalendarLayout::ReadGeometry(layoutFile(), &found);
    if (!found)
        m_dialogs.message(QStringLiteral("File not found: ") + layoutFile(), windowTitle(), UserDialogs::Icon::Error);
    const PrintDocument doc = CalendarLayout::Layout(g, s, year, m_input.languageNumber, months);
    if (!doc.problems.isEmpty())
        m_dialogs.message(doc.problems.join(u'\n'), windowTitle(), UserDialogs::Icon::Warning);
    preview.show(doc, this, m_dialogs);
    // The clean-up comes after show() has returned, so the files stay available while the document
    // is laid out and shown. The pattern touches only files whose names start with "KAL_" and
    // contain a dot; the working copies of other names in the same folder remain.
    QDir work(m_input.workFolder);
    for (const QString &f : work.entryList({QStringLiteral("KAL_*.*")}, QDir::Files))
        work.remove(f);
}

// Only remembers the path of the switch-off file here; the file is not touched until the tip
// closes with its box ticked. The texts are fixed German and do not go through a language choice.
TKalenderTipForm::TKalenderTipForm(const QString &switchOffFile, QWidget *parent)
    : QDialog(parent), m_switchOffFile(switchOffFile)
{
    setObjectName(QStringLiteral("KalenderTipForm"));
    setWindowTitle(QStringLiteral("Tipp's"));
    setModal(true);
    auto *title = new QLabel(QStringLiteral("Drucken Sie einen Kalender mit Ihren Fotos!"), this);
    title->setObjectName(QStringLiteral("TitleLabel"));
    // Works on a copy of the label's font, so the family stays as the style chose it and only size
    // and weight change.
    QFont f = title->font();
    f.setPointSize(14);
    f.setBold(true);
    title->setFont(f);
    auto *text = new QLabel(QStringLiteral("Machen Sie Ihren Freunden, Verwandten oder Bekannten eine Freude und "
                                           "drucken Sie einen Kalender mit Ihren eigenen Bildern!"),
                            this);
    text->setObjectName(QStringLiteral("TextLabel"));
    text->setWordWrap(true);
    auto *how = new QLabel(QStringLiteral("Wählen Sie hierzu \"Bilderserie öffnen\" und dann  \"Druckstudio\""), this);
    how->setObjectName(QStringLiteral("HowLabel"));
    NoTipCheckBox = new QCheckBox(QStringLiteral("Tipp nicht mehr anzeigen"), this);
    NoTipCheckBox->setObjectName(QStringLiteral("NoTipCheckBox"));
    CloseBtn = new QPushButton(QStringLiteral("Tipp Schliessen"), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    CloseBtn->setDefault(true);
    // accept() leads to done(), where the check box is evaluated, so the button needs no code of
    // its own.
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
    auto *v = new QVBoxLayout(this);
    v->addWidget(title);
    v->addWidget(text);
    v->addWidget(how);
    v->addSpacing(10);
    auto *h = new QHBoxLayout;
    h->addWidget(NoTipCheckBox);
    h->addStretch(1);
    h->addWidget(CloseBtn);
    v->addLayout(h);
}

// Evaluates the check box on whichever way the tip is closed, then lets the base class finish.
void TKalenderTipForm::done(int result)
{
    if (NoTipCheckBox->isChecked()) {
        // Opening for writing and closing at once leaves an empty file; its presence is all that
        // is recorded, and a file already there is emptied. If it cannot be opened, the tip still
        // closes without a message. An unticked box leaves an existing file alone.
        QFile f(m_switchOffFile);
        if (f.open(QIODevice::WriteOnly))
            f.close();
    }
    // Esc and Enter close the tip like its button.
    QDialog::done(result);
}
