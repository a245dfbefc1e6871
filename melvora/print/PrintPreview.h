#pragma once

#include "PrintPage.h"

#include <QString>

#include <functional>

class QDialog;
class QWidget;
class UserDialogs;

// Shows print pages in Qt's print preview. Printing goes through the
// printer dialog; "Als PDF speichern" writes the same pages through the
// same painter into a PDF file; with no printer installed the print button
// says so and the preview and PDF still work.
struct PrintPreview {
    int languageNumber = 1;
    QString documentName;
    // Shows the modal preview (tests replace it).
    std::function<int(QDialog &)> execDialog;
    // (pages done, pages in all) while the pages are drawn.
    std::function<void(int, int)> progress;
    // Where "Als PDF speichern" proposes the file (the user's documents when
    // empty).
    QString pdfFolder;
    // Opens maximised (the poster's many pages) instead of at its own size.
    bool maximised = false;

    // The proposed PDF: that folder + the document name + ".pdf".
    QString suggestedPdf() const;

    void show(const PrintDocument &doc, QWidget *parent, UserDialogs &dialogs);

    // The pages into a PDF file through QPrinter's PDF output.
    static bool writePdf(const PrintDocument &doc, const QString &file, QString *error = nullptr);
    // True when the system knows at least one printer.
    static bool printerInstalled();
    static QString noPrinterText(int languageNumber);
};
