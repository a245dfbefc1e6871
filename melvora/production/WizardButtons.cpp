/*
 * Creates the row of three wizard buttons and opens the help page.
 */
#include "WizardButtons.h"

#include "app/AppContext.h"
#include "util/QVT_Programs.h"

#include <QBoxLayout>
#include <QPushButton>

// The buttons start without a parent. Once the layout belongs to a widget, that widget owns and
// deletes them, so callers must not.
void AddWizardButtons(QBoxLayout *into, AppContext &ctx, QPushButton *&help, QPushButton *&cancel,
                      QPushButton *&next)
{
    auto *row = new QHBoxLayout;
    help = new QPushButton(ctx.Translate(6001));
    cancel = new QPushButton(ctx.Translate(6002));
    next = new QPushButton(ctx.Translate(6003));
    help->setObjectName(QStringLiteral("HilfeBtn"));
    cancel->setObjectName(QStringLiteral("AbbrechenBtn"));
    next->setObjectName(QStringLiteral("WeiterBtn"));
    next->setDefault(true);
    row->addWidget(help);
    row->addStretch(1);
    row->addWidget(cancel);
    row->addWidget(next);
    into->addLayout(row);
}

void OpenWizardHelp(AppContext &ctx)
{
    // The parts are joined without separators, so the folders must bring their own. ctx.dialogs
    // must not be null.
    OpenOrSay(ctx.folders.programFolder + ctx.branding.helpFolder + ctx.branding.helpFile, true, *ctx.dialogs,
              ctx.languageWord);
}
