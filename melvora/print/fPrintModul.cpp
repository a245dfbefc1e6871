/*
 * Runs one dialog in three modes: printing pictures, printing a photo album and preparing pictures
 * for an e-mail. The controls of all three panels are built whatever the mode and only the fitting
 * panel is shown, so the code that loads and reads settings can touch every control. The
 * constructor builds the controls, fills the picture table and then copies the stored settings
 * into the controls. After that the controls hold the state, together with members for the two
 * colours and the background path. Printing turns the ticked rows and the options into a document
 * for the preview, while e-mail leaves its result in m_mail and m_recipient and closes the dialog.
 * Settings are written back before printing and again when the dialog closes.
 */
#include "fPrintModul.h"

#include "editor/WorkingCopy.h"
#include "util/QVT_Colors.h"
#include "util/QVT_Text.h"
#include "util/UserDialogs.h"

#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFontComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The parent matters beyond ownership: Qt lets only one radio button be checked among those that
// share a parent. Passing a different group box for each set keeps the sets independent, so
// picking a photo card size does not uncheck the picture format.
QRadioButton *radio(QWidget *parent, const char *name, const QString &text)
{
    auto *r = new QRadioButton(text, parent);
    r->setObjectName(QString::fromLatin1(name));
    return r;
}

QCheckBox *check(QWidget *parent, const char *name, const QString &text)
{
    auto *c = new QCheckBox(text, parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

// Where a background picture is first looked for: the user's pictures,
// not wherever the program was started from.
QString picturesFolder()
{
    // writableLocation returns an empty string when the platform cannot name a pictures folder;
    // the home folder then serves as the starting point.
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return pictures.isEmpty() ? QDir::homePath() : pictures;
}

// The box is made without a parent. It gets one, and with it an owner, when the calling code adds
// it to the layout of its panel, so each box made here has to end up in such a layout.
QGroupBox *group(const char *name, const QString &title)
{
    auto *g = new QGroupBox(title);
    g->setObjectName(QString::fromLatin1(name));
    return g;
}

} // namespace

// The steps build on each other: the table and its buttons, then the panels, then the layouts that
// hold them, and only then the data, because loadList and settingsToControls write straight into
// the finished controls. In e-mail mode the send folder is deleted with its contents before the
// list is loaded, so files from an earlier run are gone when new ones are prepared.
TPrintModulForm::TPrintModulForm(Mode mode, const PrintStudioInput &input, UserDialogs &dialogs, QWidget *parent)
    : StudioDialog(input, dialogs, parent), m_mode(mode), m_texts(albumTextsIni())
{
    setObjectName(QStringLiteral("PrintModulForm"));
    resize(980, 701);
    preview.languageNumber = input.languageNumber;
    preview.documentName = input.windowCaption;
    // Turns a step count into whole percent, rounded down: 3 of 8 gives 300 / 8 = 37. A total of 0
    // would divide by zero, so it counts as finished and shows 100.
    preview.progress = [this](int done, int total) { showProgress(total > 0 ? done * 100 / total : 100); };

    const QString heading = mode == Mode::Pictures
                                ? tr5("Drucken", "Print", "Imprimir", "Stampa", "Imprimer")
                            : mode == Mode::Album
                                ? tr5("Fotoalbum drucken", "Print Photo Album", "Imprimir álbum de fotos",
                                      "Stampa album fotografico", "Imprimer l'album photo")
                                : tr5("Bilder per E-Mail versenden", "Send pictures by E-Mail",
                                      "Enviar imágenes por e-mail", "Invia immagini per e-mail",
                                      "Envoyer des images par e-mail");
    HeadlineLabel = headline(heading);

    buildList();
    PrintBitBtn = button(QStringLiteral("PrintBitBtn"),
                         mode == Mode::Email
                             ? tr5("E-Mail versenden", "Send E-Mail", "Enviar e-mail", "Invia e-mail",
                                   "Envoyer l'e-mail")
                             : tr5("Vorschau / Drucken", "Preview / Print", "Vista previa / Imprimir",
                                   "Anteprima / Stampa", "Aperçu / Imprimer"));
    // Pressing Enter in the dialog triggers this button unless another auto-default button has the
    // focus.
    PrintBitBtn->setDefault(true);
    PrintBitBtn->setAutoDefault(true);
    connect(PrintBitBtn, &QPushButton::clicked, this, &TPrintModulForm::PrintBitBtnClick);
    AbortBitBtn = button(QStringLiteral("AbortBitBtn"), tr5("Schließen", "Close", "Cerrar", "Chiudi", "Fermer"));
    connect(AbortBitBtn, &QPushButton::clicked, this, &QDialog::reject);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    // The percentage is shown in ProgressLabel beside the bar, so the bar's own text is switched
    // off. Both stay hidden until a job runs.
    ProgressBar->setTextVisible(false);
    ProgressBar->setVisible(false);
    ProgressLabel = new QLabel(this);
    ProgressLabel->setObjectName(QStringLiteral("ProgressLabel"));
    ProgressLabel->setVisible(false);

    // This panel must be built before the album panel, which connects its own text button to
    // TexteEingebenBtn created here.
    PrintPanel = buildPrintPanel();
    PhotoalbumPanel = buildAlbumPanel();
    EmailPanel = buildEmailPanel();
    PrintPanel->setVisible(mode == Mode::Pictures);
    PhotoalbumPanel->setVisible(mode == Mode::Album);
    EmailPanel->setVisible(mode == Mode::Email);

    auto *listButtons = new QHBoxLayout;
    for (QPushButton *b : {AlleMarkierenBtn, AlleUnmarkierenBtn, BildHochBtn, BildRunterBtn})
        listButtons->addWidget(b);
    listButtons->addStretch(1);
    auto *left = new QVBoxLayout;
    left->addWidget(GalleryNextGrid, 1);
    left->addLayout(listButtons);
    // All three panels go into the same column. A layout gives no room to hidden widgets, so the
    // visible panel moves to the top and the stretch below it takes the rest.
    auto *right = new QVBoxLayout;
    right->addWidget(PrintPanel);
    right->addWidget(PhotoalbumPanel);
    right->addWidget(EmailPanel);
    right->addStretch(1);
    auto *middle = new QHBoxLayout;
    // The factors 3 and 2 share out the spare width, so the picture list gets about three fifths
    // of it and the settings about two fifths.
    middle->addLayout(left, 3);
    middle->addLayout(right, 2);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(ProgressBar, 1);
    bottom->addWidget(ProgressLabel);
    bottom->addStretch(1);
    bottom->addWidget(PrintBitBtn);
    bottom->addWidget(AbortBitBtn);
    auto *v = new QVBoxLayout(this);
    v->addWidget(HeadlineLabel);
    v->addLayout(middle, 1);
    v->addLayout(bottom);

    // The window's presets, then what the settings files hold.
    if (mode == Mode::Email)
        QDir(sendFolder()).removeRecursively();
    loadList();
    // Both structures are read and handed over together, as settingsToControls fills the controls
    // of every panel, including the two that are hidden in this mode.
    settingsToControls(PrintModulSettings::Read(printModulIni()), PrintModulSettings::ReadAlbum(photoAlbumIni()));
    // The radio buttons got their first checks before their signals were connected, and loading
    // the settings changes none of the buttons that drive this slot. The visibility of the groups
    // therefore has to be worked out once by hand.
    updatePrintPanel();
}

TPrintModulForm::~TPrintModulForm() = default;

// Creates the table with its five columns and the four buttons that act on it. It only makes the
// widgets; the constructor places them and loadList adds the rows.
void TPrintModulForm::buildList()
{
    GalleryNextGrid = pictureGrid(5, ColThumbPath);
    GalleryNextGrid->setHorizontalHeaderLabels(
        {QString(), QString(), QString(), QStringLiteral("Text:"),
         tr5("Bild", "Picture", "Imagen", "Immagine", "Image")});
    // The text column appears only where texts can be edited. The cells are filled in either case,
    // so pages() can read the column even while it is hidden.
    GalleryNextGrid->setColumnHidden(ColText, !textsEditable());
    GalleryNextGrid->setColumnWidth(ColText, 220);
    // These triggers hold for the whole table. Whether a given text or name cell really opens for
    // editing is decided by the item flags set in loadList.
    GalleryNextGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                     | QAbstractItemView::SelectedClicked);
    // cellChanged fires for changes made by code as well as by the user, which is why loadList and
    // done block the table's signals while they change rows.
    connect(GalleryNextGrid, &QTableWidget::cellChanged, this, &TPrintModulForm::textEdited);

    AlleMarkierenBtn = button(QStringLiteral("AlleMarkierenBtn"),
                              tr5("Alle markieren", "Select all", "Marcar todas", "Seleziona tutte", "Tout cocher"));
    AlleUnmarkierenBtn = button(QStringLiteral("AlleUnmarkierenBtn"),
                                tr5("Alle unmarkieren", "Deselect all", "Desmarcar todas", "Deseleziona tutte",
                                    "Tout décocher"));
    BildHochBtn = button(QStringLiteral("BildHochBtn"),
                         tr5("Bild nach oben verschieben", "Move picture up", "Subir imagen",
                             "Sposta immagine in alto", "Monter l'image"));
    BildRunterBtn = button(QStringLiteral("BildRunterBtn"),
                           tr5("Bild nach unten verschieben", "Move picture down", "Bajar imagen",
                               "Sposta immagine in basso", "Descendre l'image"));
    connect(AlleMarkierenBtn, &QPushButton::clicked, this, [this] { setAllTicks(*GalleryNextGrid, ColTick, true); });
    connect(AlleUnmarkierenBtn, &QPushButton::clicked, this,
            [this] { setAllTicks(*GalleryNextGrid, ColTick, false); });
    // Shared by both move buttons. If moveSelectedRow reports false, the user is asked to select a
    // picture first. The row order matters for the result, because tickedRows returns the rows
    // from top to bottom and pages are laid out in that order.
    auto move = [this](bool up) {
        if (!moveSelectedRow(*GalleryNextGrid, up))
            m_dialogs.message(tr5("Bitte zuerst ein Bild zum Verschieben auswählen!",
                                  "Please select first the picture you want to move!",
                                  "¡Seleccione primero la imagen que desea mover!",
                                  "Selezionare prima l'immagine da spostare!",
                                  "Veuillez d'abord choisir l'image à déplacer !"),
                              windowTitle());
    };
    // The lambda is copied into each connection. It is a local of buildList, so a captured
    // reference would dangle as soon as this method returns.
    connect(BildHochBtn, &QPushButton::clicked, this, [move] { move(true); });
    connect(BildRunterBtn, &QPushButton::clicked, this, [move] { move(false); });
}

