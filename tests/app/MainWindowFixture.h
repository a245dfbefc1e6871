#pragma once

#include "mainwindow/SlideshowLifecycle.h"
#include "mainwindow/fMain.h"
#include "mainwindow/fNew.h"
#include "mainwindow/fOpen.h"
#include "util/ScriptedDialogs.h"

#include "AppFixture.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <memory>

// A main window on a fresh account, shown offscreen, whose modal dialogs the
// test answers through `user` instead of a real event loop.
struct MainWindowFixture {
    FreshAccount account;
    AppContext ctx;
    ScriptedDialogs dialogs;
    std::unique_ptr<TMainForm> form;
    testsupport::TempFolder pictures;   // the user's picture folder
    // What the user does in the next modal dialog.
    std::function<void(QDialog &)> user;

    explicit MainWindowFixture(const QString &locale = "de_DE", const QString &program = "Lumetra")
    {
        ctx.dialogs = &dialogs;
        account.start(ctx, program, locale);
        form = std::make_unique<TMainForm>(ctx);
        form->endProcess = [] {};
        life().execDialog = [this](QDialog &d) {
            if (auto *open = qobject_cast<TOpenForm *>(&d))
                open->refill();
            d.setResult(QDialog::Rejected);
            if (user)
                user(d);
            user = nullptr;
            return d.result();
        };
        form->resize(1024, 768);
        form->show();
        QApplication::processEvents();
    }
    ~MainWindowFixture() { form->hide(); }

    SlideshowLifecycle &life() { return form->lifecycle(); }

    void newShow(const QString &title)
    {
        user = [title](QDialog &d) {
            auto &n = static_cast<TNewForm &>(d);
            n.Edit1->setText(title);
            n.BitBtn1->click();
        };
        life().New();
    }
};
