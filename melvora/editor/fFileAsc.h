#pragma once

#include "FileTypes.h"

#include <QDialog>

#include <memory>

class QPushButton;
class TBildModulForm;

// "Dateiverknüpfungen": registers the picture types JPEG, GIF, TIFF and
// BMP with the editor, one row each or all at once, and releases them
// again (their previous default application comes back).
class TFileAsc : public QDialog
{
    Q_OBJECT

public:
    TFileAsc(TBildModulForm &editor, FileTypes::Setup setup);

    // Each shows its message (success as the editor's texts, a failure
    // with its reason) and answers whether it worked.
    bool registerRow(int row);
    bool registerAll();
    bool releaseRow(int row);

    FileTypes &fileTypes() { return *m_types; }

    QPushButton *RegisterBtn[FileTypes::kRows] = {};
    QPushButton *ReleaseBtn[FileTypes::kRows] = {};
    QPushButton *RegisterAllBtn = nullptr;
    QPushButton *HelpBtn = nullptr;
    QPushButton *CloseBtn = nullptr;

private:
    void report(bool ok, int successText, const QString &error);

    TBildModulForm &m_editor;
    std::unique_ptr<FileTypes> m_types;
};