// Builds the controls for plain printing. The mode buttons at the top decide which of the groups
// below are visible; updatePrintPanel does the switching. Within a set, the first button is
// checked as the starting choice.
QWidget *TPrintModulForm::buildPrintPanel()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("PrintPanel"));
    auto *v = new QVBoxLayout(panel);
    v->setContentsMargins(0, 0, 0, 0);

    auto *modeGroup = group("DruckmodusGroup", tr5("Druckmodus", "Print mode", "Modo de impresión",
                                                   "Modalità di stampa", "Mode d'impression"));
    auto *mv = new QVBoxLayout(modeGroup);
    AlleBilderRadio = radio(modeGroup, "AlleBilderRadio",
                            tr5("Alle Bilder", "All pictures", "Todas las imágenes", "Tutte le immagini",
                                "Toutes les images"));
    ThumbnailsRadio = radio(modeGroup, "ThumbnailsRadio",
                            tr5("Übersicht (Thumbnails)", "Overview (thumbnails)", "Vista general (miniaturas)",
                                "Panoramica (miniature)", "Aperçu (vignettes)"));
    FotocardsRadio = radio(modeGroup, "FotocardsRadio",
                           tr5("Fotocards", "Photo cards", "Tarjetas fotográficas", "Cartoline fotografiche",
                               "Cartes photo"));
    // Checked before the loop below connects the signal. The slot touches groups and check boxes
    // that are created further down, so a toggle that reached it now would use pointers not yet
    // set.
    AlleBilderRadio->setChecked(true);
    for (QRadioButton *r : {AlleBilderRadio, ThumbnailsRadio, FotocardsRadio}) {
        mv->addWidget(r);
        connect(r, &QRadioButton::toggled, this, &TPrintModulForm::updatePrintPanel);
    }
    v->addWidget(modeGroup);

    BildformatGroup = group("BildformatGroup", tr5("Bildformat", "Picture format", "Formato de imagen",
                                                   "Formato immagine", "Format d'image"));
    auto *fg = new QGridLayout(BildformatGroup);
    Format9x13Radio = radio(BildformatGroup, "Format9x13Radio", tr5("Format 9 x 13", "Size 9 x 13", "Formato 9 x 13",
                                                                    "Formato 9 x 13", "Format 9 x 13"));
    Format10x15Radio = radio(BildformatGroup, "Format10x15Radio",
                             tr5("Format 10 x 15", "Size 10 x 15", "Formato 10 x 15", "Formato 10 x 15",
                                 "Format 10 x 15"));
    Format13x18Radio = radio(BildformatGroup, "Format13x18Radio",
                             tr5("Format 13 x 18", "Size 13 x 18", "Formato 13 x 18", "Formato 13 x 18",
                                 "Format 13 x 18"));
    AndereGroesseRadio = radio(BildformatGroup, "AndereGroesseRadio",
                               tr5("Andere Größe", "Other size", "Otro tamaño", "Altra dimensione",
                                   "Autre taille"));
    DinA4Radio = radio(BildformatGroup, "DinA4Radio", QStringLiteral("DIN A4"));
    DinA5Radio = radio(BildformatGroup, "DinA5Radio", QStringLiteral("DIN A5"));
    // As with the mode buttons, the starting choice is made before the signals are connected,
    // because updatePrintPanel also needs the text and photo card groups that come later.
    Format9x13Radio->setChecked(true);
    // The field accepts free text without a validator. layoutOptions passes the trimmed content on
    // and falls back to 9 x 13 if no format comes of it.
    WidthEdit = new QLineEdit(BildformatGroup);
    WidthEdit->setObjectName(QStringLiteral("WidthEdit"));
    WidthEdit->setMaximumWidth(80);
    WidthLabel = new QLabel(tr5("Geben Sie die gewünschte Bildbreite in cm ein. Die Bildhöhe hierzu ergibt sich "
                                "automatisch.",
                                "Enter the picture width you want in cm. The height follows from it.",
                                "Introduzca el ancho de imagen deseado en cm. La altura resulta automáticamente.",
                                "Inserire la larghezza desiderata in cm. L'altezza ne risulta automaticamente.",
                                "Entrez la largeur d'image voulue en cm. La hauteur en découle automatiquement."),
                            BildformatGroup);
    WidthLabel->setObjectName(QStringLiteral("WidthLabel"));
    WidthLabel->setWordWrap(true);
    fg->addWidget(Format9x13Radio, 0, 0);
    fg->addWidget(Format10x15Radio, 1, 0);
    fg->addWidget(Format13x18Radio, 2, 0);
    fg->addWidget(AndereGroesseRadio, 0, 1);
    fg->addWidget(DinA4Radio, 1, 1);
    fg->addWidget(DinA5Radio, 2, 1);
    fg->addWidget(WidthEdit, 3, 0);
    fg->addWidget(WidthLabel, 3, 1);
    for (QRadioButton *r : {Format9x13Radio, Format10x15Radio, Format13x18Radio, AndereGroesseRadio, DinA4Radio,
                            DinA5Radio})
        connect(r, &QRadioButton::toggled, this, &TPrintModulForm::updatePrintPanel);
    v->addWidget(BildformatGroup);

    AusrichtungGroup = group("AusrichtungGroup", tr5("Ausrichtung", "Alignment", "Alineación", "Allineamento",
                                                     "Alignement"));
    auto *av = new QVBoxLayout(AusrichtungGroup);
    CenterCheckBox = check(AusrichtungGroup, "CenterCheckBox",
                           tr5("Bilder zentrieren", "Centre pictures", "Centrar imágenes", "Centra immagini",
                               "Centrer les images"));
    av->addWidget(CenterCheckBox);
    v->addWidget(AusrichtungGroup);

    TexteGroup = group("TexteGroup", tr5("Texte", "Texts", "Textos", "Testi", "Textes"));
    auto *tv = new QVBoxLayout(TexteGroup);
    FileNameCheckBox = check(TexteGroup, "FileNameCheckBox",
                             tr5("Dateinamen drucken", "Print file names", "Imprimir nombres de archivo",
                                 "Stampa nomi file", "Imprimer les noms de fichier"));
    TextCheckBox = check(TexteGroup, "TextCheckBox",
                         tr5("Text drucken", "Print text", "Imprimir texto", "Stampa testo", "Imprimer le texte"));
    TexteEingebenBtn = button(QStringLiteral("TexteEingebenBtn"),
                              tr5("Texte eingeben", "Enter texts", "Introducir textos", "Inserisci testi",
                                  "Saisir les textes"));
    FooterCheckBox = check(TexteGroup, "FooterCheckBox",
                           tr5("Fusszeile drucken", "Print footer", "Imprimir pie de página", "Stampa piè di pagina",
                               "Imprimer le pied de page"));
    // The element type is spelled out because the list mixes QCheckBox and QPushButton pointers.
    // The compiler cannot deduce a common type from a bare braced list of different types.
    for (QWidget *w : std::initializer_list<QWidget *>{FileNameCheckBox, TextCheckBox, TexteEingebenBtn, FooterCheckBox})
        tv->addWidget(w);
    v->addWidget(TexteGroup);

    FotocardsGroup = group("FotocardsGroup", tr5("Fotocards", "Photo cards", "Tarjetas fotográficas",
                                                 "Cartoline fotografiche", "Cartes photo"));
    auto *cv = new QVBoxLayout(FotocardsGroup);
    // The card sizes borrow their captions from the format buttons, so those must exist first.
    // With FotocardsGroup as parent they form a set of their own, and layoutOptions reads them
    // only when photo cards are chosen.
    Card9x13Radio = radio(FotocardsGroup, "Card9x13Radio", Format9x13Radio->text());
    Card10x15Radio = radio(FotocardsGroup, "Card10x15Radio", Format10x15Radio->text());
    Card13x18Radio = radio(FotocardsGroup, "Card13x18Radio", Format13x18Radio->text());
    Card9x13Radio->setChecked(true);
    for (QRadioButton *r : {Card9x13Radio, Card10x15Radio, Card13x18Radio})
        cv->addWidget(r);
    v->addWidget(FotocardsGroup);

    // The button opens no editor. It explains how to type a text into the table itself, where
    // textEdited picks the change up.
    auto hint = [this] {
        m_dialogs.message(tr5("Klicken Sie auf ein Bild und anschließend in das Feld unter dem Wort \"Text\". Hier "
                              "können Sie Text zum jeweiligen Bild eingeben!",
                              "Click on an image and after that into the Field under the word \"Text\".You can "
                              "insert Text for each picture there.",
                              "Haga clic en una imagen y luego en el campo bajo la palabra \"Text\". ¡Allí puede "
                              "escribir un texto para cada imagen!",
                              "Fare clic su un'immagine e poi nel campo sotto la parola \"Text\". Lì si può "
                              "inserire un testo per ogni immagine!",
                              "Cliquez sur une image puis dans le champ sous le mot \"Text\". Vous pouvez y saisir "
                              "un texte pour chaque image !"),
                          windowTitle());
    };
    connect(TexteEingebenBtn, &QPushButton::clicked, this, hint);
    TexteEingebenBtn->setVisible(textsEditable());
    return panel;
}

