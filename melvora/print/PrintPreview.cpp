/*
 * Shows a print document in Qt's preview dialog, and lets the user print it or save it as PDF from
 * there. Preview, printout and PDF are all drawn by PagePainter::render from the same document, so
 * they agree. The dialog's handlers hold references to the arguments and locals of show, which
 * works because the dialog is created, run and destroyed within that call.
 */
#include "PrintPreview.h"

#include "PagePainter.h"
#include "PrintStudioInput.h"
#include "StudioDialog.h"
#include "util/UserDialogs.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QToolBar>

namespace {

QString pdfCaption(int lang)
{
    return Tr5(lang, "Als PDF speichern", "Save as PDF", "Guardar como PDF", "Salva come PDF",
               "Enregistrer en PDF");
}

} // namespace

bool PrintPreview::printerInstalled()
{
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

QString PrintPreview::noPrinterText(int lang)
{
    return Tr5(lang,
               "Es ist kein Drucker eingerichtet. Die Vorschau und \"Als PDF speichern\" stehen trotzdem zur Verfügung.",
               "No printer is installed. The preview and \"Save as PDF\" are available all the same.",
               "No hay ninguna impresora instalada. La vista previa y \"Guardar como PDF\" siguen disponibles.",
               "Nessuna stampante installata. L'anteprima e \"Salva come PDF\" restano disponibili.",
               "Aucune imprimante n'est installée. L'aperçu et \"Enregistrer en PDF\" restent disponibles.");
}

QString PrintPreview::suggestedPdf() const
{
    // In the user's documents, not wherever the program was started from.
    QString folder = pdfFolder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                         : pdfFolder;
    if (folder.isEmpty())
        folder = QDir::homePath();
    QString name = documentName.trimmed();
    // A slash would be read as a folder, so "Rome/2" is suggested as "Rome-2.pdf"; a blank name
    // becomes "Melvora.pdf".
    name.replace(u'/', u'-');
    if (name.isEmpty())
        name = QStringLiteral("Melvora");
    return QDir(folder).filePath(name + QStringLiteral(".pdf"));
}

bool PrintPreview::writePdf(const PrintDocument &doc, const QString &file, QString *error)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setCreator(QStringLiteral("Melvora"));
    PagePainter painter;
    const bool ok = painter.render(doc, printer, error);
    // Takes away what a failed run may have written, so that no half PDF is left under that name.
    if (!ok)
        QFile::remove(file);
    return ok;
}

void PrintPreview::show(const PrintDocument &doc, QWidget *parent, UserDialogs &dialogs)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(documentName);
    QPrintPreviewDialog dlg(&printer, parent);
    dlg.setObjectName(QStringLiteral("PrintPreviewDialog"));
    dlg.resize(1000, 760);
    StudioDialog::keepOnScreen(dlg);
    if (maximised)
        dlg.setWindowState(dlg.windowState() | Qt::WindowMaximized);
    // Runs again when the preview needs its pages anew, and also for the printout that
    // preview->print() starts, so it draws the whole document onto the printer it is given.
    QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg, [&](QPrinter *p) {
        PagePainter painter;
        painter.progress = progress;
        painter.render(doc, *p);
    });

    // The print button: the printer dialog, or a clear word when there is
    // no printer at all (Qt would offer an empty printer list).
    const QString printText = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    // Qt's action is found by its caption, translated in the same context as in Qt's own dialog.
    // If nothing matches, the dialog keeps its own print button and behaviour.
    QAction *printAction = nullptr;
    for (QAction *a : dlg.findChildren<QAction *>())
        if (a->text() == printText)
            printAction = a;
    auto *preview = dlg.findChild<QPrintPreviewWidget *>();
    if (printAction && preview) {
        printAction->setObjectName(QStringLiteral("PrintAction"));
        // Cuts Qt's own handler off, or both would run on a click. This must come before the
        // connect below, whose receiver is dlg too and which a later disconnect would remove.
        printAction->disconnect(&dlg);
        QObject::connect(printAction, &QAction::triggered, &dlg, [&, preview] {
            // Asked at the click, so a printer set up while the preview is open counts.
            if (!printerInstalled()) {
                dialogs.message(noPrinterText(languageNumber), documentName, UserDialogs::Icon::Information);
                return;
            }
            QPrintDialog pd(&printer, &dlg);
            // execDialog, when set, runs in place of exec, and its result decides in the same way.
            // The preview closes after an accepted print and stays open after a cancelled one.
            if ((execDialog ? execDialog(pd) : pd.exec()) == QDialog::Accepted) {
                preview->print();
                dlg.accept();
            }
        });
    }

    auto *pdf = new QAction(pdfCaption(languageNumber), &dlg);
    pdf->setObjectName(QStringLiteral("SavePdfAction"));
    QObject::connect(pdf, &QAction::triggered, &dlg, [&] {
        QString file = dialogs.saveFile(pdfCaption(languageNumber), suggestedPdf(), QStringLiteral("PDF (*.pdf)"));
        if (file.isEmpty())
            return;
        // "album" becomes "album.pdf", while a name that already has a suffix stays as typed.
        if (QFileInfo(file).suffix().isEmpty())
            file += QStringLiteral(".pdf");
        QString error;
        if (!writePdf(doc, file, &error))
            dialogs.message(error + QStringLiteral(": ") + file, documentName, UserDialogs::Icon::Error);
    });
    if (auto *bar = dlg.findChild<QToolBar *>())
        bar->addAction(pdf);
    else
        dlg.addAction(pdf);

    if (execDialog)
        execDialog(dlg);
    else
        dlg.exec();
}