// Builds the controls for the album. Colours and background are kept in members, as no control
// here holds their full value; settingsToControls and albumFromControls move them between the
// members and the settings.
QWidget *TPrintModulForm::buildAlbumPanel()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("PhotoalbumPanel"));
    auto *v = new QVBoxLayout(panel);
    v->setContentsMargins(0, 0, 0, 0);
    const QString colourText = tr5("Schriftfarbe", "Font colour", "Color de letra", "Colore carattere",
                                   "Couleur de police");

    // Makes a slider and a number field that follow each other, and returns them as one row. The
    // pointers are taken by reference so that the lambda can fill the caller's members, which
    // settingsToControls and albumFromControls use later.
    auto sizeRow = [this](QSlider *&bar, QLineEdit *&edit, const char *barName, const char *editName, int low,
                          int high) {
        bar = new QSlider(Qt::Horizontal);
        bar->setObjectName(QString::fromLatin1(barName));
        bar->setRange(low, high);
        edit = new QLineEdit;
        edit->setObjectName(QString::fromLatin1(editName));
        edit->setMaximumWidth(50);
        QSlider *b = bar;
        QLineEdit *e = edit;
        // Moving the slider rewrites the field. This cannot start a loop, since setText does not
        // raise editingFinished, the signal that leads from the field back to the slider.
        connect(b, &QSlider::valueChanged, e, [e](int value) { e->setText(QString::number(value)); });
        // An invalid number resets the size to 12.
        connect(e, &QLineEdit::editingFinished, b, [b, e, low, high] {
            bool ok = false;
            const int n = e->text().trimmed().toInt(&ok);
            // A number outside low to high is not moved to the nearer bound but treated like
            // unreadable text, and both end at 12. An empty field or "abc" takes the same way,
            // because toInt then sets ok to false.
            const int value = ok && n >= low && n <= high ? n : 12;
            b->setValue(value);
            // The text is written here as well because a slider sends valueChanged only when its
            // value really changes. With the slider at 12 and "abc" typed, setValue(12) sends
            // nothing, and without this line "abc" would stay in the field.
            e->setText(QString::number(value));
        });
        auto *row = new QHBoxLayout;
        row->addWidget(bar, 1);
        row->addWidget(edit);
        return row;
    };

    auto *titleGroup = group("TitelGroup", tr5("Titel des Fotoalbums", "Title of the photo album",
                                               "Título del álbum de fotos", "Titolo dell'album",
                                               "Titre de l'album photo"));
    auto *tg = new QVBoxLayout(titleGroup);
    TitleEdit = new QLineEdit(titleGroup);
    TitleEdit->setObjectName(QStringLiteral("TitleEdit"));
    TitleFontBox = new QFontComboBox(titleGroup);
    TitleFontBox->setObjectName(QStringLiteral("TitleFontBox"));
    tg->addWidget(TitleEdit);
    tg->addWidget(TitleFontBox);
    tg->addLayout(sizeRow(TitleSizeBar, TitleSizeEdit, "TitleSizeBar", "TitleSizeEdit",
                          PrintModulSettings::kTitleSizeMin, PrintModulSettings::kTitleSizeMax));
    // The chooser receives the address of m_titleColour, so that member must live as long as the
    // button. It is the same member that settingsToControls fills and albumFromControls reads.
    colourChooser(TitleColorBtn, TitleColorSwatch, "TitleColor", colourText, &m_titleColour);
    auto *tc = new QHBoxLayout;
    tc->addWidget(TitleColorBtn);
    tc->addWidget(TitleColorSwatch, 1);
    tg->addLayout(tc);
    v->addWidget(titleGroup);

    AlbumTexteGroup = group("AlbumTexteGroup", tr5("Texte", "Texts", "Textos", "Testi", "Textes"));
    auto *ag = new QVBoxLayout(AlbumTexteGroup);
    AlbumTextCheckBox = check(AlbumTexteGroup, "AlbumTextCheckBox",
                              tr5("Text drucken", "Print text", "Imprimir texto", "Stampa testo",
                                  "Imprimer le texte"));
    AlbumTexteEingebenBtn = button(QStringLiteral("AlbumTexteEingebenBtn"),
                                   tr5("Texte eingeben", "Enter texts", "Introducir textos", "Inserisci testi",
                                       "Saisir les textes"));
    AlbumFooterCheckBox = check(AlbumTexteGroup, "AlbumFooterCheckBox",
                                tr5("Fusszeile drucken", "Print footer", "Imprimir pie de página",
                                    "Stampa piè di pagina", "Imprimer le pied de page"));
    TextFontBox = new QFontComboBox(AlbumTexteGroup);
    TextFontBox->setObjectName(QStringLiteral("TextFontBox"));
    ag->addWidget(AlbumTextCheckBox);
    ag->addWidget(AlbumTexteEingebenBtn);
    ag->addWidget(AlbumFooterCheckBox);
    ag->addWidget(TextFontBox);
    ag->addLayout(sizeRow(TextSizeBar, TextSizeEdit, "TextSizeBar", "TextSizeEdit", PrintModulSettings::kTextSizeMin,
                          PrintModulSettings::kTextSizeMax));
    colourChooser(TextColorBtn, TextColorSwatch, "TextColor", colourText, &m_textColour);
    auto *txc = new QHBoxLayout;
    txc->addWidget(TextColorBtn);
    txc->addWidget(TextColorSwatch, 1);
    ag->addLayout(txc);
    v->addWidget(AlbumTexteGroup);
    AlbumTexteEingebenBtn->setVisible(textsEditable());

    auto *shadowGroup = group("SchattenGroup", tr5("Schatten und Rahmen", "Shadow and frame", "Sombra y marco",
                                                   "Ombra e cornice", "Ombre et cadre"));
    auto *sg = new QVBoxLayout(shadowGroup);
    ShadowCheckBox = check(shadowGroup, "ShadowCheckBox", shadowGroup->title());
    sg->addWidget(ShadowCheckBox);
    v->addWidget(shadowGroup);

    auto *bkGroup = group("HintergrundGroup", tr5("Hintergrundbild", "Background picture", "Imagen de fondo",
                                                  "Immagine di sfondo", "Image de fond"));
    auto *bg = new QHBoxLayout(bkGroup);
    BackgroundLabel = new QLabel(bkGroup);
    BackgroundLabel->setObjectName(QStringLiteral("BackgroundLabel"));
    BackgroundChooseBtn = button(QStringLiteral("BackgroundChooseBtn"), QStringLiteral("..."));
    BackgroundClearBtn = button(QStringLiteral("BackgroundClearBtn"), QStringLiteral("X"));
    bg->addWidget(BackgroundLabel, 1);
    bg->addWidget(BackgroundChooseBtn);
    bg->addWidget(BackgroundClearBtn);
    v->addWidget(bkGroup);

    connect(BackgroundChooseBtn, &QPushButton::clicked, this, [this] {
        // The file dialog starts in the folder of the current background if there is one,
        // otherwise in the pictures folder.
        const QString file = m_dialogs.openFile(tr5("Hintergrundbild", "Background picture", "Imagen de fondo",
                                                    "Immagine di sfondo", "Image de fond"),
                                                m_background.isEmpty() ? picturesFolder()
                                                                       : QFileInfo(m_background).path(),
                                                QStringLiteral("*.bmp;*.jpg;*.jpeg (*.bmp *.jpg *.jpeg)"));
        // An empty answer means that no file was chosen; the present background and its label then
        // stay as they are.
        if (file.isEmpty())
            return;
        // The member keeps the full path, which is what gets saved and laid out, while the label
        // shows just the file name: /home/u/sky.jpg appears as sky.jpg.
        m_background = file;
        BackgroundLabel->setText(QFileInfo(file).fileName());
    });
    connect(BackgroundClearBtn, &QPushButton::clicked, this, [this] {
        // An empty path stands for no background. Path and label have to be cleared together, or
        // the window would name a picture that the album no longer has.
        m_background.clear();
        BackgroundLabel->clear();
    });
    // Forwards the click to the button on the print panel so that both show the same hint. This
    // works although that panel is hidden in album mode, since click() asks only whether the
    // button is enabled.
    connect(AlbumTexteEingebenBtn, &QPushButton::clicked, TexteEingebenBtn, &QPushButton::click);
    return panel;
}

QWidget *TPrintModulForm::buildEmailPanel()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("EmailPanel"));
    auto *v = new QVBoxLayout(panel);
    v->setContentsMargins(0, 0, 0, 0);
    auto *to = group("EmpfaengerGroup", tr5("Empfänger E-Mail Adresse", "Recipient's e-mail address",
                                            "Dirección de e-mail del destinatario", "Indirizzo e-mail del destinatario",
                                            "Adresse e-mail du destinataire"));
    auto *tv = new QVBoxLayout(to);
    EmailEdit = new QLineEdit(to);
    EmailEdit->setObjectName(QStringLiteral("EmailEdit"));
    tv->addWidget(EmailEdit);
    v->addWidget(to);
    auto *size = group("GroesseGroup", tr5("Größe der Bilder", "Size of the pictures", "Tamaño de las imágenes",
                                           "Dimensione delle immagini", "Taille des images"));
    auto *sv = new QVBoxLayout(size);
    BigPicRadio = radio(size, "BigPicRadio", tr5("Große Bilder", "Large pictures", "Imágenes grandes",
                                                 "Immagini grandi", "Grandes images"));
    MiddlePicRadio = radio(size, "MiddlePicRadio", tr5("Mittlere Bilder", "Medium pictures", "Imágenes medianas",
                                                       "Immagini medie", "Images moyennes"));
    SmallPicRadio = radio(size, "SmallPicRadio", tr5("Kleine Bilder", "Small pictures", "Imágenes pequeñas",
                                                     "Immagini piccole", "Petites images"));
    OriginalPicRadio = radio(size, "OriginalPicRadio", tr5("Originalgröße", "Original size", "Tamaño original",
                                                           "Dimensione originale", "Taille d'origine"));
    // The medium size is the starting choice and also what settingsToControls and
    // settingsFromControls fall back to when none of the other three sizes applies.
    MiddlePicRadio->setChecked(true);
    for (QRadioButton *r : {BigPicRadio, MiddlePicRadio, SmallPicRadio, OriginalPicRadio})
        sv->addWidget(r);
    v->addWidget(size);
    return panel;
}

// Rebuilds the table from the input list: one row per usable line, with the stored text looked up
// by picture. Existing rows are dropped first.
void TPrintModulForm::loadList()
{
    // The stored texts must be loaded before the loop, which asks m_texts for the text of each
    // picture.
    m_texts.load();
    // Filling cells raises the same signal as typing does. With signals blocked, textEdited is not
    // called for cells that the program fills. The earlier state is kept and restored at the end,
    // so a block set by a caller would survive.
    const bool blocked = GalleryNextGrid->blockSignals(true);
    GalleryNextGrid->setRowCount(0);
    for (const QString &line : m_input.list) {
        const auto [thumb, name] = splitLine(line);
        // A line without a picture name gets no row, since the name is needed as the key for the
        // text and as the file to print or send.
        if (name.isEmpty())
            continue;
        const int r = addPictureRow(*GalleryNextGrid, thumb, true);
        // Texts are stored under work folder plus name, and textEdited must build exactly the same
        // key to find them again. The two parts are joined without a separator, so workFolder has
        // to end with one.
        auto *text = new QTableWidgetItem(m_texts.text(m_input.workFolder + name));
        text->setFlags(textsEditable() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                                       : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        GalleryNextGrid->setItem(r, ColText, text);
        auto *nameItem = new QTableWidgetItem(name);
        // The name stays read-only in every mode. It is part of the text key and of the file path,
        // so an edited name would point to a different picture.
        nameItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        GalleryNextGrid->setItem(r, ColName, nameItem);
    }
    GalleryNextGrid->blockSignals(blocked);
}

// Takes a text the user typed into the table over into m_texts, under the key that loadList used
// to look it up.
void TPrintModulForm::textEdited(int row, int column)
{
    // Changes in other columns, such as setting a tick, arrive here too and must not be stored as
    // texts.
    if (column != ColText || !textsEditable())
        return;
    const QTableWidgetItem *name = GalleryNextGrid->item(row, ColName);
    const QTableWidgetItem *text = GalleryNextGrid->item(row, ColText);
    // item() returns null for a cell that was never filled, so a text is stored only when both the
    // name and the text cell exist.
    if (name && text)
        m_texts.set(m_input.workFolder + name->text(), text->text());
}

// The counterpart of settingsFromControls and albumFromControls: a field added to the settings
// needs a line here and in one of those two, or it would be lost at the next save. Any mail size
// other than big, small or original selects medium.
void TPrintModulForm::settingsToControls(const PrintModulSettings::Settings &s, const PrintModulSettings::Album &a)
{
    using MailPictures::Size;
    (s.mailSize == Size::Big ? BigPicRadio
     : s.mailSize == Size::Small ? SmallPicRadio
     : s.mailSize == Size::Original ? OriginalPicRadio
                                   : MiddlePicRadio)->setChecked(true);
    EmailEdit->setText(s.email);
    FileNameCheckBox->setChecked(s.printFileName);
    CenterCheckBox->setChecked(s.centerImages);
    FooterCheckBox->setChecked(s.printFooter);
    // Footer and text printing are single settings with a check box on two panels. Both boxes get
    // the value, so the panel that is shown starts out right in either mode.
    AlbumFooterCheckBox->setChecked(s.printFooter);
    TextCheckBox->setChecked(s.printText);
    AlbumTextCheckBox->setChecked(s.printText);
    ShadowCheckBox->setChecked(s.shadow);

    TitleEdit->setText(a.title);
    TitleFontBox->setCurrentFont(QFont(a.titleFont));
    // Puts the stored font name into the field exactly as saved, whatever setCurrentFont made of
    // it. albumFromControls reads this text, so a name survives saving even when the font is not
    // installed here.
    TitleFontBox->setEditText(a.titleFont);
    TitleSizeBar->setValue(a.titleSize);
    // Written directly because the slider stays silent if it already stands at the stored size,
    // and the field would then remain empty.
    TitleSizeEdit->setText(QString::number(a.titleSize));
    TextFontBox->setCurrentFont(QFont(a.textFont));
    TextFontBox->setEditText(a.textFont);
    TextSizeBar->setValue(a.textSize);
    TextSizeEdit->setText(QString::number(a.textSize));
    m_titleColour = a.titleColor;
    m_textColour = a.textColor;
    // Setting the colour members does not redraw anything, so the swatches have to be refreshed
    // after both colours are in place.
    showSwatch(TitleColorSwatch, m_titleColour);
    showSwatch(TextColorSwatch, m_textColour);
    m_background = a.background;
    BackgroundLabel->setText(m_background.isEmpty() ? QString() : QFileInfo(m_background).fileName());
}

// Collects the general settings from the controls as they stand. It serves saving, the page
// options and the mail size alike, so a change made on the panel counts at once, before it is
// stored.
PrintModulSettings::Settings TPrintModulForm::settingsFromControls() const
{
    PrintModulSettings::Settings s;
    using MailPictures::Size;
    s.mailSize = BigPicRadio->isChecked() ? Size::Big
               : SmallPicRadio->isChecked() ? Size::Small
               : OriginalPicRadio->isChecked() ? Size::Original
                                               : Size::Middle;
    s.email = EmailEdit->text().trimmed();
    s.printFileName = FileNameCheckBox->isChecked();
    s.centerImages = CenterCheckBox->isChecked();
    // Pictures and album share the footer and text choices; the panel on
    // show is the one the user set.
    const bool album = m_mode == Mode::Album;
    // Outside album mode the print panel's boxes are read, in e-mail mode too. There they are
    // hidden and still hold what settingsToControls loaded, so the stored choice is written back
    // unchanged.
    s.printFooter = album ? AlbumFooterCheckBox->isChecked() : FooterCheckBox->isChecked();
    s.printText = album ? AlbumTextCheckBox->isChecked() : TextCheckBox->isChecked();
    s.shadow = ShadowCheckBox->isChecked();
    return s;
}

// Collects the album settings. Sizes are taken from the sliders and not from the text fields, so
// they lie within the allowed range whatever a field happens to show.
PrintModulSettings::Album TPrintModulForm::albumFromControls() const
{
    PrintModulSettings::Album a;
    a.title = TitleEdit->text();
    a.titleFont = TitleFontBox->currentText();
    a.titleColor = m_titleColour;
    a.titleSize = TitleSizeBar->value();
    a.textFont = TextFontBox->currentText();
    a.textColor = m_textColour;
    a.textSize = TextSizeBar->value();
    a.background = m_background;
    return a;
}

// Writes both files in every mode. The controls of hidden panels still carry the values loaded at
// the start, so saving from one mode keeps the settings of the others.
void TPrintModulForm::saveSettings()
{
    // Creates the settings folder with any missing parents before the files are written; if it
    // exists already, nothing happens.
    QDir().mkpath(m_input.settingsFolder);
    PrintModulSettings::Write(printModulIni(), settingsFromControls());
    PrintModulSettings::WriteAlbum(photoAlbumIni(), albumFromControls());
}

// Accepting and rejecting the dialog both end here, so the settings are saved even when the user
// leaves with the close button. The table is emptied as well, which means that anything needed
// from its rows has to be read before closing.
void TPrintModulForm::done(int result)
{
    // Saving comes before the base class call, while the dialog is still open and its controls
    // hold the user's choices.
    saveSettings();
    const bool blocked = GalleryNextGrid->blockSignals(true);
    GalleryNextGrid->setRowCount(0);
    GalleryNextGrid->blockSignals(blocked);
    StudioDialog::done(result);
}

// Shows only what the chosen print mode uses. A change of radio button raises toggled twice, once
// for the button going off and once for the one going on; the slot reads all states afresh each
// time, so the second call leaves the right picture.
void TPrintModulForm::updatePrintPanel()
{
    const bool all = AlleBilderRadio->isChecked();
    const bool thumbs = ThumbnailsRadio->isChecked();
    const bool cards = FotocardsRadio->isChecked();
    BildformatGroup->setVisible(all);
    AusrichtungGroup->setVisible(all);
    // Thumbnails share this group with normal printing but use less of it: file names and footer
    // remain, while the text check box and its button are hidden by the next two lines. Photo
    // cards show none of it.
    TexteGroup->setVisible(all || thumbs);
    TextCheckBox->setVisible(all);
    TexteEingebenBtn->setVisible(all && textsEditable());
    FotocardsGroup->setVisible(cards);
    // "Other size" stays checked while another print mode is active, so the width field depends on
    // both the mode and this button.
    const bool custom = AndereGroesseRadio->isChecked();
    WidthEdit->setVisible(all && custom);
    WidthLabel->setVisible(all && custom);
}

// Returns the row numbers from top to bottom, which is the order for printing and mailing. Every
// row must have an item in the tick column, as it is read without a null check.
QList<int> TPrintModulForm::tickedRows() const
{
    QList<int> rows;
    for (int r = 0; r < GalleryNextGrid->rowCount(); ++r)
        if (GalleryNextGrid->item(r, ColTick)->checkState() == Qt::Checked)
            rows << r;
    return rows;
}

// Gives the file that is really printed or sent: the working name if WorkingName supplies one,
// otherwise the listed name. With work folder /w/ and a.jpg, an empty working name leads to
// /w/a.jpg.
QString TPrintModulForm::workingPath(int row) const
{
    const QString name = GalleryNextGrid->item(row, ColName)->text();
    const QString working = WorkingCopy::WorkingName(name);
    return m_input.workFolder + (working.isEmpty() ? name : working);
}

// Fills the options common to all formats, then picks a format by name and lets OptionsForName
// combine the two. The fallback relies on "9x13" being a name that OptionsForName knows; it is
// looked up on every call, since value_or evaluates its argument even when a format was found.
PrintLayout::Options TPrintModulForm::layoutOptions() const
{
    PrintLayout::Options base;
    const PrintModulSettings::Settings s = settingsFromControls();
    base.printFileNames = s.printFileName;
    base.printTexts = s.printText;
    base.printFooter = s.printFooter;
    base.center = s.centerImages;
    // The footer prints the caption handed in with the input, the same text that the preview uses
    // as document name.
    base.footerText = m_input.windowCaption;
    base.pageWord = tr5("Seite ", "Page ", "Página ", "Pagina ", "Page ");
    const PrintModulSettings::Album a = albumFromControls();
    base.title = a.title;
    base.titleFont = TextStyle(a.titleFont, a.titleSize);
    base.titleFont.colour = a.titleColor;
    base.textFont = TextStyle(a.textFont, a.textSize);
    base.textFont.colour = a.textColor;
    base.shadow = s.shadow;
    base.background = a.background;

    QString name;
    // The album must be tested first. The print panel is only hidden in album mode and its radio
    // buttons stay checked, so the later branches would otherwise choose a picture format.
    if (m_mode == Mode::Album) {
        name = QStringLiteral("album");
    } else if (ThumbnailsRadio->isChecked()) {
        name = QStringLiteral("thumbnails");
    } else if (FotocardsRadio->isChecked()) {
        // The smallest size comes last and is chosen by elimination, so a name results even if
        // neither of the other two buttons is checked.
        name = Card13x18Radio->isChecked() ? QStringLiteral("card-13x18")
             : Card10x15Radio->isChecked() ? QStringLiteral("card-10x15")
                                           : QStringLiteral("card-9x13");
    } else if (AndereGroesseRadio->isChecked()) {
        // The width travels inside the name: typing " 12 " gives "custom:12".
        name = QStringLiteral("custom:") + WidthEdit->text().trimmed();
    } else {
        name = DinA4Radio->isChecked() ? QStringLiteral("a4")
             : DinA5Radio->isChecked() ? QStringLiteral("a5")
             : Format13x18Radio->isChecked() ? QStringLiteral("13x18")
             : Format10x15Radio->isChecked() ? QStringLiteral("10x15")
                                             : QStringLiteral("9x13");
    }
    // A width that is no number keeps the smallest photo format.
    return PrintLayout::OptionsForName(name, base).value_or(*PrintLayout::OptionsForName(QStringLiteral("9x13"), base));
}

// Lays out the ticked pictures. Each item pairs the path of the file to draw with the name from
// the list, so a printed caption shows the listed name even when a working copy under another name
// supplies the picture.
PrintDocument TPrintModulForm::pages()
{
    std::vector<PrintLayout::Item> items;
    for (int r : tickedRows())
        items.push_back({workingPath(r), GalleryNextGrid->item(r, ColName)->text(),
                         GalleryNextGrid->item(r, ColText)->text()});
    return PrintLayout::Layout(items, layoutOptions());
}

// Called back from inside the running job, so the event loop gets no turn to redraw. repaint()
// draws bar and label at once, where the ordinary update would wait until the job is over.
void TPrintModulForm::showProgress(int percent)
{
    ProgressBar->setValue(percent);
    ProgressLabel->setText(QString::number(percent) + u'%');
    ProgressBar->repaint();
    ProgressLabel->repaint();
}

// The one action button for all modes. Printing leaves the dialog open so that another run with
// other options can follow, while a completed e-mail run closes it.
void TPrintModulForm::PrintBitBtnClick()
{
    if (tickedRows().isEmpty()) {
        m_dialogs.message(tr5("Bitte markieren Sie zuerst Bilder!", "Please select pictures first!",
                              "¡Marque primero las imágenes!", "Selezionare prima le immagini!",
                              "Veuillez d'abord cocher des images !"),
                          windowTitle());
        return;
    }
    if (m_mode == Mode::Email) {
        sendEmail();
        return;
    }
    // Stores the choices before the pages are made, so they are kept from this point on and not
    // only when the dialog closes.
    saveSettings();
    const PrintDocument doc = pages();
    // Problems found during layout are reported in one message, a line each, but do not stop the
    // run; the preview still opens with the document.
    if (!doc.problems.isEmpty())
        m_dialogs.message(doc.problems.join(u'\n'), windowTitle(), UserDialogs::Icon::Warning);
    ProgressBar->setVisible(true);
    ProgressLabel->setVisible(true);
    // The bar keeps its last value from an earlier run, so it is set back to 0 before the preview
    // starts to report.
    showProgress(0);
    preview.show(doc, this, m_dialogs);
    ProgressBar->setVisible(false);
    ProgressLabel->setVisible(false);
}

// Prepares the ticked pictures for mailing and closes the dialog. An address that fails the check
// ends the method early, with the dialog still open and nothing prepared.
void TPrintModulForm::sendEmail()
{
    const QString address = EmailEdit->text().trimmed();
    // The trimmed address goes back into the field, so the user sees the form that is checked and
    // used.
    EmailEdit->setText(address);
    if (!IsValidEmail(address)) {
        m_dialogs.message(tr5("Bitte geben Sie eine gültige E-Mail Adresse für den Empfänger ein!",
                              "Please enter a valid e-mail address of recipient!",
                              "¡Introduzca una dirección de e-mail válida para el destinatario!",
                              "Inserire un indirizzo e-mail valido per il destinatario!",
                              "Veuillez saisir une adresse e-mail valide pour le destinataire !"),
                          windowTitle());
        return;
    }
    QStringList names;
    // Prepare takes the folder as a separate argument, so each path is cut down to its file name:
    // /w/a.jpg becomes a.jpg. Working copies are preferred here just as in printing.
    for (int r : tickedRows())
        names << QFileInfo(workingPath(r)).fileName();
    ProgressBar->setVisible(true);
    ProgressLabel->setVisible(true);
    const PrintModulSettings::Settings s = settingsFromControls();
    // Scales the pictures to the chosen mail size from the work folder into the send folder. Its
    // progress callback shows 0 for a total of 0, where the print callback shows 100.
    m_mail = MailPictures::Prepare(names, m_input.workFolder, sendFolder(), s.mailSize, QDate::currentDate(),
                                   MailPictures::Texts::forLanguage(m_input.languageNumber),
                                   [this](int done, int total) { showProgress(total > 0 ? done * 100 / total : 0); });
    m_recipient = address;
    ProgressBar->setVisible(false);
    ProgressLabel->setVisible(false);
    // Must come last: accept() leads to done(), which saves the settings and empties the table. By
    // then the names have been read and both m_mail and m_recipient are set.
    accept();
}
